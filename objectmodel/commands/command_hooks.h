// What the command layer needs of the documents, views and workspace layers.
// Each member may be left empty: the command then behaves as if there were
// no such document or view, and no host listens.
#pragma once

#include "platform/win/ui_services.h"
#include "platform/win/window.h"
#include "vesk/types.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel::commands {

// An open document: its document type name and its name.
struct DocumentRef {
    std::u16string typeName;
    std::u16string name;
    bool operator==(const DocumentRef&) const = default;
};

// What a view is restored with.
struct ViewRestore {
    std::u16string documentType;
    std::u16string documentName;
    std::optional<win::WindowPlacement> placement;
    std::optional<std::array<double, 4>> area; // x min, y min, x max, y max
    double symbolScaling = 1;
    double labelScaling = 1;
};

struct DocumentHooks {
    // The open document whose engine net has that name.
    std::function<std::optional<DocumentRef>(std::u16string_view netName)> documentOfNet;
    // Closes the document as the user closing its last view does.
    std::function<void(const DocumentRef&)> closeDocument;
    std::function<void(const DocumentRef&)> markModified;
    // Closes and deletes the view window of that name.
    std::function<void(std::u16string_view viewName)> closeView;
    // The names of the view windows, in the order of the view-window map.
    std::function<std::vector<std::u16string>()> viewNames;
    // The placement of the view's window; none when the view has no window.
    std::function<std::optional<win::WindowPlacement>(std::u16string_view viewName)> viewPlacement;
    // Whether a document type of that name exists.
    std::function<bool(std::u16string_view documentType)> documentTypeExists;
    // Opens the document with one view as given, or adds a view when it is
    // open already.
    std::function<void(const ViewRestore&)> restoreView;
    // The graphic type of the object layer's graphic object on an engine
    // object (its CVG_GRO user data); none when it has none.
    std::function<std::optional<std::u16string>(void* engineObject)> graphicTypeOfObject;
    // The graphic type associated with the document type whose engine group
    // has that name.
    std::function<std::optional<std::u16string>(std::u16string_view documentType,
                                                std::u16string_view groupName)>
        graphicTypeOfGroup;
    std::function<bool(std::u16string_view graphicType)> graphicTypeExists;
    // The document of the loaded graphic object of that type and name.
    std::function<std::optional<DocumentRef>(std::u16string_view graphicType,
                                             std::u16string_view objectName)>
        documentOfGraphic;
    // The type names, the type first then its derived types, that hold an
    // object of that name (graphic types for meta type 0, document types for
    // 1 and 3).
    std::function<std::vector<std::u16string>(int metaType, std::u16string_view typeName,
                                              std::u16string_view objectName)>
        typesWithObject;
    // A creating tool finished an object in the given interactor mode.
    std::function<void(int mode, void* engineObject)> completeDigitising;
};

// One item of a popup menu as it is shown.
using MenuItem = win::PopupMenuItem;

// Events and questions of the current workspace.
struct WorkspaceHooks {
    std::function<void()> beforeInitSession;
    std::function<void()> onInitSession;
    std::function<void()> onOpenSession;
    std::function<void()> onRefreshToolbar;
    // The session file name hosts set on the workspace (it is stored back
    // through Workspace::SetSessionFileName).
    std::function<std::u16string()> sessionFileName;
    // True when a workspace is current and initialised.
    std::function<bool()> isReady;
    // Gives the keyboard focus to the workspace's hidden window.
    std::function<void()> focusHiddenWindow;
    std::function<void(std::u16string_view event, std::u16string_view typeName,
                       std::u16string_view objectName, const DocumentRef&,
                       std::u16string_view viewName, double x, double y)>
        onClickOnGraphic;
    std::function<void(std::u16string_view event, void* flaggedObject, void* flag,
                       const DocumentRef&, std::u16string_view viewName, double x, double y)>
        onClickOnFlag;
    std::function<void(std::u16string_view event, const DocumentRef&, std::u16string_view viewName,
                       double x, double y)>
        onClickOnView;
    std::function<void(std::u16string_view event, const DocumentRef&, std::u16string_view viewName)>
        onKeyDownOnView;
    std::function<void(const DocumentRef&, std::u16string_view viewName)> onSelectionChange;
    std::function<void(const DocumentRef&, std::u16string_view viewName, FObjectList* objects,
                       double dx, double dy)>
        onMoveObjects;
    std::function<void(const DocumentRef&, std::u16string_view viewName, FObjectList* objects,
                       double x, double y, double dx, double dy)>
        onDropObjects;
    std::function<void(const DocumentRef&, std::u16string_view viewName, void* link)>
        onConnectionChange;
    std::function<void(std::u16string_view event, const DocumentRef&, std::u16string_view viewName,
                       std::u16string_view legendType, std::u16string_view propertyName,
                       std::u16string_view filterNumber)>
        onClickOnLegendEntry;
    // Shows the popup menu at the screen point, owned by the hidden window;
    // the choice comes back through ChoosePopupItem.
    std::function<void(const std::vector<MenuItem>& items, win::Point screen)> trackPopupMenu;
};

struct CommandHooks {
    DocumentHooks documents;
    WorkspaceHooks workspace;
};

// Installs the hooks and returns the previous ones.
CommandHooks SetCommandHooks(CommandHooks hooks);
const CommandHooks& Hooks();

// Calls the hook when it is set.
template <typename F, typename... Args> void Notify(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

// The document owning the net; none without the hook.
std::optional<DocumentRef> DocumentOfNet(std::u16string_view netName);

} // namespace vesk::objectmodel::commands
