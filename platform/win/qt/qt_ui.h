// The modal UI on Qt: message boxes, file, print, colour, font and folder
// dialogs and popup menus, owned by the widget of the window that asks.
#pragma once

#include <functional>

#include <QStringList>

#include "platform/win/ui_services.h"

class QWidget;

namespace vesk::win::qt {

class QtUiServices final : public UiServices {
  public:
    void SetOwnerLookup(std::function<QWidget*(Hwnd)> lookup) { owner_ = std::move(lookup); }

    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override;
    std::optional<PrintDialogResult> PrintDialog(const PrintDialogRequest& request) override;
    std::optional<ColorRef> ChooseColor(const ColorRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontRequest& request) override;
    std::optional<std::u16string> BrowseForFolder(const FolderRequest& request) override;
    // A QMenu at the screen point; its own event loop runs until it closes.
    int TrackPopupMenu(const PopupMenuRequest& request) override;

  private:
    QWidget* Owner(Hwnd hwnd) const { return owner_ && hwnd != 0 ? owner_(hwnd) : nullptr; }
    std::optional<FileDialogResult> FileDialog(const FileDialogRequest& request, bool save);

    std::function<QWidget*(Hwnd)> owner_;
};

// "description|pattern|..." as Qt name filters ("description (pattern)").
QStringList NameFiltersOf(std::u16string_view filter);

} // namespace vesk::win::qt
