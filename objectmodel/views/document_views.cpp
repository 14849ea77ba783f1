/*
 * Builds a document's views and runs the document's operations over them. OpenFirstView and
 * NewView both go through CreateView, which makes a window, adopts an engine window on it, creates
 * the space there and then runs the load and the hooks. The space and its window carry the same
 * name, and that name is the only link WindowOfSpace has from one to the other. No list of views
 * is kept here: operations on a net ask the engine for its spaces at the time of the call.
 */
#include "views/document_views.h"

#include "views/view_engine.h"
#include "views/view_windows.h"

#include "session/context_store.h"

#include "platform/win/headless_host.h"
#include "vesk/vesk.h"
#include "vesk/vesk_host.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

constexpr std::u16string_view kNetSeparator = u"::#::";
constexpr std::u16string_view kTitleSeparator = u"::";

struct ViewNames {
    std::u16string title;
    std::u16string name;
};

// The attribute CVG_ViewTitle replaces the title only; the name is built from the key because
// look-ups depend on it. For type "A", document "B" and suffix "::2" the default title is
// "A::B::2" and the name "A::#::B::2".
ViewNames FormNames(const DocumentViewState& document, std::u16string_view suffix) {
    std::u16string title = DefaultViewTitle(document.key);
    // Calling an empty std::function throws, so the source is tested before it is asked.
    if (document.attributes)
        if (std::optional<std::u16string> own = document.attributes(u"CVG_ViewTitle")) title = *own;
    return {title + std::u16string(suffix), DocumentNetName(document.key) + std::u16string(suffix)};
}

// For a further view CVG_ViewName carries the suffix while CVG_NetName stays the bare net name;
// the two are equal only for the first view.
void SetViewContext(const DocumentViewState& document, std::u16string_view viewName) {
    ContextStore& context = ContextStore::GetInstance();
    context.Clear();
    context.SetValue(u"CVG_NetName", DocumentNetName(document.key));
    context.SetValue(u"CVG_ViewName", viewName);
    context.SetValue(u"CVG_DocumentName", document.key.documentName);
    context.SetValue(u"CVG_DocumentType", document.key.typeName);
}

// An empty result has two meanings: the view could not be made and was undone, or it was made and
// then closed by code that the load or a hook ran. Unless restoring, the call also overwrites the
// area kept in the document.
std::optional<OpenedView> CreateView(DocumentViewState& document, bool first, bool display,
                                     const std::function<void(void*)>& load) {
    if (document.net == nullptr) return std::nullopt;
    const ViewNames names =
        FormNames(document, first ? u"" : MakeViewSuffix(DocumentNetName(document.key)));
    // A further view takes the saved placement only during a restore; otherwise it would be given
    // the same placement as the first view.
    const std::optional<win::WindowPlacement> placement =
        first || document.restoring ? document.savedPlacement : std::nullopt;
    ViewWindow* window = CreateViewWindow(names.title, names.name, placement);
    if (window == nullptr) return std::nullopt;

    // With a client area of 800 by 600 the area ends at xmax 800 and ymax 600. The first view
    // keeps the xmin and ymin already in the document, while a further one starts from 0. A
    // restore skips this, so the area set by the session state survives.
    if (!document.restoring) {
        win::Rect client;
        win::GetClientRect(window->GetHwnd(), &client);
        if (!first) document.area.xmin = document.area.ymin = 0.0;
        document.area.xmax = std::abs(client.right - client.left);
        document.area.ymax = std::abs(client.bottom - client.top);
    }
    const int engineWindow = FCreateWindow(0, FExternalWindow, window->GetHwnd(), 0);
    void* space = engineWindow == 0
                      ? nullptr
                      : FCreateSpace(document.area.xmin, document.area.xmax, document.area.ymin,
                                     document.area.ymax, FObjectName, names.name.c_str(),
                                     FSymbolScaling, document.symbolScaling, FLabelScaling,
                                     document.labelScaling, FWindowNumber, engineWindow, 0);
    if (space == nullptr) {
        // Nothing of a view that cannot show anything stays behind.
        if (engineWindow != 0) FDeleteWindow(engineWindow);
        DestroyViewWindow(names.name);
        return std::nullopt;
    }
    // Handed over only once the space exists, so the failure branch above deletes an engine window
    // that the view's window was never told about.
    window->SetEngineWindow(engineWindow);
    FAssociateNetWithSpace(document.net, space);
    ApplyViewAttributes(space, document.attributes, document.area, document.restoring);
    // Must come before the load and the hooks, so that behaviours they run find this view's names
    // in the context.
    SetViewContext(document, names.name);
    // Further views show a net that is already filled, so only the first one loads.
    if (first && load) load(space);
    // The load and the hooks run the model's behaviours, which may close the view.
    if (FindViewWindow(names.name) == nullptr) return std::nullopt;

    const ViewHooks& hooks = GetViewHooks();
    if (hooks.onViewCreated) hooks.onViewCreated(names.name);
    FSetVeskDefault(FSelectionMode, 1, 0);
    if (hooks.applyInteractorMode) hooks.applyInteractorMode(space);
    // Fitting would replace the area a restored view was just given.
    if (!document.restoring && hooks.fitAll) hooks.fitAll();
    if (display) FDisplayNet(nullptr, space, FDisplayMode, F_REDRAW, 0);
    // The hooks above may have destroyed the window, so the earlier pointer is not reused; the
    // look-up by name tells whether it still exists.
    window = FindViewWindow(names.name);
    if (window == nullptr) return std::nullopt;
    window->Activate();
    if (hooks.onOpenView) hooks.onOpenView(document.key, names.name);
    return OpenedView{names.name, space, window};
}

ViewWindow* WindowOfSpace(void* space) {
    return space != nullptr ? FindViewWindow(detail::SpaceName(space)) : nullptr;
}

} // namespace

std::u16string DocumentNetName(const DocumentKey& key) {
    return key.typeName + std::u16string(kNetSeparator) + key.documentName;
}

std::u16string DefaultViewTitle(const DocumentKey& key) {
    return key.typeName + std::u16string(kTitleSeparator) + key.documentName;
}

// Counting starts at 2 because the first view holds the bare net name. The lowest free number is
// taken, so with "::3" open and "::2" closed the next view is "::2" again.
std::u16string MakeViewSuffix(std::u16string_view netName) {
    for (int k = 2;; ++k) {
        std::u16string suffix = u"::";
        for (char c : std::to_string(k))
            suffix.push_back(static_cast<char16_t>(c));
        const std::u16string name = std::u16string(netName) + suffix;
        // Either a null or an empty list means the name is free; a list that was returned has to
        // be deleted on each pass.
        FObjectList* found = FGetObjectsByName(detail::kSpaceType, name.c_str());
        const bool taken = found != nullptr && found->count > 0;
        if (found != nullptr) FDeleteList(found);
        if (!taken) return suffix;
    }
}

std::optional<OpenedView> OpenFirstView(DocumentViewState& document, bool display,
                                        const std::function<void(void* space)>& load) {
    return CreateView(document, true, display, load);
}

std::optional<OpenedView> NewView(DocumentViewState& document) {
    return CreateView(document, false, true, nullptr);
}

void ActivateViews(void* net) {
    for (void* space : detail::SpacesOfNet(net))
        if (ViewWindow* window = WindowOfSpace(space)) window->RestoreAndActivate();
}

void* GetFirstSpace(void* net) {
    const std::vector<void*> spaces = detail::SpacesOfNet(net);
    return spaces.empty() ? nullptr : spaces.front();
}

// A null net, a net without spaces and a space without a window all end in 0, since each look-up
// passes null on to the next.
win::Hwnd GetWindowHandle(void* net) {
    ViewWindow* window = WindowOfSpace(GetFirstSpace(net));
    return window != nullptr ? window->GetHwnd() : 0;
}

void RedisplayAllViews(void* net) {
    for (void* space : detail::SpacesOfNet(net))
        FDisplayNet(nullptr, space, FDisplayMode, F_REDRAW, 0);
}

// Touches only legends that are already visible, so a change of showCounts does not bring up a
// hidden one.
void RedisplayLegends(void* net, bool showCounts) {
    for (void* space : detail::SpacesOfNet(net))
        if (FIsLegendVisible(space)) FDisplayLegend(space, showCounts ? 1 : 0);
}

void CenterOnObject(void* net, void* object) {
    if (object == nullptr) return;
    for (void* space : detail::SpacesOfNet(net))
        if (ViewWindow* window = WindowOfSpace(space)) window->CenterOnObject(object);
}

// Without notify the selection changes but nothing is redrawn here and the hook is not called.
void SelectObject(const DocumentKey& key, void* net, void* object, bool notify) {
    if (object == nullptr) return;
    FSelectObject(object, nullptr);
    if (!notify) return;
    FDisplayNet(nullptr, nullptr, 0);
    const ViewHooks& hooks = GetViewHooks();
    if (!hooks.onSelectionChange) return;
    for (void* space : detail::SpacesOfNet(net))
        hooks.onSelectionChange(key, detail::SpaceName(space));
}

// Only the net's first space is asked; a net without spaces answers false.
bool IsObjectSelected(void* net, void* object) {
    void* space = GetFirstSpace(net);
    return space != nullptr && object != nullptr && FIsSelected(space, object) != 0;
}

// Names are collected before anything is closed, because closing may invalidate the space pointers
// while the copied names stay usable. Spaces without a name are skipped, as windows are found by
// name.
void CloseDocumentViews(void* net, bool fromApi) {
    std::vector<std::u16string> names;
    for (void* space : detail::SpacesOfNet(net))
        if (std::u16string name = detail::SpaceName(space); !name.empty())
            names.push_back(std::move(name));
    for (const std::u16string& name : names) {
        CloseViewWindow(name, fromApi);
        DestroyViewWindow(name);
    }
}

bool CloseView(std::u16string_view viewName) {
    void* space = detail::FindSpace(viewName);
    if (space == nullptr) {
        CloseViewWindow(viewName, false);
        DestroyViewWindow(viewName);
        return false;
    }
    void* net = detail::SpaceNet(space);
    const ViewHooks& hooks = GetViewHooks();
    // When this is the net's only space, closing is left to the document's hook and the window is
    // not touched here. If a hook is not set or no document is found for the net, the view is
    // closed on its own below.
    if (net != nullptr && detail::SpacesOfNet(net).size() == 1 && hooks.findDocumentByNet &&
        hooks.closeDocument) {
        if (std::optional<DocumentKey> document = hooks.findDocumentByNet(detail::NetName(net))) {
            hooks.closeDocument(*document, true);
            return true;
        }
    }
    CloseViewWindow(viewName, true);
    DestroyViewWindow(viewName);
    return true;
}

bool WriteViewPicture(std::u16string_view viewName, const std::filesystem::path& path) {
    ViewWindow* window = FindViewWindow(viewName);
    if (window == nullptr) return false;
    // The engine draws the window; its pixels are current once its paint has run.
    FHostPump();
    FHostPicture picture{};
    if (FHostGetPicture(window->GetHwnd(), &picture) != 1 || picture.pixels == nullptr)
        return false;
    win::Framebuffer copy;
    copy.Resize(picture.width, picture.height);
    for (int y = 0; y < copy.height; ++y) {
        // The stride is in bytes and a pixel takes 4, so a stride of 4096 puts row 2 at pixel
        // 2048. Rows are copied one by one because the stride may be larger than the width.
        const std::uint32_t* row =
            picture.pixels + static_cast<std::size_t>(y) * (picture.stride / 4);
        std::copy(row, row + copy.width, copy.Row(y));
    }
    return win::SaveFramebufferPng(copy, path);
}

} // namespace vesk::objectmodel
