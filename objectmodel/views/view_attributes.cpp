/*
 * Turns the attribute strings of a document type into settings and background images of a space.
 * ApplyViewAttributes asks the source for each name in turn, and a name without a value leaves the
 * space as it is. The image lists go through Items, which cuts them into fields, and the two Parse
 * functions, which give the fields types and defaults before the engine is called.
 */
#include "views/view_attributes.h"

#include "session/locale_number.h"
#include "session/split.h"

#include "vesk/vesk.h"

#include <cstdlib>
#include <span>

namespace vesk::objectmodel {
namespace {

// Image items of a list: fields split at ",", blanks trimmed; items without
// a file name are dropped.
std::vector<StringList> Items(std::u16string_view text) {
    StringList items;
    SplitStringByChar(items, text, u'#', 0);
    std::vector<StringList> out;
    for (const std::u16string& item : items) {
        StringList fields;
        SplitStringBySeparator(fields, item, u",", 0);
        TrimStrings(fields);
        // Tested after trimming, so a name made of blanks counts as missing. The Parse functions
        // read fields[0] unchecked and rely on this.
        if (!fields.empty() && !fields.front().empty()) out.push_back(std::move(fields));
    }
    return out;
}

// The fallback stands in for a missing field only; a field that is present but empty still goes
// through the number parser.
double Real(const StringList& fields, std::size_t index, double fallback) {
    return index < fields.size() ? ParseLocaleDouble(fields[index]) : fallback;
}

// A plain decimal conversion: leading sign and digits, 0 when there are none.
int Integer(std::u16string_view text) {
    text = TrimBlanks(text);
    std::string narrow;
    for (char16_t c : text) {
        // Text is cut at the first unit beyond ASCII, and strtol then stops at the first character
        // that is not a digit: "12px" gives 12 and "0x10" gives 0.
        if (c > 0x7F) break;
        narrow.push_back(static_cast<char>(c));
    }
    return static_cast<int>(std::strtol(narrow.c_str(), nullptr, 10));
}

// Keeps "not given" apart from 0: a missing colour field is empty, while a blank one becomes 0.
std::optional<int> OptionalInteger(const StringList& fields, std::size_t index) {
    if (index >= fields.size()) return std::nullopt;
    return Integer(fields[index]);
}

// Real-valued attributes and the space attribute each sets.
struct RealAttribute {
    std::u16string_view name;
    int code;
};
// Left alone while a view is restored.
constexpr RealAttribute kScalings[] = {
    {u"CVG_SpaceSymbolScaling", FSymbolScaling},
    {u"CVG_SpaceLabelScaling", FLabelScaling},
};
constexpr RealAttribute kPaperScales[] = {
    {u"CVG_SpacePaperScale", 1230},
    {u"CVG_SymbolPaperScale", 1228},
    {u"CVG_LabelPaperScale", 1229},
};

// Calls the source unchecked, so it must not be empty; ApplyViewAttributes tests that first.
void ApplyReals(void* space, const ViewAttributeSource& attributes,
                std::span<const RealAttribute> table) {
    for (const RealAttribute& attribute : table)
        if (std::optional<std::u16string> value = attributes(attribute.name))
            FSetSpaceAttribute(space, attribute.code, ParseLocaleDouble(*value), 0);
}

} // namespace

// With an area from 0,0 to 800,600 the item "a.png,10" gets the box 10,0 to 800,600.
std::vector<RasterImageItem> ParseRasterImages(std::u16string_view text, const ViewArea& area) {
    std::vector<RasterImageItem> out;
    for (const StringList& fields : Items(text))
        out.push_back({fields[0],
                       {Real(fields, 1, area.xmin), Real(fields, 2, area.ymin),
                        Real(fields, 3, area.xmax), Real(fields, 4, area.ymax)}});
    return out;
}

std::vector<VectorImageItem> ParseVectorImages(std::u16string_view text) {
    std::vector<VectorImageItem> out;
    for (const StringList& fields : Items(text))
        out.push_back({fields[0], Real(fields, 1, 0.0), Real(fields, 2, 0.0), Real(fields, 3, 1.0),
                       OptionalInteger(fields, 4), OptionalInteger(fields, 5)});
    return out;
}

void ApplyViewAttributes(void* space, const ViewAttributeSource& attributes, const ViewArea& area,
                         bool restoring) {
    if (space == nullptr || !attributes) return;
    // CreateView has already passed the document's scalings when creating the space; during a
    // restore the type's attributes would overwrite them.
    if (!restoring) ApplyReals(space, attributes, kScalings);
    if (std::optional<std::u16string> color = attributes(u"CVG_ViewColor"))
        FSetSpaceAttribute(space, FBackgroundColor, Integer(*color), 0);
    ApplyReals(space, attributes, kPaperScales);
    if (std::optional<std::u16string> raster = attributes(u"CVG_RasterImages")) {
        for (const RasterImageItem& image : ParseRasterImages(*raster, area))
            FCreateRasterImage(image.file.c_str(), space, image.box.xmin, image.box.ymin,
                               image.box.xmax, image.box.ymax, 0);
    }
    if (std::optional<std::u16string> vector = attributes(u"CVG_VectorImages")) {
        for (const VectorImageItem& image : ParseVectorImages(*vector)) {
            void* created = FCreateVectorImage(image.file.c_str(), space, FXYShift, image.x,
                                               image.y, FXYScaling, image.scale, 0);
            // Without an image there is nothing to colour; the items after it are still tried.
            if (created == nullptr) continue;
            // A colour is set only when the item names one, otherwise the image is left as
            // created.
            if (image.lineColor) FSetVectorImageAttribute(created, FLineColor, *image.lineColor, 0);
            if (image.textColor) FSetVectorImageAttribute(created, FTextColor, *image.textColor, 0);
        }
    }
}

} // namespace vesk::objectmodel
