/*
 * Passes message box, file, print and popup menu requests to the installed UiServices, or to a
 * headless fallback when none is installed. An owner that is neither 0 nor an existing window
 * fails the request with 0 or nullopt before the services are asked. TrackPopupMenu also checks
 * the answer it gets back and reports the choice to the owner.
 */
#include "platform/win/ui_services.h"

#include <algorithm>
#include <iostream>

#include "platform/win/headless_ui.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

namespace vesk::win {
namespace {

// Returns a reference to the pointer so that SetUiServices can assign through it. The object is
// not owned here and must stay alive while installed.
UiServices*& Installed() {
    static UiServices* services = nullptr;
    return services;
}

bool OwnerOk(Hwnd owner) {
    return owner == 0 || IsWindow(owner);
}

} // namespace

// An empty result marks an unknown type; MessageBox and DefaultAnswer both turn it into 0.
std::vector<int> ButtonsOf(std::uint32_t type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK:
        return {IDOK};
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
        return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
        return {};
    }
}

int DefaultAnswer(std::uint32_t type) {
    const std::vector<int> buttons = ButtonsOf(type);
    if (buttons.empty()) return 0;
    // MB_YESNO with MB_DEFBUTTON2 (0x100) gives index 1, so IDNO; MB_DEFBUTTON3 gives index 2,
    // past the two buttons, so IDYES.
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    // A default beyond the set falls back to the first button.
    return index < buttons.size() ? buttons[index] : buttons.front();
}

// Hands back the previous services so that a caller can restore them; null brings the fallback
// back.
UiServices* SetUiServices(UiServices* services) {
    UiServices* previous = Installed();
    Installed() = services;
    return previous;
}

UiServices& GetUiServices() {
    static HeadlessUi fallback(std::cerr);
    return Installed() ? *Installed() : fallback;
}

int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t type) {
    if (!OwnerOk(owner) || ButtonsOf(type).empty()) return 0;
    return GetUiServices().MessageBox({owner, std::u16string(text), std::u16string(caption), type});
}

std::optional<FileDialogResult> GetOpenFileName(const FileDialogRequest& request) {
    if (!OwnerOk(request.owner)) return std::nullopt;
    return GetUiServices().OpenFile(request);
}

std::optional<FileDialogResult> GetSaveFileName(const FileDialogRequest& request) {
    if (!OwnerOk(request.owner)) return std::nullopt;
    return GetUiServices().SaveFile(request);
}

std::optional<PrintDialogResult> PrintDlg(const PrintDialogRequest& request) {
    if (!OwnerOk(request.owner)) return std::nullopt;
    return GetUiServices().PrintDialog(request);
}

int TrackPopupMenu(const PopupMenuRequest& request) {
    if (!OwnerOk(request.owner) || request.items.empty()) return 0;
    const int id = GetUiServices().TrackPopupMenu(request);
    const auto picked = std::find_if(request.items.begin(), request.items.end(),
                                     [id](const PopupMenuItem& item) { return item.id == id; });
    // Zero means nothing was picked, even if an item carries id 0. An unknown id or a disabled
    // item counts as no choice too.
    if (id == 0 || picked == request.items.end() || !picked->enabled) return 0;
    // Posted rather than sent, so the owner's handler runs from the queue and not inside this
    // call.
    if (request.owner != 0) PostMessage(request.owner, WM_COMMAND, static_cast<WParam>(id), 0);
    return id;
}

} // namespace vesk::win
