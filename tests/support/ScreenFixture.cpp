/*
 * Implements the screen fixture: SetUp swaps the engine's clock, log, audio, host and renderer for
 * the fixture's own members, then resets the archive and fills its tables. From there a test
 * changes the archive, opens a screen and drives it with step() and taps. Time moves only through
 * step(), which advances the clock and the director together, so a tap alone shows no effect that
 * needs a frame. The engine is handed pointers to fixture members, so teardown has to happen while
 * those members still exist.
 */
#include "tests/support/ScreenFixture.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/Scene.h"
#include "game/app/CBaseScene.h"
#include "game/app/CDisplay.h"
#include "game/app/CStringSet.h"
#include "game/data/ArchiveCrypto.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/ShippedTables.h"

namespace zrtest {

void ScreenFixture::SetUp()
{
    GuardedTest::SetUp();
    // A failed ASSERT leaves only this function. A derived SetUp that called it carries on, and
    // has to check HasFatalFailure() itself if it depends on what follows.
    ASSERT_FALSE(tmp_.path().empty());
    data_ = tmp_.path();
    zen::FileUtils& files = zen::FileUtils::instance();
    files.setAssetRoot(ZR_ASSET_DIR);
    ASSERT_TRUE(files.setWritablePath(data_.string()));

    zen::setClockSource(&clock);
    // The sink captures this and appends to a member, so it must not be called once the fixture is
    // gone.
    zen::setLogSink([this](const std::string& line) { logs.push_back(line); });
    zen::AudioEngine::setInstance(&audio);
    CPlatformUtil::sharedInstance()->setHostServices(&host);
    CPlatformUtil::sharedInstance()->loadChannel();
    CStringSet::sharedInstance()->loadTranslateFile();

    zen::Director::getInstance()->setRenderer(&renderer);
    CDisplay::init();

    CArchiveUtil* a = archive();
    // Restored first, so that the two sound switches are set on top of the defaults.
    a->restoreArchive();
    a->setBgmOpen(true);
    a->setSoundOpen(true);
    // Read once, here, which is why a derived fixture has to choose in its constructor.
    // Tables::None matches neither branch and loads nothing.
    if (tables == Tables::All)
        loadShippedTables();
    else if (tables == Tables::Run)
        loadShippedRunTables();
}

void ScreenFixture::TearDown()
{
    // The hook may refer to locals of the test body, which no longer exist at this point.
    afterEachFrame = nullptr;
    // Only drawOffscreen() fills offscreen_. The director gets the null renderer back before the
    // base teardown, while the SDL renderer stays alive until the fixture itself is destroyed.
    if (offscreen_)
        zen::Director::getInstance()->setRenderer(&renderer);
    GuardedTest::TearDown();
}

CArchiveUtil* ScreenFixture::archive()
{
    return CArchiveUtil::sharedArchive();
}

// The archive only adds positive amounts and spends what it holds, so a lower stock is spent down.
void ScreenFixture::setGold(int gold)
{
    // With 500 in stock, setGold(777) adds 277 and setGold(200) spends 300; an equal amount makes
    // no call at all.
    const int now = archive()->getGold();
    if (gold > now)
        archive()->addGold(gold - now);
    else if (gold < now)
        archive()->spendGold(now - gold);
}

void ScreenFixture::setDiamond(int diamonds)
{
    const int now = archive()->getDiamond();
    if (diamonds > now)
        archive()->addDiamond(diamonds - now);
    else if (diamonds < now)
        archive()->spendDiamond(now - diamonds);
}

void ScreenFixture::setPower(int power)
{
    archive()->setPower(power, false);
}

bool ScreenFixture::saveArchive()
{
    return archive()->saveArchive();
}

std::string ScreenFixture::readWritable(const std::string& name) const
{
    return slurp((data_ / name).string());
}

zen::Json ScreenFixture::readArchiveOnDisk() const
{
    const std::string bytes = readWritable(CArchiveUtil::kArchiveFileName);
    std::string text;
    zen::Json root;
    // The checks run in order and stop at the first failure: no bytes, bytes that do not open, or
    // text that is not JSON. Each gives the same null value, so a caller cannot tell them apart.
    if (bytes.empty() || !ArchiveCrypto::openArchive(bytes, text) || !zen::parseJson(text, root))
        return zen::Json();
    return root;
}

bool ScreenFixture::openScene(SceneTag tag, bool record)
{
    CSceneManager::sharedManager()->runSceneByTag(tag, record);
    for (int i = 0; i < 120; ++i) {
        step(1);
        zen::Director* director = zen::Director::getInstance();
        // The tag alone is not enough, as it says nothing about what the director shows. Nothing
        // may be queued, and the running scene must be a CBaseScene, so a scene of another kind in
        // between does not count as arrival.
        if (runningTag() == tag && director->getRunningScene() && !director->getNextScene() &&
            dynamic_cast<CBaseScene*>(director->getRunningScene()))
            return true;
    }
    return false;
}

CBaseScene* ScreenFixture::runScreen(CBaseLayer* layer)
{
    CBaseScene* scene = CBaseScene::create();
    scene->setMainLayer(layer ? layer : zen::createObject<CBaseLayer>());
    // Goes straight to the director, so there is no fade to wait for and one frame is enough.
    zen::Director::getInstance()->runWithScene(scene);
    step(1);
    return scene;
}

CBaseLayer* ScreenFixture::plainScreen()
{
    return zen::createObject<CBaseLayer>();
}

SceneTag ScreenFixture::runningTag()
{
    return CSceneManager::sharedManager()->getCurrentSceneTag();
}

zen::Scene* ScreenFixture::runningScene()
{
    return zen::Director::getInstance()->getRunningScene();
}

void ScreenFixture::step(int n, float dt)
{
    for (int i = 0; i < n; ++i) {
        // The clock moves before the frame, so code run by the frame already sees the new time,
        // and the hook sees the finished frame.
        clock.advanceSeconds(dt);
        zen::Director::getInstance()->stepFrame(dt);
        if (afterEachFrame)
            afterEachFrame();
    }
}

bool ScreenFixture::nextSceneQueued()
{
    return zen::Director::getInstance()->getNextScene() != nullptr;
}

zen::Node* ScreenFixture::topmostOnScreen(const std::function<bool(zen::Node*)>& wanted)
{
    zen::Scene* scene = runningScene();
    if (!scene)
        return nullptr;
    const auto& children = scene->getChildren();
    // Children are stored bottom first, so the search runs backwards and the first match is the
    // topmost one.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (wanted(*it))
            return *it;
    return nullptr;
}

void ScreenFixture::press(const zen::Node* node)
{
    // Stops here on null, because centreOf() dereferences the node.
    ASSERT_NE(node, nullptr);
    tapNode(node);
    step(1);
}

zen::Json ScreenFixture::savedPet(int id) const
{
    // Copied rather than bound by reference, because the document it comes from is a temporary.
    // The checks below keep the loop from running when there is no archive or no pet list.
    const zen::Json data = readArchiveOnDisk()["data"];
    if (data.is_object() && data.contains("pet"))
        for (const zen::Json& pet : data["pet"])
            if (pet["id"] == id)
                return pet;
    return zen::Json();
}

zen::TouchDispatcher* ScreenFixture::touches()
{
    return zen::Director::getInstance()->getTouchDispatcher();
}

void ScreenFixture::tapAt(const zen::Vec2& point)
{
    // Ids count up from 100, so the first tap uses 100 and the next 101, and no tap is taken for a
    // continuation of an earlier one.
    const int id = nextTouch_++;
    touches()->touchBegan(id, point);
    touches()->touchEnded(id, point);
}

void ScreenFixture::tapNode(const zen::Node* node)
{
    tapAt(centreOf(node));
}

zen::Vec2 ScreenFixture::centreOf(const zen::Node* node)
{
    const zen::Size& s = node->getContentSize();
    // For a node of 100 by 40 the local point is (50, 20), which is then carried through the
    // node's transforms into world space.
    return node->convertToWorldSpace(zen::Vec2{s.width * 0.5f, s.height * 0.5f});
}

CMsgBox* ScreenFixture::shownBox()
{
    zen::Scene* scene = runningScene();
    // Looks only at direct children of the scene. A child with this tag that is not a CMsgBox
    // gives null as well.
    return scene ? dynamic_cast<CMsgBox*>(scene->getChildByTag(CMsgBox::kShowTag)) : nullptr;
}

std::string ScreenFixture::boxText()
{
    CMsgBox* box = shownBox();
    return box && box->getLabel() ? box->getLabel()->getString() : std::string();
}

std::string ScreenFixture::local(const char* key)
{
    return CStringSet::sharedInstance()->getLocalValue(key);
}

void ScreenFixture::ownPet(int id, int style, bool rare, int level, int exp, PetBulletType type, BulletAttr attr)
{
    // Enums and the rare flag are written as plain integers, the form this record uses for all its
    // fields.
    const zen::Json pet = {{"id", id},
                           {"bullet_type", static_cast<int>(type)},
                           {"attr", static_cast<int>(attr)},
                           {"rare", rare ? 1 : 0},
                           {"style", style},
                           {"level", level},
                           {"exp", exp}};
    archive()->addNewPet(&pet);
}

bool ScreenFixture::drawOffscreen()
{
    // On failure offscreen_ stays null and the director keeps its renderer, so the test can still
    // skip and tear down normally.
    offscreen_ = zen::SdlRenderer::createOffscreen(640, 960);
    if (!offscreen_)
        return false;
    zen::Director::getInstance()->setRenderer(offscreen_.get());
    return true;
}

zen::Image ScreenFixture::shoot(const std::string& name)
{
    zen::Image image;
    // EXPECT, since a fatal ASSERT cannot be used in a function that returns a value. The && keeps
    // readPixels() from being called without a renderer.
    EXPECT_TRUE(offscreen_ && offscreen_->readPixels(image)) << "nothing is drawn off-screen";
    const std::filesystem::path dir = std::filesystem::path(ZR_BINARY_DIR) / "screenshots";
    std::error_code ec;
    // The error_code form does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    image.savePng((dir / (name + ".png")).string());
    return image;
}

bool ScreenFixture::logged(const std::string& line) const
{
    return std::count(logs.begin(), logs.end(), line) > 0;
}

} // namespace zrtest
