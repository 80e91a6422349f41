// libFuzzer entry: the plug-in's state restore, fed whatever bytes a host might hand it.
#include "StateRestoreCheck.h"

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    pelmora::fuzz::checkStateRestore (data, size);
    return 0;
}
