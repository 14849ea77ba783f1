// Whether a call already told the user something in a box of its own: while it lives, the
// watch counts the message boxes shown, and hands every request on unchanged.
#pragma once

#include "platform/win/ui_services.h"

namespace vesk::win {

class BoxWatch final : public UiServices {
  public:
    BoxWatch() : previous_(SetUiServices(nullptr)) { SetUiServices(this); }
    ~BoxWatch() override { SetUiServices(previous_); }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    int Shown() const { return shown_; }

    int MessageBox(const MessageBoxRequest& request) override {
        ++shown_;
        return Next().MessageBox(request);
    }
    std::optional<FileDialogResult> OpenFile(const FileDialogRequest& r) override {
        return Next().OpenFile(r);
    }
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& r) override {
        return Next().SaveFile(r);
    }
    std::optional<PrintDialogResult> PrintDialog(const PrintDialogRequest& r) override {
        return Next().PrintDialog(r);
    }
    std::optional<ColorRef> ChooseColor(const ColorRequest& r) override {
        return Next().ChooseColor(r);
    }
    std::optional<FontChoice> ChooseFont(const FontRequest& r) override {
        return Next().ChooseFont(r);
    }
    std::optional<std::u16string> BrowseForFolder(const FolderRequest& r) override {
        return Next().BrowseForFolder(r);
    }
    int TrackPopupMenu(const PopupMenuRequest& r) override { return Next().TrackPopupMenu(r); }

  private:
    // The services installed before, or the fallback when there were none.
    UiServices& Next() {
        SetUiServices(previous_);
        UiServices& next = GetUiServices();
        SetUiServices(this);
        return next;
    }

    UiServices* previous_;
    int shown_ = 0;
};

} // namespace vesk::win
