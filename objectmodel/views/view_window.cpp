/*
 * Acts on one view through two things: the window handle and the engine's space, which is looked
 * up by view name. Area and scalings come from the space while it exists and from stored members
 * afterwards, which Close fills before it deletes the space. Activate writes the view's names into
 * the shared ContextStore, where the tiling code and the workspace look for the current view.
 * Close does not take the object out of the view window table; the destructor ends an owned window
 * that is still there.
 */
#include "views/view_window.h"

#include "views/view_engine.h"
#include "views/view_hooks.h"
#include "views/view_windows.h"

#include "session/context_store.h"
#include "session/trace.h"

#include "platform/win/styles.h"
#include "vesk/vesk.h"

#include <utility>

namespace vesk::objectmodel {
namespace {

// The shown world window: x max, x min, y max, y min.
constexpr int kShownXMax = 1200;
constexpr int kShownXMin = 1201;
constexpr int kShownYMax = 1202;
constexpr int kShownYMin = 1203;

constexpr std::u16string_view kInvalidWindow = u"Invalid Window";

} // namespace

ViewWindow::ViewWindow(std::u16string name, win::Hwnd hwnd, bool ownsWindow)
    : name_(std::move(name)), hwnd_(hwnd), ownsWindow_(ownsWindow) {}

// The handle is tested because Close, or the end of the parent window, may already have destroyed
// the window.
ViewWindow::~ViewWindow() {
    if (ownsWindow_ && win::IsWindow(hwnd_)) win::DestroyWindow(hwnd_);
}

bool ViewWindow::SetPlacement(const win::WindowPlacement& placement) {
    if (!win::IsWindow(hwnd_))
        Trace(kTraceError, kInvalidWindow);
    else
        win::SetWindowPlacement(hwnd_, placement);
    return true;
}

bool ViewWindow::GetPlacement(win::WindowPlacement& placement) const {
    if (!win::IsWindow(hwnd_))
        Trace(kTraceError, kInvalidWindow);
    else
        win::GetWindowPlacement(hwnd_, &placement);
    return true;
}

// A minimised window reports the place it would be restored to, not that of its icon.
WindowBox ViewWindow::GetRect() const {
    win::WindowPlacement placement;
    GetPlacement(placement);
    if (placement.showCmd == win::SW_SHOWMAXIMIZED) {
        int width = 0;
        int height = 0;
        FGetScreenSize(&width, &height);
        return {0, 0, width, height};
    }
    const win::Rect& r = placement.normalPosition;
    return {r.left, r.top, r.Width(), r.Height()};
}

ViewArea ViewWindow::GetViewArea() const {
    void* space = detail::FindSpace(name_);
    if (space == nullptr) return storedArea_;
    return {detail::SpaceReal(space, kShownXMin, 0.0), detail::SpaceReal(space, kShownYMin, 0.0),
            detail::SpaceReal(space, kShownXMax, 0.0), detail::SpaceReal(space, kShownYMax, 0.0)};
}

double ViewWindow::GetSymbolScaling() const {
    return detail::SpaceReal(detail::FindSpace(name_), FSymbolScaling, storedSymbolScaling_);
}

double ViewWindow::GetLabelScaling() const {
    return detail::SpaceReal(detail::FindSpace(name_), FLabelScaling, storedLabelScaling_);
}

void ViewWindow::Activate() {
    ContextStore& context = ContextStore::GetInstance();
    // Cleared first, so a view without a space leaves no names of the previously active view
    // behind.
    context.Clear();
    void* space = engineWindow_ != 0 ? FGetSpaceAssociatedWithWindow(engineWindow_) : nullptr;
    if (space != nullptr) {
        const std::u16string netName = detail::NetName(detail::SpaceNet(space));
        context.SetValue(u"CVG_NetName", netName);
        context.SetValue(u"CVG_ViewName", name_);
        const ViewHooks& hooks = GetViewHooks();
        if (hooks.findDocumentByNet) {
            if (std::optional<DocumentKey> document = hooks.findDocumentByNet(netName)) {
                context.SetValue(u"CVG_DocumentName", document->documentName);
                context.SetValue(u"CVG_DocumentType", document->typeName);
            }
        }
    }
    win::SetActiveWindow(hwnd_);
}

void ViewWindow::RestoreAndActivate() {
    win::WindowPlacement placement;
    if (win::IsWindow(hwnd_) && win::GetWindowPlacement(hwnd_, &placement)) {
        // The placement is read first so that only the show state changes; the normal position is
        // written back as it was.
        placement.showCmd = win::SW_SHOWNORMAL;
        win::SetWindowPlacement(hwnd_, placement);
    }
    Activate();
}

void ViewWindow::CenterOnObject(void* object) {
    if (object == nullptr) return;
    void* space = detail::FindSpace(name_);
    if (space == nullptr) return;
    // The engine measures lists, so the one object gets a temporary list, which is freed as soon
    // as the box is known.
    FObjectList* list = FCreateList();
    FInsertObjectInList(object, list, 0);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    FGetObjectsBoundingBox(space, list, &xmin, &xmax, &ymin, &ymax);
    FDeleteList(list);
    const double cx = 0.5 * (xmin + xmax);
    const double cy = 0.5 * (ymin + ymax);
    const double halfWidth = 0.5 * (detail::SpaceReal(space, kShownXMax, 0.0) -
                                    detail::SpaceReal(space, kShownXMin, 0.0));
    const double halfHeight = 0.5 * (detail::SpaceReal(space, kShownYMax, 0.0) -
                                     detail::SpaceReal(space, kShownYMin, 0.0));
    // The new rectangle is as large as the shown one, which keeps the scale. With an object from x
    // 100 to 300 and 0 to 1000 shown, cx is 200 and halfWidth 500, so x runs from -300 to 700.
    FZoomIn(space, cx - halfWidth, cx + halfWidth, cy - halfHeight, cy + halfHeight, 0);
}

void ViewWindow::SetTopMost(bool topMost) {
    // The zeros are ignored because the flags keep position and size; only the stacking order
    // changes.
    win::SetWindowPos(hwnd_, topMost ? win::HWND_TOPMOST : win::HWND_NOTOPMOST, 0, 0, 0, 0,
                      win::SWP_NOMOVE | win::SWP_NOSIZE);
}

void ViewWindow::Close(bool fromApi) {
    void* space = detail::FindSpace(name_);
    void* net = detail::SpaceNet(space);
    const ViewHooks& hooks = GetViewHooks();
    std::optional<DocumentKey> document;
    if (space != nullptr && hooks.findDocumentByNet)
        document = hooks.findDocumentByNet(detail::NetName(net));
    // A view whose space or document cannot be found is left untouched, and the host is not told.
    if (!document) return;

    // The host's handlers may end this object; what the engine holds is ended all the same.
    const std::u16string name = name_;
    // Copies, because members cannot be read once a handler has destroyed this object.
    const win::Hwnd hwnd = hwnd_;
    const int engineWindow = engineWindow_;
    // Compares the address only and reads no member, so it can run after the object is gone.
    const auto alive = [&] { return FindViewWindow(name) == this; };
    if (hooks.onCloseView) hooks.onCloseView(*document, name, fromApi);
    if (FIsLegendVisible(space)) FHideLegend(space);
    // An empty hook counts as true, which leaves the window to the host.
    const bool hostDestroys =
        hooks.isViewDestroyedByHost ? hooks.isViewDestroyedByHost(*document, name, fromApi) : true;
    if (fromApi && !hostDestroys && win::IsWindow(hwnd) && alive()) win::DestroyWindow(hwnd);

    if (alive()) {
        // What is kept is returned once the space is gone.
        storedArea_ = GetViewArea();
        storedSymbolScaling_ = GetSymbolScaling();
        storedLabelScaling_ = GetLabelScaling();
        // From here Activate finds no space and only clears the context and activates the window.
        engineWindow_ = 0;
    }
    // The net is detached before its space is deleted, and is not itself deleted here.
    if (net != nullptr) FDissociateNetFromSpace(net, space);
    FDeleteSpace(space);
    if (engineWindow != 0) FDeleteWindow(engineWindow);
}

} // namespace vesk::objectmodel
