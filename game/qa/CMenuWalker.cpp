/*
 * Walks through the menus, one unsteered run and its closing screen by a fixed list of taps and
 * waits, then ends the director. buildSteps fills the list once, and tick tries the current step
 * once a frame until it succeeds or its frame limit is passed. The steps look up their screens and
 * buttons at each try, because these do not exist yet when the list is built. The order of the
 * list matters: a tap relies on the screen that an earlier step waited for, and pet ids stored by
 * one step are used by later ones. finish reports success or the step that failed.
 */
#include "game/qa/CMenuWalker.h"

#include "game/qa/AutoPilotSupport.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/Json.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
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
#include "game/scene/CClosingLayer.h"
#include "game/scene/CGameLayer.h"
#include "game/scene/CReviveLayer.h"
#include "game/ui/CMenuItemSimple.h"
#include "game/ui/CMsgBox.h"

namespace {

// The first fusion gate of the shipped pet experience table.
constexpr int kFusionGate = 9;

// Gives null when there is no main layer or when it belongs to another screen, so a finder built
// on it finds nothing until its own screen is up.
template <class T>
T* mainLayer()
{
    return dynamic_cast<T*>(CSceneManager::sharedManager()->getMainLayer());
}

// The topmost child of the running scene, or of the screen's main layer, that is a T.
template <class T>
T* shownPanel()
{
    // Panels may hang on the scene or on the main layer. The scene is searched first, so a panel
    // there is preferred to one inside the layer.
    zen::Node* roots[] = {zen::Director::getInstance()->getRunningScene(),
                          CSceneManager::sharedManager()->getMainLayer()};
    for (zen::Node* root : roots) {
        if (!root)
            continue;
        const auto& children = root->getChildren();
        // Goes from the last child to the first and looks at direct children only; a panel nested
        // deeper is not found.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (T* found = dynamic_cast<T*>(*it))
                return found;
    }
    return nullptr;
}

// A finder of a button of the screen's main layer, when it is a T.
template <class T, class Get>
std::function<zen::Node*()> onScreen(Get get)
{
    // Only `get` is captured, and by value. The layer is looked up at each call, so the finder can
    // be made long before its screen and holds no pointer to a screen that has gone.
    return [get]() -> zen::Node* {
        T* layer = mainLayer<T>();
        return layer ? get(layer) : nullptr;
    };
}

// A finder of a button of the panel T over the screen.
template <class T, class Get>
std::function<zen::Node*()> onPanel(Get get)
{
    // Works like onScreen, but the panel may lie over any screen: the finder gives null before it
    // opens and again after it closes.
    return [get]() -> zen::Node* {
        T* panel = shownPanel<T>();
        return panel ? get(panel) : nullptr;
    };
}

CMsgBox* shownBox()
{
    // There may be no running scene yet, and the node with this tag may be something else; both
    // give null, which callers take as "no box yet".
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<CMsgBox*>(scene->getChildByTag(CMsgBox::kShowTag)) : nullptr;
}

bool settledOn(SceneTag tag)
{
    zen::Director* director = zen::Director::getInstance();
    // The tag alone is not enough. With another scene waiting to be swapped in, no main layer or
    // touch dispatch switched off, a tap could reach the wrong screen or nothing at all.
    return CSceneManager::sharedManager()->getCurrentSceneTag() == tag && !director->getNextScene() &&
           CSceneManager::sharedManager()->getMainLayer() && director->getTouchDispatcher()->isDispatchEvents();
}

// The pet screen's list button of pet `id`, or null.
zen::Node* petButton(int id)
{
    CPetLayer* pets = mainLayer<CPetLayer>();
    // An id of 0 or less stands for a pet that is not known yet, and must not be matched against
    // the buttons' tags.
    if (!pets || id <= 0)
        return nullptr;
    for (int slot = 0; slot < pets->getSlotCount(); ++slot)
        if (zen::MenuItem* button = pets->slotButton(slot); button && button->getTag() == id)
            return button;
    return nullptr;
}

} // namespace

// ---- installation ------------------------------------------------------------------------

bool CMenuWalker::wanted(const std::map<std::string, std::string>& flags)
{
    // There are two ways to ask for the walk: "autoplay-menus" alone, or "autoplay" together with
    // "menus". "menus" by itself starts nothing.
    return flags.count("autoplay-menus") != 0 || (flags.count("autoplay") != 0 && flags.count("menus") != 0);
}

bool CMenuWalker::installFromFlags(const std::map<std::string, std::string>& flags)
{
    if (!wanted(flags))
        return true;
    // The old walk is dropped before the new one is made, so the two do not tap the same screens
    // side by side.
    uninstall();
    return autopilot::InstalledTool<CMenuWalker>::install(create(true));
}

CMenuWalker* CMenuWalker::getInstalled()
{
    return autopilot::InstalledTool<CMenuWalker>::get();
}

void CMenuWalker::uninstall()
{
    autopilot::InstalledTool<CMenuWalker>::clear();
}

CMenuWalker* CMenuWalker::create(bool print)
{
    return zen::createObject<CMenuWalker>(print);
}

bool CMenuWalker::init(bool print)
{
    m_bPrint = print;
    // Only closures and texts are stored here; no screen is touched, so a walk can be made before
    // the first scene exists.
    buildSteps();
    return true;
}

CMenuWalker::~CMenuWalker()
{
    stop();
}

void CMenuWalker::start()
{
    if (m_bStarted)
        return;
    m_bStarted = true;
    zen::Director::getInstance()->getScheduler()->scheduleUpdate(this, zen::toSelSchedule(&CMenuWalker::tick),
                                                                 kPriority, false);
}

void CMenuWalker::stop()
{
    // finish calls stop and so does the destructor; the second call has to do nothing.
    if (!m_bStarted)
        return;
    m_bStarted = false;
    zen::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

// ---- the walk ------------------------------------------------------------------------------

void CMenuWalker::reach(SceneTag tag)
{
    // A tag without a name is given as its number, so the message still tells which screen is
    // meant. tick adds " did not come" to a step's text on failure, which is why the texts are
    // worded as things to wait for.
    const std::string name = CSceneManager::nameForTag(tag);
    waitUntil("the " + (name.empty() ? std::to_string(tag) : name) + " screen", [tag] { return settledOn(tag); });
}

void CMenuWalker::tapWhenThere(const std::string& what, std::function<zen::Node*()> find)
{
    // The step finds and taps in the same try, so the node cannot go stale in between. It succeeds
    // as soon as the tap is sent; whether the tap had an effect is left to the step that follows.
    m_vSteps.push_back({what,
                        [this, find] {
                            zen::Node* node = find();
                            auto* item = dynamic_cast<zen::MenuItem*>(node);
                            // A missing, hidden or disabled button counts as not there yet and is
                            // tried again in a later frame. A node that is no menu item only has
                            // to be visible.
                            if (!node || !node->isVisible() || (item && !item->isEnabled()))
                                return false;
                            tap(node);
                            return true;
                        },
                        kStepFrames});
}

void CMenuWalker::waitUntil(const std::string& what, std::function<bool()> ready, long frames)
{
    // The condition is asked once a frame and may store what it finds, as the wait for the egg's
    // reveal does with the pet's id.
    m_vSteps.push_back({what, std::move(ready), frames});
}

void CMenuWalker::once(const std::string& what, std::function<void()> act)
{
    // Returning true at the first try is what makes the action run a single time. It does not wait
    // for anything, so a step before it has to make sure that the screen is ready.
    m_vSteps.push_back({what,
                        [act] {
                            act();
                            return true;
                        },
                        kStepFrames});
}

void CMenuWalker::pause(int frames)
{
    // The counter lives inside the stored closure, hence `mutable`. pause(30) is down to 29 after
    // the first try and succeeds at the 30th, within its limit of 31. It is used up after that, so
    // the list can be walked only once. A negative count would not reach 0 and would fail the
    // walk.
    m_vSteps.push_back({"a pause",
                        [left = frames]() mutable {
                            if (left > 0)
                                --left;
                            return left == 0;
                        },
                        frames + 1L});
}

void CMenuWalker::buildSteps()
{
    // Splash, entrance (a tap anywhere), hub.
    reach(SCENE_ENTRANCE);
    // The touch goes straight to the middle of the display without looking for a button, so the
    // wait for the entrance just before it is what keeps the tap from coming too early.
    once("the tap on the entrance", [this] {
        zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
        touches->touchBegan(kTouchId, zen::Vec2{CDisplay::cx, CDisplay::cy});
        touches->touchEnded(kTouchId, zen::Vec2{CDisplay::cx, CDisplay::cy});
    });
    reach(SCENE_RANK_LIST);

    // Person info and back; the settings panel opened and closed.
    tapWhenThere("the person info shortcut",
                 onScreen<CRankListLayer>([](CRankListLayer* s) { return s->getShortcut(0); }));
    reach(SCENE_PERSON_INFO);
    tapWhenThere("the person info's back button",
                 onScreen<CPersonInfoLayer>([](CPersonInfoLayer* s) { return s->getBackButton(); }));
    reach(SCENE_RANK_LIST);
    // The hub's shortcuts are told apart by index: 0 is person info, 1 the pets, 2 the lottery and
    // 3 the settings.
    tapWhenThere("the settings shortcut",
                 onScreen<CRankListLayer>([](CRankListLayer* s) { return s->getShortcut(3); }));
    // The panel belongs to the hub and opening it does not change the scene, so its visibility is
    // the sign to wait for. Without this wait the second tap could come before the panel is open.
    waitUntil("the settings panel", [] {
        CRankListLayer* hub = mainLayer<CRankListLayer>();
        return hub && hub->getSetLayer() && hub->getSetLayer()->isVisible();
    });
    tapWhenThere("the settings shortcut again",
                 onScreen<CRankListLayer>([](CRankListLayer* s) { return s->getShortcut(3); }));

    // The ready screen: the beam prop bought, the actor selection and back.
    tapWhenThere("the hub's start button", [] {
        CRankListLayer* hub = mainLayer<CRankListLayer>();
        return hub && hub->getStartPanel() ? hub->getStartPanel()->getStartButton() : nullptr;
    });
    reach(SCENE_GAME_SHOP);
    tapWhenThere("the beam prop's cell", [] {
        CGameShopLayer* shop = mainLayer<CGameShopLayer>();
        return shop ? shop->getCellButton(CGameShopLayer::kFirstPropCell + CONSUME_LIGHT) : nullptr;
    });
    tapWhenThere("the buy button", onScreen<CGameShopLayer>([](CGameShopLayer* s) { return s->getBuyButton(); }));
    tapWhenThere("the actor button", [] {
        CGameShopLayer* shop = mainLayer<CGameShopLayer>();
        return shop && shop->getStartNode() ? shop->getStartNode()->getActorButton() : nullptr;
    });
    reach(SCENE_SELECT_ACTOR);
    pause(30); // the heroes slide in
    tapWhenThere("the actor selection's back button",
                 onScreen<CSelectActor>([](CSelectActor* s) { return s->getBackButton(); }));
    reach(SCENE_GAME_SHOP);

    // The run: nobody steers; the hero falls, the revive is declined.
    tapWhenThere("the ready screen's start button", [] {
        CGameShopLayer* shop = mainLayer<CGameShopLayer>();
        return shop && shop->getStartNode() ? shop->getStartNode()->getStartButton() : nullptr;
    });
    reach(SCENE_GAME);
    // How long the hero lasts depends on the run, so this wait has a limit of its own, kRunFrames,
    // and not the kStepFrames of an ordinary tap.
    waitUntil(
        "the revive offer",
        [] {
            CGameLayer* game = mainLayer<CGameLayer>();
            return game && game->getReviveLayer() && game->getReviveLayer()->isVisible();
        },
        kRunFrames);
    tapWhenThere("the revive offer's cancel button", [] {
        CGameLayer* game = mainLayer<CGameLayer>();
        return game && game->getReviveLayer() ? game->getReviveLayer()->getCancelButton() : nullptr;
    });
    reach(SCENE_CLOSING);
    pause(60); // the closing screen counts up its results first
    tapWhenThere("the closing screen's ready button",
                 onScreen<CClosingLayer>([](CClosingLayer* s) { return s->getReadyButton(); }));
    reach(SCENE_GAME_SHOP);
    tapWhenThere("the ready screen's back button",
                 onScreen<CGameShopLayer>([](CGameShopLayer* s) { return s->getBackButton(); }));
    reach(SCENE_RANK_LIST);

    // The pets: gold for the egg and the draw, two pets on the first fusion gate, then the pet screen.
    once("the grant of gold and two gated pets", [this] {
        // The grant covers one normal egg and the lottery cost at index 0, the two purchases made
        // further down.
        CArchiveUtil* archive = CArchiveUtil::sharedArchive();
        // The run's gold depends on how it went; the egg and the later draw must not.
        archive->addGold(CPetEggPurchase::kNormalEggPrice + CLotteryLayer::LotteryCost[0]);
        // With an index count of 4 the pets get ids 5 and 6 and the count becomes 6, so an id
        // counted on from there, such as that of the egg's pet, does not clash with them.
        m_nKeptPet = archive->getPetIndexCount() + 1;
        m_nConsumedPet = m_nKeptPet + 1;
        archive->setPetIndexCount(m_nConsumedPet);
        // The two pets differ only in id and style. Both stand at kFusionGate, the level at which
        // the fusion below starts.
        for (const auto& [id, style] : {std::pair{m_nKeptPet, 3}, std::pair{m_nConsumedPet, 5}}) {
            const zen::Json pet = {{"id", id},
                                   {"bullet_type", static_cast<int>(PET_BULLET_PLAIN1)},
                                   {"attr", static_cast<int>(BULLET_ATTR_NONE)},
                                   {"rare", 0},
                                   {"style", style},
                                   {"level", kFusionGate},
                                   {"exp", -1}};
            archive->addNewPet(&pet);
        }
        archive->saveArchive();
    });
    tapWhenThere("the pets shortcut", onScreen<CRankListLayer>([](CRankListLayer* s) { return s->getShortcut(1); }));
    reach(SCENE_PET);
    tapWhenThere("the egg shop button", onScreen<CPetLayer>([](CPetLayer* s) { return s->getFarGateButton(); }));
    tapWhenThere("the gold egg", onPanel<CPetEggPurchase>([](CPetEggPurchase* p) { return p->getEggButton(0); }));
    // There is no reveal layer before the reveal as well as after it, so a pet id above 0 is
    // needed to tell the end from the beginning. The id is kept for the tap on this pet in the
    // list.
    waitUntil("the end of the egg's reveal", [this] {
        CPetEggPurchase* shop = shownPanel<CPetEggPurchase>();
        if (!shop || shop->getRevealLayer())
            return false;
        m_nEggPet = shop->getRevealedPetId();
        return m_nEggPet > 0;
    });
    tapWhenThere("the egg shop's close button",
                 onPanel<CPetEggPurchase>([](CPetEggPurchase* p) { return p->getCloseButton(); }));
    // The id is read through `this` when the step runs. Captured by value it would be the one from
    // before the walk, when no egg had been opened.
    tapWhenThere("the egg's pet", [this] { return petButton(m_nEggPet); });
    reach(SCENE_PET_PROPERTY);
    tapWhenThere("the set-left button", onScreen<CPetProperty>([](CPetProperty* s) { return s->getLeftButton(); }));
    // The set-left button is expected to lead back to the pet screen by itself, so no tap on a
    // close button comes in between.
    reach(SCENE_PET);

    // The fusion of the two gated pets, then back to the pet screen.
    tapWhenThere("the first gated pet", [this] { return petButton(m_nKeptPet); });
    reach(SCENE_PET_PROPERTY);
    tapWhenThere("the fusion button", onScreen<CPetProperty>([](CPetProperty* s) { return s->getPetFusionButton(); }));
    reach(SCENE_PET_FUSION);
    // The pet opened on the property screen is the one that is kept; this one, picked from the
    // candidates by its id, is used up.
    tapWhenThere("the second gated pet", [this] {
        ConfusionLayer* fusion = mainLayer<ConfusionLayer>();
        return fusion ? fusion->getCandidateButton(m_nConsumedPet) : nullptr;
    });
    // The fusion asks for confirmation in a message box whose right button is the ok. Until the
    // box is up the finder gives null and the step waits.
    tapWhenThere("the fusion's ok button", [] { return shownBox() ? shownBox()->getRightButton() : nullptr; });
    // The layer is also not animating before the fusion starts, so the level decides: the kept pet
    // has to go from 9 to 10. Asking for both also covers a level that is raised while the
    // animation still plays.
    waitUntil("the end of the fusion", [this] {
        ConfusionLayer* fusion = mainLayer<ConfusionLayer>();
        return fusion && !fusion->isAnimating() &&
               CArchiveUtil::sharedArchive()->getPetLevel(m_nKeptPet) == kFusionGate + 1;
    });
    tapWhenThere("the fusion's back button",
                 onScreen<ConfusionLayer>([](ConfusionLayer* s) { return s->getBackButton(); }));
    // The fusion screen goes back to the property screen it was opened from, so a second close is
    // needed to reach the pet screen.
    reach(SCENE_PET_PROPERTY);
    tapWhenThere("the property's close button",
                 onScreen<CPetProperty>([](CPetProperty* s) { return s->getCloseButton(); }));
    reach(SCENE_PET);

    // The handbook, then the hub.
    tapWhenThere("the handbook button", onScreen<CPetLayer>([](CPetLayer* s) { return s->getHandbookButton(); }));
    tapWhenThere("the handbook's close button",
                 onPanel<CPetHandBook>([](CPetHandBook* p) { return p->getCloseButton(); }));
    // The handbook lies over the pet screen without changing the scene, so the wait is for the
    // panel itself to be gone; a tap on the back button before that could land on the handbook.
    waitUntil("the handbook closed", [] { return shownPanel<CPetHandBook>() == nullptr; });
    tapWhenThere("the pet screen's back button", onScreen<CPetLayer>([](CPetLayer* s) { return s->getBackButton(); }));
    reach(SCENE_RANK_LIST);

    // A normal lottery draw, then the hub.
    tapWhenThere("the lottery shortcut", onScreen<CRankListLayer>([](CRankListLayer* s) { return s->getShortcut(2); }));
    reach(SCENE_LOTTERY);
    tapWhenThere("the normal draw button",
                 onScreen<CLotteryLayer>([](CLotteryLayer* s) { return s->getDrawButton(0); }));
    // The ring's spin is longer the farther the drawn prize lies, and the prize is drawn from a
    // time seed: allow the longest spin and the prize's flight with room to spare.
    waitUntil(
        "the end of the draw",
        [] {
            // isDrawing is false before the draw too, so a result has to be there as well. 0 is a
            // valid result; only a negative one means none.
            CLotteryLayer* lottery = mainLayer<CLotteryLayer>();
            return lottery && lottery->getResult() >= 0 && !lottery->isDrawing();
        },
        4 * kStepFrames);
    tapWhenThere("the lottery's back button",
                 onScreen<CLotteryLayer>([](CLotteryLayer* s) { return s->getBackButton(); }));
    reach(SCENE_RANK_LIST);
}

// ---- the frame -----------------------------------------------------------------------------

void CMenuWalker::tick(float)
{
    // finish unschedules the walk; the flag makes sure that a further call cannot report the
    // outcome twice.
    if (m_bFinished)
        return;
    // Comes before the pause test, so a scene that appears during a pause is recorded too.
    noteScene();
    // After each completed step kPauseFrames frames go by without a try, which gives the screen
    // time to react to a tap. The last step has this pause as well, before the walk is reported as
    // done.
    if (m_nPause > 0) {
        --m_nPause;
        return;
    }
    if (m_nStep >= m_vSteps.size()) {
        finish("");
        return;
    }
    Step& step = m_vSteps[m_nStep];
    if (step.act()) {
        ++m_nStep;
        m_nStepFrames = 0;
        m_nPause = kPauseFrames;
        return;
    }
    // Only failed tries count, not the frames of the pause: with a limit of 3 the fourth failed
    // try ends the walk.
    if (++m_nStepFrames > step.frames)
        finish(step.what + " did not come");
}

void CMenuWalker::noteScene()
{
    const SceneTag tag = CSceneManager::sharedManager()->getCurrentSceneTag();
    // While a scene change is pending or the layer is missing, the tag may not match what is on
    // screen, so nothing is recorded until that is over.
    if (zen::Director::getInstance()->getNextScene() || !CSceneManager::sharedManager()->getMainLayer())
        return;
    // Compares with the last entry only: hub, person info, hub gives three entries. The number
    // reported at the end is therefore one of visits, not of different screens.
    if (!m_vScenes.empty() && m_vScenes.back() == tag)
        return;
    m_vScenes.push_back(tag);
    if (m_bPrint) {
        const std::string name = CSceneManager::nameForTag(tag);
        std::printf("scene %s\n", name.empty() ? std::to_string(tag).c_str() : name.c_str());
        std::fflush(stdout);
    }
}

void CMenuWalker::tap(const zen::Node* node)
{
    const zen::Size& size = node->getContentSize();
    // The middle of the node is converted to world space, since touches are given in world
    // coordinates and the node may sit inside moved parents.
    const zen::Vec2 at = node->convertToWorldSpace(zen::Vec2{size.width * 0.5f, size.height * 0.5f});
    zen::TouchDispatcher* touches = zen::Director::getInstance()->getTouchDispatcher();
    touches->touchBegan(kTouchId, at);
    touches->touchEnded(kTouchId, at);
}

void CMenuWalker::finish(const std::string& failure)
{
    // An empty text means success. A failure is logged even when printing is off, and in both
    // cases the walk leaves the scheduler and the director is told to end.
    m_bFinished = true;
    m_sFailure = failure;
    if (!failure.empty())
        zen::log("The menu walk stopped: %s.", failure.c_str());
    if (m_bPrint) {
        if (failure.empty())
            std::printf("menus walked: %zu scenes\n", m_vScenes.size());
        else
            std::printf("menu walk failed: %s\n", failure.c_str());
        std::fflush(stdout);
    }
    stop();
    zen::Director::getInstance()->end();
}
