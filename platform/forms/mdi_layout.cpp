/*
 * Works out where child windows go in a client area, as rectangles in the client's own
 * coordinates. Both tilings cut one side of the client with Split and run along it; the cascade
 * steps windows of one size diagonally. A count of zero or less gives an empty list.
 */
#include "platform/forms/mdi_layout.h"

#include <algorithm>

namespace vesk::forms {
namespace {

// Splits a length into count parts, the last taking what division leaves.
std::vector<int> Split(int length, int count) {
    std::vector<int> parts(static_cast<std::size_t>(count), length / count);
    // Split(10, 3) gives 3, 3, 4, so the parts sum to the length exactly. The count must be at
    // least 1, which the callers check first.
    parts.back() += length - length / count * count;
    return parts;
}

} // namespace

std::vector<Rect> TileHorizontally(const Rect& client, int count) {
    std::vector<Rect> places;
    if (count <= 0) return places;
    int top = client.top;
    for (int height : Split(client.height, count)) {
        places.push_back({client.left, top, client.width, height});
        top += height;
    }
    return places;
}

std::vector<Rect> TileVertically(const Rect& client, int count) {
    std::vector<Rect> places;
    if (count <= 0) return places;
    int left = client.left;
    for (int width : Split(client.width, count)) {
        places.push_back({left, client.top, width, client.height});
        left += width;
    }
    return places;
}

std::vector<Rect> Cascade(const Rect& client, int count, int step) {
    std::vector<Rect> places;
    const int width = client.width * 3 / 4;
    const int height = client.height * 3 / 4;
    step = std::max(step, 1);
    int offset = 0;
    for (int i = 0; i < count; ++i) {
        // In a 400 by 300 client with step 30, windows are 300 by 225: offsets 0, 30 and 60 fit,
        // but 90 + 225 passes 300, so the fourth starts again at the corner.
        if (offset > 0 && (offset + width > client.width || offset + height > client.height))
            offset = 0;
        places.push_back({client.left + offset, client.top + offset, width, height});
        offset += step;
    }
    return places;
}

} // namespace vesk::forms
