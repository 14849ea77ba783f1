/*
 * Turns reports made of names, coordinates and engine pointers into workspace events with
 * automation objects and plain variants as arguments. The notifying functions find the current
 * workspace, build the objects through the hooks of the installed layers and hand them to its
 * Deliver or Ask. Without a current workspace no event is sent, and questions get a fixed answer
 * or the event's default. The OnThrow value passed along decides whether a failing host is traced,
 * ignored or taken as a yes.
 */
#include "workspace/notify.h"

#include "cvo/collections.h"
#include "cvo/values.h"
#include "platform/com/registry.h"
#include "platform/text/path.h"
#include "workspace/cv_workspace.h"
#include "workspace/workspace_support.h"

#include <charconv>

namespace vesk::objectmodel::notify {

namespace {

using com::Variant;
using cvo::WorkspaceEvent;

const WorkspaceLayers& L() {
    return GetWorkspaceLayers();
}

// An unset hook gives a null object instead of a failure. Dispatch passes such a null on to the
// host, so functions that need the object test it before firing.
template <typename F, typename... A> Object Make(const F& hook, A&&... args) {
    return hook ? hook(std::forward<A>(args)...) : nullptr;
}

Variant Dispatch(const Object& object) {
    return Variant::Dispatch(object);
}

Variant Bool(bool value) {
    return Variant::Boolean(value);
}

Object Point(double x, double y) {
    return NewPoint(x, y);
}

Object View(const ViewName& v) {
    return Make(L().objects.view, v.view, v.documentType, v.document);
}

Object Document(Text type, Text name) {
    return Make(L().objects.document, type, name);
}

// The graphics of the engine objects that carry one, in list order.
Object GraphicsOf(std::span<void* const> engineObjects) {
    const auto graphics = NewCollection<cvo::ICvGraphics>();
    for (void* o : engineObjects)
        Append(graphics, Make(L().objects.graphicOfEngineObject, o));
    return Object(graphics);
}

// -1 for a name that is no click.
int ClickOf(Text eventName) {
    // The index is the click number sent to the host, LeftClick being 0 and RightDblClick 3, so
    // the order of this list is part of the event's meaning. Case is ignored.
    constexpr Text kClicks[] = {u"LeftClick", u"RightClick", u"LeftDblClick", u"RightDblClick"};
    for (int i = 0; i < 4; ++i)
        if (text::EqualIgnoringCase(eventName, kClicks[i])) return i;
    return -1;
}

// Looked up anew at each use, because a host can terminate the workspace while it handles an
// event.
CvWorkspace* W() {
    return CvWorkspace::Current();
}

void Fire(WorkspaceEvent e, std::initializer_list<Variant> args, OnThrow t = OnThrow::Trace) {
    // A missing workspace is tolerated here, so callers without objects to build need no test of
    // their own.
    if (CvWorkspace* w = W()) w->Deliver(e, args, t);
}

bool Ask(WorkspaceEvent e, std::initializer_list<Variant> args, OnThrow t = OnThrow::Trace) {
    if (CvWorkspace* w = W()) return w->Ask(e, args, t);
    // With nobody to ask, the answer is the default recorded for the event, so this agrees with a
    // workspace whose hosts leave the preset alone.
    return cvo::FindWorkspaceEvent(static_cast<std::int32_t>(e))->defaultTrue;
}

std::u16string AskName(WorkspaceEvent e, std::initializer_list<Variant> args) {
    // Deliver accepts a Name reply only as a string, so a host that answers with a number leaves
    // the default in place.
    if (CvWorkspace* w = W()) return w->Deliver(e, args).Text();
    return {};
}

std::int32_t AskHandle(WorkspaceEvent e, std::initializer_list<Variant> args) {
    CvWorkspace* w = W();
    if (w == nullptr) return 0;
    Variant converted;
    // A reply that cannot be read as a 32-bit integer gives 0, the same as having no workspace, so
    // callers have one value that means no handle.
    if (com::Failed(com::ChangeType(w->Deliver(e, args), com::VarType::I4, converted))) return 0;
    return static_cast<std::int32_t>(converted.IntegerValue());
}

} // namespace

void OnCloseSession() {
    // Under Ignore a host that fails while the session closes is neither traced nor able to affect
    // the close. The events for closing documents and views do the same.
    Fire(WorkspaceEvent::OnCloseSession, {}, OnThrow::Ignore);
}
void OnOpenSession() {
    Fire(WorkspaceEvent::OnOpenSession, {});
}
void OnInitSession() {
    Fire(WorkspaceEvent::OnInitSession, {});
}
void BeforeInitSession() {
    Fire(WorkspaceEvent::BeforeInitSession, {});
}
void OnSaveDocument(Text document, Text documentType) {
    // The argument list is built before Fire can look for a workspace, so the test here avoids
    // making a document object that nobody receives. The other functions that build objects test
    // W() first for the same reason.
    if (W()) Fire(WorkspaceEvent::OnSaveDocument, {Dispatch(Document(documentType, document))});
}
void OnCloseDocument(Text document, Text documentType, bool fromApi) {
    if (W())
        Fire(WorkspaceEvent::OnCloseDocument,
             {Dispatch(Document(documentType, document)), Bool(fromApi)}, OnThrow::Ignore);
}
// Takes the type first and sends both names as text, whereas the functions around it take the
// document first and send an object.
void BeforeOpenDocument(Text documentType, Text document) {
    Fire(WorkspaceEvent::BeforeOpenDocument, {Variant(documentType), Variant(document)});
}
void OnOpenDocument(Text document, Text documentType) {
    if (W()) Fire(WorkspaceEvent::OnOpenDocument, {Dispatch(Document(documentType, document))});
}

void OnClickOnGraphic(Text eventName, Text graphicType, Text object, const ViewName& view, double x,
                      double y) {
    if (!W()) return;
    const Object graphic = Make(L().objects.graphic, graphicType, object);
    // A graphic that the layers cannot resolve means no event at all, since the host would have
    // nothing to act on.
    if (!graphic) return;
    const int click = ClickOf(eventName);
    if (click < 0) return;
    Fire(WorkspaceEvent::OnClickOnGraphic, {Variant(std::int32_t{click}), Dispatch(graphic),
                                            Dispatch(View(view)), Dispatch(Point(x, y))});
}

void OnClickOnFlag(Text eventName, void* engineObject, void* engineFlag, const ViewName& view,
                   double x, double y) {
    if (!W()) return;
    const int click = ClickOf(eventName);
    // A flag has no key event, so a name that is not a click ends here; compare OnClickOnView,
    // which passes it on.
    if (click < 0) return;
    const Object flag = Make(L().objects.flag, engineObject, engineFlag);
    if (!flag) return;
    Fire(WorkspaceEvent::OnClickOnFlag, {Variant(std::int32_t{click}), Dispatch(flag),
                                         Dispatch(View(view)), Dispatch(Point(x, y))});
}

void OnClickOnView(Text eventName, const ViewName& view, double x, double y) {
    if (!W()) return;
    const int click = ClickOf(eventName);
    // A view's event name that is no click is treated as a key name and sent as OnKeyDownOnView,
    // which carries no position.
    if (click < 0) {
        OnKeyDownOnView(eventName, view);
        return;
    }
    Fire(WorkspaceEvent::OnClickOnView,
         {Variant(std::int32_t{click}), Dispatch(View(view)), Dispatch(Point(x, y))});
}

// One click leads to at most one of three events, depending on how much of the entry is named:
// without a property the graphic type was clicked, without a filter the property, and with both
// the filter.
void OnClickOnLegendEntry(Text eventName, const ViewName& view, Text legendGroup, Text property,
                          Text filter) {
    if (!W() || legendGroup.empty()) return;
    const auto& lookup = L().documents.legendGroupType;
    // The legend names a group, while the events need a graphic type. Without the lookup hook, or
    // for a group it does not know, nothing is sent.
    const std::optional<std::u16string> type =
        lookup ? lookup(view.documentType, legendGroup) : std::nullopt;
    if (!type) return;
    const int click = ClickOf(eventName);
    if (click < 0) return;
    const Variant clickValue(std::int32_t{click});
    const Object legend = Make(L().objects.legend, view.documentType, view.document, view.view);
    if (property.empty()) {
        Fire(WorkspaceEvent::OnClickOnGraphicType,
             {clickValue, Dispatch(legend), Dispatch(Make(L().objects.graphicType, *type))});
        return;
    }
    if (filter.empty()) {
        const Object prop = Make(L().objects.property, *type, property);
        Fire(WorkspaceEvent::OnClickOnProperty, {clickValue, Dispatch(legend), Dispatch(prop)});
        return;
    }
    std::string digits;
    // from_chars reads plain chars, so the text is narrowed first. A character outside ASCII
    // becomes '?', which ends the number instead of turning into a false digit.
    for (char16_t c : filter)
        digits += c < 128 ? static_cast<char>(c) : '?';
    int number = 0;
    // Reads the leading number and accepts text after it: "12" and "12 kV" both give 12. Text that
    // starts with no digit or minus sign, or a number too large for int, reports an error and no
    // event is sent.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc()) return;
    (void)end;
    const Object filterObject = Make(L().objects.propertyFilter, *type, property, number);
    // Filters exist on discrete and bounded properties only.
    if (!filterObject) return;
    Fire(WorkspaceEvent::OnClickOnPropertyFilter,
         {clickValue, Dispatch(legend), Dispatch(filterObject)});
}

void OnKeyDownOnView(Text keyEventName, const ViewName& view) {
    if (W()) Fire(WorkspaceEvent::OnKeyDownOnView, {Dispatch(View(view)), Variant(keyEventName)});
}
void OnSelectionChange(const ViewName& view) {
    if (W()) Fire(WorkspaceEvent::OnSelectionChange, {Dispatch(View(view))});
}
void OnOpenView(const ViewName& view) {
    if (W()) Fire(WorkspaceEvent::OnOpenView, {Dispatch(View(view))});
}
void OnCloseView(const ViewName& view, bool fromApi) {
    if (W())
        Fire(WorkspaceEvent::OnCloseView, {Dispatch(View(view)), Bool(fromApi)}, OnThrow::Ignore);
}

void OnMoveObjects(const ViewName& view, std::span<void* const> engineObjects, double dx,
                   double dy) {
    if (!W()) return;
    // The objects travel as one collection with a single offset, so a move of several objects is
    // one event and not one for each.
    Fire(WorkspaceEvent::OnMoveObjects,
         {Dispatch(View(view)), Dispatch(GraphicsOf(engineObjects)), Variant(dx), Variant(dy)});
}

void OnDropObjects(const ViewName& view, std::span<void* const> engineObjects, double targetX,
                   double targetY, double dx, double dy) {
    if (!W()) return;
    Fire(WorkspaceEvent::OnDropObjects,
         {Dispatch(View(view)), Dispatch(GraphicsOf(engineObjects)), Variant(targetX),
          Variant(targetY), Variant(dx), Variant(dy)});
}

void OnConnectionChange(const ViewName& view, void* engineLink) {
    if (!W()) return;
    const Object link = Make(L().objects.graphicOfEngineObject, engineLink);
    // An engine link without a graphic has nothing to show the host, so the change is not
    // reported.
    if (!link) return;
    Fire(WorkspaceEvent::OnConnectionChange, {Dispatch(View(view)), Dispatch(link)});
}

void OnAskForSelectFromCorvane() {
    Fire(WorkspaceEvent::OnAskForSelectFromCorvane, {});
}
void OnAskForSelectInCorvane() {
    Fire(WorkspaceEvent::OnAskForSelectInCorvane, {});
}
void OnRefreshToolbar() {
    Fire(WorkspaceEvent::OnRefreshToolbar, {});
}
void OnStatusChange(Text text) {
    Fire(WorkspaceEvent::OnStatusChange, {Variant(text)});
}
void OnTrace(int level, Text message) {
    // Goes through FireOnTrace rather than Fire, so that the trace level applies and a failing
    // host does not cause a further trace.
    if (CvWorkspace* w = W()) w->FireOnTrace(level, message);
}

bool IsGraphicRemoved(void* engineObject, Text documentType, Text document) {
    // Answers false without building the two objects. This is a fixed value, not the event's
    // default that Ask would return.
    if (!W()) return false;
    return Ask(WorkspaceEvent::IsGraphicRemoved,
               {Dispatch(Make(L().objects.graphicOfEngineObject, engineObject)),
                Dispatch(Document(documentType, document))});
}
bool IsRemoveEnabledOnDocument(Text documentType, Text document) {
    if (!W()) return false;
    return Ask(WorkspaceEvent::IsRemoveEnabledOnDocument,
               {Dispatch(Document(documentType, document))});
}
bool IsDigitEnabled() {
    // There are no objects to build, so no test is needed first; Ask itself covers the missing
    // workspace with the event's default.
    return Ask(WorkspaceEvent::IsDigitEnabled, {});
}
bool IsDigitTypeEnabled(Text graphicType) {
    if (!W()) return false;
    return Ask(WorkspaceEvent::IsDigitTypeEnabled,
               {Dispatch(Make(L().objects.graphicType, graphicType))});
}
bool IsDigitMadeByCorvane() {
    return Ask(WorkspaceEvent::IsDigitMadeByCorvane, {});
}
bool IsDocumentOpenedByCorvane() {
    return Ask(WorkspaceEvent::IsDocumentOpenedByCorvane, {});
}
bool IsSessionSaveByCorvane() {
    return Ask(WorkspaceEvent::IsSessionSaveByCorvane, {}, OnThrow::Answer);
}
bool IsDocumentSaveByCorvane(Text document, Text documentType) {
    // Without a workspace there is no host that could take over the save, so the answer is yes.
    // Printing and destroying a view are answered the same way.
    if (!W()) return true;
    // Under Answer a host that throws is counted as true, the same result as having no host.
    return Ask(WorkspaceEvent::IsDocumentSaveByCorvane,
               {Dispatch(Document(documentType, document))}, OnThrow::Answer);
}
bool IsPrintMadeByCorvane(const ViewName& view) {
    if (!W()) return true;
    // Unlike the save and destroy questions, this one uses the Trace default: a throw is logged
    // and leaves the answer as it stood.
    return Ask(WorkspaceEvent::IsPrintMadeByCorvane, {Dispatch(View(view))});
}
bool IsViewDestroyedByCorvane(const ViewName& view, bool fromApi) {
    if (!W()) return true;
    return Ask(WorkspaceEvent::IsViewDestroyedByCorvane, {Dispatch(View(view)), Bool(fromApi)},
               OnThrow::Answer);
}

std::u16string NameOfDigitNode(Text graphicType, Text documentType, Text document, double x,
                               double y) {
    // An empty name is what the caller gets when there is no workspace to ask.
    if (!W()) return {};
    return AskName(WorkspaceEvent::NameOfDigitNode,
                   {Dispatch(Make(L().objects.graphicType, graphicType)),
                    Dispatch(Document(documentType, document)), Dispatch(Point(x, y))});
}
std::u16string NameOfDigitDrawing(Text graphicType, Text documentType, Text document, double x,
                                  double y) {
    if (!W()) return {};
    return AskName(WorkspaceEvent::NameOfDigitDrawing,
                   {Dispatch(Make(L().objects.graphicType, graphicType)),
                    Dispatch(Document(documentType, document)), Dispatch(Point(x, y))});
}
std::u16string NameOfDigitLink(Text graphicType, Text documentType, Text document,
                               void* engineNode1, void* engineNode2, int port1, int port2,
                               std::span<const double> points) {
    if (!W()) return {};
    const auto list = NewCollection<cvo::ICvPoints>();
    // The coordinates come in x, y pairs. Testing i + 1 against the size handles an empty span and
    // drops an unpaired last value: five numbers give two points.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        Append(list, Point(points[i], points[i + 1]));
    // An end node without a graphic is still sent, as a null object, because the link can be named
    // without it; OnConnectionChange gives up in that case.
    return AskName(WorkspaceEvent::NameOfDigitLink,
                   {Dispatch(Make(L().objects.graphicType, graphicType)),
                    Dispatch(Document(documentType, document)),
                    Dispatch(Make(L().objects.graphicOfEngineObject, engineNode1)),
                    Dispatch(Make(L().objects.graphicOfEngineObject, engineNode2)),
                    Variant(std::int32_t{port1}), Variant(std::int32_t{port2}),
                    Dispatch(Object(list))});
}

std::int32_t GetViewHandle(Text viewTitle, Text viewName) {
    // The result is 0 both without a workspace and for a reply that is not a number, as AskHandle
    // does for the parent view's handle too.
    return AskHandle(WorkspaceEvent::GetViewHandle, {Variant(viewTitle), Variant(viewName)});
}
std::int32_t GetParentViewHandle(Text viewTitle, Text viewName) {
    return AskHandle(WorkspaceEvent::GetParentViewHandle, {Variant(viewTitle), Variant(viewName)});
}

} // namespace vesk::objectmodel::notify
