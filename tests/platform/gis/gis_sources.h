// The three sources the role suite runs over, all holding the generated water network: the
// fake built in memory, water.gpkg and its copy in PostGIS. Editing tests get a source of their
// own (a copy of the file; the water_edit database, which only one test changes).
#pragma once

#include "platform/gis/ogr.h"
#include "temp_dir.h"
#include "water_network.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace vesk::gis::testing {

enum class Backend { Fake, GeoPackage, Postgis };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Fake         ? "Fake"
           : info.param == Backend::GeoPackage ? "GeoPackage"
                                               : "Postgis";
}

// A fixture's place, given by CTest at run time.
inline std::string FixtureSetting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        throw std::runtime_error(std::string(name) + " is not set: run the tests through CTest");
    return value;
}

inline std::string WaterFile() {
    return FixtureSetting("VESK_GIS_WATER");
}

inline std::string PostgisSource() {
    return "PG:host=" + FixtureSetting("VESK_GIS_PG_HOST") + " user=vesk";
}

inline std::filesystem::path CopyOfWater(const std::filesystem::path& dir) {
    std::filesystem::path copy = dir / "water.gpkg";
    std::filesystem::copy_file(WaterFile(), copy);
    return copy;
}

class SourceTest : public ::testing::TestWithParam<Backend> {
  protected:
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::unique_ptr<Dataset> Open(bool for_editing = false) {
        switch (GetParam()) {
        case Backend::Fake:
            return samples::BuildWaterNetwork();
        case Backend::GeoPackage:
            if (!for_editing) return ogr::Open(WaterFile());
            dir_ = vesk::testing::MakeTempDir("vesk_gis");
            return ogr::Open(CopyOfWater(dir_).string());
        case Backend::Postgis:
            return ogr::Open(PostgisSource() +
                             (for_editing ? " dbname=water_edit" : " dbname=water"));
        }
        return nullptr;
    }

    std::filesystem::path dir_;
};

} // namespace vesk::gis::testing
