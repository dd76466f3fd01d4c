// The player archive: its fields and defaults, "archive.dat" and "config.json".

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileLimits.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"

namespace {

// Logged by loadArchive when the file is too large or unreadable, and by loadArchiveFromBytes when
// its content is rejected. In each case restoreArchive supplies the defaults.
constexpr const char* kNoArchive = "No match archive, load default archive instead !";
// Shared by buildArchive and writeUserConfig, so the log line alone does not tell which of the two
// files failed.
constexpr const char* kWriteError = "Write archive error !";
constexpr const char* kFirstStart = "first start: default archive";

// Times are whole seconds; read wider than int so that they survive 2038.
long long readSeconds(const zen::Json& obj, const char* key, long long def)
{
    auto it = obj.find(key);
    // An absent key and, at the end, a value that is not a number both give def, so callers need
    // no check of their own.
    if (it == obj.end())
        return def;
    // Unsigned numbers are taken before the integer branch so that one above the signed range is
    // clamped. 9223372036854775808 becomes 9223372036854775807 instead of turning negative.
    if (it->is_number_unsigned()) {
        const uint64_t u = it->get<uint64_t>();
        return u > static_cast<uint64_t>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
    }
    if (it->is_number_integer())
        return it->get<long long>();
    if (it->is_number_float()) {
        // The fraction is dropped toward zero, so 1700000000.9 reads as 1700000000.
        const double d = std::trunc(it->get<double>());
        // Converting a double outside the range of long long is undefined. 9.2e18 lies just below
        // 2^63 (about 9.223e18), so what passes both limits fits the cast below.
        if (d >= 9.2e18)
            return LLONG_MAX;
        if (d <= -9.2e18)
            return LLONG_MIN;
        return static_cast<long long>(d);
    }
    return def;
}

// The device id goes into a JSON string: quotes, backslashes and control characters are
// escaped so that any id still gives an archive the same device can read back.
void appendJsonString(std::string& out, const std::string& s)
{
    out += '"';
    // The bytes are read as unsigned because char may be signed. A UTF-8 byte such as 0xC3 would
    // then be negative, pass the test for control characters and be escaped wrongly; read this way
    // it is copied unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Appends one integer member: "gold" with 2000 gives ,"gold":2000. The first member of an object
// must pass comma = false, or the text is no longer valid JSON. The key is written unescaped, so
// it must not contain quotes or backslashes.
void appendMember(std::string& out, const char* key, long long value, bool comma = true)
{
    if (comma)
        out += ',';
    out += '"';
    out += key;
    out += "\":";
    out += std::to_string(value);
}

} // namespace

// Builds the full path of a save file. An empty result means there is no writable folder, and
// callers must test for it before touching the disk. No separator is put between folder and name.
std::string CArchiveUtil::writableFile(const char* name) const
{
    const std::string& dir = zen::FileUtils::instance().getWritablePath();
    if (dir.empty())
        return std::string();
    return dir + name;
}

// Tells whether path may be written now. A file marked as damaged by a load is first renamed out
// of the way. False means it is still in place and the caller must give up the write.
bool CArchiveUtil::keepDamagedCopy(std::string& pending, const std::string& path)
{
    if (pending.empty())
        return true;
    // Only the very file that failed is kept; a save elsewhere leaves it for its own folder.
    if (pending != path)
        return true;
    // lstat looks at the entry itself and does not follow a symbolic link, so a link whose target
    // is gone still counts as a file to keep.
    struct stat st;
    if (::lstat(pending.c_str(), &st) != 0) {
        pending.clear(); // gone by itself: nothing is lost by writing
        return true;
    }
    const std::string kept = zen::FileUtils::instance().moveAside(pending, "damaged");
    // The mark stays set when the rename fails, so the next save tries again instead of writing
    // over the file.
    if (kept.empty())
        return false;
    zen::log("The file that could not be loaded was kept as \"%s\".", kept.c_str());
    pending.clear();
    return true;
}

// ---- Saving ---------------------------------------------------------------------------

bool CArchiveUtil::saveArchive()
{
    return buildArchive();
}

// Writes the JSON by hand in a fixed order. loadArchiveFromJson looks up the same keys, so a
// renamed key must change in both places or the value falls back to its default on the next load.
std::string CArchiveUtil::buildArchiveText()
{
    std::string out;
    // Only an estimate to avoid repeated growth: 10 pets reserve 1024 + 960 = 1984 bytes, and
    // longer text still fits.
    out.reserve(1024 + 96 * m_mapOwnPets.size());
    out += "{\"mid\":";
    // Ties the archive to this device. loadArchiveFromBytes compares this id with the current one
    // and rejects the file when they differ.
    appendJsonString(out, CPlatformUtil::sharedInstance()->getDeviceId());
    out += ",\"data\":{";
    // The first member of "data", hence no comma. loadArchiveFromJson does not read it back.
    appendMember(out, "source", -1, false);
    appendMember(out, "rate", m_bRate ? 1 : 0);
    appendMember(out, "game_time", m_nGameTime);
    appendMember(out, "launch_time", m_nLaunchTime);
    appendMember(out, "last_play_time", m_nLastPlayTime);
    appendMember(out, "chargeState", m_nChargeState);
    appendMember(out, "like_state", m_nLikeState);
    appendMember(out, "gold", m_nGold);
    appendMember(out, "diamond", m_nDiamond);
    appendMember(out, "power", m_nPower);
    appendMember(out, "last_update_power_time", m_nLastUpdatePowerTime);
    appendMember(out, "first_actor", m_eFirstActor);
    appendMember(out, "spare_actor", m_nSpareActor);
    appendMember(out, "left_pet", m_nLeftPet);
    appendMember(out, "right_pet", m_nRightPet);
    appendMember(out, "high_score", m_nHighScore);
    appendMember(out, "high_distance", m_nHighDistance);
    appendMember(out, "top_monster_score", m_nTopMonsterScore);
    appendMember(out, "top_gold", m_nTopGold);
    appendMember(out, "register_time", 0); // the game never changes it
    appendMember(out, "pet_slot", m_nPetSlot);
    appendMember(out, "pet_index_count", m_nPetIndexCount);

    out += ",\"consume\":{";
    // The comma depends on the index, so the first prop follows the opening brace directly.
    for (int i = 0; i < CONSUME_PROP_COUNT; ++i)
        appendMember(out, kConsumePropKeys[i], m_aConsumeProps[i], i > 0);
    out += '}';

    for (int i = 0; i < ACTOR_COUNT; ++i) {
        const ActorRecord& actor = m_aActors[i];
        // A locked hero is left out entirely. The loader takes a missing "actor_N" object as
        // locked, so the lock needs no member of its own, and the level and experience of a locked
        // hero are not saved.
        if (actor.locked)
            continue;
        out += ",\"actor_" + std::to_string(i) + "\":{";
        // The stored actor id is always 0 and never read back; "level" alone has a space.
        appendMember(out, "actor_id", 0, false);
        out += ",\"level\": " + std::to_string(actor.level);
        appendMember(out, "exp", actor.exp);
        for (int t = 0; t < ADVANCE_COUNT; ++t) {
            const std::string key = std::string("level_") + kAdvanceTypeKeys[t];
            appendMember(out, key.c_str(), actor.advanceLevels[t]);
        }
        appendMember(out, "bullet_attribute", actor.bulletAttr);
        out += '}';
    }

    // Without pets the member is omitted, and the loader takes its absence as no pets to add.
    if (!m_mapOwnPets.empty()) {
        out += ",\"pet\":[";
        bool first = true;
        for (const auto& [id, pet] : m_mapOwnPets) {
            if (!first)
                out += ',';
            first = false;
            out += '{';
            appendMember(out, "id", pet.id, false);
            appendMember(out, "bullet_type", pet.bulletType);
            appendMember(out, "attr", pet.attr);
            appendMember(out, "rare", pet.rare ? 1 : 0);
            appendMember(out, "style", pet.style);
            appendMember(out, "level", pet.level);
            appendMember(out, "exp", pet.exp);
            out += '}';
        }
        out += ']';
    }
    // Closes "data" and then the root object.
    out += "}}";
    return out;
}

// Seals the text and replaces the file on disk. Without a writable folder it returns false and
// logs nothing; the other failures are logged.
bool CArchiveUtil::buildArchive()
{
    const std::string path = writableFile(kArchiveFileName);
    if (path.empty())
        return false;
    const std::string bytes = ArchiveCrypto::sealArchive(buildArchiveText());
    // The old file stays whenever the new one cannot be written whole, and a file that failed
    // to load is never written over: the player may still want what it held.
    if (bytes.empty() || !keepDamagedCopy(m_strDamagedArchive, path) ||
        !zen::FileUtils::instance().writeFileAtomically(path, bytes)) {
        zen::log("%s", kWriteError);
        return false;
    }
    return true;
}

// ---- Loading --------------------------------------------------------------------------

void CArchiveUtil::loadArchive()
{
    const std::string path = writableFile(kArchiveFileName);
    // Each load decides anew whether the file is damaged, so a mark from an earlier load must not
    // survive.
    m_strDamagedArchive.clear();
    // Without a writable folder nothing is read and the fields keep the values they have.
    if (path.empty())
        return;
    zen::FileUtils& files = zen::FileUtils::instance();
    files.removeStaleTemporaries(path);
    std::string bytes;
    switch (files.readFile(path, bytes, zen::FileLimits::kSaveFile)) {
    case zen::FileUtils::ReadResult::Ok:
        break;
    case zen::FileUtils::ReadResult::Missing:
        zen::logInfo("%s", kFirstStart);
        // A missing file is a normal first start, so it is not marked as damaged. The defaults
        // exist only in memory until the next saveArchive.
        restoreArchive();
        return;
    case zen::FileUtils::ReadResult::TooLarge:
    case zen::FileUtils::ReadResult::Unreadable:
        zen::log("%s", kNoArchive);
        restoreArchive();
        // The mark makes the next save move this file aside through keepDamagedCopy before it
        // writes the new archive.
        m_strDamagedArchive = path;
        return;
    }
    // An empty file holds nothing worth keeping.
    if (!loadArchiveFromBytes(bytes) && !bytes.empty())
        m_strDamagedArchive = path;
}

// Accepts the bytes only if they open, parse to a JSON object and carry this device's id. ok runs
// through these steps, and a failure skips the later ones. On rejection the defaults are restored
// and false is returned, which lets loadArchive mark the file.
bool CArchiveUtil::loadArchiveFromBytes(const std::string& fileBytes)
{
    std::string text;
    zen::Json root;
    bool ok = ArchiveCrypto::openArchive(fileBytes, text);
    if (ok) {
        // The reader is handed zero-terminated text: anything after a zero byte is not part of it.
        text.resize(std::strlen(text.c_str()));
        ok = zen::parseJson(text, root) && root.is_object();
    }
    if (ok) {
        const std::string mid = zen::jsonGetString(root, "mid", "");
        ok = mid == CPlatformUtil::sharedInstance()->getDeviceId();
    }
    if (!ok) {
        zen::log("%s", kNoArchive);
        restoreArchive();
        return false;
    }
    auto data = root.find("data");
    loadArchiveFromJson(data == root.end() ? nullptr : &*data);
    return true;
}

// Resets the player to a new game in memory and writes nothing. Several defaults (gold 2000, power
// 6, five pet slots, next pet id 1) are repeated as fallbacks in loadArchiveFromJson, so change
// both together.
void CArchiveUtil::restoreArchive()
{
    m_bRate = false;
    m_nGameTime = 0;
    m_nLaunchTime = 0;
    m_nLastPlayTime = 0;
    m_nChargeState = 0;
    m_nLikeState = 0;
    m_nGold = 2000;
    m_nDiamond = 0;
    for (int i = 0; i < CONSUME_PROP_COUNT; ++i)
        m_aConsumeProps[i] = 0;
    // The blessing entry holds a blessing number, not a count. 0 is a valid blessing, so none has
    // to be -1.
    m_aConsumeProps[CONSUME_BLESS] = -1;
    m_nPower = 6;
    m_nLastUpdatePowerTime = zen::wallTimeSeconds();
    for (int i = 0; i < ACTOR_COUNT; ++i) {
        // A fresh record replaces the old one whole, so no level or experience from the previous
        // game remains. Only ACTOR_MAN starts unlocked.
        ActorRecord fresh;
        fresh.locked = i != ACTOR_MAN;
        fresh.actorId = static_cast<ActorType>(i);
        m_aActors[i] = fresh;
    }
    m_mapOwnPets.clear();
    m_nPetIndexCount = 1;
    m_eFirstActor = ACTOR_MAN;
    m_nSpareActor = -1;
    // The follow slots use special ids: 0 is an open slot without a pet, and -1 on the right means
    // that slot is still locked, as isRightPetSoltUnlock tests.
    m_nLeftPet = 0;
    m_nRightPet = -1;
    m_nHighScore = 0;
    m_nHighDistance = 0;
    m_nTopMonsterScore = 0;
    m_nTopGold = 0;
    m_nPetSlot = 5;
    // Copies m_eFirstActor, so it must come after that field is set.
    m_eSelectActor = m_eFirstActor;
}

void CArchiveUtil::loadArchiveFromJson(const TableJson* data)
{
    // A null or non-object argument changes no field.
    if (!data || !data->is_object())
        return;
    const zen::Json& d = *data;
    m_bRate = zen::jsonGetInt(d, "rate", 0) != 0;
    m_nGameTime = zen::jsonGetInt(d, "game_time", 0);
    m_nLaunchTime = zen::jsonGetInt(d, "launch_time", 0);
    m_nLastPlayTime = readSeconds(d, "last_play_time", 0);
    m_nChargeState = zen::jsonGetInt(d, "chargeState", 0);
    // Any non-zero number is reduced to 1, so a stored 7 loads as 1.
    m_nLikeState = zen::jsonGetInt(d, "like_state", 0) != 0 ? 1 : 0;
    m_nGold = zen::jsonGetInt(d, "gold", 2000);
    m_nDiamond = zen::jsonGetInt(d, "diamond", 0);
    m_nPower = zen::jsonGetInt(d, "power", 6);
    // A missing time counts from now. A fallback of 0 would look like decades passed since the
    // last power update.
    m_nLastUpdatePowerTime = readSeconds(d, "last_update_power_time", zen::wallTimeSeconds());
    m_eFirstActor = static_cast<ActorType>(zen::jsonGetInt(d, "first_actor", 0));
    m_nSpareActor = zen::jsonGetInt(d, "spare_actor", -1);
    m_nLeftPet = zen::jsonGetInt(d, "left_pet", 0);
    m_nRightPet = zen::jsonGetInt(d, "right_pet", -1);
    m_nHighScore = zen::jsonGetInt(d, "high_score", 0);
    m_nHighDistance = zen::jsonGetInt(d, "high_distance", 0);
    m_nTopMonsterScore = zen::jsonGetInt(d, "top_monster_score", 0);
    m_nTopGold = zen::jsonGetInt(d, "top_gold", 0);
    m_nPetSlot = zen::jsonGetInt(d, "pet_slot", 5);
    m_nPetIndexCount = zen::jsonGetInt(d, "pet_index_count", 1);

    for (int i = 0; i < ACTOR_COUNT; ++i) {
        ActorRecord& actor = m_aActors[i];
        actor.actorId = static_cast<ActorType>(i);
        auto it = d.find("actor_" + std::to_string(i));
        // This mirrors the writer, which leaves locked heroes out.
        if (it == d.end() || !it->is_object()) {
            actor.locked = true; // a locked hero keeps its other values
            continue;
        }
        const zen::Json& a = *it;
        actor.locked = false;
        actor.level = zen::jsonGetInt(a, "level", 0);
        actor.exp = zen::jsonGetInt(a, "exp", 0);
        for (int t = 0; t < ADVANCE_COUNT; ++t) {
            const std::string key = std::string("level_") + kAdvanceTypeKeys[t];
            actor.advanceLevels[t] = zen::jsonGetInt(a, key.c_str(), 0);
        }
        actor.bulletAttr = static_cast<BulletAttr>(zen::jsonGetInt(a, "bullet_attribute", 0));
    }

    auto consume = d.find("consume");
    if (consume != d.end() && consume->is_object()) {
        // A key missing inside the section gets its default, but when the whole section is missing
        // the counts stay as they were.
        for (int i = 0; i < CONSUME_PROP_COUNT; ++i)
            m_aConsumeProps[i] = zen::jsonGetInt(*consume, kConsumePropKeys[i], i == CONSUME_BLESS ? -1 : 0);
    }

    auto pets = d.find("pet");
    if (pets != d.end() && pets->is_array()) {
        for (const zen::Json& element : *pets)
            addNewPet(&element);
    }
}

// Adds one stored pet to the owned ones, with a fallback for each missing value. Two entries
// without an id both get id 1, so only the first of them is kept.
void CArchiveUtil::addNewPet(const TableJson* element)
{
    // Only objects describe pets; anything else in the array is not a pet.
    if (!element || !element->is_object())
        return;
    PetArchiveInfo pet;
    pet.id = zen::jsonGetInt(*element, "id", 1);
    pet.bulletType = static_cast<PetBulletType>(zen::jsonGetInt(*element, "bullet_type", 0));
    pet.attr = static_cast<BulletAttr>(zen::jsonGetInt(*element, "attr", 0));
    pet.rare = zen::jsonGetInt(*element, "rare", 0) != 0;
    pet.style = zen::jsonGetInt(*element, "style", 0);
    pet.level = zen::jsonGetInt(*element, "level", 0);
    pet.exp = zen::jsonGetInt(*element, "exp", 0);
    m_mapOwnPets.emplace(pet.id, pet); // the first pet of an id stays
}

// ---- User configuration ---------------------------------------------------------------

void CArchiveUtil::loadUserConfig()
{
    const std::string path = writableFile(kUserConfigFileName);
    m_strDamagedConfig.clear();
    std::string text;
    // Starting from Missing makes an absent writable folder take the same path as a first start:
    // defaults are set and nothing is marked as damaged.
    zen::FileUtils::ReadResult read = zen::FileUtils::ReadResult::Missing;
    if (!path.empty()) {
        zen::FileUtils& files = zen::FileUtils::instance();
        files.removeStaleTemporaries(path);
        read = files.readFile(path, text, zen::FileLimits::kSaveFile);
    }
    if (read != zen::FileUtils::ReadResult::Ok) {
        if (read != zen::FileUtils::ReadResult::Missing)
            m_strDamagedConfig = path;
        m_bBgmOpen = true;
        m_bSoundOpen = true;
        m_bRunFirstTime = true;
        writeUserConfig();
        return;
    }
    zen::Json root;
    const bool parsed = zen::parseJson(text, root);
    // The file is only marked here and stays where it is until the next writeUserConfig. Empty
    // text has nothing to keep and is not marked.
    if (!(parsed && root.is_object()) && !text.empty())
        m_strDamagedConfig = path;
    if (!parsed)
        return; // the switches keep their values
    m_bBgmOpen = zen::jsonGetInt(root, "bgmOpen", 1) != 0;
    m_bSoundOpen = zen::jsonGetInt(root, "soundOpen", 1) != 0;
    m_bRunFirstTime = zen::jsonGetInt(root, "runFirstTime", 1) != 0;
}

// Writes plain JSON, not sealed like the archive. Switches are stored as 1 or 0, and
// loadUserConfig takes any non-zero number as on.
bool CArchiveUtil::writeUserConfig()
{
    const std::string path = writableFile(kUserConfigFileName);
    std::string text = "{";
    appendMember(text, "bgmOpen", m_bBgmOpen ? 1 : 0, false);
    appendMember(text, "soundOpen", m_bSoundOpen ? 1 : 0);
    appendMember(text, "runFirstTime", m_bRunFirstTime ? 1 : 0);
    text += '}';
    // The empty path is tested first so that neither the rename nor the write runs without a
    // folder.
    if (path.empty() || !keepDamagedCopy(m_strDamagedConfig, path) ||
        !zen::FileUtils::instance().writeFileAtomically(path, text)) {
        zen::log("%s", kWriteError);
        return false;
    }
    return true;
}

// ---- Field accessors ------------------------------------------------------------------

CArchiveUtil::ActorRecord* CArchiveUtil::actorRecord(ActorType actor)
{
    return actor >= 0 && actor < ACTOR_COUNT ? &m_aActors[actor] : nullptr;
}

const CArchiveUtil::ActorRecord* CArchiveUtil::actorRecord(ActorType actor) const
{
    return actor >= 0 && actor < ACTOR_COUNT ? &m_aActors[actor] : nullptr;
}

int CArchiveUtil::getConsumePropCount(ConsumePropType type) const
{
    // An unknown type reads as a stock of 0. For CONSUME_BLESS the result is a blessing number or
    // -1, not a count.
    return type >= 0 && type < CONSUME_PROP_COUNT ? m_aConsumeProps[type] : 0;
}

void CArchiveUtil::setConsumePropCount(ConsumePropType type, int count)
{
    if (type >= 0 && type < CONSUME_PROP_COUNT)
        m_aConsumeProps[type] = count;
}

int CArchiveUtil::getFollowPetId(PetFollowType slot) const
{
    // Any other slot value gives 0, which reads as no pet. The right slot can also return -1 while
    // it is locked.
    return slot == PET_FOLLOW_LEFT ? m_nLeftPet : slot == PET_FOLLOW_RIGHT ? m_nRightPet : 0;
}

void CArchiveUtil::setFollowPetId(PetFollowType slot, int id)
{
    if (slot == PET_FOLLOW_LEFT)
        m_nLeftPet = id;
    else if (slot == PET_FOLLOW_RIGHT)
        m_nRightPet = id;
}

bool CArchiveUtil::isActorLocked(ActorType actor) const
{
    const ActorRecord* a = actorRecord(actor);
    // An id outside the range counts as locked, so it cannot be offered as playable.
    return a ? a->locked : true;
}

void CArchiveUtil::setActorLocked(ActorType actor, bool locked)
{
    if (ActorRecord* a = actorRecord(actor))
        a->locked = locked;
}

ActorType CArchiveUtil::getActorId(ActorType actor) const
{
    const ActorRecord* a = actorRecord(actor);
    // ACTOR_COUNT is one past the last hero and serves as the answer for an unknown id.
    return a ? a->actorId : ACTOR_COUNT;
}
