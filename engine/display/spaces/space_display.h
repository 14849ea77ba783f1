// What engine open and close do for spaces and engine windows.
#pragma once

namespace vesk {

// Every transformation slot and window entry free, the display scratch made.
void OpenSpaceDisplay();
// The backing of every space released, engine windows 1 to 99 destroyed (adopted ones given
// back), no active window, the slots freed, and what other parts keep for the display let go.
void CloseSpaceDisplay();

} // namespace vesk
