/*
 * Answers each dialog without a user, so that a program can run unattended. Message boxes get
 * their default answer, and the other requests are cancelled, except a print request that only
 * asks for defaults. What would have been shown goes to the stream through Note instead.
 */
#include "platform/win/headless_ui.h"

#include <ostream>

#include "platform/text/utf.h"

namespace vesk::win {

// The stream is held by reference and must outlive this object.
HeadlessUi::HeadlessUi(std::ostream& out) : out_(out) {}

void HeadlessUi::Note(std::u16string_view what, std::u16string_view text) {
    out_ << text::ToUtf8(what) << ": " << text::ToUtf8(text) << '\n';
    // Flushed per line, so a note is out even if the program hangs or dies right after.
    out_.flush();
}

int HeadlessUi::MessageBox(const MessageBoxRequest& r) {
    Note(r.caption.empty() ? std::u16string_view(u"message") : std::u16string_view(r.caption),
         r.text);
    return DefaultAnswer(r.type);
}

std::optional<FileDialogResult> HeadlessUi::OpenFile(const FileDialogRequest& r) {
    Note(u"open file (cancelled)", r.title);
    return std::nullopt;
}

std::optional<FileDialogResult> HeadlessUi::SaveFile(const FileDialogRequest& r) {
    Note(u"save file (cancelled)", r.title);
    return std::nullopt;
}

std::optional<PrintDialogResult> HeadlessUi::PrintDialog(const PrintDialogRequest& r) {
    // This request shows no dialog, so it is answered without a note.
    if (r.flags & PD_RETURNDEFAULT) {
        PrintDialogResult result;
        result.flags = r.flags & ~PD_PRINTTOFILE;
        result.settings.printerName = u"default";
        return result;
    }
    Note(u"print", u"cancelled");
    return std::nullopt;
}

std::optional<ColorRef> HeadlessUi::ChooseColor(const ColorRequest&) {
    Note(u"colour", u"cancelled");
    return std::nullopt;
}

std::optional<FontChoice> HeadlessUi::ChooseFont(const FontRequest&) {
    Note(u"font", u"cancelled");
    return std::nullopt;
}

std::optional<std::u16string> HeadlessUi::BrowseForFolder(const FolderRequest& r) {
    Note(u"folder (cancelled)", r.title);
    return std::nullopt;
}

int HeadlessUi::TrackPopupMenu(const PopupMenuRequest& r) {
    // The first item's label identifies the menu in the output; an empty menu leaves it blank.
    Note(u"popup menu (dismissed)", r.items.empty() ? std::u16string() : r.items.front().label);
    return 0;
}

} // namespace vesk::win
