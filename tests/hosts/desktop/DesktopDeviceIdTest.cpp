// The desktop's device id lives in the data folder, so a copied folder keeps its progress.

#include <filesystem>

#include "hosts/desktop/DesktopDeviceId.h"
#include "hosts/desktop/DesktopHostServices.h"
#include "tests/support/ArchiveFixture.h"
#include "tests/support/LogCapture.h"

using namespace zrtest;

namespace {

// Checks which id the desktop host gives itself: the one kept in the data folder's device_id file
// if it is usable, otherwise one derived from the machine-id file and then, where possible, kept
// there. Machines and data folders are plain files in a temporary directory, so two machines can
// be played in one run. One test goes through the real host services and archive code, since a
// saved archive is what the stable id is for.
class DesktopDeviceIdTest : public ArchiveTestBase {
protected:
    /// A machine-id file holding `text`, as /etc/machine-id does.
    std::string machine(const std::string& name, const std::string& text) { return places.write(name, text); }
    /// A data folder of its own, ending with '/'.
    std::string dataFolder(const std::string& name)
    {
        // Does nothing if the folder is already there. The slash is added because callers join the
        // file name straight onto the result.
        std::filesystem::create_directories(places / name);
        return places / name + "/";
    }
    TempDir places;
};

} // namespace

TEST_F(DesktopDeviceIdTest, TheFirstRunKeepsTodaysIdInTheDataFolder)
{
    const std::string machineA = machine("machine-a", "0123456789abcdef0123456789abcdef\n");
    const std::string today = DesktopDeviceId::fromMachine(machineA);
    // Searching backwards from position 0 can only match at the start, so this checks the prefix.
    ASSERT_EQ(today.rfind("desktop-", 0), 0u) << today;
    EXPECT_EQ(today.find("0123456789abcdef"), std::string::npos) << "a digest, not the machine id itself";

    const std::string data = dataFolder("data");
    EXPECT_EQ(DesktopDeviceId::obtain(data, machineA), today) << "archives saved before keep loading";
    // The file holds the id and a newline, while obtain returns the id alone.
    EXPECT_EQ(slurp(data + "device_id"), today + "\n");

    const std::string machineB = machine("machine-b", "fedcba9876543210fedcba9876543210\n");
    EXPECT_NE(DesktopDeviceId::fromMachine(machineB), today);
    // Once the file exists the machine id no longer matters, which is what lets a folder move
    // between machines.
    EXPECT_EQ(DesktopDeviceId::obtain(data, machineB), today) << "the kept id wins on another machine";
    EXPECT_NE(DesktopDeviceId::obtain(dataFolder("fresh"), machineB), today) << "a fresh folder takes that machine's";
}

TEST_F(DesktopDeviceIdTest, ACopiedDataFolderKeepsItsProgressOnAnotherMachine)
{
    const std::string first = dataFolder("first");
    // Set before the services and the archive are made, so that both work in this folder.
    ASSERT_TRUE(zen::FileUtils::instance().setWritablePath(first));
    {
        // The block ends the first machine's services and archive before the second machine
        // starts, so nothing but the files carries over.
        DesktopHostServices machineA(true, false, machine("machine-a", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\n"));
        CPlatformUtil::sharedInstance()->setHostServices(&machineA);
        CArchiveUtil a;
        a.loadArchive();
        a.addGold(121212);
        ASSERT_TRUE(a.saveArchive());
    }

    const std::string copy = dataFolder("copy");
    // Copies everything, so the kept id travels with the archive it belongs to.
    std::filesystem::copy(first, copy, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(zen::FileUtils::instance().setWritablePath(copy));
    DesktopHostServices machineB(true, false, machine("machine-b", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\n"));
    CPlatformUtil::sharedInstance()->setHostServices(&machineB);
    CArchiveUtil b;
    // Lines logged earlier must not count; loading the copied archive has to stay silent.
    logs.clear();
    b.loadArchive();
    // A new archive starts with 2000 gold, so the total is 123212; 2000 alone would mean the copy
    // was not accepted.
    EXPECT_EQ(b.getGold(), 2000 + 121212);
    EXPECT_TRUE(logs.empty()) << logs.front();
    // The second machine's services are local to this test, so the fixture's own host is put back
    // before they go.
    CPlatformUtil::sharedInstance()->setHostServices(&host);
}

// A file with an id in it is used as it stands. A blank one is replaced by the machine's id, while
// an oversized one is passed over but left untouched.
TEST_F(DesktopDeviceIdTest, WhatIsKeptDecidesOrIsLeftAlone)
{
    const std::string machineA = machine("machine-a", "0123456789abcdef0123456789abcdef\n");
    const std::string today = DesktopDeviceId::fromMachine(machineA);
    struct Case {
        const char* what;
        std::string kept;
        long long sparseSize; // > 0: a file of this size
        bool usesKept;        // the id is what the file holds
        bool fileStays;       // the file is not rewritten
    };
    const Case cases[] = {
        {"a random id kept by an earlier version", "desktop-00000000111111112222222233333333\n", 0, true, true},
        {"an id without a newline", "desktop-kept", 0, true, true},
        {"a blank file", " \n", 0, false, false},
        {"a file far too large", "", 1 << 20, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = dataFolder("data");
        if (c.sparseSize > 0)
            ASSERT_TRUE(makeSparseFile(data + "device_id", c.sparseSize));
        else
            places.write("data/device_id", c.kept);
        const std::string before = slurp(data + "device_id");
        const std::string id = DesktopDeviceId::obtain(data, machineA);
        // The newline is stripped from the returned id, so it is added back for the comparison
        // when the file had one. Only cases that use the kept text look at its last character, as
        // the oversized case has none.
        if (c.usesKept)
            EXPECT_EQ(id + (c.kept.back() == '\n' ? "\n" : ""), c.kept);
        else
            EXPECT_EQ(id, today);
        EXPECT_EQ(slurp(data + "device_id") == before, c.fileStays);
        // All the cases use the same folder name, so a file left behind would reach the next one.
        std::filesystem::remove_all(places / "data");
    }
}

TEST_F(DesktopDeviceIdTest, WithoutADataFolderTheIdIsNotKept)
{
    const std::string machineA = machine("machine-a", "0123456789abcdef0123456789abcdef\n");
    LogCapture log;
    EXPECT_EQ(DesktopDeviceId::obtain("", machineA), DesktopDeviceId::fromMachine(machineA));
    // With neither a data folder nor a machine-id file an id is still made in the usual form: the
    // prefix and 32 characters, 40 in all.
    const std::string made = DesktopDeviceId::obtain("", places / "no-machine-id");
    EXPECT_EQ(made.size(), std::string("desktop-").size() + 32) << made;
    // One line for each of the two obtain calls above.
    EXPECT_EQ(log.lines.size(), 2u) << "each run says its id cannot be kept";
}
