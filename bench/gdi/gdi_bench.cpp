// One-pixel lines, filled polygons and short text strings drawn through the
// drawing layer into a 2000x2000 window framebuffer, and the same primitives
// drawn with cairo directly on a 2000x2000 image surface. Each iteration draws
// one primitive, so the time column reads as nanoseconds per primitive; a
// closing table gives the ratio of the two.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/win/framebuffer.h"

namespace vesk::gdi {
namespace {

constexpr int kSize = 2000;
// These counts are also the iteration counts given in main, so one repetition draws each generated
// primitive once in its timed loop.
constexpr int kLineCount = 100'000;
constexpr int kPolygonCount = 100'000;
constexpr int kTextCount = 10'000;
constexpr int kMaxExtent = 200; // longest line, widest polygon, in pixels
constexpr int kTextLength = 10;
constexpr int kFontPixels = 12; // em height
constexpr int kRepetitions = 5;
// The same face in the two encodings the libraries take. Change both together, or the text
// benchmarks compare different fonts.
constexpr char kFace[] = "Liberation Sans";
constexpr char16_t kFace16[] = u"Liberation Sans";

struct Line {
    Point a;
    Point b;
};

// Holds one text twice: UTF-16 for TextOut and a narrow string for cairo.
struct Label {
    Point at; // top-left of the text cell
    std::u16string wide;
    std::string narrow;
};

struct Scene {
    std::vector<Line> lines;
    std::vector<std::vector<Point>> polygons;
    std::vector<Label> labels;
};

// Fixed seed: both sides draw exactly the same primitives on every run.
Scene MakeScene() {
    Scene s;
    std::mt19937 rng(20240611);
    // Both ends are included, which the bounds below rely on. All draws share one generator, so
    // adding or reordering a draw changes everything generated after it.
    auto integer = [&rng](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(rng); };
    auto real = [&rng](double lo, double hi) {
        return std::uniform_real_distribution(lo, hi)(rng);
    };
    constexpr double kTurn = 2 * std::numbers::pi;

    s.lines.reserve(kLineCount);
    for (int i = 0; i < kLineCount; ++i) {
        // Starts lie in 200..1799, so a line of up to 200 pixels ends within 0..1999 whatever its
        // angle.
        const Point a{integer(kMaxExtent, kSize - kMaxExtent - 1),
                      integer(kMaxExtent, kSize - kMaxExtent - 1)};
        const double length = real(1, kMaxExtent), angle = real(0, kTurn);
        const Point b{a.x + static_cast<int>(std::lround(length * std::cos(angle))),
                      a.y + static_cast<int>(std::lround(length * std::sin(angle)))};
        s.lines.push_back({a, b});
    }

    // Vertices at sorted angles around a centre: simple shapes, as diagrams
    // draw them, rather than self-crossing scribbles.
    s.polygons.reserve(kPolygonCount);
    // Centres lie in 100..1899 and vertices at most 100 away, so polygons stay inside the surface
    // as well.
    constexpr int kRadius = kMaxExtent / 2;
    for (int i = 0; i < kPolygonCount; ++i) {
        const Point c{integer(kRadius, kSize - kRadius - 1), integer(kRadius, kSize - kRadius - 1)};
        std::vector<double> angles(static_cast<std::size_t>(integer(3, 8)));
        for (double& a : angles)
            a = real(0, kTurn);
        std::ranges::sort(angles);
        std::vector<Point> pts;
        pts.reserve(angles.size());
        for (double a : angles) {
            const double r = real(kRadius / 4.0, kRadius);
            // Polar to pixel coordinates: centre (500, 500), radius 50 and angle 0 give (550,
            // 500).
            pts.push_back({c.x + static_cast<int>(std::lround(r * std::cos(a))),
                           c.y + static_cast<int>(std::lround(r * std::sin(a)))});
        }
        s.polygons.push_back(std::move(pts));
    }

    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_.";
    s.labels.reserve(kTextCount);
    for (int i = 0; i < kTextCount; ++i) {
        Label l;
        // Leaves 120 pixels to the right and 24 below the corner, which is ten characters of one
        // em each and two em heights.
        l.at = {integer(0, kSize - 10 * kFontPixels), integer(0, kSize - 2 * kFontPixels)};
        for (int k = 0; k < kTextLength; ++k) {
            // sizeof counts the terminating null: 66 characters make 67, and the bounds are
            // inclusive, so the last index is 65.
            const char ch = kAlphabet[integer(0, static_cast<int>(sizeof kAlphabet) - 2)];
            l.narrow.push_back(ch);
            // The alphabet is plain ASCII, so widening the char gives the same character in
            // UTF-16.
            l.wide.push_back(static_cast<char16_t>(ch));
        }
        s.labels.push_back(std::move(l));
    }
    return s;
}

// The drawing layer over a window's client pixels.
class OursCanvas {
  public:
    // Sizes the framebuffer before creating a device context over it, then selects the pen, brush
    // and font that the draw functions expect to find.
    OursCanvas() {
        framebuffer_.Resize(kSize, kSize);
        dc_ = CreateWindowDC(framebuffer_);
        pen_ = CreatePen(PS_SOLID, 1, RGB(0, 0, 128));
        brush_ = CreateSolidBrush(RGB(0, 160, 0));
        LogFont lf;
        // By GDI convention a negative height means the em height, not the cell height; cairo's
        // font size is the em size too.
        lf.height = -kFontPixels;
        lf.faceName = kFace16;
        font_ = CreateFontIndirect(lf);
        SelectObject(dc_, pen_);
        SelectObject(dc_, brush_);
        SelectObject(dc_, font_);
        // The even-odd rule, as cairo is set to use, so overlapping parts fill alike on both
        // sides.
        SetPolyFillMode(dc_, ALTERNATE);
        // cairo draws no text background; neither do we here.
        SetBkMode(dc_, TRANSPARENT);
        SetTextColor(dc_, RGB(0, 0, 0));
    }
    ~OursCanvas() {
        // Stock objects back in first: selected objects refuse deletion.
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        SelectObject(dc_, GetStockObject(WHITE_BRUSH));
        SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        // The context goes before the objects and, since members are destroyed after this body,
        // before the framebuffer it draws into.
        DeleteDC(dc_);
        DeleteObject(pen_);
        DeleteObject(brush_);
        DeleteObject(font_);
    }
    // The destructor deletes the handles, so a copy would delete them a second time.
    OursCanvas(const OursCanvas&) = delete;
    OursCanvas& operator=(const OursCanvas&) = delete;

    HDC dc() const { return dc_; }
    HPEN pen() const { return pen_; }

  private:
    win::Framebuffer framebuffer_;
    HDC dc_ = 0;
    HPEN pen_ = 0;
    HBRUSH brush_ = 0;
    HFONT font_ = 0;
};

// cairo on its own, set up as the drawing layer sets up its raster surfaces.
class CairoCanvas {
  public:
    // The context is created from surface_, so surface_ must stay declared before cr_: members are
    // initialised in declaration order.
    CairoCanvas()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize)),
          cr_(cairo_create(surface_)) {
        // A new ARGB32 surface is transparent; this gives an opaque white ground.
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        cairo_set_line_width(cr_, 1);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_select_font_face(cr_, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, kFontPixels);
        cairo_font_options_t* options = cairo_font_options_create();
        // Text needs its own setting, as cairo_set_antialias does not govern glyphs.
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr_, options);
        // cairo_set_font_options took a copy, so ours can be freed here.
        cairo_font_options_destroy(options);
        cairo_font_extents_t extents;
        cairo_font_extents(cr_, &extents);
        // cairo places text by its baseline; CairoText adds this to get there from the top of the
        // cell.
        ascent_ = extents.ascent;
    }
    ~CairoCanvas() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    cairo_t* cr() const { return cr_; }
    double ascent() const { return ascent_; }

  private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    double ascent_ = 0;
};

// Steps through a scene's primitives, wrapping if a run asks for more.
template <typename T> class Cycle {
  public:
    // Keeps a reference, so the vector must outlive the cycle. It must not be empty either, since
    // Next reads an item before it tests the position.
    explicit Cycle(const std::vector<T>& items) : items_(items) {}
    const T& Next() {
        const T& item = items_[at_];
        // Three items are visited as 0, 1, 2, 0.
        if (++at_ == items_.size()) at_ = 0;
        return item;
    }

  private:
    const std::vector<T>& items_;
    std::size_t at_ = 0;
};

// Times MoveToEx and LineTo as a pair, and a failure of either stops the benchmark. The first line
// is drawn once before the loop, so one-time setup stays out of the figures.
void OursLines(benchmark::State& state, const OursCanvas& c, const Scene& s) {
    // The context is shared by all three drawing-layer benchmarks, so the pen is selected here
    // instead of relying on what the last one left.
    SelectObject(c.dc(), c.pen());
    const auto draw = [&c](const Line& l) {
        return MoveToEx(c.dc(), l.a.x, l.a.y, nullptr) && LineTo(c.dc(), l.b.x, l.b.y);
    };
    draw(s.lines.front()); // the device context builds its cairo surface lazily
    Cycle lines(s.lines);
    for (auto _ : state) {
        if (!draw(lines.Next())) {
            state.SkipWithError("LineTo failed");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void CairoLines(benchmark::State& state, const CairoCanvas& c, const Scene& s) {
    cairo_t* cr = c.cr();
    // Matches the pen's blue closely: 128 / 255 is about 0.502.
    cairo_set_source_rgb(cr, 0, 0, 0.5);
    // Pixel centres, so one-pixel lines cover whole pixels.
    const auto draw = [cr](const Line& l) {
        cairo_move_to(cr, l.a.x + 0.5, l.a.y + 0.5);
        cairo_line_to(cr, l.b.x + 0.5, l.b.y + 0.5);
        // Stroking also clears the path, so lines do not pile up from one call to the next.
        cairo_stroke(cr);
    };
    // An untimed first draw, to match the one in OursLines.
    draw(s.lines.front());
    Cycle lines(s.lines);
    for (auto _ : state)
        draw(lines.Next());
    state.SetItemsProcessed(state.iterations());
}

void OursPolygons(benchmark::State& state, const OursCanvas& c, const Scene& s) {
    // Fill only, like cairo_fill below.
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    const auto draw = [&c](const std::vector<Point>& p) { return Polygon(c.dc(), p); };
    draw(s.polygons.front());
    Cycle polygons(s.polygons);
    for (auto _ : state) {
        if (!draw(polygons.Next())) {
            state.SkipWithError("Polygon failed");
            break;
        }
    }
    // Puts the shared context's own pen back in place of the null pen.
    SelectObject(c.dc(), c.pen());
    state.SetItemsProcessed(state.iterations());
}

void CairoPolygons(benchmark::State& state, const CairoCanvas& c, const Scene& s) {
    cairo_t* cr = c.cr();
    // The same green as the drawing layer's brush, RGB(0, 160, 0).
    cairo_set_source_rgb(cr, 0, 160 / 255.0, 0);
    // Reads the first point unchecked; MakeScene gives a polygon at least three.
    const auto draw = [cr](std::span<const Point> p) {
        cairo_move_to(cr, p[0].x, p[0].y);
        for (const Point& q : p.subspan(1))
            cairo_line_to(cr, q.x, q.y);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    draw(s.polygons.front());
    Cycle polygons(s.polygons);
    for (auto _ : state)
        draw(polygons.Next());
    state.SetItemsProcessed(state.iterations());
}

// Colour, font and transparent background come from the canvas constructor, so nothing is selected
// here.
void OursText(benchmark::State& state, const OursCanvas& c, const Scene& s) {
    const auto draw = [&c](const Label& l) { return TextOut(c.dc(), l.at.x, l.at.y, l.wide); };
    draw(s.labels.front()); // loads the face
    Cycle labels(s.labels);
    for (auto _ : state) {
        if (!draw(labels.Next())) {
            state.SkipWithError("TextOut failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    // Shows beside the timings what the drawing layer resolves the face name to.
    state.SetLabel(ResolvedFamily(kFace16));
}

void CairoText(benchmark::State& state, const CairoCanvas& c, const Scene& s) {
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Positioned by the top of the cell, as TextOut's default alignment does.
    const auto draw = [cr, ascent = c.ascent()](const Label& l) {
        // With the cell's top at y = 100 and an ascent of 11, the baseline goes to 111.
        cairo_move_to(cr, l.at.x, l.at.y + ascent);
        cairo_show_text(cr, l.narrow.c_str());
    };
    draw(s.labels.front());
    Cycle labels(s.labels);
    for (auto _ : state)
        draw(labels.Next());
    state.SetItemsProcessed(state.iterations());
}

// The console table as usual, then ours against cairo from the medians.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Prints the usual table, then keeps one figure per benchmark for Finalize to compare.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A failed benchmark leaves no entry, so Finalize drops its row.
            if (r.error_occurred) continue;
            // With repetitions the median aggregate is kept and the mean and other aggregates are
            // passed over; a benchmark run once has no aggregates, so its single run stands in.
            const bool wanted =
                r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : r.repetitions <= 1;
            // The key is the registered name, such as "lines/ours", without the iteration and
            // repetition suffixes. The time comes in the benchmark's own unit, nanoseconds as set
            // in main.
            if (wanted) nanoseconds_[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        out << "\nMedian ns per primitive (target: ours within 3x of cairo)\n";
        char row[160];
        std::snprintf(row, sizeof row, "%-10s %12s %12s %8s\n", "primitive", "ours", "cairo",
                      "ratio");
        out << row;
        // These must match the names registered in main up to the slash; a kind missing here is
        // left out of the closing table.
        for (const char* kind : {"lines", "polygons", "text"}) {
            const auto ours = nanoseconds_.find(std::string(kind) + "/ours");
            const auto cairo = nanoseconds_.find(std::string(kind) + "/cairo");
            // Either side can be absent, for instance when a command-line filter left it out;
            // there is then no ratio to print.
            if (ours == nanoseconds_.end() || cairo == nanoseconds_.end()) continue;
            const double ratio = ours->second / cairo->second;
            // Ours at 450 and cairo at 200 print 2.25x and "ok"; 700 against 200 is 3.50x and
            // "OVER".
            std::snprintf(row, sizeof row, "%-10s %12.1f %12.1f %7.2fx %s\n", kind, ours->second,
                          cairo->second, ratio, ratio <= 3.0 ? "ok" : "OVER");
            out << row;
        }
        out.flush();
    }

  private:
    std::map<std::string, double> nanoseconds_;
};

} // namespace
} // namespace vesk::gdi

int main(int argc, char** argv) {
    using namespace vesk::gdi;
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever is left is a mistake and ends the run
    // before the scene is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // Built once, before any timing, and shared by all six benchmarks.
    const Scene scene = MakeScene();
    {
        // Destroyed before main returns, while the layer's tables still live.
        OursCanvas ours;
        CairoCanvas cairo;
        // Fixes the iteration count instead of letting the library choose one, so both sides of a
        // pair draw the same primitives equally often.
        const auto add = [](const char* name, int count, auto fn) {
            benchmark::RegisterBenchmark(name, fn)
                ->Iterations(count)
                ->Repetitions(kRepetitions)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kNanosecond);
        };
        // These lambdas hold the canvases and the scene by reference, so they must run inside this
        // block.
        add("lines/ours", kLineCount, [&](benchmark::State& st) { OursLines(st, ours, scene); });
        add("lines/cairo", kLineCount, [&](benchmark::State& st) { CairoLines(st, cairo, scene); });
        add("polygons/ours", kPolygonCount,
            [&](benchmark::State& st) { OursPolygons(st, ours, scene); });
        add("polygons/cairo", kPolygonCount,
            [&](benchmark::State& st) { CairoPolygons(st, cairo, scene); });
        add("text/ours", kTextCount, [&](benchmark::State& st) { OursText(st, ours, scene); });
        add("text/cairo", kTextCount, [&](benchmark::State& st) { CairoText(st, cairo, scene); });

        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // Drops the registered lambdas while the canvases they refer to still exist.
        benchmark::ClearRegisteredBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
