/*
 * Builds a sound by adding voices into one buffer of samples, then levelling the sum. Rendering
 * sizes the buffer from duration and rate, adds the voices in turn, normalises, and fades the end
 * unless the sound loops. Within a voice, each sample passes from pitch to waveform or noise, then
 * through the low-pass filter and tremolo, and is scaled by envelope and gain. Levelling has to
 * come after the last voice, since voices are summed without any limit.
 */
#include "SoundSynth.h"

#include "Rng.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace assetgen {

using nlohmann::json;

namespace {

double num(const json& o, const char* key, double fallback)
{
    auto it = o.find(key);
    return it != o.end() && it->is_number() ? it->get<double>() : fallback;
}

} // namespace

double SoundSynth::wave(const std::string& kind, double phase, double duty)
{
    // Keeps only the fractional part, so callers may let the phase grow without bound; -0.25
    // becomes 0.75.
    phase -= std::floor(phase);
    if (kind == "square" || kind == "pulse")
        return phase < duty ? 0.8 : -0.8;
    if (kind == "saw")
        return 2 * phase - 1;
    if (kind == "triangle")
        return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    return std::sin(2 * M_PI * phase);
}

double SoundSynth::noteFrequency(const std::string& note)
{
    if (note.empty() || note == "r" || note == ".")
        return 0;
    // The octave starts at C, so A and B sit at the top of it with 9 and 11.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G as semitones above C
    const char letter = char(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G')
        return 0;
    int semis = base[letter - 'A'];
    std::size_t i = 1;
    if (i < note.size() && note[i] == '#') {
        ++semis;
        ++i;
    } else if (i < note.size() && note[i] == 'b') {
        --semis;
        ++i;
    }
    // Without digits the octave is 4. For "C#5" the number is 12 * 6 + 1 = 73, four semitones
    // above A4 (69), which gives about 554 Hz.
    const int octave = i < note.size() ? std::atoi(note.c_str() + i) : 4;
    const int midi = 12 * (octave + 1) + semis;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void SoundSynth::addVoice(std::vector<float>& buf, int rate, const json& voice, double offset, bool wrap,
                          std::uint64_t seed)
{
    if (buf.empty())
        return;
    const std::string kind = voice.value("wave", std::string("sine"));
    const double start = offset + num(voice, "start", 0);
    // The lower limits on dur, attack and release keep the divisions in the envelope and the glide
    // away from zero.
    const double dur = std::max(0.001, num(voice, "dur", 0.2));
    const double attack = std::max(0.0005, num(voice, "attack", 0.005));
    const double decay = num(voice, "decay", dur * 0.6);
    const double sustain = num(voice, "sustain", 0.0);
    const double release = std::max(0.002, num(voice, "release", 0.02));
    const double gain = num(voice, "gain", 0.5);
    const double duty = num(voice, "duty", 0.5);
    double f0 = 440, f1 = 440;
    if (voice.contains("freq")) {
        const json& f = voice["freq"];
        if (f.is_array() && f.size() == 2) {
            f0 = f[0].get<double>();
            f1 = f[1].get<double>();
        } else if (f.is_number()) {
            f0 = f1 = f.get<double>();
        }
    }
    std::vector<double> steps;
    if (voice.contains("notes"))
        for (const json& n : voice["notes"])
            steps.push_back(n.is_number() ? n.get<double>() : noteFrequency(n.get<std::string>()));
    // By default the notes share dur evenly: four notes in 0.4 s last 0.1 s each.
    const double stepLen = num(voice, "step", dur / std::max<std::size_t>(1, steps.size()));
    double vibRate = 0, vibDepth = 0, tremRate = 0, tremDepth = 0;
    if (voice.contains("vibrato")) {
        vibRate = voice["vibrato"][0].get<double>();
        vibDepth = voice["vibrato"][1].get<double>();
    }
    if (voice.contains("tremolo")) {
        tremRate = voice["tremolo"][0].get<double>();
        tremDepth = voice["tremolo"][1].get<double>();
    }
    double cut0 = 0, cut1 = 0;
    if (voice.contains("lowpass")) {
        const json& l = voice["lowpass"];
        cut0 = l.is_array() ? l[0].get<double>() : l.get<double>();
        cut1 = l.is_array() ? l[1].get<double>() : cut0;
    }
    const int repeat = std::max(1, int(num(voice, "repeat", 1)));
    const double gap = num(voice, "gap", dur);
    const double bend = num(voice, "curve", 1.0);
    // The voice's own text enters the seed, so noise depends on the recipe too. The generator
    // lives outside the repeat loop, so repeats continue its sequence instead of restarting it.
    Rng rng(seed ^ Rng::hash(voice.dump()));

    const long total = long(buf.size());
    for (int rep = 0; rep < repeat; ++rep) {
        // The gap runs from start to start, not from end to start: start 0.05 and gap 0.1 put the
        // repeats at 0.05, 0.15 and 0.25 s.
        const double t0 = start + rep * gap;
        const long n = long((dur + release) * rate);
        const long first = long(std::lround(t0 * rate));
        double phase = 0, lp = 0, noiseHold = 0;
        int noiseCount = 0;
        for (long i = 0; i < n; ++i) {
            const double t = double(i) / rate;
            // Envelope: attack, decay to the sustain level, hold until dur, then release.
            auto level = [&](double at) {
                if (at < attack)
                    return at / attack;
                if (at < attack + decay)
                    return 1 - (1 - sustain) * (at - attack) / std::max(1e-6, decay);
                return sustain;
            };
            // Release fades from the level reached at dur, not from sustain, so a note that ends
            // during its attack or decay does not jump. With attack 0.02, decay 0.16, sustain 0
            // and dur 0.1, it starts at 0.5.
            const double env = t < dur ? level(t) : level(dur) * std::max(0.0, 1 - (t - dur) / release);
            const double k = std::min(1.0, t / dur);
            // The glide is even in musical interval, not in Hz: 880 to 220 passes 440 halfway when
            // the curve is 1. Note steps replace the glide, and the last one is held through the
            // release.
            double f = steps.empty() ? f0 * std::pow(f1 / f0, std::pow(k, bend))
                                     : steps[std::min(steps.size() - 1, std::size_t(t / stepLen))];
            // The depth is in semitones, up and down from the current pitch.
            if (vibDepth > 0)
                f *= std::pow(2.0, vibDepth / 12.0 * std::sin(2 * M_PI * vibRate * t));
            double s;
            if (kind == "noise") {
                // Sample-and-hold noise: holding each value for rate/f samples colours it by "freq".
                const int hold = std::max(1, int(rate / std::max(50.0, f)));
                if (noiseCount-- <= 0) {
                    noiseHold = rng.range(-1, 1);
                    noiseCount = hold - 1;
                }
                s = noiseHold;
            } else {
                // Phase is accumulated rather than computed as f * t, so a change of pitch bends
                // the wave without a jump.
                phase += f / rate;
                s = wave(kind, phase, duty);
            }
            if (cut0 > 0) {
                const double cut = cut0 + (cut1 - cut0) * k;
                // One-pole filter: each sample moves lp by the fraction a towards the input. A
                // 1000 Hz cutoff at rate 22050 gives a of about 0.25.
                const double a = 1 - std::exp(-2 * M_PI * cut / rate);
                lp += a * (s - lp);
                s = lp;
            }
            if (tremDepth > 0)
                s *= 1 - tremDepth * (0.5 + 0.5 * std::sin(2 * M_PI * tremRate * t));
            long at = first + i;
            // The remainder keeps the sign of at, so total is added and the remainder taken again:
            // -3 in a buffer of 10 lands on 7. Without wrap the loop goes on past outside samples,
            // as a voice with a negative start may still enter the buffer.
            if (wrap)
                at = ((at % total) + total) % total;
            else if (at < 0 || at >= total)
                continue;
            buf[std::size_t(at)] += float(s * env * gain);
        }
    }
}

void SoundSynth::normalise(std::vector<float>& buf, double peak)
{
    float top = 0;
    for (float s : buf)
        top = std::max(top, std::fabs(s));
    // Silence is left as it is; it would otherwise divide by zero here and in the final scaling.
    if (top <= 0)
        return;
    // A soft knee rounds the loudest peaks; then the result is scaled to the peak asked for, kept below
    // 0.85 because lossy coding overshoots sharp sounds (noise bursts) by up to a sixth on decoding.
    peak = std::min(peak, 0.85);
    // The loudest sample enters tanh at 1.1 and a half as loud one at 0.55, giving about 0.80 and
    // 0.50, so quieter parts gain relative to the peak.
    const double k = 1.1 / top;
    double after = 0;
    for (float& s : buf) {
        s = float(std::tanh(s * k));
        after = std::max(after, double(std::fabs(s)));
    }
    for (float& s : buf)
        s = float(s * peak / after);
}

std::vector<float> SoundSynth::render(const json& recipe, std::uint64_t seed)
{
    const int rate = int(num(recipe, "rate", 22050));
    const double duration = num(recipe, "duration", 0.3);
    const bool loop = recipe.value("loop", false);
    std::vector<float> buf(std::size_t(std::max(1.0, duration * rate)), 0.0f);
    if (recipe.contains("voices"))
        for (const json& v : recipe["voices"])
            addVoice(buf, rate, v, 0, loop, seed);
    normalise(buf, num(recipe, "gain", 0.8));
    // A looping sound skips the fade, which would leave a dip at the seam.
    if (!loop) {
        // A few milliseconds of fade at the end so a cut-off tail never clicks.
        const std::size_t fade = std::min<std::size_t>(buf.size(), std::size_t(rate * 0.004));
        for (std::size_t i = 0; i < fade; ++i)
            buf[buf.size() - 1 - i] *= float(i) / float(fade);
    }
    return buf;
}

} // namespace assetgen
