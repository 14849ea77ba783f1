/*
 * Builds a synthetic water network in memory from a junction count and a seed: classes first, then
 * point features on a grid, a main and pipes, and last the maps that show them. Classes must be
 * registered first, because features and layers are both made through ClassById. Each feature is
 * stored before its network element is added, since the element carries the object id that storing
 * returns. All random values come from one generator, so adding, dropping or reordering a draw
 * changes everything after it for the same seed. Edges find their junctions by element id, which
 * is the grid index plus one.
 */
#include "water_network.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vesk::samples {
namespace {

using namespace vesk::gis;

// The ids tie together the registered classes, the stored features, the network elements and the
// map layers.
enum : ClassId { kJunctions = 1, kValves = 2, kHydrants = 3, kPipes = 4, kMains = 5 };

// std::mt19937's sequence is fixed by the standard; the distributions are not, so draws are
// made here.
class Draw {
  public:
    explicit Draw(std::uint32_t seed) : gen_(seed) {}
    // The 32-bit output divided by 2^32 lies in 0 up to but not including 1. Real(-20, 20) on an
    // output of 2147483648 gives -20 + 40 * 0.5 = 0.
    double Real(double lo, double hi) { return lo + (hi - lo) * (gen_() / 4294967296.0); }
    // Gives 0 to n - 1, so n must be at least 1; Below(4) on an output of 10 gives 2.
    int Below(int n) { return static_cast<int>(gen_() % static_cast<std::uint32_t>(n)); }

  private:
    // Each call of Real or Below advances this state by one output.
    std::mt19937 gen_;
};

Symbol Marker(SymbolKind kind, std::uint32_t color, double size) {
    Symbol s;
    s.kind = kind;
    s.color = color;
    s.size = size;
    return s;
}

Symbol Line(SymbolKind kind, std::uint32_t color, double width, int style = 0) {
    Symbol s;
    s.kind = kind;
    s.color = color;
    s.width = width;
    s.style = style;
    return s;
}

// The codes must be the ones BuildWaterNetwork draws from kMaterials, and the unique values
// AddMaps gives symbols to.
CodedDomain MaterialDomain() {
    return {"Material",
            {{std::string("DI"), "Ductile iron"},
             {std::string("PVC"), "PVC"},
             {std::string("CI"), "Cast iron"}}};
}

// The order of the fields in each class is a contract: BuildWaterNetwork assigns a feature's
// values by position, so a field added or moved here needs the same change there.
void AddClasses(fake::Source& s) {
    // Subtype codes run from 1 to 4, matching 1 + Below(4) where junctions are made and the loop
    // over codes in AddMaps.
    ClassInfo j{kJunctions,
                "junctions",
                "Junctions",
                "JUNCTION",
                FeatureType::SimpleJunction,
                GeometryType::Point,
                "subtype",
                {{1, "Tee"}, {2, "Bend"}, {3, "Cap"}, {4, "Cross"}}};
    s.AddClass(j, {{"subtype", "Subtype", FieldType::Integer, 0, {}},
                   {"material", "Material", FieldType::Text, 8, MaterialDomain()},
                   {"elevation", "Elevation", FieldType::Double, 0, {}}});
    ClassInfo v{
        kValves, "valves", "Valves", "VALVE", FeatureType::SimpleJunction, GeometryType::Point,
        "",      {}};
    s.AddClass(v, {{"valve_type", "Valve type", FieldType::Text, 16, {}},
                   {"status", "Status", FieldType::Integer, 0,
                    CodedDomain{"ValveStatus",
                                {{std::int64_t{0}, "Closed"}, {std::int64_t{1}, "Open"}}}}});
    ClassInfo h{kHydrants,           "hydrants", "Hydrants", "", FeatureType::SimpleJunction,
                GeometryType::Point, "",         {}};
    s.AddClass(h, {{"flow", "Flow", FieldType::Double, 0, {}},
                   {"owner", "Owner", FieldType::Text, 32, {}}});
    ClassInfo p{kPipes, "pipes", "Pipes", "PIPE", FeatureType::SimpleEdge, GeometryType::Polyline,
                "",     {}};
    s.AddClass(p, {{"diameter", "Diameter", FieldType::Integer, 0, {}},
                   {"material", "Material", FieldType::Text, 8, MaterialDomain()},
                   {"length", "Length", FieldType::Double, 0, {}}});
    // A complex edge: one feature stands for several edge elements, where each pipe has a single
    // one.
    ClassInfo m{kMains, "mains", "Mains", "MAIN", FeatureType::ComplexEdge, GeometryType::Polyline,
                "",     {}};
    s.AddClass(m, {{"diameter", "Diameter", FieldType::Integer, 0, {}},
                   {"name", "Name", FieldType::Text, 40, {}}});
}

// Each layer refers to a class by id, so AddClasses must have run on the same source.
void AddMaps(fake::Source& s) {
    auto cls = [&](ClassId id) { return s.ClassById(id); };
    auto pipes_by_diameter = std::make_shared<Renderer>();
    pipes_by_diameter->kind = RendererKind::ClassBreaks;
    pipes_by_diameter->field = "diameter";
    // Upper bounds of the classes, equal to the four diameters pipes are given, so each pipe falls
    // into a class of its own diameter.
    const int uppers[] = {100, 150, 200, 300};
    // Each label starts one above the previous bound: "0 - 100", "101 - 150", "151 - 200", "201 -
    // 300". The colour moves down four bits a step (0xFF0000, 0x0FF000, 0x00FF00, 0x000FF0) while
    // the width grows from 1 to 4.
    for (int i = 0; i < 4; ++i)
        pipes_by_diameter->breaks.push_back(
            {double(uppers[i]),
             (i ? std::to_string(uppers[i - 1] + 1) : "0") + " - " + std::to_string(uppers[i]),
             Line(SymbolKind::SimpleLine, 0xFF0000u >> (4 * i), 1.0 + i, i)});
    auto pipes_by_material = std::make_shared<Renderer>();
    pipes_by_material->kind = RendererKind::UniqueValue;
    pipes_by_material->fields = {"material"};
    pipes_by_material->delimiter = ",";
    // The first text is the stored code that is matched, the second the label shown for it.
    pipes_by_material->AddValue(
        {"DI", "Ductile iron", "Material", Line(SymbolKind::SimpleLine, 0x404040, 2)});
    pipes_by_material->AddValue(
        {"PVC", "PVC", "Material", Line(SymbolKind::HashLine, 0x00C000, 2)});
    pipes_by_material->AddValue(
        {"CI", "Cast iron", "Material", Line(SymbolKind::MarkerLine, 0x000080, 2)});
    auto valves = std::make_shared<Renderer>();
    valves->kind = RendererKind::UniqueValue;
    valves->fields = {"valve_type"};
    valves->delimiter = ",";
    valves->AddValue(
        {"Gate", "Gate valve", "Valve type", Marker(SymbolKind::StyleMarker, 0x0000FF, 8)});
    // Used twice: for butterfly valves and as the upper part of the layered default symbol below.
    Symbol butterfly = Marker(SymbolKind::CharacterMarker, 0x00FF00, 10);
    butterfly.font = "Liberation Sans";
    butterfly.code = 66;
    valves->AddValue({"Butterfly", "Butterfly valve", "Valve type", butterfly});
    Symbol check = Marker(SymbolKind::TriangleMarker, 0xFF0000, 9);
    check.length = 10;
    check.width = 6;
    check.angle = 90;
    valves->AddValue({"Check", "Check valve", "Valve type", check});
    // The default is for valve types without an entry of their own; the three types that are drawn
    // all have one.
    Symbol layered = Marker(SymbolKind::LayeredMarker, 0, 10);
    layered.layers = {Marker(SymbolKind::StyleMarker, 0xFFFFFF, 10), butterfly};
    layered.layers[0].style = 1;
    valves->default_symbol = layered;
    valves->use_default = true;
    auto hydrants = std::make_shared<Renderer>();
    hydrants->kind = RendererKind::SingleSymbol;
    hydrants->symbol = Marker(SymbolKind::StyleMarker, 0x0000C0, 7);
    hydrants->symbol.style = 2;
    hydrants->symbol.x_offset = 1.5;
    auto junctions = std::make_shared<Renderer>();
    junctions->kind = RendererKind::UniqueValue;
    junctions->fields = {"subtype"};
    junctions->delimiter = ",";
    // One symbol for each subtype, with sizes 5 to 8 and styles 1 to 4. The value is the code as
    // text, the label the subtype's name from the class.
    for (int code = 1; code <= 4; ++code) {
        Symbol m = Marker(SymbolKind::StyleMarker, 0x303030, 4 + code);
        m.style = code;
        junctions->AddValue(
            {std::to_string(code), cls(kJunctions)->SubtypeName(code), "Subtype", m});
    }
    auto mains = std::make_shared<Renderer>();
    mains->kind = RendererKind::SingleSymbol;
    mains->symbol = Line(SymbolKind::CartographicLine, 0x800000, 4);

    // Layers hold the renderer by shared pointer: the "Mains" layers of both maps share one, so a
    // change to it would show in both.
    auto layer = [&](std::string name, ClassId id, std::shared_ptr<Renderer> r,
                     bool visible = true) {
        Layer l;
        l.name = std::move(name);
        l.feature_class = cls(id);
        l.renderer = std::move(r);
        l.visible = visible;
        return l;
    };
    Layer group;
    group.name = "Network";
    group.kind = LayerKind::Group;
    group.layers = {layer("Mains", kMains, mains), layer("Pipes", kPipes, pipes_by_diameter),
                    layer("Valves", kValves, valves), layer("Hydrants", kHydrants, hydrants),
                    layer("Junctions", kJunctions, junctions)};
    // The second pipe layer starts hidden, so the pipes first appear by diameter only.
    s.AddMap(
        {"Water network", {group, layer("Pipes by material", kPipes, pipes_by_material, false)}});
    s.AddMap({"Overview", {layer("Mains", kMains, mains)}});
}

} // namespace

// The caller owns the returned source; the network in it is already finished. Equal options give
// an equal network.
std::unique_ptr<fake::Source> BuildWaterNetwork(const WaterNetworkOptions& options) {
    auto s = std::make_unique<fake::Source>("water");
    AddClasses(*s);
    Network& net = s->MakeNetwork("water");
    Draw draw(options.seed);
    // Smaller requests are raised to 8, which gives 3 columns and so a main of at least two spans.
    const int n = std::max(options.junctions, 8);
    // The grid is nearly square and its last row may be short: 10 junctions make 4 columns and
    // rows of 4, 4 and 2.
    const int cols = static_cast<int>(std::ceil(std::sqrt(double(n))));
    const double spacing = 100, x0 = 1'000'000, y0 = 6'000'000;
    static const char* const kMaterials[] = {"DI", "PVC", "CI"};
    static const char* const kValveTypes[] = {"Gate", "Butterfly", "Check"};

    // Junction features on a jittered grid; eid i + 1 for the i-th.
    std::vector<Point> at(static_cast<std::size_t>(n));
    std::vector<std::pair<ClassId, ObjectId>> feature(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Braces evaluate left to right, so x is drawn before y. A shift of at most 20 each way
        // against a spacing of 100 keeps grid neighbours at least 60 apart.
        Point p{x0 + (i % cols) * spacing + draw.Real(-20, 20),
                y0 + (i / cols) * spacing + draw.Real(-20, 20)};
        at[static_cast<std::size_t>(i)] = p;
        // The hydrant test comes first and wins where both hold: 31 leaves 5 by 13 and 3 by 7, and
        // becomes a hydrant.
        ClassId c = i % 13 == 5 ? kHydrants : i % 7 == 3 ? kValves : kJunctions;
        Feature f = s->ClassById(c)->Create();
        f.shape = Geometry::MakePoint(p);
        if (c == kJunctions) {
            f.values = {std::int64_t{1 + draw.Below(4)}, std::string(kMaterials[draw.Below(3)]),
                        std::round(draw.Real(20, 80) * 100) / 100};
            // Cleared after the material was drawn, so the draws that follow stay the same.
            if (i % 17 == 0) f.values[1] = std::monostate{}; // some material unknown
        } else if (c == kValves) {
            // One outcome in five closes the valve.
            f.values = {std::string(kValveTypes[draw.Below(3)]),
                        std::int64_t{draw.Below(5) == 0 ? 0 : 1}};
        } else {
            f.values = {std::round(draw.Real(500, 2000)), std::string(i % 2 ? "City" : "Private")};
        }
        // The feature is moved away here; the network below uses the separate point p.
        ObjectId oid = s->Put(std::move(f));
        feature[static_cast<std::size_t>(i)] = {c, oid};
        net.AddJunction({i + 1, ElementType::Junction, c, oid, 0}, p);
    }

    // Junctions took 1 to n, so edge ids go on from n + 1 and the two never overlap.
    ElementId next_eid = n + 1;
    auto line = [&](std::initializer_list<int> ends) {
        Geometry g = Geometry::MakePolyline();
        for (int i : ends)
            g.AppendPoint(at[static_cast<std::size_t>(i)]);
        return g;
    };
    // The main: along the first row, one edge element per span.
    const int main_spans = std::min(6, cols - 1);
    Geometry main = Geometry::MakePolyline();
    // One point more than there are spans, hence the <=.
    for (int i = 0; i <= main_spans; ++i)
        main.AppendPoint(at[static_cast<std::size_t>(i)]);
    Feature mf = s->ClassById(kMains)->Create();
    mf.shape = main;
    mf.values = {std::int64_t{400}, std::string("Harbour main")};
    ObjectId main_oid = s->Put(std::move(mf));
    // All spans carry the same object id and are told apart by a number from 1. Span i joins
    // junction ids i + 1 and i + 2, that is, grid indexes i and i + 1.
    for (int i = 0; i < main_spans; ++i)
        net.AddEdge({next_eid++, ElementType::Edge, kMains, main_oid, i + 1}, i + 1, i + 2);

    // Takes grid indexes and turns them into element ids itself; the shape has to start at a and
    // end at b.
    auto pipe = [&](int a, int b, Geometry shape) {
        Feature f = s->ClassById(kPipes)->Create();
        f.shape = std::move(shape);
        double length = 0;
        // The length is summed over the shape's segments rather than taken between its ends, which
        // would give 0 for the closed loop below.
        for (std::size_t k = 0; k < f.shape.SegmentCount(); ++k) {
            Segment seg = f.shape.SegmentAt(k);
            length += std::hypot(seg.to.x - seg.from.x, seg.to.y - seg.from.y);
        }
        static const int kDiameters[] = {100, 150, 200, 300};
        f.values = {std::int64_t{kDiameters[draw.Below(4)]}, std::string(kMaterials[draw.Below(3)]),
                    std::round(length * 100) / 100};
        ObjectId oid = s->Put(std::move(f));
        net.AddEdge({next_eid++, ElementType::Edge, kPipes, oid, 0}, a + 1, b + 1);
    };
    // Every row joined along, the first column down, other columns down now and then: one
    // connected network with loops.
    for (int i = 0; i < n; ++i) {
        // With 10 junctions in 4 columns, index 3 ends its row and gets no pipe along it, while 8
        // joins 9 and 9 has no right neighbour. Spans of the main are skipped, as they already
        // join their junctions. In column 0 the test stops before Below, so no draw is used up
        // there.
        int col = i % cols;
        bool on_main = i < main_spans;
        if (col + 1 < cols && i + 1 < n && !on_main) pipe(i, i + 1, line({i, i + 1}));
        if (i + cols < n && (col == 0 || draw.Below(2) == 0))
            pipe(i, i + cols, line({i, i + cols}));
    }
    // A pipe that leaves a junction and comes back to it.
    const int loop_at = cols + 1 < n ? cols + 1 : 0;
    Point c = at[static_cast<std::size_t>(loop_at)];
    Geometry loop = Geometry::MakePolyline();
    // A square with sides of 15 whose last point repeats the first, so the pipe's length comes to
    // 60.
    for (Point p : {c, Point{c.x + 15, c.y}, Point{c.x + 15, c.y + 15}, Point{c.x, c.y + 15}, c})
        loop.AppendPoint(p);
    pipe(loop_at, loop_at, loop);

    // Called once all junctions and edges are in.
    net.Finish();
    AddMaps(*s);
    return s;
}

} // namespace vesk::samples
