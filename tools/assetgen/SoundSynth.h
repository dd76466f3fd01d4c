#pragma once
// Synthesises short sound effects from voices: waveform, pitch sweep or note steps, envelope, filter,
// vibrato and tremolo.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class SoundSynth {
public:
    /// Renders a sound recipe ("duration" s, "rate" Hz, "gain", "loop", "voices") to mono samples; a looping
    /// sound wraps its tails onto its start so it repeats without a click.
    static std::vector<float> render(const nlohmann::json& recipe, std::uint64_t seed);

    /// Adds one voice into buf (circular when wrap), starting at the voice's "start" seconds.
    static void addVoice(std::vector<float>& buf, int rate, const nlohmann::json& voice, double offset, bool wrap,
                         std::uint64_t seed);
    /// One sample of a waveform ("sine", "square", "saw", "triangle", "pulse") at phase 0-1.
    static double wave(const std::string& kind, double phase, double duty);
    /// Frequency of a note name such as "A4" or "C#5" (Hz), 0 for a rest or an unknown name.
    static double noteFrequency(const std::string& note);
    /// Scales samples so that the loudest peak is `peak` (at most 0.85), rounding the loudest peaks softly.
    static void normalise(std::vector<float>& buf, double peak);
};

} // namespace assetgen
