#include "game/app/CSceneManager.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CBaseScene.h"
#include "game/app/CEntranceLayer.h"
#include "game/app/CGameStory.h"
#include "game/app/CTransitionLayer.h"
#include "game/app/SplashLayer.h"

// Screens written elsewhere join the table as soon as their headers exist; until then their
// tags have no factory and show a scene without a main layer.
#if __has_include("game/scene/CGameLayer.h")
#include "game/scene/CGameLayer.h"
#define ZR_HAVE_GAME_LAYER 1
#endif
#if __has_include("game/menus/CGameShopLayer.h")
#include "game/menus/CGameShopLayer.h"
#define ZR_HAVE_GAME_SHOP_LAYER 1
#endif
#if __has_include("game/scene/CClosingLayer.h")
#include "game/scene/CClosingLayer.h"
#define ZR_HAVE_CLOSING_LAYER 1
#endif
#if __has_include("game/menus/CSelectActor.h")
#include "game/menus/CSelectActor.h"
#define ZR_HAVE_SELECT_ACTOR 1
#endif
#if __has_include("game/menus/CRankListLayer.h")
#include "game/menus/CRankListLayer.h"
#define ZR_HAVE_RANK_LIST_LAYER 1
#endif
#if __has_include("game/menus/CPersonInfoLayer.h")
#include "game/menus/CPersonInfoLayer.h"
#define ZR_HAVE_PERSON_INFO_LAYER 1
#endif
#if __has_include("game/menus/CPetLayer.h")
#include "game/menus/CPetLayer.h"
#define ZR_HAVE_PET_LAYER 1
#endif
#if __has_include("game/menus/ConfusionLayer.h")
#include "game/menus/ConfusionLayer.h"
#define ZR_HAVE_CONFUSION_LAYER 1
#endif
#if __has_include("game/menus/CPetProperty.h")
#include "game/menus/CPetProperty.h"
#define ZR_HAVE_PET_PROPERTY 1
#endif
#if __has_include("game/menus/CLotteryLayer.h")
#include "game/menus/CLotteryLayer.h"
#define ZR_HAVE_LOTTERY_LAYER 1
#endif

namespace {

constexpr float kFadeSeconds = 0.3f;

template <class T>
CBaseLayer* makeLayer()
{
    return T::create();
}

struct SceneName {
    const char* name;
    SceneTag tag;
};

// Names for opening a screen directly (development and QA); the first name of a tag is its own.
constexpr SceneName kSceneNames[] = {
    {"splash", SCENE_SPLASH},
    {"entrance", SCENE_ENTRANCE},
    {"game", SCENE_GAME},
    {"ready", SCENE_GAME_SHOP},
    {"game_shop", SCENE_GAME_SHOP},
    {"closing", SCENE_CLOSING},
    {"select_actor", SCENE_SELECT_ACTOR},
    {"rank_list", SCENE_RANK_LIST},
    {"hub", SCENE_RANK_LIST},
    {"person_info", SCENE_PERSON_INFO},
    {"pet", SCENE_PET},
    {"pet_fusion", SCENE_PET_FUSION},
    {"pet_property", SCENE_PET_PROPERTY},
    {"story", SCENE_STORY},
    {"lottery", SCENE_LOTTERY},
};

} // namespace

CSceneManager* CSceneManager::sharedManager()
{
    static CSceneManager instance;
    return &instance;
}

CSceneManager::CSceneManager()
{
    fillFactories();
}

void CSceneManager::fillFactories()
{
    m_mapFactories.clear();
    m_mapFactories[SCENE_SPLASH] = &makeLayer<SplashLayer>;
    m_mapFactories[SCENE_ENTRANCE] = &makeLayer<CEntranceLayer>;
#ifdef ZR_HAVE_GAME_LAYER
    m_mapFactories[SCENE_GAME] = &makeLayer<CGameLayer>;
#endif
#ifdef ZR_HAVE_GAME_SHOP_LAYER
    m_mapFactories[SCENE_GAME_SHOP] = &makeLayer<CGameShopLayer>;
#endif
#ifdef ZR_HAVE_CLOSING_LAYER
    m_mapFactories[SCENE_CLOSING] = &makeLayer<CClosingLayer>;
#endif
#ifdef ZR_HAVE_SELECT_ACTOR
    m_mapFactories[SCENE_SELECT_ACTOR] = &makeLayer<CSelectActor>;
#endif
#ifdef ZR_HAVE_RANK_LIST_LAYER
    m_mapFactories[SCENE_RANK_LIST] = &makeLayer<CRankListLayer>;
#endif
#ifdef ZR_HAVE_PERSON_INFO_LAYER
    m_mapFactories[SCENE_PERSON_INFO] = &makeLayer<CPersonInfoLayer>;
#endif
#ifdef ZR_HAVE_PET_LAYER
    m_mapFactories[SCENE_PET] = &makeLayer<CPetLayer>;
#endif
#ifdef ZR_HAVE_CONFUSION_LAYER
    m_mapFactories[SCENE_PET_FUSION] = &makeLayer<ConfusionLayer>;
#endif
#ifdef ZR_HAVE_PET_PROPERTY
    m_mapFactories[SCENE_PET_PROPERTY] = &makeLayer<CPetProperty>;
#endif
    m_mapFactories[SCENE_STORY] = &makeLayer<CGameStory>;
#ifdef ZR_HAVE_LOTTERY_LAYER
    m_mapFactories[SCENE_LOTTERY] = &makeLayer<CLotteryLayer>;
#endif
}

void CSceneManager::runSceneByTag(SceneTag tag, bool record)
{
    CBaseScene* scene = new CBaseScene();
    if (!scene->init()) {
        // Nothing changes, not even the current tag.
        delete scene;
        zen::log("A screen's scene could not be built.");
        return;
    }

    auto factory = m_mapFactories.find(tag);
    CBaseLayer* layer = factory != m_mapFactories.end() && factory->second ? factory->second() : nullptr;
    // Without a layer the scene is shown empty: the switch still happens.
    scene->setMainLayer(layer);

    switch (m_eCurrentTag) {
    case SCENE_GAME:
    case SCENE_CLOSING:
        m_dqSceneRecord.clear();
        break;
    case SCENE_NONE:
        break;
    default:
        if (record)
            m_dqSceneRecord.push_back(m_eCurrentTag);
        break;
    }
    m_eCurrentTag = tag;

    zen::Director* director = zen::Director::getInstance();
    if (director->getRunningScene() || director->getNextScene()) {
        zen::TransitionFade* fade = zen::TransitionFade::create(kFadeSeconds, scene);
        if (fade)
            director->replaceScene(fade);
        else
            director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
    scene->release();
}

void CSceneManager::runSceneWithTransitionByTag(SceneTag tag, bool record)
{
    CTransitionLayer* transition = CTransitionLayer::create(tag, record);
    if (!transition) {
        zen::log("The intermediate scene could not be built.");
        return;
    }
    zen::Director* director = zen::Director::getInstance();
    if (director->getRunningScene() || director->getNextScene())
        director->replaceScene(transition);
    else
        director->runWithScene(transition);
}

SceneTag CSceneManager::popPrevTag()
{
    if (m_dqSceneRecord.empty())
        return SCENE_RANK_LIST;
    const SceneTag target = m_dqSceneRecord.back();
    m_dqSceneRecord.pop_back();
    return target;
}

void CSceneManager::runPrevScene()
{
    const SceneTag target = popPrevTag();
    if (target != m_eCurrentTag)
        runSceneByTag(target, false);
}

void CSceneManager::runPrevSceneWithTransition()
{
    const SceneTag target = popPrevTag();
    if (target != m_eCurrentTag)
        runSceneWithTransitionByTag(target, false);
}

void CSceneManager::clearSceneRecord()
{
    m_dqSceneRecord.clear();
}

CBaseLayer* CSceneManager::getMainLayer() const
{
    // During a fade or the intermediate frame the running scene is no screen: no main layer.
    auto* scene = dynamic_cast<CBaseScene*>(zen::Director::getInstance()->getRunningScene());
    return scene ? scene->getMainLayer() : nullptr;
}

void CSceneManager::setFactory(SceneTag tag, LayerFactory factory)
{
    if (factory)
        m_mapFactories[tag] = factory;
    else
        m_mapFactories.erase(tag);
}

void CSceneManager::restoreDefaults()
{
    m_eCurrentTag = SCENE_NONE;
    m_dqSceneRecord.clear();
    fillFactories();
}

bool CSceneManager::tagForName(const std::string& name, SceneTag& tag)
{
    for (const SceneName& entry : kSceneNames) {
        if (name == entry.name) {
            tag = entry.tag;
            return true;
        }
    }
    return false;
}

std::string CSceneManager::nameForTag(SceneTag tag)
{
    for (const SceneName& entry : kSceneNames)
        if (entry.tag == tag)
            return entry.name;
    return std::string();
}
