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

// New CvExport and CvSymbology automation objects.
com::IUnknown* NewExportObject();
com::IUnknown* NewSymbologyObject();

} // namespace vesk::spatial::link
