// The replay file: what goes in comes out, and damaged or foreign files are refused with a reason.

#include <string>

#include <gtest/gtest.h>

#include "game/qa/CReplayFile.h"

namespace {

// Builds a replay of five frames, with one checksum and one clockExtra entry for each. The values
// probe the encoding: zero bytes, negative and large coordinates, several events in one frame, and
// an event in frame 6, the latest that this file uses.
CReplayFile sample()
{
    CReplayFile f;
    f.gameVersion = "test";
    f.dataDigest = "0123456789abcdef";
    f.firstScene = "game";
    f.clockStartMicros = 1'700'000'123'456'789;
    f.intervalMicros = 16666;
    // The length is explicit because the first byte is zero and would otherwise end the string: 3
    // bytes plus 13 letters and space make 16. The literal is split because the "a" after \xff
    // would be read as another hex digit.
    f.archive = std::string("\x00\x01\xff"
                            "archive bytes",
                            16);
    f.config = "{\"music\":1}";
    f.deviceIdFile = "desktop-0123\n";
    f.summary = "{\"frames\":5}";
    f.checksums = {1, 0xffff, 0, 42, 7};
    f.clockExtra = {0, 1, 1, 0, 1};
    using K = CReplayFile;
    // The events are in frame order. 5000 units become 40000 eighths, more than a signed 16-bit
    // number can hold, so a narrower field would fail the round trip.
    f.events = {
        {1, K::TOUCH_BEGAN, 0, K::quantize(320.f), K::quantize(150.5f)},
        {1, K::TOUCH_MOVED, 0, K::quantize(-12.125f), K::quantize(150.5f)},
        {2, K::TOUCH_MOVED, 0, K::quantize(5000.f), K::quantize(-300.f)},
        {3, K::TOUCH_ENDED, 0, K::quantize(5000.f), K::quantize(-300.f)},
        {3, K::TOUCH_CANCELLED, 7001, 0, 0},
        {4, K::KEY_BACK},
        {4, K::KEY_MENU},
        {4, K::BACKGROUND},
        {5, K::FOREGROUND},
        {5, K::REWARD_OFFER},
        {5, K::ANSWER_YES},
        {6, K::ANSWER_NO}, // answered after the last frame, before the game closed
    };
    return f;
}

TEST(ReplayFile, WhatIsWrittenIsReadBackExactly)
{
    const CReplayFile in = sample();
    CReplayFile out;
    std::string error;
    ASSERT_TRUE(CReplayFile::decode(in.encode(), out, error)) << error;
    EXPECT_EQ(out.gameVersion, in.gameVersion);
    EXPECT_EQ(out.dataDigest, in.dataDigest);
    EXPECT_EQ(out.firstScene, in.firstScene);
    EXPECT_EQ(out.clockStartMicros, in.clockStartMicros);
    EXPECT_EQ(out.intervalMicros, in.intervalMicros);
    EXPECT_EQ(out.archive, in.archive);
    EXPECT_EQ(out.config, in.config);
    EXPECT_EQ(out.deviceIdFile, in.deviceIdFile);
    EXPECT_EQ(out.summary, in.summary);
    EXPECT_EQ(out.checksums, in.checksums);
    EXPECT_EQ(out.clockExtra, in.clockExtra);
    // The sizes must match before the loop, which indexes both lists by the same counter.
    ASSERT_EQ(out.events.size(), in.events.size());
    for (std::size_t i = 0; i < in.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.events[i].frame, in.events[i].frame);
        EXPECT_EQ(out.events[i].kind, in.events[i].kind);
        EXPECT_EQ(out.events[i].id, in.events[i].id);
        EXPECT_EQ(out.events[i].qx, in.events[i].qx);
        EXPECT_EQ(out.events[i].qy, in.events[i].qy);
    }
}

TEST(ReplayFile, TouchesAreKeptInEighthsOfADesignUnit)
{
    // Values are multiplied by 8 and rounded to the nearest whole number: 0.06 gives 0.48 and
    // becomes 0, 0.07 gives 0.56 and becomes 1. 123.4 gives 987.2, is kept as 987 and comes back
    // as 123.375, so a coordinate moves by at most a sixteenth of a unit.
    EXPECT_EQ(CReplayFile::quantize(320.f), 2560);
    EXPECT_EQ(CReplayFile::quantize(-12.125f), -97);
    EXPECT_EQ(CReplayFile::quantize(0.06f), 0);
    EXPECT_EQ(CReplayFile::quantize(0.07f), 1);
    EXPECT_FLOAT_EQ(CReplayFile::unquantize(CReplayFile::quantize(123.4f)), 123.375f);
}

TEST(ReplayFile, DamagedAndForeignFilesAreRefusedWithAReason)
{
    const std::string good = sample().encode();
    auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        // The exclusive-or flips a single bit, so the byte is certain to differ from the original
        // whatever it was.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        return bytes;
    };
    std::string otherVersion = good;
    // The version follows the eight bytes of the magic. Changing it also spoils the checksum, so
    // the expected message shows that the version is examined first.
    otherVersion[8] = 2;
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The reasons show the order of the checks: the magic, then the version, then the checksum. A
    // file cut in half still has a readable start, so it is reported as damaged and not as cut
    // short.
    const Case cases[] = {
        {"empty", "", "It is not a Zenith Run replay."},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "It is not a Zenith Run replay."},
        {"an archive's text", "{\"mid\":\"x\",\"data\":{}}", "It is not a Zenith Run replay."},
        {"another format version", otherVersion, "The replay has format version 2; this game reads version 1."},
        {"only the magic", good.substr(0, 8), "The replay is cut short."},
        {"cut in the middle", good.substr(0, good.size() / 2), "The replay is damaged (its checksum does not match)."},
        {"one byte lost at the end", good.substr(0, good.size() - 1),
         "The replay is damaged (its checksum does not match)."},
        {"a flipped byte in the header", flipped(20), "The replay is damaged (its checksum does not match)."},
        {"a flipped byte in the inputs", flipped(good.size() - 10),
         "The replay is damaged (its checksum does not match)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CReplayFile out;
        // The output starts with old contents to prove that a refused decode clears it and does
        // not merely leave it alone.
        out.summary = "stale";
        std::string error;
        EXPECT_FALSE(CReplayFile::decode(c.bytes, out, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(out.summary.empty()) << "nothing of a refused file is kept";
    }
}

TEST(ReplayFile, AConsistentFileWithImpossibleContentsIsStillRefused)
{
    // The checksum only proves the bytes are as written; what they say is checked too.
    CReplayFile f = sample();
    // encode() writes a checksum that matches these contents, so the refusal has to come from the
    // check on the events. Frame 9 is well past the five recorded frames, whereas the sample's
    // event in frame 6 is accepted.
    f.events.push_back({9, CReplayFile::KEY_BACK}); // after the last frame but one
    CReplayFile out;
    std::string error;
    EXPECT_FALSE(CReplayFile::decode(f.encode(), out, error));
    EXPECT_EQ(error, "The replay is damaged (an input is of no known kind or after the last frame).");

    // A fresh sample removes the bad event, so the zero interval is the only thing left to refuse.
    f = sample();
    f.intervalMicros = 0;
    EXPECT_FALSE(CReplayFile::decode(f.encode(), out, error));
    EXPECT_EQ(error, "The replay is damaged (its header lacks the clock).");
}

} // namespace
