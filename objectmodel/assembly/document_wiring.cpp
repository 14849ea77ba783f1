/*
 * Supplies the document layer with what it takes from other layers: showing and closing views,
 * evaluating attributes, making automation objects and telling the workspace what happens to a
 * document. Opening a first view runs ViewStateOf, then OpenFirstView inside a FirstViewScope, and
 * then gives the document the area held in the state. Attribute evaluation passes through
 * EvaluateEveryKind for text and numbers alike, and AutomationObjectOf turns the subject being
 * evaluated into the object a procedure receives.
 */
#include "assembly/first_view.h"
#include "assembly/object_layers.h"
#include "assembly/open_documents.h"
#include "commands/event_procedures.h"
#include "commands/interactor.h"
#include "commands/views/fit_commands.h"
#include "documents/document_layers.h"
#include "documents/graphic_object.h"
#include "objectmodel/schema/attribute_values.h"
#include "objects/graphics/graphic_factories.h"
#include "vesk/vesk.h"
#include "views/view_windows.h"
#include "workspace/notify.h"

namespace vesk::objectmodel {
namespace {

// Returns the space of the opened view, or null when none was opened, in which case the document's
// area is left as it was.
void* ShowFirstView(documents::Document& document, std::u16string_view title, std::u16string_view) {
    DocumentViewState state = ViewStateOf(document, title);
    std::optional<OpenedView> opened;
    {
        // The inner block ends the scope as soon as OpenFirstView returns or throws, so the view
        // layer's own hooks are skipped during that call and no longer.
        FirstViewScope scope;
        opened = OpenFirstView(state, false, nullptr);
    }
    if (!opened) return nullptr;
    // A document being restored keeps the area it has.
    if (!document.IsRestoring())
        document.SetArea({state.area.xmin, state.area.ymin, state.area.xmax, state.area.ymax});
    return opened->space;
}

void CloseOneView(documents::Document&, void* space, std::u16string_view viewName, bool fromApi) {
    // The name may be the space's own text, which goes with the space.
    const std::u16string name(viewName);
    // Without a window of that name the space is all there is to remove, so it is deleted
    // directly; otherwise the window is closed and destroyed, and the space is not touched here.
    if (FindViewWindow(name) == nullptr) {
        FDeleteSpace(space);
        return;
    }
    CloseViewWindow(name, fromApi);
    DestroyViewWindow(name);
}

// What a procedure receives as "CVG_Object": the graphic's automation object, or the
// document's for the document's own attributes.
com::Ptr<com::IDispatch> AutomationObjectOf(documents::EvaluationSubject& subject) {
    // A subject with a graphic is answered by that graphic's type and name; otherwise its owner
    // document is used, provided it is open. A subject with neither gives null.
    if (const documents::GraphicObject* object = subject.Object()) {
        const auto graphic = cvo::MakeGraphicByName(object->Type().Name(), object->Name());
        return graphic ? graphic.As<com::IDispatch>() : nullptr;
    }
    documents::Document* document = subject.Owner();
    const auto made =
        document ? OpenDocumentObject(document->Type().Name(), document->Name()) : nullptr;
    return made ? made.As<com::IDispatch>() : nullptr;
}

// Every kind of attribute, queries and procedures included, is computed while loading.
std::u16string EvaluateEveryKind(const schema::Attribute& attribute,
                                 documents::EvaluationSubject& subject) {
    return schema::AttributeValue(attribute, subject);
}

std::optional<double> EvaluateNumber(const schema::Attribute& attribute,
                                     documents::EvaluationSubject& subject) {
    return documents::NumberWhileInForce(EvaluateEveryKind, attribute, subject);
}

} // namespace

void InstallDocumentLayers() {
    // It reads an attribute naming one field as the built-in evaluation does.
    documents::CountAsBuiltIn(EvaluateEveryKind, EvaluateNumber);
    documents::DocumentLayers layers;
    layers.openFirstView = ShowFirstView;
    layers.activateViews = [](documents::Document& d) { ActivateViews(d.Net()); };
    layers.closeView = CloseOneView;
    layers.registerViewEvents = [](documents::Document& d, std::u16string_view viewName) {
        commands::RegisterSpaceEventProcedures(viewName);
        // The document may have no first space when the events are registered, and the interactor
        // mode is applied only if it has one.
        if (d.FirstSpace() != nullptr) commands::ApplyInteractorModeToSpace(d.FirstSpace());
    };
    layers.fitAll = [](documents::Document&) { commands::FitAllCommand().Execute(); };
    layers.redisplayLegends = [](documents::Document& d) { RedisplayLegends(d.Net(), false); };
    layers.evaluate = EvaluateEveryKind;
    layers.evaluateNumber = EvaluateNumber;
    layers.automationObject = AutomationObjectOf;

    layers.beforeOpenDocument = [](std::u16string_view type, std::u16string_view name) {
        notify::BeforeOpenDocument(type, name);
    };
    layers.onOpenDocument = [](std::u16string_view type, std::u16string_view name) {
        // This notification takes the name before the type, unlike BeforeOpenDocument, so the
        // arguments swap places.
        notify::OnOpenDocument(name, type);
    };
    layers.onOpenView = [](std::u16string_view type, std::u16string_view name,
                           std::u16string_view view) {
        notify::OnOpenView({view, type, name});
    };
    layers.onCloseDocument = [](std::u16string_view type, std::u16string_view name, bool fromApi) {
        notify::OnCloseDocument(name, type, fromApi);
    };
    layers.onSaveDocument = [](documents::Document& d) {
        notify::OnSaveDocument(d.Name(), d.Type().Name());
    };
    layers.isDocumentSaveByHost = [](std::u16string_view type, std::u16string_view name) {
        return notify::IsDocumentSaveByCorvane(name, type);
    };
    documents::SetDocumentLayers(std::move(layers));
}

} // namespace vesk::objectmodel
