/*
 * Checks the property-list reader and writer, and the PlistValue tree that passes between them.
 * XML from a literal or from the every_type fixture is read into a tree, and the typed getters,
 * key lookups and index access show what arrived. The writing tests go the other way, from a tree
 * to text and back, and compare the two trees with ==, so they lean on the equality test. Where a
 * read is meant to fail, a log capture is alive during the call. One test switches the asset root
 * of the shared FileUtils instance and restores it at the end.
 */
#include "engine/io/Plist.h"

#include "engine/io/FileUtils.h"
#include "tests/support/TempDir.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using zen::PlistValue;
using zrtest::LogCapture;

namespace {

// Puts the XML declaration and the plist element around a body, so a test spells out just the
// value. The body goes in unescaped and must already be XML.
std::string wrap(const std::string& body)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

// Uses EXPECT because an ASSERT macro returns without a value, which does not compile in a
// function that returns a PlistValue. After a failed read the caller still gets a tree, and its
// own checks have to stop it.
PlistValue readFixture()
{
    PlistValue v;
    EXPECT_TRUE(zen::readPlistFile(ZR_TEST_FIXTURES "/io/every_type.plist", v));
    return v;
}

} // namespace

TEST(Plist, ReadsEveryTypeFromAFile)
{
    PlistValue v = readFixture();
    // Stops the test here if the root is no dictionary, because the lines below dereference the
    // result of get() without a check.
    ASSERT_TRUE(v.isDict());
    EXPECT_EQ(v.size(), 15u);

    EXPECT_EQ(v.get("zeta")->asString(), "last letter first");
    EXPECT_TRUE(v.get("count")->isInteger());
    EXPECT_EQ(v.get("count")->asInt(), -42);
    // The value is 2^53 + 1. A reader that went through a double would return 9007199254740992.
    EXPECT_EQ(v.get("big")->asInt64(), 9007199254740993LL); // beyond a double's exact range
    EXPECT_TRUE(v.get("scale")->isReal());
    EXPECT_DOUBLE_EQ(v.get("scale")->asDouble(), 0.75);
    EXPECT_DOUBLE_EQ(v.get("tiny")->asDouble(), -1.5e-3);
    EXPECT_TRUE(v.get("on")->isBool());
    // Each fallback is the opposite of the expected value, so a getter that merely returned its
    // default would fail.
    EXPECT_TRUE(v.get("on")->asBool(false));
    EXPECT_FALSE(v.get("off")->asBool(true));
    EXPECT_EQ(v.get("when")->asString(), "2015-06-01T12:00:00Z");
    EXPECT_EQ(v.get("blob")->asString(), "aGVsbG8=");
    EXPECT_EQ(v.get("escaped")->asString(), "a & b <c> \xc3\xa9");
    EXPECT_EQ(v.get("cdata")->asString(), "<raw> & ok");
    // Spaces inside a string element are content and are kept, unlike the white space between
    // elements, which the reader skips.
    EXPECT_EQ(v.get("spaces")->asString(), "   ");
    EXPECT_TRUE(v.get("empty")->isString());
    EXPECT_EQ(v.get("empty")->asString("d"), "");
}

TEST(Plist, DictionariesKeepFileOrderAndNest)
{
    PlistValue v = readFixture();
    const char* order[] = {"zeta", "count",   "big",   "scale",  "tiny",  "on",     "off", "when",
                           "blob", "escaped", "cdata", "spaces", "empty", "frames", "list"};
    // The sizes must agree before the loop, which uses the same index for the dictionary and for
    // order[].
    ASSERT_EQ(v.size(), std::size(order));
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v.keyAt(i), order[i]);
        // This compares pointers: access by position and by key must lead to the same node, not to
        // two equal copies.
        EXPECT_EQ(v.at(i), v.get(order[i]));
    }

    const PlistValue* frame = v.get("frames")->get("actor_1.png");
    ASSERT_NE(frame, nullptr);
    const PlistValue* rect = frame->get("rect");
    ASSERT_TRUE(rect && rect->isArray());
    ASSERT_EQ(rect->size(), 4u);
    EXPECT_EQ(rect->at(2)->asInt(), 64);
    EXPECT_EQ(rect->at(3)->asInt(), 96);
    EXPECT_FALSE(frame->getBool("rotated", true));
    // An empty dictionary is still a dictionary with size 0, not a missing or null entry.
    EXPECT_TRUE(v.get("frames")->get("actor_2.png")->isDict());
    EXPECT_EQ(v.get("frames")->get("actor_2.png")->size(), 0u);

    const PlistValue* list = v.get("list");
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ(list->at(0)->asString(), "one");
    EXPECT_FLOAT_EQ(list->at(1)->at(0)->asFloat(), 2.0f);
    EXPECT_EQ(list->at(2)->getInt("three"), 3);
    EXPECT_TRUE(list->at(3)->isArray());
    EXPECT_EQ(list->at(3)->size(), 0u);
}

TEST(Plist, BareValueRootAndWhitespaceAreAccepted)
{
    PlistValue v;
    // Neither an XML declaration nor a plist element is present here, and the number has spaces
    // around it that must be trimmed.
    ASSERT_TRUE(zen::readPlistString("<dict>\n  <key>a</key>\n  <integer> 7 </integer>\n</dict>", v));
    EXPECT_EQ(v.getInt("a"), 7);
    ASSERT_TRUE(zen::readPlistString(wrap("<array>\n</array>"), v));
    EXPECT_TRUE(v.isArray());
    EXPECT_EQ(v.size(), 0u);
    // v is used again for each document, so every successful read has to replace the value left by
    // the one before.
    ASSERT_TRUE(zen::readPlistString(wrap("<integer>+12</integer>"), v));
    EXPECT_EQ(v.asInt(), 12);
    ASSERT_TRUE(zen::readPlistString(wrap("<real>1E3</real>"), v));
    EXPECT_DOUBLE_EQ(v.asDouble(), 1000.0);
    ASSERT_TRUE(zen::readPlistString(wrap("<real>-7</real>"), v));
    EXPECT_DOUBLE_EQ(v.asDouble(), -7.0);
}

TEST(Plist, DuplicateKeyKeepsItsPlaceAndTakesTheLaterValue)
{
    PlistValue v;
    // The keys arrive as a=1, b=2, a=3. The third pair overwrites the first slot, which leaves a=3
    // at index 0, b=2 at index 1 and a size of 2.
    ASSERT_TRUE(zen::readPlistString(wrap("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
                                          "<key>a</key><integer>3</integer></dict>"),
                                     v));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.keyAt(0), "a");
    EXPECT_EQ(v.getInt("a"), 3);
    // Reads by position as well as by key, so an outdated first entry could not hide behind a
    // correct lookup.
    EXPECT_EQ(v.at(0)->asInt(), 3);
}

TEST(Plist, MalformedInputFailsWithALogLineAndLeavesTheOutput)
{
    // The list mixes text that is not well-formed XML, sound XML that breaks the plist structure,
    // and scalar elements whose text does not fit their type. All of them must end in the same
    // way.
    const char* bad[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><integer>1</integer></plist>",   // unclosed dict
        "<plist/>",                                                // no value
        "<plist><integer>1</integer><integer>2</integer></plist>", // two values
        "<plist><dict><key>a</key></dict></plist>",                // key without value
        "<plist><dict><integer>1</integer></dict></plist>",        // value without key
        "<plist><dict><key>a</key><key>b</key></dict></plist>",    // key as a value
        "<plist><dict>text<key>a</key><true/></dict></plist>",     // stray text
        "<plist><array><banana/></array></plist>",                 // unknown element
        "<plist><key>a</key></plist>",                             // key outside a dict
        "<plist><integer>12a</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><integer>1.5</integer></plist>",
        "<plist><integer>99999999999999999999</integer></plist>", // beyond 64 bits
        "<plist><real>1.2.3</real></plist>",
        "<plist><real></real></plist>",
        "<plist><real>abc</real></plist>",
        "<plist><true>yes</true></plist>",
        "<plist><string>a<b/>c</string></plist>", // element inside a string
        "<plist><dict><key>a<x/></key><true/></dict></plist>",
    };
    for (const char* xml : bad) {
        // No input below contains a 5, so finding it afterwards shows that nothing was written,
        // not even a partly read value.
        PlistValue out = PlistValue::makeInteger(5);
        LogCapture log;
        EXPECT_FALSE(zen::readPlistString(xml, out)) << xml;
        EXPECT_EQ(out, PlistValue::makeInteger(5)) << xml;
        EXPECT_EQ(log.lines.size(), 1u) << xml;
    }
}

TEST(Plist, HostileNestingIsRefusedNotCrashed)
{
    // The XML is well formed, with as many closing tags as opening ones, so depth is the one
    // reason to refuse it. The test fixes the limit loosely: 100 levels must pass and 5000 must
    // not.
    std::string xml;
    for (int i = 0; i < 5000; ++i)
        xml += "<array>";
    for (int i = 0; i < 5000; ++i)
        xml += "</array>";
    PlistValue v;
    LogCapture log;
    EXPECT_FALSE(zen::readPlistString(wrap(xml), v));
    EXPECT_EQ(log.lines.size(), 1u);

    std::string ok;
    for (int i = 0; i < 100; ++i)
        ok += "<array>";
    for (int i = 0; i < 100; ++i)
        ok += "</array>";
    EXPECT_TRUE(zen::readPlistString(wrap(ok), v));
}

TEST(Plist, MissingFileFails)
{
    PlistValue v;
    LogCapture log;
    EXPECT_FALSE(zen::readPlistFile("no/such/sheet.plist", v));
    // A value made by the default constructor has no type, and a failed read leaves it that way.
    EXPECT_TRUE(v.isNone());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Plist, FileNamesResolveAgainstTheAssetRoot)
{
    zen::FileUtils& files = zen::FileUtils::instance();
    std::string oldRoot = files.getAssetRoot();
    // The root stops one folder higher than the file, so the name below carries the "io/" part.
    // This covers relative names, while readFixture() builds its path from the fixture folder
    // itself.
    files.setAssetRoot(ZR_TEST_FIXTURES);
    PlistValue v;
    EXPECT_TRUE(zen::readPlistFile("io/every_type.plist", v));
    EXPECT_EQ(v.getString("zeta"), "last letter first");
    files.setAssetRoot(oldRoot);
}

TEST(PlistValue, TypedGettersConvertOnlyWhatTheySay)
{
    // The getters below are called with the fallbacks -1, -1.0f, "def" and true, so those entries
    // mean that no conversion took place. Numbers convert among themselves by truncating toward
    // zero, -2.7 to -2 where rounding down would give -3, and clamp at the ends of the target
    // type. The low 32 bits of INT64_MAX read as -1, so a plain cut would look like the fallback.
    struct Case {
        PlistValue value;
        int asInt;
        float asFloat;
        std::string asString;
        bool asBool;
    } cases[] = {
        {PlistValue::makeInteger(7), 7, 7.0f, "def", true},
        {PlistValue::makeInteger(INT64_MAX), INT_MAX, 9.223372e18f, "def", true},
        {PlistValue::makeInteger(INT64_MIN), INT_MIN, -9.223372e18f, "def", true},
        {PlistValue::makeReal(2.7), 2, 2.7f, "def", true},
        {PlistValue::makeReal(-2.7), -2, -2.7f, "def", true},
        {PlistValue::makeReal(1e300), INT_MAX, 3.4028235e38f, "def", true},
        {PlistValue::makeString("12"), -1, -1.0f, "12", true},
        {PlistValue::makeBool(false), -1, -1.0f, "def", false},
        {PlistValue::makeDict(), -1, -1.0f, "def", true},
        {PlistValue::makeArray(), -1, -1.0f, "def", true},
        {PlistValue(), -1, -1.0f, "def", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.asInt(-1), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(-1.0f), c.asFloat);
        EXPECT_EQ(c.value.asString("def"), c.asString);
        EXPECT_EQ(c.value.asBool(true), c.asBool);
    }
    EXPECT_EQ(PlistValue::makeReal(-2.7).asInt64(), -2);
}

TEST(PlistValue, LookupsOnTheWrongShapeGiveNull)
{
    PlistValue arr = PlistValue::makeArray();
    arr.push(PlistValue::makeInteger(1));
    // A key made of digits is not taken as an index: get() works on dictionaries and at() takes
    // the position.
    EXPECT_EQ(arr.get("0"), nullptr);
    EXPECT_EQ(arr.at(1), nullptr);
    EXPECT_EQ(arr.keyAt(0), "");
    EXPECT_EQ(arr.getInt("x", 9), 9);
    EXPECT_FALSE(arr.set("k", PlistValue()));

    PlistValue dict = PlistValue::makeDict();
    EXPECT_FALSE(dict.push(PlistValue()));
    dict.set("n", PlistValue::makeInteger(4));
    EXPECT_EQ(dict.get("missing"), nullptr);
    EXPECT_EQ(dict.getString("n", "d"), "d"); // not a string
    EXPECT_EQ(dict.getFloat("n"), 4.0f);
    // Out of range gives "", the same as for an array. As "" is also a legal key, callers should
    // check the index against size() rather than test the result.
    EXPECT_EQ(dict.keyAt(1), "");

    PlistValue scalar = PlistValue::makeString("s");
    // size() counts children, not characters, so a string has none.
    EXPECT_EQ(scalar.size(), 0u);
    EXPECT_EQ(scalar.at(0), nullptr);
    EXPECT_EQ(scalar.get("s"), nullptr);
}

TEST(PlistValue, EqualityComparesTypeOrderAndContents)
{
    PlistValue a = PlistValue::makeDict();
    a.set("x", PlistValue::makeInteger(1));
    a.set("y", PlistValue::makeInteger(2));
    PlistValue b = PlistValue::makeDict();
    b.set("y", PlistValue::makeInteger(2));
    b.set("x", PlistValue::makeInteger(1));
    EXPECT_FALSE(a == b); // same members, other order
    PlistValue c = a;
    EXPECT_TRUE(a == c);
    // The member y is an integer, so set() on it is refused and the trees stay equal.
    c.get("y")->set("z", PlistValue()); // not a dict: no change
    EXPECT_TRUE(a == c);
    *c.get("y") = PlistValue::makeInteger(3);
    // The copy owns its nodes. If c shared them with a, the new 3 would show in both and they
    // would still be equal.
    EXPECT_FALSE(a == c);
    // The type is part of equality, which lets the round trip below notice an integer that comes
    // back as a real.
    EXPECT_FALSE(PlistValue::makeInteger(1) == PlistValue::makeReal(1.0));
}

TEST(Plist, WriteThenReadGivesTheSameTree)
{
    PlistValue root = PlistValue::makeDict();
    PlistValue strings = PlistValue::makeArray();
    // Each string is a hazard for XML text: markup characters need escaping, a parser turns a raw
    // CR LF into LF, XML 1.0 has no place for control characters such as \x01, and "]]>" may not
    // stand in plain text.
    for (const char* s : {"plain", "a & b <c> \"d\" 'e'", "", "   ", " lead and trail ", "line\nbreak", "cr\r\nlf",
                          "tab\there", "\x01\x1f control", "caf\xc3\xa9 \xe4\xb8\xad", "]]>"})
        strings.push(PlistValue::makeString(s));
    root.set("strings", std::move(strings));
    PlistValue numbers = PlistValue::makeArray();
    for (int64_t i : {int64_t(0), int64_t(-1), INT64_MAX, INT64_MIN})
        numbers.push(PlistValue::makeInteger(i));
    // These need full precision and range: 0.1 has no exact binary form, 5e-324 is the smallest
    // double above zero, and 3.0 must come back as a real and not as an integer.
    for (double d : {0.1, -0.0, 3.0, 1e-300, 1.7976931348623157e308, 123456.789, 5e-324})
        numbers.push(PlistValue::makeReal(d));
    root.set("numbers", std::move(numbers));
    root.set("yes", PlistValue::makeBool(true));
    root.set("no", PlistValue::makeBool(false));
    root.set("emptyDict", PlistValue::makeDict());
    root.set("emptyArray", PlistValue::makeArray());
    // Keys go through the same escaping as strings, and the empty key must survive too.
    root.set("key & <odd>", PlistValue::makeString("value"));
    root.set("", PlistValue::makeString("empty key"));
    PlistValue deep = PlistValue::makeDict();
    deep.set("inner", readFixture());
    root.set("deep", std::move(deep));

    std::string xml = zen::writePlistString(root);
    PlistValue back;
    ASSERT_TRUE(zen::readPlistString(xml, back)) << xml;
    EXPECT_TRUE(back == root) << xml;
    // Writing the tree that was read must give the same text byte for byte, which also catches a
    // difference that == would let pass.
    EXPECT_EQ(zen::writePlistString(back), xml);
}

TEST(Plist, WrittenScalarsAndEmptyValue)
{
    for (const PlistValue& v : {PlistValue::makeInteger(-3), PlistValue::makeString("solo"), PlistValue::makeBool(true),
                                PlistValue::makeReal(0.5)}) {
        PlistValue back;
        ASSERT_TRUE(zen::readPlistString(zen::writePlistString(v), back));
        EXPECT_TRUE(back == v);
    }
    PlistValue back;
    LogCapture log;
    // A value without a type gives the reader nothing to find, so this round trip ends in a
    // refusal instead of an empty result.
    EXPECT_FALSE(zen::readPlistString(zen::writePlistString(PlistValue()), back));
}
