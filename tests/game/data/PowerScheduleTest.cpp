// Power operations of the archive and the power schedule, against an injected clock.

#include "tests/support/ArchiveFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "game/data/CPowerSchedule.h"

using namespace zrtest;

// ---- Archive power operations ---------------------------------------------------------

class PowerOperations : public ArchiveTestBase {
protected:
    void SetUp() override
    {
        ArchiveTestBase::SetUp();
        archive->restoreArchive();
    }
};

// A stock of 6 counts as full. Only the step from 6 to 5 writes the time stamp, because the wait
// for a new point begins there; at 8 to 7 nothing is due yet, and at 5 to 4 a wait is already
// running.
TEST_F(PowerOperations, SpendingStampsTheTimeOnlyWhenTakenFromAFullStock)
{
    struct Case {
        int before;
        bool taken;
        int after;
        bool stamped;
    };
    for (Case c : {Case{6, true, 5, true}, Case{8, true, 7, false}, Case{5, true, 4, false}, Case{1, true, 0, false},
                   Case{0, false, 0, false}, Case{-2, false, -2, false}}) {
        SCOPED_TRACE(c.before);
        archive->setPower(c.before, false);
        archive->setLastUpdatePowerTime(123);
        EXPECT_EQ(archive->takeoutPower(), c.taken);
        EXPECT_EQ(archive->getPower(), c.after);
        EXPECT_EQ(archive->getLastUpdatePowerTime(), c.stamped ? kTestNow : 123);
    }
    EXPECT_FALSE(fileExists("archive.dat")) << "spending does not save";
}

// Without overflow the sum is held between 0 and 6, which also lowers a larger stock: 8 + 1 gives
// 6. With overflow only the int range limits it: 2147483600 + 100 would pass the largest int by 53
// and stops there.
TEST_F(PowerOperations, AddingClampsUnlessOverflowIsAllowed)
{
    struct Case {
        int before, amount;
        bool overflow;
        int after;
    };
    for (Case c : {Case{2, 3, false, 5}, Case{5, 7, false, 6}, Case{8, 1, false, 6}, Case{1, -4, false, 0},
                   Case{5, 7, true, 12}, Case{1, -4, true, -3}, Case{2147483600, 100, true, 2147483647}}) {
        SCOPED_TRACE(testing::Message() << c.before << " + " << c.amount);
        archive->setPower(c.before, false);
        archive->addPowerFromUpdate(c.amount, c.overflow, false);
        EXPECT_EQ(archive->getPower(), c.after);
    }
    EXPECT_FALSE(fileExists("archive.dat"));
    archive->addPowerFromUpdate(1, true, true);
    EXPECT_TRUE(fileExists("archive.dat"));
}

// A stock above 6 stays as it is, so 9 remains 9, while adding without overflow would cut it to 6.
TEST_F(PowerOperations, FillingTopsUpButNeverLowersAStock)
{
    for (auto [before, after] : {std::pair{0, 6}, std::pair{5, 6}, std::pair{6, 6}, std::pair{9, 9}}) {
        archive->setPower(before, false);
        archive->fillPower();
        EXPECT_EQ(archive->getPower(), after) << before;
        EXPECT_EQ(archive->isFullPower(), after > 5);
    }
}

TEST_F(PowerOperations, SettingWithSaveWritesTheArchive)
{
    archive->setPower(3, false);
    EXPECT_FALSE(fileExists("archive.dat"));
    archive->setPower(4, true);
    EXPECT_NE(savedArchiveText().find("\"power\":4,"), std::string::npos);
}

// ---- The schedule ---------------------------------------------------------------------

class PowerSchedule : public ArchiveTestBase {
protected:
    // The schedule works on the shared archive, so that one is restored here and used by the
    // helpers, rather than the fixture's `archive` member.
    void SetUp() override
    {
        ArchiveTestBase::SetUp();
        shared()->restoreArchive();
        scheduler = new zen::Scheduler();
        scheduler->release(); // the RefPtr holds the only reference
    }

    // Purging first takes the schedule's tick off the scheduler while that scheduler still exists,
    // and gives the next test a new schedule with an interval of 0.
    void TearDown() override
    {
        CPowerSchedule::purgeSchedule();
        ArchiveTestBase::TearDown();
    }

    static CArchiveUtil* shared() { return CArchiveUtil::sharedArchive(); }

    /// Sets the stock and the time stamp `secondsAgo` before now.
    void stock(int power, int secondsAgo)
    {
        shared()->setPower(power, false);
        shared()->setLastUpdatePowerTime(kTestNow - secondsAgo);
    }

    /// Lets `seconds` pass on the wall clock and the scheduler, one second per frame.
    void run(int seconds)
    {
        // The clock moves before the update, so the tick of each second already sees the new time.
        // In the other order a grant due after 480 s would come one frame late.
        for (int i = 0; i < seconds; ++i) {
            clock.advanceSeconds(1);
            scheduler->update(1.0f);
        }
    }

    std::string countdown() const
    {
        char text[32];
        CPowerSchedule::sharedSchedule()->getPowerTime(text, sizeof text);
        return text;
    }

    std::string savedPowerMembers() const
    {
        const zen::Json saved = json(savedArchiveText());
        return std::to_string(saved["data"]["power"].get<int>()) + " at " +
               std::to_string(saved["data"]["last_update_power_time"].get<long long>());
    }

    zen::RefPtr<zen::Scheduler> scheduler;
};

// A point takes 480 s, so 3600 s are worth seven points; 2 + 7 would be 9 and stops at 6. A full
// stock drops the remaining time, leaving the interval at 0 and no countdown.
TEST_F(PowerSchedule, AnHourAwayRefillsTheStockAtStart)
{
    stock(2, 3600);
    CPowerSchedule::sharedSchedule()->start(scheduler.get());
    EXPECT_EQ(shared()->getPower(), 6);
    EXPECT_EQ(CPowerSchedule::sharedSchedule()->getInterval(), 0);
    EXPECT_EQ(shared()->getLastUpdatePowerTime(), kTestNow);
    EXPECT_EQ(savedPowerMembers(), "6 at " + std::to_string(kTestNow));
    EXPECT_EQ(countdown(), " ");
}

// 1000 s hold two periods of 480 s and 40 s more: the stock goes from 3 to 5 and the interval
// keeps 40. The grant also moves the stamp to now, and the next point is measured from there.
TEST_F(PowerSchedule, TheNextPointComesAFullPeriodAfterAGrantWithARemainder)
{
    stock(3, 1000);
    CPowerSchedule::sharedSchedule()->start(scheduler.get());
    EXPECT_EQ(shared()->getPower(), 5);
    EXPECT_EQ(CPowerSchedule::sharedSchedule()->getInterval(), 40);
    EXPECT_EQ(shared()->getLastUpdatePowerTime(), kTestNow);
    EXPECT_EQ(savedPowerMembers(), "5 at " + std::to_string(kTestNow));

    run(440);
    EXPECT_EQ(shared()->getPower(), 5) << "the 40 s kept do not shorten the wait";
    run(39);
    EXPECT_EQ(shared()->getPower(), 5);
    run(1);
    EXPECT_EQ(shared()->getPower(), 6);
    EXPECT_EQ(shared()->getLastUpdatePowerTime(), kTestNow + 480);
}

TEST_F(PowerSchedule, SpendingFromAFullStockRestartsTheCountdown)
{
    stock(6, 5000);
    CPowerSchedule::sharedSchedule()->start(scheduler.get());
    EXPECT_EQ(countdown(), " ");

    // Going from 6 to 5 renews the 5000 s old stamp, which would otherwise be worth ten points;
    // resetInterval then starts the count anew. The four runs below add up to 480 s.
    ASSERT_TRUE(shared()->takeoutPower());
    CPowerSchedule::sharedSchedule()->resetInterval();
    EXPECT_EQ(countdown(), "8:00");
    run(1);
    EXPECT_EQ(countdown(), "7:59");
    run(418);
    EXPECT_EQ(countdown(), "1:01");
    run(60);
    EXPECT_EQ(countdown(), "0:01");
    EXPECT_EQ(shared()->getPower(), 5);
    run(1);
    EXPECT_EQ(shared()->getPower(), 6);
    EXPECT_EQ(countdown(), " ");
}

TEST_F(PowerSchedule, APurchasedStockAboveFullIsNeverTouched)
{
    stock(8, 100000);
    CPowerSchedule::sharedSchedule()->start(scheduler.get());
    run(1000);
    EXPECT_EQ(shared()->getPower(), 8);
    EXPECT_EQ(countdown(), " ");
    EXPECT_FALSE(fileExists("archive.dat"));

    ASSERT_TRUE(shared()->takeoutPower());
    EXPECT_EQ(shared()->getPower(), 7);
    EXPECT_EQ(shared()->getLastUpdatePowerTime(), kTestNow - 100000) << "no stamp from 8 to 7";
}

TEST_F(PowerSchedule, AClockSetBackBehindTheStampWaitsLonger)
{
    stock(2, -300); // the stamp lies 300 s in the future
    CPowerSchedule* schedule = CPowerSchedule::sharedSchedule();
    // A new schedule holds 0 until it is resumed or started, so the countdown first shows a full
    // period and ignores the stamp.
    EXPECT_EQ(schedule->getInterval(), 0);
    EXPECT_EQ(countdown(), "8:00");

    // Resuming takes the interval from the clock: now minus the stamp is -300, and 480 + 300 = 780
    // s reads as 13:00.
    schedule->resumeToForeground();
    EXPECT_EQ(schedule->getInterval(), -300);
    EXPECT_EQ(countdown(), "13:00");

    schedule->start(scheduler.get());
    // The point comes when the clock is 480 s past the stamp, that is after 780 s; the step run by
    // start does not bring it forward.
    run(779);
    EXPECT_EQ(shared()->getPower(), 2);
    run(1);
    EXPECT_EQ(shared()->getPower(), 3);
}

TEST_F(PowerSchedule, TicksEverySecondUntilStopped)
{
    stock(1, 0);
    CPowerSchedule* schedule = CPowerSchedule::sharedSchedule();
    schedule->start(scheduler.get());
    // This step is counted although the clock stands still, so the interval runs one ahead: 11
    // after ten seconds.
    EXPECT_EQ(schedule->getInterval(), 1) << "starting runs one step at once";
    run(10);
    EXPECT_EQ(schedule->getInterval(), 11);
    schedule->stop();
    run(10);
    EXPECT_EQ(schedule->getInterval(), 11);
    EXPECT_EQ(scheduler->timerCount(), 0u);
}

TEST_F(PowerSchedule, TheSingletonIsCreatedOnceAndPurgedWithItsTick)
{
    stock(1, 0);
    CPowerSchedule* first = CPowerSchedule::sharedSchedule();
    EXPECT_EQ(CPowerSchedule::sharedSchedule(), first);
    first->start(scheduler.get());
    EXPECT_EQ(scheduler->timerCount(), 1u);
    CPowerSchedule::purgeSchedule();
    EXPECT_EQ(scheduler->timerCount(), 0u);
    // Purging with no schedule left must be harmless, as TearDown does it once more after this
    // test.
    CPowerSchedule::purgeSchedule();
}

TEST_F(PowerSchedule, StartsOnTheDirectorsScheduler)
{
    stock(1, 0);
    zen::Scheduler* directorScheduler = zen::Director::getInstance()->getScheduler();
    // This scheduler may already carry timers, so the test compares with the count before. Purging
    // must take the tick off again, or it would stay behind for later tests.
    const size_t before = directorScheduler->timerCount();
    CPowerSchedule::sharedSchedule()->start();
    EXPECT_EQ(directorScheduler->timerCount(), before + 1);
    CPowerSchedule::purgeSchedule();
    EXPECT_EQ(directorScheduler->timerCount(), before);
}
