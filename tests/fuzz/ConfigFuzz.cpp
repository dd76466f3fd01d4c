// libFuzzer target: the bytes of "config.json" in the writable folder, read by the game's loader;
// whatever switches it leaves must survive a save and a fresh load unchanged.

#include <cstddef>
#include <cstdint>

#include "engine/io/FileUtils.h"
#include "game/data/CArchiveUtil.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zrfuzz::quietEngine();
    zen::FileUtils::instance().setWritablePath(zrfuzz::Scratch::instance().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const zrfuzz::Scratch& scratch = zrfuzz::Scratch::instance();
    scratch.clear();
    scratch.write(CArchiveUtil::kUserConfigFileName, zrfuzz::bytesOf(data, size));

    CArchiveUtil first;
    first.loadUserConfig();
    if (first.writeUserConfig()) {
        CArchiveUtil again;
        again.loadUserConfig();
        zrfuzz::check(again.getBgmOpen() == first.getBgmOpen());
        zrfuzz::check(again.getSoundOpen() == first.getSoundOpen());
        zrfuzz::check(again.getRunFirstTime() == first.getRunFirstTime());
    }
    return 0;
}
