// Every asset name the game asks for exists in the generated tree, as a file or as a sprite frame.

#include "tests/support/AssetTree.h"
#include "tests/support/SourceLiterals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using assetcheck::AssetTree;
using assetcheck::generatedTree;
using assetcheck::SourceLiterals;

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Files the game keeps in its writable folder, not among its assets.
bool isWritableFile(const std::string& name)
{
    return name == "config.json" || name == "archive.dat";
}

// Checks one name or pattern the way the game would ask for it; returns what is missing.
std::vector<std::string> check(std::string name)
{
    // These names count as present because they cannot be looked up as they stand; with "%s", for
    // instance, the text to be filled in is not known here.
    if (AssetTree::isPiece(name) || name.rfind("video/", 0) == 0 || isWritableFile(name) ||
        name.find("%s") != std::string::npos)
        return {};
    // "pet_bullet%d_%%d.png" makes a frame pattern of its own: fill both numbers.
    for (std::size_t p = name.find("%%d"); p != std::string::npos; p = name.find("%%d", p))
        name.erase(p, 1);
    // Each "%%d" is "%d" by now, so "pet_bullet%d_%%d.png" has two slots here, where `slotCount`
    // finds one in the raw text.
    if (AssetTree::slotCount(name) > 0)
        return generatedTree().missingExpansions(name);
    if (generatedTree().has(name))
        return {};
    return {name};
}

TEST(AssetNames, TheGeneratedTreeIsThere)
{
    // Stops with a hint on what to build, instead of failing on the counts below.
    ASSERT_TRUE(fs::is_directory(ZR_ASSET_DIR)) << "build the zr_assets target first";
    EXPECT_GT(generatedTree().files().size(), 100u);
    EXPECT_GT(generatedTree().frames().size(), 200u);
}

// Scans the C++ sources under game/ for string literals that look like asset names and runs each
// through `check`, so a newly written name is covered without being listed anywhere.
TEST(AssetNames, EveryNameInTheGameCodeExists)
{
    const fs::path game = fs::path(ZR_SOURCE_DIR) / "game";
    if (!fs::is_directory(game))
        GTEST_SKIP() << "no game/ folder in this checkout";
    std::vector<std::string> missing;
    int names = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        // A name used in two files is checked twice, so a missing one is reported with each place
        // that asks for it.
        for (const std::string& name : SourceLiterals::assetNames(readFile(entry.path()))) {
            ++names;
            for (const std::string& m : check(name))
                missing.push_back(m + "  (asked for in " + fs::relative(entry.path(), ZR_SOURCE_DIR).string() + ")");
        }
    }
    // Joined into one message, so a single failure shows the full list.
    std::string report;
    for (const std::string& m : missing)
        report += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " of the game's asset names are missing:" << report;
    RecordProperty("names_checked", names);
}

// Works from a fixed list, one name or pattern to a line, so it does not depend on the game's
// sources.
TEST(AssetNames, EveryNameOfTheRunScreensExists)
{
    std::ifstream list(std::string(ZR_TEST_FIXTURES) + "/assets/required_run.txt");
    ASSERT_TRUE(list) << "fixture assets/required_run.txt is missing";
    std::vector<std::string> missing;
    int names = 0;
    for (std::string line; std::getline(list, line);) {
        // Blank lines and lines starting with '#' are not names.
        if (line.empty() || line[0] == '#')
            continue;
        ++names;
        for (const std::string& m : check(line))
            missing.push_back(m);
    }
    // Keeps an emptied list from passing as "nothing missing".
    EXPECT_GT(names, 100);
    std::string report;
    for (const std::string& m : missing)
        report += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " names are missing:" << report;
}

// Groups the frames by name with the number taken out, then looks for gaps in each group's sorted
// numbers.
TEST(AssetNames, AnimationsHaveConsecutiveFramesFromOne)
{
    // createFrameAnimation stops at the first missing number: a gap would cut an animation short.
    std::map<std::string, std::vector<int>> byStem;
    for (const auto& [frame, sheet] : generatedTree().frames()) {
        const auto dot = frame.rfind('.');
        const auto us = frame.rfind('_', dot);
        // Needs an underscore, a dot after it and at least one character between them; "a_.png" is
        // passed over.
        if (us == std::string::npos || dot == std::string::npos || dot <= us + 1)
            continue;
        const std::string digits = frame.substr(us + 1, dot - us - 1);
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "run_10.png" is filed as 10 under "run_%d.png". The extension is part of the key, so the
        // same stem with another extension is a separate group.
        byStem[frame.substr(0, us + 1) + "%d" + frame.substr(dot)].push_back(std::stoi(digits));
    }
    for (auto& [pattern, numbers] : byStem) {
        // Sorted as integers, so 10 comes after 9 and not after 1.
        std::sort(numbers.begin(), numbers.end());
        if (numbers.front() > 1 || numbers.size() < 2)
            continue; // a numbered picture family (boss_rank_0 … ) rather than an animation
        // With 1, 2, 4 the check fails at 4 and the message names 2. A number that occurs twice
        // fails as well.
        for (std::size_t i = 1; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], numbers[i - 1] + 1) << pattern << " skips a frame after " << numbers[i - 1];
    }
}

// A piece of source text and the literals the scanner should find in it, in order.
struct ScanCase {
    const char* source;
    std::vector<std::string> literals;
};

TEST(AssetNames, TheScannerReadsLiteralsAndSkipsComments)
{
    // Covers the places where a quote or slash can mislead a scanner: comments of both kinds, a
    // quote as a character constant, escaped quotes (kept with their backslashes), a raw string
    // with its own delimiter, and "//" inside a literal, which starts no comment.
    const std::vector<ScanCase> cases = {
        {R"(load("logo.png");)", {"logo.png"}},
        {R"(// "commented.png" is not asked for
load("a.png"); /* "b.png" neither */ load("c.plist");)",
         {"a.png", "c.plist"}},
        {R"(char q = '"'; load("d.ogg");)", {"d.ogg"}},
        {R"(const char* s = "say \"hi\" to e.png";)", {"say \"hi\" to e.png"}},
        {R"(auto r = R"x(raw "f.png")x"; load("g.webp");)", {R"(raw "f.png")", "g.webp"}},
        {R"(url("http://example/h.png"); // tail)", {"http://example/h.png"}},
        {R"(sprintf(buf, "game/pet/pet_bullet%d_%%d.png", n);)", {"game/pet/pet_bullet%d_%%d.png"}},
    };
    for (const ScanCase& c : cases)
        EXPECT_EQ(SourceLiterals::scan(c.source), c.literals) << c.source;
    // `assetNames` keeps less than `scan`: a sentence that merely contains "x.png" is dropped, and
    // so is the .txt name.
    EXPECT_EQ(SourceLiterals::assetNames(
                  R"(f("a.png"); f("text with x.png in it"); f("b.ExportJson"); f("c.txt"); f("d.conf");)"),
              (std::vector<std::string>{"a.png", "b.ExportJson", "d.conf"}));
}

// `fill` replaces the first slot only, so a pattern with two numbers is filled in two calls. It
// respects a width such as %02d and leaves "%%" alone.
TEST(AssetNames, PatternsFillTheirNumbers)
{
    EXPECT_EQ(AssetTree::fill("game/bullet/bullet%d_%d.webp", 3), "game/bullet/bullet3_%d.webp");
    EXPECT_EQ(AssetTree::fill("lv%02d.png", 7), "lv07.png");
    EXPECT_EQ(AssetTree::fill("100%% %d.png", 5), "100%% 5.png");
    EXPECT_EQ(AssetTree::slotCount("bullet%d_%d.webp"), 2);
    EXPECT_EQ(AssetTree::slotCount("pet_bullet%d_%%d.png"), 1);
    EXPECT_EQ(AssetTree::slotCount("logo.png"), 0);
    // A name that starts with its number, or with an underscore before it, is the tail of a longer
    // name built elsewhere, so `check` does not look it up.
    EXPECT_TRUE(AssetTree::isPiece("_%d.png"));
    EXPECT_TRUE(AssetTree::isPiece("%d.png"));
    EXPECT_FALSE(AssetTree::isPiece("monster%d_%d.png"));
}

TEST(AssetNames, AMissingNameIsReported)
{
    // The check must be able to fail: names that were never drawn are reported, with every missing number.
    EXPECT_EQ(check("no_such_picture.png"), std::vector<std::string>{"no_such_picture.png"});
    EXPECT_FALSE(generatedTree().has("game/nothing/here.plist"));
    EXPECT_FALSE(check("no_such_family_%d.png").empty());
    // The opposite case: a pattern whose pictures exist must report nothing, or the results above
    // would prove little.
    EXPECT_TRUE(check("article%d.png").empty());
}

} // namespace
