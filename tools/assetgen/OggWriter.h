#pragma once
// Encodes mono float samples as an OGG Vorbis file.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class OggWriter {
public:
    /// Writes samples (-1..1, mono) at rate Hz to path with Vorbis VBR quality (-0.1..1); the stream serial
    /// number is fixed by the caller so the output is repeatable. False when the file cannot be written.
    static bool write(const std::string& path, const std::vector<float>& samples, int rate, float quality,
                      std::uint32_t serial);
};

} // namespace assetgen
