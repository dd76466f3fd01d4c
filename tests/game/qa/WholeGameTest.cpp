// The whole game as a player meets it, headless, from a fresh writable folder and with taps only:
// launch -> splash -> entrance -> hub -> person info -> back -> settings -> ready -> a prop ->
// actor selection -> back -> start -> a run until the hero falls -> the revive declined ->
// closing -> ready -> back -> hub -> pets -> a gold egg -> property -> set left -> fusion of two
// gated pets -> handbook -> back -> hub -> a lottery draw -> back -> hub.
// Every scene change is recorded and compared with that path, the log must name no missing
// picture, sheet, sound or file, no label may show an untranslated key, and at the end the
// decrypted archive on disk holds exactly the gold and diamonds granted minus those spent.

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/io/Json.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/app/CDisplay.h"
#include "game/app/CGameApp.h"
#include "game/data/CArchiveUtil.h"
#include "game/menus/CGameShopLayer.h"
#include "game/menus/CLotteryLayer.h"
#include "game/menus/CPersonInfoLayer.h"
#include "game/menus/CPetEggPurchase.h"
#include "game/menus/CPetHandBook.h"
#include "game/menus/CPetLayer.h"
#include "game/menus/CPetProperty.h"
#include "game/menus/CRankListLayer.h"
#include "game/menus/CSelectActor.h"
#include "game/menus/CSetLayer.h"
#include "game/menus/CStartBottomNode.h"
#include "game/menus/ConfusionLayer.h"
#include "game/run/CObjectManager.h"
#include "game/scene/CClosingLayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CReviveLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"
#include "tests/support/ScreenFixture.h"

namespace {

constexpr int kGate = 9; // the first fusion gate of the shipped pet experience table

class WholeGameTest : public zrtest::ScreenFixture {
protected:
    WholeGameTest() { tables = Tables::None; } // the start-up loads the shipped tables itself

    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Every frame: a new screen that has settled is noted once, and its labels are read.
        afterEachFrame = [this] {
            if (nextSceneQueued() || !mainLayerAs<CBaseLayer>())
                return;
            const SceneTag tag = runningTag();
            if (visited.empty() || visited.back() != tag) {
                visited.push_back(tag);
                collectUntranslated(runningScene());
            }
        };
    }
    void TearDown() override
    {
        afterEachFrame = nullptr;
        zen::Director::getInstance()->reset();
        if (CObjectManager::hasSharedManager())
            CObjectManager::purgeObjectManager();
        app.reset();
        ScreenFixture::TearDown();
    }

    /// Lines of the log that tell of something the game could not find or read, apart from the
    /// writable folder's own files, which a first launch does not have yet.
    std::vector<std::string> missingLines() const
    {
        const std::string fresh = writableFolder().string();
        static const char* const kSigns[] = {"annot", "no sprite frame", "missing", "not usable", "names no"};
        std::vector<std::string> out;
        for (const std::string& line : logs)
            if (line.find(fresh) == std::string::npos &&
                std::any_of(std::begin(kSigns), std::end(kSigns),
                            [&](const char* sign) { return line.find(sign) != std::string::npos; }))
                out.push_back(line);
        return out;
    }
    /// Notes every label under `node` that shows a bare text key ("pet_title"): a text the table lacks.
    void collectUntranslated(const zen::Node* node)
    {
        static const std::regex kKey("[a-z][a-z0-9]*(_[a-z0-9]+)+");
        if (!node)
            return;
        if (auto* label = dynamic_cast<const zen::LabelTrueType*>(node))
            if (std::regex_match(label->getString(), kKey))
                untranslated.push_back(label->getString());
        for (const zen::Node* child : node->getChildren())
            collectUntranslated(child);
    }
    zen::Json savedData() const { return readArchiveOnDisk()["data"]; }
    /// The list button of pet `id` on the pet screen, or null.
    static zen::MenuItem* petButton(const CPetLayer* pets, int id)
    {
        for (int slot = 0; slot < pets->getSlotCount(); ++slot)
            if (zen::MenuItem* button = pets->slotButton(slot); button && button->getTag() == id)
                return button;
        return nullptr;
    }

    std::unique_ptr<CGameApp> app;
    std::vector<SceneTag> visited;
    std::vector<std::string> untranslated;
};

TEST_F(WholeGameTest, FromLaunchThroughEveryScreenBackToTheHubWithTheArchiveInBalance)
{
    CArchiveUtil* a = archive();
    app = std::make_unique<CGameApp>();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // The ledger of everything that came in and went out.
    const int goldAtStart = a->getGold();
    const int diamondsAtStart = a->getDiamond();
    int goldIn = 0, goldOut = 0, diamondsIn = 0, diamondsOut = 0;

    // ---- splash -> entrance -> hub ----
    ASSERT_NE(waitFor<CBaseLayer>(SCENE_ENTRANCE, 6.f), nullptr) << "the splash never led on";
    stepFor(0.5f);
    tapAt(zen::Vec2{CDisplay::cx, CDisplay::cy});
    CRankListLayer* hub = waitFor<CRankListLayer>(SCENE_RANK_LIST);
    ASSERT_NE(hub, nullptr);

    // ---- person info and back ----
    press(hub->getShortcut(0));
    CPersonInfoLayer* info = waitFor<CPersonInfoLayer>(SCENE_PERSON_INFO);
    ASSERT_NE(info, nullptr);
    press(info->getBackButton());
    hub = waitFor<CRankListLayer>(SCENE_RANK_LIST);
    ASSERT_NE(hub, nullptr);

    // ---- settings: opened and closed over the hub ----
    press(hub->getShortcut(3));
    ASSERT_TRUE(hub->getSetLayer()->isVisible());
    press(hub->getShortcut(3));
    EXPECT_FALSE(hub->getSetLayer()->isVisible());

    // ---- ready -> a prop ----
    press(hub->getStartPanel()->getStartButton());
    CGameShopLayer* ready = waitFor<CGameShopLayer>(SCENE_GAME_SHOP);
    ASSERT_NE(ready, nullptr);
    press(ready->getCellButton(CGameShopLayer::kFirstPropCell + CONSUME_LIGHT));
    const int lightPrice = ready->getPrice();
    ASSERT_GT(lightPrice, 0);
    press(ready->getBuyButton());
    goldOut += lightPrice;
    EXPECT_EQ(savedData()["gold"], goldAtStart - lightPrice);
    EXPECT_EQ(savedData()["consume"]["light"], 1);

    // ---- actor selection and back ----
    press(ready->getStartNode()->getActorButton());
    CSelectActor* select = waitFor<CSelectActor>(SCENE_SELECT_ACTOR);
    ASSERT_NE(select, nullptr);
    stepFor(0.5f);
    press(select->getBackButton());
    ready = waitFor<CGameShopLayer>(SCENE_GAME_SHOP);
    ASSERT_NE(ready, nullptr);

    // ---- start: the run goes on with nobody steering until the hero falls ----
    press(ready->getStartNode()->getStartButton());
    CGameLayer* game = waitFor<CGameLayer>(SCENE_GAME, 4.f);
    ASSERT_NE(game, nullptr);
    CReviveLayer* revive = game->getReviveLayer();
    ASSERT_NE(revive, nullptr);
    for (int i = 0; i < 300 * 60 && !revive->isBoardShown(); ++i)
        step(1);
    ASSERT_TRUE(revive->isBoardShown()) << "the hero never fell";
    stepFor(0.5f);
    const int goldBeforeEnd = a->getGold();
    press(revive->getCancelButton());
    CClosingLayer* closing = waitFor<CClosingLayer>(SCENE_CLOSING);
    ASSERT_NE(closing, nullptr);
    EXPECT_GT(a->getTempDistance(), 0) << "the run never moved";
    EXPECT_EQ(savedData()["high_distance"], a->getHeightDistance());
    const int runGold = a->getGold() - goldBeforeEnd;
    EXPECT_GE(runGold, 0);
    goldIn += runGold;
    EXPECT_EQ(savedData()["gold"], goldAtStart - goldOut + goldIn);
    EXPECT_EQ(savedData()["consume"]["light"], 1) << "nobody fired the beam";

    // ---- closing -> ready -> back -> hub ----
    stepFor(1.f);
    press(closing->getReadyButton());
    ready = waitFor<CGameShopLayer>(SCENE_GAME_SHOP);
    ASSERT_NE(ready, nullptr);
    press(ready->getBackButton());
    hub = waitFor<CRankListLayer>(SCENE_RANK_LIST);
    ASSERT_NE(hub, nullptr);

    // ---- pets: gold for an egg and a draw and two pets on the first fusion gate, granted through the archive ----
    const int grantedGold = CPetEggPurchase::kNormalEggPrice + CLotteryLayer::LotteryCost[0];
    a->addGold(grantedGold);
    goldIn += grantedGold;
    const int kept = a->getPetIndexCount() + 1;
    const int consumed = kept + 1;
    a->setPetIndexCount(consumed);
    ownPet(kept, 3, false, kGate, -1);
    ownPet(consumed, 5, false, kGate, -1);
    ASSERT_TRUE(saveArchive());
    press(hub->getShortcut(1));
    CPetLayer* pets = waitFor<CPetLayer>(SCENE_PET);
    ASSERT_NE(pets, nullptr);

    // ---- a gold egg ----
    press(pets->getFarGateButton());
    CPetEggPurchase* eggs = shownOnTop<CPetEggPurchase>();
    if (!eggs) // the shop may sit on the pet screen's layer rather than the scene
        for (zen::Node* child : pets->getChildren())
            if (auto* shop = dynamic_cast<CPetEggPurchase*>(child))
                eggs = shop;
    ASSERT_NE(eggs, nullptr);
    zen::RefPtr<CPetEggPurchase> keepShop(eggs);
    press(eggs->getEggButton(0));
    goldOut += CPetEggPurchase::kNormalEggPrice;
    for (int i = 0; i < 600 && eggs->getRevealLayer(); ++i)
        step(1);
    ASSERT_EQ(eggs->getRevealLayer(), nullptr) << "the reveal never ended";
    const int egg = eggs->getRevealedPetId();
    ASSERT_GT(egg, consumed);
    press(eggs->getCloseButton());
    EXPECT_EQ(eggs->getParent(), nullptr);
    EXPECT_EQ(savedPet(egg)["level"], 0);

    // ---- property -> set left ----
    press(petButton(pets, egg));
    CPetProperty* property = waitFor<CPetProperty>(SCENE_PET_PROPERTY);
    ASSERT_NE(property, nullptr);
    press(property->getLeftButton());
    pets = waitFor<CPetLayer>(SCENE_PET);
    ASSERT_NE(pets, nullptr);
    EXPECT_EQ(savedData()["left_pet"], egg);

    // ---- fusion of the two gated pets ----
    press(petButton(pets, kept));
    property = waitFor<CPetProperty>(SCENE_PET_PROPERTY);
    ASSERT_NE(property, nullptr);
    press(property->getPetFusionButton());
    ConfusionLayer* fusion = waitFor<ConfusionLayer>(SCENE_PET_FUSION);
    ASSERT_NE(fusion, nullptr);
    ASSERT_EQ(fusion->getCandidates(), std::vector<int>{consumed});
    press(fusion->getCandidateButton(consumed));
    ASSERT_NE(shownBox(), nullptr);
    press(shownBox()->getRightButton());
    for (int i = 0; i < 600 && fusion->isAnimating(); ++i)
        step(1);
    EXPECT_FALSE(fusion->isAnimating()) << "the fusion effect never ended";
    EXPECT_EQ(savedPet(kept)["level"], kGate + 1);
    EXPECT_TRUE(savedPet(consumed).is_null()) << "the consumed pet is gone from disk";
    press(fusion->getBackButton());
    property = waitFor<CPetProperty>(SCENE_PET_PROPERTY);
    ASSERT_NE(property, nullptr);
    press(property->getCloseButton());
    pets = waitFor<CPetLayer>(SCENE_PET);
    ASSERT_NE(pets, nullptr);

    // ---- handbook, then back to the hub ----
    press(pets->getHandbookButton());
    CPetHandBook* book = shownOnTop<CPetHandBook>();
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->getCounterLabel()->getString().empty());
    press(book->getCloseButton());
    EXPECT_EQ(shownOnTop<CPetHandBook>(), nullptr);
    press(pets->getBackButton());
    hub = waitFor<CRankListLayer>(SCENE_RANK_LIST);
    ASSERT_NE(hub, nullptr);

    // ---- a normal lottery draw, then back to the hub ----
    press(hub->getShortcut(2));
    CLotteryLayer* lottery = waitFor<CLotteryLayer>(SCENE_LOTTERY);
    ASSERT_NE(lottery, nullptr);
    ASSERT_GE(a->getGold(), CLotteryLayer::LotteryCost[0]);
    press(lottery->getDrawButton(0));
    ASSERT_TRUE(lottery->isDrawing());
    goldOut += CLotteryLayer::LotteryCost[0];
    // What the drawn prize brought in (the other prizes are props and pets).
    if (lottery->getResult() == 4)
        goldIn += 500;
    if (lottery->getResult() == 9)
        diamondsIn += 1;
    for (int i = 0; i < 3600 && lottery->isDrawing(); ++i)
        step(1);
    EXPECT_FALSE(lottery->isDrawing());
    press(lottery->getBackButton());
    ASSERT_NE(waitFor<CRankListLayer>(SCENE_RANK_LIST), nullptr);
    stepFor(0.5f);

    // ---- every screen on the way, in order, and nothing missing ----
    const std::vector<SceneTag> path = {SCENE_SPLASH,     SCENE_ENTRANCE,     SCENE_RANK_LIST,    SCENE_PERSON_INFO,
                                        SCENE_RANK_LIST,  SCENE_GAME_SHOP,    SCENE_SELECT_ACTOR, SCENE_GAME_SHOP,
                                        SCENE_GAME,       SCENE_CLOSING,      SCENE_GAME_SHOP,    SCENE_RANK_LIST,
                                        SCENE_PET,        SCENE_PET_PROPERTY, SCENE_PET,          SCENE_PET_PROPERTY,
                                        SCENE_PET_FUSION, SCENE_PET_PROPERTY, SCENE_PET,          SCENE_RANK_LIST,
                                        SCENE_LOTTERY,    SCENE_RANK_LIST};
    EXPECT_EQ(visited, path);
    const std::vector<std::string> missing = missingLines();
    EXPECT_TRUE(missing.empty()) << missing.size() << " lines, the first: " << missing.front();
    EXPECT_TRUE(untranslated.empty()) << "a label shows the bare key " << untranslated.front();

    // ---- the archive on disk balances ----
    const zen::Json data = savedData();
    ASSERT_TRUE(data.is_object());
    EXPECT_EQ(data["gold"], goldAtStart + goldIn - goldOut);
    EXPECT_EQ(data["diamond"], diamondsAtStart + diamondsIn - diamondsOut);
    EXPECT_EQ(a->getGold(), data["gold"].get<int>()) << "what is on disk is what the game holds";
    EXPECT_EQ(data["left_pet"], egg);
    EXPECT_EQ(data["game_time"], 1);
}

} // namespace
