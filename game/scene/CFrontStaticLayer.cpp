/*
 * Draws what lies over the run: explosions and hits, the boss's warning and death, score pop-ups
 * and the marks that announce missiles. Short effects, score labels and marks are pooled: an entry
 * without a parent is free, and leaving the layer is what returns it. Most shows are action
 * sequences that run by themselves once started, but the marks are counted down by step, which
 * launches the missile when a mark's time is up. The layer is itself a white colour layer,
 * normally transparent, whose opacity serves as the flash after a boss's death.
 */
#include "game/scene/CFrontStaticLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/actions/Blink.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseExponentialOut.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/LabelFixedWidth.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/CDisplay.h"
#include "game/data/GameRandom.h"
#include "game/platform/CPlatformUtil.h"
#include "game/run/CBoss.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"
#include "game/run/FrameAnimation.h"
#include "game/ui/AnimateWithBlending.h"

namespace {

// Keeps the boss warning and the missile marks above the layer's other children.
constexpr int kTopZ = INT_MAX;
// Marks wait far off screen until they are placed.
constexpr float kParkedX = -2147483648.f;
constexpr float kScoreFadeSeconds = 1.f;
// Out of 255, so the flash starts at about 78% white.
constexpr uint8_t kFlashOpacity = 200;
constexpr float kFlashFadeSeconds = 5.f;

// Makes a new action on each call, because each mark keeps and replays its own.
zen::Action* blinkForever()
{
    return zen::RepeatForever::create(zen::Blink::create(1.f, 2));
}

} // namespace

CFrontStaticLayer* CFrontStaticLayer::create()
{
    return zen::createObject<CFrontStaticLayer>();
}

bool CFrontStaticLayer::init()
{
    // White with zero opacity: nothing shows until bossExplodeEnd raises the opacity for the
    // flash.
    if (!initWithColor(zen::Color4B{255, 255, 255, 0}))
        return false;

    struct AnimationSpec {
        zen::RefPtr<zen::Animation>* slot;
        const char* pattern;
        float delay;
    };
    // Pairs each animation member with its frame name pattern and the seconds per frame. One
    // pattern without frames fails init, so the effect methods can count on all five.
    const AnimationSpec animations[] = {
        {&m_pExplode, "explode_%d.png", 0.05f},          {&m_pActorDie, "actor_die_%d.png", 0.08f},
        {&m_pBossExplode, "boss_explode_%d.png", 0.08f}, {&m_pMonsterHit, "monster_hit_%d.png", 0.05f},
        {&m_pPetExplode, "pet_explo_%d.png", 0.03f},
    };
    for (const AnimationSpec& spec : animations) {
        zen::Animation* animation = createFrameAnimation(spec.pattern, spec.delay);
        if (!animation) {
            zen::log("An effect animation has no frame.");
            return false;
        }
        *spec.slot = animation;
    }

    m_pSpeedLine = zen::ParticleSystem::create("game/effect/speed_line.plist");
    if (!m_pSpeedLine)
        return false;
    m_pSpeedLine->setPosition(CDisplay::cx, CDisplay::cy);
    addChild(m_pSpeedLine);
    // Stopped at once so that it emits nothing until speedLine resets it.
    m_pSpeedLine->stopSystem();

    // Files are numbered from 1, the array from 0. A missing file fails init, which lets
    // bossExplodeEnd use every entry without a null test. The centre position is provisional, as
    // bossExplodeEnd moves the systems to the boss.
    for (int i = 0; i < kBossParticleCount; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "game/effect/boss/boss_explode_%d.plist", i + 1);
        zen::ParticleSystem* particle = zen::ParticleSystem::create(name);
        if (!particle)
            return false;
        particle->setPosition(CDisplay::cx, CDisplay::cy);
        addChild(particle);
        particle->stopSystem();
        m_aBossParticles[i] = particle;
    }
    return true;
}

zen::ParticleSystem* CFrontStaticLayer::getBossParticle(int i) const
{
    // An index out of range gives null instead of reading past the array.
    return i >= 0 && i < kBossParticleCount ? m_aBossParticles[i] : nullptr;
}

// ---- sprite effects ----------------------------------------------------------------------------

zen::Animation* CFrontStaticLayer::effectAnimation(Effect effect) const
{
    switch (effect) {
    case kEffectExplode:
        return m_pExplode.get();
    case kEffectBossExplode:
        return m_pBossExplode.get();
    case kEffectActorDie:
        return m_pActorDie.get();
    case kEffectMonsterHit:
        return m_pMonsterHit.get();
    case kEffectPetExplode:
        return m_pPetExplode.get();
    // An unknown value gives null, which makes playEffect return before it uses the value as a
    // pool index.
    default:
        return nullptr;
    }
}

// Takes a free sprite from the effect's pool or makes one, places it and runs its stored sequence.
// The sequence ends by removing the sprite from the layer, and that frees the slot. A pool
// therefore grows only to the largest number of such effects shown at one time.
void CFrontStaticLayer::playEffect(Effect effect, const zen::Point& p, float scale, float rotation)
{
    zen::Animation* animation = effectAnimation(effect);
    if (!animation)
        return;
    // Sparks and explosions come many times a second in a fight: a finished effect's sprite and
    // its action are played again instead of being made anew.
    std::vector<EffectSlot>& pool = m_aEffectPools[effect];
    EffectSlot* slot = nullptr;
    for (EffectSlot& candidate : pool) {
        // The pool's own reference keeps a sprite alive while it has no parent.
        if (!candidate.sprite->getParent()) {
            slot = &candidate;
            break;
        }
    }
    if (!slot) {
        EffectSlot made;
        made.sprite = zen::Sprite::create();
        // The pet explosion is blended normally, the other effects additively, which brightens
        // what lies behind them. The blend is fixed when the slot is made, which works because
        // each effect has its own pool.
        zen::FiniteTimeAction* play =
            effect == kEffectPetExplode
                ? static_cast<zen::FiniteTimeAction*>(AnimateWithBlending::create(animation, zen::BlendFunc::normal()))
                : static_cast<zen::FiniteTimeAction*>(AnimateWithBlending::createAdditive(animation));
        made.play = zen::Sequence::create(play, zen::RemoveSelf::create());
        // A half-made slot never enters the pool, so later searches need no null tests.
        if (!made.sprite || !made.play)
            return;
        pool.push_back(made);
        // Taken after push_back, which may move the vector's elements and would leave an earlier
        // pointer dangling.
        slot = &pool.back();
    }
    zen::Sprite* sprite = slot->sprite.get();
    // The first picture at once, so a reused sprite never shows the last picture of its previous play.
    if (!animation->getFrames().empty())
        sprite->setDisplayFrame(animation->getFrames()[0].frame.get());
    // Position, scale and rotation are all set again, since a reused sprite still carries those of
    // its last play.
    sprite->setPosition(p);
    sprite->setScale(scale);
    sprite->setRotation(rotation);
    // Having a parent again also marks the slot as busy.
    addChild(sprite);
    sprite->runAction(slot->play.get());
}

void CFrontStaticLayer::monsterExplode(const zen::Point& p)
{
    playEffect(kEffectExplode, p, 2.f, 0.f);
}

void CFrontStaticLayer::blastMonsterExplode(const zen::Point& p)
{
    // The random turn keeps neighbouring blasts from looking alike.
    playEffect(kEffectBossExplode, p, 2.f, randomFloatBetween(-180.f, 180.f));
}

void CFrontStaticLayer::actorExplode(const zen::Point& p)
{
    playEffect(kEffectActorDie, p, 2.f, 0.f);
}

void CFrontStaticLayer::missileExplode(const zen::Point& p)
{
    playEffect(kEffectBossExplode, p, 2.f, randomFloatBetween(-180.f, 180.f));
}

void CFrontStaticLayer::monsterHit(const zen::Point& p)
{
    // Drawn at its natural size, unlike the explosions at double size, and turned by a whole
    // number of degrees from 0 to 359.
    playEffect(kEffectMonsterHit, p, 1.f, static_cast<float>(randomIntBetween(0, 359)));
}

void CFrontStaticLayer::monsterHitPetExplodeBullet(const zen::Point& p)
{
    playEffect(kEffectPetExplode, p, 1.f, 0.f);
}

void CFrontStaticLayer::speedLine()
{
    // Restarts the system built in init. It is neither created nor removed here, so the pair
    // speedLine and endSpeedLine can be called any number of times.
    m_pSpeedLine->resetSystem();
}

void CFrontStaticLayer::endSpeedLine()
{
    m_pSpeedLine->stopSystem();
}

// ---- boss warning and death ------------------------------------------------------------------------

void CFrontStaticLayer::bossWarning(float t, int level, MonsterAttr attr)
{
    zen::LayerColor* shade = zen::LayerColor::create(zen::Color4B{0, 0, 0, 100});
    if (!shade)
        return;
    addChild(shade, kTopZ);
    // Band, title and tip share this height, a tenth of the screen above the centre.
    const float y = CDisplay::cy + 0.1f * CDisplay::height;

    if (zen::Sprite* mark = zen::Sprite::createWithSpriteFrameName("boss_warning_mark.png")) {
        mark->setPosition(CDisplay::cx, CDisplay::cy + 0.3f * CDisplay::height);
        shade->addChild(mark);
        mark->runAction(blinkForever());
    }

    if (zen::Sprite* back = zen::Sprite::create("game/effect/boss_warning_back.png")) {
        if (zen::Texture2D* texture = back->getTexture()) {
            // The rect set below is as wide as the screen. Where that exceeds the picture,
            // clamping repeats its edge pixels instead of tiling it.
            texture->setFilter(zen::TextureFilter::Linear);
            texture->setWrap(zen::TextureWrap::Clamp, zen::TextureWrap::Clamp);
        }
        back->setTextureRect(zen::Rect(0.f, 0.f, CDisplay::width, back->getContentSize().height));
        back->setAnchorPoint({0.f, 0.5f});
        // Starts just beyond the right edge, its anchor being on its left side, and slides left
        // across the screen.
        back->setPosition(CDisplay::right, y);
        shade->addChild(back);
        back->runAction(zen::Sequence::create(zen::MoveTo::create(0.2f, {CDisplay::left, y}), zen::DelayTime::create(t),
                                              zen::ScaleTo::create(0.3f, 1.f, 0.f)));
    }

    // Stays 0 when the title has no picture. The tip then starts at the left edge itself, since it
    // uses this width for its own start.
    float titleWidth = 0.f;
    if (zen::Sprite* title = zen::Sprite::createWithSpriteFrameName("boss_warning.png")) {
        titleWidth = title->getContentSize().width;
        title->setAnchorPoint({0.f, 0.5f});
        title->setPosition(CDisplay::left - titleWidth, y);
        shade->addChild(title);
        title->runAction(zen::Sequence::create(zen::EaseBackOut::create(zen::MoveTo::create(0.2f, {CDisplay::left, y})),
                                               zen::DelayTime::create(0.4f * t), zen::FadeOut::create(0.1f)));
    }

    char name[48];
    // Attribute values count from 0 and the pictures from 1, so value 2 uses
    // boss_warning_tip_3.png.
    std::snprintf(name, sizeof name, "boss_warning_tip_%d.png", static_cast<int>(attr) + 1);
    if (zen::Sprite* tip = zen::Sprite::createWithSpriteFrameName(name)) {
        const zen::Size size = tip->getContentSize();
        tip->setAnchorPoint({0.f, 0.5f});
        tip->setPosition(CDisplay::left - titleWidth, y);
        if (zen::Sprite* lv = zen::Sprite::createWithSpriteFrameName("boss_lv.png")) {
            lv->setAnchorPoint({0.f, 0.f});
            lv->setPosition(0.f, 0.f);
            tip->addChild(lv);
        }
        char text[16];
        // At least two digits: level 7 shows as 07.
        std::snprintf(text, sizeof text, "%02d", level);
        if (zen::LabelFixedWidth* label = zen::LabelFixedWidth::create(text, "game/effect/boss_warning_lv.png", 28, 30,
                                                                       '0')) {
            // Placed by fractions of the tip's size, so it keeps its place on the picture if that
            // is resized.
            label->setPosition(0.26f * size.width, 0.21f * size.height);
            tip->addChild(label);
        }
        shade->addChild(tip);
        // The first delay waits for the title to go. The second delay starts after the 0.2 s
        // slide, so the tip leaves at t + 0.2 s, when the band begins to fold.
        tip->runAction(zen::Sequence::create(
            zen::DelayTime::create(0.5f * t), zen::EaseBackOut::create(zen::MoveTo::create(0.2f, {CDisplay::left, y})),
            zen::DelayTime::create(0.5f * t), zen::MoveTo::create(0.1f, {CDisplay::right, y})));
    }

    // The fade starts at t + 0.3 s, once the tip is out, and ends together with the band's
    // folding. RemoveSelf must come last, as it takes the children with it.
    shade->runAction(zen::Sequence::create(zen::DelayTime::create(t + 0.3f), zen::FadeTo::create(0.2f, 0),
                                           zen::RemoveSelf::create()));
}

// Queues the whole death show at once: count explosions one after another, then three flashing
// lines. Nothing is polled later: delays inside the actions give the timing, and the third line's
// last step starts the particles and the flash. These sprites are made anew and not pooled,
// because each has its own delay.
void CFrontStaticLayer::bossExplode(const zen::Point& pos, const zen::Size& size, int count, float explodeInterval,
                                    float lineDelay, float lineInterval, float)
{
    // Kept for bossExplodeEnd, which runs later and may find no boss to ask.
    m_obBossExplodePos = pos;
    for (int k = 0; k < count; ++k) {
        zen::Sprite* sprite = zen::Sprite::create();
        if (!sprite)
            continue;
        sprite->setScale(2.f);
        sprite->setRotation(randomFloatBetween(-180.f, 180.f));
        // A signed distance along the random angle, so explosions stay within 35% of the boss's
        // width around pos: at most 70 away for a width of 200.
        const float dx = size.width * randomFloatBetween(-0.35f, 0.35f);
        // The angle is drawn in degrees' range but used as radians, as the game always has.
        const float angle = randomFloatBetween(-180.f, 180.f);
        sprite->setPosition(pos.x + dx * std::cos(angle), pos.y + dx * std::sin(angle));
        addChild(sprite);
        // With an interval of 0.1 s, the first explosion starts at once and the fifth after 0.4 s.
        sprite->runAction(zen::Sequence::create(zen::DelayTime::create(static_cast<float>(k) * explodeInterval),
                                                AnimateWithBlending::createAdditive(m_pBossExplode.get()),
                                                zen::RemoveSelf::create()));
    }

    struct LineSpec {
        float dx;
        float rotation;
        zen::Vec2 anchor;
    };
    // For each line: offset from pos in boss widths, rotation in degrees, and the anchor it turns
    // and grows around.
    const LineSpec lines[3] = {
        {0.f, 0.f, {0.5f, 0.5f}},
        {-0.3f, 30.f, {0.3f, 0.5f}},
        {0.8f, -15.f, {0.6f, 0.5f}},
    };
    for (int i = 0; i < 3; ++i) {
        zen::Sprite* line = zen::Sprite::create("game/effect/boss/line.png");
        if (!line)
            continue;
        line->setBlendFunc(zen::BlendFunc::additive());
        // Hidden through its delay, since the line already hangs in the layer at full picture
        // size. The Show step reveals it.
        line->setVisible(false);
        line->setAnchorPoint(lines[i].anchor);
        line->setPosition(pos.x + lines[i].dx * size.width, pos.y);
        line->setRotation(lines[i].rotation);
        addChild(line);
        // At least 1, so that an empty picture cannot cause a division by zero.
        const float lineWidth = std::max(1.f, line->getContentSize().width);
        // Three screen widths long, so the line still crosses the screen when it is tilted or off
        // centre: a 160 wide picture on a 480 wide screen is scaled by 9.
        const float scaleX = 3.f * CDisplay::width / lineWidth;
        // Each line stretches for 0.2 s and thins to a fifth of its height in 0.1 s. With
        // lineDelay 1 and lineInterval 0.5, the third starts at 2.0 s and ends at 2.3 s.
        std::vector<zen::FiniteTimeAction*> steps{
            zen::DelayTime::create(lineDelay + static_cast<float>(i) * lineInterval), zen::Show::create(),
            zen::ScaleTo::create(0.2f, scaleX, 1.f), zen::ScaleTo::create(0.1f, scaleX, 0.2f)};
        // Goes in before RemoveSelf, so the callback runs while the line is still in the layer.
        if (i == 2)
            steps.push_back(zen::CallFuncN::create(this, &CFrontStaticLayer::onLastLineDone));
        steps.push_back(zen::RemoveSelf::create());
        line->runAction(zen::Sequence::create(steps));
    }
}

void CFrontStaticLayer::onLastLineDone(zen::Node*)
{
    bossExplodeEnd();
}

// Fires all boss particle systems at the boss's present position, or at the stored one when there
// is no boss, and starts the white flash.
void CFrontStaticLayer::bossExplodeEnd()
{
    CBoss* boss = CObjectManager::sharedManager()->getBoss();
    const zen::Point at = boss ? boss->getPosition() : m_obBossExplodePos;
    for (zen::ParticleSystem* particle : m_aBossParticles) {
        particle->setPosition(at);
        particle->resetSystem();
    }
    // Ends a fade still running from an earlier flash, which would otherwise go on changing the
    // opacity alongside the new one.
    stopAllActions();
    setOpacity(kFlashOpacity);
    // The exponential ease drops most of the white early and lets the rest linger over the 5 s.
    runAction(zen::EaseExponentialOut::create(zen::FadeTo::create(kFlashFadeSeconds, 0)));
}

// ---- score pop-ups -----------------------------------------------------------------------------------

zen::LabelFixedWidth* CFrontStaticLayer::freeLabel(std::vector<zen::RefPtr<zen::LabelFixedWidth>>& labels,
                                                   std::vector<zen::RefPtr<zen::Action>>& fades, const char* font,
                                                   int glyphWidth, int glyphHeight, zen::Action** fade)
{
    // Labels and fades are parallel lists: fades[i] belongs to labels[i], so they must grow
    // together and keep the same order. A label without a parent has finished its fade.
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i]->getParent()) {
            *fade = fades[i].get();
            return labels[i].get();
        }
    }
    zen::LabelFixedWidth* label = zen::LabelFixedWidth::create("0", font, glyphWidth, glyphHeight, '0');
    zen::Action* made = zen::Sequence::create(zen::FadeOut::create(kScoreFadeSeconds), zen::RemoveSelf::create());
    // Checked before either list grows, so a failure leaves the two in step. The caller gets null
    // and shows nothing.
    if (!label || !made)
        return nullptr;
    labels.emplace_back(label);
    fades.emplace_back(made);
    *fade = made;
    return label;
}

// Shows the score at pos and, for a multiplier of 1 or more, a second label above it. Each fades
// out in a second and then removes itself, which frees it for the next call.
void CFrontStaticLayer::showMonsterScore(int multiplier, int score, const zen::Point& pos)
{
    char text[32];
    zen::Action* fade = nullptr;
    if (multiplier >= 1) {
        if (zen::LabelFixedWidth* label = freeLabel(m_vMultLabels, m_vMultFades, "game/ui/score_num_mult.png", 20, 28,
                                                    &fade)) {
            // The colon follows 9 in ASCII, so in a font that starts at 0 it selects the eleventh
            // glyph, drawn before the number.
            std::snprintf(text, sizeof text, ":%d", multiplier);
            label->setString(text);
            label->setPosition(pos.x, pos.y + label->getContentSize().height);
            // The last fade left a reused label at opacity 0, so without this it would stay
            // invisible.
            label->setOpacity(255);
            addChild(label);
            label->runAction(fade);
        }
    }
    if (zen::LabelFixedWidth* label = freeLabel(m_vScoreLabels, m_vScoreFades, "game/ui/score_num.png", 18, 26,
                                                &fade)) {
        std::snprintf(text, sizeof text, "%d", score);
        label->setString(text);
        label->setPosition(pos);
        label->setOpacity(255);
        addChild(label);
        label->runAction(fade);
    }
}

// ---- warning marks -----------------------------------------------------------------------------------

void CFrontStaticLayer::warningMark(float x, bool follow, float delay)
{
    zen::Sprite* mark = nullptr;
    for (WarningMark& entry : m_vMarks) {
        if (!entry.mark->getParent()) {
            // Both timers of a reused mark have run below zero or were cut short, so both are set
            // afresh.
            entry.time.showDelay = delay;
            entry.time.launchDelay = kLaunchDelay;
            mark = entry.mark.get();
            break;
        }
    }
    if (!mark) {
        // Reached only when every pooled mark is in use.
        mark = zen::Sprite::create("game/effect/warn_mark.png");
        if (!mark) {
            zen::log("The warning mark picture is missing.");
            return;
        }
        mark->setPosition(kParkedX, 0.9f * CDisplay::top);
        mark->setTag(0);
        WarningMark entry;
        entry.mark = mark;
        entry.blink = blinkForever();
        entry.time.showDelay = delay;
        entry.time.launchDelay = kLaunchDelay;
        m_vMarks.push_back(entry);
    }
    mark->setPosition(x, CDisplay::bottom + 0.9f * CDisplay::height);
    // step makes it visible when showDelay runs out.
    mark->setVisible(false);
    addChild(mark, kTopZ);
    // Clears any blink left from the last use, as step will run it again.
    mark->stopAllActions();
    // The tag is the follow flag: step reads it to move the mark and to launch, cleanAllMark to
    // decide whether the mark counts in the wave.
    mark->setTag(follow ? 1 : 0);
}

// Moves the following marks and advances each mark through two phases, hidden and blinking. A
// timer below zero means that its phase is over. Without a hero nothing moves or counts down.
void CFrontStaticLayer::step(float dt)
{
    CObjectManager* manager = CObjectManager::sharedManager();
    CPlayer* player = manager->getPlayer();
    if (!player)
        return;
    // Uses plain dt, while the timers use dt times the time scale: at a scale of 0.5 the countdown
    // takes twice as long, but the marks follow as fast as before.
    const float follow = static_cast<float>(manager->getCurStageData().missileRandFollowSpeed) * dt;
    const float t = dt * manager->getTimeScale();
    const float heroX = player->getPositionX();

    for (WarningMark& entry : m_vMarks) {
        zen::Sprite* mark = entry.mark.get();
        if (!mark->getParent())
            continue;
        if (mark->getTag() != 0) {
            const float x = mark->getPositionX();
            // Stops at the hero instead of overshooting: from x = 100 with a step of 5, a hero at
            // 103 gives 103, and a hero at 120 gives 105.
            mark->setPositionX(heroX > x ? std::min(x + follow, heroX) : std::max(x - follow, heroX));
        }
        WarningTime& time = entry.time;
        // Zero still counts as waiting, so a mark with no delay appears on the first step in which
        // time passes. The launch countdown begins a step later, because the two phases are
        // branches of one test.
        if (time.showDelay >= 0) {
            time.showDelay -= t;
            if (time.showDelay < 0) {
                mark->setVisible(true);
                mark->runAction(entry.blink.get());
                CPlatformUtil::sharedInstance()->playEffect("sound/alert_big.ogg");
            }
        } else if (time.launchDelay >= 0) {
            time.launchDelay -= t;
            if (time.launchDelay < 0) {
                // Flag and position are read before the mark is freed, and the missile starts from
                // where the mark ended up, not from where it was first placed.
                const bool followed = mark->getTag() != 0;
                const float x = mark->getPositionX();
                mark->removeFromParent();
                // The second argument is true for a mark that stood still, the same marks that
                // cleanAllMark counts in the wave.
                manager->launchMissile(x, !followed);
            }
        }
    }
}

// Takes all marks off without launching their missiles. The sprites stay in the pool for reuse.
void CFrontStaticLayer::cleanAllMark()
{
    CObjectManager* manager = CObjectManager::sharedManager();
    for (WarningMark& entry : m_vMarks) {
        if (!entry.mark->getParent())
            continue;
        // The missile this mark stood for will not come, so it no longer holds the wave back.
        if (entry.mark->getTag() == 0)
            manager->setWaveCountDown(manager->getWaveCountDown() - 1);
        entry.mark->removeFromParent();
    }
}

// Freezes the blinking only. The countdown lives in step, so it halts just when step is no longer
// called.
void CFrontStaticLayer::onPause()
{
    for (WarningMark& entry : m_vMarks)
        if (entry.mark->getParent())
            entry.mark->pauseSchedulerAndActions();
}

void CFrontStaticLayer::onResume()
{
    // Free marks are skipped, as in onPause, so the two calls act on the same set as long as no
    // mark comes or goes between them.
    for (WarningMark& entry : m_vMarks)
        if (entry.mark->getParent())
            entry.mark->resumeSchedulerAndActions();
}

// Counts marks in the layer, including those still hidden in their show delay, so it can exceed
// what the player sees.
int CFrontStaticLayer::getMarksOnScreen() const
{
    int count = 0;
    for (const WarningMark& entry : m_vMarks)
        if (entry.mark->getParent())
            ++count;
    return count;
}
