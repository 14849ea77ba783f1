// A space's backing written as an 8-bit BMP file, and the picture slots raster images hold.
#pragma once

#include <string>
#include <string_view>

#include "store/record.h"

namespace vesk {

// 0 when the file was written (aside, then renamed over the name); 1 when the space has no
// drawn window, its bitmap cannot be read or the file cannot be written, and nothing is left
// at the name then.
int WriteSpaceBitmapFile(Record* space, std::u16string_view file);

// The legend companion of a bitmap file: its last four characters replaced by "_Legend.bmp"
// (plan.bmp gives plan_Legend.bmp, plan gives _Legend.bmp); a shorter name gets it appended.
std::u16string LegendBitmapName(std::u16string_view file);

inline constexpr int kPictureSlotCount = 100;
// A free picture slot (1..100) taken; 0 when all are in use.
int TakePictureSlot();
// Frees a slot taken; any other value is ignored.
void FreePictureSlot(int slot);
int PictureSlotsInUse();

} // namespace vesk
