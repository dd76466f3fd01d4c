#pragma once
// A small sequencer for looping music: a chord progression played by pad, arpeggio, bass, lead and drum
// tracks, rendered onto a circular buffer so the end flows into the start.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class MusicSynth {
public:
    /// Renders a music recipe ("bpm", "bars", "rate", "progression", "tracks", "gain") to mono samples whose
    /// length is exactly the bars' duration.
    static std::vector<float> render(const nlohmann::json& recipe, std::uint64_t seed);
    /// Semitone offsets of a chord name's tones from C4, e.g. "Am" → {9, 12, 16}; empty when unknown.
    static std::vector<int> chordTones(const std::string& name);
};

} // namespace assetgen
