// Templates (maps, prefabs, data assets such as the catalogue) and scenes, read with every
// game type registered and the shipped content behind nested prefabs and asset references.
#include <memory>

#include "app/GameTypes.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/TemplateLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<Engine::Runtime> runtime = [] {
        Classes::App::RegisterAllTypes();
        Engine::RuntimeOptions options;
        options.contentDirectory = Fuzz::ContentDirectory();
        return std::make_unique<Engine::Runtime>(options);
    }();
    auto file = Fuzz::WriteInput(data, size, "Template.json");
    Engine::TemplateLoader::LoadAssetFile(runtime->GetResources(), file);
    Engine::TemplateLoader::LoadSceneFile(runtime->GetResources(), file);
    return 0;
}
