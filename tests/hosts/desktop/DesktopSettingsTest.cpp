// The desktop's own settings file: defaults, what it keeps, what it does with a damaged file.
#include "engine/io/FileUtils.h"
#include "hosts/desktop/DesktopSettings.h"
#include "tests/support/DesktopHostFixture.h"
#include "tests/support/LogCapture.h"

#include <nlohmann/json.hpp>

using namespace zen;
using namespace zrtest;

namespace {

// Runs DesktopSettings against a real desktop.json in a temporary folder. The settings are given
// no path: SetUp points the shared FileUtils at the folder, and load() and save() work there. The
// tests plant a file or leave it out, load it, then check the setting, the captured log or the
// text on disk.
class DesktopSettingsTest : public DesktopHostTestBase {
protected:
    void SetUp() override
    {
        DesktopHostTestBase::SetUp();
        // A fatal failure in SetUp keeps the test body from running with some other writable
        // folder.
        ASSERT_TRUE(FileUtils::instance().setWritablePath(dir.file("data")));
    }
    std::string saved() const { return slurp(dir.file("data/desktop.json")); }
};

TEST_F(DesktopSettingsTest, ANewDataFolderGivesAWindowQuietly)
{
    DesktopSettings settings;
    LogCapture logs;
    // A missing file also makes load() return false, but unlike a damaged one it logs nothing.
    EXPECT_FALSE(settings.load());
    EXPECT_FALSE(settings.fullscreen());
    EXPECT_TRUE(logs.lines.empty());
    EXPECT_EQ(DesktopSettings::path(), dir.file("data/desktop.json"));
}

TEST_F(DesktopSettingsTest, FullscreenSurvivesASaveAndUnknownMembersAreKept)
{
    dir.write("data/desktop.json", R"({"fullscreen": false, "scale": 2, "note": "kept"})");
    DesktopSettings settings;
    ASSERT_TRUE(settings.load());
    settings.setFullscreen(true);
    ASSERT_TRUE(settings.save());
    const nlohmann::json written = nlohmann::json::parse(saved());
    // Both sides are parsed, so member order and spacing in the written file do not matter.
    EXPECT_EQ(written, nlohmann::json::parse(R"({"fullscreen": true, "scale": 2, "note": "kept"})"));
    DesktopSettings again;
    ASSERT_TRUE(again.load());
    EXPECT_TRUE(again.fullscreen());
}

TEST_F(DesktopSettingsTest, ADamagedFileGivesTheDefaultsWithOneLine)
{
    // The second and third texts are valid JSON but not objects.
    const char* damaged[] = {"{\"fullscreen\": tru", "[true]", "\"fullscreen\"", ""};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        dir.write("data/desktop.json", text);
        DesktopSettings settings;
        // Set beforehand, so the false below shows that a failed load resets the value.
        settings.setFullscreen(true);
        LogCapture logs;
        EXPECT_FALSE(settings.load());
        EXPECT_FALSE(settings.fullscreen());
        EXPECT_TRUE(logs.contains("desktop settings")) << "one line says the file was not usable";
    }
}

TEST_F(DesktopSettingsTest, AFullscreenMemberOfAnotherTypeIsAWindow)
{
    // Nothing is converted to a boolean, not even 1, yet the load succeeds because the file is an
    // object.
    for (const char* text : {R"({"fullscreen": 1})", R"({"fullscreen": "yes"})", R"({"fullscreen": null})"}) {
        SCOPED_TRACE(text);
        dir.write("data/desktop.json", text);
        DesktopSettings settings;
        EXPECT_TRUE(settings.load());
        EXPECT_FALSE(settings.fullscreen());
    }
}

} // namespace
