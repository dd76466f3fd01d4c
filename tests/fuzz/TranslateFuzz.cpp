// libFuzzer target: the bytes of "translate.json" in the assets, read by the game's string table;
// then look-ups of keys the game asks for, of keys from the input, and of the empty key.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/app/CStringSet.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zrfuzz::quietEngine();
    zrfuzz::useScratchAsAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = zrfuzz::bytesOf(data, size);
    zrfuzz::Scratch::instance().write("translate.json", bytes);

    CStringSet strings;
    strings.loadTranslateFile();
    for (const char* key : {"", "tip_no_power", "gold", "Write archive error !"}) {
        const char* value = strings.getLocalValue(key);
        zrfuzz::check(value != nullptr);
        // A key without a text comes back as the very same pointer.
        zrfuzz::check(strings.hasKey(key) || value == key);
    }
    // Slices of the input as keys, the way a damaged file could name them.
    for (std::size_t at = 0; at < bytes.size() && at < 64; at += 7) {
        const std::string key = bytes.substr(at, 12).c_str(); // keys are C strings
        zrfuzz::check(std::strlen(strings.getLocalValue(key.c_str())) <=
                      (strings.hasKey(key) ? bytes.size() : key.size()));
    }
    return 0;
}
