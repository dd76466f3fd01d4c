// The table of known flags and the usage text made from it.
#include "hosts/desktop/HostFlags.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

using namespace zen;

// Checks the flag table against its two users, the lookup by name and the usage text. Both tests
// walk HostFlags::all(), so a new entry is covered without a change here.
TEST(HostFlags, EveryFlagHasOneNameOneUsageLineAndIsFoundByItsName)
{
    std::set<std::string> names;
    for (const HostFlag& flag : HostFlags::all()) {
        ASSERT_NE(flag.name, nullptr);
        EXPECT_TRUE(names.insert(flag.name).second) << "--" << flag.name << " is in the table twice";
        ASSERT_NE(flag.usage, nullptr) << flag.name;
        EXPECT_STRNE(flag.usage, "") << flag.name;
        EXPECT_EQ(std::string(flag.usage).find('\n'), std::string::npos) << flag.name;
        // Compares addresses: find() must return the table's own entry, not a copy.
        EXPECT_EQ(HostFlags::find(flag.name), &flag);
    }
    EXPECT_EQ(HostFlags::find("headles"), nullptr);
    EXPECT_EQ(HostFlags::find(""), nullptr);
}

TEST(HostFlags, TheUsageTextListsEveryFlagOnItsOwnLineWithItsValue)
{
    std::istringstream text(HostFlags::usage());
    std::string line;
    ASSERT_TRUE(std::getline(text, line));
    EXPECT_EQ(line.rfind("Usage: zenith-run", 0), 0u) << line;
    for (const HostFlag& flag : HostFlags::all()) {
        ASSERT_TRUE(std::getline(text, line)) << "no line for --" << flag.name;
        // The closing space ends the name or value, so --autoplay cannot match a line for
        // --autoplay-menus. Lines must follow the table's order.
        std::string left = std::string("  --") + flag.name + (flag.value ? std::string(" ") + flag.value : "") + " ";
        EXPECT_EQ(line.rfind(left, 0), 0u) << line;
        EXPECT_NE(line.find(flag.usage), std::string::npos) << line;
    }
    // Nothing may follow the last flag, not even an empty line.
    EXPECT_FALSE(std::getline(text, line)) << "a line too many: " << line;
}
