// The document type's attributes that set up a new view: scalings,
// background colour, paper scales, and raster and vector background images.
#pragma once

#include "views/view_window.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

// The value of the document type's attribute of that name (its own or a
// parent's) for the document; none when the type has no such attribute.
using ViewAttributeSource = std::function<std::optional<std::u16string>(std::u16string_view name)>;

struct RasterImageItem {
    std::u16string file;
    ViewArea box; // x1, y1, x2, y2
    friend bool operator==(const RasterImageItem&, const RasterImageItem&) = default;
};

struct VectorImageItem {
    std::u16string file;
    double x = 0.0;
    double y = 0.0;
    double scale = 1.0;
    std::optional<int> lineColor;
    std::optional<int> textColor;
    friend bool operator==(const VectorImageItem&, const VectorImageItem&) = default;
};

// "file,x1,y1,x2,y2#..."; missing corners come from the document's area.
std::vector<RasterImageItem> ParseRasterImages(std::u16string_view text, const ViewArea& area);
// "file,x,y,scale,line colour,text colour#..."; missing fields keep the defaults.
std::vector<VectorImageItem> ParseVectorImages(std::u16string_view text);

// Applies the attributes the type has to the new space; the two scalings
// stay as they are while a view is restored.
void ApplyViewAttributes(void* space, const ViewAttributeSource& attributes, const ViewArea& area,
                         bool restoring);

} // namespace vesk::objectmodel
