// A schematic document written as one shapefile per visible graphic type that has graphics:
// nodes and drawings as points, links and container graphics as polylines, each record with
// the graphic's name, the class and object ids of its map feature and its rotation.
//
// A relative target is taken in the process's current folder. Every file is written in a
// temporary folder inside it first and only then renamed over the files of the same names, so
// a failure leaves the folder as it was, and shapefiles of other names stay. Each shapefile
// gets an attribute index over its identifier field. Text values are cut at 30 bytes on a
// character boundary. No spatial domain is imposed: negative coordinates are kept.
#pragma once

#include "export_document.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::spatial::link {

enum class ShapefileKind { Node = 1, Link = 2, Drawing = 3, Container = 4 };

// The kind a type is written as; none for a class that is not exported.
std::optional<ShapefileKind> KindOf(const ExportType& type, bool isContainerType);
// The type name as one plain file name.
std::string ShapefileName(std::u16string_view typeName);
// The first bytes of the UTF-8 text, never cutting a character.
std::string CutUtf8(std::string_view text, std::size_t bytes);
// Type rotation + (the first property's first matching filter rotation) + own rotation.
double ComposedRotation(const ExportType& type, const ExportGraphic& graphic);

struct ExportResult {
    bool cancelled = false;
    std::vector<std::string> written; // shapefile names, in the document's order
    int failedRecords = 0;            // records that could not be stored
};

inline constexpr std::u16string_view kOverwriteQuestion =
    u"ShapeFiles already exist in Directory. Do you want to overwrite them?";

// Told when a node or drawing record cannot be stored: the writer's title
// ("CreateFeatureNodes", "CreateFeatureDrawings") and the failure's description. The records
// stored before stay; the rest of that type is not written and the next type follows.
using WriterStopped = std::function<void(std::u16string_view title, std::u16string_view text)>;

// askOverwrite is asked when the folder holds shapefiles already; false cancels. Component
// errors 1010 (folder), 1011 (a shapefile cannot be made), 1012 (one cannot be replaced). A
// link or container record that cannot be stored is counted and the writer goes on.
ExportResult ExportShapefiles(const ExportDocument& document, const std::filesystem::path& folder,
                              const std::function<bool()>& askOverwrite,
                              const WriterStopped& stopped = {});

} // namespace vesk::spatial::link
