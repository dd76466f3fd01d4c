// The manifest's loops expand into concrete entries, and validation catches entries that cannot build.

#include "Manifest.h"

#include <gtest/gtest.h>

using assetgen::Manifest;
using nlohmann::json;

namespace {

// The text must be a bare JSON array of entries, since it goes to expand without the "assets"
// wrapper that loadText takes. Malformed text makes json::parse throw, which fails the calling
// test.
json expandOne(const char* text)
{
    return Manifest::expand(json::parse(text));
}

TEST(Manifest, LoopsExpandIntoOneCopyPerValue)
{
    // Both ends of the range count, so from 1 to 3 gives three copies.
    const json out = expandOne(
        R"([{"for": {"var": "n", "from": 1, "to": 3}, "path": "a{n}.png", "id": {"var": "n"}}])");
    // An ASSERT, because the checks below index into the array and must not run on a shorter one.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]["path"], "a1.png");
    EXPECT_EQ(out[2]["path"], "a3.png");
    // A {"var": "n"} object is replaced by the value itself, so the id is the number 2 and not the
    // text "2". Braces inside a string paste the value as text instead.
    EXPECT_EQ(out[1]["id"], 2);
    EXPECT_FALSE(out[0].contains("for"));
}

TEST(Manifest, LoopValuesCanBeObjectsWithFields)
{
    // The loop variable is a whole object here. "{h.n}" pastes one field into a string, while the
    // "var" and "field" form hands over the field with its JSON type, so "start" receives a
    // complete array.
    const json out = expandOne(
        R"([{"for": {"var": "h", "values": [{"n": 1, "c": "#ff0000", "rgb": [1, 0, 0]}, {"n": 2, "c": "#00ff00", "rgb": [0, 1, 0]}]},
                                    "path": "h{h.n}.png", "color": "{h.c}", "start": {"var": "h", "field": "rgb"}}])");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]["path"], "h2.png");
    EXPECT_EQ(out[1]["color"], "#00ff00");
    EXPECT_EQ(out[0]["start"], json::parse("[1, 0, 0]"));
}

// The body is raw JSON that the test pastes in as the value of "v", so a string case must carry
// its own quotes.
struct ValueCase {
    const char* body;
    std::vector<json> expected; // value of "v" in each copy of a three-step loop
};

TEST(Manifest, PickLerpAndArithmeticFollowTheLoopPosition)
{
    // The loop runs i = 5, 6, 7 at positions 0, 1, 2. Pick and lerp use the position: pick wraps
    // round its list (10, 20, 10) and lerp spreads over the steps (0, 5, 10). Add and mul use the
    // value: 1 + 5 = 6, and 2 * 5 * 0.5 = 5. A name in braces that no loop binds stays in the text
    // as written.
    const std::vector<ValueCase> cases = {
        {R"({"pick": [10, 20]})", {10, 20, 10}},      {R"({"lerp": [0, 10]})", {0.0, 5.0, 10.0}},
        {R"({"add": [1, {"var": "i"}]})", {6, 7, 8}}, {R"({"mul": [2, {"var": "i"}, 0.5]})", {5.0, 6.0, 7.0}},
        {R"("x{i}y")", {"x5y", "x6y", "x7y"}},        {R"("{other}")", {"{other}", "{other}", "{other}"}},
    };
    for (const ValueCase& c : cases) {
        const std::string text = std::string(R"([{"for": {"var": "i", "from": 5, "to": 7}, "v": )") + c.body + "}]";
        const json out = Manifest::expand(json::parse(text));
        ASSERT_EQ(out.size(), 3u) << c.body;
        // The json comparison is numeric across integer and floating types, so a case passes
        // whichever of the two the expansion yields.
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(out[i]["v"], c.expected[i]) << c.body << " copy " << i;
    }
}

TEST(Manifest, NestedLoopsBindPicksToTheInnermostLoopUnlessNamed)
{
    // Entry [1][2] has a = 2 and b = 3. The inner pick follows b at position 2 and gives "z". The
    // outer pick names a, at position 1, and gives "Q"; had it followed b, it would have wrapped
    // round to "P".
    const json out = expandOne(R"([{"for": {"var": "a", "from": 1, "to": 2}, "frames": [
        {"for": {"var": "b", "from": 1, "to": 3}, "name": "f{a}_{b}", "inner": {"pick": ["x", "y", "z"]}, "outer": {"pick": ["P", "Q"], "by": "a"}}]}])");
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[1]["frames"].size(), 3u);
    EXPECT_EQ(out[1]["frames"][2]["name"], "f2_3");
    EXPECT_EQ(out[1]["frames"][2]["inner"], "z");
    EXPECT_EQ(out[1]["frames"][2]["outer"], "Q");
    EXPECT_EQ(out[0]["frames"][0]["outer"], "P");
}

struct ValidationCase {
    const char* what;
    const char* manifest;
    bool valid;
};

TEST(Manifest, ValidationRejectsWhatCannotBuild)
{
    // Two cases turn on implied files. A sheet also claims the picture beside its plist, so
    // "s/a.plist" collides with "s/a.png". A particle's texture is looked up relative to its
    // plist, so "p.png" in "fx/p.plist" is met by the entry "fx/p.png".
    const std::vector<ValidationCase> cases = {
        {"a plain picture", R"({"assets": [{"path": "a.png", "kind": "picture", "size": [4, 4]}]})", true},
        {"two entries writing one file",
         R"({"assets": [{"path": "a.png", "kind": "picture", "size": [4, 4]}, {"path": "a.png", "kind": "picture", "size": [8, 8]}]})",
         false},
        {"a sheet whose picture another entry writes",
         R"({"assets": [{"path": "s/a.png", "kind": "picture", "size": [4, 4]},
            {"path": "s/a.plist", "kind": "sheet", "frames": [{"name": "f.png", "size": [4, 4]}]}]})",
         false},
        {"an unknown kind", R"({"assets": [{"path": "a.png", "kind": "drawing"}]})", false},
        {"a picture without a size", R"({"assets": [{"path": "a.png", "kind": "picture"}]})", false},
        {"a sound that is not ogg", R"({"assets": [{"path": "s.wav", "kind": "sound"}]})", false},
        {"a path leaving the tree", R"({"assets": [{"path": "../a.png", "kind": "picture", "size": [4, 4]}]})", false},
        {"a particle whose texture is drawn", R"({"assets": [{"path": "fx/p.png", "kind": "picture", "size": [4, 4]},
            {"path": "fx/p.plist", "kind": "particle", "texture": "p.png"}]})",
         true},
        {"a particle whose texture nothing provides",
         R"({"assets": [{"path": "fx/p.plist", "kind": "particle", "texture": "p.png"}]})", false},
    };
    for (const ValidationCase& c : cases) {
        // Manifest and error list are new for each case, so entries or messages of one case cannot
        // affect the next.
        Manifest m;
        std::vector<std::string> errors;
        // Loading has to succeed even for the invalid cases: these faults are for validate to
        // find, not for the parser.
        ASSERT_TRUE(m.loadText(c.manifest, "case.json", errors)) << c.what;
        // With a directory that does not exist, a particle's texture can come from another entry
        // but not from disk. The first error is added to the output only when there is one, as
        // front() needs a non-empty list.
        EXPECT_EQ(m.validate("/nonexistent", errors), c.valid)
            << c.what << (errors.empty() ? "" : ": " + errors.front());
    }
}

TEST(Manifest, ADocumentWithoutAssetsIsRefused)
{
    Manifest m;
    std::vector<std::string> errors;
    // This text is valid JSON but lacks "assets"; the next call gets text that does not parse at
    // all.
    EXPECT_FALSE(m.loadText("{\"pictures\": []}", "bad.json", errors));
    EXPECT_FALSE(m.loadText("not json", "bad.json", errors));
    // Both calls share one list, so the count shows that each refusal adds one message and keeps
    // the earlier one.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(m.entries().empty());
}

} // namespace
