// The player's two files on disk: a relative data folder, a first start, files that fail to load
// (kept aside before anything is written over them), size caps and stale temporaries.

#include <filesystem>

#include "tests/support/ArchiveFixture.h"

using namespace zrtest;

namespace {

// The first-start test compares the whole log with this text, so a change of wording in the game
// must be matched here.
const std::string kFirstStart = "info: first start: default archive";
// The copy's name carries the manual clock's time, kTestNow (2023-11-14 22:13:20 UTC).
const std::string kArchiveCopy = "archive.dat.damaged-20231114-221320";
const std::string kConfigCopy = "config.json.damaged-20231114-221320";

// The envelope's text is {"mid":"<device>","data":{"gold":N}}, sealed with whatever key is set at
// the moment of the call. The device name goes in unescaped, so it must not contain quotes or
// backslashes.
std::string archiveWithGold(int gold, const std::string& device = "test-device")
{
    return ArchiveCrypto::sealArchive(R"({"mid":")" + device + R"(","data":{"gold":)" + std::to_string(gold) + "}}");
}

class ArchiveFiles : public ArchiveTestBase {
protected:
    /// A fresh archive object that loads the folder's files the way start-up does.
    std::unique_ptr<CArchiveUtil> startUp()
    {
        // A new object remembers nothing from earlier saves, so what a test reads from it came
        // from the disk. When config.json is missing, loadUserConfig writes one, which is why
        // folder listings after this call contain it.
        auto a = std::make_unique<CArchiveUtil>();
        a->loadUserConfig();
        a->loadArchive();
        return a;
    }
    /// The lines that mention `part`.
    int linesWith(const std::string& part) const
    {
        // Counts log lines, not occurrences: a line naming `part` twice counts once. The log keeps
        // growing until a test clears it.
        return static_cast<int>(std::count_if(logs.begin(), logs.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
};

} // namespace

TEST_F(ArchiveFiles, ARelativeDataFolderReadsTheFilesItWrites)
{
    // Locals are destroyed in reverse order, so the current-directory guard ends while the
    // temporary folder object still exists.
    TempDir work;
    ScopedCurrentDir here(work.path());
    // The asset root lies elsewhere, as the installed game's does.
    zen::FileUtils& files = zen::FileUtils::instance();
    work.write("assets/channel.conf", "{}");
    files.setAssetRoot(work / "assets");
    // "reld" has no leading slash, so it only means something relative to the current directory
    // set above. The files below are written through `work`, which places them independently of
    // the game's own path handling.
    ASSERT_TRUE(files.setWritablePath("reld"));
    work.write("reld/archive.dat", archiveWithGold(123456));
    work.write("reld/config.json", R"({"bgmOpen":0})");

    auto a = startUp();
    EXPECT_EQ(a->getGold(), 123456);
    EXPECT_FALSE(a->getBgmOpen());
    EXPECT_FALSE(logged(kNoArchive));

    // One more gold makes the saved value differ from the one planted by hand: reading 123457 back
    // proves that the save landed in the same folder the load reads.
    a->addGold(1);
    ASSERT_TRUE(a->saveArchive());
    ASSERT_TRUE(a->writeUserConfig());
    EXPECT_EQ(startUp()->getGold(), 123457);
    // The order of directory entries is not fixed, hence the sort. Exactly two names means no
    // temporary and no kept-aside copy was left.
    std::vector<std::string> names = work.entries("reld");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"archive.dat", "config.json"}));
}

TEST_F(ArchiveFiles, AFreshFolderIsAFirstStartNotAnError)
{
    auto a = startUp();
    EXPECT_EQ(a->getGold(), 2000);
    // The whole log is compared, so one extra line of any kind fails the test.
    EXPECT_EQ(logs, std::vector<std::string>{kFirstStart}) << "no missing-file or no-match line";
    ASSERT_TRUE(a->saveArchive());
    // Only the archive was saved explicitly; config.json comes from loadUserConfig inside
    // startUp().
    EXPECT_EQ(filesInWritableFolder(), (std::vector<std::string>{"archive.dat", "config.json"}));
}

TEST_F(ArchiveFiles, AnArchiveThatFailsToLoadIsKeptAsideAtTheFirstSave)
{
    std::string damaged = archiveWithGold(777);
    // XOR with a non-zero value changes the byte whatever it was, so the damage cannot turn out to
    // be a no-op.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
    // The key is shared by all archive objects. It is switched just long enough to seal one file
    // and must be put back before the loop, where both loading and the check of the new file need
    // the default key.
    ArchiveCrypto::setArchiveKey("someone else's key");
    const std::string otherKey = archiveWithGold(777);
    ArchiveCrypto::setArchiveKey(ArchiveCrypto::defaultArchiveKey());

    struct Case {
        const char* what;
        std::string bytes;
        long long sparseSize; // > 0: a file of this size starting with `bytes`
    };
    // The oversized case starts with a valid archive and is 4194304 + 1 bytes long, one byte past
    // 4 MiB.
    const Case cases[] = {
        {"damaged ciphertext", damaged, 0},
        {"another device", archiveWithGold(777, "other-phone"), 0},
        {"another key", otherKey, 0},
        {"truncated", archiveWithGold(777).substr(0, 9), 0},
        {"larger than the cap", archiveWithGold(777), (4ll << 20) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copy has the same name in every case, so without this the count of lines naming it
        // would grow from case to case.
        logs.clear();
        if (c.sparseSize > 0)
            ASSERT_TRUE(makeSparseFile(pathOf("archive.dat"), c.sparseSize, c.bytes));
        else
            writeFile("archive.dat", c.bytes);
        // Read back from disk rather than taken from c.bytes, because the sparse file is much
        // longer than the bytes it starts with.
        const std::string before = readFile("archive.dat");

        // The object stays alive over both saves below: it has to remember that its load failed,
        // and forget it once the file was moved aside.
        CArchiveUtil a;
        a.loadArchive();
        EXPECT_EQ(a.getGold(), 2000);
        EXPECT_TRUE(logged(kNoArchive));
        EXPECT_EQ(readFile("archive.dat"), before) << "loading never touches the file";

        ASSERT_TRUE(a.saveArchive());
        EXPECT_EQ(readFile(kArchiveCopy), before) << "the player's file survives whole";
        EXPECT_EQ(linesWith(pathOf(kArchiveCopy)), 1) << "one line says where it went";
        // This start-up also creates config.json, which the listing below therefore includes.
        EXPECT_EQ(startUp()->getGold(), 2000) << "the new file is a good archive";

        ASSERT_TRUE(a.saveArchive());
        EXPECT_EQ(filesInWritableFolder(), (std::vector<std::string>{"archive.dat", kArchiveCopy, "config.json"}))
            << "only the first save moves a file aside";
        // The clock does not move between cases, so a copy left here would push the next case's
        // copy to the "-2" name. The archive itself may stay, as the next case writes over it.
        std::filesystem::remove(pathOf(kArchiveCopy));
        std::filesystem::remove(pathOf("config.json"));
    }
}

TEST_F(ArchiveFiles, ALaterDamagedArchiveNeverReplacesAnEarlierCopy)
{
    // Both saves happen at the same clock time and so want the same copy name; the second has to
    // fall back to the "-2" suffix instead of replacing the first.
    writeFile("archive.dat", "first damaged file");
    startUp()->saveArchive();
    writeFile("archive.dat", "second damaged file");
    startUp()->saveArchive();
    EXPECT_EQ(readFile(kArchiveCopy), "first damaged file");
    EXPECT_EQ(readFile(kArchiveCopy + "-2"), "second damaged file");
}

TEST_F(ArchiveFiles, AnEmptyArchiveHoldsNothingToKeep)
{
    // An empty file still counts as a failed load and logs the error line, unlike a missing one,
    // but there are no bytes worth a copy.
    writeFile("archive.dat", "");
    auto a = startUp();
    EXPECT_TRUE(logged(kNoArchive));
    ASSERT_TRUE(a->saveArchive());
    EXPECT_EQ(filesInWritableFolder(), (std::vector<std::string>{"archive.dat", "config.json"}));
}

TEST_F(ArchiveFiles, AConfigurationThatFailsToLoadIsKeptAsideBeforeItIsWritten)
{
    struct Case {
        const char* what;
        std::string text;
        long long sparseSize;
        bool switchesOn; // after loading
        bool kept;
    };
    const Case cases[] = {
        // A file that does not parse leaves the switches as they were (off on a fresh object).
        {"not JSON", "{bgmOpen:", 0, false, true},
        {"JSON but not an object", "[0,0,0]", 0, true, true},
        // A file too large to read counts as unreadable: everything on, written at once.
        {"larger than the cap", R"({"bgmOpen":0})", (4ll << 20) + 1, true, true},
        {"empty", "", 0, false, false},
        {"good", R"({"bgmOpen":1,"soundOpen":1,"runFirstTime":0})", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        if (c.sparseSize > 0)
            ASSERT_TRUE(makeSparseFile(pathOf("config.json"), c.sparseSize, c.text));
        else
            writeFile("config.json", c.text);
        // Taken before loading, because the oversized case is moved aside and rewritten during the
        // load itself.
        const std::string before = readFile("config.json");

        CArchiveUtil a;
        a.loadUserConfig();
        EXPECT_EQ(a.getBgmOpen(), c.switchesOn);
        // In the oversized case this is the second write of the file, yet there must still be just
        // one copy and one log line about it.
        ASSERT_TRUE(a.writeUserConfig());
        EXPECT_EQ(fileExists(kConfigCopy), c.kept);
        if (c.kept) {
            EXPECT_EQ(readFile(kConfigCopy), before);
            EXPECT_EQ(linesWith(pathOf(kConfigCopy)), 1);
        }
        zen::Json saved;
        EXPECT_TRUE(zen::parseJson(readFile("config.json"), saved) && saved.is_object()) << "a good file replaces it";
        // Removing a path that does not exist is not an error, so the cases that keep no copy need
        // no check here.
        std::filesystem::remove(pathOf(kConfigCopy));
    }
}

TEST_F(ArchiveFiles, StaleTemporariesGoAtStartUpAndTheRealFilesStay)
{
    writeFile("archive.dat", archiveWithGold(4242));
    writeFile("config.json", R"({"bgmOpen":0})");
    // A temporary's name is a dot, the real file's name, ".tmp-" and six characters. The notes
    // file below shows that the clean-up goes by this pattern and leaves other files alone.
    for (const char* stale : {".archive.dat.tmp-a1B2c3", ".archive.dat.tmp-ZZZZZZ", ".config.json.tmp-q9W8e7"})
        writeFile(stale, "half a save");
    writeFile("notes.txt", "mine");

    auto a = startUp();
    EXPECT_EQ(a->getGold(), 4242);
    EXPECT_FALSE(a->getBgmOpen());
    EXPECT_EQ(filesInWritableFolder(), (std::vector<std::string>{"archive.dat", "config.json", "notes.txt"}));
    // Compared with a newly sealed archive, which also relies on sealing the same text twice
    // giving the same bytes.
    EXPECT_EQ(readFile("archive.dat"), archiveWithGold(4242));
}

TEST_F(ArchiveFiles, ADamagedArchiveThatCannotBeMovedAsideIsNotWrittenOver)
{
    writeFile("archive.dat", "damaged but precious");
    // Every name a copy could take is taken already.
    writeFile(kArchiveCopy, "older copy");
    // With the plain name, the suffixes -2 to -1000 make 1000 taken names, after which the search
    // for a free one gives up.
    for (int n = 2; n <= 1000; ++n)
        writeFile(kArchiveCopy + "-" + std::to_string(n), "older copy");
    auto a = startUp();
    // Drops the lines of the failed load, so the error found below can only come from the save.
    logs.clear();
    EXPECT_FALSE(a->saveArchive());
    EXPECT_TRUE(logged("Write archive error !"));
    EXPECT_EQ(readFile("archive.dat"), "damaged but precious");
    EXPECT_EQ(readFile(kArchiveCopy), "older copy");

    // Frees only the very last candidate, so the retry has to walk past 999 taken names to reach
    // it.
    std::filesystem::remove(pathOf(kArchiveCopy + "-1000"));
    EXPECT_TRUE(a->saveArchive()) << "the next save tries again";
    EXPECT_EQ(readFile(kArchiveCopy + "-1000"), "damaged but precious");
}
