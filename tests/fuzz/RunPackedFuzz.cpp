// Recorded runs in their packed form.
#include "fuzz/RunFuzz.h"
#include "gameplay/RecordAssetBinary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::ReadRun(&Classes::Impl::Gameplay::RecordAssetBinary::Read, data, size);
    return 0;
}
