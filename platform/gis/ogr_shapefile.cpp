// A folder of shapefiles as a workspace. Class names become file names, so only a plain name
// of one path component is taken.
#include "ogr_source.h"

#include "platform/gis/ogr.h"

#include <algorithm>

namespace vesk::gis::ogr {
namespace {

// The driver would change a name holding what some systems refuse in file names, and the
// class would then not be found under it.
void CheckName(std::string_view name) {
    // The length 10 is given because the list holds a NUL: as a plain C string it would end there,
    // and the seven characters after it would be accepted.
    bool plain =
        !name.empty() && name != "." && name != ".." &&
        name.find_first_of(std::string_view("/\\\0:*?\"<>|", 10)) == std::string_view::npos &&
        std::none_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!plain) throw Error("\"" + std::string(name) + "\" is not a plain shapefile name");
}

// One Source stays open on the folder for the whole life of the workspace. A class is made or
// deleted through GDAL first and in the source's class list only once that has succeeded, so a
// failed call to the driver leaves the list as it was.
class Workspace final : public ShapefileWorkspace {
  public:
    // The true keeps the source writable outside edit sessions too, so classes can be made and
    // deleted without starting one.
    explicit Workspace(std::filesystem::path folder)
        : folder_(std::move(folder)), source_(folder_.string(), Source::Kind::Shapefiles, true) {
        LoadSource(source_);
    }

    const std::filesystem::path& Folder() const override { return folder_; }

    std::vector<std::string> ClassNames() override {
        std::vector<std::string> out;
        for (int i = 0; i < source_.ClassCount(); ++i)
            out.push_back(source_.ClassAt(i).Info().name);
        return out;
    }

    void DeleteClass(std::string_view name) override {
        CheckName(name);
        GDALDataset& ds = source_.Gdal();
        for (int i = 0; i < ds.GetLayerCount(); ++i) {
            if (name != ds.GetLayer(i)->GetName()) continue;
            ErrorTrap trap;
            if (ds.DeleteLayer(i) != OGRERR_NONE)
                throw Error(folder_.string() + ": shapefile \"" + std::string(name) +
                            "\" cannot be deleted " + trap.Message());
            // The cache may hold a pointer to the layer just deleted, so it is emptied before a
            // layer is asked for again.
            source_.ForgetLayers();
            if (FeatureClass* c = source_.ClassByName(name)) source_.DropClass(c->Id());
            return;
        }
        throw NotFound(folder_.string() + ": no shapefile \"" + std::string(name) + "\"");
    }

    FeatureClass& CreateClass(std::string_view name, const std::vector<Field>& fields,
                              GeometryType geometry) override {
        CheckName(name);
        // The class list alone would miss a .shp file put in the folder after it was opened, so
        // the disk is asked too.
        if (source_.ClassByName(name) ||
            std::filesystem::exists(folder_ / (std::string(name) + ".shp")))
            throw Error(folder_.string() + ": shapefile \"" + std::string(name) +
                        "\" exists already");
        if (geometry != GeometryType::Point && geometry != GeometryType::Polyline)
            throw Error("a shapefile holds points or polylines");
        const char* options[] = {"ENCODING=UTF-8", nullptr};
        ErrorTrap trap;
        OGRLayer* layer =
            source_.Gdal().CreateLayer(std::string(name).c_str(), nullptr,
                                       geometry == GeometryType::Point ? wkbPoint : wkbLineString,
                                       const_cast<char**>(options));
        if (!layer)
            throw Error(folder_.string() + ": shapefile \"" + std::string(name) +
                        "\" cannot be made " + trap.Message());
        for (const Field& f : fields) {
            OGRFieldDefn defn(f.name.c_str(), f.type == FieldType::Double ? OFTReal
                                              : f.type == FieldType::Text ? OFTString
                                                                          : OFTInteger);
            // Integers narrower than ten digits read back as integers.
            if (f.type == FieldType::Integer || f.type == FieldType::ObjectId) defn.SetWidth(9);
            // Of the 24 characters 15 follow the point and one is the point, which leaves 8 for
            // the sign and the whole part.
            if (f.type == FieldType::Double) defn.SetWidth(24), defn.SetPrecision(15);
            // A length of 0 or less becomes 254, the longest character field a DBF file takes.
            if (f.type == FieldType::Text) defn.SetWidth(f.length > 0 ? f.length : 254);
            if (layer->CreateField(&defn) != OGRERR_NONE)
                throw Error(folder_.string() + ": field \"" + f.name + "\" cannot be made " +
                            trap.Message());
        }
        // Layer() remembers a failed lookup as nullptr, so a name asked for before its class was
        // made would stay missing without this.
        source_.ForgetLayers();
        ClassInfo info;
        // The new id is one past the highest in the list: beside classes 3 and 7 it becomes 8.
        // Gaps are not filled.
        for (int i = 0; i < source_.ClassCount(); ++i)
            info.id = std::max(info.id, source_.ClassAt(i).Id());
        ++info.id;
        info.name = info.alias = std::string(name);
        info.geometry = geometry;
        // The fields are read back from the layer, as the driver may have changed what was asked
        // for: a DBF field name, for one, holds ten characters at most.
        return source_.AddOgrClass(std::move(info), LayerFields(*layer));
    }

    void AddAttributeIndex(std::string_view name, std::string_view field) override {
        CheckName(name);
        GDALDataset& ds = source_.Gdal();
        OGRLayer* layer = ds.GetLayerByName(std::string(name).c_str());
        if (layer == nullptr)
            throw NotFound(folder_.string() + ": no shapefile \"" + std::string(name) + "\"");
        // The field name has not been through CheckName, so a quote in it is looked for here.
        if (field.find('"') != std::string_view::npos ||
            layer->GetLayerDefn()->GetFieldIndex(std::string(field).c_str()) < 0)
            throw NotFound(folder_.string() + ": shapefile \"" + std::string(name) +
                           "\" has no field \"" + std::string(field) + "\"");
        // Both names are plain (no quote), so quoting them keeps the statement one statement.
        const std::string sql =
            "CREATE INDEX ON \"" + std::string(name) + "\" USING \"" + std::string(field) + "\"";
        ErrorTrap trap;
        // The statement yields no rows, so a null result does not mean failure; only the trap
        // tells.
        if (OGRLayer* result = ds.ExecuteSQL(sql.c_str(), nullptr, nullptr))
            ds.ReleaseResultSet(result);
        if (trap.Failed())
            throw Error(folder_.string() + ": no index on \"" + std::string(field) + "\" of \"" +
                        std::string(name) + "\" " + trap.Message());
    }

    Dataset& Data() override { return source_; }

  private:
    // Must stay declared before source_: members are initialised in this order, and source_ is
    // opened with the path held here.
    std::filesystem::path folder_;
    Source source_;
};

} // namespace

std::unique_ptr<ShapefileWorkspace> ShapefileWorkspace::Open(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) throw Error(folder.string() + ": no such folder");
    return std::make_unique<Workspace>(folder);
}

// create_directories reports no error for a folder that is there already, so Create on such a
// folder opens it with the shapefiles it holds.
std::unique_ptr<ShapefileWorkspace>
ShapefileWorkspace::Create(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw Error(folder.string() + ": the folder cannot be made (" + ec.message() + ")");
    return Open(folder);
}

} // namespace vesk::gis::ogr
