/*
 * Runs a control's key and focus-loss handlers, skipping unset ones; codes go by reference, so a
 * handler's change reaches the caller.
 */
#include "platform/forms/key_events.h"

namespace vesk::forms {

bool DeliverKey(const KeyEvents& events, int& keyCode, int shift, int& keyAscii) {
    if (events.keyDown) events.keyDown(keyCode, shift);
    // A code of 0, even one passed in, stops here.
    if (keyCode == 0) return false;
    if (keyAscii != 0 && events.keyPress) events.keyPress(keyAscii);
    return true;
}

void DeliverKeyUp(const KeyEvents& events, int keyCode, int shift) {
    if (events.keyUp) events.keyUp(keyCode, shift);
}

void DeliverFocusLoss(const KeyEvents& events, bool popup) {
    if (popup || !events.validate) return;
    bool cancel = false;
    events.validate(cancel);
}

} // namespace vesk::forms
