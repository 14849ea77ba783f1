// The OGR data source behind gis::ogr::Open; only the files of this library include GDAL.
#pragma once

#include "platform/gis/dataset.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <string>
#include <unordered_map>

namespace vesk::gis::ogr {

// Collects GDAL's failures while it lives, instead of letting them go to standard error.
class ErrorTrap {
  public:
    ErrorTrap();
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    bool Failed() const { return !message_.empty(); }
    const std::string& Message() const { return message_; }
    void Clear() { message_.clear(); }

  private:
    static void CPL_STDCALL Handle(CPLErr kind, CPLErrorNum, const char* message);
    std::string message_;
};

class Source final : public Dataset {
  public:
    enum class Kind { GeoPackage, Postgis, Shapefiles };
    Source(std::string target, Kind kind, bool update);

    Kind SourceKind() const { return kind_; }
    // The source as messages may name it (a PostGIS connection text is not repeated).
    const std::string& Describe() const { return describe_; }
    GDALDataset& Gdal() { return *ds_; }
    // The layer of a table; nullptr when the source has none.
    OGRLayer* Layer(const std::string& table);
    // Changes to the class list, for the readers of the source.
    FeatureClass& AddOgrClass(ClassInfo info, std::vector<Field> fields);
    void SetSourceNetwork(std::unique_ptr<Network> n) { SetNetwork(std::move(n)); }
    void AddSourceMap(MapDef m) { AddMap(std::move(m)); }
    void SetSourceName(std::string name) { SetName(std::move(name)); }
    void DropClass(ClassId id) { RemoveClass(id); }
    void ForgetLayers() { layers_.clear(); }
    // Ready for writing: reopens for update outside an edit session when needed.
    void OpenForUpdate();
    bool Updating() const { return update_; }
    // Bumped at every reopen, so layer pointers and cursors of an earlier one are not used.
    std::uint64_t Generation() const { return generation_; }

  private:
    void Reopen(bool update);
    void Sql(const char* statement);
    void BeginTransaction() override;
    void EndTransaction(bool commit) override;
    void Savepoint() override;
    void ReleaseSavepoint() override;
    void RollbackToSavepoint() override;

    std::string target_;
    Kind kind_;
    std::string describe_;
    bool stay_updating_;
    bool update_ = false;
    bool transaction_ = false;
    std::uint64_t generation_ = 0;
    GDALDatasetUniquePtr ds_;
    std::unordered_map<std::string, OGRLayer*> layers_;
};

// Reads the sch_ tables (or, without them, every vector layer as a simple class).
void LoadSource(Source& source);

// The reading and writing of one class's features.
std::unique_ptr<FeatureClass> MakeOgrClass(Source& source, ClassInfo info,
                                           std::vector<Field> fields);
// The class's fields as the OGR layer has them (without its id and geometry).
std::vector<Field> LayerFields(OGRLayer& layer);
GeometryType LayerGeometry(OGRLayer& layer, const std::string& where);

} // namespace vesk::gis::ogr
