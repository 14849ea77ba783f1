// What the window device reads and writes of the spaces' transformation slots (1 to 99): the
// world window, the space projection and the background colour.
#pragma once

namespace vesk {

void SetTransformWindow(int slot, double x1, double x2, double y1, double y2);
// xmin, xmax, ymin, ymax; false for a slot outside 1..99.
bool GetTransformWindow(int slot, double out[4]);
void SetTransformViewport(int slot, double x1, double x2, double y1, double y2);
void SetTransformBackground(int slot, int color);
// The slot's colour index; 7 for a slot outside 1..99.
int GetTransformBackground(int slot);

} // namespace vesk
