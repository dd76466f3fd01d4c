/*
 * Runs a whole asset build: loads and validates the manifest, draws its entries on several
 * threads, then clears away files that are no longer wanted. Each entry is handed by its kind to
 * the matching builder, which writes under the output folder and reports failure as text. Workers
 * share the job counter, the error list and standard output. Cleaning up and writing the stamp
 * come only after a run without errors.
 */
#include "Generator.h"

#include "FileSystem.h"
#include "FontBuilder.h"
#include "ImageWriter.h"
#include "Manifest.h"
#include "MusicSynth.h"
#include "OggWriter.h"
#include "ParticleWriter.h"
#include "RecipeRenderer.h"
#include "Rng.h"
#include "SheetBuilder.h"
#include "SkeletonWriter.h"
#include "SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

namespace assetgen {

using nlohmann::json;

const char* const Generator::kOutputList = ".assetgen-outputs.txt";

// Called from several threads at once, so it keeps its working data local. A picture recipe must
// already hold "size" with two numbers, as they are read here unchecked.
bool Generator::buildEntry(const json& recipe, const std::string& outRoot, std::string& error)
{
    const std::string kind = recipe.value("kind", std::string());
    const std::string path = recipe.value("path", std::string());
    const std::string out = FileSystem::join(outRoot, path);
    // The seed depends on the path alone, so renaming a picture or sound changes its random
    // details.
    const std::uint64_t seed = Rng::hash(path);
    if (kind == "picture") {
        const int w = recipe["size"][0].get<int>(), h = recipe["size"][1].get<int>();
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
            error = "picture " + path + " has an impossible size";
            return false;
        }
        cairo_surface_t* s = RecipeRenderer::render(recipe, w, h, FrameContext{}, seed);
        // -2 means the recipe gave no quality. Then an opaque .webp gets 90 and anything else -1,
        // the exact setting.
        int quality = recipe.value("quality", -2);
        if (quality == -2)
            // Opaque WebP backdrops compress far better lossy; anything with transparency stays exact.
            quality = FileSystem::extension(path) == ".webp" && ImageWriter::opaque(s) ? 90 : -1;
        const bool ok = FileSystem::makeParents(out) && ImageWriter::save(s, out, quality);
        cairo_surface_destroy(s);
        if (!ok)
            error = "cannot write " + path;
        return ok;
    }
    if (kind == "sheet")
        return SheetBuilder::build(recipe, outRoot, error);
    if (kind == "font")
        return FontBuilder::build(recipe, outRoot, error);
    if (kind == "particle")
        return ParticleWriter::build(recipe, outRoot, error);
    if (kind == "skeleton")
        return SkeletonWriter::build(recipe, outRoot, error);
    if (kind == "sound" || kind == "music") {
        const std::vector<float> samples = kind == "sound" ? SoundSynth::render(recipe, seed)
                                                           : MusicSynth::render(recipe, seed);
        // Sounds and music differ in their default rate and quality; a recipe can override both.
        const int rate = recipe.value("rate", kind == "sound" ? 22050 : 32000);
        const bool ok = FileSystem::makeParents(out) &&
                        OggWriter::write(out, samples, rate, recipe.value("quality", kind == "sound" ? 0.4f : 0.3f),
                                         std::uint32_t(seed));
        if (!ok)
            error = "cannot write " + path;
        return ok;
    }
    error = "unknown kind " + kind;
    return false;
}

std::vector<std::string> Generator::outputsOf(const json& recipe)
{
    std::vector<std::string> out;
    const std::string path = recipe.value("path", std::string());
    out.push_back(path);
    // A sheet also has a texture, placed in the sheet's own folder. For "ui/coins.json" with no
    // "texture" the second output is "ui/coins.png".
    if (recipe.value("kind", std::string()) == "sheet")
        out.push_back(
            FileSystem::join(FileSystem::parent(path), recipe.value("texture", FileSystem::stem(path) + ".png")));
    return out;
}

// The old list must be read before the new one replaces it at the end, or the names to remove
// would be lost.
void Generator::removeStale(const Manifest& manifest, const std::string& outDir)
{
    // Files a previous run drew that the manifest no longer names would otherwise linger in the tree and
    // hide a missing asset; only files on the previous run's own list are ever removed.
    const std::string listPath = FileSystem::join(outDir, kOutputList);
    std::set<std::string> current;
    for (const Manifest::Entry& e : manifest.entries())
        for (const std::string& o : outputsOf(e.recipe))
            current.insert(o);
    std::string previous;
    if (FileSystem::readText(listPath, previous)) {
        std::size_t at = 0;
        while (at < previous.size()) {
            // Without a final newline find returns npos; the minimum turns that into the end of
            // the text, so the last name still counts.
            const std::size_t end = std::min(previous.find('\n', at), previous.size());
            const std::string name = previous.substr(at, end - at);
            at = end + 1;
            // Names with ".." are left alone, so a listed name cannot climb out of the output
            // folder that way.
            if (!name.empty() && !current.count(name) && name.find("..") == std::string::npos)
                std::remove(FileSystem::join(outDir, name).c_str());
        }
    }
    std::string list;
    for (const std::string& o : current)
        list += o + "\n";
    FileSystem::writeText(listPath, list);
}

int Generator::run(const Options& options)
{
    const auto started = std::chrono::steady_clock::now();
    Manifest manifest;
    std::vector<std::string> errors;
    manifest.load(options.manifestDir, errors);
    manifest.validate(options.sourceAssets, errors);
    // One manifest error stops the run before anything is drawn.
    if (!errors.empty()) {
        for (const std::string& e : errors)
            std::fprintf(stderr, "assetgen: %s\n", e.c_str());
        return 1;
    }
    // Longest jobs first (music, sounds, big pictures) so the workers finish together.
    std::vector<const Manifest::Entry*> order;
    // These pointers lead into the manifest, which must stay unchanged until the workers have
    // joined.
    for (const Manifest::Entry& e : manifest.entries())
        order.push_back(&e);
    // A rough weight, in pixels for images and fixed for audio. A 1024 x 1024 picture (1048576)
    // goes before music, a 512 x 512 one (262144) between music and sounds. Fonts, particles and
    // skeletons weigh 0 and go last.
    auto cost = [](const json& s) {
        const std::string kind = s.value("kind", std::string());
        if (kind == "music")
            return 1000000.0;
        if (kind == "sound")
            return 200000.0;
        if (kind == "picture")
            return s["size"][0].get<double>() * s["size"][1].get<double>();
        if (kind == "sheet") {
            double area = 0;
            // Frames without a two-part size add nothing. One of 64 x 64 with a count of 8 adds
            // 32768.
            for (const json& g : s.value("frames", json::array()))
                if (g.contains("size") && g["size"].is_array() && g["size"].size() == 2)
                    area += g["size"][0].get<double>() * g["size"][1].get<double>() * g.value("count", 1);
            return area;
        }
        return 0.0;
    };
    std::stable_sort(order.begin(), order.end(), [&](const Manifest::Entry* a, const Manifest::Entry* b) {
        return cost(a->recipe) > cost(b->recipe);
    });

    // hardware_concurrency may return 0, which becomes 1 here. The cap of 8 applies only when no
    // job count was given.
    int jobs = options.jobs > 0 ? options.jobs : int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    auto worker = [&]() {
        for (;;) {
            // The atomic increment gives each index to one worker only. The counter runs past the
            // end, as each worker takes one index too many before it stops.
            const std::size_t i = next++;
            if (i >= order.size())
                return;
            std::string error;
            const bool ok = buildEntry(order[i]->recipe, options.outDir, error);
            // Taken after the entry is built, so drawing runs in parallel and only reporting
            // waits.
            std::lock_guard<std::mutex> guard(lock);
            if (!ok)
                errors.push_back(order[i]->file + ": " + (error.empty() ? "failed" : error));
            else if (options.verbose)
                std::printf("assetgen: %s\n", order[i]->recipe["path"].get<std::string>().c_str());
        }
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works too; with one job no thread is started.
    for (int t = 1; t < jobs; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads)
        t.join();

    // Errors appear in the order the workers finished, which can differ between runs.
    for (const std::string& e : errors)
        std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    // A failed entry leaves the old output list and stale files as they were, and no stamp is
    // written.
    if (!errors.empty())
        return 1;
    removeStale(manifest, options.outDir);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu assets in %.1f s with %d threads\n", order.size(), seconds, jobs);
    // Written last, so a new stamp means the drawing succeeded; an empty stamp path skips it.
    if (!options.stamp.empty() &&
        !FileSystem::writeText(options.stamp, std::to_string(order.size()) + " assets generated\n")) {
        std::fprintf(stderr, "assetgen: cannot write the stamp %s\n", options.stamp.c_str());
        return 1;
    }
    return 0;
}

} // namespace assetgen
