// An open document by type and name, and what its views and archives take
// from the session: kept apart from the command hooks so that the document
// commands' own hooks can be filled beside it.
#pragma once

#include "documents/document.h"
#include "views/document_views.h"

#include <string_view>

namespace vesk::objectmodel {

// The open document of that type and name; null when none.
documents::Document* FindOpenDocument(std::u16string_view typeName, std::u16string_view name);

// The model's graphic folder, where documents without data keep their archives.
std::u16string SessionGraphicFolder();
// The model's graphic and backup folders, made when missing so that a save
// has somewhere to go.
documents::ArchiveFolders SessionFolders();

// What the view layer needs of the document for a view: its key, net,
// area, scalings and attributes, and, while it restores, the placement its
// view was saved with. The title replaces the default one when given.
DocumentViewState ViewStateOf(documents::Document& document, std::u16string_view title = {});

} // namespace vesk::objectmodel
