// libFuzzer target: the bytes of "channel.conf" in the assets, read by the host bridge.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/platform/CPlatformUtil.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zrfuzz::quietEngine();
    zrfuzz::useScratchAsAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zrfuzz::Scratch::instance().write("channel.conf", zrfuzz::bytesOf(data, size));
    CPlatformUtil* platform = CPlatformUtil::sharedInstance();
    platform->loadChannel();
    zrfuzz::check(platform->getChannel() == 0);
    // The name is a part of the input or the fixed "None"; never more than the file held.
    const std::string name = platform->getChannelName();
    zrfuzz::check(name == "None" || name.size() <= size);
    return 0;
}
