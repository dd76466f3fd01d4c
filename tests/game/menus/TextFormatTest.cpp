// Placeholders of localised texts are filled in order; a translation is never a printf format.

#include <string>

#include <gtest/gtest.h>

#include "game/menus/CTextFormat.h"

namespace {

TEST(TextFormat, PlaceholdersTakeTheArgumentsInOrder)
{
    const struct {
        const char* pattern;
        std::initializer_list<std::string> args;
        const char* expected;
    } cases[] = {
        {"Pay %s for %s diamonds?", {"5.00", "4"}, "Pay 5.00 for 4 diamonds?"},
        {"Charge %d for the pack?", {"2"}, "Charge 2 for the pack?"},
        {"100%% sure: %s", {"yes"}, "100% sure: yes"},
        {"%s and %s", {"one"}, "one and "},
        {"no placeholder", {"unused"}, "no placeholder"},
        {"%n%x%", {"a"}, "%n%x%"},
        {"%s", {"%s%d"}, "%s%d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTextFormat::format(c.pattern, c.args), c.expected) << c.pattern;
}

} // namespace
