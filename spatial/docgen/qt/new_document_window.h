// The new-document dialog shown modally as a Qt dialog; cancelled when no Qt application runs.
#pragma once

#include "builders/new_document_dialog.h"

namespace vesk::spatial::docgen {

void ShowNewDocumentWindow(NewDocumentDialog& model);

} // namespace vesk::spatial::docgen
