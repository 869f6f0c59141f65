// The settings store: a file that loads is saved and must load again.
#include <cstdlib>

#include "engine/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = Fuzz::WriteInput(data, size, "settings.json");
    Engine::KeyValueStore store(file);
    if (store.Load() && store.Save() && !Engine::KeyValueStore(file).Load()) std::abort();
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
        if (entry.path() != file) std::filesystem::remove(entry.path(), ec);  // set-aside copies
    return 0;
}
