// Recorded runs in their JSON form.
#include "fuzz/RunFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::ReadRun(&Classes::Impl::Gameplay::RecordAssetJson::Read, data, size);
    return 0;
}
