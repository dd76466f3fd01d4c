/*
 * Checks how FileUtils looks up, reads, writes, moves and deletes files, mostly against real files
 * in temporary folders. The lookup tests share a fixture with a small tree of overlapping names,
 * while the other tests build what they need. Failure tests usually check three things together:
 * the result, the number of log lines, and that the caller's string or the file on disk is
 * unchanged. A LogCapture is therefore opened just before the call it judges, so earlier messages
 * are not counted. Environment variables, current folder, clock and file-size limit belong to the
 * whole process, so each test that changes one puts it back.
 */
#include "engine/io/FileUtils.h"

#include "tests/support/TempDir.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include "engine/base/Clock.h"
#include "tests/support/GlobalGuard.h"

using zen::FileUtils;
using zrtest::LogCapture;
using zrtest::slurp;
using zrtest::TempDir;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable for the scope, which is a different case from setting it
    // to an empty string.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // Copied into a string because the memory returned by getenv may change with the setenv or
        // unsetenv call that follows.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // A variable that was not set before is removed again, not left behind as an empty one.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Each file's text tells which folder it came from. The name a.txt exists in the root and the
// first search folder, b.txt in both search folders, and c.txt only below the second, so each name
// tests one step of the search order.
class FileUtilsSearch : public zrtest::GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        dir.write("root/a.txt", "root-a");
        dir.write("one/a.txt", "one-a");
        dir.write("one/b.txt", "one-b");
        dir.write("two/b.txt", "two-b");
        dir.write("two/sub/c.txt", "two-c");
        files.setAssetRoot(dir / "root");
        files.addSearchPath(dir / "one");
        // Added with a trailing slash, unlike the first, so that both spellings are covered.
        files.addSearchPath(dir / "two/");
    }
    TempDir dir;
    FileUtils files;
};

} // namespace

TEST_F(FileUtilsSearch, FirstExistingCandidateWinsInSearchOrder)
{
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"a.txt", dir / "root/a.txt"}, // root before every search folder
        {"b.txt", dir / "one/b.txt"},  // earlier search folder before later ones
        {"sub/c.txt", dir / "two/sub/c.txt"},
        {"missing.txt", dir / "root/missing.txt"}, // nowhere: root + name
    };
    for (const Case& c : cases)
        EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;
    // Reading goes through the same lookup: the text is that of the first search folder, not of
    // the second.
    EXPECT_EQ(files.getStringFromFile("b.txt"), "one-b");
}

// An absolute name is never joined to the root or a search folder, not even when nothing exists
// there.
TEST_F(FileUtilsSearch, AbsolutePathsAreUsedAsTheyAre)
{
    std::string abs = dir / "two/b.txt";
    EXPECT_EQ(files.fullPathForFilename(abs), abs);
    EXPECT_EQ(files.fullPathForFilename("/no/such/file"), "/no/such/file");
    EXPECT_EQ(files.getStringFromFile(abs), "two-b");
}

TEST_F(FileUtilsSearch, FoldersGetATrailingSlash)
{
    EXPECT_EQ(files.getAssetRoot(), dir / "root/");
    ASSERT_EQ(files.getSearchPaths().size(), 2u);
    EXPECT_EQ(files.getSearchPaths()[0], dir / "one/");
    EXPECT_EQ(files.getSearchPaths()[1], dir / "two/");
    files.clearSearchPaths();
    EXPECT_TRUE(files.getSearchPaths().empty());
    // Only the asset root is left to search, and it holds no b.txt.
    EXPECT_FALSE(files.isFileExist("b.txt"));
}

TEST_F(FileUtilsSearch, IsFileExistOnlyForRegularFiles)
{
    EXPECT_TRUE(files.isFileExist("a.txt"));
    EXPECT_TRUE(files.isFileExist("sub/c.txt"));
    EXPECT_FALSE(files.isFileExist("sub")); // a folder
    EXPECT_FALSE(files.isFileExist("nope.txt"));
    EXPECT_FALSE(files.isFileExist(""));
    EXPECT_TRUE(files.isDirectoryExist(dir / "two/sub"));
    EXPECT_FALSE(files.isDirectoryExist(dir / "two/b.txt"));
}

TEST(FileUtils, GetContentsIsBinaryAndWhole)
{
    TempDir dir;
    // The length is passed because a plain C string would end at the first zero byte. The literal
    // is split because the e of "end" is a hex digit and would otherwise be read as part of the
    // \x1a escape.
    std::string bytes("a\0b\xff\r\n\x1a"
                      "end",
                      9);
    std::string big(300000, 'x');
    dir.write("bin.dat", bytes);
    dir.write("big.dat", big);
    dir.write("empty.dat", "");
    FileUtils files;
    files.setAssetRoot(dir.path());

    std::string out;
    ASSERT_TRUE(files.getContents("bin.dat", out));
    EXPECT_EQ(out, bytes);
    ASSERT_TRUE(files.getContents("big.dat", out));
    EXPECT_EQ(out, big);
    // Reading an empty file succeeds and must clear the string; old text left in it would look
    // like content.
    out = "stale";
    ASSERT_TRUE(files.getContents("empty.dat", out));
    EXPECT_EQ(out, "");
}

// Covers a missing file, a folder and an empty name. Failure leaves the output string as it was,
// so a caller can fill in a fallback beforehand.
TEST(FileUtils, UnreadableNamesFailWithOneLogLine)
{
    TempDir dir;
    dir.write("folder/x.txt", "x");
    FileUtils files;
    files.setAssetRoot(dir.path());
    for (const char* name : {"missing.txt", "folder", ""}) {
        LogCapture log;
        std::string out = "kept";
        EXPECT_FALSE(files.getContents(name, out)) << name;
        EXPECT_EQ(out, "kept") << name;
        // Counted before getStringFromFile is called, since that second failing read may log as
        // well.
        EXPECT_EQ(log.lines.size(), 1u) << name;
        EXPECT_EQ(files.getStringFromFile(name), "") << name;
    }
}

TEST(FileUtils, WritablePathIsCreatedAndEndsWithSlash)
{
    TempDir dir;
    FileUtils files;
    ASSERT_TRUE(files.setWritablePath(dir / "save/deep"));
    EXPECT_EQ(files.getWritablePath(), dir / "save/deep/");
    EXPECT_TRUE(files.isDirectoryExist(dir / "save/deep"));

    ASSERT_TRUE(files.setWritablePath(""));
    EXPECT_EQ(files.getWritablePath(), ""); // explicitly none: no default is invented
}

TEST(FileUtils, WritablePathBlockedByAFileLeavesNone)
{
    TempDir dir;
    dir.write("blocker", "I am a file");
    FileUtils files;
    // A valid folder is set first, so the empty result below shows that a failed change discards
    // the earlier path and does not fall back to it.
    ASSERT_TRUE(files.setWritablePath(dir / "ok"));
    LogCapture log;
    // A regular file stands where a parent folder is needed, so the folder cannot be created. The
    // file itself must survive, as its text shows at the end.
    EXPECT_FALSE(files.setWritablePath(dir / "blocker/save"));
    EXPECT_EQ(files.getWritablePath(), "");
    EXPECT_FALSE(log.lines.empty());
    EXPECT_EQ(slurp(dir / "blocker"), "I am a file");
}

// An absolute XDG_DATA_HOME wins, with or without a trailing slash. If it is relative, empty or
// unset, the path is built from HOME. Only the returned text is compared, so none of these folders
// has to exist.
TEST(FileUtils, DefaultWritablePathFollowsXdgThenHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/home/me", "/data/xdg/zenith-run/"},
        {"/data/xdg/", "/home/me", "/data/xdg/zenith-run/"},
        {"relative/xdg", "/home/me", "/home/me/.local/share/zenith-run/"}, // relative XDG ignored
        {"", "/home/me/", "/home/me/.local/share/zenith-run/"},
        {nullptr, "/home/me", "/home/me/.local/share/zenith-run/"},
    };
    for (const Case& c : cases) {
        // Both variables are set anew for each row and restored at the end of the pass, so no row
        // sees the values of another.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(FileUtils::defaultWritablePath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(FileUtils, WritablePathDefaultsToXdgFolderOnFirstUse)
{
    TempDir dir;
    // Points the default into the temporary folder, which keeps the test from creating anything in
    // the user's own data folder.
    ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
    FileUtils files;
    // Creating the object makes no folder; the first getWritablePath call does.
    EXPECT_FALSE(files.isDirectoryExist(dir / "zenith-run"));
    EXPECT_EQ(files.getWritablePath(), dir / "zenith-run/");
    EXPECT_TRUE(files.isDirectoryExist(dir / "zenith-run"));
}

TEST(FileUtils, AtomicWriteCreatesAndReplacesLeavingNoTemporaryFile)
{
    TempDir dir;
    FileUtils files;
    std::string target = dir / "archive.dat";

    // Long, then short with a zero byte inside, then empty: each write must replace the whole
    // content and take its length from the string, not from a terminator.
    ASSERT_TRUE(files.writeFileAtomically(target, std::string(5000, 'L')));
    EXPECT_EQ(slurp(target), std::string(5000, 'L'));
    ASSERT_TRUE(files.writeFileAtomically(target, std::string("s\0rt", 4)));
    EXPECT_EQ(slurp(target), std::string("s\0rt", 4)); // nothing of the longer file left
    ASSERT_TRUE(files.writeFileAtomically(target, ""));
    EXPECT_EQ(slurp(target), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"archive.dat"});
}

// Replacing a file must not widen its access: one with mode 0600 still has it after the write. A
// new file gets 0644.
TEST(FileUtils, AtomicWriteKeepsTheModeOfTheReplacedFile)
{
    TempDir dir;
    FileUtils files;
    std::string target = dir.write("secret.dat", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    ASSERT_TRUE(files.writeFileAtomically(target, "new"));
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask removes the file type from st_mode and leaves the permission bits to compare.
    EXPECT_EQ(st.st_mode & 07777, 0600u);

    std::string fresh = dir / "fresh.dat";
    ASSERT_TRUE(files.writeFileAtomically(fresh, "x"));
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(FileUtils, AtomicWriteRefusesPathsThatCannotBeFiles)
{
    TempDir dir;
    dir.write("taken/inside.txt", "x");
    FileUtils files;
    const std::string paths[] = {
        "",
        dir / "no/such/folder/archive.dat", // folder missing: nothing is created
        dir / "taken",                      // a folder stands there
        dir.path() + "/",
    };
    for (const std::string& path : paths) {
        LogCapture log;
        EXPECT_FALSE(files.writeFileAtomically(path, "data")) << path;
        EXPECT_EQ(log.lines.size(), 1u) << path;
    }
    // A missing parent folder is reported as an error and not created, unlike in setWritablePath,
    // which makes the folders it needs.
    EXPECT_FALSE(files.isDirectoryExist(dir / "no"));
    EXPECT_EQ(slurp(dir / "taken/inside.txt"), "x");
    auto names = dir.entries();
    // The order of a directory listing is not fixed, so the names are sorted before comparing. The
    // comparison also shows that no temporary file stayed behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>{"taken"});
    EXPECT_EQ(dir.entries("taken"), std::vector<std::string>{"inside.txt"});
}

TEST(FileUtils, OldFileSurvivesAWriteThatFailsHalfway)
{
    // A file-size limit makes write() fail part way through, as a full disk would;
    // it also works for root, which ignores read-only folders.
    TempDir dir;
    FileUtils files;
    std::string target = dir.write("archive.dat", "previous state");

    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // write() returns an error that the code under test can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. An unprivileged process may raise it again up to the
    // untouched hard limit, which the restore below needs. The 100000 bytes written are far beyond
    // these 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool ok;
    {
        LogCapture log;
        ok = files.writeFileAtomically(target, std::string(100000, 'n'));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(slurp(target), "previous state");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"archive.dat"});
}

TEST(FileUtils, ReadOnlyFolderKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into read-only folders; the size-limit test covers this";
    TempDir dir;
    FileUtils files;
    std::string target = dir.write("ro/archive.dat", "previous state");
    // Without write permission on the folder no entry can be created or renamed in it, though the
    // file itself could still be overwritten. The old text therefore also shows that there is no
    // fallback to writing in place. The mode is restored afterwards so that the contents can be
    // deleted again.
    ASSERT_EQ(::chmod((dir / "ro").c_str(), 0555), 0);
    EXPECT_FALSE(files.writeFileAtomically(target, "new state"));
    ::chmod((dir / "ro").c_str(), 0755);
    EXPECT_EQ(slurp(target), "previous state");
    EXPECT_EQ(dir.entries("ro"), std::vector<std::string>{"archive.dat"});
}

TEST(FileUtils, RemoveFile)
{
    TempDir dir;
    FileUtils files;
    std::string path = dir.write("gone.txt", "x");
    EXPECT_TRUE(files.removeFile(path));
    EXPECT_FALSE(files.isFileExist(path));
    // Opened after the successful removal, so the single line counted belongs to the second
    // attempt, which finds no file.
    LogCapture log;
    EXPECT_FALSE(files.removeFile(path));
    EXPECT_EQ(log.lines.size(), 1u);
}

// A folder that already exists counts as success, but a regular file of that name is an error.
TEST(FileUtils, CreateDirectoryMakesParents)
{
    TempDir dir;
    FileUtils files;
    EXPECT_TRUE(files.createDirectory(dir / "a/b/c"));
    EXPECT_TRUE(files.isDirectoryExist(dir / "a/b/c"));
    EXPECT_TRUE(files.createDirectory(dir / "a/b/c")); // already there
    dir.write("file", "x");
    LogCapture log;
    EXPECT_FALSE(files.createDirectory(dir / "file"));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(FileUtils, RelativeFoldersArePinnedOnceSoReadsMeetWrites)
{
    TempDir dir;
    dir.write("assets/table.json", "asset");
    FileUtils files;
    {
        // The current folder changes only inside this block. The relative names must be made
        // absolute when they are set, or the checks below would see them relative to another
        // folder.
        zrtest::ScopedCurrentDir here(dir.path());
        files.setAssetRoot("assets");
        ASSERT_TRUE(files.setWritablePath("reld"));
        files.addSearchPath("extra");
    }
    EXPECT_EQ(files.getAssetRoot(), dir / "assets/");
    EXPECT_EQ(files.getWritablePath(), dir / "reld/");
    EXPECT_EQ(files.getSearchPaths(), std::vector<std::string>{dir / "extra/"});

    // The saved file reads back through its own path, whatever the current folder is now.
    const std::string save = files.getWritablePath() + "archive.dat";
    ASSERT_TRUE(files.writeFileAtomically(save, "progress"));
    std::string out;
    ASSERT_TRUE(files.getContents(save, out));
    EXPECT_EQ(out, "progress");
    EXPECT_EQ(files.getStringFromFile("table.json"), "asset");
}

// The cap is inclusive: with 100 allowed, a file of 100 bytes is read and one of 101 is refused. A
// folder is reported as missing.
TEST(FileUtils, FilesOverTheirCapAreRefusedUnread)
{
    TempDir dir;
    dir.write("exact.txt", std::string(100, 'e'));
    dir.write("over.txt", std::string(101, 'o'));
    dir.write("empty.txt", "");
    dir.write("folder/x.txt", "x");
    FileUtils files;
    files.setAssetRoot(dir.path());
    using R = FileUtils::ReadResult;
    struct Case {
        const char* name;
        R result;
        // Only the file over its cap is logged by readFile; getContents, by contrast, logs a
        // missing file itself.
        size_t logLines;
    } cases[] = {
        {"exact.txt", R::Ok, 0},        {"empty.txt", R::Ok, 0}, {"over.txt", R::TooLarge, 1},
        {"missing.txt", R::Missing, 0}, // the caller decides whether a missing file is news
        {"folder", R::Missing, 0},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string out = "kept";
        EXPECT_EQ(files.readFile(c.name, out, 100), c.result) << c.name;
        EXPECT_EQ(log.lines.size(), c.logLines) << c.name;
        if (c.result != R::Ok) {
            EXPECT_EQ(out, "kept") << c.name;
        }
    }
}

TEST(FileUtils, AHugeFileIsRefusedByEveryReaderWithOneLine)
{
    TempDir dir;
    // Far past the asset cap yet taking no disk room: reading it whole would be the fault.
    ASSERT_TRUE(zrtest::makeSparseFile(dir / "huge.json", 64ll << 20, "{\"a\":1}"));
    FileUtils files;
    files.setAssetRoot(dir.path());
    LogCapture log;
    std::string out = "kept";
    // No cap is passed here, so the refusal comes from the limit that getContents applies on its
    // own. The file is 64 MiB, 67108864 bytes.
    EXPECT_FALSE(files.getContents("huge.json", out));
    EXPECT_EQ(out, "kept");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("too large"), std::string::npos) << log.lines[0];
}

// A stale name is a dot, the file's name, ".tmp-" and exactly six characters. That fits Ab12Cd and
// zzzzzz. The others have five characters, a further suffix, no leading dot or another file's
// name, and must stay.
TEST(FileUtils, StaleTemporariesOfOneFileGoAndNothingElse)
{
    TempDir dir;
    for (const char* name :
         {"archive.dat", ".archive.dat.tmp-Ab12Cd", ".archive.dat.tmp-zzzzzz", ".archive.dat.tmp-short",
          ".archive.dat.tmp-Ab12Cd.bak", "archive.dat.tmp-Ab12Cd", ".config.json.tmp-Ab12Cd"})
        dir.write(name, name);
    FileUtils files;
    LogCapture log;
    EXPECT_EQ(files.removeStaleTemporaries(dir / "archive.dat"), 2);
    // Two files go but one line is logged, so the message covers the whole sweep.
    EXPECT_EQ(log.lines.size(), 1u);
    auto names = dir.entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".archive.dat.tmp-Ab12Cd.bak", ".archive.dat.tmp-short",
                                               ".config.json.tmp-Ab12Cd", "archive.dat", "archive.dat.tmp-Ab12Cd"}));
    EXPECT_EQ(slurp(dir / "archive.dat"), "archive.dat");
    EXPECT_EQ(files.removeStaleTemporaries(dir / "archive.dat"), 0);
}

TEST(FileUtils, MoveAsideNeverReplacesAnEarlierCopy)
{
    TempDir dir;
    // The clock counts microseconds and stands still, so all three copies get the same time stamp
    // and only the added number can keep their names apart.
    zen::ManualClock clock(1'700'000'000'000'000); // 2023-11-14 22:13:20 UTC
    zen::ScopedClock scoped(&clock);
    FileUtils files;
    const std::string stem = dir / "archive.dat.damaged-20231114-221320";
    const std::string expected[] = {stem, stem + "-2", stem + "-3"};
    for (int i = 0; i < 3; ++i) {
        const std::string body = "copy " + std::to_string(i);
        dir.write("archive.dat", body);
        // The file is written again on each pass because moveAside takes it away. The first copy
        // gets the plain name, the next ones -2 and -3.
        EXPECT_EQ(files.moveAside(dir / "archive.dat", "damaged"), expected[i]);
        EXPECT_EQ(slurp(expected[i]), body);
    }
    // Read again after all three moves, to show that the later ones did not overwrite the first
    // copy.
    EXPECT_EQ(slurp(expected[0]), "copy 0");
    EXPECT_FALSE(std::filesystem::exists(dir / "archive.dat"));

    LogCapture log;
    // The source is gone after the last move, so there is nothing to set aside; an empty name
    // signals the failure.
    EXPECT_EQ(files.moveAside(dir / "archive.dat", "damaged"), "");
    EXPECT_EQ(log.lines.size(), 1u);
}
