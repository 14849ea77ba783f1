// A view window: the child window of the main window in which the object model draws one view.
// It keeps the name of its view, so that closing it closes that view and the pointer over it
// is measured in that view's space.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace vesk::designer::shell {

class ViewWindow {
  public:
    ViewWindow(std::u16string caption, std::u16string viewName)
        : caption_(std::move(caption)), viewName_(std::move(viewName)) {}

    const std::u16string& Caption() const { return caption_; }
    const std::u16string& ViewName() const { return viewName_; }

    // True once the object model closes the view itself: unloading the window then closes
    // nothing more.
    bool unloadByCvo = false;
    // The window the object model draws the view in.
    win::Hwnd hostWindow = 0;

  private:
    std::u16string caption_;
    std::u16string viewName_;
};

} // namespace vesk::designer::shell
