#pragma once
// Builds every entry of the manifest into the asset tree, in parallel, and writes the stamp on success.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace assetgen {

class Manifest;

class Generator {
public:
    /// What to build and where.
    struct Options {
        std::string manifestDir;  ///< folder of manifest JSON files
        std::string outDir;       ///< root of the generated asset tree
        std::string sourceAssets; ///< hand-written asset sources (for textures that are copied, not drawn)
        std::string stamp;        ///< file written after a complete, error-free run ("" for none)
        int jobs = 0;             ///< worker threads (0: one per core, at most 8)
        bool verbose = false;     ///< print each built path
    };

    /// Loads, validates and builds everything; returns the process exit code (0 when all succeeded).
    static int run(const Options& options);
    /// Builds one manifest entry under outRoot; false with a reason in error.
    static bool buildEntry(const nlohmann::json& recipe, const std::string& outRoot, std::string& error);
    /// The files an entry writes, relative to the tree (a sheet writes its plist and its picture).
    static std::vector<std::string> outputsOf(const nlohmann::json& recipe);
    /// Deletes the files the previous run listed that the manifest no longer produces, then lists the
    /// current outputs in the tree's output list.
    static void removeStale(const Manifest& manifest, const std::string& outDir);
    /// Name of the list of generated files kept at the root of the tree.
    static const char* const kOutputList;
};

} // namespace assetgen
