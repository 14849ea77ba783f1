/*
 * Gives the workspace its reach into documents, graphics, commands and automation objects through
 * tables of callbacks. InstallWorkspaceLayers collects the tables built by Documents, Graphics and
 * FillWorkspaceObjects, adds the remaining entries and hands the whole to SetWorkspaceLayers.
 * InstallLateBoundHooks separately offers the current workspace to the late-bound schema layer.
 * The lookups in Documents and Graphics go by type and name at each call and report a missing
 * object through an empty result or false.
 */
#include "assembly/document_names.h"
#include "assembly/object_layers.h"
#include "assembly/open_documents.h"
#include "assembly/session_model.h"
#include "automation/effect_table.h"
#include "automation/objects.h"
#include "commands/interactor.h"
#include "commands/named_command.h"
#include "commands/numbered_objects.h"
#include "commands/popup_menu.h"
#include "commands/view_state.h"
#include "cvo/collections.h"
#include "data/data_source_object.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "effects/models.h"
#include "objectmodel/schema/late_bound.h"
#include "objectmodel/schema/user_sets.h"
#include "objects/graphics/graphic_factories.h"
#include "objects/views/workspace_objects.h"
#include "platform/text/format.h"
#include "platform/win/ui_services.h"
#include "session/trace.h"
#include "views/view_windows.h"
#include "workspace/cv_workspace.h"
#include "workspace/workspace_support.h"

namespace vesk::objectmodel {
namespace {

using DocumentPair = std::pair<std::u16string, std::u16string>;

WorkspaceDocuments Documents() {
    WorkspaceDocuments d;
    // Copies the names into strings, so the returned list stays usable after a document in it
    // closes.
    d.openDocuments = [] {
        std::vector<DocumentPair> open;
        for (const documents::Document* document : OpenDocuments())
            open.emplace_back(document->Type().Name(), document->Name());
        return open;
    };
    // An unknown document gives an empty list, which the caller cannot tell from a document
    // without views.
    d.views = [](Text type, Text name) {
        const documents::Document* document = FindOpenDocument(type, name);
        return document != nullptr ? ViewsOfDocument(*document) : std::vector<std::u16string>{};
    };
    d.documentOfNet = [](Text net) -> std::optional<DocumentPair> {
        const documents::Document* document = FindDocumentByNet(net);
        if (document == nullptr) return std::nullopt;
        return DocumentPair{document->Type().Name(), document->Name()};
    };
    d.documentNames = DocumentNamesOf;
    d.legendGroupType = GraphicTypeOfGroup;
    // A box with a zero or negative width or height counts as no tile area. The array holds x, y,
    // width and height, not the four edges that setTileArea takes.
    d.tileArea = []() -> std::optional<std::array<int, 4>> {
        const WindowBox box = GetTileArea();
        if (box.width <= 0 || box.height <= 0) return std::nullopt;
        return std::array<int, 4>{box.x, box.y, box.width, box.height};
    };
    // Turns edges into an origin and a size: left 100, top 50, right 900, bottom 650 becomes
    // SetTileArea(100, 50, 800, 600).
    d.setTileArea = [](int left, int top, int right, int bottom) {
        SetTileArea(left, top, right - left, bottom - top);
    };
    d.unsetTileArea = UnsetTileArea;
    d.tile = [](int mode) { TileViewWindowsByNumber(mode); };
    return d;
}

// Resolves the type name in the session model first, because the graphic table is searched by type
// object and not by type name. Null means that either the type or the object was not found, so
// callers must test the result before using it.
documents::GraphicObject* FindGraphic(Text typeName, Text name) {
    const schema::GraphicType* type = SessionModel().FindGraphicType(typeName);
    return type != nullptr ? documents::GraphicTable::Instance().Find(*type, name) : nullptr;
}

WorkspaceGraphics Graphics() {
    WorkspaceGraphics g;
    g.graphicClass = [](Text type, Text name) -> std::optional<int> {
        const documents::GraphicObject* graphic = FindGraphic(type, name);
        if (graphic == nullptr) return std::nullopt;
        return graphic->GraphicClass();
    };
    // The cast of a null pointer is null as well, so the one test below covers both a missing
    // graphic and a graphic that is not a node.
    g.position = [](Text type, Text name) -> std::optional<std::pair<double, double>> {
        const auto* node = dynamic_cast<const documents::NodeObject*>(FindGraphic(type, name));
        if (node == nullptr) return std::nullopt;
        return node->Position();
    };
    g.property = [](Text type, Text name, Text property) -> std::optional<std::u16string> {
        const documents::GraphicObject* graphic = FindGraphic(type, name);
        if (graphic == nullptr) return std::nullopt;
        return graphic->GetPropertyValue(property);
    };
    // The result tells whether the graphic was found, not whether the value took effect.
    g.setProperty = [](Text type, Text name, Text property, Text value) {
        documents::GraphicObject* graphic = FindGraphic(type, name);
        if (graphic != nullptr) graphic->SetPropertyValue(property, value);
        return graphic != nullptr;
    };
    g.userData = [](Text type, Text name, Text key) -> std::optional<std::u16string> {
        const documents::GraphicObject* graphic = FindGraphic(type, name);
        if (graphic == nullptr) return std::nullopt;
        return graphic->GetUserData(key);
    };
    g.setUserData = [](Text type, Text name, Text key, Text value) {
        documents::GraphicObject* graphic = FindGraphic(type, name);
        if (graphic != nullptr) graphic->SetUserData(key, value);
        return graphic != nullptr;
    };
    // Only links have points: a node found under this type and name gives no value, just as a
    // missing object does.
    g.pointList = [](Text type, Text name, bool withEnds) -> std::optional<std::u16string> {
        const auto* link = dynamic_cast<const documents::LinkObject*>(FindGraphic(type, name));
        if (link == nullptr) return std::nullopt;
        return link->PointsText(withEnds);
    };
    return g;
}

// The engine's defaults (kind 1) and highlighting (kind 0) through the types' effect table.
cvo::EffectTarget EffectTargetOf(int kind) {
    // Only 1 selects the defaults; every other number, not just 0, falls to highlighting.
    return {kind == 1 ? cvo::EffectTargetKind::Defaults : cvo::EffectTargetKind::Highlighting};
}

// The effect functions report failure as text, and an empty text means success.
com::HResult EffectResult(const std::u16string& failure) {
    return failure.empty() ? com::S_OK : WorkspaceFailureText(failure);
}

// Goes through a new graphic type object to reach the property. Null covers both an unavailable
// type object and a failed GetProperty, so PropertyFilterObject needs a single test.
com::Ptr<cvo::ICvProperty> PropertyOf(Text graphicType, Text property) {
    const com::Ptr<cvo::ICvGraphicType> type =
        cvo::NewGraphicTypeObject(std::u16string(graphicType));
    cvo::ICvProperty* found = nullptr;
    if (!type || com::Failed(type->GetProperty(property, &found))) return nullptr;
    // GetProperty hands over a reference through the raw out-pointer; Adopt makes the smart
    // pointer responsible for releasing it.
    return com::Ptr<cvo::ICvProperty>::Adopt(found);
}

Object PropertyObject(Text graphicType, Text property) {
    return Object(PropertyOf(graphicType, property));
}

// The entry of that number among a discrete or bounded property's filters.
template <typename Property, typename Filters>
Object FilterNumbered(const com::Ptr<cvo::ICvProperty>& property, int number) {
    // Null when the property does not offer this interface, which is how PropertyFilterObject
    // finds out that it has to try the other kind.
    const com::Ptr<Property> filtered = property.As<Property>();
    Filters* raw = nullptr;
    if (!filtered || com::Failed(filtered->GetFilters(&raw))) return nullptr;
    const auto filters = com::Ptr<Filters>::Adopt(raw);
    // Starts at zero so that a null collection leaves the loop below without a pass.
    std::int32_t count = 0;
    if (filters) filters->Count(&count);
    // Positions run from 1 to count, but the match is on the filter's own number. With filters
    // numbered 10, 20 and 30, asking for 20 returns the entry at position 2, while asking for 2
    // returns null.
    for (std::int32_t i = 1; i <= count; ++i) {
        typename Filters::Item* item = nullptr;
        // An entry that cannot be fetched is skipped, so it does not hide a match further on.
        if (com::Failed(filters->GetItem(i, &item))) continue;
        const auto entry = com::Ptr<typename Filters::Item>::Adopt(item);
        std::int32_t found = 0;
        if (entry && com::Succeeded(entry->GetNumber(&found)) && found == number)
            return Object(entry);
    }
    return nullptr;
}

// Tries the discrete filters first and the bounded ones only when no discrete filter has the
// number. A property offering both interfaces would therefore answer with its discrete filter.
Object PropertyFilterObject(Text graphicType, Text property, int number) {
    const com::Ptr<cvo::ICvProperty> found = PropertyOf(graphicType, property);
    if (!found) return nullptr;
    if (Object filter =
            FilterNumbered<cvo::ICvDiscreteProperty, cvo::ICvDiscreteFilters>(found, number))
        return filter;
    return FilterNumbered<cvo::ICvBoundedProperty, cvo::ICvBoundedFilters>(found, number);
}

// There is no help viewer here: the user who asked is told so, and hosts hear it as a trace.
void ShowHelp(Text helpFile, int context) {
    const std::u16string text =
        helpFile.empty()
            ? std::u16string(u"No help file is set.")
            : text::Format(u"Help cannot be shown here: %s, topic %d.", helpFile, context);
    // Traced before the box is shown, since the box waits for the user and hosts would otherwise
    // hear of the request only after it is dismissed.
    Trace(kTraceCallFailure, text);
    win::MessageBox(0, text, u"Help", win::MB_OK | win::MB_ICONINFORMATION);
}

} // namespace

void FillWorkspaceObjects(WorkspaceObjects& objects) {
    // The callbacks receive text views, while these factories are given strings of their own.
    const auto own = [](Text text) { return std::u16string(text); };
    objects.documentType = [own](Text name) {
        return Object(cvo::NewDocumentTypeObject(own(name)));
    };
    objects.graphicType = [own](Text name) { return Object(cvo::NewGraphicTypeObject(own(name))); };
    // The order changes here: the callback takes the document type first, the factory the graphic
    // type first. Both are text, so a mix-up would still compile.
    objects.association = [own](Text documentType, Text graphicType) {
        return Object(cvo::NewAssociationObject(own(graphicType), own(documentType)));
    };
    // The meta type comes first in the callback but second in the factory call, after the event.
    objects.behavior = [own](int metaType, Text event, Text type) {
        return Object(cvo::NewBehaviorObject(own(event), metaType, own(type)));
    };
    objects.command = [](com::IUnknown* workspace) {
        return Object(commands::NewNamedCommandFor(workspace));
    };
    objects.property = PropertyObject;
    objects.propertyFilter = PropertyFilterObject;
    objects.document = [](Text type, Text name) { return Object(OpenDocumentObject(type, name)); };
    // Fills further entries of the same table, which is why objects is passed by reference and not
    // built here.
    views::ProvideWorkspaceViewObjects(objects);
    objects.graphic = [](Text type, Text name) {
        return Object(cvo::MakeGraphicByName(type, name));
    };
    objects.graphicOfEngineObject = [](void* engineObject) {
        return Object(cvo::GraphicOfEngineObject(engineObject));
    };
    objects.flag = [](void* engineObject, void* engineFlag) {
        return Object(cvo::FlagOfEngineFlag(engineObject, engineFlag));
    };
    objects.flagModel = [](void* model) { return Object(cvo::NewFlagModelObject(model)); };
    objects.patternModel = [](void* model) { return Object(cvo::NewPatternModelObject(model)); };
}

// Builds the complete table locally and installs it with one call at the end, so
// SetWorkspaceLayers never receives a partly filled one.
void InstallWorkspaceLayers() {
    WorkspaceLayers w;
    FillWorkspaceObjects(w.objects);
    w.documents = Documents();
    w.graphics = Graphics();
    // SessionModel is asked at each call, so no model pointer is captured at installation.
    w.model = [] { return &SessionModel(); };
    w.interactorMode = commands::CurrentInteractorMode;
    w.numberedCommand = commands::MakeNumberedCommand;
    w.openDocument = [](Text type, Text name, bool display,
                        bool restore) -> std::optional<std::u16string> {
        std::u16string failure;
        // A failure text is returned only when no document came back and a text was given. A
        // returned document wins over any text, and a null document without a text also yields no
        // value, so an empty result does not prove that the document is open.
        if (OpenSessionDocument(type, name, display, nullptr, restore, &failure) != nullptr ||
            failure.empty())
            return std::nullopt;
        return failure;
    };
    w.restoreViews = [](Text file) { commands::LoadSessionState(file); };
    w.saveViews = [](Text file) { commands::SaveSessionState(file); };
    w.getEffect = [](int kind, std::int32_t effect, com::Variant* out) {
        // The effect is read into a local first, so the caller's variant stays untouched when the
        // read fails. A null out is accepted and just drops the value.
        com::Variant value;
        const com::HResult hr =
            EffectResult(cvo::GetEngineEffect(EffectTargetOf(kind), effect, value));
        if (com::Succeeded(hr) && out != nullptr) *out = std::move(value);
        return hr;
    };
    w.setEffect = [](int kind, std::int32_t effect, const com::Variant& value) {
        return EffectResult(cvo::SetEngineEffect(EffectTargetOf(kind), effect, value));
    };
    w.deleteDataSources = DeleteDataSources;
    w.deleteAttributeSets = [] { schema::UserSetTable::AttributeSets().Clear(); };
    w.deleteProcedureSets = [] { schema::UserSetTable::ProcedureSets().Clear(); };
    w.popupMenuCommand = commands::ChoosePopupItem;
    w.showHelp = ShowHelp;
    SetWorkspaceLayers(std::move(w));
}

void InstallLateBoundHooks() {
    schema::SetLateBoundHooks({.workspaceObject = []() -> com::Ptr<com::IDispatch> {
        // Null when there is no current workspace or when it is not a CvWorkspace; the late-bound
        // layer then gets a null pointer.
        auto* workspace = dynamic_cast<CvWorkspace*>(CurrentWorkspace());
        if (workspace == nullptr) return nullptr;
        return com::Ptr<com::IDispatch>(static_cast<com::IDispatch*>(workspace));
    }});
}

} // namespace vesk::objectmodel
