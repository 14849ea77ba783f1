/*
 * Flattens the layer tree of a map into one list of drawable items, each a run of points in a
 * shared array with its colour and size. Build walks the visible layers, reads their features
 * through cursors, asks LookOf for a look and appends points and items, while problems are
 * gathered as text instead of stopping the work. Index then builds two lookups over the finished
 * list, by feature for ItemsOf and by grid cell for Near. Items are referred to by their index,
 * and a higher index is drawn later, so on top.
 */
#include "spatial/maphost/draw_list.h"

#include <algorithm>
#include <cmath>

namespace vesk::maphost {
namespace {

// Swaps the lowest and third bytes and drops the top one: 0x123456 becomes 0x563412.
std::uint32_t Rgb(std::uint32_t bgr) {
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// A layered marker shows the colour of its first coloured layer.
const gis::Symbol& Visible(const gis::Symbol& s) {
    // The search goes into nested layered markers. If no layer has a colour, the symbol itself is
    // returned.
    if (s.kind == gis::SymbolKind::LayeredMarker)
        for (const gis::Symbol& layer : s.layers)
            if (layer.has_color) return Visible(layer);
    return s;
}

// The largest extent of a marker, its layers' included.
double MarkerSize(const gis::Symbol& s) {
    double size = s.kind == gis::SymbolKind::TriangleMarker ? std::max(s.length, s.width) : s.size;
    for (const gis::Symbol& layer : s.layers)
        size = std::max(size, MarkerSize(layer));
    return size;
}

// Colour and line width come from the visible layer, but marker size is measured over the whole
// symbol, so a larger layer beneath still counts. The marker pointer refers to the symbol passed
// in, not to a copy, so that symbol must outlive the look.
Look LookOfSymbol(const gis::Symbol& symbol) {
    const gis::Symbol& s = Visible(symbol);
    // Minimum sizes keep thin symbols visible: a line of width 0.4 gets 1, a marker of size 2 gets
    // 3.
    const double size = s.IsLine() ? std::max(s.width, 1.0) : std::max(MarkerSize(symbol), 3.0);
    return {s.has_color ? Rgb(s.color) : 0x000000, static_cast<float>(size),
            symbol.IsMarker() ? &symbol : nullptr};
}

// Gives empty text when the class lacks the field or the row holds fewer values than the class has
// fields.
std::string FieldText(const gis::Layer& layer, const gis::Feature& f, const std::string& name) {
    const int at = layer.feature_class->FieldIndex(name);
    if (at < 0 || static_cast<std::size_t>(at) >= f.values.size()) return {};
    return gis::ValueText(f.values[static_cast<std::size_t>(at)]);
}

// Collects drawable layers depth first, in map order. Every layer put in out has a feature class,
// which Build and LookOf rely on when they dereference it.
void Walk(const std::vector<gis::Layer>& layers, std::vector<const gis::Layer*>& out,
          std::vector<std::string>& notes) {
    for (const gis::Layer& l : layers) {
        // Notes are taken before the visibility test, so a hidden layer still reports its own.
        for (const std::string& note : l.not_understood)
            notes.push_back("layer \"" + l.name + "\": " + note);
        // Skipping a hidden group skips everything inside it, the notes of its children included.
        if (!l.visible) continue;
        if (l.kind == gis::LayerKind::Group)
            Walk(l.layers, out, notes);
        else if (l.feature_class != nullptr)
            out.push_back(&l);
    }
}

// Farther from the origin than any map's coordinates reach (metres, feet or degrees): a point
// out there would shrink the rest of the map to a dot.
constexpr double kUsableExtent = 1e9;

// Why the shape cannot be drawn; empty when it can.
std::string Unusable(const gis::Geometry& shape) {
    bool far = false;
    for (std::size_t i = 0; i < shape.PointCount(); ++i) {
        const gis::Point p = shape.PointAt(i);
        // A non-finite point ends the check at once, so it is reported even if an earlier point
        // was merely too far. It also has to be tested first because a NaN would pass the distance
        // comparison.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return "a point lies outside finite coordinates";
        far = far || std::abs(p.x) > kUsableExtent || std::abs(p.y) > kUsableExtent;
    }
    return far ? "a point lies outside any usable extent (farther than 1e9 from the origin)" : "";
}

// Limits the stored texts only; LeaveOut goes on counting past it, so 12 problems leave 10 texts
// and a count of 12.
constexpr std::size_t kProblemsKept = 10;

std::string ClassName(const gis::FeatureClass& cls) {
    return cls.Info().alias.empty() ? cls.Info().name : cls.Info().alias;
}

// Why the layer's renderer cannot draw its features; empty when it can.
std::string RendererProblem(const gis::Layer& layer) {
    // A layer without a renderer is no problem: LookOf gives its features the default look.
    if (!layer.renderer || layer.feature_class == nullptr) return {};
    const gis::Renderer& r = *layer.renderer;
    const gis::FeatureClass& cls = *layer.feature_class;
    const auto fieldProblem = [&](const std::string& name) -> std::string {
        if (name.empty()) return "its renderer names no field";
        const int at = cls.FieldIndex(name);
        if (at < 0)
            return "its renderer names the field \"" + name + "\", which \"" + ClassName(cls) +
                   "\" does not have";
        return {};
    };
    switch (r.kind) {
    case gis::RendererKind::SingleSymbol:
        return {};
    case gis::RendererKind::UniqueValue:
        if (r.fields.empty()) return "its renderer names no field";
        for (const std::string& name : r.fields)
            if (std::string why = fieldProblem(name); !why.empty()) return why;
        return {};
    case gis::RendererKind::ClassBreaks: {
        // Must come before the lookup below, which uses the index without checking it for -1.
        if (std::string why = fieldProblem(r.field); !why.empty()) return why;
        const gis::FieldType type =
            cls.Fields()[static_cast<std::size_t>(cls.FieldIndex(r.field))].type;
        if (type == gis::FieldType::Text)
            return "its renderer ranges the field \"" + r.field + "\", which holds no numbers";
        // No value compares as less than or equal to NaN, so such a class could never match in
        // LookOf. The message counts classes from 1.
        for (std::size_t i = 0; i < r.breaks.size(); ++i)
            if (std::isnan(r.breaks[i].upper))
                return "the upper bound of its class " + std::to_string(i + 1) + " (\"" +
                       r.breaks[i].label + "\") is not a number";
        return {};
    }
    }
    return {};
}

} // namespace

void DrawList::LeaveOut(std::string problem) {
    if (problems_.size() < kProblemsKept) problems_.push_back(std::move(problem));
    ++leftOut_;
}

Look DefaultLook(const gis::Feature& f) {
    return Look{0x404040, f.shape.Type() == gis::GeometryType::Point ? 5.f : 1.f};
}

// An empty result means the feature is not drawn. Build passes over it without counting it as left
// out.
std::optional<Look> LookOf(const gis::Layer& layer, const gis::Feature& f) {
    if (!layer.renderer) return DefaultLook(f);
    const gis::Renderer& r = *layer.renderer;
    switch (r.kind) {
    case gis::RendererKind::SingleSymbol:
        return LookOfSymbol(r.symbol);
    case gis::RendererKind::UniqueValue: {
        std::string key;
        // Joins the field texts in renderer order: "a" and "b" with the delimiter "," give "a,b".
        // A missing value adds empty text but keeps its delimiter, so later fields hold their
        // place in the key.
        for (std::size_t i = 0; i < r.fields.size(); ++i)
            key += (i > 0 ? r.delimiter : "") + FieldText(layer, f, r.fields[i]);
        if (const gis::RenderedValue* v = r.FindValue(key)) return LookOfSymbol(v->symbol);
        if (r.use_default && r.default_symbol) return LookOfSymbol(*r.default_symbol);
        return std::nullopt;
    }
    case gis::RendererKind::ClassBreaks: {
        const int at = layer.feature_class->FieldIndex(r.field);
        if (at < 0 || static_cast<std::size_t>(at) >= f.values.size()) return std::nullopt;
        const gis::Value& v = f.values[static_cast<std::size_t>(at)];
        double x = 0;
        // Only integers and doubles can be ranged; a value of another type leaves the feature
        // undrawn.
        if (const auto* i = std::get_if<std::int64_t>(&v))
            x = static_cast<double>(*i);
        else if (const auto* d = std::get_if<double>(&v))
            x = *d;
        else
            return std::nullopt;
        // The first class whose upper bound reaches x wins, so breaks must be in ascending order.
        // With bounds 10 and 20, 10 takes the first, 10.5 the second and 21 none. There is no
        // lower bound: -5 takes the first.
        for (const gis::ClassBreak& b : r.breaks)
            if (x <= b.upper) return LookOfSymbol(b.symbol);
        return std::nullopt;
    }
    }
    return std::nullopt;
}

DrawList DrawList::Build(const gis::Map& map) {
    DrawList list;
    std::vector<const gis::Layer*> layers;
    Walk(map.Layers(), layers, list.notUnderstood_);
    // The first layer of the map is drawn last, on top.
    std::reverse(layers.begin(), layers.end());
    gis::Feature f;
    for (const gis::Layer* layer : layers) {
        const std::string where = "layer \"" + layer->name + "\"";
        // A renderer that cannot be read draws nothing: the layer's features take the default
        // look of their kind instead, and the layer is named.
        const std::string unreadable = RendererProblem(*layer);
        if (!unreadable.empty())
            list.notUnderstood_.push_back(where + ": " + unreadable +
                                          "; its features are drawn in the default look");
        std::unique_ptr<gis::FeatureCursor> cursor;
        try {
            // A failed search leaves out the whole layer but counts as a single problem, and the
            // other layers are still read.
            cursor = layer->feature_class->Search();
        } catch (const std::exception& e) {
            list.LeaveOut(where + ": " + e.what());
            continue;
        }
        for (;;) {
            // A row that cannot be read is told and passed over; the reading goes on after it.
            try {
                // Only a false result from Next ends this loop, so after throwing, Next must have
                // moved past the bad row.
                if (!cursor->Next(f)) break;
            } catch (const std::exception& e) {
                list.LeaveOut(where + ": " + e.what());
                continue;
            }
            if (f.shape.IsNull()) continue;
            if (const std::string why = Unusable(f.shape); !why.empty()) {
                list.LeaveOut(where + ", feature " + std::to_string(f.oid) + ": " + why);
                continue;
            }
            // An unreadable renderer bypasses LookOf, which would otherwise find no match or class
            // and drop the features.
            const std::optional<Look> look =
                unreadable.empty() ? LookOf(*layer, f) : std::optional<Look>(DefaultLook(f));
            if (!look) continue;
            DrawnFeature item;
            item.classId = f.class_id;
            item.oid = f.oid;
            // A pointer into the map's layers, so the map must outlive the list and its layers
            // must stay in place.
            item.layer = layer;
            item.rgb = look->rgb;
            item.size = look->size;
            item.line = f.shape.Type() != gis::GeometryType::Point;
            if (!item.line) {
                item.marker = look->marker;
                item.first = static_cast<std::uint32_t>(list.points_.size());
                item.count = 1;
                list.points_.push_back(f.shape.PointAt(0));
                list.bounds_.Include(f.shape.PointAt(0));
                list.items_.push_back(item);
                continue;
            }
            // One item per path, so a line never joins the end of one path to the next.
            for (std::size_t s = 0; s < f.shape.SegmentCount();) {
                // Segments A-B, B-C, D-E give two items: A, B, C with count 3 and D, E with count
                // 2. The start is stored once, then each segment adds only its end. The inner loop
                // advances s, so the outer one resumes at the first segment not yet used.
                item.first = static_cast<std::uint32_t>(list.points_.size());
                gis::Segment seg = f.shape.SegmentAt(s);
                list.points_.push_back(seg.from);
                list.bounds_.Include(seg.from);
                for (;;) {
                    list.points_.push_back(seg.to);
                    list.bounds_.Include(seg.to);
                    ++s;
                    if (s == f.shape.SegmentCount()) break;
                    const gis::Segment next = f.shape.SegmentAt(s);
                    // The next segment continues the run only if it starts exactly where this one
                    // ends.
                    if (!(next.from == seg.to)) break;
                    seg = next;
                }
                item.count = static_cast<std::uint32_t>(list.points_.size()) - item.first;
                list.items_.push_back(item);
            }
        }
    }
    // Runs last because the cell size depends on the final bounds and item count.
    list.Index();
    return list;
}

// Gives the indices of a feature's items in ascending order; a line of several paths has several.
// An unknown feature gets a shared empty list, so the reference is valid either way.
const std::vector<std::uint32_t>& DrawList::ItemsOf(gis::ClassId classId, gis::ObjectId oid) const {
    static const std::vector<std::uint32_t> none;
    const auto found = byFeature_.find({classId, oid});
    return found != byFeature_.end() ? found->second : none;
}

void DrawList::Index() {
    grid_.clear();
    byFeature_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i)
        byFeature_[{items_[i].classId, items_[i].oid}].push_back(i);
    // Without points there is no grid, and Near returns nothing.
    if (bounds_.IsEmpty()) return;
    // The minimum keeps the cell size above zero when all points share an x or a y. For 50 items
    // over 100 by 50, the cell side is sqrt(5000 / 50) = 10.
    const double w = std::max(bounds_.xmax - bounds_.xmin, 1e-9);
    const double h = std::max(bounds_.ymax - bounds_.ymin, 1e-9);
    // About as many cells as items, square.
    cell_ = std::max(std::sqrt(w * h / std::max<std::size_t>(items_.size(), 1)), 1e-9);
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        // An item is filed under every cell its bounding box touches, so a diagonal line is also
        // listed in cells it never crosses.
        gis::Envelope e;
        for (std::uint32_t p = 0; p < items_[i].count; ++p)
            e.Include(points_[items_[i].first + p]);
        const auto x0 = static_cast<std::int64_t>(std::floor((e.xmin - bounds_.xmin) / cell_));
        const auto x1 = static_cast<std::int64_t>(std::floor((e.xmax - bounds_.xmin) / cell_));
        const auto y0 = static_cast<std::int64_t>(std::floor((e.ymin - bounds_.ymin) / cell_));
        const auto y1 = static_cast<std::int64_t>(std::floor((e.ymax - bounds_.ymin) / cell_));
        // Folds column and row into one key: column 2, row 5 gives 2000011. Near must use the same
        // formula.
        for (auto x = x0; x <= x1; ++x)
            for (auto y = y0; y <= y1; ++y)
                grid_[x * 1000003 + y].push_back(i);
    }
}

// Returns candidates, not exact hits: items sharing a cell with the area, in drawing order.
// Callers needing precision must test the geometry themselves.
std::vector<std::uint32_t> DrawList::Near(const gis::Envelope& area) const {
    std::vector<std::uint32_t> found;
    // The intersection test must precede the clamping below, which would move an area outside the
    // bounds onto the edge and return the items there.
    if (grid_.empty() || area.IsEmpty() || !area.Intersects(bounds_)) return found;
    // Clamping limits the loops to cells that can hold items, however large the area is.
    const auto clampX = [&](double x) { return std::clamp(x, bounds_.xmin, bounds_.xmax); };
    const auto clampY = [&](double y) { return std::clamp(y, bounds_.ymin, bounds_.ymax); };
    const auto x0 =
        static_cast<std::int64_t>(std::floor((clampX(area.xmin) - bounds_.xmin) / cell_));
    const auto x1 =
        static_cast<std::int64_t>(std::floor((clampX(area.xmax) - bounds_.xmin) / cell_));
    const auto y0 =
        static_cast<std::int64_t>(std::floor((clampY(area.ymin) - bounds_.ymin) / cell_));
    const auto y1 =
        static_cast<std::int64_t>(std::floor((clampY(area.ymax) - bounds_.ymin) / cell_));
    for (auto x = x0; x <= x1; ++x)
        for (auto y = y0; y <= y1; ++y)
            if (const auto it = grid_.find(x * 1000003 + y); it != grid_.end())
                found.insert(found.end(), it->second.begin(), it->second.end());
    // An item spanning several cells is found several times. Sorting puts the repeats side by
    // side, as unique needs, and restores drawing order.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace vesk::maphost
