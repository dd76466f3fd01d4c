/*
 * Runs the missile warnings as a pool of sprites, and fades the layer's own colour for the boss
 * tint. warningLine takes the first parentless line, or makes one, resets it and attaches it
 * hidden; step then shows it, moves it and finally detaches it and asks the object manager for the
 * missile. Having a parent is the one mark of a line in use, and every method that walks m_vLines
 * relies on it.
 */
#include "game/scene/CBackStaticLayer.h"

#include <algorithm>
#include <climits>

#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/app/CDisplay.h"
#include "game/run/CObjectManager.h"
#include "game/run/CPlayer.h"

namespace {

// One full pulse takes 1 s: half a second down to a fifth of the width, half a second back.
constexpr float kPulseSeconds = 0.5f;
constexpr float kPulseScaleX = 0.2f;
// Fade times of the boss tint: 256/255 s in, 254/255 s out.
constexpr float kFadeInSeconds = 1.0039216f;
constexpr float kFadeOutSeconds = 0.9960784f;

} // namespace

CBackStaticLayer* CBackStaticLayer::create()
{
    return zen::createObject<CBackStaticLayer>();
}

bool CBackStaticLayer::init()
{
    return initWithColor(zen::Color4B{0, 0, 0, 0});
}

zen::Sprite* CBackStaticLayer::createWarningLine(float showDelay, float launchDelay)
{
    zen::Sprite* line = zen::Sprite::create("game/effect/warn_line.png");
    if (!line) {
        zen::log("The warning line picture is missing.");
        return nullptr;
    }
    if (zen::Texture2D* texture = line->getTexture()) {
        texture->setFilter(zen::TextureFilter::Linear);
        texture->setWrap(zen::TextureWrap::Repeat, zen::TextureWrap::Clamp);
    }
    // As tall as the screen whatever the picture's height; the picture repeats along the
    // texture's horizontal wrap only.
    line->setTextureRect(zen::Rect(0.f, 0.f, line->getContentSize().width, CDisplay::height));
    line->setBlendFunc(zen::BlendFunc::additive());
    WarningLine entry;
    entry.line = line;
    // Made once and rerun, so a warning costs no allocation once its line exists.
    entry.pulse = zen::RepeatForever::create(zen::Sequence::create(
        zen::ScaleTo::create(kPulseSeconds, kPulseScaleX, 1.f), zen::ScaleTo::create(kPulseSeconds, 1.f, 1.f)));
    entry.time.showDelay = showDelay;
    entry.time.launchDelay = launchDelay;
    // The stored RefPtrs keep line and pulse alive while the line has no parent, so it can be
    // detached and used again.
    m_vLines.push_back(entry);
    return line;
}

void CBackStaticLayer::warningLine(float x, bool follow, float delay)
{
    WarningLine* slot = nullptr;
    for (WarningLine& entry : m_vLines) {
        if (!entry.line->getParent()) {
            // A reused entry may still hold the negative timers of its last run; step would then
            // neither show the line nor launch.
            entry.time.showDelay = delay;
            entry.time.launchDelay = kLaunchDelay;
            slot = &entry;
            break;
        }
    }
    if (!slot) {
        if (!createWarningLine(delay, kLaunchDelay))
            return;
        // push_back may move the entries, so the pointer is taken only after the new line is in
        // the vector.
        slot = &m_vLines.back();
    }
    zen::Sprite* line = slot->line.get();

    line->setPosition(x, CDisplay::cy);
    line->setVisible(false);
    addChild(line, INT_MAX);
    line->setTag(follow ? 1 : 0);
    // The stored pulse is run again, so an earlier run is stopped first; the scale may have been
    // left in mid-pulse.
    line->stopAllActions();
    line->setScale(1.f);
    line->runAction(slot->pulse.get());
}

void CBackStaticLayer::step(float dt)
{
    CObjectManager* manager = CObjectManager::sharedManager();
    CPlayer* player = manager->getPlayer();
    if (!player)
        return;
    const float follow = static_cast<float>(manager->getCurStageData().missileRandFollowSpeed) * dt;
    // dt already carries the time scale; the timers take it once more, as the game always has.
    const float t = dt * manager->getTimeScale();
    const float heroX = player->getPositionX();

    for (WarningLine& entry : m_vLines) {
        zen::Sprite* line = entry.line.get();
        if (!line->getParent())
            continue;
        if (line->getTag() != 0) {
            const float x = line->getPositionX();
            // min and max stop the line at the hero instead of passing him: from 100 with a step
            // of 5 and the hero at 103 it lands on 103.
            line->setPositionX(heroX > x ? std::min(x + follow, heroX) : std::max(x - follow, heroX));
        }
        WarningTime& time = entry.time;
        // Negative means done. A delay of 0 still passes here, and the line shows in the first
        // step that takes time off; the launch timer starts counting one step later.
        if (time.showDelay >= 0) {
            time.showDelay -= t;
            if (time.showDelay < 0)
                line->setVisible(true);
        } else if (time.launchDelay >= 0) {
            time.launchDelay -= t;
            if (time.launchDelay < 0) {
                const bool followed = line->getTag() != 0;
                const float x = line->getPositionX();
                // Detaching frees the line for the next warning; the entry stays in m_vLines, so
                // the loop is not disturbed.
                line->removeFromParent();
                manager->launchMissile(x, !followed);
            }
        }
    }
}

void CBackStaticLayer::cleanAllLine()
{
    for (WarningLine& entry : m_vLines)
        if (entry.line->getParent())
            entry.line->removeFromParent();
}

void CBackStaticLayer::fadeIn()
{
    runAction(zen::FadeTo::create(kFadeInSeconds, kBossTintOpacity));
}

void CBackStaticLayer::fadeOut()
{
    runAction(zen::FadeTo::create(kFadeOutSeconds, 0));
}

void CBackStaticLayer::onPause()
{
    // Only the pulses are paused here; the countdowns advance in step alone.
    for (WarningLine& entry : m_vLines)
        if (entry.line->getParent())
            entry.line->pauseSchedulerAndActions();
}

void CBackStaticLayer::onResume()
{
    for (WarningLine& entry : m_vLines)
        if (entry.line->getParent())
            entry.line->resumeSchedulerAndActions();
}

int CBackStaticLayer::getLinesOnScreen() const
{
    int count = 0;
    for (const WarningLine& entry : m_vLines)
        if (entry.line->getParent())
            ++count;
    return count;
}
