// libFuzzer target: bytes as a plist file (the screens' text dictionaries and every sheet and
// particle file go through this reader), read from a file the way the game reads them; a tree
// that reads must write a document that reads back to the same tree.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/io/Plist.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zrfuzz::quietEngine();
    zrfuzz::useScratchAsAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zrfuzz::Scratch::instance().write("ui/staticData.plist", zrfuzz::bytesOf(data, size));
    zen::PlistValue value;
    if (!zen::readPlistFile("ui/staticData.plist", value))
        return 0;
    // Compared as text, so that a NaN read from the input still counts as the same value.
    const std::string written = zen::writePlistString(value);
    zen::PlistValue again;
    zrfuzz::check(value.isNone() || zen::readPlistString(written, again));
    zrfuzz::check(value.isNone() || zen::writePlistString(again) == written);
    return 0;
}
