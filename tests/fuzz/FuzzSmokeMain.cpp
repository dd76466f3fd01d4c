// A short, reproducible run of one fuzz target without libFuzzer, for the test suite: every seed
// file is fed to the target as it is, then a fixed number of seeded mutations of them (bytes
// flipped, set to edge values, cut, repeated or inserted). The same target compiled with clang and
// libFuzzer is what scripts/fuzz runs for a long time; this keeps each target building and
// surviving its seeds in the ordinary sanitized build.
//
//   fuzz_smoke_<name> [--mutations N] PATH...     (PATH: a seed file or a folder of them)
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

using Bytes = std::vector<uint8_t>;

void collect(const std::filesystem::path& path, std::vector<Bytes>& seeds)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ec))
            if (entry.is_regular_file(ec))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end()); // the same order on every machine
        for (const auto& file : files)
            collect(file, seeds);
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    if (path.filename() == "README.md")
        return;
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes mutate(const Bytes& seed, std::mt19937& rng)
{
    static const uint8_t kEdges[] = {0x00, 0x01, 0x7f, 0x80, 0xff, '0', '9', '-', '"', '{', '}', '<', '>', ','};
    Bytes out = seed;
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        const size_t at = out.empty() ? 0 : rng() % out.size();
        switch (rng() % 6) {
        case 0: // flip a bit
            if (!out.empty())
                out[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1: // an edge value
            if (!out.empty())
                out[at] = kEdges[rng() % std::size(kEdges)];
            break;
        case 2: // cut the tail
            out.resize(at);
            break;
        case 3: { // repeat a stretch
            const size_t len = std::min<size_t>(out.size() - at, 1 + rng() % 64);
            const Bytes stretch(out.begin() + static_cast<std::ptrdiff_t>(at),
                                out.begin() + static_cast<std::ptrdiff_t>(at + len));
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), stretch.begin(), stretch.end());
            break;
        }
        case 4: // random bytes in
            for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n)
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng()));
            break;
        default: // a stretch removed
            if (!out.empty())
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                          out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), at + 1 + rng() % 32)));
            break;
        }
    }
    return out;
}

void feed(const Bytes& input)
{
    // A copy of exactly the input's size, so the address sanitizer sees any read past its end.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[input.size() ? input.size() : 1]);
    if (!input.empty())
        std::memcpy(exact.get(), input.data(), input.size());
    LLVMFuzzerTestOneInput(exact.get(), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    long mutations = 500;
    std::vector<Bytes> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mutations") == 0 && i + 1 < argc)
            mutations = std::strtol(argv[++i], nullptr, 10);
        else
            collect(argv[i], seeds);
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "No seed was found in the paths given.\n");
        return 1;
    }
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    feed({});
    for (const Bytes& seed : seeds)
        feed(seed);
    std::mt19937 rng(20261224u);
    for (long i = 0; i < mutations; ++i)
        feed(mutate(seeds[rng() % seeds.size()], rng));
    std::printf("%zu seeds and %ld mutations ran\n", seeds.size(), mutations);
    return 0;
}
