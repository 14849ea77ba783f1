// make_water_network [--junctions N] [--seed S] OUTPUT.gpkg
#include "water_network.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// Exit code 2 means wrong arguments, 1 a failure while building or writing, 0 success.
int main(int argc, char** argv) {
    vesk::samples::WaterNetworkOptions options;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option given last, without its value, falls through to the usage message because it
        // starts with "--".
        if ((arg == "--junctions" || arg == "--seed") && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            // Text after the digits, as in "12x", leaves *end non-zero; an empty value parses as 0
            // and fails v < 1. The upper limit keeps v within int for the cast below.
            if (*end || v < 1 || v > 10'000'000) {
                std::fprintf(stderr, "make_water_network: %s takes a positive number\n",
                             arg.c_str());
                return 2;
            }
            if (arg == "--junctions")
                options.junctions = static_cast<int>(v);
            else
                options.seed = static_cast<std::uint32_t>(v);
        } else if (out.empty() && arg.rfind("--", 0) != 0) {
            // Only the first plain argument is the output; a second one ends in the usage message.
            out = arg;
        } else {
            std::fprintf(stderr,
                         "usage: make_water_network [--junctions N] [--seed S] OUTPUT.gpkg\n");
            return 2;
        }
    }
    if (out.empty()) out = "water.gpkg";
    try {
        auto data = vesk::samples::BuildWaterNetwork(options);
        vesk::samples::WriteGeoPackage(*data, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_water_network: %s\n", e.what());
        return 1;
    }
    return 0;
}
