// zenith-archive: decrypts a player archive to its JSON text, or encrypts JSON text into an
// archive in the game's envelope.
//
//   zenith-archive [--key K] decrypt FILE
//   zenith-archive [--key K] encrypt JSON_FILE OUT

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "game/data/ArchiveCrypto.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zenith-archive [--key K] decrypt FILE\n"
                         "       zenith-archive [--key K] encrypt JSON_FILE OUT\n");
    return 2;
}

int fail(const std::string& sentence)
{
    std::fprintf(stderr, "zenith-archive: %s\n", sentence.c_str());
    return 1;
}

bool readFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool isJson(const std::string& text)
{
    return nlohmann::json::accept(text);
}

int decrypt(const std::string& path)
{
    std::string bytes;
    if (!readFile(path, bytes))
        return fail("Cannot read \"" + path + "\".");
    std::string_view cipher;
    if (!ArchiveCrypto::splitEnvelope(bytes, cipher))
        return fail("\"" + path + "\" is not an archive: its length word does not match its size.");
    const std::string& key = ArchiveCrypto::getArchiveKey();
    uint32_t length = 0;
    unsigned char* plain = ArchiveCrypto::decryptXXTEA(
        reinterpret_cast<const unsigned char*>(cipher.data()), static_cast<uint32_t>(cipher.size()),
        reinterpret_cast<const unsigned char*>(key.data()), static_cast<uint32_t>(key.size()), &length);
    if (!plain)
        return fail("Cannot decrypt \"" + path + "\": wrong key or damaged data.");
    // The game reads the text up to its first zero byte.
    std::string text(reinterpret_cast<const char*>(plain));
    std::free(plain);
    if (!isJson(text))
        return fail("\"" + path + "\" does not decrypt to JSON: wrong key or damaged data.");
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : fail("Cannot write the text.");
}

int encrypt(const std::string& jsonPath, const std::string& outPath)
{
    std::string text;
    if (!readFile(jsonPath, text))
        return fail("Cannot read \"" + jsonPath + "\".");
    // Trailing line breaks (as "decrypt" prints) are not part of the archive text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    if (!isJson(text))
        return fail("\"" + jsonPath + "\" is not valid JSON.");
    const std::string bytes = ArchiveCrypto::sealArchive(text);
    if (bytes.empty())
        return fail("Cannot encrypt \"" + jsonPath + "\".");
    if (!zen::FileUtils::instance().writeFileAtomically(outPath, bytes))
        return fail("Cannot write \"" + outPath + "\".");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Every failure is reported in one sentence of our own; the engine's log lines would repeat it.
    zen::setLogSink([](const std::string&) {});
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--key") {
            if (i + 1 >= argc)
                return usage();
            ArchiveCrypto::setArchiveKey(argv[++i]);
        } else {
            args.push_back(arg);
        }
    }
    if (args.size() == 2 && args[0] == "decrypt")
        return decrypt(args[1]);
    if (args.size() == 3 && args[0] == "encrypt")
        return encrypt(args[1], args[2]);
    return usage();
}
