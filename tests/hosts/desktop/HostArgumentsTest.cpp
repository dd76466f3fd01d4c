// The desktop command line: host flags, the map for the application, malformed input.
#include "hosts/desktop/HostArguments.h"
#include "hosts/desktop/HostFlags.h"

#include <gtest/gtest.h>

using namespace zen;

// Gives HostArguments::parse() word lists as a command line would and checks what it keeps. A good
// line returns true and is read through typed getters for the host's flags and through has(),
// get() and getInt() by flag name; a bad one returns false and leaves its reason in error(). Most
// tests use a new object for each line. The table in HostFlags ties in at the end, where each of
// its flags must be accepted.
TEST(HostArguments, HostFlagsAndTheMapForTheApplication)
{
    HostArguments a;
    // Values come in both spellings, as the next word and after an equals sign.
    ASSERT_TRUE(a.parse({"--headless", "--scene", "game", "--autoplay", "--seed", "7", "--frames", "60", "--screenshot",
                         "shot.png", "--data-dir=/tmp/zr", "--summary", "extra"}))
        << a.error();
    EXPECT_TRUE(a.headless());
    EXPECT_FALSE(a.noRender());
    EXPECT_EQ(a.frames(), 60);
    EXPECT_EQ(a.screenshot(), "shot.png");
    EXPECT_EQ(a.dataDir(), "/tmp/zr");
    EXPECT_EQ(a.get("scene"), "game");
    EXPECT_TRUE(a.has("autoplay"));
    // A flag given without a value yields an empty string; the fallback is only for a flag that is
    // absent.
    EXPECT_EQ(a.get("autoplay", "x"), "");
    EXPECT_EQ(a.getInt("seed", -1), 7);
    EXPECT_EQ(a.get("summary", "x"), ""); // a flag without a value leaves the next word alone
    EXPECT_EQ(a.positional(), std::vector<std::string>{"extra"});
    EXPECT_FALSE(a.has("missing"));
    EXPECT_EQ(a.get("missing", "def"), "def");
    // The value "game" is no number, so getInt() returns the fallback although the flag is
    // present.
    EXPECT_EQ(a.getInt("scene", -1), -1);
    // Without --size, a headless run gets 640 x 960, while the window in the next test gets 480 x
    // 720.
    EXPECT_EQ(a.width(), 640);
    EXPECT_EQ(a.height(), 960);
}

TEST(HostArguments, DefaultsAreAPortraitWindowThatRunsUntilEnded)
{
    HostArguments a;
    ASSERT_TRUE(a.parse({"stray"}));
    EXPECT_FALSE(a.headless());
    // Zero stands for no frame limit; it cannot be asked for, since --frames 0 is refused.
    EXPECT_EQ(a.frames(), 0);
    EXPECT_EQ(a.screenshot(), "");
    EXPECT_EQ(a.width(), 480);
    EXPECT_EQ(a.height(), 720);
    EXPECT_TRUE(a.vsync());
    EXPECT_EQ(a.positional(), std::vector<std::string>{"stray"});
    ASSERT_TRUE(a.parse({"--size", "300x500", "--no-vsync"}));
    EXPECT_EQ(a.width(), 300);
    EXPECT_EQ(a.height(), 500);
    EXPECT_FALSE(a.vsync());
}

TEST(HostArguments, TheWindowDrawsWithGlUnlessSdlIsAskedFor)
{
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "gl"},
        {{"--renderer", "gl"}, "gl"},
        {{"--renderer", "sdl"}, "sdl"},
        {{"--renderer=sdl", "--frames", "3"}, "sdl"},
    };
    for (const auto& [args, renderer] : cases) {
        HostArguments a;
        ASSERT_TRUE(a.parse(args)) << a.error();
        EXPECT_EQ(a.renderer(), renderer);
    }
    // A missing value and an unknown one have different messages, and both are compared word for
    // word.
    const std::pair<std::vector<std::string>, std::string> bads[] = {
        {{"--renderer"}, "--renderer needs a value (sdl|gl)."},
        {{"--renderer", "vulkan"}, "--renderer needs sdl or gl."},
    };
    for (const auto& [bad, reason] : bads) {
        HostArguments a;
        EXPECT_FALSE(a.parse(bad));
        EXPECT_EQ(a.error(), reason);
    }
}

TEST(HostArguments, TheMenuWalksFlagsReachTheApplicationBare)
{
    // Both spellings of the menu walk are bare flags: neither takes the next flag as its value.
    const std::vector<std::vector<std::string>> lines = {
        {"--headless", "--autoplay-menus", "--data-dir", "/tmp/zr"},
        {"--autoplay", "--menus", "--headless", "--data-dir=/tmp/zr"},
    };
    for (const auto& line : lines) {
        HostArguments a;
        ASSERT_TRUE(a.parse(line)) << a.error();
        EXPECT_TRUE(a.headless()) << line[1];
        EXPECT_EQ(a.dataDir(), "/tmp/zr") << line[1];
        EXPECT_EQ(a.frames(), 0) << line[1] << ": the walk ends the game itself";
        // Each line uses one spelling of the walk, so only the flags it has are checked; an absent
        // one would return "x". An empty value shows that --autoplay did not swallow --menus.
        for (const char* flag : {"autoplay-menus", "autoplay", "menus"})
            if (a.has(flag)) {
                EXPECT_EQ(a.get(flag, "x"), "") << flag;
            }
        // Without this check the loop above would also pass if no flag had been found.
        EXPECT_TRUE(a.has("autoplay-menus") || (a.has("autoplay") && a.has("menus"))) << line[1];
    }
}

TEST(HostArguments, MalformedHostFlagsAreRefusedWithAReason)
{
    // Some of these lines are well formed but contradict themselves: a screenshot with
    // --no-render, or --no-render without --headless. The size 0x10 has the right shape but a
    // width of 0.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},        {"--frames", "0"},  {"--frames", "-3"},
        {"--frames", "ten"}, {"--screenshot"},   {"--headless", "--no-render", "--screenshot", "a.png"},
        {"--no-render"},     {"--data-dir"},     {"--assets", "--headless"},
        {"--size", "640"},   {"--size", "0x10"}, {"--size", "axb"},
    };
    for (const auto& args : cases) {
        HostArguments a;
        EXPECT_FALSE(a.parse(args)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(a.error().empty());
    }
}

// A line that must be refused with exactly this message, so rewording an error in the parser means
// changing it here too.
struct RefusedLine {
    const char* name;
    std::vector<std::string> args;
    const char* error; ///< the reason given
};

class RefusedLineTest : public ::testing::TestWithParam<RefusedLine> {};

TEST_P(RefusedLineTest, IsRefusedWithItsReason)
{
    HostArguments a;
    EXPECT_FALSE(a.parse(GetParam().args));
    EXPECT_EQ(a.error(), GetParam().error);
    EXPECT_FALSE(a.helpRequested());
}

// An unknown flag is named without its value: --data-directory=/tmp/zr is reported as
// --data-directory. A value flag does not take a following flag as its value, so --scene before
// --headless counts as having none.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLineTest,
    ::testing::Values(
        RefusedLine{"AMistypedFlag", {"--headles", "--frames", "10"}, "Unknown flag --headles."},
        RefusedLine{"AMistypedFlagWithAValue", {"--data-directory=/tmp/zr"}, "Unknown flag --data-directory."},
        RefusedLine{"ASingleDashFlag", {"-x"}, "Unknown flag -x."},
        RefusedLine{"AValueFlagAtTheEnd", {"--headless", "--seed"}, "--seed needs a value (S)."},
        RefusedLine{"AValueFlagBeforeAnotherFlag", {"--scene", "--headless"}, "--scene needs a value (NAME)."},
        RefusedLine{"AValueForABareFlag", {"--headless=yes"}, "--headless takes no value."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostArguments, HelpInEitherSpellingIsAskedForWhateverElseIsGiven)
{
    // The last two lines would be refused without the help flag: --no-render lacks --headless, and
    // a frame count of 0 is not allowed.
    for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--no-render", "-h"}, {"--frames", "0", "--help"}}) {
        HostArguments a;
        EXPECT_TRUE(a.parse(line)) << line[0] << ": " << a.error();
        EXPECT_TRUE(a.helpRequested()) << line[0];
    }
    HostArguments plain;
    ASSERT_TRUE(plain.parse({"--headless"}));
    EXPECT_FALSE(plain.helpRequested());
}

TEST(HostArguments, EveryFlagOfTheTableIsAccepted)
{
    for (const HostFlag& flag : HostFlags::all()) {
        // The leading --headless is there for --no-render, which is refused without it. When the
        // loop reaches headless itself the flag is given twice, which must also be accepted.
        std::vector<std::string> line = {"--headless", std::string("--") + flag.name};
        // Size and renderer have their values checked for form, so they get fitting ones; 7 does
        // for the rest, numbers and names alike.
        if (flag.value)
            line.push_back(std::string(flag.name) == "size"       ? "320x480"
                           : std::string(flag.name) == "renderer" ? "sdl"
                                                                  : "7");
        HostArguments a;
        EXPECT_TRUE(a.parse(line)) << flag.name << ": " << a.error();
        EXPECT_TRUE(a.has(flag.name)) << flag.name;
    }
}
