/*
 * Gives the interfaces their out-of-line destructors and the document builder its default answers.
 * Each default returns S_OK, writes False or null where there is an out parameter and leaves the
 * other arguments untouched, so with a builder that overrides nothing the builder commands stay
 * disabled.
 */
#include "spatial/commands/command.h"
#include "spatial/commands/host.h"
#include "spatial/commands/spatial_document.h"

namespace vesk::spatial {

HostDocument::~HostDocument() = default;
HostApplication::~HostApplication() = default;
ICommand::~ICommand() = default;
ICvSpatialDocument::~ICvSpatialDocument() = default;

com::HResult ICvSpatialDocument::Initialize(cvo::ICvWorkspace*, std::shared_ptr<HostApplication>) {
    return com::S_OK;
}

// Success does not promise a document: a caller has to test the pointer as well as the result.
com::HResult ICvSpatialDocument::CreateAndDisplayNewDocument(bool,
                                                             com::Ptr<cvo::ICvDocument>* out) {
    *out = nullptr;
    return com::S_OK;
}

com::HResult ICvSpatialDocument::IsDocumentBySelectionEnabled(bool* out) {
    *out = false;
    return com::S_OK;
}

com::HResult ICvSpatialDocument::IsDocumentByTracingEnabled(bool* out) {
    *out = false;
    return com::S_OK;
}

com::HResult ICvSpatialDocument::IsDocumentDeleteEnabled(cvo::ICvDocument*, bool* out) {
    *out = false;
    return com::S_OK;
}

com::HResult ICvSpatialDocument::RefreshDocument(cvo::ICvDocument*) {
    return com::S_OK;
}

com::HResult ICvSpatialDocument::DeleteDocument(cvo::ICvDocument*) {
    return com::S_OK;
}

com::HResult ICvSpatialDocument::IsRemoveObjectsEnabled(cvo::ICvDocument*, bool* out) {
    *out = false;
    return com::S_OK;
}

// False means the graphic may not go, so a builder that stores nothing for its graphics still has
// to override this to let them be removed.
com::HResult ICvSpatialDocument::RemoveObject(cvo::ICvGraphic*, bool* out) {
    *out = false;
    return com::S_OK;
}

com::HResult ICvSpatialDocument::IsAddObjectsEnabled(bool, cvo::ICvDocument*, bool* out) {
    *out = false;
    return com::S_OK;
}

com::HResult ICvSpatialDocument::AddObjects(bool, cvo::ICvDocument*) {
    return com::S_OK;
}

com::HResult ICvSpatialDocument::RefreshObject(cvo::ICvGraphic*) {
    return com::S_OK;
}

} // namespace vesk::spatial
