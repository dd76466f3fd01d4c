#include "game/app/CSceneManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/CBaseLayer.h"
#include "game/app/CBaseScene.h"
#include "game/app/CEntranceLayer.h"
#include "game/app/CGameStory.h"
#include "game/app/CTransitionLayer.h"
#include "game/app/SplashLayer.h"
#include "game/menus/CGameShopLayer.h"
#include "game/menus/CLotteryLayer.h"
#include "game/menus/CPersonInfoLayer.h"
#include "game/menus/CPetLayer.h"
#include "game/menus/CPetProperty.h"
#include "game/menus/CRankListLayer.h"
#include "game/menus/CSelectActor.h"
#include "game/menus/ConfusionLayer.h"
#include "game/scene/CClosingLayer.h"
#include "game/scene/CGameLayer.h"

namespace {

constexpr float kFadeSeconds = 0.3f;

template <class T>
CBaseLayer* makeLayer()
{
    return T::create();
}

struct SceneFactory {
    SceneTag tag;
    CSceneManager::LayerFactory factory;
};

// Every screen the game has. A new screen adds its line here and leaves kScenesNotBuiltYet.
constexpr SceneFactory kSceneFactories[] = {
    {SCENE_SPLASH, &makeLayer<SplashLayer>},
    {SCENE_ENTRANCE, &makeLayer<CEntranceLayer>},
    {SCENE_GAME, &makeLayer<CGameLayer>},
    {SCENE_CLOSING, &makeLayer<CClosingLayer>},
    {SCENE_STORY, &makeLayer<CGameStory>},
    {SCENE_GAME_SHOP, &makeLayer<CGameShopLayer>},
    {SCENE_SELECT_ACTOR, &makeLayer<CSelectActor>},
    {SCENE_RANK_LIST, &makeLayer<CRankListLayer>},
    {SCENE_PERSON_INFO, &makeLayer<CPersonInfoLayer>},
    {SCENE_PET, &makeLayer<CPetLayer>},
    {SCENE_PET_PROPERTY, &makeLayer<CPetProperty>},
    {SCENE_PET_FUSION, &makeLayer<ConfusionLayer>},
    {SCENE_LOTTERY, &makeLayer<CLotteryLayer>},
};

struct FirstPictures {
    SceneTag tag;
    std::vector<std::string> (*list)(bool archiveRead);
};

// Screens whose first frame waits for big pictures, with the list of those pictures.
constexpr FirstPictures kFirstPictures[] = {
    {SCENE_GAME, &CGameLayer::firstPictures},
};

// Screens the game already asks for whose classes are not written yet. Asking for one opens the
// home screen instead, with an error line in the log. Every screen is written now.
constexpr std::array<SceneTag, 0> kScenesNotBuiltYet{};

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
    for (const SceneFactory& entry : kSceneFactories)
        m_mapFactories[entry.tag] = entry.factory;
}

std::span<const SceneTag> CSceneManager::scenesNotBuiltYet()
{
    return kScenesNotBuiltYet;
}

SceneTag CSceneManager::getHomeSceneTag() const
{
    return hasFactory(SCENE_RANK_LIST) ? SCENE_RANK_LIST : SCENE_ENTRANCE;
}

void CSceneManager::runSceneByTag(SceneTag tag, bool record)
{
    if (!hasFactory(tag)) {
        showHomeInsteadOf(tag, record);
        return;
    }
    // The screens before the one on show are gone: pictures that nothing but the texture cache
    // holds any more are let go before the next screen loads what it needs.
    zen::TextureCache::instance().removeUnusedTextures();
    CBaseScene* scene = new CBaseScene();
    if (!scene->init()) {
        // Nothing changes, not even the current tag.
        delete scene;
        zen::log("A screen's scene could not be built.");
        return;
    }

    // A factory that fails (a missing picture) leaves the scene empty: the switch still happens.
    CBaseLayer* layer = m_mapFactories.at(tag)();
    releasePrefetched();
    if (!layer && m_fnBuildFailure)
        m_fnBuildFailure(tag);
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

void CSceneManager::prefetchFirstPictures(SceneTag tag, bool archiveRead)
{
    for (const FirstPictures& entry : kFirstPictures) {
        if (entry.tag != tag)
            continue;
        for (zen::Texture2D* texture : zen::TextureCache::instance().prefetchImages(entry.list(archiveRead))) {
            if (std::none_of(m_vPrefetched.begin(), m_vPrefetched.end(),
                             [texture](const zen::RefPtr<zen::Texture2D>& held) { return held.get() == texture; }))
                m_vPrefetched.emplace_back(texture);
        }
    }
}

void CSceneManager::releasePrefetched()
{
    if (m_vPrefetched.empty())
        return;
    zen::TextureCache& cache = zen::TextureCache::instance();
    for (zen::RefPtr<zen::Texture2D>& texture : m_vPrefetched) {
        // Held by the cache and by this list only: the screen does not show it (a backdrop set
        // guessed wrong, or another screen was opened), so neither it nor its decode is kept. One
        // made in this very frame is still held by the autorelease pool and goes at the next switch.
        if (texture->getReferenceCount() == 2)
            cache.removeTexture(texture.get());
    }
    m_vPrefetched.clear();
}

void CSceneManager::showHomeInsteadOf(SceneTag tag, bool record)
{
    const std::string name = nameForTag(tag);
    const std::string named = name.empty() ? std::to_string(tag) : std::to_string(tag) + " (" + name + ")";
    const SceneTag home = getHomeSceneTag();
    if (!hasFactory(home)) {
        zen::log("No screen is registered for scene tag %s, nor for the home screen.", named.c_str());
        return;
    }
    zen::log("No screen is registered for scene tag %s; opening the home screen.", named.c_str());
    // The home screen stands in for the missing one, so the stack records what the player sees:
    // the screen left, unless it is the home screen itself (going back would only rebuild it).
    runSceneByTag(home, record && m_eCurrentTag != home);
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
        return getHomeSceneTag();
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
    m_fnBuildFailure = nullptr;
    releasePrefetched();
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
