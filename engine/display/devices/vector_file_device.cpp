/*
 * Turns drawing calls into the byte records of one vector picture, appended to a string the caller
 * supplies. One shared state holds that string, the attribute values last written, the colours and
 * fonts used and the object count. Setters change only the current graphic attributes; a shape
 * writer compares these with the written values, emits the differences, then emits its own record
 * with the placement already applied. Beginning a picture must come first, because it clears the
 * remembered values, and ending it must come last, because the colour and font tables list what
 * the records in between have used.
 */
#include "display/devices/vector_file_device.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/colour_table.h"
#include "display/font_table.h"
#include "display/spaces/space_slots.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status_chain.h"
#include "graph/query/group_membership.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
// The largest count that fits the single count byte of a polyline or polygon record.
constexpr std::size_t kMaxPoints = 255;
// String lengths have seven bits, since the eighth bit of the length byte marks two-byte
// characters.
constexpr std::size_t kMaxStringUnits = 127;

// The first byte of a record, which tells a reader how many and what kind of bytes follow. The
// numbers are part of the file format, so changing one makes existing pictures unreadable.
enum Opcode : std::uint8_t {
    kEndPicture = 0,
    kBeginPicture = 1,
    kObject = 2,
    kColourTable = 3,
    kFontTable = 4,
    kLineColour = 10,
    kLineStyle = 11,
    kLineWidth = 12,
    kFillColour = 13,
    kInteriorStyle = 14,
    kTextColour = 15,
    kTextHeight = 16,
    kTextOrientation = 17,
    kTextFont = 18,
    kTextAlignment = 19,
    kTextBackground = 20,
    kHatchIndex = 21,
    kPolygon = 101,
    kPolyline = 102,
    kText = 103,
    kCircle = 104,
    kArc = 105,
};

// What the picture last wrote of each attribute, so that each is written only when it changes.
struct Written {
    // These starting values count as already written: a line style of 1 or a width of 1.0 gets no
    // record until something else has been used. The colours start at -1, so the first real colour
    // index is always written.
    int lineColour = -1, lineStyle = 1;
    double lineWidth = 1.0;
    int fillColour = -1, interiorStyle = 1, hatchIndex = 0;
    double textHeight = 0.0, orientation = 0.0;
    int horizontal = 0, vertical = 0;
    int textColour = -1, textFont = 0, textBackground = -1;
};

// State of the one picture being written. The output string belongs to the caller; the bit sets
// collect the indexes for the closing tables.
struct VectorFileState {
    std::string* out = nullptr;
    Written written;
    std::bitset<256> colours;
    std::bitset<64> fonts;
    int objects = 0;
};

VectorFileState& State() {
    static VectorFileState state;
    return state;
}

GraphicAttributes& Block() {
    return CurrentGraphicAttributes();
}

// All output passes through here, so without an output string the device still runs and tracks its
// state but stores nothing. Only the low eight bits are kept.
void Byte(int value) {
    if (std::string* out = State().out) out->push_back(static_cast<char>(value & 0xFF));
}

// High byte first, low 16 bits only: 610 becomes 02 62, and -1 becomes FF FF.
void Word(int value) {
    Byte(value >> 8);
    Byte(value);
}

// Narrowed to single precision and sent as its bit pattern, high word first: 1.0 becomes 3F 80 00
// 00.
void Real(double value) {
    const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    Word(static_cast<int>(bits >> 16));
    Word(static_cast<int>(bits & 0xFFFF));
}

// The length byte comes first, then one byte per character: "Ab" gives 02 41 62. A single
// character above 255 sets bit 0x80 and makes the whole string two bytes per character, low byte
// first, unlike the order in Word. Text beyond 127 units is cut.
void String(std::u16string_view s) {
    const std::size_t n = std::min(s.size(), kMaxStringUnits);
    const std::u16string_view kept = s.substr(0, n);
    const bool wide = std::any_of(kept.begin(), kept.end(), [](char16_t c) { return c > 255; });
    Byte(static_cast<int>(n) | (wide ? 0x80 : 0));
    for (char16_t c : kept) {
        Byte(c);
        if (wide) Byte(c >> 8);
    }
}

void Points(std::span<const Point> points) {
    for (const Point& p : points) {
        Real(p.x);
        Real(p.y);
    }
}

// Indexes outside 0 to 255 are ignored, so a text background of -1 adds nothing to the colour
// table.
void MarkColour(int index) {
    if (index >= 0 && index <= 255) State().colours.set(static_cast<std::size_t>(index));
}

// Must run before the shape's own record, because a reader applies attributes to what follows
// them. The remembered value is updated together with each record; otherwise later shapes would
// repeat or miss a change.
void FlushLine() {
    Written& w = State().written;
    const GraphicAttributes& b = Block();
    if (b.lineColor != w.lineColour) {
        Byte(kLineColour), Byte(b.lineColor);
        w.lineColour = b.lineColor;
    }
    MarkColour(b.lineColor);
    if (b.lineStyle != w.lineStyle) {
        Byte(kLineStyle), Byte(b.lineStyle);
        w.lineStyle = b.lineStyle;
    }
    // Widths are compared unrounded but written as whole numbers, so 2.7 goes out as 2.
    if (b.lineWidth != w.lineWidth) {
        Byte(kLineWidth), Byte(static_cast<int>(b.lineWidth));
        w.lineWidth = b.lineWidth;
    }
}

void FlushFill() {
    Written& w = State().written;
    const GraphicAttributes& b = Block();
    if (b.fillColor != w.fillColour) {
        Byte(kFillColour), Byte(b.fillColor);
        w.fillColour = b.fillColor;
    }
    MarkColour(b.fillColor);
    if (b.fillStyle != w.interiorStyle) {
        Byte(kInteriorStyle), Byte(b.fillStyle);
        w.interiorStyle = b.fillStyle;
    }
    if (b.hatchIndex != w.hatchIndex) {
        Byte(kHatchIndex), Byte(b.hatchIndex);
        w.hatchIndex = b.hatchIndex;
    }
}

// Text uses its own colour, so this does not depend on FlushLine or FlushFill having run.
void FlushText() {
    VectorFileState& s = State();
    Written& w = s.written;
    const GraphicAttributes& b = Block();
    if (b.textSize != w.textHeight) {
        Byte(kTextHeight), Real(b.textSize);
        w.textHeight = b.textSize;
    }
    if (b.horizontal != w.horizontal || b.vertical != w.vertical) {
        Byte(kTextAlignment), Byte(b.horizontal), Byte(b.vertical);
        w.horizontal = b.horizontal, w.vertical = b.vertical;
    }
    if (b.textAngle != w.orientation) {
        Byte(kTextOrientation), Real(b.textAngle);
        w.orientation = b.textAngle;
    }
    if (b.textColor != w.textColour) {
        Byte(kTextColour), Byte(b.textColor);
        w.textColour = b.textColor;
    }
    MarkColour(b.textColor);
    if (b.textFont != w.textFont) {
        Byte(kTextFont), Byte(b.textFont);
        w.textFont = b.textFont;
    }
    // The font table has 64 places; a number outside 0 to 63 is written in the font record but
    // gets no table entry.
    if (b.textFont >= 0 && b.textFont < 64) s.fonts.set(static_cast<std::size_t>(b.textFont));
    // A word rather than a byte, so that -1 (FF FF) stays distinct from colour 255 (00 FF).
    if (b.textBackground != w.textBackground) {
        Byte(kTextBackground), Word(b.textBackground);
        w.textBackground = b.textBackground;
    }
    MarkColour(b.textBackground);
}

// A count is one byte: longer polylines go as records sharing their end points.
void PolylineRecords(const std::vector<Point>& points) {
    if (points.size() < 2) return;
    // Steps by 254 so that each record starts on the last point of the one before. With 300 points
    // the first record holds points 0 to 254 and the second 254 to 299. The loop condition
    // prevents a final record of one point: 255 points give exactly one record.
    for (std::size_t first = 0; first + 1 < points.size(); first += kMaxPoints - 1) {
        const std::size_t n = std::min(kMaxPoints, points.size() - first);
        Byte(kPolyline), Byte(static_cast<int>(n));
        Points(std::span(points).subspan(first, n));
    }
}

// A polygon cannot be cut: one beyond the count's reach keeps 255 of its points, evenly spread.
void PolygonRecord(const std::vector<Point>& points) {
    if (points.empty()) return;
    std::vector<Point> kept;
    if (points.size() <= kMaxPoints) {
        kept = points;
    } else {
        // The first and last points are always kept. With 1000 points, i = 1 takes point 3 (999 /
        // 254) and i = 254 takes point 999.
        for (std::size_t i = 0; i < kMaxPoints; ++i)
            kept.push_back(points[i * (points.size() - 1) / (kMaxPoints - 1)]);
    }
    Byte(kPolygon), Byte(static_cast<int>(kept.size()));
    Points(kept);
}

// The relation that links a shape to its points, and the two fields holding a point's coordinates.
struct ShapeRel {
    int rel, x, y;
};

// Returns the placed points of a polyline or polygon, or nothing when the item is null, has
// another code or has no shape record. The record is only read, despite the cast.
std::vector<Point> ShapePoints(const Record* item, int code, const PlacementTransform& t) {
    std::vector<Point> out;
    const Record* shape =
        item != nullptr && RecGetInt(item, A_ITEM_CODE) == code ? GetItemRecord(item) : nullptr;
    if (shape == nullptr) return out;
    Record* s = const_cast<Record*>(shape);
    // This form stores its points as one packed array, x and y alternating, instead of as linked
    // point records.
    if (shape->tag == T_POLYLINE2) {
        const auto* xy = static_cast<const double*>(RecGetPointer(s, A_POLYLINE2_TABPOINTS));
        const int n = RecGetInt(s, A_POLYLINE2_NBPOINTS);
        for (int k = 0; xy != nullptr && k < n; ++k)
            out.push_back(TransformPoint(xy[2 * k], xy[2 * k + 1], t));
        return out;
    }
    const ShapeRel k = code == kItemPolyline ? ShapeRel{R_POLYLINE_PTPL, A_PTPL_X, A_PTPL_Y}
                                             : ShapeRel{R_POLYGONE_PTPG, A_PTPG_X, A_PTPG_Y};
    // Walks from the last member backwards, so the points come out in the reverse of the member
    // order. The walk ends at null or on returning to the shape itself.
    for (Record* p = RecLastMember(k.rel, s); p != nullptr && p != s; p = RecPrevMember(k.rel, p))
        out.push_back(TransformPoint(RecGetDouble(p, k.x), RecGetDouble(p, k.y), t));
    return out;
}

// The box of a circle of that radius round the point carried by the transform.
void EllipseBox(double cx, double cy, double radius, const PlacementTransform& t) {
    const Point c = TransformPoint(cx, cy, t);
    const Point east = TransformPoint(cx + radius, cy, t);
    const Point north = TransformPoint(cx, cy + radius, t);
    const double rx = std::hypot(east.x - c.x, east.y - c.y);
    const double ry = std::hypot(north.x - c.x, north.y - c.y);
    Real(c.x - rx), Real(c.y + ry), Real(2 * rx), Real(2 * ry);
}

// In degrees from -180 to 180; callers bring it into the range they need.
double Direction(Point from, Point to) {
    return std::atan2(to.y - from.y, to.x - from.x) * kDegreesPerRadian;
}

// Open and closed arcs store the same geometry under different field numbers. Both end points are
// kept as offsets from the centre, so they are added to it before the transform is applied.
void ArcRecord(const Record* r, bool closed, const PlacementTransform& t) {
    const int xc = closed ? A_ARCCERCLEFERME_XC : A_ARCCERCLE_XC;
    const int yc = closed ? A_ARCCERCLEFERME_YC : A_ARCCERCLE_YC;
    const int x1 = closed ? A_ARCCERCLEFERME_X1 : A_ARCCERCLE_X1;
    const int y1 = closed ? A_ARCCERCLEFERME_Y1 : A_ARCCERCLE_Y1;
    const int x2 = closed ? A_ARCCERCLEFERME_X2 : A_ARCCERCLE_X2;
    const int y2 = closed ? A_ARCCERCLEFERME_Y2 : A_ARCCERCLE_Y2;
    const int rr = closed ? A_ARCCERCLEFERME_R : A_ARCCERCLE_R;
    Record* a = const_cast<Record*>(r);
    const double cx = RecGetDouble(a, xc), cy = RecGetDouble(a, yc);
    const Point c = TransformPoint(cx, cy, t);
    const Point s = TransformPoint(cx + RecGetDouble(a, x1), cy + RecGetDouble(a, y1), t);
    const Point e = TransformPoint(cx + RecGetDouble(a, x2), cy + RecGetDouble(a, y2), t);
    // 1 is an open arc, 2 a pie, 3 any other closed arc.
    const int closure = !closed ? 1 : RecGetInt(a, A_ARCCERCLEFERME_SPEC) == kClosedArcPie ? 2 : 3;
    // Angles are measured after placement, so they already include its rotation. For a start at
    // 350 and an end at 20 degrees, Direction gives -10 and 20: the sweep is 30 and the start is
    // written as 350. Coinciding end points give a sweep of 0.
    const double start = Direction(c, s);
    double sweep = Direction(c, e) - start;
    if (sweep < 0) sweep += 360;
    Byte(kArc), Byte(closure);
    EllipseBox(cx, cy, RecGetDouble(a, rr), t);
    Real(start < 0 ? start + 360 : start);
    Real(sweep);
}

// The transform moves only the anchor point; size and angle come from the current attributes.
void TextRecord(double x, double y, const char16_t* text, const PlacementTransform& t) {
    FlushText();
    const Point p = TransformPoint(x, y, t);
    Byte(kText), Real(p.x), Real(p.y);
    String(text != nullptr ? text : u"");
}

// Null unless the item has the expected code, so a writer called with the wrong kind of item
// writes nothing.
const Record* ItemOf(const Record* item, int code) {
    return item != nullptr && RecGetInt(item, A_ITEM_CODE) == code ? GetItemRecord(item) : nullptr;
}

// 0 stands for a type without a kind number; the object header then leaves out name and group.
int KindOf(const Record* common) {
    switch (RecGetInt(common, A_OBJAPP_TYPEAPP)) {
    case T_NOEUD:
        return 1;
    case T_ARC:
        return 2;
    case T_HABILLAGE:
        return 3;
    case T_DRAPEAU:
        return 4;
    default:
        return 0;
    }
}

const char16_t* OrEmpty(const char16_t* s) {
    return s != nullptr ? s : u"";
}

} // namespace

// Only the pointer is kept: the string must outlive the drawing, and null should be set before it
// goes away.
void SetVectorFileOutput(std::string* out) {
    State().out = out;
}

double VectorFileTextAngle(double x, double y) {
    // A vector turned a quarter keeps a rounding residue across: still straight up or down.
    if (std::abs(x) <= 1e-12 * std::abs(y) || (x == 0 && y == 0))
        return y > 0 ? 90 : y < 0 ? -90 : 0;
    // The arctangent gives -180 to 180; negative results move up a turn, so (1, -1) gives 315.
    const double angle = std::atan2(y, x) * kDegreesPerRadian;
    return angle < 0 ? angle + 360 : angle;
}

void BeginVectorFileDrawing(Record* space) {
    VectorFileState& s = State();
    // Without this reset, attributes remembered from the previous picture would be taken as
    // present in this one and left out.
    s.written = Written{};
    s.colours.reset();
    s.fonts.reset();
    s.objects = 0;
    const SpaceSlot* slot = SlotOfSpace(space);
    const int background = slot != nullptr ? slot->background : kDefaultBackgroundColor;
    // The background is named in the picture's opening, so it needs a colour table entry even if
    // no shape uses it.
    MarkColour(background);
    Byte(kBeginPicture);
    String(OrEmpty(space != nullptr ? RecGetString(space, A_ESPACE_NOM) : nullptr));
    Byte(background);
    const SpaceRect w = slot != nullptr ? slot->window : SpaceRect{};
    // Not the array's own order: elements 0 and 2 form the first corner, 1 and 3 the opposite one.
    // A space without a slot gets a default window.
    Real(w[0]), Real(w[2]), Real(w[1]), Real(w[3]);
}

// Each table starts with its count and lists its entries in ascending index order, so the bit sets
// must be complete by now.
void EndVectorFileDrawing(Record*) {
    const VectorFileState& s = State();
    Byte(kColourTable), Byte(static_cast<int>(s.colours.count()));
    for (int i = 0; i < 256; ++i) {
        if (!s.colours.test(static_cast<std::size_t>(i))) continue;
        double r = 0, g = 0, b = 0;
        GetColorComponents(i, &r, &g, &b);
        Byte(i), Byte(static_cast<int>(r)), Byte(static_cast<int>(g)), Byte(static_cast<int>(b));
    }
    Byte(kFontTable), Byte(static_cast<int>(s.fonts.count()));
    for (int i = 0; i < 64; ++i) {
        if (!s.fonts.test(static_cast<std::size_t>(i))) continue;
        const char16_t* name = GetFontName(i);
        Byte(i);
        // A used font without a name still needs an entry, because the count written above
        // includes it.
        String(name != nullptr && name[0] != 0 ? name : u"Arial");
    }
    Byte(kEndPicture);
}

// The fields are the same in all three cases: priority, kind, name and group name. A reader can
// therefore skip a header without knowing the object. The number returned starts at 1 in each
// picture and is not written.
int WriteVectorFileObjectHeader(Record* record) {
    Byte(kObject);
    Record* common = record != nullptr && record->tag == T_OBJGRAPH
                         ? RecGetOwner(R_OBJAPP_OBJGRAPH, record)
                         : nullptr;
    if (record != nullptr && record->tag == T_FONDPLAN) {
        Word(0), Word(0), String(u"image"), String(u"DXF");
    } else if (common == nullptr || KindOf(common) == 0) {
        Word(0), Word(0), String(u""), String(u"");
    } else {
        Word(RecGetInt(common, A_OBJAPP_PRIOR));
        Word(KindOf(common));
        String(OrEmpty(RecGetString(common, A_OBJAPP_NOM)));
        Record* group = GetDominantGroup(common);
        String(OrEmpty(group != nullptr ? RecGetString(group, A_CLASSE_NOM) : nullptr));
    }
    return ++State().objects;
}

// The block's own textAngle is replaced by the angle of its orientation vector, so that has to be
// set after the copy. The transform is not needed here, as each drawing call brings its own.
void SetVectorFileGraphicState(const GraphicAttributes& block, const PlacementTransform*) {
    const double angle = VectorFileTextAngle(block.orientationX, block.orientationY);
    Block() = block;
    Block().textAngle = angle;
}

void SetVectorFileLineColor(int index) {
    Block().lineColor = index;
}
void SetVectorFileLineStyle(int style) {
    Block().lineStyle = style;
}
void SetVectorFileLineWidth(double width) {
    Block().lineWidth = width;
}
// Marker attributes are kept in the current block but never reach the picture, as markers are not
// drawn on this device.
void SetVectorFileMarkerColor(int index) {
    Block().markerColor = index;
}
void SetVectorFileMarkerType(int type) {
    Block().markerType = type;
}
void SetVectorFileMarkerSize(double size) {
    Block().markerSize = size;
}
void SetVectorFileFillColor(int index) {
    Block().fillColor = index;
}
void SetVectorFileFillStyle(int style) {
    Block().fillStyle = style;
}
void SetVectorFileHatchIndex(int index) {
    Block().hatchIndex = index;
}
void SetVectorFileTextColor(int index) {
    Block().textColor = index;
}
void SetVectorFileTextBackground(int index) {
    Block().textBackground = index;
}
void SetVectorFileTextSize(double size) {
    Block().textSize = size;
}
void SetVectorFileTextFont(int font) {
    Block().textFont = font;
}
void SetVectorFileTextOrientation(double angle) {
    Block().textAngle = angle;
}
void SetVectorFileTextAlignment(int horizontal, int vertical) {
    Block().horizontal = horizontal;
    Block().vertical = vertical;
}
// Precision, path, separator and line spacing are likewise only kept: FlushText writes no record
// for them.
void SetVectorFileTextPrecision(int precision) {
    Block().textPrecision = precision;
}
void SetVectorFileTextPath(int path) {
    Block().textPath = path;
}
void SetVectorFileTextSeparator(char16_t separator) {
    Block().separator = separator;
}
void SetVectorFileLineSpacing(double spacing) {
    Block().interlineSpacing = spacing;
}
void IgnoreVectorFileCharExpansion(double) {}
void IgnoreVectorFileCharSpacing(double) {}

void SkipVectorFileMarkers(const Record*, const PlacementTransform&) {}

void WriteVectorFileArc(const Record* item, const PlacementTransform& t) {
    const Record* r = ItemOf(item, kItemArc);
    // Checked before flushing, so a skipped item leaves no attribute records behind.
    if (r == nullptr) return;
    FlushLine();
    ArcRecord(r, false, t);
}

void WriteVectorFileClosedArc(const Record* item, const PlacementTransform& t) {
    const Record* r = ItemOf(item, kItemClosedArc);
    if (r == nullptr) return;
    FlushLine();
    FlushFill();
    ArcRecord(r, true, t);
}

void WriteVectorFileCircle(const Record* item, const PlacementTransform& t) {
    Record* r = const_cast<Record*>(ItemOf(item, kItemCircle));
    if (r == nullptr) return;
    FlushLine();
    FlushFill();
    Byte(kCircle);
    EllipseBox(RecGetDouble(r, A_CERCLE_X1), RecGetDouble(r, A_CERCLE_Y1),
               RecGetDouble(r, A_CERCLE_RAYON), t);
}

void WriteVectorFilePolygon(const Record* item, const PlacementTransform& t) {
    const std::vector<Point> points = ShapePoints(item, kItemPolygon, t);
    if (points.empty()) return;
    FlushLine();
    FlushFill();
    PolygonRecord(points);
}

// Passes the item's own code, so the code test in ShapePoints always succeeds and a polygon's
// points can be drawn as an open line. WriteVectorFilePointChain accepts polyline items only.
void WriteVectorFilePolyline(const Record* item, const PlacementTransform& t) {
    const int code = item != nullptr ? RecGetInt(item, A_ITEM_CODE) : 0;
    const std::vector<Point> points = ShapePoints(item, code, t);
    if (points.size() < 2) return;
    FlushLine();
    PolylineRecords(points);
}

void WriteVectorFilePointChain(const Record* item, const PlacementTransform& t) {
    const std::vector<Point> points = ShapePoints(item, kItemPolyline, t);
    if (points.size() < 2) return;
    FlushLine();
    PolylineRecords(points);
}

void WriteVectorFileRectangle(const Record* item, const PlacementTransform& t) {
    Record* r = const_cast<Record*>(ItemOf(item, kItemRectangle));
    if (r == nullptr) return;
    const double x1 = RecGetDouble(r, A_RECTANGLE_X1), y1 = RecGetDouble(r, A_RECTANGLE_Y1);
    const double x2 = RecGetDouble(r, A_RECTANGLE_X2), y2 = RecGetDouble(r, A_RECTANGLE_Y2);
    // The stored corners may be any opposite pair. They are sorted first and transformed one by
    // one, so a rotated rectangle stays a true four-point polygon.
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    FlushLine();
    FlushFill();
    PolygonRecord({TransformPoint(xmin, ymin, t), TransformPoint(xmin, ymax, t),
                   TransformPoint(xmax, ymax, t), TransformPoint(xmax, ymin, t)});
}

void WriteVectorFileText(const Record* item, const PlacementTransform& t) {
    Record* r = const_cast<Record*>(ItemOf(item, kItemText));
    if (r == nullptr) return;
    TextRecord(RecGetDouble(r, A_TEXTE_X), RecGetDouble(r, A_TEXTE_Y),
               RecGetString(r, A_TEXTE_MEMO), t);
}

void WriteVectorFileLabel(const Record* label, const PlacementTransform& t) {
    if (label == nullptr) return;
    Record* l = const_cast<Record*>(label);
    TextRecord(RecGetDouble(l, A_TEXTEGRAPH_X), RecGetDouble(l, A_TEXTEGRAPH_Y),
               RecGetString(l, A_TEXTEGRAPH_VALTEXTE), t);
}

} // namespace vesk
