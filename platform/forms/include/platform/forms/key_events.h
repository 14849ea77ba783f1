// One key the user presses on a control: KeyDown with its key code, then, when it makes a
// character, KeyPress with the character code. A handler that sets the code to 0 swallows it.
#pragma once

#include <functional>

namespace vesk::forms {

struct KeyEvents {
    std::function<void(int& keyCode, int shift)> keyDown;
    std::function<void(int& keyAscii)> keyPress;
    std::function<void(int keyCode, int shift)> keyUp;
    // Losing the focus; the cancel flag is passed but the controls never act on it.
    std::function<void(bool& cancel)> validate;
};

// Runs KeyDown then KeyPress; false when KeyDown swallowed the key (KeyPress is then not
// raised). keyCode and keyAscii come back as the handlers left them. The control acts on the
// key, then raises KeyUp with the key as pressed.
bool DeliverKey(const KeyEvents& events, int& keyCode, int shift, int& keyAscii);
void DeliverKeyUp(const KeyEvents& events, int keyCode, int shift);

// Raises Validate unless the focus only moved to the control's own drop-down list.
void DeliverFocusLoss(const KeyEvents& events, bool popup);

} // namespace vesk::forms
