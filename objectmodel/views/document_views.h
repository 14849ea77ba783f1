// The views of one document: the first view made while the document opens,
// further views of its net, and what the document does on all of them.
// Each view is an engine space showing the document's net, drawn in an
// engine window adopted on the view's window.
#pragma once

#include "views/view_attributes.h"
#include "views/view_hooks.h"
#include "views/view_window.h"

#include "platform/win/window.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::objectmodel {

// What a document keeps for its views. The session state sets the restoring
// flag, the placement, the area and the scalings while it restores views;
// otherwise a new view takes its area from its window.
struct DocumentViewState {
    DocumentKey key;
    void* net = nullptr;
    bool restoring = false;
    std::optional<win::WindowPlacement> savedPlacement;
    ViewArea area;
    double symbolScaling = 1.0;
    double labelScaling = 1.0;
    // The document type's attributes for this document; empty: none.
    ViewAttributeSource attributes;
};

// The net's and first view's name, type "::#::" document, and the default title.
std::u16string DocumentNetName(const DocumentKey& key);
std::u16string DefaultViewTitle(const DocumentKey& key);
// "::" k for the smallest k from 2 with no space named net name "::" k.
std::u16string MakeViewSuffix(std::u16string_view netName);

struct OpenedView {
    std::u16string name;
    void* space = nullptr;
    ViewWindow* window = nullptr;
};

// Makes the document's first view and shows it; load fills the net once
// the space exists. None, with nothing left behind, when no window, engine
// window or space could be made.
std::optional<OpenedView> OpenFirstView(DocumentViewState& document, bool display,
                                        const std::function<void(void* space)>& load);
// One more view of the open document's net, always displayed.
std::optional<OpenedView> NewView(DocumentViewState& document);

// Every view of the net back to its normal size and activated.
void ActivateViews(void* net);
void* GetFirstSpace(void* net);
// The window of the net's first view; 0 when it has none.
win::Hwnd GetWindowHandle(void* net);
void RedisplayAllViews(void* net);
void RedisplayLegends(void* net, bool showCounts);
void CenterOnObject(void* net, void* object);
// Selects the engine object; with notify, redisplays and tells the host once per view.
void SelectObject(const DocumentKey& key, void* net, void* object, bool notify);
bool IsObjectSelected(void* net, void* object);

// Closes and destroys every view of the net, as closing the document does.
void CloseDocumentViews(void* net, bool fromApi);
// Closes one view; the document's last view closes the document. False when
// the view has no space (its window still goes).
bool CloseView(std::u16string_view viewName);

// Writes what the view's window shows as a PNG file, written aside and
// renamed. False when there is no such view or the file cannot be written.
bool WriteViewPicture(std::u16string_view viewName, const std::filesystem::path& path);

} // namespace vesk::objectmodel
