/*
 * Answers UI requests from queues filled beforehand instead of showing dialogs, and keeps a log of
 * what was asked. Each request takes its answer from the front of its queue, or a default when the
 * queue is empty, and is then recorded together with that answer. The object installs itself as
 * the current UI service and puts the former one back when destroyed, so nested instances must end
 * in reverse order.
 */
#include "platform/win/scripted_ui.h"

namespace vesk::win {
namespace {

// An empty result has two sources: an empty queue, or a queued entry that is itself empty. The
// second uses up its entry, so a cancel can be scripted between two real answers.
template <typename T> std::optional<T> Next(std::deque<std::optional<T>>& q) {
    if (q.empty()) return std::nullopt; // nothing scripted: cancel
    std::optional<T> r = std::move(q.front());
    q.pop_front();
    return r;
}

} // namespace

ScriptedUi::ScriptedUi() : previous_(SetUiServices(this)) {}
ScriptedUi::~ScriptedUi() {
    SetUiServices(previous_);
}

void ScriptedUi::Record(UiKind kind, Hwnd owner, std::u16string text, std::u16string caption,
                        std::uint32_t flags, int answer) {
    calls_.push_back({kind, owner, std::move(text), std::move(caption), flags, answer});
}

int ScriptedUi::MessageBox(const MessageBoxRequest& r) {
    int answer = DefaultAnswer(r.type);
    if (!boxes_.empty()) {
        answer = boxes_.front();
        boxes_.pop_front();
    }
    Record(UiKind::MessageBox, r.owner, r.text, r.caption, r.type, answer);
    return answer;
}

// Opening and saving draw on the same queue, so answers must be queued in the order the dialogs
// come up, whichever kind they are. The log holds the title as text and the filter as caption.
std::optional<FileDialogResult> ScriptedUi::File(UiKind kind, const FileDialogRequest& r) {
    std::optional<FileDialogResult> answer = Next(files_);
    Record(kind, r.owner, r.title, r.filter, r.flags, answer ? IDOK : IDCANCEL);
    return answer;
}

std::optional<FileDialogResult> ScriptedUi::OpenFile(const FileDialogRequest& r) {
    return File(UiKind::OpenFile, r);
}

std::optional<FileDialogResult> ScriptedUi::SaveFile(const FileDialogRequest& r) {
    return File(UiKind::SaveFile, r);
}

std::optional<PrintDialogResult> ScriptedUi::PrintDialog(const PrintDialogRequest& r) {
    std::optional<PrintDialogResult> answer;
    // PD_RETURNDEFAULT asks for the default printer without a dialog, so with nothing queued it
    // gets a printer named "default" instead of a cancel. A queued answer still goes first.
    if (!prints_.empty() || !(r.flags & PD_RETURNDEFAULT)) {
        answer = Next(prints_);
    } else {
        answer = PrintDialogResult{r.flags & ~PD_PRINTTOFILE, {}};
        answer->settings.printerName = u"default";
    }
    Record(UiKind::PrintDialog, r.owner, {}, {}, r.flags, answer ? IDOK : IDCANCEL);
    return answer;
}

std::optional<ColorRef> ScriptedUi::ChooseColor(const ColorRequest& r) {
    std::optional<ColorRef> answer = Next(colors_);
    // The flags slot of the log holds the initial colour here.
    Record(UiKind::ChooseColor, r.owner, {}, {}, r.initial, answer ? IDOK : IDCANCEL);
    return answer;
}

std::optional<FontChoice> ScriptedUi::ChooseFont(const FontRequest& r) {
    std::optional<FontChoice> answer = Next(fonts_);
    Record(UiKind::ChooseFont, r.owner, r.initial.faceName, {}, 0, answer ? IDOK : IDCANCEL);
    return answer;
}

std::optional<std::u16string> ScriptedUi::BrowseForFolder(const FolderRequest& r) {
    std::optional<std::u16string> answer = Next(folders_);
    Record(UiKind::Folder, r.owner, r.title, r.root, 0, answer ? IDOK : IDCANCEL);
    return answer;
}

int ScriptedUi::TrackPopupMenu(const PopupMenuRequest& r) {
    int answer = 0; // nothing scripted: dismissed
    if (!menuPicks_.empty()) {
        answer = menuPicks_.front();
        menuPicks_.pop_front();
    }
    // The log entry has no place for the menu's items, so the whole request is kept in menus_, in
    // the same order as the PopupMenu entries of the log.
    menus_.push_back(r);
    Record(UiKind::PopupMenu, r.owner, {}, {}, 0, answer);
    return answer;
}

} // namespace vesk::win
