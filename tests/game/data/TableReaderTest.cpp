// Reading rules shared by every data file: numbers, booleans, strings, id lists, pair lists.
#include <gtest/gtest.h>

#include <climits>

#include "engine/io/Json.h"
#include "game/data/TableReader.h"

using zen::Json;

// Fractions are cut toward zero (7.9 gives 7, -7.9 gives -7), and numbers outside the int range
// stop at INT_MIN or INT_MAX. A string, a boolean, a null or a missing key is not converted but
// gives the caller's default.
TEST(TableReader, IntegerFieldsTakeNumbersAndClampThem)
{
    const Json row = Json::parse(R"({"a": 7, "b": 7.9, "c": -7.9, "d": "7", "e": true, "f": null,
        "g": 1e300, "h": -1e300, "i": 18446744073709551615, "j": -9223372036854775808})");
    struct Case {
        const char* key;
        int expected;
    };
    // The default 42 matches no number in the row, so a fallback cannot be mistaken for a value
    // that was read.
    for (const Case& c :
         {Case{"a", 7}, Case{"b", 7}, Case{"c", -7}, Case{"d", 42}, Case{"e", 42}, Case{"f", 42}, Case{"missing", 42},
          Case{"g", INT_MAX}, Case{"h", INT_MIN}, Case{"i", INT_MAX}, Case{"j", INT_MIN}})
        EXPECT_EQ(TableReader::readInt(row, c.key, 42), c.expected) << c.key;
    // A row that is an array instead of an object has no keys to look up and gives the default
    // too.
    EXPECT_EQ(TableReader::readInt(Json::parse("[1]"), "a", 5), 5);
}

TEST(TableReader, FloatsStringsAndBooleans)
{
    const Json row = Json::parse(R"({"f": 2, "g": 0.25, "s": "x", "n": 3, "one": 1, "two": 2, "t": true,
        "big": 1e300})");
    EXPECT_FLOAT_EQ(TableReader::readFloat(row, "f", 9), 2.0f);
    EXPECT_FLOAT_EQ(TableReader::readFloat(row, "g", 9), 0.25f);
    EXPECT_FLOAT_EQ(TableReader::readFloat(row, "s", 9), 9.0f);
    // 1e300 does not fit a float. The check asks only for a very large result, so both the largest
    // float and infinity would pass.
    EXPECT_GT(TableReader::readFloat(row, "big", 0), 1e38f);
    EXPECT_EQ(TableReader::readString(row, "s", "d"), "x");
    EXPECT_EQ(TableReader::readString(row, "n", "d"), "d");
    EXPECT_TRUE(TableReader::readBool(row, "one", false));
    // The default is true here, so a false result shows that 2 was read as a value and did not
    // fall back.
    EXPECT_FALSE(TableReader::readBool(row, "two", true)); // only 1 means true
    EXPECT_FALSE(TableReader::readBool(row, "t", false));  // a JSON true is not the integer 1
    EXPECT_TRUE(TableReader::readBool(row, "missing", true));
}

// Leading spaces and one sign are accepted, and reading stops at the first character that is not a
// digit, so "12abc" gives 12. Text without leading digits gives 0. 2147483648 is one above INT_MAX
// and already saturates.
TEST(TableReader, AtoiPiecesSaturateInsteadOfOverflowing)
{
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c :
         {Case{"", 0}, Case{"12", 12}, Case{"  -3", -3}, Case{"+8", 8}, Case{"12abc", 12}, Case{"abc", 0}, Case{"-", 0},
          Case{"99999999999999999999", INT_MAX}, Case{"-99999999999999999999", INT_MIN}, Case{"2147483648", INT_MAX},
          Case{"-2147483648", INT_MIN}})
        EXPECT_EQ(TableReader::atoiPiece(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TableReader, IdListsAreANumberOrCommaSeparatedPieces)
{
    struct Case {
        const char* json;
        std::vector<int> expected;
    };
    // A plain number becomes a list of one, with its fraction cut. Text is split at commas and
    // each piece is read by the atoi rules, so " x9" gives 0. Wholly empty text gives an empty
    // list, not a single 0, and a JSON array is not accepted.
    const std::vector<Case> cases = {
        {R"({"ids": 7})", {7}},
        {R"({"ids": 7.5})", {7}},
        {R"({"ids": "3,5,7"})", {3, 5, 7}},
        {R"({"ids": "3,,5"})", {3, 0, 5}}, // an empty piece gives 0
        {R"({"ids": "3,5,"})", {3, 5, 0}},
        {R"({"ids": " 4, x9"})", {4, 0}},
        {R"({"ids": ""})", {}},
        {R"({"ids": [1, 2]})", {}},
        {R"({})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableReader::readIdList(Json::parse(c.json), "ids"), c.expected) << c.json;
}

// Pieces are split at semicolons, then each at its comma. A missing second number becomes 0, so
// "7" gives {7, 0}, and a third number is dropped. Unlike an id list, a bare JSON number gives an
// empty list here.
TEST(TableReader, PairListsGiveBothNumbersOfEveryPiece)
{
    using Pairs = std::vector<std::pair<int, int>>;
    struct Case {
        const char* json;
        Pairs expected;
    };
    const std::vector<Case> cases = {
        {R"({"p": "0,10;1,0;2,5"})", {{0, 10}, {1, 0}, {2, 5}}},
        {R"({"p": "7"})", {{7, 0}}},
        {R"({"p": "1,2;;3,4"})", {{1, 2}, {0, 0}, {3, 4}}}, // positions are kept
        {R"({"p": "1,2,3"})", {{1, 2}}},
        {R"({"p": ""})", {}},
        {R"({"p": 5})", {}},
        {R"({})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableReader::readPairList(Json::parse(c.json), "p"), c.expected) << c.json;
}
