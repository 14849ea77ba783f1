// The toolbar pictures built into the component, by bitmap identifier (generated table).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk::spatial {

struct EmbeddedBitmap {
    std::int16_t id;
    const unsigned char* bytes;
    std::size_t size;
};

extern const EmbeddedBitmap kEmbeddedBitmaps[];
extern const std::size_t kEmbeddedBitmapCount;

} // namespace vesk::spatial
