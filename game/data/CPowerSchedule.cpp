/*
 * Regenerates power from two time sources: a counter stepped once per scheduler tick, and the wall
 * clock compared with the archive's stamp. The counter is cheap and drives the countdown text;
 * once it reaches a full period it is reloaded from the clock, which settles how many points are
 * granted. Each grant renews the stamp and saves the archive.
 */
#include "game/data/CPowerSchedule.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "game/data/CArchiveUtil.h"

CPowerSchedule* CPowerSchedule::m_pInstance = nullptr;
std::mutex CPowerSchedule::m_obMutex;

namespace {

// Whole seconds since the power time stamp, kept inside the int range.
int64_t secondsSinceStamp()
{
    const int64_t elapsed = zen::wallTimeSeconds() - CArchiveUtil::sharedArchive()->getLastUpdatePowerTime();
    // This clamp is what lets both callers cast the result to int without losing anything.
    return elapsed > INT_MAX ? INT_MAX : elapsed < INT_MIN ? INT_MIN : elapsed;
}

} // namespace

CPowerSchedule::CPowerSchedule()
{
    resetInterval();
}

CPowerSchedule::~CPowerSchedule()
{
    stop();
}

CPowerSchedule* CPowerSchedule::sharedSchedule()
{
    std::lock_guard<std::mutex> lock(m_obMutex);
    if (!m_pInstance)
        m_pInstance = new CPowerSchedule();
    return m_pInstance;
}

void CPowerSchedule::purgeSchedule()
{
    std::lock_guard<std::mutex> lock(m_obMutex);
    if (m_pInstance) {
        // Unregistering comes first, while the object is still held; a later sharedSchedule()
        // builds a new one.
        m_pInstance->stop();
        m_pInstance->release();
        m_pInstance = nullptr;
    }
}

void CPowerSchedule::start()
{
    start(zen::Director::getInstance()->getScheduler());
}

void CPowerSchedule::start(zen::Scheduler* scheduler)
{
    // Must run before m_pScheduler is replaced, or the tick on the previous scheduler could no
    // longer be unregistered.
    stop();
    m_pScheduler = scheduler;
    if (m_pScheduler)
        m_pScheduler->schedule(this, zen::toSelSchedule(&CPowerSchedule::stepPower), 1.0f,
                               zen::Scheduler::kRepeatForever, 0.0f, false);
    // Time spent with the application closed is granted at once.
    stepPower(0);
}

void CPowerSchedule::stop()
{
    if (m_pScheduler)
        m_pScheduler->unschedule(this, zen::toSelSchedule(&CPowerSchedule::stepPower));
    m_pScheduler = nullptr;
}

void CPowerSchedule::stepPower(float)
{
    CArchiveUtil* archive = CArchiveUtil::sharedArchive();
    if (archive->isFullPower())
        return;
    // Incrementing past INT_MAX would be signed overflow, so the counter stays there.
    if (interval < INT_MAX)
        ++interval;
    // The count only decides when to look at the wall clock; the clock decides what is due.
    if (interval > kRegenerationPeriod - 1)
        resetInterval();
    // The reload can lower the counter: 480 ticks against 470 s on the clock leave 470, so nothing
    // is granted yet.
    if (interval < kRegenerationPeriod)
        return;

    // One step can grant several points: 1000 s away gives 1000 / 480 = 2.
    const int points = interval / kRegenerationPeriod;
    archive->addPowerFromUpdate(points, false, false);
    if (archive->isFullPower())
        interval = 0;
    else
        interval -= points * kRegenerationPeriod;
    archive->setLastUpdatePowerTime(zen::wallTimeSeconds());
    archive->saveArchive();
}

void CPowerSchedule::resetInterval()
{
    const int64_t elapsed = secondsSinceStamp();
    interval = elapsed < 0 ? 0 : static_cast<int>(elapsed);
}

void CPowerSchedule::resumeToForeground()
{
    // With the clock 60 s behind the stamp this gives -60, and getPowerTime shows 9:00 instead of
    // at most 8:00.
    interval = static_cast<int>(secondsSinceStamp());
}

void CPowerSchedule::getPowerTime(char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return;
    if (CArchiveUtil::sharedArchive()->isFullPower()) {
        std::snprintf(buffer, size, " ");
        return;
    }
    // 64-bit: a counter far in the negative (a clock set back) must not overflow.
    const int64_t left = static_cast<int64_t>(kRegenerationPeriod) - interval;
    std::snprintf(buffer, size, "%lld:%02lld", static_cast<long long>(left / 60), static_cast<long long>(left % 60));
}
