// The session's open documents as the other layers name them: by document
// type and name, or by the name of their net or of one of their views.
#pragma once

#include "assembly/document_state.h"
#include "commands/command_hooks.h"
#include "documents/document.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::objectmodel {

// The open document whose net is named so ("TYPE::#::NAME"); a view name
// ("TYPE::#::NAME::2") names its document too. Null when none.
documents::Document* FindDocumentByNet(std::u16string_view netName);
// Every open document, by type then by name.
std::vector<documents::Document*> OpenDocuments();

// Opens the document of the session's model (showing it when asked), or
// brings back the views of an open one. With restore, the document opens
// from its archive in the view as it was saved, or gets one more view when
// it is open already. Null when it could not be opened; a trace says why.
// fromArchive: a document that is not open takes its objects and positions from its archive
// when it has one. A document that could not read all its data is not left open; failure
// (when given) then says why, and stays empty for any other null answer.
documents::Document* OpenSessionDocument(std::u16string_view typeName, std::u16string_view name,
                                         bool display,
                                         const commands::ViewRestore* restore = nullptr,
                                         bool fromArchive = false,
                                         std::u16string* failure = nullptr);

// The names of the view windows showing the document's net, first view first.
std::vector<std::u16string> ViewsOfDocument(const documents::Document& document);

// The graphic type associated with the document type whose engine group has
// that name: the type itself, or the nearest associated type inheriting it.
std::optional<std::u16string> GraphicTypeOfGroup(std::u16string_view documentType,
                                                 std::u16string_view groupName);

} // namespace vesk::objectmodel
