/*
 * Turns a JSON music recipe into one buffer of mono float samples. The tempo fixes a grid of
 * four-beat bars, and the tracks are walked in recipe order; each track type turns its pattern
 * into voice objects that SoundSynth::addVoice renders into the shared buffer. Chord names pass
 * through chordTones to semitone offsets and through semitoneHz to frequencies, while lead tracks
 * get theirs from note names. The buffer is normalised once, after the last track.
 */
#include "MusicSynth.h"

#include "SoundSynth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace assetgen {

using nlohmann::json;

namespace {

// A missing key and a value of the wrong type are treated alike: both give the fallback, without a
// message.
double num(const json& o, const char* key, double fallback)
{
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string str(const json& o, const char* key, const std::string& fallback)
{
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Equal temperament counted in MIDI numbers, where C4 is 60 and A4 is 69 at 440 Hz. Offset 9 gives
// 69 and so 440 Hz; offset 0 with octaveShift -1 gives 48, about 130.8 Hz.
double semitoneHz(int semisFromC4, int octaveShift)
{
    const int midi = 60 + semisFromC4 + 12 * octaveShift;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Keys of extra are written last and replace the five basic ones, so a track's "voice" object can
// override even "dur" or "freq" for its notes.
json note(const std::string& wave, double start, double dur, double freq, double gain, const json& extra)
{
    json v = {{"wave", wave}, {"start", start}, {"dur", dur}, {"freq", freq}, {"gain", gain}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        v[it.key()] = it.value();
    return v;
}

} // namespace

// Offsets are not folded back into one octave: "Bb" has root 11 - 1 = 10 and gives {10, 14, 17},
// and "Cb" starts at -1.
std::vector<int> MusicSynth::chordTones(const std::string& name)
{
    if (name.empty())
        return {};
    // Semitones above C for the letters A to G in alphabetical order: A is 9, and C, at index 2,
    // is 0.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G')
        return {};
    int root = base[letter - 'A'];
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        root += name[i] == '#' ? 1 : -1;
        ++i;
    }
    const std::string q = name.substr(i);
    std::vector<int> tones;
    // These are prefix tests, so their order matters: "maj7" and "m7" also begin with "m" and must
    // be tried first, or both would come out as minor triads. A suffix that matches no prefix, the
    // empty one included, gives the major triad.
    if (q.rfind("maj7", 0) == 0)
        tones = {0, 4, 7, 11};
    else if (q.rfind("m7", 0) == 0)
        tones = {0, 3, 7, 10};
    else if (q.rfind("m", 0) == 0)
        tones = {0, 3, 7};
    else if (q.rfind("dim", 0) == 0)
        tones = {0, 3, 6};
    else if (q.rfind("sus4", 0) == 0)
        tones = {0, 5, 7};
    else if (q.rfind("7", 0) == 0)
        tones = {0, 4, 7, 10};
    else if (q.rfind("5", 0) == 0)
        tones = {0, 7, 12};
    else
        tones = {0, 4, 7};
    for (int& t : tones)
        t += root;
    return tones;
}

std::vector<float> MusicSynth::render(const json& recipe, std::uint64_t seed)
{
    const int rate = int(num(recipe, "rate", 32000));
    const double bpm = num(recipe, "bpm", 110);
    const int bars = std::max(1, int(num(recipe, "bars", 8)));
    const double beat = 60.0 / bpm;
    const double barLen = 4 * beat;
    // The length is rounded once for the whole piece, not per bar, so no rounding error adds up.
    // At 120 bpm a bar lasts 2 s, and 8 bars at 32000 Hz make 512000 samples.
    std::vector<float> buf(std::size_t(std::lround(bars * barLen * rate)), 0.0f);
    std::vector<std::string> progression;
    if (recipe.contains("progression"))
        for (const json& c : recipe["progression"])
            progression.push_back(c.get<std::string>());
    // chordAt takes the bar number modulo the progression's size, so the list must not stay empty.
    if (progression.empty())
        progression = {"C"};
    // One chord per bar, repeated as needed: four chords over eight bars are played twice.
    auto chordAt = [&](int bar) { return chordTones(progression[std::size_t(bar) % progression.size()]); };

    const json tracks = recipe.value("tracks", json::array());
    for (const json& tr : tracks) {
        const std::string type = str(tr, "type", "pad");
        const std::string waveKind = str(tr, "wave", type == "pad" ? "saw" : type == "bass" ? "saw" : "square");
        const double gain = num(tr, "gain", 0.2);
        const int octave = int(num(tr, "octave", 0));
        // Settings in "voice" are copied into every pitched note of the track; drum hits do not
        // use them.
        json extra = tr.value("voice", json::object());
        if (type == "pad") {
            for (int b = 0; b < bars; ++b)
                for (int t : chordAt(b)) {
                    // For pads the track's attack and release and the fixed decay and sustain
                    // replace those from "voice"; only "lowpass" gives way to it. In the other
                    // pitched tracks the voice's own envelope keys win.
                    json e = extra;
                    e["attack"] = num(tr, "attack", 0.3);
                    e["decay"] = 0.0;
                    e["sustain"] = 1.0;
                    e["release"] = num(tr, "release", 0.6);
                    if (!e.contains("lowpass"))
                        e["lowpass"] = num(tr, "cutoff", 1400);
                    // Two slightly detuned oscillators per tone give the pad its width.
                    SoundSynth::addVoice(buf, rate,
                                         note(waveKind, b * barLen, barLen, semitoneHz(t, octave) * 1.003, gain, e), 0,
                                         true, seed);
                    // The pair lies 0.3 percent above and below the tone: 440 Hz becomes 441.3 and
                    // 438.7 Hz, which beat about 2.6 times a second.
                    SoundSynth::addVoice(buf, rate,
                                         note(waveKind, b * barLen, barLen, semitoneHz(t, octave) * 0.997, gain, e), 0,
                                         true, seed);
                }
        } else if (type == "arp" || type == "bass") {
            const std::string pattern = str(tr, "pattern", type == "arp" ? "0121" : "R.R.");
            // The recipe gives the step in beats; from here on it is in seconds. The defaults make
            // 16 arp steps or 8 bass steps per bar.
            const double step = num(tr, "step", type == "arp" ? 0.25 : 0.5) * beat;
            const int perBar = std::max(1, int(std::lround(barLen / step)));
            // The pattern restarts at every bar because it is indexed by s alone. The default
            // "0121" therefore sounds four times in a 16-step bar.
            for (int b = 0; b < bars; ++b) {
                const std::vector<int> tones = chordAt(b);
                // An unknown chord name has no tones, and the bar stays silent; tones[0] below
                // relies on this check.
                if (tones.empty())
                    continue;
                for (int s = 0; s < perBar; ++s) {
                    const char ch = pattern[std::size_t(s) % pattern.size()];
                    // A '-' starts nothing itself: the note before it has already counted it in
                    // its length. After a rest it is just more silence.
                    if (ch == '.' || ch == '-')
                        continue;
                    // Hold the note over following '-' steps.
                    int len = 1;
                    // "0---" gives len 4, which is one beat at the default arp step. The count
                    // reads on past the bar's last step, so a note there can be held into the next
                    // bar, but it never exceeds one bar's worth of steps.
                    while (len < perBar && pattern[std::size_t(s + len) % pattern.size()] == '-')
                        ++len;
                    int semis = tones[0];
                    if (type == "arp") {
                        // Digits beyond the chord climb by octaves: on a C triad '4' takes tone 4
                        // % 3 = 1 and adds 12, giving 4 + 12 = 16. An arp character that is not a
                        // digit plays the root.
                        if (std::isdigit(static_cast<unsigned char>(ch))) {
                            const int idx = ch - '0';
                            semis = tones[std::size_t(idx) % tones.size()] + 12 * (idx / int(tones.size()));
                        }
                    } else {
                        // Bass notes sit an octave below the chord. '5' is a fixed seven semitones
                        // above that root, while '3' takes the chord's second tone and so follows
                        // minor chords; 'o' is the root an octave up, and other characters play
                        // the low root.
                        semis = tones[0] - 12;
                        if (ch == '5')
                            semis = tones[0] - 12 + 7;
                        else if (ch == 'o')
                            semis = tones[0];
                        else if (ch == '3')
                            semis = tones[1 % tones.size()] - 12;
                    }
                    json e = extra;
                    // Precedence is the same for the keys below: "voice" first, then the track,
                    // then a default that here follows the held length.
                    if (!e.contains("decay"))
                        e["decay"] = num(tr, "decay", step * len * 0.9);
                    if (!e.contains("sustain"))
                        e["sustain"] = num(tr, "sustain", type == "bass" ? 0.6 : 0.0);
                    if (!e.contains("release"))
                        e["release"] = 0.04;
                    if (!e.contains("lowpass") && tr.contains("cutoff"))
                        e["lowpass"] = num(tr, "cutoff", 2000);
                    SoundSynth::addVoice(
                        buf, rate,
                        note(waveKind, b * barLen + s * step, step * len * 0.95, semitoneHz(semis, octave), gain, e), 0,
                        true, seed);
                }
            }
        } else if (type == "lead") {
            // "E5:1 G5:0.5 r:0.5 ...": note names and lengths in beats, looped over the whole piece.
            std::istringstream in(str(tr, "notes", ""));
            std::vector<std::pair<std::string, double>> seq;
            std::string tok;
            double total = 0;
            while (in >> tok) {
                const auto colon = tok.find(':');
                const double len = colon == std::string::npos ? 1.0 : std::atof(tok.c_str() + colon + 1);
                seq.push_back({tok.substr(0, colon), len});
                total += len;
            }
            // A total of zero would leave t standing still in the loop below, which would then
            // never end.
            if (seq.empty() || total <= 0)
                continue;
            double t = 0;
            const double end = bars * 4.0;
            // The tolerance absorbs rounding in summed lengths; without it a sum just short of the
            // end would start one extra note there.
            while (t < end - 1e-9)
                for (const auto& [name, len] : seq) {
                    // The sequence may stop midway: three beats over 32 play ten times, then two
                    // more beats.
                    if (t >= end - 1e-9)
                        break;
                    const double f = SoundSynth::noteFrequency(name);
                    // A name without a positive frequency is a rest: nothing sounds, but t still
                    // moves on.
                    if (f > 0) {
                        json e = extra;
                        if (!e.contains("attack"))
                            e["attack"] = 0.01;
                        if (!e.contains("decay"))
                            e["decay"] = len * beat * 0.5;
                        if (!e.contains("sustain"))
                            e["sustain"] = 0.55;
                        if (!e.contains("release"))
                            e["release"] = 0.08;
                        if (!e.contains("vibrato"))
                            e["vibrato"] = json::array({5.5, 0.12});
                        SoundSynth::addVoice(buf, rate, note(waveKind, t * beat, len * beat * 0.92, f, gain, e), 0,
                                             true, seed);
                    }
                    t += len;
                }
        } else if (type == "drums") {
            const double step = barLen / 16;
            // Unlike the arp, drum patterns are indexed across bars, so 32 characters make a
            // two-bar rhythm. Only 'x' sounds.
            auto hits = [&](const char* key, auto make) {
                const std::string pat = str(tr, key, "");
                if (pat.empty())
                    return;
                for (int b = 0; b < bars; ++b)
                    for (int s = 0; s < 16; ++s)
                        if (pat[std::size_t(b * 16 + s) % pat.size()] == 'x')
                            make(b * barLen + s * step);
            };
            // "kick" acts only as a switch: above zero the track's gain is used, otherwise the
            // kick gets gain 0.
            const double kg = num(tr, "kick", 0.9) > 0 ? gain : 0;
            hits("kickPattern", [&](double at) {
                SoundSynth::addVoice(buf, rate,
                                     json{{"wave", "sine"},
                                          {"start", at},
                                          {"dur", 0.22},
                                          {"freq", {150, 42}},
                                          {"curve", 0.4},
                                          {"gain", kg * 1.6},
                                          {"attack", 0.001},
                                          {"decay", 0.2},
                                          {"sustain", 0}},
                                     0, true, seed);
            });
            // A snare hit is two voices at the same moment: a noise burst and a shorter, quieter
            // tone falling from 220 to 160.
            hits("snarePattern", [&](double at) {
                SoundSynth::addVoice(buf, rate,
                                     json{{"wave", "noise"},
                                          {"start", at},
                                          {"dur", 0.16},
                                          {"freq", 9000},
                                          {"gain", gain * 0.8},
                                          {"attack", 0.001},
                                          {"decay", 0.15},
                                          {"sustain", 0},
                                          {"lowpass", 6000}},
                                     0, true, seed);
                SoundSynth::addVoice(buf, rate,
                                     json{{"wave", "triangle"},
                                          {"start", at},
                                          {"dur", 0.08},
                                          {"freq", {220, 160}},
                                          {"gain", gain * 0.6},
                                          {"attack", 0.001},
                                          {"decay", 0.08},
                                          {"sustain", 0}},
                                     0, true, seed);
            });
            hits("hatPattern", [&](double at) {
                SoundSynth::addVoice(buf, rate,
                                     json{{"wave", "noise"},
                                          {"start", at},
                                          {"dur", 0.035},
                                          {"freq", 16000},
                                          {"gain", gain * 0.35},
                                          {"attack", 0.001},
                                          {"decay", 0.03},
                                          {"sustain", 0}},
                                     0, true, seed);
            });
        }
    }
    SoundSynth::normalise(buf, num(recipe, "gain", 0.75));
    return buf;
}

} // namespace assetgen
