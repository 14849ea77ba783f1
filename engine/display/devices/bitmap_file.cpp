/*
 * Saves the bitmap behind a space's window as a palette-indexed BMP file, and hands out numbered
 * picture slots. The two halves share no state: the writer goes from the space to its window
 * record and backing, while the slots are flags in one static array.
 */
#include "display/devices/bitmap_file.h"

#include <array>
#include <string>

#include "display/devices/window/window_device.h"
#include "display/devices/window/window_table.h"
#include "graph/graphic_status_chain.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/dc.h"
#include "platform/text/path.h"
#include "store/store.h"

namespace vesk {
namespace {

std::array<bool, kPictureSlotCount>& Slots() {
    static std::array<bool, kPictureSlotCount> slots{};
    return slots;
}

} // namespace

int WriteSpaceBitmapFile(Record* space, std::u16string_view file) {
    const Record* numfen = space != nullptr ? FirstMemberOrNull(R_ESPACE_NUMFEN, space) : nullptr;
    const Backing* backing = numfen != nullptr ? GetWindowBacking(numfen) : nullptr;
    if (backing == nullptr || backing->bitmap == 0 || file.empty()) return 1;
    // Pixels as indexes of the engine palette, realised in the screen context.
    const gdi::HDC screen = gdi::GetScreenDC();
    // The engine palette is selected only while the pixels are read; the old one goes back before
    // the result is tested, so a failed read restores it too.
    const gdi::HPALETTE old = gdi::SelectPalette(screen, GetEnginePalette(), false);
    gdi::RealizePalette(screen);
    gdi::Dib dib;
    const bool read = gdi::GetDIBits(screen, backing->bitmap, 8, &dib);
    gdi::SelectPalette(screen, old, false);
    if (!read) return 1;
    dib.colors.resize(256);
    std::string error;
    return gdi::WriteBmpFile(text::ToOsPath(file), dib, &error) ? 0 : 1;
}

int TakePictureSlot() {
    auto& slots = Slots();
    for (int i = 0; i < kPictureSlotCount; ++i) {
        if (!slots[i]) {
            slots[i] = true;
            // Slots are numbered from 1, which leaves 0 to mean that none was free.
            return i + 1;
        }
    }
    return 0;
}

void FreePictureSlot(int slot) {
    if (slot >= 1 && slot <= kPictureSlotCount) Slots()[slot - 1] = false;
}

int PictureSlotsInUse() {
    int n = 0;
    for (bool used : Slots())
        n += used;
    return n;
}

} // namespace vesk
