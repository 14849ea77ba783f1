// What the creation and drawing-item tool tests share on top of the gesture harness: installing
// a tool mask afresh, taking the focus away, and inputs far enough apart in time that two clicks
// at one place make no double click.
#pragma once

#include "gesture_harness.h"

namespace vesk::testing {

class CreationGestureTest : public GestureTest {
  protected:
    void Install(int mask) {
        FSetDefaultEventProcedure(space_, mask);
        win::Pump();
        actions_.clear();
    }
    // The window has the focus, then loses it.
    void TakeFocusAway() {
        win::InjectFocus(hwnd_, true);
        win::Pump();
        LoseFocus();
    }
    Input At(win::MouseButton button = win::MouseButton::Left) {
        return {.button = button, .at = time_ += 2000};
    }

  private:
    std::uint64_t time_ = 10000;
};

} // namespace vesk::testing
