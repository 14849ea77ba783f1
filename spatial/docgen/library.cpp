// The shipped component: a host registers its document builders through its one entry, so
// that a session's procedure set of a builder's name, or the host itself, can create one; on
// the desktop the builders' dialog then shows as a Qt dialog.
#include "builders/database_builder.h"
#ifdef VESK_DOCGEN_QT
#include "qt/new_document_window.h"
#endif

extern "C" __attribute__((visibility("default"))) int VeskRegisterSpatialDocument() {
#ifdef VESK_DOCGEN_QT
    vesk::spatial::docgen::SetDialogRunner(vesk::spatial::docgen::ShowNewDocumentWindow);
#endif
    return vesk::com::Failed(vesk::spatial::docgen::RegisterBuilderClasses()) ? 0 : 1;
}
