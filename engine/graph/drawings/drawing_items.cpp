// FAddDrawingItem: filling a drawing's symbol item by item.
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <deque>
#include <numbers>
#include <string>
#include <vector>

#include "graph/drawings/drawing_symbol.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/object_sets.h"
#include "store/attr_list.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/relation.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Class of the event the call posts. It is tested before the parameters are assembled, so a
// disabled class costs no event work.
constexpr int kItemsAdded = 1027;
// List code of an open arc. ItemRules names it in the extra table, which gives its value form, and
// ReadItem handles it in the same case as FClosedCircleArc.
constexpr int kOpenArc = 1105;

// The rules refer to the accepted set and the extra table, so all three are static: they are built
// on the first call and stay valid for later ones.
const AttrDecodeRules& ItemRules() {
    static const AttrCodeSet accepted = MakeAttrCodeSet(
        {FLineColor,   FLineStyle,        FLineWidth,     FMarkerColor,   FMarkerStyle, FMarkerSize,
         FFillColor,   FFillStyle,        FHatchIndex,    FTextColor,     FTextSize,    FTextFont,
         FTextAngle,   FTextPrecision,    FCharExpansion, FTextAlignment, FCharSpacing, FTextPath,
         FSeparator,   FInterlineSpacing, FPolyline,      FPolymarker,    FPolygon,     FPoint,
         FPointsArray, FClosedCircleArc,  FLabelPort,     FLinkPort,      FPolePort,    FText,
         FSubsymbol,   FCircle,           FRectangle});
    static const AttrExtraCode extra[] = {{kOpenArc, AttrForm::ARC}};
    static const AttrDecodeRules rules{.accepted = &accepted, .extra = extra};
    return rules;
}

// The drawing attributes in force while one call's list is read.
struct CurrentAttributes {
    int lineColor, lineStyle;
    double lineWidth;
    int markerColor, markerStyle;
    double markerSize;
    int fillColor, fillStyle, hatch;
    TextAttributes text;
};

// The values fill CurrentAttributes by position, so their order must follow the member
// declarations. Swapping two neighbours of the same type, such as marker color and style, would
// still compile.
CurrentAttributes DefaultAttributes() {
    return {DefaultInt(FLineColor),   DefaultInt(FLineStyle),   DefaultDouble(FLineWidth),
            DefaultInt(FMarkerColor), DefaultInt(FMarkerStyle), DefaultDouble(FMarkerSize),
            DefaultInt(FFillColor),   DefaultInt(FFillStyle),   DefaultInt(FHatchIndex),
            DefaultTextAttributes()};
}

// Returns true when the code was an attribute and its value has been stored. False tells Read that
// the entry is left for ReadItem, which adds items and points.
bool SetAttribute(CurrentAttributes& a, const AttrEntry& e) {
    // Both readings of the first value are taken up front; a case then uses the one that fits its
    // code.
    const int i = e.values[0].i;
    const double d = e.values[0].d;
    switch (e.code) {
    case FLineColor:
        a.lineColor = i;
        return true;
    case FLineStyle:
        a.lineStyle = i;
        return true;
    case FLineWidth:
        a.lineWidth = d;
        return true;
    case FMarkerColor:
        a.markerColor = i;
        return true;
    case FMarkerStyle:
        a.markerStyle = i;
        return true;
    case FMarkerSize:
        a.markerSize = d;
        return true;
    case FFillColor:
        a.fillColor = i;
        return true;
    case FFillStyle:
        a.fillStyle = i;
        return true;
    case FHatchIndex:
        a.hatch = i;
        return true;
    case FTextColor:
        a.text.color = i;
        return true;
    case FTextSize:
        a.text.size = d;
        return true;
    case FTextFont:
        a.text.font = i;
        return true;
    case FTextAngle:
        // The list gives degrees while the text attributes hold radians: 90 becomes 90 * pi / 180,
        // about 1.5708.
        a.text.angle = d * std::numbers::pi / 180.0;
        return true;
    case FTextPrecision:
        a.text.precision = i;
        return true;
    case FCharExpansion:
        a.text.expansion = d;
        return true;
    case FTextAlignment:
        // One number packs both alignments, the tens for the horizontal and the units for the
        // vertical: 23 gives horizontal 2 and vertical 3.
        a.text.horizontal = i / 10;
        a.text.vertical = i % 10;
        return true;
    case FCharSpacing:
        a.text.spacing = d;
        return true;
    case FTextPath:
        a.text.path = i;
        return true;
    case FSeparator:
        // Keeps the low 16 bits, one UTF-16 unit: 0x1000A becomes 0x000A.
        a.text.separator = static_cast<char16_t>(i & 0xFFFF);
        return true;
    case FInterlineSpacing:
        a.text.interline = d;
        return true;
    default:
        return false;
    }
}

// AddItemAttribute takes an integer value and then a floating one. A color or style fills the
// first, a width the second, and the slot not used gets 0.
void AddLineAttributes(ItemPlace& place, const CurrentAttributes& a) {
    AddItemAttribute(place, kItemLineType, a.lineStyle, 0);
    AddItemAttribute(place, kItemLineWidth, 0, a.lineWidth);
    AddItemAttribute(place, kItemLineColor, a.lineColor, 0);
}

void AddFillAttributes(ItemPlace& place, const CurrentAttributes& a) {
    AddItemAttribute(place, kItemFillColor, a.fillColor, 0);
    AddItemAttribute(place, kItemFillStyle, a.fillStyle, 0);
    AddItemAttribute(place, kItemHatchIndex, a.hatch, 0);
}

void AddTextAttributes(ItemPlace& place, const TextAttributes& t) {
    AddItemAttribute(place, kItemTextFont, t.font, 0);
    AddItemAttribute(place, kItemTextPrecision, t.precision, 0);
    AddItemAttribute(place, kItemTextExpansion, 0, t.expansion);
    AddItemAttribute(place, kItemTextSpacing, 0, t.spacing);
    AddItemAttribute(place, kItemTextColor, t.color, 0);
    AddItemAttribute(place, kItemTextHeight, 0, t.size);
    AddItemAttribute(place, kItemTextOrientation, 0, t.angle);
    AddItemAttribute(place, kItemTextPath, t.path, 0);
    // Alignment and paragraph are the two records here that use both value slots, so a pair of
    // settings travels in one record.
    AddItemAttribute(place, kItemTextAlignment, t.horizontal, t.vertical);
    AddItemAttribute(place, kItemParagraph, t.separator, t.interline);
}

// Any tag other than polyline or polygon is read as a polymarker, so callers must pass a shape
// with one of these three tags.
int ShapeCount(const Record* shape) {
    switch (shape->tag) {
    case T_POLYLINE:
        return RecGetInt(shape, A_POLYLINE_NBPOINT);
    case T_POLYGONE:
        return RecGetInt(shape, A_POLYGONE_NBPOINT);
    default:
        return RecGetInt(shape, A_POLYMARKER_NBPOINT);
    }
}

// A polyline needs two points and a polygon three.
bool IsShapeTooShort(const Record* shape) {
    if (shape->tag == T_POLYLINE) return ShapeCount(shape) < 2;
    if (shape->tag == T_POLYGONE) return ShapeCount(shape) < 3;
    // A polymarker is accepted with any number of points, none included.
    return false;
}

// The two halves of a subsymbol reference: "instance:symbol", or "symbol" naming both.
struct SubsymbolReference {
    std::u16string instance;
    std::u16string symbol;
};
SubsymbolReference SplitReference(std::u16string_view text) {
    // The split is at the first colon: "a:b:c" gives instance "a" and symbol "b:c", and "door"
    // gives "door" twice. "door:" leaves the symbol empty, which Subsymbol refuses.
    const auto colon = text.find(u':');
    if (colon == text.npos) return {std::u16string(text), std::u16string(text)};
    return {std::u16string(text.substr(0, colon)), std::u16string(text.substr(colon + 1))};
}

// Reads one call's list into the symbol and gathers what event 1027 reports.
class ItemListReader {
  public:
    // Expects position as a list position, already converted from the caller's item index. The
    // drawing's origin is read here once, because the symbol stores coordinates relative to it.
    ItemListReader(CallFrame& f, Record* drawing, Record* symbol, int position)
        : f_(f), symbol_(symbol), position_(FindItemAtPosition(symbol, position)) {
        Record* common = GetObjectCommonRecord(drawing);
        x0_ = RecGetDouble(common, A_OBJAPP_X);
        y0_ = RecGetDouble(common, A_OBJAPP_Y);
        textGraphic_ = FindObjectGraphic(common, GetDefaultSpace());
        box_ = SymbolBoxToGrow(symbol);
    }

    // Entries are read in order and an attribute holds until it is set again. With line color 3, a
    // polyline, line color 5 and a circle, the polyline gets 3 and the circle 5. A color given
    // between a polyline and its points therefore affects the next item, not that polyline.
    void Read(const AttrList& list) {
        for (const AttrEntry& e : list.entries) {
            if (!e.accepted) {
                // A refused entry is skipped and the rest of the list is still read.
                f_.Check(false, FERR_DRAWING_ITEM);
                continue;
            }
            if (SetAttribute(current_, e)) continue;
            // Every code's records go to the same list position: before those of the codes
            // read earlier in the call.
            ItemPlace place{symbol_, position_, nullptr};
            ReadItem(place, e);
            // Points are appended to the open shape without using place, so first stays null for
            // them and the insertion position is kept.
            if (place.first != nullptr) position_ = place.first;
        }
    }

    // The shape opened last, when it has too few points to be drawn.
    Record* ShortShape() const {
        return lastShape_ != nullptr && IsShapeTooShort(lastShape_) ? lastShape_ : nullptr;
    }
    const Box& Bounds() const { return box_; }
    const std::vector<FEventParameter>& EventArguments() const { return event_; }

  private:
    // Queues a code for the event. Unlike the Report of the call frame, it raises no error.
    void Report(int code) { event_.push_back(EventInt(code)); }
    void ReportDoubles(std::initializer_list<double> values) {
        for (double v : values)
            event_.push_back(EventDouble(v));
    }
    void Point(double x, double y) {
        // The symbol and its box take coordinates relative to the drawing, the event takes them as
        // passed. With the drawing at (100, 50), the point (110, 70) is stored as (10, 20) and
        // reported as 110, 70.
        if (lastShape_ != nullptr) AppendShapePoint(lastShape_, x - x0_, y - y0_);
        GrowBox(box_, x - x0_, y - y0_);
        Report(FPoint);
        ReportDoubles({x, y});
    }

    // Most cases follow one pattern: add the attribute records, add the item, grow the box, then
    // queue the code and its values for the event. The list values stay absolute until x0_ and y0_
    // are subtracted.
    void ReadItem(ItemPlace& place, const AttrEntry& e) {
        const auto d = [&](int k) { return e.values[static_cast<std::size_t>(k)].d; };
        switch (e.code) {
        case FPolyline:
            AddLineAttributes(place, current_);
            lastShape_ = AddShapeItem(place, kItemPolyline);
            return Report(e.code);
        case FPolymarker:
            AddItemAttribute(place, kItemMarkerColor, current_.markerColor, 0);
            AddItemAttribute(place, kItemMarkerType, current_.markerStyle, 0);
            AddItemAttribute(place, kItemMarkerSize, 0, current_.markerSize);
            lastShape_ = AddShapeItem(place, kItemPolymarker);
            return Report(e.code);
        case FPolygon:
            AddFillAttributes(place, current_);
            AddLineAttributes(place, current_);
            lastShape_ = AddShapeItem(place, kItemPolygon);
            return Report(e.code);
        case FPoint:
            return Point(d(0), d(1));
        case FPointsArray: {
            // A missing array holds no point.
            const auto* xy = static_cast<const double*>(e.values[1].p);
            const int n = xy == nullptr ? 0 : e.values[0].i;
            // x and y alternate in the array, so a count of 3 reads six doubles. A zero or
            // negative count adds nothing.
            for (int k = 0; k < n; ++k)
                Point(xy[2 * k], xy[2 * k + 1]);
            return;
        }
        case FClosedCircleArc:
        case kOpenArc: {
            const bool closed = e.code == FClosedCircleArc;
            // The eighth value, the closure, is read from a closed arc alone. An open arc uses the
            // first seven and gets no fill attributes.
            const int closure = closed ? e.values[7].i : 0;
            if (closed) AddFillAttributes(place, current_);
            AddLineAttributes(place, current_);
            if (closed)
                AddClosedArcItem(place, d(0) - x0_, d(1) - y0_, d(2), d(3), d(4), d(5), d(6),
                                 closure);
            else
                AddArcItem(place, d(0) - x0_, d(1) - y0_, d(2), d(3), d(4), d(5), d(6));
            GrowBox(box_, ArcBoundingBox({d(0) - x0_, d(1) - y0_}, {d(2), d(3)}, {d(4), d(5)}, d(6),
                                         closed && closure == kClosedArcPie));
            Report(e.code);
            ReportDoubles({d(0), d(1), d(2), d(3), d(4), d(5), d(6)});
            if (closed) Report(closure);
            return;
        }
        case FLabelPort:
        case FLinkPort:
        case FPolePort: {
            const int kind = e.code == FLabelPort  ? kItemLabelPort
                             : e.code == FLinkPort ? kItemLinkPort
                                                   : kItemPolePort;
            AddPortItem(place, kind, d(0) - x0_, d(1) - y0_);
            GrowBox(box_, d(0) - x0_, d(1) - y0_);
            Report(e.code);
            return ReportDoubles({d(0), d(1)});
        }
        case FText: {
            // A missing text is the empty one.
            const char16_t* text = e.values[2].s != nullptr ? e.values[2].s : u"";
            AddTextAttributes(place, current_.text);
            AddTextItem(place, d(0) - x0_, d(1) - y0_, text);
            // An empty text still becomes an item and is reported, but has nothing to measure, so
            // the box stays as it is.
            if (text[0] != 0) {
                // The graphic's own text entries are applied to a copy. They influence the
                // measured box, while the item's records keep the attributes given in the list.
                TextAttributes measured = current_.text;
                ApplyTextAttributeEntries(textGraphic_, measured);
                GrowBox(box_, TextBoundingBox({d(0) - x0_, d(1) - y0_}, text, measured));
            }
            Report(e.code);
            ReportDoubles({d(0), d(1)});
            // The event keeps a pointer to the characters. Growing a deque at its end leaves its
            // existing strings in place, whereas a vector could move them and break pointers
            // queued earlier.
            event_.push_back(EventString(texts_.emplace_back(text).c_str()));
            return;
        }
        case FSubsymbol:
            return Subsymbol(place, e);
        case FCircle:
            AddFillAttributes(place, current_);
            AddLineAttributes(place, current_);
            AddCircleItem(place, d(0) - x0_, d(1) - y0_, d(2));
            // Two opposite corners of the enclosing square are enough: centre (10, 20) with radius
            // 5 gives (5, 15) and (15, 25).
            GrowBox(box_, d(0) - x0_ - d(2), d(1) - y0_ - d(2));
            GrowBox(box_, d(0) - x0_ + d(2), d(1) - y0_ + d(2));
            Report(e.code);
            return ReportDoubles({d(0), d(1), d(2)});
        case FRectangle:
            AddFillAttributes(place, current_);
            AddLineAttributes(place, current_);
            // The third and fourth values are the opposite corner, not a width and height, so the
            // origin is subtracted from them as well.
            AddRectangleItem(place, d(0) - x0_, d(1) - y0_, d(2) - x0_, d(3) - y0_);
            GrowBox(box_, d(0) - x0_, d(1) - y0_);
            GrowBox(box_, d(2) - x0_, d(3) - y0_);
            Report(e.code);
            return ReportDoubles({d(0), d(1), d(2), d(3)});
        default:
            return;
        }
    }

    void Subsymbol(ItemPlace& place, const AttrEntry& e) {
        const double x = e.values[1].d, y = e.values[2].d;
        const double scale = e.values[3].d, angle = e.values[4].d;
        // The code is queued before the reference is checked, so a refused one appears in the
        // event with no values after it.
        Report(e.code);
        if (e.values[0].s == nullptr) {
            f_.Check(false, FERR_FILE_NAME_EMPTY);
            return;
        }
        const SubsymbolReference ref = SplitReference(e.values[0].s);
        if (ref.symbol.empty()) {
            f_.Check(false, FERR_FILE_NAME_EMPTY);
            return;
        }
        Record* sub = AddSubsymbolItem(place, ref.instance, ref.symbol.c_str(), x - x0_, y - y0_,
                                       scale, angle);
        if (sub == nullptr) return;
        const Box inner = GetSymbolBounds(ref.symbol.c_str());
        // xmin equal to DBL_MAX marks bounds that hold nothing, and such a symbol does not grow
        // the box. Scale and angle are read back from the new record, so the box follows what was
        // stored.
        if (inner.xmin != DBL_MAX)
            GrowBox(box_, PlacedSymbolBox(inner, x - x0_, y - y0_, RecGetDouble(sub, A_SOUSFIG_RO),
                                          RecGetDouble(sub, A_SOUSFIG_TETA)));
        // The event names the instance, not the symbol: for "left:door" it carries "left".
        event_.push_back(EventString(texts_.emplace_back(ref.instance).c_str()));
        ReportDoubles({x, y, scale, angle});
    }

    CallFrame& f_;
    Record* symbol_;
    // Where the next item's records go; Read moves it to the first record of the item just added.
    Record* position_;
    Record* textGraphic_ = nullptr;
    double x0_ = 0, y0_ = 0;
    Box box_;
    // Starts from the engine defaults for each reader, so no attribute carries over from an
    // earlier call.
    CurrentAttributes current_ = DefaultAttributes();
    // The polyline, polymarker or polygon that points go to. Other items leave it alone, so points
    // listed after a circle still extend the shape opened before it.
    Record* lastShape_ = nullptr;
    std::vector<FEventParameter> event_;
    // Texts the event reports, kept where they are until it is posted.
    std::deque<std::u16string> texts_;
};

} // namespace
} // namespace vesk

using namespace vesk;

// Decodes the list, checks the drawing and index, lets ItemListReader add the items to a symbol
// this drawing alone uses, then stores the grown box and posts one event for the whole call.
extern "C" VESK_API void FAddDrawingItem(void* drawing, int index, ...) {
    va_list args;
    va_start(args, index);
    // The arguments must be read here, between va_start and va_end; the lambda below works from
    // the decoded list.
    const AttrList list = DecodeAttrListArgs(args, ItemRules());
    va_end(args);
    RunExport(u"FAddDrawingItem", [&](CallFrame& f) {
        if (!f.Enter()) return;
        if (!f.CheckRecord(T_HABILLAGE, drawing, FERR_NO_SUCH_DRAWING)) return;
        // Journaled before the index is tested, so a call with a negative index is recorded too.
        f.Journal({JournalObject(drawing), JournalInt(index)}, &list);
        if (index < 0) {
            f.Report(FERR_DRAWING_ITEM_NUMBER);
            return;
        }
        // Type and absence are tested apart from CheckRecord, and a failure here ends the call
        // without an error.
        if (!IsRecordOfType(T_HABILLAGE, drawing) || IsObjectAbsent(drawing)) return;
        Record* d = static_cast<Record*>(drawing);
        // Must come before any item is added: it may switch the drawing to a copy, and items added
        // to the former symbol would show wherever that symbol is used.
        Record* symbol = DrawingSymbolForEdit(d);
        if (symbol == nullptr) return;
        Record* common = GetObjectCommonRecord(d);
        MarkDrawingGraphicsModified(common);

        ItemListReader reader(f, d, symbol, FindDrawableItemPosition(symbol, index));
        reader.Read(list);
        // A polygon left with two points is removed through its owning item record, and the call
        // ends without an event. Polymarkers are never reported as short, so two relations cover
        // the cases.
        if (Record* shape = reader.ShortShape()) {
            RecDeleteRecord(
                RecGetOwner(shape->tag == T_POLYLINE ? R_ITEM_POLYLINE : R_ITEM_POLYGONE, shape));
            return;
        }
        EndDrawingSymbolEdit(symbol);
        StoreSymbolBox(symbol, reader.Bounds());

        if (!IsEventClassEnabled(kItemsAdded)) return;
        std::vector<FEventParameter> params{EventMarker(), EventObject(d), EventInt(index)};
        // The copied parameters still point into the reader's texts, so the reader must live until
        // the event is posted.
        params.insert(params.end(), reader.EventArguments().begin(), reader.EventArguments().end());
        PostEngineEvent(GetObjectNetForEvents(d), kItemsAdded, params);
    });
}
