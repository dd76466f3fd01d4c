// The real desktop executable, headless: every run that gets past the splash counts one launch
// in the archive it leaves in its data folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/Json.h"
#include "game/data/ArchiveCrypto.h"

namespace {

#ifdef ZR_ZENITH_RUN

// Runs the built executable through the shell and judges it by its exit status and the files it
// leaves behind. This helper decrypts and parses the archive in a data folder, giving -1 when the
// file can't be opened or parsed or lacks the field, so a failed read can't pass for a real count.
// The launch test runs one command twice on the same folder, since the second count builds on the
// first.
int launchTimeIn(const std::filesystem::path& data)
{
    std::ifstream in(data / "archive.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    zen::Json root;
    if (!ArchiveCrypto::openArchive(bytes, text) || !zen::parseJson(text, root) || !root.contains("data"))
        return -1;
    return root["data"].value("launch_time", -1);
}

TEST(DesktopLaunch, EachHeadlessRunPastTheSplashCountsOneLaunch)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zr-launch-XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so the path may be copied from
    // it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::filesystem::path data = dir / "data";
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + ZR_ZENITH_RUN +
                                "' --headless --frames 240 --screenshot '" + (dir / "shot.png").string() +
                                "' --data-dir '" + data.string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";

    // A failed run leaves the test here, before the clean-up, so the log named in the message
    // stays on disk.
    ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "log.txt");
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
    EXPECT_EQ(launchTimeIn(data), 1);

    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(launchTimeIn(data), 2) << "the second run loads the first run's archive and counts on";

    // With an error code, remove_all reports a failure instead of throwing, so clean-up can't fail
    // the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(DesktopLaunch, AnUnknownSceneNameIsRefused)
{
    // The status is saved in r because rm would overwrite it; both uses of $$ give the same
    // shell's process id, hence the same folder.
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + ZR_ZENITH_RUN +
                                "' --headless --no-render --frames 2 --data-dir /tmp/zr-never-used-$$ "
                                "--scene no_such_screen > /dev/null 2>&1; r=$?; rm -rf /tmp/zr-never-used-$$; exit $r";
    EXPECT_NE(std::system(command.c_str()), 0);
}

#else

TEST(DesktopLaunch, EachHeadlessRunPastTheSplashCountsOneLaunch)
{
    GTEST_SKIP() << "built without the desktop executable";
}

#endif

} // namespace
