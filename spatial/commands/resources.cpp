// The component's own pictures and strings.
#include "bitmap_data.h"
#include "spatial/commands/command.h"

namespace vesk::spatial {

// The first table entry with the handle wins, and an unknown handle gives an empty span instead of
// an error.
std::span<const unsigned char> BitmapPng(std::int32_t handle) {
    for (std::size_t i = 0; i < kEmbeddedBitmapCount; ++i)
        if (kEmbeddedBitmaps[i].id == handle)
            return {kEmbeddedBitmaps[i].bytes, kEmbeddedBitmaps[i].size};
    return {};
}

// Ids outside the listed cases, 103 among them, give an empty view.
std::u16string_view ComponentString(std::int16_t id) {
    switch (id) {
    case 101:
        return u"Save Workspace";
    case 102:
        return u"Export ShapeFile";
    case 104:
        return u"Cancel";
    default:
        return {};
    }
}

} // namespace vesk::spatial
