/*
 * Translates between Qt and the forms model: twips to a widget's pixels and back, and key events
 * to key codes, character codes and shift masks.
 */
#include "platform/forms/qt_convert.h"

#include <QKeyEvent>
#include <QWidget>

#include "platform/forms/keys.h"
#include "platform/forms/units.h"
#include "platform/win/qt_keys.h"

namespace vesk::forms::qt {

// Both axes use the vertical DPI, so they share one scale: at 96 DPI an inch of 1440 twips is 96
// pixels.
int Px(const QWidget* widget, int twips) {
    return TwipsToPixels(twips, widget->logicalDpiY());
}

int Twips(const QWidget* widget, int pixels) {
    return PixelsToTwips(pixels, widget->logicalDpiY());
}

void ApplyPlacement(QWidget* widget, const Placement& control) {
    const Rect& r = control.Place();
    // An empty size leaves the widget's geometry as it is; the enabled and visible states still
    // apply.
    if (r.width > 0 && r.height > 0)
        widget->setGeometry(Px(widget, r.left), Px(widget, r.top), Px(widget, r.width),
                            Px(widget, r.height));
    widget->setEnabled(control.Enabled());
    widget->setVisible(control.Visible());
}

int KeyCodeOf(const QKeyEvent* event) {
    return static_cast<int>(win::qt::VirtualKeyOf(event->key()));
}

int KeyAsciiOf(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyReturn;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Backspace:
        return kKeyBack;
    case Qt::Key_Tab:
        return kKeyTab;
    default:
        break;
    }
    const QString text = event->text();
    // Only a single printable character without Ctrl or Alt counts: "A" gives 65, Ctrl+C gives 0,
    // and so does the control character 127.
    if (text.size() != 1 || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    const char16_t c = text.at(0).unicode();
    return c >= 32 && c != 127 ? c : 0;
}

int ShiftOf(const QKeyEvent* event) {
    return ShiftOf(event->modifiers());
}

int ShiftOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= kShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= kCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= kAltMask;
    return shift;
}

} // namespace vesk::forms::qt
