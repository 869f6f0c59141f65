// Remote configuration files (--remote-config).
#include "fuzz/FuzzSupport.h"
#include "services/sdk/RemoteConfig.h"

// The text is parsed from memory, so no file is written; the result is dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Classes::Impl::SDK::RemoteConfig::ParseValues(Fuzz::Text(data, size), "remote.json");
    return 0;
}
