// The desktop host: every shown window of the window layer is a real Qt
// widget that paints its framebuffer and feeds the user's input back as
// window messages. The pump runs whenever Qt's loop is about to wait, and
// timers wake it at their next due time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/win/host.h"
#include "platform/win/types.h"

class QWidget;

namespace vesk::win {

// Needs a QApplication. One at a time: it installs itself as the host sink,
// the steady clock, the Qt UI services and the screen metrics of the primary
// screen; its destructor puts the previous ones back.
class QtHost final : public HostSink {
  public:
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // Dispatches every pending message now and arms the timer wake-up.
    void Pump();
    // Runs Qt's event loop until no top-level window is left (or Quit).
    // Returns 0, or 1 when the display went away.
    int Run();
    void Quit();

    // The widget showing a window, nullptr while it is not shown.
    QWidget* WidgetOf(Hwnd hwnd) const;
    // A window of the host's own class shown inside `parent` (a top-level
    // widget without one), for the engine to adopt.
    Hwnd CreateHostWindow(QWidget* parent, int width, int height);

    // Called once when the display connection is lost, after every gesture
    // was ended; the program closes what it holds there. The process then
    // exits with status 1.
    void SetDisplayLostHandler(std::function<void()> handler);

    void Present(Hwnd hwnd, const Rect& client) override;
    void DrawnOutsidePaint(Hwnd hwnd) override;
    void CursorChanged(int cursorId) override;
    void WindowChanged(Hwnd hwnd) override;
    void WindowDestroyed(Hwnd hwnd) override;
    void ClipboardChanged() override;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// Whether a Qt desktop can start here; `why` says what is missing.
bool DisplayAvailable(std::string* why);

} // namespace vesk::win
