// What the document and object commands need of the layers beside them: views, host
// questions and dialogs. Every member has a safe default, so the commands run with nothing
// installed: no further view, no dialog, removal refused as no host allowed it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vesk::documents {
class Document;
} // namespace vesk::documents

namespace vesk::objectmodel::commands {

using Text = std::u16string_view;

struct DocumentCommandHooks {
    // The number of view windows; a document opens, and a view is added, only below 48.
    // Default: the view-window table's count.
    std::function<int()> viewWindowCount;
    // Adds a view of the open document (window, space on its net, shown and activated).
    // Default: nothing.
    std::function<void(documents::Document&)> newView;
    // A document object was just made by an open command, before it opens. Default: nothing.
    std::function<void(documents::Document&)> documentCreated;
    // IsDocumentOpenedByCorvane. Default: true.
    std::function<bool()> isDocumentOpenedByHost;
    // The document selection dialog: (type, name), none when not confirmed. Default: none.
    std::function<std::optional<std::pair<std::u16string, std::u16string>>()> chooseDocument;
    // OnRefreshToolbar. Default: nothing.
    std::function<void()> onRefreshToolbar;
    // IsRemoveEnabledOnDocument. Default: false.
    std::function<bool(Text documentType, Text document)> isRemoveEnabled;
    // IsGraphicRemoved, with the graphic's engine object. Default: false.
    std::function<bool(void* engineObject, Text documentType, Text document)> isGraphicRemoved;
    // Centres every view of the document on the engine object. Default: the view windows'.
    std::function<void(documents::Document&, void* engineObject)> centerObject;
};

// Installs the hooks (members left empty take their defaults) and returns the previous ones.
DocumentCommandHooks SetDocumentCommandHooks(DocumentCommandHooks hooks);
// The hooks in force, every member set.
const DocumentCommandHooks& DocumentHooks();

} // namespace vesk::objectmodel::commands
