// The widget that shows one window: it paints the window's framebuffer and
// turns the user's input into the window layer's input.
#pragma once

#include <functional>

#include <QWidget>

#include "platform/win/types.h"

namespace vesk::win::qt {

class WindowWidget final : public QWidget {
  public:
    // `pump` runs after each input so the answer is painted before the next.
    WindowWidget(Hwnd hwnd, QWidget* parent, std::function<void()> pump);

    Hwnd Window() const { return hwnd_; }
    // The window is gone: input is dropped from now on.
    void Detach() { hwnd_ = 0; }
    // Applies the window's place, size, title and visibility without
    // feeding them back as input.
    void Follow();

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void Button(QMouseEvent* e, bool down);
    void Key(QKeyEvent* e, bool down);
    void SyncModifiers(Qt::KeyboardModifiers mods);

    Hwnd hwnd_;
    std::function<void()> pump_;
    bool following_ = false;
};

} // namespace vesk::win::qt
