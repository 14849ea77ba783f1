// What engine open and close do for spaces, beside the window device's own set-up.
#pragma once

namespace vesk {

// Every transformation slot free, the display scratch made.
void OpenSpaceDisplay();
// Called after every space's backing was released and the windows went: the slots freed, and
// what other parts keep for the display let go.
void CloseSpaceDisplay();

} // namespace vesk
