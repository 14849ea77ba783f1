// A generated water network: junctions with subtypes and a coded domain, valves, hydrants,
// pipes, one main of several edge elements and a self-looping pipe, drawn by two maps with a
// group layer, a class shown by two layers and each kind of renderer. The same seed and size
// always give the same network, in memory or written to a GeoPackage.
#pragma once

#include "platform/gis/fake.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace vesk::samples {

struct WaterNetworkOptions {
    int junctions = 300; // junction features of all three point classes together
    std::uint32_t seed = 7;
};

std::unique_ptr<gis::fake::Source> BuildWaterNetwork(const WaterNetworkOptions& options = {});

// Writes a data source as a GeoPackage with its sch_ tables, aside first and then renamed over
// path, so a failed write keeps an older file.
void WriteGeoPackage(const gis::Dataset& data, const std::filesystem::path& path);

} // namespace vesk::samples
