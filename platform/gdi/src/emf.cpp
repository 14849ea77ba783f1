// The metafile DC: drawing calls become EMF records in device units of
// a hundredth of a millimetre.
#include "dc.h"
#include "emf_writer.h"
#include "platform/file/safe_save.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/metafile.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace vesk::gdi::detail {

// Writes 32 header bytes (own size, type 1, rectangle count, byte size of the rectangles, bounding
// box) and then 16 bytes for each rectangle. For {0,0,10,10} and {20,5,30,40} the count is 2, the
// byte size 32 and the bounding box {0,0,30,40}.
void AppendRegionData(EmfRecord& r, std::span<const Rect> rects) {
    // An inside-out box: the first rectangle wins each min and max, so no special case is needed
    // for it.
    Rect bound{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Rect& x : rects) {
        bound = {std::min(bound.left, x.left), std::min(bound.top, x.top),
                 std::max(bound.right, x.right), std::max(bound.bottom, x.bottom)};
    }
    // Without this an empty list would write the INT_MAX and INT_MIN sentinels into the record.
    if (rects.empty()) bound = {};
    r.U32(32).U32(1).U32(static_cast<std::uint32_t>(rects.size()));
    r.U32(static_cast<std::uint32_t>(rects.size() * 16)).Box(bound);
    for (const Rect& x : rects)
        r.Box(x);
}

// Has to match what AppendRegionData writes, because callers put this size into the record ahead
// of the data. One rectangle gives 48.
std::uint32_t RegionDataSize(std::size_t rects) {
    return static_cast<std::uint32_t>(32 + 16 * rects);
}

namespace {

// The high bit marks a stock object, which has no slot in the metafile's handle table. Swap tests
// the same bit so that it never deletes one or reuses its number.
constexpr std::uint32_t kStockNullBrush = 0x80000000u | NULL_BRUSH;
constexpr std::uint32_t kStockNullPen = 0x80000000u | NULL_PEN;

// SelectPen writes no record when this returns true, so a property that affects the recorded pen
// has to be compared here, or a change to it would leave the old pen selected.
bool SamePen(const DevPen& a, const DevPen& b) {
    return a.null == b.null && a.cosmetic == b.cosmetic && a.style == b.style &&
           a.width == b.width && a.cap == b.cap && a.join == b.join && a.dashes == b.dashes &&
           a.color == b.color;
}
bool SameBrush(const DevBrush& a, const DevBrush& b) {
    return a.style == b.style && a.hatch == b.hatch && a.color == b.color;
}
// Same rule as for pens: a difference missed here would make SelectFont keep the previous font.
bool SameFont(const LogFont& a, const LogFont& b) {
    return a.height == b.height && a.width == b.width && a.escapement == b.escapement &&
           a.orientation == b.orientation && a.weight == b.weight && a.italic == b.italic &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.charSet == b.charSet &&
           a.faceName == b.faceName && a.outPrecision == b.outPrecision &&
           a.clipPrecision == b.clipPrecision && a.quality == b.quality &&
           a.pitchAndFamily == b.pitchAndFamily;
}

constexpr std::uint32_t kMapAnisotropic = 8;

struct MetafileDc {
    std::filesystem::path path;
    // In hundredths of a millimetre with sorted corners. An empty frame makes Finish use the
    // extent of the drawing instead.
    Rect frame;
    // The device point the frame's top-left corner stands for: y-up drawing lands at negative y.
    Point origin;
    // Size of the reference device, which Finish writes to the header in several units.
    int widthMm = 0, heightMm = 0;
};

// Turns drawing calls into records held in memory, and remembers which state those records have
// already set for the player. A drawing call first brings clip, pen, brush or text state up to
// date, then widens the bounds and appends its own record. Finish later puts the header and
// mapping in front of the body.
class EmfTarget : public Target {
  public:
    // Nothing is written before the close: a metafile deleted unclosed leaves the file as it
    // was.
    explicit EmfTarget(MetafileDc m) : info(std::move(m)) {}

    MetafileDc info;
    // Holds the drawing records alone until Finish, since the header needs totals and bounds that
    // are known only at the end.
    std::vector<std::uint8_t> body;
    // Counts what went through Append; Finish adds the header, the mapping records and the end
    // record to it.
    std::uint32_t records = 0;
    std::uint32_t handleCount = 1; // index 0 stands for the metafile itself
    // Left greater than right means that nothing has been drawn yet; Finish tests for this.
    Rect bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

    // Fewer than two points return before Prepare, so such a call leaves no state records behind
    // either. A line encloses nothing, so the brush is not brought up to date.
    void Polyline(const Attrs& a, std::span<const Point> pts) override {
        if (pts.size() < 2) return;
        Prepare(a, true, false);
        Points(EMR_POLYLINE, pts, a);
    }
    void Polygon(const Attrs& a, std::span<const Point> pts) override {
        if (pts.size() < 2) return;
        Prepare(a, true, true);
        Points(EMR_POLYGON, pts, a);
    }
    void Rectangle(const Attrs& a, const Rect& r) override { BoxRecord(EMR_RECTANGLE, a, r); }
    void Ellipse(const Attrs& a, const Rect& r) override { BoxRecord(EMR_ELLIPSE, a, r); }
    void Arc(const Attrs& a, ArcKind kind, const Rect& box, Point s, Point e) override {
        const std::uint32_t type = kind == ArcKind::Arc   ? EMR_ARC
                                   : kind == ArcKind::Pie ? EMR_PIE
                                                          : EMR_CHORD;
        // Only the pie and the chord enclose an area, so a plain arc leaves brush and fill mode
        // alone.
        Prepare(a, true, kind != ArcKind::Arc);
        EmfRecord r(type);
        r.Box(box).Pt(s).Pt(e);
        // The whole ellipse box counts, even when the arc covers a small part of it.
        Grow(box, a.pen);
        Append(r);
    }
    // The record carries its own colour, so only the clip has to be current.
    void SetPixel(const Attrs& a, Point p, COLORREF color, std::uint32_t) override {
        Prepare(a, false, false);
        EmfRecord r(EMR_SETPIXELV);
        r.Pt(p).U32(color);
        // Grow expects right and bottom to be exclusive: pixel (5, 7) is passed as {5,7,6,8} and
        // adds {5,7,5,7} to the bounds.
        Grow({p.x, p.y, p.x + 1, p.y + 1}, {});
        Append(r);
    }
    // Uses a region fill, which names its brush by handle and draws no outline, so the selected
    // pen does not matter.
    void FillRect(const Attrs& a, const Rect& box) override {
        if (a.brush.style == BS_NULL) return;
        Prepare(a, false, true);
        const Rect n{std::min(box.left, box.right), std::min(box.top, box.bottom),
                     std::max(box.left, box.right), std::max(box.top, box.bottom)};
        // An empty rectangle adds no fill record. State records that Prepare has just written stay
        // valid, as the remembered state matches them.
        if (n.left == n.right || n.top == n.bottom) return;
        EmfRecord r(EMR_FILLRGN);
        // The record's bounds are inclusive while the region's rectangles are exclusive:
        // {0,0,10,10} is written as bounds {0,0,9,9} and as rectangle {0,0,10,10}. brushHandle_ is
        // current only because Prepare ran before.
        r.Box({n.left, n.top, n.right - 1, n.bottom - 1}).U32(RegionDataSize(1)).U32(brushHandle_);
        AppendRegionData(r, std::span<const Rect>(&n, 1));
        Grow(n, {});
        Append(r);
    }
    void Text(const Attrs& a, const TextRun& run) override {
        Prepare(a, false, false);
        SelectFont(run.font);
        // Text state goes through the same kind of memory as pen state. The background mode is
        // even shared with Prepare, so text and shapes with different modes each write a new
        // record when they alternate.
        State(EMR_SETTEXTCOLOR, run.textColor, textColor_);
        State(EMR_SETTEXTALIGN, run.align, textAlign_);
        State(EMR_SETBKMODE, static_cast<std::uint32_t>(run.opaque ? OPAQUE : TRANSPARENT),
              bkMode_);
        // The background colour has no effect on transparent text. Skipping it leaves bkColor_ as
        // it was, so the next opaque use still sees the difference and writes it.
        if (run.opaque) State(EMR_SETBKCOLOR, a.bkColor, bkColor_);
        const std::size_t n = run.text.size();
        // Bytes in front of the string: 8 for type and size, 16 for the bounds, 12 for mode and
        // scales, 8 for the reference point, 12 for count, offset and options, 16 for the
        // rectangle and 4 for the spacing offset. Adding a field below shifts this number.
        const std::uint32_t offString = 76;
        // The spacing array starts at the next multiple of four after the string. Three characters
        // take 6 bytes, padded to 8, so the array begins at 84; Align4 below adds the same
        // padding.
        const std::uint32_t offDx =
            offString + static_cast<std::uint32_t>((n * 2 + 3) & ~std::size_t{3});
        Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        // run.box holds four points as x, y pairs; taking the extremes of all four gives an
        // upright box for rotated text too.
        for (int i = 0; i < 4; ++i) {
            const int x = static_cast<int>(run.box[2 * i]),
                      y = static_cast<int>(run.box[2 * i + 1]);
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
        EmfRecord r(EMR_EXTTEXTOUTW);
        r.Box(box).U32(1).U32(0).U32(0); // compatible mode, no scaling
        r.Pt(run.reference).U32(static_cast<std::uint32_t>(n)).U32(offString).U32(0);
        // An inclusive rectangle whose right is below its left is empty: the text brings no
        // clipping or background rectangle of its own.
        r.Box({0, 0, -1, -1}).U32(offDx);
        r.Text(run.text, n).Align4();
        // Writes exactly one spacing per code unit, with zero where run.dx is shorter, so the
        // array length agrees with the count in the record.
        for (std::size_t i = 0; i < n; ++i)
            r.I32(i < run.dx.size() ? run.dx[i] : 0);
        Grow(box, {});
        Append(r);
    }
    void Blit(const Attrs& a, const Rect& dest, const PixelImage& image, const Rect& src,
              std::uint32_t rop) override {
        const Rect s{std::max(0, src.left), std::max(0, src.top), std::min(image.width, src.right),
                     std::min(image.height, src.bottom)};
        // A source area wholly outside the image ends here, before any state is recorded.
        if (s.right <= s.left || s.bottom <= s.top) return;
        Prepare(a, false, false);
        const int w = s.right - s.left, h = s.bottom - s.top;
        // Three bytes per pixel, with rows rounded up to a multiple of four as device-independent
        // bitmaps require. A width of 5 needs 15 bytes and gets 16.
        const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
        std::vector<std::uint8_t> bits(stride * static_cast<std::size_t>(h), 0);
        for (int y = 0; y < h; ++y) {
            // The positive height in the bitmap header means that rows are stored bottom-up, so
            // the top row of the image goes to the end of the buffer.
            std::uint8_t* row = bits.data() + static_cast<std::size_t>(h - 1 - y) * stride;
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = image.Row(s.top + y)[s.left + x];
                // Stores the low three bytes in order and drops the top one: 0xFF112233 becomes 33
                // 22 11.
                row[3 * x] = p & 0xFF;
                row[3 * x + 1] = (p >> 8) & 0xFF;
                row[3 * x + 2] = (p >> 16) & 0xFF;
            }
        }
        // Sorted for the bounds only. The record below keeps dest's signed width and height, so a
        // mirrored copy stays mirrored: left 100 and right 0 give bounds 0 to 99 but a width of
        // -100.
        const Rect n{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                     std::max(dest.left, dest.right), std::max(dest.top, dest.bottom)};
        EmfRecord r(EMR_STRETCHDIBITS);
        r.Box({n.left, n.top, n.right - 1, n.bottom - 1});
        // The source offset is (0, 0) because the buffer holds just the part of the image that was
        // cut out above.
        r.I32(dest.left).I32(dest.top).I32(0).I32(0).I32(w).I32(h);
        // The bitmap header starts at byte 80, right after the fixed fields, and is 40 bytes long,
        // which puts the pixels at 120. These offsets depend on the field order here.
        r.U32(80).U32(40).U32(120).U32(static_cast<std::uint32_t>(bits.size()));
        r.U32(DIB_RGB_COLORS_).U32(rop).I32(dest.right - dest.left).I32(dest.bottom - dest.top);
        r.U32(40).I32(w).I32(h).U16(1).U16(24).U32(0).U32(static_cast<std::uint32_t>(bits.size()));
        r.U32(0).U32(0).U32(0).U32(0);
        r.Raw(bits);
        Grow(n, {});
        Append(r);
    }

  private:
    static constexpr std::uint32_t DIB_RGB_COLORS_ = 0;

    // Closes a record and moves it into the body. Padding comes first so that the size counts it;
    // the size then replaces the zero at bytes 4 to 7, low byte first, so 48 becomes 30 00 00 00.
    void Append(EmfRecord& r) {
        r.Align4();
        const auto size = static_cast<std::uint32_t>(r.Size());
        auto& b = r.Bytes();
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        body.insert(body.end(), b.begin(), b.end());
        ++records;
    }

    void Simple(std::uint32_t type, std::uint32_t value) {
        EmfRecord r(type);
        r.U32(value);
        Append(r);
    }

    // Writes a setting only when it differs from the last one recorded. An empty optional equals
    // no value, so the first use of each setting is written.
    void State(std::uint32_t type, std::uint32_t value, std::optional<std::uint32_t>& last) {
        if (last == value) return;
        Simple(type, value);
        last = value;
    }

    // Reuses the index freed last before taking a new one, which keeps handleCount at the highest
    // index ever used plus one. With pen 1 and brush 2 in use, a new pen gets 3 because pen 1 is
    // deleted only afterwards; the next object then gets 1.
    std::uint32_t NewHandle() {
        if (!free_.empty()) {
            const std::uint32_t h = free_.back();
            free_.pop_back();
            return h;
        }
        return handleCount++;
    }

    // Selects `object`, then deletes what it replaced.
    void Swap(std::uint32_t object, std::uint32_t& current) {
        // The new object is selected first, because an object still selected in the player must
        // not be deleted.
        Simple(EMR_SELECTOBJECT, object);
        // Zero means that nothing was chosen before, and the high bit marks a stock object.
        // Neither owns an index, so neither may reach free_.
        if (current && !(current & 0x80000000u)) {
            Simple(EMR_DELETEOBJECT, current);
            free_.push_back(current);
        }
        current = object;
    }

    // Has to run before the drawing record is appended, since the player applies records in order.
    // State that a shape does not use may stay outdated: the remembered values still describe what
    // the file has set, so the next shape that needs it writes the change.
    void Prepare(const Attrs& a, bool pen, bool brush) {
        ClipTo(a.clip);
        if (pen) {
            State(EMR_SETROP2, static_cast<std::uint32_t>(a.rop2), rop2_);
            State(EMR_SETBKMODE, static_cast<std::uint32_t>(a.bkMode), bkMode_);
            if (a.bkMode == OPAQUE) State(EMR_SETBKCOLOR, a.bkColor, bkColor_);
            SelectPen(a.pen);
        }
        if (brush) {
            State(EMR_SETPOLYFILLMODE, static_cast<std::uint32_t>(a.polyFillMode), polyFill_);
            SelectBrush(a.brush);
        }
    }

    void SelectPen(const DevPen& p) {
        // havePen_ is needed because a default pen_ could equal the requested pen although no pen
        // has been recorded yet.
        if (havePen_ && SamePen(p, pen_)) return;
        pen_ = p;
        havePen_ = true;
        if (p.null) {
            Swap(kStockNullPen, penHandle_);
            return;
        }
        // The index is taken while the old pen still holds its own, so the two differ. Swap
        // selects the new one and then frees the old.
        const std::uint32_t h = NewHandle();
        if (p.cosmetic) {
            EmfRecord r(EMR_CREATEPEN);
            // The width field of this record is a point, hence two numbers; zero asks for the
            // thinnest line, one pixel wide.
            r.U32(h).U32(static_cast<std::uint32_t>(p.style)).I32(0).I32(0).U32(p.color);
            Append(r);
        } else {
            // A dash list takes the place of the plain line style and is written after its count.
            const std::uint32_t style =
                PS_GEOMETRIC | static_cast<std::uint32_t>(p.cap | p.join) |
                static_cast<std::uint32_t>(p.dashes.empty() ? p.style : PS_USERSTYLE);
            EmfRecord r(EMR_EXTCREATEPEN);
            // After the handle come four zeros, the offsets and sizes of a pattern bitmap that a
            // solid pen does not have.
            r.U32(h).U32(0).U32(0).U32(0).U32(0);
            r.U32(style).U32(static_cast<std::uint32_t>(p.width)).U32(BS_SOLID).U32(p.color).U32(0);
            r.U32(static_cast<std::uint32_t>(p.dashes.size()));
            for (double d : p.dashes)
                r.U32(static_cast<std::uint32_t>(d));
            Append(r);
        }
        Swap(h, penHandle_);
    }

    // Works like SelectPen: an unchanged brush costs nothing, a null brush uses the stock object
    // without taking an index, and otherwise the create record precedes the selection.
    void SelectBrush(const DevBrush& b) {
        if (haveBrush_ && SameBrush(b, brush_)) return;
        brush_ = b;
        haveBrush_ = true;
        if (b.style == BS_NULL) {
            Swap(kStockNullBrush, brushHandle_);
            return;
        }
        const std::uint32_t h = NewHandle();
        EmfRecord r(EMR_CREATEBRUSHINDIRECT);
        r.U32(h)
            .U32(static_cast<std::uint32_t>(b.style))
            .U32(b.color)
            .U32(static_cast<std::uint32_t>(b.hatch));
        Append(r);
        Swap(h, brushHandle_);
    }

    // There is no stock case here, so each change of font creates an object and frees the previous
    // one.
    void SelectFont(const LogFont& f) {
        if (haveFont_ && SameFont(f, font_)) return;
        font_ = f;
        haveFont_ = true;
        const std::uint32_t h = NewHandle();
        EmfRecord r(EMR_EXTCREATEFONTINDIRECTW);
        r.U32(h).I32(f.height).I32(f.width).I32(f.escapement).I32(f.orientation).I32(f.weight);
        r.U8(f.italic).U8(f.underline).U8(f.strikeOut).U8(static_cast<std::uint8_t>(f.charSet));
        r.U8(static_cast<std::uint8_t>(f.outPrecision))
            .U8(static_cast<std::uint8_t>(f.clipPrecision));
        r.U8(static_cast<std::uint8_t>(f.quality)).U8(static_cast<std::uint8_t>(f.pitchAndFamily));
        // The name field is 32 units wide. Cutting the name at 31 leaves at least one zero as
        // terminator.
        r.Text(std::u16string_view(f.faceName).substr(0, 31), 32);
        Append(r);
        Swap(h, fontHandle_);
    }

    // An empty optional means no clipping, while an empty list is a clip that lets nothing
    // through. The rectangles are compared rather than the pointer, so a region changed in place
    // is noticed.
    void ClipTo(const Region* clip) {
        std::optional<std::vector<Rect>> now;
        if (clip) now = clip->Rects();
        // clipKnown_ makes the first call write a record even when there is no clip, as clip_
        // starts out equal to that case.
        if (clipKnown_ && now == clip_) return;
        clipKnown_ = true;
        clip_ = now;
        EmfRecord r(EMR_EXTSELECTCLIPRGN);
        if (!now) {
            // Copy mode with no region data removes the player's clip.
            r.U32(0).U32(RGN_COPY);
        } else {
            // Clip regions are in the player's device units, where the mapping puts the frame's
            // corner at (0, 0).
            std::vector<Rect> rects = *now;
            // With origin (0, -100) a clip from -100 to -40 becomes 0 to 60. Drawing records keep
            // their coordinates, since the window origin written by Finish shifts those.
            for (Rect& c : rects)
                c = {c.left - info.origin.x, c.top - info.origin.y, c.right - info.origin.x,
                     c.bottom - info.origin.y};
            r.U32(RegionDataSize(rects.size())).U32(RGN_COPY);
            AppendRegionData(r, rects);
        }
        Append(r);
    }

    void Points(std::uint32_t type, std::span<const Point> pts, const Attrs& a) {
        Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (const Point& p : pts) {
            box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                   std::max(box.bottom, p.y)};
        }
        EmfRecord r(type);
        r.Box(box).U32(static_cast<std::uint32_t>(pts.size()));
        for (const Point& p : pts)
            r.Pt(p);
        // The box runs through the points themselves and is inclusive, so one is added to suit
        // Grow's exclusive edges.
        Grow({box.left, box.top, box.right + 1, box.bottom + 1}, a.pen);
        Append(r);
    }

    void BoxRecord(std::uint32_t type, const Attrs& a, const Rect& box) {
        Prepare(a, true, true);
        EmfRecord r(type);
        r.Box(box);
        Grow(box, a.pen);
        Append(r);
    }

    // The header's bounds: inclusive device units, wide pens included.
    void Grow(const Rect& r, const DevPen& pen) {
        // Half the pen width plus one unit for rounding; cosmetic and null pens add nothing. A pen
        // of width 4 gives 3, which turns {10,10,20,20} into {7,7,22,22}.
        const int half = pen.cosmetic || pen.null ? 0 : static_cast<int>(pen.width / 2 + 1);
        const Rect n{std::min(r.left, r.right) - half, std::min(r.top, r.bottom) - half,
                     std::max(r.left, r.right) - 1 + half, std::max(r.top, r.bottom) - 1 + half};
        bounds = {std::min(bounds.left, n.left), std::min(bounds.top, n.top),
                  std::max(bounds.right, n.right), std::max(bounds.bottom, n.bottom)};
    }

    std::vector<std::uint32_t> free_;
    // Zero until something is selected, then either a table index or a stock number with the high
    // bit set.
    std::uint32_t penHandle_ = 0, brushHandle_ = 0, fontHandle_ = 0;
    DevPen pen_;
    DevBrush brush_;
    LogFont font_;
    bool havePen_ = false, haveBrush_ = false, haveFont_ = false;
    // What the records so far have set in the player. A record written without updating its entry
    // here would make later changes go missing.
    std::optional<std::uint32_t> rop2_, bkMode_, bkColor_, polyFill_, textColor_, textAlign_;
    bool clipKnown_ = false;
    std::optional<std::vector<Rect>> clip_;
};

// Builds the whole file as header, mapping, body and end record. It appends the end record to
// t.body, so it may run only once for a target.
std::vector<std::uint8_t> Finish(EmfTarget& t, const MetafileDc& m) {
    EmfRecord eof(EMR_EOF);
    // No palette entries, a palette offset of 16, and the record's own size of 20 repeated at the
    // end, which lets a reader find this record from the end of the file.
    eof.U32(0).U32(16).U32(20);
    {
        eof.Align4();
        auto& b = eof.Bytes();
        const std::uint32_t size = static_cast<std::uint32_t>(b.size());
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        t.body.insert(t.body.end(), b.begin(), b.end());
    }
    Rect bounds = t.bounds;
    // False while bounds still holds its starting sentinels. Those must not be shifted or written,
    // so an empty inclusive box replaces them.
    const bool drawn = bounds.left <= bounds.right;
    // Readers place the frame at device (0, 0): the header's bounds are given where the mapping
    // below puts the drawing.
    if (drawn)
        bounds = {bounds.left - m.origin.x, bounds.top - m.origin.y, bounds.right - m.origin.x,
                  bounds.bottom - m.origin.y};
    else
        bounds = {0, 0, -1, -1};
    Rect frame = m.frame;
    if (frame.right <= frame.left || frame.bottom <= frame.top) {
        // No frame given: the drawing's own extent (device units are 0.01 mm).
        frame = drawn ? bounds : Rect{0, 0, 0, 0};
    }
    // The mapping: logical units are device units, the window's origin at the frame's corner.
    const int extX = frame.right - frame.left, extY = frame.bottom - frame.top;
    std::vector<std::uint8_t> mapping;
    std::uint32_t mappingRecords = 0;
    // Sets the size as Append does but fills a separate buffer, because the mapping goes in front
    // of drawings already recorded. No padding is needed, as these records hold only 32-bit
    // fields.
    const auto add = [&](EmfRecord r) {
        auto& b = r.Bytes();
        const auto size = static_cast<std::uint32_t>(b.size());
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        mapping.insert(mapping.end(), b.begin(), b.end());
        ++mappingRecords;
    };
    // An empty picture has no area to map onto.
    if (frame.right > frame.left && frame.bottom > frame.top) {
        // The mode comes first because the fixed modes ignore extents. Equal window and viewport
        // extents keep one logical unit at one device unit, and the two origins move m.origin to
        // (0, 0): with origin (0, -100), y = -100 lands on 0.
        add(std::move(EmfRecord(EMR_SETMAPMODE).U32(kMapAnisotropic)));
        add(std::move(EmfRecord(EMR_SETWINDOWEXTEX).I32(extX).I32(extY)));
        add(std::move(EmfRecord(EMR_SETWINDOWORGEX).Pt(m.origin)));
        add(std::move(EmfRecord(EMR_SETVIEWPORTEXTEX).I32(extX).I32(extY)));
        add(std::move(EmfRecord(EMR_SETVIEWPORTORGEX).Pt({0, 0})));
    }
    // The header written below is 108 bytes long; adding a field to it changes this sum and the
    // size patched in further down.
    const std::uint32_t total = static_cast<std::uint32_t>(108 + mapping.size() + t.body.size());
    EmfRecord h(EMR_HEADER);
    // The record count adds two for the header and the end record, which Append never saw. Ten
    // drawing records with five mapping records give 17.
    h.Box(bounds)
        .Box(frame)
        .U32(0x464D4520)
        .U32(0x10000)
        .U32(total)
        .U32(t.records + 2 + mappingRecords);
    h.U16(static_cast<std::uint16_t>(t.handleCount)).U16(0).U32(0).U32(0).U32(0);
    // The device size in pixels, then in millimetres, and on the next line in micrometres: a width
    // of 210 mm is written as 21000, 210 and 210000.
    h.I32(m.widthMm * 100).I32(m.heightMm * 100).I32(m.widthMm).I32(m.heightMm);
    h.U32(0).U32(0).U32(0).I32(m.widthMm * 1000).I32(m.heightMm * 1000);
    auto& hb = h.Bytes();
    for (int i = 0; i < 4; ++i)
        hb[4 + i] = static_cast<std::uint8_t>(108 >> (8 * i));
    std::vector<std::uint8_t> out = hb;
    out.insert(out.end(), mapping.begin(), mapping.end());
    out.insert(out.end(), t.body.begin(), t.body.end());
    return out;
}

} // namespace

} // namespace vesk::gdi::detail

namespace vesk::gdi {

using namespace detail;

// Opens a DC whose target records instead of painting. A null reference takes its measurements
// from the screen, and 0 is returned when there is no usable device size or the file cannot be
// made.
HDC CreateEnhMetaFile(HDC reference, const std::filesystem::path& path, const Rect& frame) {
    Dc* ref = reference ? FindDc(reference) : FindDc(GetScreenDC());
    if (!ref || ref->device.widthMm <= 0 || ref->device.heightMm <= 0) return 0;
    if (!path.empty()) {
        // Fail now, as the caller expects, when the file cannot be made; the file already
        // there stays until the picture replaces it whole.
        file::SafeSave probe(path);
        if (!probe.Ok()) return 0;
    }
    MetafileDc m;
    m.path = path;
    m.widthMm = ref->device.widthMm;
    m.heightMm = ref->device.heightMm;
    Rect f{std::min(frame.left, frame.right), std::min(frame.top, frame.bottom),
           std::max(frame.left, frame.right), std::max(frame.top, frame.bottom)};
    // A y-up frame (0, -H, W, 0) names the area that y-up drawing fills: the drawing's device
    // points run from -H to 0 and are mapped into the frame.
    if (f.top < 0 && f.bottom <= 0) {
        // A frame (0,-100,200,0) gives origin (0,-100) and becomes (0,0,200,100). The origin has
        // to be taken before f is overwritten.
        m.origin = {f.left, f.top};
        f = {f.left, -f.bottom, f.right, -f.top};
    }
    m.frame = f;
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Metafile;
    dc->device.widthMm = m.widthMm;
    dc->device.heightMm = m.heightMm;
    // A hundred pixels per millimetre make one device unit a hundredth of a millimetre, the unit
    // of the frame and of the sizes in the header.
    dc->device.widthPixels = m.widthMm * 100;
    dc->device.heightPixels = m.heightMm * 100;
    dc->device.pixelsPerMmX = dc->device.pixelsPerMmY = 100;
    dc->target = std::make_unique<EmfTarget>(m);
    return AddDc(std::move(dc));
}

// Finishes the picture, ends the DC and returns the bytes as a new metafile object. The DC is gone
// even when saving fails and 0 comes back, so the call cannot be repeated.
HENHMETAFILE CloseEnhMetaFile(HDC id) {
    Dc* dc = FindDc(id);
    // The kind has to be checked before the cast below, which is valid because CreateEnhMetaFile
    // pairs this kind with an EmfTarget.
    if (!dc || dc->kind != DcKind::Metafile) return 0;
    auto& target = static_cast<EmfTarget&>(*dc->target);
    // A copy, because the path is still needed after DeleteDC.
    const MetafileDc m = target.info;
    std::vector<std::uint8_t> bytes = Finish(target, m);
    DeleteDC(id);
    // Without a path the picture stays in memory only.
    if (!m.path.empty() &&
        !file::SaveFile(m.path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}))
        return 0;
    return AddObject(MetafileObject{std::move(bytes)});
}

// Hands out a copy of the complete file image; on failure the caller's vector is left untouched.
bool GetEnhMetaFileBits(HENHMETAFILE metafile, std::vector<std::uint8_t>* bytes) {
    auto* m = Find<MetafileObject>(metafile);
    if (!m || !bytes) return false;
    *bytes = m->bytes;
    return true;
}

bool DeleteEnhMetaFile(HENHMETAFILE metafile) {
    // Refuses handles of other object kinds, which DeleteObject on its own would not tell apart
    // from a metafile here.
    if (!Find<MetafileObject>(metafile)) return false;
    return DeleteObject(metafile);
}

} // namespace vesk::gdi
