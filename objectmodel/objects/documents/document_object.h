// The document's automation object (CvDocument) and what it needs of layers built beside it.
#pragma once

#include "cvo/document.h"

#include <functional>
#include <string>
#include <string_view>

namespace vesk::cvo {

struct DocumentObjectHooks {
    // The view object of the document's view of that name; null by default.
    std::function<com::Ptr<ICvView>(ICvDocument* document, std::u16string_view viewName)> view;
};

// Installs the hooks and returns the previous ones.
DocumentObjectHooks SetDocumentObjectHooks(DocumentObjectHooks hooks);
const DocumentObjectHooks& GetDocumentObjectHooks();

// A document object for the document of that type name and name (a new type object is made
// for the name).
com::Ptr<ICvDocument> NewDocumentObject(std::u16string_view typeName, std::u16string_view name);
// The same, sharing the given type object.
com::Ptr<ICvDocument> NewDocumentObject(com::Ptr<ICvDocumentType> type, std::u16string_view name);
// The empty object that creation by class gives: no type, no name; no reference taken.
com::IUnknown* NewEmptyDocument();

// Enters CvDocument in the process's class registry (the library does it when it starts).
com::HResult RegisterDocumentClass();
void UnregisterDocumentClass();

} // namespace vesk::cvo
