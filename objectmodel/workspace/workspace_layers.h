// What the workspace needs of layers built beside it: the automation
// objects of documents, views, graphics and types, the schematic model, the
// view windows and the command layer's state. Every member may stay empty;
// then the workspace hands out no object, finds nothing and changes nothing.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/unknown.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::schema {
class Model;
}

namespace vesk::objectmodel {

class NumberedCommandObject;
struct NumberedCommand;

using Text = std::u16string_view;
using Object = com::Ptr<com::IUnknown>;

// Automation objects made for one call; null when the thing is not there.
struct WorkspaceObjects {
    std::function<Object(Text documentType, Text document)> document;
    std::function<Object(Text view, Text documentType, Text document)> view;
    std::function<Object(Text documentType, Text document, Text view)> legend;
    // Null when the type or the object is missing.
    std::function<Object(Text graphicType, Text object)> graphic;
    // The graphic of an engine object that carries one; null otherwise.
    std::function<Object(void* engineObject)> graphicOfEngineObject;
    std::function<Object(void* engineObject, void* engineFlag)> flag;
    std::function<Object(Text name)> documentType;
    std::function<Object(Text name)> graphicType;
    // The property of the graphic type's group named so, and the filter of
    // that number on it; null when missing (a filter on a textual or direct
    // property included).
    std::function<Object(Text graphicType, Text property)> property;
    std::function<Object(Text graphicType, Text property, int filter)> propertyFilter;
    std::function<Object(void* engineHandle)> flagModel;
    std::function<Object(void* engineHandle)> patternModel;
    std::function<Object(Text name)> symbol;
    std::function<Object(Text documentType, Text graphicType)> association;
    std::function<Object(int metaType, Text event, Text typeName)> behavior;
    // A new named command object that keeps a reference to the workspace given.
    std::function<Object(com::IUnknown* workspace)> command;
};

// What the workspace reads of the session's documents and views.
struct WorkspaceDocuments {
    // Every open document as (type, name), by type in table order.
    std::function<std::vector<std::pair<std::u16string, std::u16string>>()> openDocuments;
    // The view names of an open document.
    std::function<std::vector<std::u16string>(Text documentType, Text document)> views;
    // The document of a net name; nullopt when none is open.
    std::function<std::optional<std::pair<std::u16string, std::u16string>>(Text net)> documentOfNet;
    // The names a document type offers to open.
    std::function<std::vector<std::u16string>(Text documentType)> documentNames;
    // The graphic type of a legend group of a document type; nullopt when none.
    std::function<std::optional<std::u16string>(Text documentType, Text group)> legendGroupType;
    // Tile area of the view windows (left, top, width, height); set and unset it.
    std::function<std::optional<std::array<int, 4>>()> tileArea;
    std::function<void(int left, int top, int right, int bottom)> setTileArea;
    std::function<void()> unsetTileArea;
    // 0 horizontally, 1 vertically, 2 cascade, 3 area from the current window.
    std::function<void(int mode)> tile;
};

// A graphic object of the session named by its graphic type and name.
struct WorkspaceGraphics {
    std::function<std::optional<int>(Text type, Text object)> graphicClass;
    std::function<std::optional<std::pair<double, double>>(Text type, Text object)> position;
    std::function<std::optional<std::u16string>(Text type, Text object, Text property)> property;
    std::function<bool(Text type, Text object, Text property, Text value)> setProperty;
    std::function<std::optional<std::u16string>(Text type, Text object, Text name)> userData;
    std::function<bool(Text type, Text object, Text name, Text value)> setUserData;
    std::function<std::optional<std::u16string>(Text type, Text object, bool withEnds)> pointList;
};

struct WorkspaceLayers {
    WorkspaceObjects objects;
    WorkspaceDocuments documents;
    WorkspaceGraphics graphics;
    // The session's schematic model; null while none is read.
    std::function<schema::Model*()> model;
    // The interactor mode of the command layer, in its own numbering.
    std::function<int()> interactorMode;
    // The object of a numbered command; null while its class is missing.
    std::function<std::unique_ptr<NumberedCommandObject>(const NumberedCommand&)> numberedCommand;
    // Opens a document of the type in a view, drawing its net there only with display; with
    // restore, from its archive when it has one. When it could not read its data (it is then
    // not open), why, in the data source's words where it gave some; nullopt otherwise.
    std::function<std::optional<std::u16string>(Text documentType, Text document, bool display,
                                                bool restore)>
        openDocument;
    // Restores or saves the views of a view-state file (empty: the session's).
    std::function<void(Text file)> restoreViews;
    std::function<void(Text file)> saveViews;
    // The common conversion of effects that the workspace does not keep
    // itself: kind 1 engine defaults, kind 0 highlighting.
    std::function<com::HResult(int kind, std::int32_t effect, com::Variant* out)> getEffect;
    std::function<com::HResult(int kind, std::int32_t effect, const com::Variant& value)> setEffect;
    // Empty the data sources and the user attribute and procedure sets.
    std::function<void()> deleteDataSources;
    std::function<void()> deleteAttributeSets;
    std::function<void()> deleteProcedureSets;
    // A context-menu choice (ids 50000 to 50020) for the popup menu shown.
    std::function<void(int id)> popupMenuCommand;
    // Opens the help file at a context id.
    std::function<void(Text helpFile, int context)> showHelp;
};

// Installs the layers for every workspace (they take effect at once).
void SetWorkspaceLayers(WorkspaceLayers layers);
const WorkspaceLayers& GetWorkspaceLayers();

} // namespace vesk::objectmodel
