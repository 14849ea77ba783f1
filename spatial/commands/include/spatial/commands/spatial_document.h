// The contract of a document builder: what the map commands and the session ask of the one
// builder registered on the thread (Application::PutISpatialDocument). The base answers False
// and does nothing, so a builder overrides what it offers; members keep their order.
#pragma once

#include "cvo/workspace.h"
#include "spatial/commands/api.h"
#include "spatial/commands/host.h"

#include <memory>

namespace vesk::spatial {

class VESK_SPATIAL_API ICvSpatialDocument {
  public:
    virtual ~ICvSpatialDocument();

    virtual com::HResult Initialize(cvo::ICvWorkspace* workspace,
                                    std::shared_ptr<HostApplication> osApp);
    // Builds from the map's selection (true) or the last trace result (false) and shows it.
    virtual com::HResult CreateAndDisplayNewDocument(bool fromSelection,
                                                     com::Ptr<cvo::ICvDocument>* out);
    virtual com::HResult IsDocumentBySelectionEnabled(bool* out);
    virtual com::HResult IsDocumentByTracingEnabled(bool* out);
    virtual com::HResult IsDocumentDeleteEnabled(cvo::ICvDocument* document, bool* out);
    virtual com::HResult RefreshDocument(cvo::ICvDocument* document);
    virtual com::HResult DeleteDocument(cvo::ICvDocument* document);
    virtual com::HResult IsRemoveObjectsEnabled(cvo::ICvDocument* document, bool* out);
    // Removes what the builder stored for the graphic; *out tells whether it may go.
    virtual com::HResult RemoveObject(cvo::ICvGraphic* graphic, bool* out);
    virtual com::HResult IsAddObjectsEnabled(bool fromSelection, cvo::ICvDocument* document,
                                             bool* out);
    virtual com::HResult AddObjects(bool fromSelection, cvo::ICvDocument* document);
    virtual com::HResult RefreshObject(cvo::ICvGraphic* graphic);
};

} // namespace vesk::spatial
