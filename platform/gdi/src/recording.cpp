// The recording DC: one text line per call that reaches the device.
#include "platform/gdi/recording.h"
#include "dc.h"
#include "platform/text/utf.h"

#include <cstdio>
#include <sstream>

namespace vesk::gdi {

using namespace detail;

namespace {

std::string Hex(std::uint32_t rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
    return buf;
}

std::string Pt(Point p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d,%d)", p.x, p.y);
    return buf;
}

std::string Box(const Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
    return buf;
}

// The names are indexed by pen style number, so their order must follow the PS_ constants. A style
// outside 0 to 7 prints "?" instead of reading past the table.
const char* StyleName(int style) {
    static const char* const kNames[] = {"solid",      "dash", "dot",         "dashdot",
                                         "dashdotdot", "null", "insideframe", "user"};
    return style >= 0 && style <= 7 ? kNames[style] : "?";
}

// Width, cap, join and dashes appear for geometric pens only. A black user-style pen 2.5 wide,
// flat and mitred, with dashes 6 and 3, reads
// "pen(geometric,w=2.5,user,flat,miter,dashes=6/3,#000000)".
std::string PenText(const DevPen& p) {
    if (p.null) return "pen(null)";
    std::ostringstream s;
    if (p.cosmetic) {
        s << "pen(cosmetic," << StyleName(p.style) << "," << Hex(p.rgb) << ")";
        return s.str();
    }
    s << "pen(geometric,w=" << p.width << "," << StyleName(p.style);
    s << (p.cap == PS_ENDCAP_FLAT ? ",flat" : p.cap == PS_ENDCAP_SQUARE ? ",square" : ",round");
    s << (p.join == PS_JOIN_MITER ? ",miter" : p.join == PS_JOIN_BEVEL ? ",bevel" : ",round");
    if (!p.dashes.empty()) {
        s << ",dashes=";
        for (std::size_t i = 0; i < p.dashes.size(); ++i)
            s << (i ? "/" : "") << p.dashes[i];
    }
    s << "," << Hex(p.rgb) << ")";
    return s.str();
}

std::string BrushText(const DevBrush& b) {
    if (b.style == BS_NULL) return "brush(null)";
    if (b.style == BS_HATCHED)
        return "brush(hatch" + std::to_string(b.hatch) + "," + Hex(b.rgb) + ")";
    return "brush(solid," + Hex(b.rgb) + ")";
}

// `pen` and `brush` tell which attributes the call depends on; the raster operation goes with the
// pen, so FillRect shows none. A clip is reduced to its bounding box, so a complex region and a
// plain one with the same bounds read alike.
std::string Tail(const Attrs& a, bool pen, bool brush) {
    std::ostringstream s;
    if (pen) s << ' ' << PenText(a.pen);
    if (brush) s << ' ' << BrushText(a.brush);
    if (pen) s << " rop=" << a.rop2;
    if (a.clip) s << " clip=" << Box(a.clip->Box());
    return s.str();
}

// Writes calls as text instead of drawing them. ReadPixels and Antialias keep their base versions,
// so this device offers no pixels to read and asks for no smoothing.
class RecordingTarget : public Target {
  public:
    // In call order, with the lines from RecordDocumentStep mixed in where they arrived.
    std::vector<std::string> lines;

    void Polyline(const Attrs& a, std::span<const Point> pts) override {
        lines.push_back("Polyline" + Points(pts) + Tail(a, true, false));
    }
    void Polygon(const Attrs& a, std::span<const Point> pts) override {
        lines.push_back("Polygon" + Points(pts) + Tail(a, true, true) +
                        (a.polyFillMode == WINDING ? " winding" : " alternate"));
    }
    void Rectangle(const Attrs& a, const Rect& r) override {
        lines.push_back("Rectangle " + Box(r) + Tail(a, true, true));
    }
    void Ellipse(const Attrs& a, const Rect& r) override {
        lines.push_back("Ellipse " + Box(r) + Tail(a, true, true));
    }
    void Arc(const Attrs& a, ArcKind kind, const Rect& box, Point s, Point e) override {
        const char* name = kind == ArcKind::Arc ? "Arc " : kind == ArcKind::Pie ? "Pie " : "Chord ";
        // An open arc encloses no area, so it alone leaves out the brush.
        lines.push_back(name + Box(box) + " " + Pt(s) + " " + Pt(e) +
                        Tail(a, true, kind != ArcKind::Arc));
    }
    void SetPixel(const Attrs& a, Point p, COLORREF, std::uint32_t rgb) override {
        lines.push_back("SetPixel " + Pt(p) + " " + Hex(rgb) + Tail(a, false, false));
    }
    void FillRect(const Attrs& a, const Rect& r) override {
        lines.push_back("FillRect " + Box(r) + Tail(a, false, true));
    }
    // The reference point is recorded as it came, before alignment is applied. Glyphs and advances
    // are left out, so character extra does not show in the line.
    void Text(const Attrs& a, const TextRun& run) override {
        std::ostringstream s;
        s << "TextOut " << Pt(run.reference) << " \"" << text::ToUtf8(run.text) << "\" font("
          << text::ToUtf8(run.font.faceName) << "," << run.font.height
          << ",esc=" << run.font.escapement << ",w=" << run.font.weight << ") align=" << run.align
          << " color=" << Hex(run.textRgb);
        if (run.opaque) s << " bk=" << Hex(a.bkRgb);
        s << Tail(a, false, false);
        lines.push_back(s.str());
    }
    void Blit(const Attrs& a, const Rect& dest, const PixelImage& image, const Rect& src,
              std::uint32_t rop) override {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", rop);
        // Only the image's size is recorded, so images of equal size with different pixels give
        // equal lines. A mirrored dest keeps its corners as given, with right less than left.
        lines.push_back("Blit " + Box(dest) + " from " + Box(src) + " of " +
                        std::to_string(image.width) + "x" + std::to_string(image.height) +
                        " rop=" + buf + Tail(a, false, false));
    }

  private:
    static std::string Points(std::span<const Point> pts) {
        std::ostringstream s;
        for (const Point& p : pts)
            s << ' ' << Pt(p);
        return s.str();
    }
};

// The kind is tested before the cast because static_cast checks nothing at run time. The DC owns
// the target, so the pointer must not outlive it.
RecordingTarget* Recorder(HDC id) {
    Dc* dc = FindDc(id);
    if (!dc || dc->kind != DcKind::Recording) return nullptr;
    return static_cast<RecordingTarget*>(dc->target.get());
}

} // namespace

// False means that the DC is unknown or of another kind, and that nothing was added.
bool detail::RecordDocumentStep(HDC id, const std::string& line) {
    RecordingTarget* r = Recorder(id);
    if (!r) return false;
    r->lines.push_back(line);
    return true;
}

HDC CreateRecordingDC(const DeviceCaps& caps) {
    // The millimetre sizes are divisors below, so zero has to be refused first.
    if (caps.widthMm <= 0 || caps.heightMm <= 0 || caps.widthPixels <= 0 || caps.heightPixels <= 0)
        return 0;
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Recording;
    dc->device.widthPixels = caps.widthPixels;
    dc->device.heightPixels = caps.heightPixels;
    dc->device.widthMm = caps.widthMm;
    dc->device.heightMm = caps.heightMm;
    // The cast comes before the division to keep the fraction: 2480 pixels over 210 mm give about
    // 11.81, not 11.
    dc->device.pixelsPerMmX = static_cast<double>(caps.widthPixels) / caps.widthMm;
    dc->device.pixelsPerMmY = static_cast<double>(caps.heightPixels) / caps.heightMm;
    dc->target = std::make_unique<RecordingTarget>();
    return AddDc(std::move(dc));
}

// Hands out a copy, so later calls and ClearRecording do not change it. An empty result can mean
// an empty recording or a DC that does not record.
std::vector<std::string> RecordedCalls(HDC dc) {
    RecordingTarget* r = Recorder(dc);
    return r ? r->lines : std::vector<std::string>{};
}

void ClearRecording(HDC dc) {
    if (RecordingTarget* r = Recorder(dc)) r->lines.clear();
}

} // namespace vesk::gdi
