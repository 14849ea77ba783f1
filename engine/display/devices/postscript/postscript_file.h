// Writing a space as a one-page PostScript file: the page layout, the file's fixed text and
// the space drawn through the PostScript device in between.
#pragma once

#include <string>

#include "store/record.h"

namespace vesk {

struct PostscriptPage {
    bool landscape = false;
    bool a3 = false;
    bool border = false;
    std::u16string title; // empty: none
    std::u16string file = u"Corvane.ps";
};

// The drawing area and where it sits on the page, in points.
struct PostscriptLayout {
    int width = 0, height = 0; // the drawing area (aw, ah)
    int x = 0, y = 0;          // its lower-left corner on the page (ox, oy)
    int titleY = 0;            // the title's baseline in the area's coordinates
};

// The area for a world window of that width-to-height ratio.
PostscriptLayout LayOutPostscriptPage(const PostscriptPage& page, double ratio);

// Writes the file aside and renames it; false, with error 16 reported and nothing left at the
// name, when it cannot be written. The device selector is the window device's afterwards.
bool WritePostscriptFile(Record* space, const PostscriptPage& page);

} // namespace vesk
