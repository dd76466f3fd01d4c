// assetgen: draws the game's pictures, sheets, bitmap fonts, particles, skeletal animations, sounds and
// music from the manifest into the asset tree, or makes a contact sheet of a tree.
//
//   assetgen --manifest DIR --out DIR [--source DIR] [--stamp FILE] [--jobs N] [--verbose]
//   assetgen --contact-sheet OUT.png --assets DIR [--filter TEXT] [--cell PX]

#include "ContactSheet.h"
#include "Generator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    assetgen::Generator::Options options;
    std::string contactSheet, assets, filter;
    int cell = 150;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--manifest")
            options.manifestDir = value();
        else if (arg == "--out")
            options.outDir = value();
        else if (arg == "--source")
            options.sourceAssets = value();
        else if (arg == "--stamp")
            options.stamp = value();
        else if (arg == "--jobs")
            options.jobs = std::atoi(value().c_str());
        else if (arg == "--verbose")
            options.verbose = true;
        else if (arg == "--contact-sheet")
            contactSheet = value();
        else if (arg == "--assets")
            assets = value();
        else if (arg == "--filter")
            filter = value();
        else if (arg == "--cell")
            cell = std::atoi(value().c_str());
        else {
            std::fprintf(stderr, "assetgen: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (!contactSheet.empty()) {
        if (assets.empty()) {
            std::fprintf(stderr, "assetgen: --contact-sheet needs --assets DIR\n");
            return 2;
        }
        std::string error;
        if (!assetgen::ContactSheet::make(assets, contactSheet, filter, error, cell)) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (options.manifestDir.empty() || options.outDir.empty()) {
        std::fprintf(stderr, "usage: assetgen --manifest DIR --out DIR [--source DIR] [--stamp FILE] [--jobs N]\n"
                             "       assetgen --contact-sheet OUT.png --assets DIR [--filter TEXT]\n");
        return 2;
    }
    return assetgen::Generator::run(options);
}
