// Sounds have the length they ask for, loops wrap without a click, and the Vorbis files decode to the same
// number of samples.

#include "MusicSynth.h"
#include "OggWriter.h"
#include "SoundSynth.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <filesystem>

using assetgen::MusicSynth;
using assetgen::SoundSynth;
using nlohmann::json;

namespace {

// Largest step between neighbouring samples inside the buffer, and the step across its end back to its start.
void steps(const std::vector<float>& s, double& inside, double& wrap)
{
    inside = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        inside = std::max(inside, double(std::fabs(s[i] - s[i - 1])));
    // The buffer must hold at least one sample, because front() and back() are undefined on an
    // empty vector.
    wrap = std::fabs(s.front() - s.back());
}

TEST(Sounds, LastTheirDurationAndEndSilently)
{
    // The voice lasts 0.5 s at full sustain in a sound of 0.25 s, so it is still sounding when the
    // buffer ends.
    const std::vector<float> s = SoundSynth::render(
        json::parse(
            R"({"duration": 0.25, "rate": 22050, "voices": [{"wave": "saw", "freq": 300, "dur": 0.5, "sustain": 1}]})"),
        1);
    // The length is cut down to whole samples: 0.25 * 22050 = 5512.5 gives 5512.
    EXPECT_EQ(s.size(), std::size_t(0.25 * 22050));
    EXPECT_NEAR(s.back(), 0.0f, 1e-3f); // a voice cut off by the end fades instead of clicking
}

TEST(Sounds, LoopingSoundsWrapTheirTailsOntoTheirStart)
{
    // A held tone that runs past the end: rendered as a loop, the last sample leads smoothly into the first.
    const json recipe = json::parse(R"({"duration": 0.5, "rate": 22050, "loop": true,
        "voices": [{"wave": "sine", "freq": 220, "start": 0.3, "dur": 0.4, "attack": 0.01, "decay": 0, "sustain": 1, "release": 0.05}]})");
    // The voice starts at 0.3 s and lasts 0.4 s, so about 0.2 s of it falls past the 0.5 s end and
    // has to land on the start.
    const std::vector<float> s = SoundSynth::render(recipe, 1);
    double inside = 0, wrap = 0;
    steps(s, inside, wrap);
    // Checked before the seam, because a sound that was silent at both ends would also have a tiny
    // wrap step and pass the next check without any wrapping.
    EXPECT_GT(std::fabs(s.front()), 0.05f) << "the tail did not wrap onto the start";
    // The seam is measured against the tone's own largest step, so the limit follows its pitch and
    // loudness.
    EXPECT_LE(wrap, inside * 1.5);
}

struct NoteCase {
    const char* note;
    double hz;
};

TEST(Sounds, NoteNamesGiveEqualTemperedPitches)
{
    // Pitches count semitones from A4 = 440 Hz: C4 is nine below, 440 * 2^(-9/12) = 261.626. The
    // rest "r" and the unknown name "H2" both give 0.
    const NoteCase cases[] = {{"A4", 440.0},    {"A5", 880.0}, {"C4", 261.626}, {"C#5", 554.365},
                              {"Bb3", 233.082}, {"r", 0.0},    {"H2", 0.0}};
    for (const NoteCase& c : cases)
        EXPECT_NEAR(SoundSynth::noteFrequency(c.note), c.hz, 0.01) << c.note;
}

// Tones are semitones above C and are not folded back into one octave, so upper chord tones may
// pass 11.
struct ChordCase {
    const char* name;
    std::vector<int> tones;
};

TEST(Music, ChordNamesGiveTheirTones)
{
    // A chord is its root plus the intervals of its kind: G7 is 7 + {0, 4, 7, 10} = {7, 11, 14,
    // 17}, and F#m7 is 6 + {0, 3, 7, 10} = {6, 9, 13, 16}. A name that is no chord gives an empty
    // list.
    const ChordCase cases[] = {{"C", {0, 4, 7}},
                               {"Am", {9, 12, 16}},
                               {"G7", {7, 11, 14, 17}},
                               {"Bb", {10, 14, 17}},
                               {"F#m7", {6, 9, 13, 16}},
                               {"Dmaj7", {2, 6, 9, 13}},
                               {"x", {}}};
    for (const ChordCase& c : cases)
        EXPECT_EQ(MusicSynth::chordTones(c.name), c.tones) << c.name;
}

TEST(Music, PiecesLastTheirBarsExactlyAndLoopWithoutAClick)
{
    const json recipe = json::parse(R"({"bpm": 120, "bars": 2, "rate": 16000, "progression": ["Am", "F"],
        "tracks": [{"type": "pad", "gain": 0.1}, {"type": "bass", "pattern": "R-R5"}, {"type": "arp", "pattern": "0121"},
                   {"type": "lead", "notes": "E5:1.5 C5:1 A4:2"}, {"type": "drums", "kickPattern": "x...x...x...x...", "hatPattern": "x.x.x.x.x.x.x.x."}]})");
    const std::vector<float> s = MusicSynth::render(recipe, 3);
    // Two bars of four beats at 120 bpm, or 0.5 s a beat, make 4 s and so 64000 samples. ASSERT
    // also guards steps() against an empty buffer.
    ASSERT_EQ(s.size(), std::size_t(2 * 4 * 0.5 * 16000));
    double inside = 0, wrap = 0;
    steps(s, inside, wrap);
    EXPECT_LE(wrap, inside);
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    // The lower bound catches a piece that is nearly silent, the upper one a mix that exceeds full
    // scale.
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
}

TEST(OggFiles, DecodeToTheSamplesThatWereWritten)
{
    // An odd length, so it cannot be a multiple of a Vorbis block, whose size is a power of two. A
    // writer that padded the last block would show up in the total below.
    std::vector<float> samples(12345);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(0.5 * std::sin(2 * M_PI * 440.0 * double(i) / 22050.0));
    // The process id keeps test runs going on at the same time from writing the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("assetgen_ogg_" + std::to_string(::getpid()) + ".ogg")).string();
    ASSERT_TRUE(assetgen::OggWriter::write(path, samples, 22050, 0.4f, 99));
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(path.c_str(), &vf), 0);
    EXPECT_EQ(ov_info(&vf, -1)->rate, 22050);
    EXPECT_EQ(ov_info(&vf, -1)->channels, 1);
    EXPECT_EQ(ov_pcm_total(&vf, -1), ogg_int64_t(samples.size())); // no padding: loops stay exact
    double error = 0;
    long read = 0;
    int section = 0;
    while (read < long(samples.size())) {
        float** pcm = nullptr;
        // A call may return fewer samples than asked for, hence the loop. Zero means the end of
        // the stream and a negative value an error; the ASSERT stops on both, where the loop would
        // otherwise never finish.
        const long n = ov_read_float(&vf, &pcm, 1024, &section);
        ASSERT_GT(n, 0);
        // The second condition keeps the index inside samples even if the decoder delivers more
        // than were written.
        for (long i = 0; i < n && read + i < long(samples.size()); ++i)
            error = std::max(error, double(std::fabs(pcm[0][i] - samples[std::size_t(read + i)])));
        read += n;
    }
    // Closes the file that ov_fopen opened, so it must come before the file is removed.
    ov_clear(&vf);
    std::filesystem::remove(path);
    // Vorbis is lossy, so the samples match within a tolerance; the sine's amplitude is 0.5.
    EXPECT_LT(error, 0.08);
    EXPECT_FALSE(assetgen::OggWriter::write("/nonexistent/dir/x.ogg", samples, 22050, 0.4f, 1));
}

} // namespace
