// The renderer: one graphic object, label, symbol or vector image at a time turned into calls
// of the device dispatch layer, so that the window, PostScript and vector-file output share
// one walk. The display cycle chooses what to draw and in which order; the steps here prepare
// and finish one graphic (effects, highlighting, frame, selection marks, label attributes)
// and erase what is to disappear by drawing it in the space's background colour.
#pragma once

#include <cstdint>

#include "display/render/symbol_drawing.h"
#include "display/text_extent.h"
#include "graph/open/engine_defaults.h"
#include "graph/transform.h"
#include "store/record.h"
#include "store/result_list.h"

namespace vesk {

// The frame of a graphic, from its entries 1186 to 1192 and the highlighting; a field left
// unset (kUnsetInt, the width kUnsetDouble) takes the default attribute when drawn.
struct FrameSettings {
    std::int32_t visibility = kUnsetInt; // drawn when 1
    std::int32_t lineStyle = kUnsetInt;
    double lineWidth = kUnsetDouble;
    std::int32_t lineColor = kUnsetInt;
    std::int32_t fillStyle = kUnsetInt;
    std::int32_t hatchIndex = kUnsetInt;
    std::int32_t fillColor = kUnsetInt;
};

inline constexpr double kDegreesToRadians = 0.017453292519943295;

// Sets the attribute of an entry code (1000 to 1017, FSeparator, FInterlineSpacing) through the
// devices; FTextAngle is in degrees, placed with t. Returns the code's lock, 0 for any other
// code, which changes nothing.
AttributeLocks SetAttributeByCode(int code, int intValue, double doubleValue,
                                  const PlacementTransform& t);

// The graphic's subsymbol entries that name the subsymbol item, applied to t and the locks;
// 1 to draw the subsymbol, any other value (an FVisibility entry's) not to draw it. Entry
// states move on.
int ApplySubsymbolEffects(Record* graphic, const Record* subsymbolItem, PlacementTransform& t,
                          AttributeLocks& locks);

// The graphic's entries on the screen (states 1, 3, 4) as current attributes with their locks,
// frame settings and a placement change (rotation, symmetry, scalings) applied before t.
// Group entries first, own entries last; entry states move on (4 deletes the entry).
void ApplyGraphicEffects(Record* graphic, PlacementTransform& t, AttributeLocks& locks,
                         FrameSettings& frame);

// The engine's highlighting effect: line settings only for line-like graphics (links,
// rerouters, poles, relaters), fill and text settings for all, and the frame fields.
void ApplyHighlightingEffect(bool lineLike, AttributeLocks& locks, FrameSettings& frame);

// The frame polygon of the graphic (its symbol's frame, else for nodes, flags and drawings the
// symbol's box grown by 1.15) on the window device.
void DrawFrame(Record* graphic, const PlacementTransform& t, const FrameSettings& frame);

// The selection marks of the graphic: a box with handles or handles at its points.
void DrawSelectionMarks(Record* graphic);

// One label text code (colour, font, angle, precision, expansion, alignment, spacing, path,
// separator, interline spacing, text background) as the current attribute, without a lock;
// other codes, the size among them, change nothing.
void ApplyLabelTextCode(int code, int intValue, double doubleValue, const PlacementTransform& t);

// The label text attributes of a property as current attributes; the size is scaled by the
// space's text size unless the precision is 0.
void ApplyPropertyLabelAttributes(Record* property, const PlacementTransform& t, Record* space);

// The display cycle's erase list of the space being drawn (owned by the display cycle).
ResultCell*& EraseList();
// 1 while the erase pass runs: subsymbol entries then leave the attributes alone.
bool InEraseMode();

// The background colour of the space's transformation slot (7 without a space).
int SpaceBackgroundColour(const Record* space);

// Erases every graphic of the erase list in the background colour and moves statuses on:
// 0 and 3 become 2, 1 becomes 5, 4 deletes the graphic.
void EraseListedGraphics(Record* space);
// Draws the graphic with its old look (frame, symbol, labels, selection marks) in the
// space's background colour.
void EraseGraphicObject(Record* space, Record* graphic);
// Draws the label in the background colour and moves its status on.
void EraseLabelGraphic(Record* graphic, Record* label, const PlacementTransform& t);
// The graphic's symbol with line, fill, text and marker colour forced to the colour.
void DrawSymbolInColour(Record* graphic, const PlacementTransform& t, AttributeLocks locks,
                        int colour);

// The band masks of a vector image being drawn (zero at every other time): polylines and texts
// of the image's items are drawn only where their masks meet them.
void SetItemBandMasks(std::int32_t x, std::int32_t y);
std::int32_t ItemBandMaskX();
std::int32_t ItemBandMaskY();
// The masks of the bands of the image's box (its symbol's box under t) that its space's world
// window shows; false, with both masks 0, when nothing of it is seen.
bool SetVectorImageBandMasks(Record* image, const PlacementTransform& t);

// The image's attribute list as current attributes with their locks; rotation, symmetry and
// scalings change t's linear part and scales in place. EraseVectorImage is with the image
// routines (background_images.h).
void ApplyVectorImageAttributes(Record* image, PlacementTransform& t, AttributeLocks& locks);

// The first entry of the code in state 1 or 2 of the object's (or group's) master graphic.
Record* FindGroupAttributeEntry(Record* object, int code);

// ApplyTextAttributeEntries (text_extent.h): the graphic's own text entries into a text block.

} // namespace vesk
