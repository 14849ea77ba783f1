// What every widget adapter shares: texts between the models (UTF-16) and Qt, twips to the
// widget's pixels, Qt's key events as key codes and characters.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/forms/control_view.h"

class QKeyEvent;
class QWidget;

namespace vesk::forms::qt {

inline QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::u16string U(const QString& s) {
    return s.toStdU16String();
}

int Px(const QWidget* widget, int twips);
int Twips(const QWidget* widget, int pixels);
// Moves, sizes, shows and enables the widget as the control says; a control never placed
// (zero size) keeps the widget's own size.
void ApplyPlacement(QWidget* widget, const Placement& control);

// The key code of a Qt key (0 when the forms have none), its character (0 for none) and the
// shift state as the key events carry them.
int KeyCodeOf(const QKeyEvent* event);
int KeyAsciiOf(const QKeyEvent* event);
int ShiftOf(const QKeyEvent* event);
int ShiftOf(Qt::KeyboardModifiers modifiers);

} // namespace vesk::forms::qt
