// The translation table: loading rules, lookups, and the shipped table against the keys the
// game's screens ask for.

#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/AppFixture.h"
#include "game/app/CStringSet.h"

using namespace zrtest;

namespace {

// EXPECT_EQ on two char pointers compares addresses and not text, so a copy of the key would fail.
// Callers can therefore tell a missing key by the pointer, and null comes back as null.
TEST(StringSet, MissingKeyGivesBackTheVeryPointerPassedIn)
{
    CStringSet table;
    const char* key = "gear_err";
    EXPECT_EQ(table.getLocalValue(key), key);
    EXPECT_EQ(table.getLocalValue(nullptr), nullptr);
}

// One loading rule: the JSON text to load, the key to ask for and the text that must come back.
struct LoadCase {
    // Becomes the suffix of the generated test name, so it has to be unique among the cases.
    const char* name;
    const char* text;
    const char* key;
    const char* expected; // null: the key is absent
};

class StringSetLoading : public ::testing::TestWithParam<LoadCase> {};

TEST_P(StringSetLoading, FollowsTheLoadingRules)
{
    const LoadCase& c = GetParam();
    CStringSet table;
    // The result is not checked here, because one case feeds text that is not valid JSON; what
    // counts is the state of the table afterwards.
    table.loadTranslateText(c.text);
    const char* value = table.getLocalValue(c.key);
    if (c.expected) {
        // A found text is compared by content. An absent one is compared by address below, since
        // the table answers with the caller's own pointer.
        EXPECT_STREQ(value, c.expected);
    } else {
        EXPECT_EQ(value, c.key) << "the key must come back unchanged";
        EXPECT_FALSE(table.hasKey(c.key));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StringSetLoading,
    ::testing::Values(
        LoadCase{"first_entry_wins", R"([{"key":"a","string":"x"},{"key":"a","string":"y"}])", "a", "x"},
        LoadCase{"entry_without_string_is_skipped", R"([{"key":"a"},{"key":"a","string":"y"}])", "a", "y"},
        LoadCase{"entry_without_key_is_skipped", R"([{"string":"x"},{"key":"a","string":"y"}])", "a", "y"},
        LoadCase{"non_string_text_is_skipped", R"([{"key":"a","string":5},{"key":"a","string":"y"}])", "a", "y"},
        LoadCase{"non_string_key_is_skipped", R"([{"key":1,"string":"x"}])", "1", nullptr},
        LoadCase{"non_objects_are_skipped", R"([1,"a",null,[{"key":"a","string":"x"}],{"key":"b","string":"z"}])", "a",
                 nullptr},
        LoadCase{"object_of_objects_loads_too", R"({"one":{"key":"a","string":"x"},"two":{"key":"b","string":"z"}})",
                 "b", "z"},
        LoadCase{"not_json_leaves_table_empty", R"([{"key":"a","string":"x"})", "a", nullptr},
        LoadCase{"keys_are_case_sensitive", R"([{"key":"Gear_err","string":"x"}])", "gear_err", nullptr},
        LoadCase{"utf8_text_kept_as_bytes", R"([{"key":"a","string":"\u00e9t\u00e9 \u2605"}])", "a",
                 "\xc3\xa9t\xc3\xa9 \xe2\x98\x85"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(StringSet, ReturnedTextStaysValidWhenMoreEntriesArrive)
{
    CStringSet table;
    table.loadTranslateText(R"([{"key":"m","string":"middle"}])");
    // This pointer is held across the next load. Screens may keep such a pointer, so stored text
    // must not move as the table grows; a short word like "middle" can sit inside the string
    // object itself and would move along with it.
    const char* before = table.getLocalValue("m");
    std::string many = "[";
    // Adds 500 entries, k0 to k499, enough to make a growing container reallocate or rehash. The
    // comma goes in front of each entry but the first, which keeps the JSON valid.
    for (int i = 0; i < 500; ++i)
        many += (i ? "," : "") + std::string(R"({"key":"k)") + std::to_string(i) + R"(","string":"v"})";
    many += "]";
    table.loadTranslateText(many);
    // Same address as before, which also shows that a second load adds to the table instead of
    // replacing it.
    EXPECT_EQ(table.getLocalValue("m"), before);
    EXPECT_STREQ(before, "middle");
}

class StringSetFile : public AppTestBase {};

TEST_F(StringSetFile, ReadsTranslateJsonFromTheAssets)
{
    writeAsset("translate.json", R"([{"key":"coin_err","string":"More gold?"}])");
    CStringSet table;
    table.loadTranslateFile();
    EXPECT_STREQ(table.getLocalValue("coin_err"), "More gold?");
}

// No translate.json is written here. Loading has to return normally and leave no entries, so that
// lookups fall back to the keys.
TEST_F(StringSetFile, MissingFileLeavesTheTableEmpty)
{
    CStringSet table;
    table.loadTranslateFile();
    EXPECT_EQ(table.size(), 0u);
}

// ---- the shipped table ------------------------------------------------------------------------

std::string shippedTable()
{
    // Reads the table from the source tree and not from the test's own asset folder. If the file
    // cannot be opened the result is an empty string, so the tests assert the load before they
    // look anything up.
    std::ifstream in(std::string(ZR_SOURCE_DIR) + "/assets/translate.json", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every key the screens look up: messages, labels, captions and the ticker texts.
const char* const kKeysTheGameAsksFor[] = {
    "gear_err",
    "coin_err",
    "diamond_err",
    "formate_hero_tip",
    "purchase_hero",
    "max_intensify_lv",
    "attr_change_tip",
    "attr_intro",
    "sele_pet_tip",
    "add_pet_slot",
    "unlock_slot",
    "petRate_words_rarity",
    "petRate_words_normal",
    "coming_soon",
    "sale_pet_confirm",
    "without_pet",
    "confusion_tip",
    "no_more_slot",
    "normal_gate",
    "advanced_gate",
    "pet_name_title",
    "pet_type_title",
    "pet_Attribute_title",
    "lottery_roll",
    "prize1",
    "prize2",
    "prize3",
    "prize4",
    "prize5",
    "prize6",
    "prize7",
    "prize8",
    "prize9",
    "prize10",
    "local_currency_unit",
    "currency",
    "shouChongYouLi",
    "charge_tip_diamond",
    "charge_tip_diamond_confirm",
    "adding_fund_tip",
    "purchase_tip",
    "purchase_succ",
    "first_charge_tip",
    "first_charge_btn",
    "first_add_fund",
    "first_add_fund_confirm",
    "get_charge_reward",
};

TEST(ShippedStrings, HoldATextForEveryKeyTheGameAsksFor)
{
    CStringSet table;
    ASSERT_TRUE(table.loadTranslateText(shippedTable()));
    for (const char* key : kKeysTheGameAsksFor) {
        // The separate hasKey check is needed because a missing key comes back as itself, which is
        // not empty and would pass the length check.
        EXPECT_TRUE(table.hasKey(key)) << key;
        EXPECT_GT(std::strlen(table.getLocalValue(key)), 0u) << key;
    }
}

// Formatted texts are filled with printf or by replacing placeholders: a text with other
// conversions than its caller passes would print garbage or crash.
struct FormatCase {
    const char* key;
    const char* conversions; // the printf conversions in order, e.g. "ss"
    // Tokens replaced by text search instead of printf; their order in the text does not matter.
    std::vector<std::string> placeholders;
};

TEST(ShippedStrings, FormattedTextsCarryExactlyTheConversionsTheirCallersPass)
{
    const FormatCase cases[] = {
        {"charge_tip_diamond", "ss", {}},
        {"charge_tip_diamond_confirm", "ss", {}},
        {"purchase_tip", "ss", {}},
        {"first_charge_btn", "s", {}},
        {"first_add_fund", "d", {}},
        {"first_add_fund_confirm", "d", {}},
        {"attr_change_tip", "", {"{old_attr}", "{new_attr}"}},
        {"lottery_roll", "", {"{tel}", "{prize}"}},
    };
    CStringSet table;
    ASSERT_TRUE(table.loadTranslateText(shippedTable()));
    // Captures the character right after each '%', so "%s for %s" yields "ss" and a doubled "%%"
    // yields "%". It takes only the bare form, without flags, width or precision.
    const std::regex conversion("%([a-zA-Z%])");
    for (const FormatCase& c : cases) {
        // A named string, because the regex iterator keeps pointing into it for the whole loop.
        const std::string text = table.getLocalValue(c.key);
        std::string found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it)
            found += (*it)[1].str();
        // The comparison includes the order, since printf takes its arguments by position: "sd" is
        // not "ds".
        EXPECT_EQ(found, c.conversions) << c.key << ": " << text;
        for (const std::string& p : c.placeholders)
            EXPECT_NE(text.find(p), std::string::npos) << c.key << " lacks " << p;
    }
    // Every other text is shown as it stands: a stray '%' would be taken for a conversion.
    for (const char* key : kKeysTheGameAsksFor) {
        // Keys with an entry in cases were checked above and are left out here; the remaining ones
        // may not contain any '%', not even a doubled one.
        bool formatted = false;
        for (const FormatCase& c : cases)
            formatted = formatted || std::strcmp(c.key, key) == 0;
        if (!formatted) {
            EXPECT_EQ(std::strchr(table.getLocalValue(key), '%'), nullptr) << key;
        }
    }
}

} // namespace
