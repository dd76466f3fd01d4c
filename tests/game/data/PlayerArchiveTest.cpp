// The player archive: defaults, the saved text, loading and its fall-backs, the user configuration.

#include <csignal>
#include <sys/resource.h>

#include "tests/support/ArchiveFixture.h"

using namespace zrtest;

namespace {

// The archive and the configuration log this same line when a write fails, so it does not tell
// which file was meant.
const std::string kWriteError = "Write archive error !";

/// An archive file holding `text` in the game's envelope.
std::string sealed(const std::string& text)
{
    return ArchiveCrypto::sealArchive(text);
}

// Checks the state a player starts with: one hero unlocked, no pets, and -1 for "none" in the
// blessing, the right pet and the spare actor. The power time must equal kTestNow, so a caller
// must not move the clock before loading.
void expectDefaultArchive(CArchiveUtil& a)
{
    EXPECT_EQ(a.getGold(), 2000);
    EXPECT_EQ(a.getDiamond(), 0);
    EXPECT_EQ(a.getPower(), 6);
    EXPECT_EQ(a.getLastUpdatePowerTime(), kTestNow);
    EXPECT_FALSE(a.isActorLocked(ACTOR_MAN));
    EXPECT_TRUE(a.isActorLocked(ACTOR_WOMAN));
    EXPECT_TRUE(a.isActorLocked(ACTOR_WOMAN2));
    EXPECT_EQ(a.getConsumePropCount(CONSUME_BLESS), -1);
    EXPECT_EQ(a.getBlessProp(), BLESS_NONE);
    EXPECT_EQ(a.getPetSlot(), 5);
    EXPECT_FALSE(a.isRightPetSoltUnlock());
    EXPECT_EQ(a.getFollowPetId(PET_FOLLOW_RIGHT), -1);
    EXPECT_EQ(a.getOwnPetCount(), 0);
    EXPECT_EQ(a.getPetIndexCount(), 1);
    EXPECT_EQ(a.getSpareActor(), -1);
}

} // namespace

class PlayerArchive : public ArchiveTestBase {};

TEST_F(PlayerArchive, FreshObjectHasLockedHeroesAndSwitchesOff)
{
    // This is the state before any load, which is not the default archive: here even the first
    // hero is locked, gold is 0 rather than 2000, and each actor id holds ACTOR_COUNT, a value no
    // hero has.
    for (int i = 0; i < ACTOR_COUNT; ++i) {
        EXPECT_TRUE(archive->isActorLocked(static_cast<ActorType>(i)));
        EXPECT_EQ(archive->getActorId(static_cast<ActorType>(i)), ACTOR_COUNT);
    }
    EXPECT_FALSE(archive->getBgmOpen());
    EXPECT_FALSE(archive->getSoundOpen());
    EXPECT_FALSE(archive->getRunFirstTime());
    EXPECT_EQ(archive->getGold(), 0);
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_BLESS), 0);
}

TEST_F(PlayerArchive, WithoutAFileTheDefaultArchiveIsLoadedAndSavedExactly)
{
    archive->loadArchive();
    // A missing file is a first start, said as news rather than as the error line.
    EXPECT_TRUE(logged("info: first start: default archive"));
    EXPECT_FALSE(logged(kNoArchive));
    expectDefaultArchive(*archive);
    EXPECT_FALSE(fileExists("archive.dat")) << "loading never saves";

    EXPECT_TRUE(archive->saveArchive());
    // Compares the decrypted text character by character, so member order and number format are
    // checked as well as the values.
    EXPECT_EQ(savedArchiveText(), fixture("default_archive.txt"));
}

TEST_F(PlayerArchive, SavedTextKeepsTheMemberOrderOfTheFormat)
{
    // The source lists members in another order, with whitespace, a foreign actor id, a register
    // time and pets out of order: the saved text is in the format's order whatever was read.
    writeFile("archive.dat", sealed(fixture("full_archive_source.json")));
    archive->loadArchive();
    EXPECT_FALSE(logged(kNoArchive));
    ASSERT_TRUE(archive->saveArchive());
    EXPECT_EQ(savedArchiveText(), fixture("full_archive.txt"));
}

TEST_F(PlayerArchive, SavedArchiveLoadsBackIntoAFreshObject)
{
    writeFile("archive.dat", sealed(fixture("full_archive_source.json")));
    archive->loadArchive();
    // Writes over the planted source, so the second object reads a file made by the game's own
    // save and not the hand-written one.
    ASSERT_TRUE(archive->saveArchive());

    CArchiveUtil reloaded;
    reloaded.loadArchive();
    EXPECT_EQ(reloaded.getGold(), 12345);
    EXPECT_EQ(reloaded.getFirstActor(), ACTOR_WOMAN2);
    EXPECT_TRUE(reloaded.isActorLocked(ACTOR_WOMAN));
    EXPECT_EQ(reloaded.getAdvanceLevel(ACTOR_WOMAN2, ADVANCE_SLOW), 8);
    // The lines below dereference this pointer, so a missing pet has to end the test here.
    ASSERT_NE(reloaded.getOwnPetArchive(7), nullptr);
    EXPECT_TRUE(reloaded.getOwnPetArchive(7)->rare);
    EXPECT_EQ(reloaded.getOwnPetArchive(7)->bulletType, PET_BULLET_EXPLODE);
    // Building the text again covers every member the format holds, beyond the few values picked
    // out above.
    EXPECT_EQ(reloaded.buildArchiveText(), fixture("full_archive.txt"));
}

TEST_F(PlayerArchive, EveryUnusableFileGivesTheDefaultArchive)
{
    const std::string good = sealed(fixture("full_archive_source.json"));
    std::string damaged = good;
    damaged[good.size() / 2] = static_cast<char>(damaged[good.size() / 2] ^ 0x5A);
    std::string hugeLength = good;
    // The file starts with a length word whose highest byte is at index 3. With 0x7F there the
    // length is over two billion, far more than the file holds; with 0xFF, as below, the sign bit
    // is set and it reads as negative.
    hugeLength[3] = 0x7F;
    std::string negativeLength = good;
    negativeLength[3] = static_cast<char>(0xFF);

    std::string otherDevice = fixture("full_archive_source.json");
    // Both names have 11 characters, so only the device differs and the length of the text stays
    // the same.
    otherDevice.replace(otherDevice.find("test-device"), 11, "other-phone");

    // The default key must be back before the table below is built, because several of its entries
    // are sealed there and should fail for their own reason, not for the key.
    ArchiveCrypto::setArchiveKey("someone else's key");
    const std::string otherKey = sealed(fixture("full_archive_source.json"));
    ArchiveCrypto::setArchiveKey(ArchiveCrypto::defaultArchiveKey());

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"damaged ciphertext", damaged},
        {"length word beyond the file", hugeLength},
        {"negative length word", negativeLength},
        {"another device", sealed(otherDevice)},
        {"another key", otherKey},
        {"not JSON", sealed("gold=99999")},
        {"JSON but not an object", sealed("[1,2,3]")},
        {"no device id", sealed("{\"data\":{\"gold\":5}}")},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        // Gives the object gold, a hero and a pet first. Without this, the defaults left by the
        // previous case would let a load that does nothing pass.
        loadData(*archive, R"({"gold":4321,"actor_1":{},"pet":[{"id":3}]})");
        writeFile("archive.dat", c.bytes);
        archive->loadArchive();
        EXPECT_TRUE(logged(kNoArchive));
        expectDefaultArchive(*archive);
        EXPECT_EQ(readFile("archive.dat"), c.bytes) << "loading never rewrites the file";
    }
}

TEST_F(PlayerArchive, DeviceIdIsEscapedSoTheSameDeviceReadsItBack)
{
    // Quotes, backslashes and a tab would each break the JSON text or change the id if they were
    // written as they are.
    host.setDeviceId("id \"quoted\" \\ back\\slash\ttab");
    loadData(*archive, R"({"gold":777})");
    ASSERT_TRUE(archive->saveArchive());

    const zen::Json saved = json(savedArchiveText());
    // Parsing undoes the escaping, so the id must come back exactly as the host gave it.
    EXPECT_EQ(saved["mid"], "id \"quoted\" \\ back\\slash\ttab");

    CArchiveUtil reloaded;
    reloaded.loadArchive();
    EXPECT_FALSE(logged(kNoArchive));
    // The fresh object accepts the archive only if the id it reads matches the device's, so the
    // gold value proves the comparison works on the unescaped text.
    EXPECT_EQ(reloaded.getGold(), 777);
}

TEST_F(PlayerArchive, WithoutAWritableFolderNothingIsLoadedOrSaved)
{
    loadData(*archive, R"({"gold":4321})");
    zen::FileUtils::instance().setWritablePath("");
    archive->loadArchive();
    // No folder is not the same as no file: the load leaves the object as it was instead of
    // setting the defaults, and logs no error line.
    EXPECT_EQ(archive->getGold(), 4321);
    EXPECT_FALSE(logged(kNoArchive));
    EXPECT_FALSE(archive->saveArchive());
}

TEST_F(PlayerArchive, FailedSaveKeepsThePreviousFile)
{
    loadData(*archive, R"({"gold":100})");
    ASSERT_TRUE(archive->saveArchive());
    const std::string before = readFile("archive.dat");
    // Listed before the failing save, so that a leftover temporary would show up as an extra name
    // afterwards.
    const std::vector<std::string> filesBefore = filesInWritableFolder();

    archive->addGold(5000);
    // A file size limit far below the archive's size makes every write of it fail, even as root.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write call returns an error instead, and that is the failure wanted here.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is only stored for now. The limit applies to every file the process writes, so it
    // is lifted before any check has a chance to print or write something.
    const bool saved = archive->saveArchive();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(logged(kWriteError));
    EXPECT_EQ(readFile("archive.dat"), before);
    EXPECT_EQ(filesInWritableFolder(), filesBefore) << "no temporary file is left behind";

    CArchiveUtil reloaded;
    reloaded.loadArchive();
    // The gold in memory was 5100 when the save failed; 100 on disk shows that nothing of the
    // failed save got through.
    EXPECT_EQ(reloaded.getGold(), 100);
}

TEST_F(PlayerArchive, RestoreSetsEveryDefaultButKeepsTheConfiguration)
{
    writeFile("archive.dat", sealed(fixture("full_archive_source.json")));
    archive->loadArchive();
    // The switches and the selected hero are moved away from their starting values, so it shows
    // which of them the restore resets and which it leaves alone.
    archive->setBgmOpen(true);
    archive->setRunFirstTime(true);
    archive->setSelectActor(ACTOR_WOMAN2);
    clock.advanceSeconds(50);

    archive->restoreArchive();
    std::string expected = fixture("default_archive.txt");
    // The fixture was written for the unmoved clock, 1700000000. The clock is now 50 seconds
    // further, and this stamp is the one difference expected in the whole text.
    expected.replace(expected.find("1700000000"), 10, "1700000050"); // the power time stamp is now
    EXPECT_EQ(archive->buildArchiveText(), expected);
    for (int i = 0; i < ACTOR_COUNT; ++i)
        EXPECT_EQ(archive->getActorId(static_cast<ActorType>(i)), static_cast<ActorType>(i));
    EXPECT_EQ(archive->getSelectActor(), ACTOR_MAN);
    EXPECT_TRUE(archive->getBgmOpen());
    // Sound was never switched on, so it has to stay off: a restore keeps the switches, while
    // loading a missing configuration turns them all on.
    EXPECT_FALSE(archive->getSoundOpen());
    EXPECT_TRUE(archive->getRunFirstTime());
}

// ---- Reading the "data" object --------------------------------------------------------

TEST_F(PlayerArchive, MissingMembersTakeTheirDefaults)
{
    // Moves the clock off kTestNow, so the power time below is known to be taken at the moment of
    // loading.
    clock.advanceSeconds(7);
    loadData(*archive, "{}");
    EXPECT_EQ(archive->getGold(), 2000);
    EXPECT_EQ(archive->getPower(), 6);
    EXPECT_EQ(archive->getLastUpdatePowerTime(), kTestNow + 7);
    EXPECT_EQ(archive->getPetSlot(), 5);
    EXPECT_EQ(archive->getPetIndexCount(), 1);
    EXPECT_EQ(archive->getSpareActor(), -1);
    EXPECT_EQ(archive->getFollowPetId(PET_FOLLOW_LEFT), 0);
    EXPECT_EQ(archive->getFollowPetId(PET_FOLLOW_RIGHT), -1);
    // Unlike the default archive, an archive without hero members leaves every hero locked, the
    // first one included. The actor ids are still filled in.
    for (int i = 0; i < ACTOR_COUNT; ++i) {
        EXPECT_TRUE(archive->isActorLocked(static_cast<ActorType>(i)));
        EXPECT_EQ(archive->getActorId(static_cast<ActorType>(i)), static_cast<ActorType>(i));
    }
}

TEST_F(PlayerArchive, AHeroMemberUnlocksOnlyThatHero)
{
    loadData(*archive, R"({"actor_2":{"level":4,"exp":9,"level_magnet":2,"bullet_attribute":3}})");
    EXPECT_TRUE(archive->isActorLocked(ACTOR_MAN));
    EXPECT_TRUE(archive->isActorLocked(ACTOR_WOMAN));
    EXPECT_FALSE(archive->isActorLocked(ACTOR_WOMAN2));
    EXPECT_EQ(archive->getPetExp(ACTOR_WOMAN2), 9);
    EXPECT_EQ(archive->getAdvanceLevel(ACTOR_WOMAN2, ADVANCE_MAGNET), 2);
    // The member was given without a bullet level, and a missing level reads as 0.
    EXPECT_EQ(archive->getAdvanceLevel(ACTOR_WOMAN2, ADVANCE_BULLET), 0);
    EXPECT_EQ(archive->getBulletAttr(ACTOR_WOMAN2), BULLET_ATTR_ELECTRICITY);

    // A hero that is not an object stays locked and keeps what it had.
    loadData(*archive, R"({"actor_2":5})");
    EXPECT_TRUE(archive->isActorLocked(ACTOR_WOMAN2));
    // The hero is locked again, but its experience from the load before is not cleared.
    EXPECT_EQ(archive->getPetExp(ACTOR_WOMAN2), 9);
}

TEST_F(PlayerArchive, ConsumeCountsFollowTheirMember)
{
    // Missing: the counts stay as they were (the fresh object: all 0, blessing 0).
    loadData(*archive, "{}");
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_BLESS), 0);
    // Blessing 0 is a real blessing, not "none", which is why the default archive and a "consume"
    // member without "bless" use -1.
    EXPECT_EQ(archive->getBlessProp(), BLESS_SPRINT_1500);

    // Present without "bless": the blessing is -1, the others default to 0.
    loadData(*archive, R"({"consume":{"light":3,"relay":2}})");
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_LIGHT), 3);
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_RELAY), 2);
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_SPRINT), 0);
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_BLESS), -1);

    loadData(*archive, R"({"consume":[1,2]})");
    // An array in place of the object is treated like a missing member, so the counts of the
    // previous load remain.
    EXPECT_EQ(archive->getConsumePropCount(CONSUME_LIGHT), 3);
}

TEST_F(PlayerArchive, PetsAreAddedByIdAndTheFirstOfAnIdStays)
{
    // Of the five elements, three become pets: the second one with id 4 is dropped, the bare 5 is
    // not an object, and the last has no id. The list comes back sorted by id: 1, 2, 4.
    loadData(*archive, R"({"pet":[{"id":4,"style":1},{"id":2,"rare":7},{"id":4,"style":9},5,{"style":3}]})");
    std::vector<PetArchiveInfo*> pets;
    archive->getPetList(pets);
    // Must hold before the elements are indexed below.
    ASSERT_EQ(pets.size(), 3u);
    EXPECT_EQ(pets[0]->id, 1) << "a pet without an id gets id 1";
    EXPECT_EQ(pets[0]->style, 3);
    EXPECT_EQ(pets[1]->id, 2);
    EXPECT_TRUE(pets[1]->rare);
    EXPECT_EQ(pets[2]->id, 4);
    EXPECT_EQ(pets[2]->style, 1);
}

TEST_F(PlayerArchive, DataThatIsNotAnObjectChangesNothing)
{
    loadData(*archive, R"({"gold":55})");
    // Each text is valid JSON of a kind other than object, so the refusal comes from the kind and
    // not from the parser.
    for (const char* text : {"[]", "12", "\"gold\"", "null"}) {
        loadData(*archive, text);
        EXPECT_EQ(archive->getGold(), 55) << text;
    }
    // Null pointers are accepted by both calls and ignored.
    archive->loadArchiveFromJson(nullptr);
    archive->addNewPet(nullptr);
    EXPECT_EQ(archive->getGold(), 55);
    EXPECT_EQ(archive->getOwnPetCount(), 0);
}

TEST_F(PlayerArchive, FlagsAreStoredAsZeroOrOne)
{
    loadData(*archive, R"({"rate":9,"like_state":-4})");
    EXPECT_TRUE(archive->getRate());
    // Any non-zero number counts as set, negative ones too: -4 is stored as 1.
    EXPECT_EQ(archive->getLikeState(), 1);
}

// ---- User configuration ---------------------------------------------------------------

TEST_F(PlayerArchive, MissingConfigurationTurnsEverythingOnAndWritesTheFile)
{
    // No write is called here, so the file checked below was written by the load itself.
    archive->loadUserConfig();
    EXPECT_TRUE(archive->getBgmOpen());
    EXPECT_TRUE(archive->getSoundOpen());
    EXPECT_TRUE(archive->getRunFirstTime());
    EXPECT_EQ(readFile("config.json"), R"({"bgmOpen":1,"soundOpen":1,"runFirstTime":1})");
}

TEST_F(PlayerArchive, ConfigurationSwitchesReadWithDefaultOn)
{
    struct Case {
        const char* text;
        bool bgm, sound, first;
    };
    // A missing switch reads as on, and any non-zero number counts as on, as the 5 shows.
    const Case cases[] = {
        {R"({"bgmOpen":0})", false, true, true},
        {R"({"bgmOpen":1,"soundOpen":0,"runFirstTime":0})", true, false, false},
        {R"({"soundOpen":5})", true, true, true},
        // Present but unreadable: the switches keep their values (all off on a fresh object).
        {"{bgmOpen:", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new object for each case starts with everything off. Reusing one would carry switches
        // over from the case before and spoil the unreadable case, which expects them unchanged.
        CArchiveUtil fresh;
        writeFile("config.json", c.text);
        fresh.loadUserConfig();
        EXPECT_EQ(fresh.getBgmOpen(), c.bgm);
        EXPECT_EQ(fresh.getSoundOpen(), c.sound);
        EXPECT_EQ(fresh.getRunFirstTime(), c.first);
        EXPECT_EQ(readFile("config.json"), c.text) << "reading never rewrites an existing file";
    }
}

TEST_F(PlayerArchive, ConfigurationIsWrittenOnOneLineInItsOrder)
{
    // The values alternate, so two neighbouring members written in the wrong order would change
    // the text.
    archive->setBgmOpen(false);
    archive->setSoundOpen(true);
    archive->setRunFirstTime(false);
    EXPECT_TRUE(archive->writeUserConfig());
    EXPECT_EQ(readFile("config.json"), R"({"bgmOpen":0,"soundOpen":1,"runFirstTime":0})");
}

TEST_F(PlayerArchive, ConfigurationWithoutAWritableFolderReportsTheError)
{
    zen::FileUtils::instance().setWritablePath("");
    // Without a folder the write must report failure to the caller as well as log it.
    EXPECT_FALSE(archive->writeUserConfig());
    EXPECT_TRUE(logged(kWriteError));
}
