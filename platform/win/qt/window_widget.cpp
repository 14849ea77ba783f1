/*
 * Puts one window on screen through Qt and carries the user's input back. Follow copies the
 * window's place, size, title and visibility onto the widget, and the event handlers turn Qt
 * events into injected input or messages and then run pump_ so the window can answer. following_
 * is set while Follow works, so the resize and move events it causes are not sent back as if the
 * user had made them. Once hwnd_ is 0 the handlers drop their input and painting falls back to
 * plain white.
 */
#include "window_widget.h"

#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/text/utf.h"
#include "platform/win/framebuffer.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/qt_keys.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vesk::win::qt {
namespace {

// Buttons other than these three, such as back and forward, give false and leave *out unset, so
// the caller must test the result before reading it.
bool ButtonOf(Qt::MouseButton b, MouseButton* out) {
    switch (b) {
    case Qt::LeftButton:
        *out = MouseButton::Left;
        return true;
    case Qt::RightButton:
        *out = MouseButton::Right;
        return true;
    case Qt::MiddleButton:
        *out = MouseButton::Middle;
        return true;
    default:
        return false;
    }
}

// The top bit of the 16-bit key state means the key is down at this moment; the other bits are
// masked off.
bool Held(std::uint32_t vk) {
    return (static_cast<std::uint16_t>(GetAsyncKeyState(vk)) & 0x8000u) != 0;
}

} // namespace

WindowWidget::WindowWidget(Hwnd hwnd, QWidget* parent, std::function<void()> pump)
    : QWidget(parent), hwnd_(hwnd), pump_(std::move(pump)) {
    // Without tracking, Qt reports moves only while a button is held, and plain hovering would not
    // reach the window.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel comes from the framebuffer: Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void WindowWidget::Follow() {
    if (hwnd_ == 0) return;
    following_ = true;
    Rect client;
    GetClientRect(hwnd_, &client);
    // The client area's corner (0, 0) is converted to screen coordinates for a top-level widget
    // and to the parent's client coordinates for a child, which are the systems move() expects in
    // each case.
    Point origin{0, 0};
    const Hwnd parent = GetParent(hwnd_);
    if (parentWidget() == nullptr) {
        ClientToScreen(hwnd_, &origin);
        setWindowTitle(QString::fromStdU16String(GetWindowText(hwnd_)));
    } else if (parent != 0) {
        MapWindowPoints(hwnd_, parent, &origin, 1);
    }
    // A host window inside a Qt widget is placed by Qt's layout, not by the window layer.
    if ((parentWidget() == nullptr || parent != 0) && pos() != QPoint(origin.x, origin.y))
        move(origin.x, origin.y);
    // The widget keeps at least one pixel each way: an empty 0 by 0 client area gives a 1 by 1
    // widget, and following_ stops that from returning as a new window size.
    if (size() != QSize(client.Width(), client.Height()))
        resize(std::max(client.Width(), 1), std::max(client.Height(), 1));
    const bool shown = (GetWindowLongPtr(hwnd_, GWL_STYLE) & WS_VISIBLE) != 0;
    // This must stay before following_ is cleared: Qt may hold back the move and resize events of
    // a hidden widget until it is shown.
    if (shown != isVisible()) setVisible(shown);
    following_ = false;
}

// A top-level window activated by the desktop takes the keyboard unless one of its own widgets
// has it: keys work without a click first.
bool WindowWidget::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && hwnd_ != 0 && parentWidget() == nullptr) {
        // A null focus widget means nothing in the application has the keyboard. isAncestorOf is
        // false for the widget itself, hence the separate comparison with this.
        const QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || (focus != this && !isAncestorOf(focus)))
            setFocus(Qt::ActiveWindowFocusReason);
    }
    return QWidget::event(e);
}

void WindowWidget::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    // Peek leaves a running pixel loan alone, while GetWindowFramebuffer would end it; painting
    // only needs to read.
    const Framebuffer* fb = hwnd_ != 0 ? PeekWindowFramebuffer(hwnd_) : nullptr;
    if (fb == nullptr || fb->width <= 0 || fb->height <= 0) {
        painter.fillRect(e->rect(), Qt::white);
        return;
    }
    // The framebuffer's own memory, 0xffRRGGBB per pixel: nothing is copied pixel by pixel.
    const QImage image(reinterpret_cast<const uchar*>(fb->pixels.data()), fb->width, fb->height,
                       fb->stride, QImage::Format_RGB32);
    // Source and target rectangles are the same, so just the exposed parts are drawn, in place and
    // unscaled. The image borrows the framebuffer's memory and must not be kept beyond this call.
    for (const QRect& r : e->region())
        painter.drawImage(r, image, r);
}

// Brings the window layer's modifier keys in line with what Qt reports, because a modifier pressed
// or released while another program had the keyboard sends no key event here. If Ctrl is still
// held for the window layer but missing from mods, a Ctrl release is injected; keys that already
// agree are left alone.
void WindowWidget::SyncModifiers(Qt::KeyboardModifiers mods) {
    static constexpr std::pair<Qt::KeyboardModifier, std::uint32_t> kMods[] = {
        {Qt::ShiftModifier, VK_SHIFT},
        {Qt::ControlModifier, VK_CONTROL},
        {Qt::AltModifier, VK_MENU}};
    for (const auto& [mod, vk] : kMods) {
        const bool want = mods.testFlag(mod);
        if (want != Held(vk)) InjectKey(hwnd_, vk, want);
    }
}

void WindowWidget::Button(QMouseEvent* e, bool down) {
    MouseButton button;
    if (hwnd_ == 0 || !ButtonOf(e->button(), &button)) return;
    // Modifiers go first, so that a Shift+click finds Shift already down when the button arrives.
    SyncModifiers(e->modifiers());
    const QPoint p = e->position().toPoint();
    if (InjectMouseButton(hwnd_, button, down, p.x(), p.y())) pump_();
}

void WindowWidget::mousePressEvent(QMouseEvent* e) {
    Button(e, true);
}

// The window layer tells double clicks from the presses' timing itself.
void WindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    Button(e, true);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
    Button(e, false);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
    if (hwnd_ == 0) return;
    SyncModifiers(e->modifiers());
    const QPoint p = e->position().toPoint();
    if (InjectMouseMove(hwnd_, p.x(), p.y())) pump_();
}

void WindowWidget::wheelEvent(QWheelEvent* e) {
    if (hwnd_ == 0) return;
    SyncModifiers(e->modifiers());
    // Qt counts eighths of a degree, so a usual 15 degree notch is 120, the same unit the wheel
    // message uses. A purely sideways scroll has y 0 and posts nothing.
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    // The held buttons and modifiers form the low word of wParam and the signed delta the high
    // word: one notch towards the user with Ctrl held packs 0x0008 and -120 (0xFF88).
    std::uint32_t keys = 0;
    if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton) keys |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
    // The wheel message carries the pointer in screen coordinates.
    const QPoint p = e->position().toPoint();
    Point screen{p.x(), p.y()};
    ClientToScreen(hwnd_, &screen);
    // The hit test takes client coordinates, unlike the message itself. With no child under the
    // pointer the wheel goes to this window.
    const Hwnd target = ChildWindowFromPoint(hwnd_, {p.x(), p.y()});
    if (PostMessage(target != 0 ? target : hwnd_, WM_MOUSEWHEEL,
                    MakeWParam(static_cast<int>(keys), delta), MakeLParam(screen.x, screen.y)))
        pump_();
    e->accept();
}

// Sends the key itself first and then the text it typed, so the window sees the key press before
// its characters. A key without a virtual key code can still deliver text.
void WindowWidget::Key(QKeyEvent* e, bool down) {
    if (hwnd_ == 0) return;
    const std::uint32_t vk = VirtualKeyOf(e->key());
    const bool modifier = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
    // A modifier's own event is handled below instead, and is injected only if it changes the held
    // state, so a Shift that a mouse event has already synced is not pressed twice.
    if (!modifier) SyncModifiers(e->modifiers());
    // Held keys repeat as presses alone, as on the platform the callers know.
    if (vk != 0 && (down || !e->isAutoRepeat()) && (!modifier || Held(vk) != down))
        InjectKey(hwnd_, vk, down);
    // Text goes out one UTF-16 unit at a time, so U+1F600 arrives as two characters, 0xD83D and
    // then 0xDE00.
    if (down)
        for (const char16_t c : e->text().toStdU16String())
            InjectChar(hwnd_, c);
    pump_();
}

void WindowWidget::keyPressEvent(QKeyEvent* e) {
    Key(e, true);
}

void WindowWidget::keyReleaseEvent(QKeyEvent* e) {
    Key(e, false);
}

void WindowWidget::focusInEvent(QFocusEvent*) {
    if (hwnd_ != 0 && InjectFocus(hwnd_, true)) pump_();
}

void WindowWidget::focusOutEvent(QFocusEvent*) {
    if (hwnd_ != 0 && InjectFocus(hwnd_, false)) pump_();
}

// Passes on a size that came from the user or from Qt's layout. The comparison with the client
// area drops events that merely repeat the size the window already has.
void WindowWidget::resizeEvent(QResizeEvent* e) {
    if (following_ || hwnd_ == 0) return;
    Rect client;
    GetClientRect(hwnd_, &client);
    const QSize s = e->size();
    if (s != QSize(client.Width(), client.Height()) && InjectResize(hwnd_, s.width(), s.height()))
        pump_();
}

// Only a top-level widget moves its window; a child's place is set from the window layer or by
// Qt's layout.
void WindowWidget::moveEvent(QMoveEvent* e) {
    if (following_ || hwnd_ == 0 || parentWidget() != nullptr) return;
    Point origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    const QPoint p = e->pos();
    Rect outer;
    if ((p.x() == origin.x && p.y() == origin.y) || !GetWindowRect(hwnd_, &outer)) return;
    // The widget covers the client area but SetWindowPos places the outer rectangle, so the outer
    // corner is shifted by the distance moved: outer left 100, client origin 104 and a new x of
    // 154 give 100 + 154 - 104 = 150.
    SetWindowPos(hwnd_, 0, outer.left + p.x() - origin.x, outer.top + p.y() - origin.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pump_();
}

// The window decides whether it closes: the widget goes when the window is destroyed.
void WindowWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (hwnd_ != 0 && InjectClose(hwnd_)) pump_();
}

} // namespace vesk::win::qt
