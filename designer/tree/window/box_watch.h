// Whether a call already told the user something in a box of its own: while it lives, the
// watch counts the message boxes shown, and hands every request on unchanged.
#pragma once

#include "platform/win/ui_services.h"

namespace vesk::designer::tree {

class BoxWatch final : public win::UiServices {
  public:
    BoxWatch() : previous_(win::SetUiServices(nullptr)) { win::SetUiServices(this); }
    ~BoxWatch() override { win::SetUiServices(previous_); }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    int Shown() const { return shown_; }

    int MessageBox(const win::MessageBoxRequest& request) override {
        ++shown_;
        return Next().MessageBox(request);
    }
    std::optional<win::FileDialogResult> OpenFile(const win::FileDialogRequest& r) override {
        return Next().OpenFile(r);
    }
    std::optional<win::FileDialogResult> SaveFile(const win::FileDialogRequest& r) override {
        return Next().SaveFile(r);
    }
    std::optional<win::PrintDialogResult> PrintDialog(const win::PrintDialogRequest& r) override {
        return Next().PrintDialog(r);
    }
    std::optional<win::ColorRef> ChooseColor(const win::ColorRequest& r) override {
        return Next().ChooseColor(r);
    }
    std::optional<win::FontChoice> ChooseFont(const win::FontRequest& r) override {
        return Next().ChooseFont(r);
    }
    std::optional<std::u16string> BrowseForFolder(const win::FolderRequest& r) override {
        return Next().BrowseForFolder(r);
    }
    int TrackPopupMenu(const win::PopupMenuRequest& r) override { return Next().TrackPopupMenu(r); }

  private:
    // The services installed before, or the fallback when there were none.
    win::UiServices& Next() {
        win::SetUiServices(previous_);
        win::UiServices& next = win::GetUiServices();
        win::SetUiServices(this);
        return next;
    }

    win::UiServices* previous_;
    int shown_ = 0;
};

} // namespace vesk::designer::tree
