// The window of one view: the host's window, a window made here inside a
// window of the host, or a top-level window of our own. It keeps the number
// of the engine window adopted on it; the engine draws into it through its
// own window procedure.
#pragma once

#include "views/view_geometry.h"

#include "platform/win/types.h"
#include "platform/win/window.h"

#include <string>
#include <string_view>

namespace vesk::objectmodel {

// A world rectangle of a view.
struct ViewArea {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    friend bool operator==(const ViewArea&, const ViewArea&) = default;
};

class ViewWindow {
  public:
    // Wraps the window; ownsWindow when it was made here, so that it goes
    // with this object (a host's window stays the host's).
    ViewWindow(std::u16string name, win::Hwnd hwnd, bool ownsWindow);
    ~ViewWindow();
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;

    const std::u16string& Name() const { return name_; }
    win::Hwnd GetHwnd() const { return hwnd_; }
    int EngineWindow() const { return engineWindow_; }
    void SetEngineWindow(int number) { engineWindow_ = number; }

    // Both trace "Invalid Window" and change nothing once the handle is no
    // longer a window; both report success.
    bool SetPlacement(const win::WindowPlacement& placement);
    bool GetPlacement(win::WindowPlacement& placement) const;
    // The normal position; the screen when maximised.
    WindowBox GetRect() const;
    // What the view's space shows, else the stored values.
    ViewArea GetViewArea() const;
    double GetSymbolScaling() const;
    double GetLabelScaling() const;

    // Makes the view current: the context names its net, view and document,
    // and the window becomes the active one.
    void Activate();
    void RestoreAndActivate();
    // Pans the view so that the engine object is in the middle, keeping the scale.
    void CenterOnObject(void* object);
    void SetTopMost(bool topMost);
    // Tells the host, ends the space and the engine window; the window itself
    // goes here only when the programming interface closes it and the host
    // leaves that to us.
    void Close(bool fromApi);

  private:
    std::u16string name_;
    win::Hwnd hwnd_;
    bool ownsWindow_;
    int engineWindow_ = 0;
    ViewArea storedArea_;
    double storedSymbolScaling_ = 1.0;
    double storedLabelScaling_ = 1.0;
};

} // namespace vesk::objectmodel
