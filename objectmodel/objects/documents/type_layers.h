// What the type objects ask of open documents, answered by this layer: a document type's
// open documents, its document objects, opening and closing its documents.
#pragma once

#include "automation/layers.h"

namespace vesk::cvo {

// Sets the document members of the layers (documentObject, openDocuments, openDocument,
// closeDocuments); the others stay as they are.
void FillDocumentTypesLayers(TypesLayers& layers);

} // namespace vesk::cvo
