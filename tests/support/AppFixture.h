#pragma once
// The application-frame tests: every global reset, temporary asset and writable folders, the
// recording audio engine and host, a manual clock and the captured log.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/render/Image.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/CPowerSchedule.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "tests/support/GlobalGuard.h"
#include "tests/support/TempDir.h"

namespace zrtest {

/// Seconds the manual clock of the tests starts at.
constexpr long long kAppTestNow = 1'700'000'000;

class AppTestBase : public GuardedTest {
protected:
    void SetUp() override
    {
        GuardedTest::SetUp();
        zen::setClockSource(&clock);
        ASSERT_FALSE(tmp_.path().empty());
        root_ = tmp_.path();
        assets_ = root_ / "assets";
        data_ = root_ / "data";
        std::filesystem::create_directories(assets_);
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(assets_.string());
        ASSERT_TRUE(files.setWritablePath(data_.string()));

        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
        zen::AudioEngine::setInstance(&audio);
        CPlatformUtil::sharedInstance()->setHostServices(&host);

        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        archive->setBgmOpen(true);
        archive->setSoundOpen(true);
        archive->setRunFirstTime(true);
    }

    /// Writes a plain picture of `w` × `h` pixels as the asset `name` (any extension: the loader
    /// reads the file's content, not its name).
    void writePicture(const std::string& name, int w, int h) const
    {
        const std::filesystem::path path = assets_ / name;
        std::filesystem::create_directories(path.parent_path());
        zen::Image image(w, h, zen::Color4B{200, 120, 40, 255});
        ASSERT_TRUE(image.savePng(path.string()));
    }

    /// Writes a text asset.
    void writeAsset(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = assets_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    /// The pictures of the splash and entrance screens.
    void writeOpeningPictures() const
    {
        writePicture("logo.png", 40, 20);
        writePicture("entrance/background.webp", 64, 96);
        writePicture("entrance/title.webp", 50, 10);
        writePicture("comm/press.png", 30, 8);
        writePicture("entrance/actor1.webp", 11, 11);
        writePicture("entrance/actor2.webp", 12, 12);
        writePicture("entrance/actor3.webp", 13, 13);
    }

    /// Runs `n` frames of one frame interval each.
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            zen::Director::getInstance()->stepFrame(1.f / 60.f);
    }

    /// Runs frames for about `seconds`.
    static void runFor(float seconds) { frames(static_cast<int>(seconds * 60.f) + 1); }

    /// The plaintext of the saved "archive.dat" ("" when there is none or it does not open).
    std::string savedArchiveText() const
    {
        std::ifstream in(data_ / "archive.dat", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        ArchiveCrypto::openArchive(bytes, text);
        return text;
    }

    /// The "data" object of the saved archive (null when there is none).
    zen::Json savedArchiveData() const
    {
        zen::Json root;
        const std::string text = savedArchiveText();
        if (text.empty() || !zen::parseJson(text, root) || !root.contains("data"))
            return zen::Json();
        return root["data"];
    }

    bool logged(const std::string& line) const { return std::count(logs.begin(), logs.end(), line) > 0; }

    zen::ManualClock clock{kAppTestNow * 1'000'000};
    zen::RecordingAudioEngine audio;
    CRecordingHostServices host{"app-test-device"};
    std::vector<std::string> logs;
    std::filesystem::path root_, assets_, data_;

private:
    TempDir tmp_;
};

} // namespace zrtest
