// Data sources read through GDAL/OGR: a GeoPackage file, a PostGIS database ("PG:" connection
// text) or a folder of shapefiles. Feature classes are the source's vector layers; the network,
// subtypes, domains, model names, maps, layers, renderers and symbols come from its sch_ tables
// (docs/gis.md). A source without them shows each layer as a simple class, numbered in order.
// Sources open read-only; an edit session reopens them for writing.
#pragma once

#include "platform/gis/dataset.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::gis::ogr {

// Throws Error naming the table and row of whatever it cannot read. A "PG:" text is never
// repeated in a message: it may hold a password.
std::unique_ptr<Dataset> Open(const std::string& target);

// What libpq reads of the text after "PG:": GDAL's driver first takes its own keys
// (active_schema=, schemas=, tables=) out of it. None when one of them stands anywhere but
// once as a plain key of its own ("tables=a,b" between blanks): inside another value, quoted,
// escaped, twice, or in a URI, where the driver would change what libpq reads.
std::optional<std::string> LibpqText(std::string_view connection);

// A folder of shapefiles, one class per file.
class ShapefileWorkspace {
  public:
    // An existing folder.
    static std::unique_ptr<ShapefileWorkspace> Open(const std::filesystem::path& folder);
    // Makes the folder (and its parents) when missing.
    static std::unique_ptr<ShapefileWorkspace> Create(const std::filesystem::path& folder);
    virtual ~ShapefileWorkspace() = default;

    virtual const std::filesystem::path& Folder() const = 0;
    virtual std::vector<std::string> ClassNames() = 0;
    // Removes the shapefile with every companion file.
    virtual void DeleteClass(std::string_view name) = 0;
    // A point or polyline class; the name must be one plain file name. Replaces nothing: an
    // existing class of the name is an error.
    virtual FeatureClass& CreateClass(std::string_view name, const std::vector<Field>& fields,
                                      GeometryType geometry) = 0;
    // An attribute index over one field of a class, covering the records stored so far (the
    // driver does not keep it up to date with records stored later). Companion files ".idm"
    // and ".ind" hold it.
    virtual void AddAttributeIndex(std::string_view name, std::string_view field) = 0;
    // The workspace as a data source, for reading and for writing in an edit session.
    virtual Dataset& Data() = 0;
};

} // namespace vesk::gis::ogr
