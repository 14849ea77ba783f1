// The three sources the role suite runs over, all holding the generated water network: the
// fake built in memory, water.gpkg and its copy in PostGIS. Editing tests get a source of their
// own (a copy of the file; the water_edit database, which only one test changes).
#pragma once

#include "platform/gis/ogr.h"
#include "temp_dir.h"
#include "water_network.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vesk::gis::testing {

enum class Backend { Fake, GeoPackage, Postgis };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Fake         ? "Fake"
           : info.param == Backend::GeoPackage ? "GeoPackage"
                                               : "Postgis";
}

inline std::filesystem::path CopyOfWater(const std::filesystem::path& dir) {
    std::filesystem::path copy = dir / "water.gpkg";
    std::filesystem::copy_file(VESK_GIS_WATER, copy);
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
            if (!for_editing) return ogr::Open(VESK_GIS_WATER);
            dir_ = vesk::testing::MakeTempDir("vesk_gis");
            return ogr::Open(CopyOfWater(dir_).string());
        case Backend::Postgis:
            return ogr::Open(std::string(VESK_GIS_PG) +
                             (for_editing ? " dbname=water_edit" : " dbname=water"));
        }
        return nullptr;
    }

    std::filesystem::path dir_;
};

} // namespace vesk::gis::testing
