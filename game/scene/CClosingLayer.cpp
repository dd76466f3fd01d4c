/*
 * Shows the result of a run: experience bars that fill level by level and scores that count up.
 * init builds the layout from the archive as it stands before the gain, cuts the gain into one
 * segment per level, books and saves it, and then lets the show run. The hero's segments play
 * first, each one's call-back starting the next; when the list is empty, m_eState releases
 * countStep, which counts distance, fight score and total score in turn and at last starts the
 * pets' bars.
 */
#include "game/scene/CClosingLayer.h"

#include <cstdio>
#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/ProgressActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/LabelTrueType.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/SkeletonCache.h"
#include "engine/scene/SkeletonNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/app/CSceneManager.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

constexpr const char* kWhiteFont = "ui/closing/whiteDigital.png";
constexpr const char* kBlueFont = "ui/closing/blueDigital.png";
// makeLabel passes this one cell size for both digit pictures.
constexpr int kGlyphW = 15, kGlyphH = 18;
/// Scale of the board's figures.
constexpr float kFigureScale = 1.3f;

/// `value` as a percentage of `need`; a requirement that is not positive counts as a full bar,
/// so broken tables cannot divide by zero.
float percentOf(long long value, long long need)
{
    // 30 of 120 gives 25. The result is not clamped: 150 of 120 gives 125.
    return need > 0 ? static_cast<float>(value) * 100.f / static_cast<float>(need) : 100.f;
}

std::string levelText(int level)
{
    // Levels are kept from 0 and shown from 1: level 4 becomes "<=>5".
    char text[32];
    std::snprintf(text, sizeof text, "<=>%d", level + 1);
    return text;
}

zen::LabelFixedWidth* makeLabel(const std::string& text, const char* font, char first)
{
    return zen::LabelFixedWidth::create(text, font, kGlyphW, kGlyphH, first);
}

/// Screen point at fractions of the visible rectangle.
zen::Vec2 screenAt(float fx, float fy)
{
    return {CDisplay::left + fx * CDisplay::width, CDisplay::bottom + fy * CDisplay::height};
}

/// Point at fractions of a node's content size.
zen::Vec2 inside(const zen::Node* node, float fx, float fy)
{
    const zen::Size& s = node->getContentSize();
    return {fx * s.width, fy * s.height};
}

/// A bar over `picture` that fills from the left, centred on `background`.
zen::ProgressTimer* makeBar(zen::Node* background, const char* picture)
{
    zen::Sprite* sprite = zen::Sprite::createWithSpriteFrameName(picture);
    zen::ProgressTimer* bar = sprite ? zen::ProgressTimer::create(sprite) : nullptr;
    if (!bar)
        return nullptr;
    bar->setType(zen::ProgressTimerType::Bar);
    // Midpoint x 0 pins the left end, and the change rate (1, 0) lets only the width vary, so the
    // bar keeps its full height at every percentage.
    bar->setMidpoint(zen::Vec2{0.f, 0.f});
    bar->setBarChangeRate(zen::Vec2{1.f, 0.f});
    bar->setPosition(inside(background, 0.5f, 0.5f));
    background->addChild(bar);
    return bar;
}

} // namespace

CClosingLayer* CClosingLayer::create()
{
    return zen::createObject<CClosingLayer>();
}

CClosingLayer::~CClosingLayer()
{
    // init can fail at several points, so each flag records one thing it really acquired, and only
    // that is given back here.
    if (m_bObserving)
        zen::NotificationCenter::getInstance()->removeObserver(this, "reward_video_done");
    if (m_bLevelUpLoaded)
        zen::SkeletonCache::instance().removeFileInfo(kLevelUpFile);
    if (m_bSheetLoaded)
        zen::SpriteFrameCache::instance().removeSpriteFramesFromFile(kSheetFile);
}

bool CClosingLayer::init()
{
    if (!CBaseLayer::init())
        return false;
    m_pArchive = CArchiveUtil::sharedArchive();

    // buildLayout creates most of its sprites by frame name, so the sheet has to be in the cache
    // before it runs.
    m_bSheetLoaded = zen::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheetFile);
    if (!m_bSheetLoaded) {
        zen::log("The closing screen's pictures are missing.");
        return false;
    }
    // Without the level-up animation the screen still works; the effect is then skipped.
    m_bLevelUpLoaded = zen::SkeletonCache::instance().addFileInfo(kLevelUpFile);
    zen::NotificationCenter::getInstance()->addObserver(this, &CClosingLayer::onRewardVideoDone, "reward_video_done");
    m_bObserving = true;

    if (!buildLayout())
        return false;

    const ActorType hero = m_pArchive->getFirstActor();
    const int gain = static_cast<int>(m_pArchive->getTempExp());
    // Reads the hero's level and experience from before the gain. Booking the gain first would
    // count it twice in the segments.
    calculateExpProgress(gain);
    m_pArchive->appendActorExp(hero, gain);

    // The counting waits for the hero's bar; with nothing to play, addExp starts it at once.
    m_eState = FNT_WAIT_HERO;
    // Must come after the state is set: with no segments addExp writes FNT_DISTANCE, and setting
    // FNT_WAIT_HERO later would leave countStep waiting for a call-back that never comes.
    addExp();

    // These calls also book the pets' experience, so both have to come before saveArchive.
    calculatePetExpProgress(PET_FOLLOW_LEFT, gain);
    calculatePetExpProgress(PET_FOLLOW_RIGHT, gain);

    // From here on the run's experience is kept, whatever the show does.
    m_pArchive->saveArchive();

    schedule(&CClosingLayer::countStep);
    CPlatformUtil::sharedInstance()->playBackground("bgm/normal.ogg", true);
    return true;
}

// [SECTION] Layout

bool CClosingLayer::buildLayout()
{
    zen::Sprite* backdrop = zen::Sprite::create("ui/ui_background.webp");
    if (!backdrop)
        return false;
    backdrop->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(backdrop);

    // Parent of everything but the backdrop. Its children are layered by z order: board and mark
    // at 0, the actor at 1, coin pan and pet frames at 10, the menu at 100.
    m_pPanel = zen::LayerColor::create(zen::Color4B{0, 0, 0, 0});
    if (!m_pPanel)
        return false;
    m_pPanel->setPosition(0.f, 0.f);
    addChild(m_pPanel);

    zen::Sprite* baseboard = zen::Sprite::create("ui/closing/baseboard.png");
    if (!baseboard || !buildBaseboard(baseboard))
        return false;
    baseboard->setPosition(screenAt(0.5f, 0.7f));
    m_pPanel->addChild(baseboard, 0);

    zen::Menu* menu = zen::Menu::create();
    zen::Sprite* readySprite = zen::Sprite::createWithSpriteFrameName("btn_blue.png");
    zen::Sprite* readyWord = zen::Sprite::createWithSpriteFrameName("ready_btn_word.png");
    if (!menu || !readySprite || !readyWord)
        return false;
    readyWord->setPosition(inside(readySprite, 0.5f, 0.5f));
    readySprite->addChild(readyWord);
    CMenuItemSimple* ready = CMenuItemSimple::createWithSprite(readySprite, this,
                                                               zen::toSelCallFuncO(&CClosingLayer::menu_ready));
    if (!ready)
        return false;
    ready->setAnchorPoint(zen::Vec2{0.5f, 0.f});
    ready->setPosition(screenAt(0.5f, 0.06f));
    menu->addChild(ready);
    menu->setPosition(0.f, 0.f);
    m_pPanel->addChild(menu, 100);
    m_pReadyButton = ready;

    zen::Sprite* mark = zen::Sprite::createWithSpriteFrameName("markWord.png");
    if (!mark)
        return false;
    mark->setAnchorPoint(zen::Vec2{1.f, 1.f});
    mark->setPosition(screenAt(0.94f, 0.98f));
    m_pPanel->addChild(mark, 0);

    char name[64];
    // The pictures are numbered from 1, the actors from 0: actor 0 uses actor_icon1.webp.
    std::snprintf(name, sizeof name, "ui/closing/actor_icon%d.webp", static_cast<int>(m_pArchive->getFirstActor()) + 1);
    zen::Sprite* actor = zen::Sprite::create(name);
    if (!actor)
        return false;
    actor->setPosition(screenAt(0.3f, 0.321f));
    m_pPanel->addChild(actor, 1);

    zen::Sprite* pan = zen::Sprite::createWithSpriteFrameName("closing_coin_pan.png");
    if (!pan)
        return false;
    pan->setPosition(screenAt(0.7f, 0.23f));
    m_pPanel->addChild(pan, 10);
    char gold[32];
    std::snprintf(gold, sizeof gold, "%d", m_pArchive->getTempGold());
    m_pGoldLabel = zen::LabelTrueType::create(gold, "Arial", 22);
    if (!m_pGoldLabel)
        return false;
    // Anchored at its right edge, so a longer amount grows to the left and stays inside the pan.
    m_pGoldLabel->setAnchorPoint(zen::Vec2{1.f, 0.5f});
    m_pGoldLabel->setPosition(inside(pan, 0.97f, 0.5f));
    pan->addChild(m_pGoldLabel);

    // The two slots sit 0.12 of the width to either side of the coin pan's 0.7.
    const zen::Vec2 left = screenAt(0.58f, 0.34f);
    const zen::Vec2 right = screenAt(0.82f, 0.34f);
    return buildPetSlot(PET_FOLLOW_LEFT, left.x, left.y) && buildPetSlot(PET_FOLLOW_RIGHT, right.x, right.y);
}

bool CClosingLayer::buildBaseboard(zen::Node* baseboard)
{
    zen::Sprite* barBackground = zen::Sprite::createWithSpriteFrameName("progressBg.png");
    if (!barBackground)
        return false;
    barBackground->setPosition(inside(baseboard, 0.751f, 0.78f));
    baseboard->addChild(barBackground);
    m_pHeroBar = makeBar(barBackground, "progresss.png");
    if (!m_pHeroBar)
        return false;

    const ActorType hero = m_pArchive->getFirstActor();
    const int level = m_pArchive->getLevel(hero);
    // The gain is not booked yet, so the bar starts where the run found it, which is also where
    // the first segment starts.
    m_pHeroBar->setPercentage(percentOf(m_pArchive->getPetExp(hero), m_pArchive->expOfLevel(hero, level)));

    char addn[32];
    // The addition is a fraction: 0.125 is written as "12.5;".
    std::snprintf(addn, sizeof addn, "%.1f;", m_pArchive->getTempLevelAddn() * 100.f);
    char best[32];
    std::snprintf(best, sizeof best, "%d", m_pArchive->getHeighScore());

    // Each row points to the member that receives its label, so the loop can both build the labels
    // and store them for the later counting.
    struct Row {
        zen::LabelFixedWidth** label;
        std::string text;
        const char* font;
        char first;
        float x, y;
    };
    const Row rows[] = {
        {&m_pLevelLabel, levelText(level), kWhiteFont, '.', 0.893f, 0.846f},
        {&m_pDistanceLabel, "0", kWhiteFont, '.', 0.893f, 0.6635f},
        {&m_pFightScoreLabel, "0", kWhiteFont, '.', 0.893f, 0.564f},
        {&m_pLevelAddnLabel, addn, kWhiteFont, '.', 0.893f, 0.465f},
        {&m_pTotalScoreLabel, "0", kWhiteFont, '.', 0.893f, 0.3f},
        {&m_pBestScoreLabel, best, kBlueFont, '0', 0.913f, 0.162f},
    };
    for (const Row& row : rows) {
        zen::LabelFixedWidth* label = makeLabel(row.text, row.font, row.first);
        if (!label)
            return false;
        // Right-aligned, so the figures keep their right edge while counting adds digits.
        label->setAnchorPoint(zen::Vec2{1.f, 0.5f});
        label->setPosition(inside(baseboard, row.x, row.y));
        // 18-unit figures beside the board's 24-point captions read as small print; drawn a
        // little larger they match the captions (the glyph cells themselves stay as they are).
        label->setScale(kFigureScale);
        baseboard->addChild(label);
        *row.label = label;
    }
    return true;
}

bool CClosingLayer::buildPetSlot(PetFollowType slot, float x, float y)
{
    const PetArchiveInfo* pet = m_pArchive->getFollowPetInfo(slot);
    if (!pet)
        return true; // an empty or locked slot shows nothing

    zen::Sprite* frame = zen::Sprite::createWithSpriteFrameName("closingLayer_pet_frame.png");
    if (!frame)
        return false;
    frame->setPosition(x, y);
    m_pPanel->addChild(frame, 10);

    // The picture is the pet's picture number: the unique id would name no picture.
    char name[64];
    std::snprintf(name, sizeof name, "ui/pet/PetIconItem/pet_%d_%d.png", pet->style, pet->rare ? 1 : 0);
    zen::Sprite* picture = zen::Sprite::create(name);
    // A missing pet picture only leaves the frame empty; a missing frame or bar fails the whole
    // layout.
    if (picture) {
        picture->setScale(1.2f);
        picture->setPosition(inside(frame, 0.5f, 0.5f));
        frame->addChild(picture);
    }

    zen::Sprite* barBackground = zen::Sprite::createWithSpriteFrameName("petProgressBg.png");
    if (!barBackground)
        return false;
    barBackground->setPosition(inside(frame, 0.5f, 0.1f));
    frame->addChild(barBackground);
    // An empty slot never gets here, so its bar and label stay unset; addPetExpAni checks the bar
    // before it plays.
    PetSlot& state = m_aPets[slot];
    state.bar = makeBar(barBackground, "petProgress.png");
    if (!state.bar)
        return false;
    const int need = m_pArchive->petExpOfLevel(pet->level);
    // A negative requirement shows a full bar; zero reaches the same 100 through percentOf.
    state.bar->setPercentage(need < 0 ? 100.f : percentOf(pet->exp, need));

    state.levelLabel = makeLabel(levelText(pet->level), kWhiteFont, '.');
    if (!state.levelLabel)
        return false;
    state.levelLabel->setAnchorPoint(zen::Vec2{0.f, 1.f});
    state.levelLabel->setPosition(inside(frame, 0.05f, 0.95f));
    frame->addChild(state.levelLabel);
    return true;
}

// [SECTION] Experience segments

void CClosingLayer::calculateExpProgress(int gain)
{
    // Walks the gain up the levels and records one bar movement for each. With 50 experience at
    // level 3, a gain of 200 and needs of 100, 120 and 200, the segments are 50 to 100 at level 3,
    // 0 to 100 at level 4 and 0 to 15 at level 5. Meeting a need exactly completes the level and,
    // below the top, adds a segment from 0 to 0 at the next one.
    m_lstHeroSegments.clear();
    const ActorType hero = m_pArchive->getFirstActor();
    const int max = m_pArchive->getMaxLevel(hero);
    int level = m_pArchive->getLevel(hero);
    // Wide, so that a huge gain cannot wrap while levels are counted off.
    long long left = gain;
    long long exp = m_pArchive->getPetExp(hero);
    long long need = m_pArchive->expOfLevel(hero, level);

    while (exp + left >= need) {
        if (level >= max) {
            // The top level: one full bar more, only after a level-up into it.
            if (!m_lstHeroSegments.empty() && m_lstHeroSegments.back().end >= 100.f)
                m_lstHeroSegments.push_back({0.f, 100.f, level});
            return;
        }
        m_lstHeroSegments.push_back({percentOf(exp, need), 100.f, level});
        // Uses the need and experience of the level just filled, so it has to run before both are
        // replaced: 50 + 200 - 100 leaves 150.
        left = exp + left - need;
        ++level;
        need = m_pArchive->expOfLevel(hero, level);
        exp = 0;
    }
    if (level < max)
        m_lstHeroSegments.push_back({percentOf(exp, need), percentOf(exp + left, need), level});
}

void CClosingLayer::calculatePetExpProgress(PetFollowType slot, int gain)
{
    // Cuts the gain like calculateExpProgress, but also books it, so a second call for the same
    // slot would add the gain again. With 10 experience at level 2, a gain of 30 and needs of 20
    // and 80, it records 50 to 100 at level 2 and 0 to 25 at level 3.
    PetSlot& state = m_aPets[slot];
    state.segments.clear();
    const PetArchiveInfo* pet = m_pArchive->getFollowPetInfo(slot);
    if (!pet || pet->id < 1)
        return;
    const int id = pet->id;
    int level = m_pArchive->getPetLevel(id);
    long long exp = m_pArchive->getPetExp(id);
    long long left = gain;
    long long need = m_pArchive->petExpOfLevel(level);
    for (;;) {
        // For pets a need below 1 marks the top level. A pet that rose into it gets one more full
        // bar, which brings the new level number onto the label; a pet already there gets no
        // segment.
        if (need < 1) {
            if (!state.segments.empty() && state.segments.back().end >= 100.f)
                state.segments.push_back({0.f, 100.f, level});
            break;
        }
        if (exp + left >= need) {
            state.segments.push_back({percentOf(exp, need), 100.f, level});
            left = exp + left - need;
            ++level;
            need = m_pArchive->petExpOfLevel(level);
            exp = 0;
        } else {
            state.segments.push_back({percentOf(exp, need), percentOf(exp + left, need), level});
            break;
        }
    }
    // Booked last, because the level and experience read above must be those from before the gain.
    m_pArchive->appendPetExp(id, gain);
}

const std::list<CClosingLayer::ExpProg>& CClosingLayer::getPetSegments(PetFollowType slot) const
{
    // Holds what is still to be played: playSegment takes segments off the front. Any slot other
    // than the right one is read as the left.
    return m_aPets[slot == PET_FOLLOW_RIGHT ? 1 : 0].segments;
}

zen::ProgressTimer* CClosingLayer::getPetBar(PetFollowType slot) const
{
    return m_aPets[slot == PET_FOLLOW_RIGHT ? 1 : 0].bar;
}

zen::LabelFixedWidth* CClosingLayer::getPetLevelLabel(PetFollowType slot) const
{
    return m_aPets[slot == PET_FOLLOW_RIGHT ? 1 : 0].levelLabel;
}

// [SECTION] Bars

void CClosingLayer::playSegment(std::list<ExpProg>& segments, zen::ProgressTimer* bar, zen::LabelFixedWidth* label,
                                void (CClosingLayer::*done)())
{
    // Copied before pop_front destroys it. The list must not be empty; both callers check that.
    // With more segments to follow, a movement from 40 to 100 takes 0.6 of kLevelSeconds, so the
    // bar keeps one speed across levels.
    const ExpProg segment = segments.front();
    segments.pop_front();
    label->setString(levelText(segment.level));
    // A whole level takes one second; so does the last segment, however short.
    const float seconds = segments.empty() ? kLevelSeconds : (segment.end - segment.start) / 100.f * kLevelSeconds;
    bar->setPercentage(segment.start);
    // The call-back does not retain the layer: the bar's actions die with the bar, a child of the
    // layer, so the layer's life stays its scene's.
    bar->runAction(zen::Sequence::create(zen::ProgressFromTo::create(seconds, segment.start, segment.end),
                                         zen::CallFunc::create([this, done]() { (this->*done)(); })));
}

void CClosingLayer::addExp()
{
    // Starts the next hero segment, or the counting when there is none. Called by init for the
    // first segment and by onHeroSegmentDone for the others.
    if (m_lstHeroSegments.empty()) {
        m_eState = FNT_DISTANCE;
        return;
    }
    playSegment(m_lstHeroSegments, m_pHeroBar, m_pLevelLabel, &CClosingLayer::onHeroSegmentDone);
}

void CClosingLayer::onHeroSegmentDone()
{
    // An empty list means the last segment has just ended. If one is left, the bar has reached 100
    // and a level was gained, as every segment but the last ends there; hence the effect plays
    // only on this path.
    if (m_lstHeroSegments.empty()) {
        m_eState = FNT_DISTANCE;
        return;
    }
    addExp();
    playLevelUpEffect();
}

void CClosingLayer::addPetExpAni(PetFollowType slot)
{
    // Plays one segment; the slot's call-back comes back here for the next, and the empty list
    // ends the chain. The two slots run independently of each other.
    PetSlot& state = m_aPets[slot == PET_FOLLOW_RIGHT ? 1 : 0];
    if (state.segments.empty() || !state.bar)
        return;
    playSegment(state.segments, state.bar, state.levelLabel,
                slot == PET_FOLLOW_RIGHT ? &CClosingLayer::onRightPetSegmentDone
                                         : &CClosingLayer::onLeftPetSegmentDone);
}

void CClosingLayer::onLeftPetSegmentDone()
{
    addPetExpAni(PET_FOLLOW_LEFT);
}

void CClosingLayer::onRightPetSegmentDone()
{
    addPetExpAni(PET_FOLLOW_RIGHT);
}

void CClosingLayer::playLevelUpEffect()
{
    // The sound plays at every level-up, even when the animation could not be loaded.
    CPlatformUtil::sharedInstance()->playEffect("sound/actor_upgrade.ogg");
    // The node is made at the first level-up and kept; later ones restart its animation.
    if (!m_pLevelUpEffect) {
        if (!m_bLevelUpLoaded)
            return;
        m_pLevelUpEffect = zen::SkeletonNode::create(kLevelUpArmature);
        if (!m_pLevelUpEffect)
            return;
        m_pLevelUpEffect->setPosition(CDisplay::cx, CDisplay::cy);
        m_pPanel->addChild(m_pLevelUpEffect, kLevelUpZOrder);
    }
    m_pLevelUpEffect->getAnimation()->playWithIndex(0);
}

// [SECTION] Counting

bool CClosingLayer::countTowards(int target, zen::LabelFixedWidth* label, const char* format)
{
    // Advances the shared counter by one step and returns true once the target is on the label.
    // The + 1 keeps the step above zero for targets smaller than kCountFrames, and a positive
    // target is reached in at most kCountFrames calls. A target of 5 with step 1 shows 1, 2, 3, 4,
    // then 5; a target of 0 is written and finished in the first call.
    m_nStep = target / kCountFrames + 1;
    m_nCounter += m_nStep;
    char text[32];
    if (m_nCounter < target) {
        std::snprintf(text, sizeof text, format, static_cast<long long>(m_nCounter));
        label->setString(text);
        return false;
    }
    // Writes the target and not the counter, which may have stepped past it.
    std::snprintf(text, sizeof text, format, static_cast<long long>(target));
    label->setString(text);
    // The next figure counts with the same member and has to start from 0.
    m_nCounter = 0;
    return true;
}

void CClosingLayer::countStep(float)
{
    // Each call handles one state, so the figures count one after the other. FNT_WAIT_HERO is left
    // only from outside, by addExp or onHeroSegmentDone.
    switch (m_eState) {
    case FNT_WAIT_HERO:
        break;
    case FNT_DISTANCE:
        if (countTowards(m_pArchive->getTempDistance(), m_pDistanceLabel, "%lld:"))
            m_eState = FNT_FIGHT_SCORE;
        break;
    case FNT_FIGHT_SCORE:
        if (countTowards(m_pArchive->getTempFightScore(), m_pFightScoreLabel, "%lld"))
            m_eState = FNT_PAUSE;
        break;
    case FNT_PAUSE:
        // The pause lasts a single call.
        m_eState = FNT_TOTAL_SCORE;
        break;
    case FNT_TOTAL_SCORE:
        if (countTowards(m_pArchive->getTempTotalScore(), m_pTotalScoreLabel, "%lld"))
            m_eState = FNT_PETS;
        break;
    case FNT_PETS:
        m_nCounter = 0;
        // Ends the counting, so this state runs once and the pet bars are not started a second
        // time.
        unschedule(&CClosingLayer::countStep);
        addPetExpAni(PET_FOLLOW_LEFT);
        addPetExpAni(PET_FOLLOW_RIGHT);
        break;
    }
}

// [SECTION] Buttons and rewards

void CClosingLayer::menu_ready(zen::Ref*)
{
    // Works at any moment of the show: the experience was saved in init, so leaving early loses
    // none of it.
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    CSceneManager::sharedManager()->runSceneWithTransitionByTag(SCENE_GAME_SHOP, true);
}

void CClosingLayer::onRewardVideoDone(zen::Ref*)
{
    // Saved at once, since the save in init has already happened. The label on the coin pan keeps
    // showing the run's own gold.
    m_pArchive->addGold(kRewardVideoGold);
    m_pArchive->saveArchive();
}
