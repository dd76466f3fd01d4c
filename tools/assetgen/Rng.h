#pragma once
// A small seeded generator (splitmix64) so every asset draws the same way on every machine.

#include <cstdint>
#include <string_view>

namespace assetgen {

class Rng {
public:
    /// Starts the sequence from a seed.
    explicit Rng(std::uint64_t seed) : m_state(seed) {}

    /// Next 64 random bits.
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /// Uniform real in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

    /// Uniform real in [a, b).
    double range(double a, double b) { return a + (b - a) * uniform(); }

    /// Uniform integer in [0, n) (0 when n is 0).
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }

    /// Stable 64-bit hash of a text (FNV-1a), used to seed per-asset generators.
    static std::uint64_t hash(std::string_view text)
    {
        std::uint64_t h = 1469598103934665603ull;
        for (unsigned char c : text) {
            h ^= c;
            h *= 1099511628211ull;
        }
        return h;
    }

private:
    std::uint64_t m_state;
};

} // namespace assetgen
