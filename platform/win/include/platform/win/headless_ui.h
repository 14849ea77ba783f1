// The UI services used when nobody can answer: message boxes take their
// default button, dialogs are cancelled, and texts go to a stream.
#pragma once

#include <iosfwd>

#include "platform/win/ui_services.h"

namespace vesk::win {

class HeadlessUi final : public UiServices {
  public:
    explicit HeadlessUi(std::ostream& out); // the default writes to std::cerr
    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override;
    // Only PD_RETURNDEFAULT is answered: with the default printer, as no dialog
    // is needed for it.
    std::optional<PrintDialogResult> PrintDialog(const PrintDialogRequest& request) override;
    std::optional<ColorRef> ChooseColor(const ColorRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontRequest& request) override;
    std::optional<std::u16string> BrowseForFolder(const FolderRequest& request) override;
    // Dismissed.
    int TrackPopupMenu(const PopupMenuRequest& request) override;

  private:
    void Note(std::u16string_view what, std::u16string_view text);
    std::ostream& out_;
};

} // namespace vesk::win
