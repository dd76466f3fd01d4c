#pragma once
// Shared set-up for the tests of the results and purchase screens: the generated assets, a fresh
// director running a screen, the archive with small experience tables, a temporary writable
// folder, the recording audio engine and host, a manual clock and the captured log.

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
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Json.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CBaseScene.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/app/CStringSet.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/data/CPowerSchedule.h"
#include "game/platform/CPlatformUtil.h"
#include "game/platform/CRecordingHostServices.h"
#include "game/ui/CMsgBox.h"

/// Seconds the manual clock of these tests starts at.
constexpr long long kScreenTestNow = 1'700'000'000;

class ScreenTestBase : public ::testing::Test {
protected:
    /// Hero 0 needs 100, 200, 400 and 800 to leave levels 0 to 3; level 3 is the top.
    static constexpr const char* kHeroExp = "[[100, 200, 400, 800], [100, 200, 400, 800], [100, 200, 400, 800]]";
    /// Pets need 60 and 80 at levels 0 and 1; level 2 is a fusion gate; 100 at level 3; level 4 is the top.
    static constexpr const char* kPetExp = "[60, 80, -1, 100, 0]";

    void SetUp() override
    {
        std::string path = (std::filesystem::temp_directory_path() / "zr-screens-XXXXXX").string();
        ASSERT_NE(::mkdtemp(path.data()), nullptr);
        data_ = path;
        zen::FileUtils& files = zen::FileUtils::instance();
        files.setAssetRoot(ZR_ASSET_DIR);
        ASSERT_TRUE(files.setWritablePath(data_.string()));

        zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
        zen::AudioEngine::setInstance(&audio);
        CPlatformUtil::sharedInstance()->setHostServices(&host);
        CPlatformUtil::sharedInstance()->loadChannel();
        CStringSet::sharedInstance()->loadTranslateFile();

        zen::Director::getInstance()->reset();
        CSceneManager::sharedManager()->restoreDefaults();
        CDisplay::init();

        CArchiveUtil* a = archive();
        a->restoreArchive();
        a->setBgmOpen(true);
        a->setSoundOpen(true);
        loadTables(kHeroExp, kPetExp);
    }

    void TearDown() override
    {
        // A charge left open would keep its overlay and callback into the next test.
        CPlatformUtil::sharedInstance()->purchaseFinished(-1, false);
        zen::Director::getInstance()->reset();
        zen::AutoreleasePool::instance().drain();
        CSceneManager::sharedManager()->restoreDefaults();
        CPowerSchedule::purgeSchedule();
        CPlatformUtil::sharedInstance()->stopBackground();
        CPlatformUtil::sharedInstance()->setHostServices(nullptr);
        zen::AudioEngine::setInstance(nullptr);
        zen::SkeletonCache::instance().clear();
        zen::SpriteFrameCache::instance().removeAll();
        zen::TextureCache::instance().removeAllTextures();
        zen::setLogSink(nullptr);
        zen::FileUtils::instance().setWritablePath("");
        zen::FileUtils::instance().setAssetRoot("");
        std::error_code ec;
        std::filesystem::remove_all(data_, ec);
    }

    static CArchiveUtil* archive() { return CArchiveUtil::sharedArchive(); }

    static void loadTables(const char* heroExp, const char* petExp)
    {
        zen::Json hero, pet;
        ASSERT_TRUE(zen::parseJson(heroExp, hero));
        ASSERT_TRUE(zen::parseJson(petExp, pet));
        archive()->loadActorExpDataFromJson(&hero);
        archive()->loadPetExpDataFromJson(&pet);
    }

    /// Gives the player pet `id` (picture `style`) at `level` with `exp`, following in `slot`.
    static void ownPet(int id, int style, int level, int exp, PetFollowType slot)
    {
        zen::Json pet;
        ASSERT_TRUE(zen::parseJson("{\"id\": " + std::to_string(id) + ", \"style\": " + std::to_string(style) +
                                       ", \"level\": " + std::to_string(level) + ", \"exp\": " + std::to_string(exp) + "}",
                                   pet));
        archive()->addNewPet(&pet);
        archive()->setFollowPetId(slot, id);
    }

    /// Shows `layer` as the main layer of a new running scene (null: a plain screen).
    CBaseScene* runScreen(CBaseLayer* layer = nullptr)
    {
        CBaseScene* scene = CBaseScene::create();
        scene->setMainLayer(layer ? layer : zen::createObject<CBaseLayer>());
        zen::Director::getInstance()->runWithScene(scene);
        frame();
        return scene;
    }

    static void frame() { zen::Director::getInstance()->stepFrame(1.f / 60.f); }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    /// Frames for about `seconds`.
    static void runFor(float seconds) { frames(static_cast<int>(seconds * 60.f + 0.5f)); }

    static zen::Scene* runningScene() { return zen::Director::getInstance()->getRunningScene(); }

    /// The message box on screen, or null.
    static CMsgBox* shownBox()
    {
        zen::Scene* scene = runningScene();
        return scene ? dynamic_cast<CMsgBox*>(scene->getChildByTag(CMsgBox::kShowTag)) : nullptr;
    }
    /// The text of the message box on screen ("" without one).
    static std::string boxText()
    {
        CMsgBox* box = shownBox();
        return box && box->getLabel() ? box->getLabel()->getString() : std::string();
    }

    /// World position of the centre of `node`.
    static zen::Vec2 centreOf(const zen::Node* node)
    {
        const zen::Size& s = node->getContentSize();
        return node->convertToWorldSpace(zen::Vec2{s.width * 0.5f, s.height * 0.5f});
    }
    /// A tap on the centre of `node` through the real touch dispatcher.
    static void tap(const zen::Node* node, int id = 1)
    {
        const zen::Vec2 p = centreOf(node);
        zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(id, p);
        touches->touchEnded(id, p);
        frame();
    }
    /// Taps the left (cancel) or right button of the box on screen; false without one.
    static bool tapBox(bool right)
    {
        CMsgBox* box = shownBox();
        zen::MenuItem* button = box ? (right ? box->getRightButton() : box->getLeftButton()) : nullptr;
        if (!button)
            return false;
        tap(button);
        return true;
    }

    /// The "data" object of the saved "archive.dat" (null when there is none).
    zen::Json savedArchiveData() const
    {
        std::ifstream in(data_ / "archive.dat", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string text;
        zen::Json root;
        if (bytes.empty() || !ArchiveCrypto::openArchive(bytes, text) || !zen::parseJson(text, root) ||
            !root.contains("data"))
            return zen::Json();
        return root["data"];
    }

    static std::string local(const char* key) { return CStringSet::sharedInstance()->getLocalValue(key); }

    std::size_t effects(const char* path) const { return audio.countCalls("playEffect", path); }

    zen::ManualClock clock{kScreenTestNow * 1'000'000};
    zen::ScopedClock scopedClock{&clock};
    zen::RecordingAudioEngine audio;
    CRecordingHostServices host{"screen-test-device"};
    std::vector<std::string> logs;
    std::filesystem::path data_;
};
