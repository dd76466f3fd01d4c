// ZEN_ASSERT: the debug form aborts with the sentence, the release form logs it and refuses.
#include "engine/base/Assert.h"
#include "engine/base/Log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks the assertion macros by what they return, what they log and whether the process dies. The
// fixture puts its own sink in the log, so a refused condition leaves a line in lines, and takes
// the sink out afterwards because it captures the fixture. Conditions run through counted() show
// that a form evaluates its condition once. The last test follows NDEBUG, so a build runs just one
// of its two branches.
class AssertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zen::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { zen::setLogSink(nullptr); }

    std::vector<std::string> lines;
};

// Counts how often the condition is evaluated.
bool counted(int& evaluations, bool value)
{
    ++evaluations;
    return value;
}

TEST_F(AssertTest, ReleaseFormPassesAHoldingConditionSilently)
{
    int evaluations = 0;
    EXPECT_TRUE(ZEN_ASSERT_RELEASE(counted(evaluations, true), "Never written."));
    EXPECT_EQ(evaluations, 1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(AssertTest, ReleaseFormLogsTheSentenceWithItsPlaceAndRefuses)
{
    int evaluations = 0;
    // __LINE__ + 1 is the line of the macro below; keep the two adjacent, or the expected place is
    // wrong.
    const int line = __LINE__ + 1;
    const bool allowed = ZEN_ASSERT_RELEASE(counted(evaluations, false), "A node can have only one parent.");
    EXPECT_FALSE(allowed);
    EXPECT_EQ(evaluations, 1) << "the condition is evaluated once";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "A node can have only one parent. (AssertTest.cpp:" + std::to_string(line) + ")");
}

TEST_F(AssertTest, ReleaseFormLetsTheCallerReturnEarly)
{
    int reached = 0;
    auto guarded = [&](bool ok) {
        if (!ZEN_ASSERT_RELEASE(ok, "The guard refused."))
            return;
        ++reached;
    };
    guarded(false);
    guarded(true);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(AssertTest, DebugFormPassesAHoldingCondition)
{
    int evaluations = 0;
    EXPECT_TRUE(ZEN_ASSERT_DEBUG(counted(evaluations, true), "Never written."));
    EXPECT_EQ(evaluations, 1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(AssertTest, DebugFormAbortsWithTheSentenceAndItsPlace)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so its abort does not end the test run. The expected
    // text is a regular expression, hence the escaped dots and brackets.
    EXPECT_DEATH(ZEN_ASSERT_DEBUG(1 + 1 == 3, "A body cannot be created while the world steps."),
                 "Assertion failed: A body cannot be created while the world steps\\. \\(AssertTest\\.cpp:[0-9]+\\)");
}

TEST_F(AssertTest, TheBuildChoosesTheFormByNdebug)
{
#ifdef NDEBUG
    EXPECT_FALSE(ZEN_ASSERT(false, "Refused in a release build."));
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 can match only at the start, so 0 means the line begins with this
    // text, whatever line number follows.
    EXPECT_EQ(lines[0].rfind("Refused in a release build. (AssertTest.cpp:", 0), 0u) << lines[0];
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ZEN_ASSERT(false, "Aborts in a debug build."), "Assertion failed: Aborts in a debug build\\.");
#endif
}

} // namespace
