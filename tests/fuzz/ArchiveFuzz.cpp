// libFuzzer target: arbitrary bytes through the archive loader (envelope, cipher, JSON, fields),
// the progression rules on whatever was loaded, and the data tables' JSON loaders.
// The first byte chooses the path (its value modulo the number of paths; '0'..'5' pick 0..5).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CHostServices.h"
#include "game/platform/CPlatformUtil.h"
#include "tests/fuzz/ArchiveExercise.h"

namespace {

using zrfuzz::exerciseLookups;
using zrfuzz::exerciseRules;

// Supplies a constant device id, which checkSaveRoundTrip expects to find as "mid" in the saved
// text.
class FuzzHost : public CHostServices {
public:
    std::string getDeviceId() override { return "fuzz-device"; }
};

// Traps instead of using assert, so the checks still work when NDEBUG is defined, and libFuzzer
// records the input as a crash.
void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

bool parse(const std::string& text, zen::Json& out)
{
    // With exceptions off, malformed text gives a discarded value instead of a throw, so bad input
    // is simply a false result here.
    out = zen::Json::parse(text, nullptr, false);
    return !out.is_discarded();
}

// What the archive saves must always read back to the same archive.
void checkSaveRoundTrip(CArchiveUtil& archive)
{
    const std::string text = archive.buildArchiveText();
    zen::Json root;
    check(parse(text, root));
    // The object test must come first, since indexing another kind of value by key is an error.
    check(root.is_object() && root["mid"] == "fuzz-device");
    // A fresh archive without restoreArchive, so the saved text alone must be enough to rebuild
    // what buildArchiveText writes. Comparing texts covers just the state that is written out.
    CArchiveUtil again;
    again.loadArchiveFromJson(&root["data"]);
    check(again.buildArchiveText() == text);
}

using Loader = void (CArchiveUtil::*)(const TableJson*);
// Ties a key of the "tables" object to the member function that loads it.
struct NamedLoader {
    const char* name;
    Loader loader;
};
// Loaders run in this order, whatever the order of the keys in the input.
const NamedLoader kLoaders[] = {
    {"global", &CArchiveUtil::loadGlobalConfigFromJson},
    {"attribute", &CArchiveUtil::loadAttributeRestrictionFromJson},
    {"stage", &CArchiveUtil::loadStageDataFromJson},
    {"monster", &CArchiveUtil::loadMonsterDataFromJson},
    {"monster_wave", &CArchiveUtil::loadMonsterWaveDataFromJson},
    {"boss", &CArchiveUtil::loadBossDataFromJson},
    {"boss_attack", &CArchiveUtil::loadBossAttackDataFromJson},
    {"boss_rank", &CArchiveUtil::loadBossRankDataFromJson},
    {"article", &CArchiveUtil::loadArticleDataFromJson},
    {"exp", &CArchiveUtil::loadActorExpDataFromJson},
    {"pet_exp", &CArchiveUtil::loadPetExpDataFromJson},
    {"advance", &CArchiveUtil::loadAdvanceDataFromJson},
    {"pet", &CArchiveUtil::loadPetTypeDataFromJson},
    {"pet_gen", &CArchiveUtil::loadPetGenDataFromJson},
    {"shop", &CArchiveUtil::loadShopDataFromJson},
    {"pet_introduce", &CArchiveUtil::loadPetIntroducesFromJson},
    {"attr_introduce", &CArchiveUtil::loadBulletAttrIntroducesFromJson},
    {"pet_type_introduce", &CArchiveUtil::loadPetTypeIntroducesFromJson},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Static because the engine and the platform object are given their addresses, which must stay
    // valid after this function returns.
    static zen::ManualClock clock;
    static FuzzHost host;
    zen::setClockSource(&clock);
    zen::setLogSink([](const std::string&) {});
    zen::FileUtils::instance().setWritablePath(""); // nothing is ever written
    CPlatformUtil::sharedInstance()->setHostServices(&host);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // '0' is 48, a multiple of 6, so a seed file can start with a readable digit: '3' is 51 and 51
    // % 6 is 3.
    const int path = data[0] % 6;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // A new archive for each input, so a crash can be repeated from that input alone.
    auto archive = std::make_unique<CArchiveUtil>();

    switch (path) {
    case 0: // the bytes of an "archive.dat"
        archive->loadArchiveFromBytes(rest);
        checkSaveRoundTrip(*archive);
        break;
    case 1: { // archive text in a valid envelope
        // Sealing here lets mutated text get past the envelope, which random bytes on path 0 would
        // seldom do.
        const std::string bytes = ArchiveCrypto::sealArchive(rest);
        archive->loadArchiveFromBytes(bytes);
        exerciseRules(*archive);
        checkSaveRoundTrip(*archive);
        break;
    }
    case 2: { // a "data" object
        zen::Json root;
        // Any valid JSON goes on, not just objects, so text such as [1] reaches the loader too.
        if (!parse(rest, root))
            break;
        archive->restoreArchive();
        archive->loadArchiveFromJson(&root);
        // Checked before and after the rules, which tells a fault in loading from one in a state
        // the rules produced.
        checkSaveRoundTrip(*archive);
        exerciseRules(*archive);
        checkSaveRoundTrip(*archive);
        break;
    }
    case 3: { // raw decryption: a key of up to 16 bytes, then the ciphertext
        // A short input is all key: 10 bytes give a 10-byte key and an empty ciphertext, while 20
        // bytes give 16 and 4.
        const size_t keyLength = rest.size() < 16 ? rest.size() : 16;
        // A non-zero start value, so the check below notices if a failed decryption does not set
        // the length to 0.
        uint32_t length = 7;
        unsigned char* plain = ArchiveCrypto::decryptXXTEA(
            reinterpret_cast<const unsigned char*>(rest.data() + keyLength),
            static_cast<uint32_t>(rest.size() - keyLength), reinterpret_cast<const unsigned char*>(rest.data()),
            static_cast<uint32_t>(keyLength), &length);
        // On success the text must be shorter than the ciphertext, at most 8 bytes from 9, and be
        // followed by a zero byte. The length is tested first, so plain[length] is read only once
        // it is known to be in range.
        check(plain ? length + 4 <= rest.size() - keyLength + 3 && plain[length] == 0 : length == 0);
        std::free(plain);
        break;
    }
    case 4: { // data tables, then the rules on them: {"tables": {"exp": ..., ...}, "data": {...}}
        zen::Json root;
        if (!parse(rest, root))
            break;
        // Without a "tables" key the whole document serves as the tables, so {"exp": ...} works as
        // well.
        const zen::Json* tables = root.is_object() && root.contains("tables") ? &root["tables"] : &root;
        // An object feeds just the loaders whose names it holds. Anything else, such as [1, 2], is
        // handed to each loader in turn, to try them on the wrong kind of value.
        for (const NamedLoader& l : kLoaders) {
            if (tables->is_object() && tables->contains(l.name))
                (archive.get()->*l.loader)(&(*tables)[l.name]);
            else if (!tables->is_object())
                (archive.get()->*l.loader)(tables);
        }
        // Runs before restoreArchive and the "data" load, so the lookups see the tables with no
        // archive loaded from the input.
        exerciseLookups(*archive);
        archive->restoreArchive();
        // "data" is optional; without it the rules run on what restoreArchive left.
        if (root.is_object() && root.contains("data"))
            archive->loadArchiveFromJson(&root["data"]);
        exerciseRules(*archive);
        checkSaveRoundTrip(*archive);
        break;
    }
    case 5: { // encryption always decrypts back
        // The remaining 12 bytes are zero. Encryption gets 4 key bytes and decryption all 16, so
        // the round trip holds only if a short key counts as padded with zeros.
        const unsigned char key[16] = {'f', 'u', 'z', 'z'};
        uint32_t cipherLength = 0;
        unsigned char* cipher = ArchiveCrypto::encryptXXTEA(reinterpret_cast<const unsigned char*>(rest.data()),
                                                            static_cast<uint32_t>(rest.size()), key, 4, &cipherLength);
        // The range holds exactly one multiple of 4: 5 bytes of input allow 9 to 12, so the
        // ciphertext must be 12 long.
        check(cipher && cipherLength % 4 == 0 && cipherLength >= rest.size() + 4 && cipherLength <= rest.size() + 7);
        uint32_t plainLength = 0;
        unsigned char* plain = ArchiveCrypto::decryptXXTEA(cipher, cipherLength, key, 16, &plainLength);
        // The lengths are compared before memcmp, which keeps it inside both buffers.
        check(plain && plainLength == rest.size() && std::memcmp(plain, rest.data(), rest.size()) == 0);
        // The caller owns both buffers and releases them with free, not delete.
        std::free(cipher);
        std::free(plain);
        break;
    }
    }
    return 0;
}
