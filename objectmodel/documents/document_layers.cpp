/*
 * Keeps one set of callbacks for the whole process and hands it out by reference. A set passes
 * through FillLayers before it is stored, which puts a default in each empty member, so code that
 * calls through Layers() needs no check for an empty function. Installing a set moves the former
 * one out to the caller and then works out again whether loads may read plain fields straight from
 * the row. That decision rests on comparing function addresses, so the built-in evaluations serve
 * both as defaults and as marks of identity.
 */
#include "documents/document_layers.h"

#include "documents/document.h"
#include "objectmodel/schema/evaluate.h"
#include "platform/win/ui_services.h"
#include "session/locale_number.h"
#include "session/session_texts.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace vesk::documents {
namespace {

std::u16string EvaluateOwnKinds(const schema::Attribute& attribute, EvaluationSubject& subject) {
    return schema::EvaluateAttribute(
        attribute, [&subject](std::u16string_view field) { return subject.FieldText(field); });
}

std::optional<double> EvaluateNumber(const schema::Attribute& attribute,
                                     EvaluationSubject& subject) {
    return NumberWhileInForce(EvaluateOwnKinds, attribute, subject);
}

// Default for openFirstView. An empty or inverted area, such as the initial 0,0,0,0, becomes 800
// by 600 and is stored in the document too; while restoring, the area is used as it stands. When
// no space could be made, null goes back to the caller and the net is associated with nothing.
void* SpaceWithoutWindow(Document& document, std::u16string_view, std::u16string_view viewName) {
    Area area = document.GetArea();
    // Without a window there is no client area to take the size of.
    if (!document.IsRestoring() && !(area.xmin < area.xmax && area.ymin < area.ymax))
        document.SetArea(area = {0.0, 0.0, 800.0, 600.0});
    // The view need not end in a null character, which c_str() guarantees for the engine call.
    const std::u16string name(viewName);
    // The engine takes both x bounds and then both y bounds, whereas Area lists xmin, ymin, xmax,
    // ymax.
    void* space = FCreateSpace(area.xmin, area.xmax, area.ymin, area.ymax, FObjectName,
                               name.c_str(), FSymbolScaling, document.SymbolScaling(),
                               FLabelScaling, document.LabelScaling(), 0);
    if (space != nullptr) FAssociateNetWithSpace(document.Net(), space);
    return space;
}

// Each member is filled by itself: a set with its own openFirstView but no closeView has that
// view's space deleted by the default here.
void FillLayers(DocumentLayers& layers) {
    if (!layers.openFirstView) layers.openFirstView = SpaceWithoutWindow;
    if (!layers.activateViews) layers.activateViews = [](Document&) {};
    if (!layers.closeView)
        layers.closeView = [](Document&, void* space, std::u16string_view, bool) {
            FDeleteSpace(space);
        };
    if (!layers.registerViewEvents)
        layers.registerViewEvents = [](Document&, std::u16string_view) {};
    if (!layers.fitAll) layers.fitAll = [](Document&) {};
    if (!layers.redisplayLegends) layers.redisplayLegends = [](Document&) {};
    if (!layers.beforeOpenDocument)
        layers.beforeOpenDocument = [](std::u16string_view, std::u16string_view) {};
    if (!layers.onOpenDocument)
        layers.onOpenDocument = [](std::u16string_view, std::u16string_view) {};
    if (!layers.onOpenView)
        layers.onOpenView = [](std::u16string_view, std::u16string_view, std::u16string_view) {};
    if (!layers.onCloseDocument)
        layers.onCloseDocument = [](std::u16string_view, std::u16string_view, bool) {};
    if (!layers.onSaveDocument) layers.onSaveDocument = [](Document&) {};
    if (!layers.isDocumentSaveByHost)
        layers.isDocumentSaveByHost = [](std::u16string_view, std::u16string_view) { return true; };
    if (!layers.askYesNo)
        layers.askYesNo = [](std::u16string_view text, std::u16string_view caption) {
            return win::MessageBox(0, text, caption,
                                   win::MB_YESNO | win::MB_ICONQUESTION | win::MB_SYSTEMMODAL) ==
                   win::IDYES;
        };
    if (!layers.showMessage)
        layers.showMessage = [](std::u16string_view text) {
            win::MessageBox(0, text, objectmodel::texts::kCaption, win::MB_OK);
        };
    if (!layers.evaluateNumber) layers.evaluateNumber = EvaluateNumber;
    if (!layers.evaluate) layers.evaluate = EvaluateOwnKinds;
    if (!layers.automationObject)
        layers.automationObject = [](EvaluationSubject&) { return com::Ptr<com::IDispatch>(); };
}

// The pairs of evaluations that read an attribute naming one field as the built-in pair does.
std::vector<std::pair<Evaluation, NumberEvaluation>>& Known() {
    static std::vector<std::pair<Evaluation, NumberEvaluation>> known{
        {EvaluateOwnKinds, EvaluateNumber}};
    return known;
}

void NoteWhetherBuiltIn(const DocumentLayers& layers) {
    // target() gives a pointer only when the std::function holds a plain function pointer of
    // exactly this type. A lambda stored directly, even one without captures, gives null and turns
    // the direct reading off.
    const Evaluation* text = layers.evaluate.target<Evaluation>();
    const NumberEvaluation* number = layers.evaluateNumber.target<NumberEvaluation>();
    detail::plainFieldsDirect =
        text != nullptr && number != nullptr &&
        std::ranges::find(Known(), std::pair{*text, *number}) != Known().end();
}

DocumentLayers& Current() {
    // Filled on first use without NoteWhetherBuiltIn; the flag's initial true already agrees with
    // this built-in pair.
    static DocumentLayers layers = [] {
        DocumentLayers filled;
        FillLayers(filled);
        return filled;
    }();
    return layers;
}

} // namespace

// The returned set has every member filled, so passing it back restores the former behaviour, the
// flag included. The old set must be moved out before the new one is assigned over it.
DocumentLayers SetDocumentLayers(DocumentLayers layers) {
    FillLayers(layers);
    DocumentLayers previous = std::move(Current());
    Current() = std::move(layers);
    NoteWhetherBuiltIn(Current());
    return previous;
}

void CountAsBuiltIn(Evaluation text, NumberEvaluation number) {
    Known().emplace_back(text, number);
    // The pair may already be installed, so the flag is worked out again now.
    NoteWhetherBuiltIn(Current());
}

// The reference stays valid across installs but then shows the new members.
const DocumentLayers& Layers() {
    return Current();
}

std::optional<double> NumberWhileInForce(Evaluation builtIn, const schema::Attribute& attribute,
                                         EvaluationSubject& subject) {
    const Evaluation* installed = Layers().evaluate.target<Evaluation>();
    if (installed != nullptr && *installed == builtIn)
        return schema::EvaluateNumber(attribute, subject,
                                      [&] { return builtIn(attribute, subject); });
    // Reached for any other evaluation, so replacing `evaluate` alone also changes the numbers the
    // default `evaluateNumber` gives.
    return objectmodel::NumberOfText(Layers().evaluate(attribute, subject));
}

} // namespace vesk::documents
