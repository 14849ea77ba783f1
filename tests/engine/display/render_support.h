// A node of the open engine drawn with a symbol the test builds, and a recording device that
// writes each primitive with the attributes in force when it was drawn.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../graph/build_support.h"
#include "display/devices/device_dispatch.h"
#include "display/render/renderer.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/symbol_shapes.h"
#include "store/constructors.h"
#include "store/destructors.h"

namespace vesk::testing {

// Writes up to six significant digits. Values under 1e-9 in size become 0, so that a rounding
// remainder such as 6e-17 after a quarter turn, or a negative zero, does not change the expected
// text.
inline std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::abs(v) < 1e-9 ? 0.0 : v);
    return text;
}

// Lines such as "polyline lc=3 at 1,0": the primitive, the line colour in force and its first
// point placed; "box 9999 0,1 2,0" for handles and "frame lc=7 fc=7 ..." for window polygons.
// Values that are not finite are counted.
struct RenderRecorder : DrawingDevice {
    // Primitives and attribute settings are logged apart, so a test can compare one without
    // listing the other. The count of values that are not finite is never reset and covers the
    // whole test.
    std::vector<std::string> calls;
    std::vector<std::string> sets;
    int notFinite = 0;

    void Draw(DeviceDraw what, const Record* item, const PlacementTransform& t) override {
        // The table is indexed by the enumerator's value, so its order must follow DeviceDraw. Two
        // neighbouring values share the name "arc", and a value past the end is written as
        // "point".
        static const char* kNames[] = {"polyline", "markers", "polygon", "text",  "rectangle",
                                       "circle",   "arc",     "arc",     "chain", "label"};
        const auto index = static_cast<std::size_t>(what);
        std::string line = index < std::size(kNames) ? kNames[index] : "point";
        const GraphicAttributes& a = CurrentGraphicAttributes();
        if (what == DeviceDraw::Text || what == DeviceDraw::LabelText)
            line += " tc=" + std::to_string(a.textColor);
        else
            line += " lc=" + std::to_string(a.lineColor);
        if (what == DeviceDraw::PointChainPolyline) {
            // The last member of the chain is the point that was added first: Line(s, 0, 0, 1, 0)
            // placed at 10,0 reads "at 10,0". A result equal to the shape itself means, like null,
            // that there is no point.
            Record* shape = GetItemRecord(item);
            Record* p = shape != nullptr ? RecLastMember(R_POLYLINE_PTPL, shape) : nullptr;
            if (p != nullptr && p != shape) {
                const Point q =
                    TransformPoint(RecGetDouble(p, A_PTPL_X), RecGetDouble(p, A_PTPL_Y), t);
                Check(q.x), Check(q.y);
                line += " at " + Num(q.x) + "," + Num(q.y);
            }
        }
        calls.push_back(line);
    }
    void Set(DeviceSet what, int i1, int i2, double d1, double d2) override {
        Check(d1), Check(d2);
        // The form is what:i1,i2,d1,d2, so a size of 8 ends in ":0,0,8,0". Tests build the part
        // before the colon from the DeviceSet value.
        sets.push_back(std::to_string(static_cast<int>(what)) + ":" + std::to_string(i1) + "," +
                       std::to_string(i2) + "," + Num(d1) + "," + Num(d2));
    }
    void DrawPoints(DeviceDraw what, const Point* points, int count, int mode,
                    const PlacementTransform& t) override {
        const GraphicAttributes& a = CurrentGraphicAttributes();
        std::string line =
            what == DeviceDraw::WindowPolygon
                ? "frame lc=" + std::to_string(a.lineColor) + " fc=" + std::to_string(a.fillColor)
                : "handles " + std::to_string(mode);
        for (int i = 0; i < count; ++i) {
            // Polygon points are given in the symbol's units and placed here by t. Handle points
            // are written as they arrive, without the transform.
            const Point q = what == DeviceDraw::WindowPolygon
                                ? TransformPoint(points[i].x, points[i].y, t)
                                : points[i];
            Check(q.x), Check(q.y);
            line.append(1, ' ').append(Num(q.x)).append(1, ',').append(Num(q.y));
        }
        calls.push_back(line);
    }
    // Counts NaN and both infinities without stopping the drawing, so a test can look at the lines
    // and at the count afterwards.
    void Check(double v) {
        if (!std::isfinite(v)) ++notFinite;
    }
};

// A device that keeps nothing: it counts the primitives drawn.
struct CountingDevice : DrawingDevice {
    long drawn = 0;
    void Draw(DeviceDraw, const Record*, const PlacementTransform&) override { ++drawn; }
    void Set(DeviceSet, int, int, double, double) override {}
};

class RenderTest : public BuildTest {
  protected:
    // The recorder goes in before the node is created, and the device it replaces is kept for
    // TearDown. The node's graphic then gives up its own symbol for an empty one named "body",
    // which the tests fill.
    void SetUp() override {
        BuildTest::SetUp();
        previous_ = InstallDrawingDevice(&device_);
        ResetGraphicAttributes();
        node_ = FCreateNode(0.0, 0.0, 0);
        graphic_ = Graphics(node_).front();
        symbol_ = Symbol(u"body");
        UseSymbol(graphic_, symbol_);
        RecSetInt(graphic_, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    }
    // The order matters: the old device returns first, then the symbols lose their graphics, the
    // node's graphic gets its first symbol back, and only then are the test symbols deleted and
    // the base cleaned up.
    void TearDown() override {
        InstallDrawingDevice(previous_);
        // The first member is asked for again after each removal, because the removal changes the
        // list being walked.
        for (Record* s : symbols_) {
            // Free the test symbols once no graphic uses them.
            for (Record* g = RecFirstMember(R_FIGURINE_OBJGRAPH, s); g != nullptr && g != s;
                 g = RecFirstMember(R_FIGURINE_OBJGRAPH, s))
                RecRemoveMember(R_FIGURINE_OBJGRAPH, s, g);
        }
        if (original_ != nullptr && graphic_ != nullptr && GraphicSymbol(graphic_) == nullptr)
            RecInsertMember(R_FIGURINE_OBJGRAPH, original_, graphic_);
        for (Record* s : symbols_)
            RecDeleteFIGURINE(s);
        ResetGraphicAttributes();
        BuildTest::TearDown();
    }

    // Symbols made here are deleted by TearDown, so a test must not delete one itself. With a null
    // name the name field stays unset.
    Record* Symbol(const char16_t* name) {
        Record* s = RecCreateFIGURINE();
        if (name != nullptr) RecSetString(s, A_FIGURINE_NOM, name);
        symbols_.push_back(s);
        return s;
    }
    // A graphic has one symbol at a time, so the old link is removed before the new one is made.
    // Only the first symbol taken from graphic_ is remembered; later ones are test symbols, which
    // TearDown deletes and must not hand back.
    void UseSymbol(Record* graphic, Record* symbol) {
        if (Record* old = GraphicSymbol(graphic)) {
            if (graphic == graphic_ && original_ == nullptr) original_ = old;
            RecRemoveMember(R_FIGURINE_OBJGRAPH, old, graphic);
        }
        RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, graphic);
    }
    // Like the other item helpers it asks for place 0, and the items are drawn in the order in
    // which the helpers were called.
    static void Line(Record* symbol, double x1, double y1, double x2, double y2) {
        ItemPlace place = ItemPlaceAt(symbol, 0);
        Record* shape = AddShapeItem(place, kItemPolyline);
        AddShapePoint(shape, kItemPolyline, x1, y1, 1);
        AddShapePoint(shape, kItemPolyline, x2, y2, 2);
    }
    static void Attribute(Record* symbol, int code, int i, double d = 0) {
        ItemPlace place = ItemPlaceAt(symbol, 0);
        AddItemAttribute(place, code, i, d);
    }
    static Record* Sub(Record* symbol, const char16_t* instance, Record* drawn, double x = 0,
                       double y = 0) {
        ItemPlace place = ItemPlaceAt(symbol, 0);
        return AddSubsymbolItemOf(place, instance, drawn, x, y, 1.0, 0.0);
    }
    // Both value fields are written whatever the code, as some codes read the integer and others
    // the double: a colour is passed as 3, a rotation as 0, 30.0.
    static Record* Entry(Record* graphic, int code, int i, double d = 0,
                         int state = kEntryInForce) {
        Record* e = RecCreateEFFDIR(graphic);
        RecSetInt(e, A_EFFDIR_TYPEEFF, code);
        RecSetInt(e, A_EFFDIR_VALINT, i);
        RecSetDouble(e, A_EFFDIR_VALFLOAT, d);
        RecSetInt(e, A_EFFDIR_ETAT, state);
        return e;
    }
    // With a null symbol the symbol name stays unset, and the entry then applies to the named
    // subsymbol in any symbol that draws it.
    static Record* SubEntry(Record* graphic, const char16_t* symbol, const char16_t* sub, int code,
                            int i, int state = kEntryInForce) {
        Record* e = RecCreateEFFSSFIG(graphic);
        if (symbol != nullptr) RecSetString(e, A_EFFSSFIG_NOMFIG, symbol);
        RecSetString(e, A_EFFSSFIG_NOMSSFIG, sub);
        RecSetInt(e, A_EFFSSFIG_TYPEEFF, code);
        RecSetInt(e, A_EFFSSFIG_VALINT, i);
        RecSetInt(e, A_EFFSSFIG_ETAT, state);
        return e;
    }

    // What the display cycle does for one graphic, at the origin with unit size.
    void Draw(Record* graphic, const PlacementTransform& placement = IdentityTransform()) {
        // The placement is copied because the effects change it. They must run before the items:
        // they also fill the locks that keep the items from overriding the graphic's own entries.
        // The frame settings are collected but no frame is drawn.
        PlacementTransform t = placement;
        AttributeLocks locks = 0;
        FrameSettings frame;
        SetGraphicState(DefaultGraphicAttributes(), &t);
        ApplyGraphicEffects(graphic, t, locks, frame);
        DrawSymbolItems(graphic, GraphicSymbol(graphic), t, locks);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Hands over the lines and leaves the recorder empty. The settings are dropped as well, so
        // a test that needs device_.sets must read it before calling this.
        out.swap(device_.calls);
        device_.sets.clear();
        return out;
    }

    RenderRecorder device_;
    DrawingDevice* previous_ = nullptr;
    void* node_ = nullptr;
    Record* graphic_ = nullptr;
    Record* symbol_ = nullptr;
    Record* original_ = nullptr;
    std::vector<Record*> symbols_;
};

} // namespace vesk::testing
