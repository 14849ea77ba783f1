// What the view layer needs of the layers built beside it: the host's
// answers and events (through the current workspace), the open documents,
// and the command layer's work on a new view. Every member may be left
// empty; the defaults are "no host answers", "no document" and "nothing
// happens".
#pragma once

#include "platform/win/types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::objectmodel {

// An open document: its type's name and its own.
struct DocumentKey {
    std::u16string typeName;
    std::u16string documentName;
    friend bool operator==(const DocumentKey&, const DocumentKey&) = default;
};

struct ViewHooks {
    // The host's window for a new view, or the window to create it in; 0
    // when the host gives none.
    std::function<win::Hwnd(std::u16string_view title, std::u16string_view viewName)>
        getParentViewHandle;
    std::function<win::Hwnd(std::u16string_view title, std::u16string_view viewName)> getViewHandle;
    // Whether the view layer may destroy the window it closes; true when
    // left empty.
    std::function<bool(const DocumentKey&, std::u16string_view viewName, bool fromApi)>
        isViewDestroyedByHost;
    std::function<void(const DocumentKey&, std::u16string_view viewName, bool fromApi)> onCloseView;
    std::function<void(const DocumentKey&, std::u16string_view viewName)> onOpenView;
    std::function<void(const DocumentKey&, std::u16string_view viewName)> onSelectionChange;
    std::function<void()> beginWaitCursor;
    // The application's main window, 0 when there is none.
    std::function<win::Hwnd()> mainWindow;

    // The open document whose net has that name.
    std::function<std::optional<DocumentKey>(std::u16string_view netName)> findDocumentByNet;
    // Closes the document with every view of it.
    std::function<void(const DocumentKey&, bool fromApi)> closeDocument;

    // Registers the command layer's event procedures on the new view's space.
    std::function<void(std::u16string_view viewName)> onViewCreated;
    // Gives the space the event procedure of the current interactor mode.
    std::function<void(void* space)> applyInteractorMode;
    // Fits the net named in the context into the view named there.
    std::function<void()> fitAll;
};

// Installs the hooks and returns the previous ones.
ViewHooks SetViewHooks(ViewHooks hooks);
const ViewHooks& GetViewHooks();

} // namespace vesk::objectmodel
