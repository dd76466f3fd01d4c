/*
 * Keeps the run's figures, stock icons, timed bars and short prompts up to date on screen. init
 * builds the permanent nodes once and hides those that wait for an event; step then pulls score,
 * distance, gold and stock from the object manager and the archive. Events come in through
 * setPropProgress, propConsumePrompt, distancePrompt and bossKilledPrompt, which start or queue
 * animations. Bars hide and notices remove themselves when their actions end, and the next step
 * sees that and drops them from m_vActiveBars and m_dqPrompts. The fills, notice animations and
 * milestone fade are kept and run again, so an earlier run must be over or stopped first.
 */
#include "game/scene/CHudLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ProgressActions.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/SetTag.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CDisplay.h"
#include "game/data/CArchiveUtil.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/scene/CGameLayer.h"
#include "game/ui/CMenuItemSimple.h"

namespace {

// States of a prop-use notice, kept in its tag.
constexpr int kNoticeNew = 0;
// Set as the animation starts, so later steps do not start it a second time.
constexpr int kNoticeAnimating = 1;
// Set by the animation itself after the slide in; only from then on may a waiting notice replace
// this one.
constexpr int kNoticeFadedIn = 2;

constexpr zen::Color3B kIconReady{255, 255, 255};
// 166 of 255 is about 65 % of white in each channel, a neutral grey.
constexpr zen::Color3B kIconSpent{166, 166, 166};
/// Opacity of a corner button while the hero is under it.
constexpr uint8_t kIconOverHero = 90;

/// The box of `node` in the scene's coordinates (nodes that are not rotated).
zen::Rect boxOnScreen(const zen::Node* node)
{
    const zen::Node* parent = node->getParent();
    const zen::Rect box = node->boundingBox();
    // Without a parent there is no space to convert from, so the box is returned in the node's own
    // terms.
    if (!parent)
        return box;
    // Two opposite corners are converted rather than one corner and the size, so a scaled parent
    // scales the box too. The minimum and the absolute difference keep the size positive when an
    // axis is flipped: corners at x 300 and 200 give x 200 and width 100.
    const zen::Vec2 a = parent->convertToWorldSpace(box.origin);
    const zen::Vec2 b = parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return zen::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

/// The hero's box on screen; empty without a hero on screen.
zen::Rect heroOnScreen(CObjectManager* manager)
{
    const CPlayer* hero = manager ? manager->getPlayer() : nullptr;
    // A hidden or detached hero counts as no hero. The empty box has width 0, which step tests
    // before it looks for an overlap.
    return hero && hero->isVisible() && hero->getParent() ? boxOnScreen(hero) : zen::Rect{};
}

constexpr const char* kScoreFont = "game/ui/hud_score.png";
constexpr const char* kDistanceFont = "game/ui/hud_distance.png";
constexpr const char* kGoldFont = "game/ui/hud_gold.png";
constexpr const char* kPropNumFont = "game/ui/prop_num.png";
// The sheet of the HUD's buttons and icons; the object manager loads it with the run's sheets.
constexpr const char* kUiSheet = "game/ui/game_ui.plist";
// Indexed like m_aPropBars, so the order must follow PropProgType: getPropBar turns the type
// straight into the index.
constexpr const char* kBarIcons[CHudLayer::kPropBarCount] = {"prop_prog_double_score.png", "prop_prog_double_fire.png",
                                                             "prop_prog_magnet.png"};

zen::LabelFixedWidth* makeLabel(const char* text, const char* font, int w, int h)
{
    // '0' is the first character of the font picture. ':' and ';' follow '9' in ASCII, so in the
    // HUD's texts they pick the two cells after the digits rather than show punctuation.
    return zen::LabelFixedWidth::create(text, font, w, h, '0');
}

// Changes a label's text only when it differs, so an unchanged HUD costs nothing per frame.
void setText(zen::LabelFixedWidth* label, const char* text)
{
    if (label && std::strcmp(label->getString().c_str(), text) != 0)
        label->setString(text);
}

} // namespace

// The fonts of the milestone and of the boss score are left out, since neither shows before its
// event.
std::vector<std::string> CHudLayer::firstPictures()
{
    return {zen::SpriteFrameCache::instance().sheetPicture(kUiSheet), kScoreFont, kDistanceFont, kGoldFont,
            kPropNumFont};
}

CHudLayer* CHudLayer::create()
{
    return zen::createObject<CHudLayer>();
}

// Nodes are owned by the tree once added; the raw member pointers only refer to them. The other
// methods use the labels and icons without a null test, so a missing one has to fail here.
bool CHudLayer::init()
{
    if (!zen::Layer::init())
        return false;
    const float w = CDisplay::width;

    CMenuItemSimple* pause = CMenuItemSimple::createWithSpriteFrameName("btn_pause.png", this,
                                                                        zen::toSelCallFuncO(&CHudLayer::onPause));
    zen::Menu* menu = pause ? zen::Menu::createWithItem(pause) : nullptr;
    if (!menu)
        return false;
    pause->setAnchorPoint({0.5f, 1.f});
    // The anchor is the middle of the top edge, so the button hangs a tenth of its height below
    // the screen's top: 8 units for a height of 80.
    pause->setPosition(CDisplay::cx, CDisplay::top - 0.1f * pause->getContentSize().height);
    // With the menu at the origin, the item's position can be given directly in CDisplay
    // coordinates.
    menu->setPosition(0.f, 0.f);
    addChild(menu);
    m_pPauseItem = pause;

    m_pScoreLabel = makeLabel("0", kScoreFont, 30, 38);
    m_pDistanceLabel = makeLabel("0", kDistanceFont, 28, 40);
    m_pGoldLabel = makeLabel(":;0", kGoldFont, 26, 36);
    m_pSkillIcon = zen::Sprite::createWithSpriteFrameName("icon_awake.png");
    m_pSkillCount = makeLabel("0", kPropNumFont, 19, 29);
    m_pSlowIcon = zen::Sprite::createWithSpriteFrameName("icon_frozen.png");
    m_pSlowCount = makeLabel("0", kPropNumFont, 19, 29);
    m_pDistancePrompt = makeLabel("0", "game/ui/distance_prompt.png", 28, 30);
    if (!m_pScoreLabel || !m_pDistanceLabel || !m_pGoldLabel || !m_pSkillIcon || !m_pSkillCount || !m_pSlowIcon ||
        !m_pSlowCount || !m_pDistancePrompt)
        return false;

    m_pScoreLabel->setAnchorPoint({0.f, 1.f});
    m_pScoreLabel->setPosition(CDisplay::left + 0.05f * w, CDisplay::top - 10.f);
    addChild(m_pScoreLabel);
    // An anchor above the box pushes the label down by a fifth of its height, 8 units for 40. The
    // right edge stays put, so a longer distance grows to the left.
    m_pDistanceLabel->setAnchorPoint({1.f, 1.2f});
    m_pDistanceLabel->setPosition(CDisplay::right, CDisplay::top);
    addChild(m_pDistanceLabel);
    m_pGoldLabel->setAnchorPoint({0.f, 1.f});
    // The score starts 10 units below the top and its cells are 38 high, so it ends at 48 and the
    // gold begins 2 units under it.
    m_pGoldLabel->setPosition(CDisplay::left, CDisplay::top - 50.f);
    addChild(m_pGoldLabel);

    // The anchor lies outside the icon, which leaves a margin of a fifth of its size to both
    // edges: an icon 100 wide starts 20 units from the left.
    m_pSkillIcon->setAnchorPoint({-0.2f, -0.2f});
    m_pSkillIcon->setPosition(CDisplay::left, CDisplay::bottom);
    // Lets the count fade together with its icon when step makes the icon see-through.
    m_pSkillIcon->setCascadeOpacityEnabled(true);
    addChild(m_pSkillIcon);
    m_pSkillCount->setAnchorPoint({0.f, -0.1f});
    // The count is the icon's child, so this is the icon's own right edge; more digits extend away
    // from it.
    m_pSkillCount->setPosition(m_pSkillIcon->getContentSize().width, 0.f);
    m_pSkillIcon->addChild(m_pSkillCount);

    m_pSlowIcon->setAnchorPoint({1.2f, -0.2f});
    m_pSlowIcon->setPosition(CDisplay::right, CDisplay::bottom);
    m_pSlowIcon->setCascadeOpacityEnabled(true);
    addChild(m_pSlowIcon);
    // Mirrors the skill count: the right end is fixed at the icon's left edge and more digits
    // extend to the left.
    m_pSlowCount->setAnchorPoint({1.f, -0.1f});
    m_pSlowCount->setPosition(0.f, 0.f);
    m_pSlowIcon->addChild(m_pSlowCount);

    m_pDistancePrompt->setAnchorPoint({0.5f, 0.5f});
    m_pDistancePrompt->setPosition(CDisplay::cx, CDisplay::cy);
    m_pDistancePrompt->setVisible(false);
    addChild(m_pDistancePrompt);
    // Takes 0.5 + 1 + 0.5 = 2 s and ends hidden. The member holds a reference because the action
    // is not run until the first milestone, and is then used for each one.
    m_pDistanceFade = zen::Sequence::create(zen::FadeIn::create(0.5f), zen::DelayTime::create(1.f),
                                            zen::FadeOut::create(0.5f), zen::Hide::create());

    for (int i = 0; i < kPropBarCount; ++i) {
        zen::Sprite* back = zen::Sprite::createWithSpriteFrameName("prop_prog_bkg.png");
        zen::ProgressTimer* bar = back ? zen::ProgressTimer::create(back) : nullptr;
        zen::Sprite* icon = zen::Sprite::createWithSpriteFrameName(kBarIcons[i]);
        if (!bar || !icon)
            return false;
        bar->setOpacity(100);
        icon->setAnchorPoint({0.f, 0.f});
        icon->setPosition(0.f, 0.f);
        // The negative z puts the icon behind the bar's own drawing.
        bar->addChild(icon, -1);
        bar->setAnchorPoint({1.2f, 0.5f});
        // Only shown by setPropProgress; layoutPropBars gives it a position once it is active.
        bar->setVisible(false);
        addChild(bar);
        m_aPropBars[i] = bar;
    }
    // setPropProgress never lists a bar twice, so the list cannot outgrow this.
    m_vActiveBars.reserve(kPropBarCount);
    return true;
}

zen::ProgressTimer* CHudLayer::getPropBar(PropProgType type) const
{
    const int i = static_cast<int>(type);
    return i >= 0 && i < kPropBarCount ? m_aPropBars[i] : nullptr;
}

void CHudLayer::step(float)
{
    CObjectManager* manager = CObjectManager::sharedManager();
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    char text[32];

    std::snprintf(text, sizeof text, "%d", manager->getScore());
    setText(m_pScoreLabel, text);
    // The cast drops the fraction: 1234.9 is shown as 1234.
    std::snprintf(text, sizeof text, "%d:;", static_cast<int>(manager->getDistance()));
    setText(m_pDistanceLabel, text);
    std::snprintf(text, sizeof text, ":;%d", manager->getGold());
    setText(m_pGoldLabel, text);

    // The figure is the stock in the archive, not the uses left in this run. With 5 in stock and
    // no use left, the icon shows 5 but is grey.
    std::snprintf(text, sizeof text, "%d", archive->getConsumePropCount(CONSUME_LIGHT));
    setText(m_pSkillCount, text);
    std::snprintf(text, sizeof text, "%d", archive->getConsumePropCount(CONSUME_DECELERATE));
    setText(m_pSlowCount, text);

    // A gesture fires only with a use left in the run and a prop in stock, so an icon looks
    // ready only when both are there.
    const bool skillReady = manager->getSkillUses() >= 1 && archive->getConsumePropCount(CONSUME_LIGHT) >= 1;
    const bool slowReady = manager->getSlowUses() >= 1 && archive->getConsumePropCount(CONSUME_DECELERATE) >= 1;
    m_pSkillIcon->setColor(skillReady ? kIconReady : kIconSpent);
    m_pSlowIcon->setColor(slowReady ? kIconReady : kIconSpent);
    // The corner buttons sit where the hero flies at the screen's edges: over the hero they turn
    // see-through, so the player still sees what hits it.
    const zen::Rect hero = heroOnScreen(manager);
    // The opacity is set on each step, so an icon turns opaque again as soon as the hero leaves it
    // or is hidden.
    for (zen::Sprite* icon : {m_pSkillIcon, m_pSlowIcon})
        icon->setOpacity(hero.size.width > 0.f && boxOnScreen(icon).intersectsRect(hero) ? kIconOverHero : 255);

    layoutPropBars();
    stepPrompts();
}

void CHudLayer::layoutPropBars()
{
    // A bar hides itself when it is full; it leaves the list here, and the ones below move up.
    m_vActiveBars.erase(std::remove_if(m_vActiveBars.begin(), m_vActiveBars.end(),
                                       [](zen::ProgressTimer* bar) { return !bar->isVisible(); }),
                        m_vActiveBars.end());
    // The first bar sits 40 % of the screen height below the top and each next one 75 units lower,
    // so the third is 150 below the first. The newest is at the front, so a new effect pushes the
    // older bars down.
    for (std::size_t n = 0; n < m_vActiveBars.size(); ++n)
        m_vActiveBars[n]->setPosition(CDisplay::right, CDisplay::top - 0.4f * CDisplay::height -
                                                           kPropBarSpacing * static_cast<float>(n));
}

// Animates only the head of the queue; the others already stand on the layer at their start
// position, half transparent. A full show takes 0.2 s in, 0.5 s of waiting and 0.2 s out, 0.9 s in
// all, but only the first 0.2 s are guaranteed when another notice waits.
void CHudLayer::stepPrompts()
{
    // A waiting notice cuts short the one that has finished fading in.
    if (m_dqPrompts.size() >= 2 && m_dqPrompts.front()->getTag() == kNoticeFadedIn) {
        // m_vNotices still holds the sprite, so it stays available for reuse after leaving the
        // queue.
        m_dqPrompts.front()->removeFromParent();
        m_dqPrompts.pop_front();
    }
    // No parent means the animation has run to its RemoveSelf. Dropping it before the head is read
    // lets the next notice start in this same step.
    if (!m_dqPrompts.empty() && !m_dqPrompts.front()->getParent())
        m_dqPrompts.pop_front();
    if (m_dqPrompts.empty())
        return;

    zen::Sprite* head = m_dqPrompts.front().get();
    if (head->getTag() != kNoticeNew)
        return;
    head->setTag(kNoticeAnimating);
    const float y = head->getPositionY();
    const float w = CDisplay::width;
    Notice* notice = noticeOf(head);
    // The moves have absolute targets with the height built in, so a kept animation fits only a
    // notice at that same height; otherwise it is built anew.
    if (notice && notice->show && notice->showY == y) {
        head->runAction(notice->show.get());
        return;
    }
    // The fade-in marks the notice by its tag rather than through a callback on this layer: the
    // animation is kept with the notice, and a callback would make it hold the layer for ever.
    zen::Action* show = zen::Sequence::create(
        zen::Spawn::create(zen::FadeTo::create(0.2f, 255),
                           zen::EaseBackOut::create(zen::MoveTo::create(0.2f, {CDisplay::cx + 0.15f * w, y}))),
        zen::SetTag::create(kNoticeFadedIn), zen::DelayTime::create(0.5f),
        zen::Spawn::create(zen::FadeOut::create(0.2f),
                           zen::EaseBackIn::create(zen::MoveTo::create(0.2f, {CDisplay::cx + 0.2f * w, y}))),
        zen::RemoveSelf::create());
    if (notice) {
        notice->show = show;
        notice->showY = y;
    }
    head->runAction(show);
}

// Gives null when each kept notice of this kind is still in use, for example when a prop is used
// again while its notice shows; the caller then makes another. The pointer leads into m_vNotices
// and must not be held across a push_back.
CHudLayer::Notice* CHudLayer::freeNotice(int mark)
{
    for (Notice& notice : m_vNotices) {
        if (notice.mark != mark || notice.sprite->getParent())
            continue;
        // A notice that removed itself this frame is still queued until the next step drops it.
        const bool queued = std::any_of(m_dqPrompts.begin(), m_dqPrompts.end(),
                                        [&](const zen::RefPtr<zen::Sprite>& s) { return s == notice.sprite; });
        if (!queued)
            return &notice;
    }
    return nullptr;
}

CHudLayer::Notice* CHudLayer::noticeOf(const zen::Sprite* sprite)
{
    for (Notice& notice : m_vNotices)
        if (notice.sprite.get() == sprite)
            return &notice;
    return nullptr;
}

void CHudLayer::onPause(zen::Ref*)
{
    CPlatformUtil::sharedInstance()->playEffect("sound/touch.ogg");
    CGameLayer* game = CObjectManager::sharedManager()->getGameLayer();
    if (game)
        game->togglePause();
    // Only a press that paused the run holds the bars. One that continued it has resumed them,
    // and one during an offer (the run frozen already) pauses nothing but the sound: the rescue
    // that follows resumes the run without the bars, which would then stay on screen for good.
    if (game && !game->isPausedByUser())
        return;
    // Each fill is an action of its own bar, so the bars are paused one by one.
    for (zen::ProgressTimer* bar : m_vActiveBars)
        bar->pauseSchedulerAndActions();
}

// A paused bar cannot reach the Hide at the end of its fill, so it is still visible and still
// listed here.
void CHudLayer::resume()
{
    for (zen::ProgressTimer* bar : m_vActiveBars)
        bar->resumeSchedulerAndActions();
}

void CHudLayer::setPropProgress(PropProgType type, float duration)
{
    zen::ProgressTimer* bar = getPropBar(type);
    if (!bar)
        return;
    // A renewed effect keeps its place in the list; only a bar that was not listed goes to the
    // front.
    if (std::find(m_vActiveBars.begin(), m_vActiveBars.end(), bar) == m_vActiveBars.end())
        m_vActiveBars.insert(m_vActiveBars.begin(), bar);
    // Visible also when renewed: a bar that hid itself this very frame is still in the list.
    bar->setVisible(true);
    // Ends the earlier fill, which may be the very action that is run again below.
    bar->stopAllActions();
    bar->setPercentage(0.f);
    // The index is in range here, because getPropBar gave null for other types.
    BarFill& fill = m_aBarFills[static_cast<int>(type)];
    // The duration is fixed inside the action: renewing with 8 s after 8 s reuses it, 10 s builds
    // another.
    if (!fill.action || fill.duration != duration) {
        fill.action = zen::Sequence::create(zen::ProgressTo::create(duration, 100.f), zen::Hide::create());
        fill.duration = duration;
    }
    bar->runAction(fill.action.get());
}

void CHudLayer::propConsumePrompt(PropUseTipMark mark)
{
    char name[32];
    // Picture numbers start at 1, so mark 0 uses use_prop_1.png.
    std::snprintf(name, sizeof name, "use_prop_%d.png", static_cast<int>(mark) + 1);
    if (!zen::SpriteFrameCache::instance().hasFrame(name))
        return;
    zen::Sprite* notice = nullptr;
    if (Notice* kept = freeNotice(static_cast<int>(mark))) {
        notice = kept->sprite.get();
    } else {
        notice = zen::Sprite::createWithSpriteFrameName(name);
        if (!notice)
            return;
        // The animation stays null until stepPrompts first shows this notice and builds it.
        m_vNotices.push_back(Notice{notice, static_cast<int>(mark), nullptr, 0});
    }
    // A reused notice comes back faded and moved by its last show, so position, opacity and tag
    // are all reset.
    notice->setPosition(CDisplay::cx + 0.2f * CDisplay::width, CDisplay::bottom + 0.3f * CDisplay::height);
    notice->setOpacity(150);
    notice->setTag(kNoticeNew);
    // A queued notice needs a parent, because stepPrompts takes one without a parent for finished
    // and drops it.
    addChild(notice);
    m_dqPrompts.emplace_back(notice);
}

void CHudLayer::distancePrompt(int distance)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:;", distance);
    m_pDistancePrompt->setString(text);
    // The same action object is run each time, so a milestone that arrives within the 2 s of the
    // last one must stop it first and start over.
    m_pDistancePrompt->stopAllActions();
    m_pDistancePrompt->setVisible(true);
    m_pDistancePrompt->setOpacity(0);
    m_pDistancePrompt->runAction(m_pDistanceFade.get());
}

// Two independent animations are started together: the banner takes 0.2 + 0.8 + 0.2 = 1.2 s, and
// the card waits just that long before it comes in. A missing banner picture does not keep the
// card from showing.
void CHudLayer::bossKilledPrompt(int score, int rank)
{
    const float y = CDisplay::cy + 0.1f * CDisplay::height;

    if (zen::Sprite* banner = zen::Sprite::createWithSpriteFrameName("boss_kill.png")) {
        const float bw = banner->getContentSize().width;
        // Positions refer to the right edge: at the screen's left the banner is just outside, at
        // the centre plus half its width it is centred, and at the right plus its full width it is
        // outside again.
        banner->setAnchorPoint({1.f, 0.5f});
        banner->setPosition(CDisplay::left, y);
        addChild(banner);
        banner->runAction(zen::Sequence::create(
            zen::MoveTo::create(0.2f, {CDisplay::cx + 0.5f * bw, y}), zen::DelayTime::create(0.8f),
            zen::MoveTo::create(0.2f, {CDisplay::right + bw, y}), zen::RemoveSelf::create()));
    }

    // Each part is made only if the one before it exists, so the single test of scoreLabel covers
    // all three.
    zen::Sprite* card = zen::Sprite::createWithSpriteFrameName("rank_background.png");
    char name[32];
    std::snprintf(name, sizeof name, "boss_rank_%d.png", rank);
    zen::Sprite* rankPicture = card ? zen::Sprite::createWithSpriteFrameName(name) : nullptr;
    char text[32];
    std::snprintf(text, sizeof text, " :%d", score);
    zen::LabelFixedWidth* scoreLabel = rankPicture ? makeLabel(text, "game/ui/boss_score.png", 32, 36) : nullptr;
    if (!scoreLabel)
        return;
    const zen::Size size = card->getContentSize();
    const zen::Vec2 centre{0.5f * size.width, 0.5f * size.height};
    // The rank ends and the score begins at the card's centre, so they meet there whatever their
    // widths.
    rankPicture->setAnchorPoint({1.f, 0.5f});
    rankPicture->setPosition(centre);
    card->addChild(rankPicture);
    scoreLabel->setAnchorPoint({0.f, 0.5f});
    scoreLabel->setPosition(centre);
    card->addChild(scoreLabel);
    card->setAnchorPoint({1.f, 0.5f});
    card->setPosition(CDisplay::left, y);
    card->setVisible(false);
    addChild(card);
    // Appears at 1.2 s, is centred at 1.4 s, rests for 1 s and is gone at 2.6 s.
    card->runAction(zen::Sequence::create(
        zen::DelayTime::create(1.2f), zen::Show::create(),
        zen::MoveTo::create(0.2f, {CDisplay::cx + 0.5f * size.width, y}), zen::DelayTime::create(1.f),
        zen::MoveTo::create(0.2f, {CDisplay::right + size.width, y}), zen::RemoveSelf::create()));
}
