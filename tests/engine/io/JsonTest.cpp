/*
 * Feeds literal text and fixture files to the JSON parser, the getters with fallback values and
 * the file reader, and checks what comes back. Text goes through parseJson into a Json tree, which
 * the getters then read by key. The malformed-text test fills the output and opens a log capture
 * before parsing, so it can show that the old tree survives and that one line is logged. Table
 * tests print the key or text of a failing row. The file test changes the asset root of the shared
 * FileUtils instance, so it saves the old root first and puts it back last.
 */
#include "engine/io/Json.h"

#include "engine/io/FileUtils.h"
#include "tests/support/TempDir.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>

using zen::Json;
using zrtest::LogCapture;

TEST(Json, ParsesValidText)
{
    Json j;
    ASSERT_TRUE(zen::parseJson(R"({"a": [1, 2.5, "x", true, null], "b": {"c": -7}})", j));
    EXPECT_EQ(j["a"].size(), 5u);
    EXPECT_EQ(j["b"]["c"].get<int>(), -7);
    // j still holds the object from the first parse, so success here also means the old tree is
    // replaced, not merged into.
    ASSERT_TRUE(zen::parseJson("  42 ", j)); // any JSON value may be the root
    EXPECT_EQ(j.get<int>(), 42);
}

TEST(Json, MalformedTextFailsWithoutThrowingAndKeepsTheOldTree)
{
    // Several of these are near misses: "{} trailing" begins with a complete value, 01 has a
    // leading zero, "[1,]" has a comma too many, and the byte \xff cannot occur in UTF-8.
    const char* bad[] = {
        "",
        "   ",
        "{",
        "{\"a\":}",
        "[1,2",
        "nul",
        "{} trailing",
        "{'a': 1}",
        "{\"a\": 01}",
        "[1,]",
        "\"unterminated",
        "{\"bad\": \"\xff\"}",
    };
    for (const char* text : bad) {
        // Both objects are made anew for each text, so neither a changed tree nor a log line can
        // carry over into the next check.
        Json j = Json::object({{"kept", 1}});
        LogCapture log;
        EXPECT_FALSE(zen::parseJson(text, j)) << text;
        EXPECT_EQ(j, Json::object({{"kept", 1}})) << text;
        EXPECT_EQ(log.lines.size(), 1u) << text;
    }
}

TEST(Json, GetIntTable)
{
    Json obj;
    // 4294967296 is 2^32, whose low 32 bits are all zero. Cutting it to an int would give 0, so
    // the overInt and underInt rows tell clamping from wrapping.
    ASSERT_TRUE(zen::parseJson(R"({
        "int": 5, "neg": -3, "zero": 0, "float": 2.9, "negFloat": -2.9, "wholeFloat": 4.0,
        "string": "7", "bool": true, "null": null, "array": [1], "object": {"x": 1},
        "huge": 1e20, "hugeNeg": -1e20, "overInt": 4294967296, "underInt": -4294967296,
        "maxU64": 18446744073709551615
    })",
                               obj));
    // No member holds -99, so a row that expects it proves the fallback was used: "7" is not
    // converted and true does not count as 1.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"int", 5},           {"neg", -3},           {"zero", 0},         {"float", 2},
        {"negFloat", -2},     {"wholeFloat", 4}, // floats truncate toward zero
        {"string", -99},      {"bool", -99},         {"null", -99},       {"array", -99},
        {"object", -99},      {"missing", -99},      {"huge", INT_MAX},   {"hugeNeg", INT_MIN},
        {"overInt", INT_MAX}, {"underInt", INT_MIN}, {"maxU64", INT_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zen::jsonGetInt(obj, c.key, -99), c.expected) << c.key;
}

TEST(Json, GettersOnNonObjectsOrNullKeysGiveTheDefault)
{
    const Json notObjects[] = {Json::array({1, 2}), Json(3), Json("s"), Json(), Json(true)};
    for (const Json& j : notObjects) {
        EXPECT_EQ(zen::jsonGetInt(j, "a", 11), 11) << j.dump();
        EXPECT_EQ(zen::jsonGetFloat(j, "a", 1.5f), 1.5f) << j.dump();
        EXPECT_EQ(zen::jsonGetString(j, "a", "d"), "d") << j.dump();
        EXPECT_FALSE(zen::jsonHasMember(j, "a")) << j.dump();
    }
    Json obj = Json::object({{"a", 1}});
    // The object does have a member "a", so here the null key alone must lead to the default.
    EXPECT_EQ(zen::jsonGetInt(obj, nullptr, 11), 11);
    EXPECT_FALSE(zen::jsonHasMember(obj, nullptr));
}

TEST(Json, GetFloatTakesAnyNumber)
{
    Json obj;
    ASSERT_TRUE(zen::parseJson(
        R"({"i": 3, "f": 0.25, "neg": -1.5, "s": "1.0", "b": false, "big": 1e300, "u": 18446744073709551615})", obj));
    EXPECT_FLOAT_EQ(zen::jsonGetFloat(obj, "i", -1.0f), 3.0f);
    EXPECT_FLOAT_EQ(zen::jsonGetFloat(obj, "f", -1.0f), 0.25f);
    EXPECT_FLOAT_EQ(zen::jsonGetFloat(obj, "neg", -1.0f), -1.5f);
    // Read as a signed 64-bit number this value would be -1, so the getter has to keep unsigned
    // numbers apart.
    EXPECT_FLOAT_EQ(zen::jsonGetFloat(obj, "u", -1.0f), 18446744073709551615.0f);
    EXPECT_EQ(zen::jsonGetFloat(obj, "s", -1.0f), -1.0f);
    EXPECT_EQ(zen::jsonGetFloat(obj, "b", -1.0f), -1.0f);
    EXPECT_EQ(zen::jsonGetFloat(obj, "missing", -1.0f), -1.0f);
    // The bound is loose: the largest float, about 3.4e38, passes, and so would infinity.
    EXPECT_GT(zen::jsonGetFloat(obj, "big", -1.0f), 1e38f); // clamped, not undefined
}

TEST(Json, GetStringTakesOnlyStrings)
{
    Json obj;
    ASSERT_TRUE(zen::parseJson(R"({"s": "hello", "empty": "", "n": 5, "null": null, "u": "\u00e9"})", obj));
    EXPECT_EQ(zen::jsonGetString(obj, "s", "d"), "hello");
    // An empty string is a value in its own right and must not be taken for a missing one.
    EXPECT_EQ(zen::jsonGetString(obj, "empty", "d"), "");
    EXPECT_EQ(zen::jsonGetString(obj, "u", "d"), "\xc3\xa9");
    EXPECT_EQ(zen::jsonGetString(obj, "n", "d"), "d");
    EXPECT_EQ(zen::jsonGetString(obj, "null", "d"), "d");
    EXPECT_EQ(zen::jsonGetString(obj, "missing", "d"), "d");
}

TEST(Json, HasMemberCountsNullMembers)
{
    Json obj;
    ASSERT_TRUE(zen::parseJson(R"({"null": null, "zero": 0})", obj));
    // The getters return their default for a null member, so this call is what tells such a member
    // from an absent key.
    EXPECT_TRUE(zen::jsonHasMember(obj, "null"));
    EXPECT_TRUE(zen::jsonHasMember(obj, "zero"));
    EXPECT_FALSE(zen::jsonHasMember(obj, "missing"));
}

TEST(Json, IsIntegerTable)
{
    // The way a number is written decides, not its value: 3.0 and 1e2 are whole but count as
    // floating point.
    struct Case {
        const char* text;
        bool integer;
    } cases[] = {
        {"3", true},     {"-1", true},    {"0", true},     {"18446744073709551615", true},
        {"3.0", false},  {"1e2", false},  {"-0.5", false}, {"\"3\"", false},
        {"true", false}, {"null", false}, {"[3]", false},
    };
    for (const Case& c : cases) {
        Json j;
        ASSERT_TRUE(zen::parseJson(c.text, j)) << c.text;
        EXPECT_EQ(zen::jsonIsInteger(j), c.integer) << c.text;
    }
}

TEST(Json, ReadJsonFileGoesThroughFileUtils)
{
    zen::FileUtils& files = zen::FileUtils::instance();
    std::string oldRoot = files.getAssetRoot();
    files.setAssetRoot(ZR_TEST_FIXTURES "/io");

    Json j;
    ASSERT_TRUE(zen::readJsonFile("stage_sample.json", j));
    ASSERT_EQ(j["stages"].size(), 2u);
    EXPECT_EQ(zen::jsonGetInt(j["stages"][1], "id", 0), 2);
    EXPECT_FLOAT_EQ(zen::jsonGetFloat(j["stages"][0], "speed", 0), 2.5f);

    {
        LogCapture log;
        Json kept = 1;
        EXPECT_FALSE(zen::readJsonFile("broken.json", kept));
        EXPECT_EQ(kept, Json(1));
        ASSERT_EQ(log.lines.size(), 1u);
        // The log line has to name the file, since the caller gets nothing but false.
        EXPECT_NE(log.lines[0].find("broken.json"), std::string::npos);
    }
    {
        LogCapture log;
        EXPECT_FALSE(zen::readJsonFile("no_such.json", j));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    files.setAssetRoot(oldRoot);
}
