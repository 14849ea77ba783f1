// Reads a schematic document of the object model into what the shapefile export writes, and
// the automation class CvExport that does both.
#pragma once

#include "cvo/workspace.h"
#include "export_document.h"
#include "relation.h"

#include <memory>

namespace vesk::spatial::link {

// The document's graphic types in its type's order with their graphics. The relation (when
// given) names each graphic's feature; the container manager (when given) which graphics sit
// in containers; container boxes come from the document's own first view.
ExportDocument ReadForExport(cvo::ICvWorkspace* workspace, cvo::ICvDocument& document,
                             Relation* relation, com::IDispatch* containers);

// A new CvExport automation object.
com::IUnknown* NewExportObject();

} // namespace vesk::spatial::link
