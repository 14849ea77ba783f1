/*
 * Draws the bytes of an enhanced metafile into a QImage. RenderEmf checks the header, derives the
 * picture's size from its frame, sets up the painter and then walks the records in file order,
 * handing each to a Player. The Player keeps the drawing state from one record to the next
 * (mapping, objects by handle, colours, font and alignment), so an early record shapes later ones.
 * Record views the caller's bytes without owning them. A bad header gives a null image, while a
 * bad record ends the walk and keeps what was drawn.
 */
#include "emf_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <variant>

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

namespace vesk::win::qt {
namespace {

enum : std::uint32_t {
    kHeader = 1,
    kPolygon = 3,
    kPolyline = 4,
    kSetWindowExt = 9,
    kSetWindowOrg = 10,
    kSetViewportExt = 11,
    kSetViewportOrg = 12,
    kEof = 14,
    kSetPixel = 15,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrush = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kFillRgn = 71,
    kSelectClipRgn = 75,
    kStretchDiBits = 81,
    kCreateFont = 82,
    kTextOut = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kExtCreatePen = 95,
};

// This bit marks a handle as a stock object, whose number is in the remaining bits.
constexpr std::uint32_t kStock = 0x80000000u;
// 96 pixels to the inch of 25.4 mm, about 3.78 per millimetre.
constexpr double kPixelsPerMm = 96.0 / 25.4;
// Beyond this a count or a size in a record is damage, not a picture.
constexpr std::uint32_t kMaxItems = 1u << 20;

// Little-endian fields of one record, every read checked against its size.
class Record {
  public:
    Record(const char* data, std::uint32_t size) : data_(data), size_(size) {}
    std::uint32_t Size() const { return size_; }
    // Compares by subtraction, so a huge offset or length cannot wrap round. With size 20, four
    // bytes at 16 fit (4 <= 4) and at 17 do not (4 > 3).
    bool Has(std::uint64_t offset, std::uint64_t bytes) const {
        return offset <= size_ && bytes <= size_ - offset;
    }
    std::optional<std::uint32_t> U32(std::uint32_t at) const {
        if (!Has(at, 4)) return std::nullopt;
        std::uint32_t v;
        std::memcpy(&v, data_ + at, 4);
        return v;
    }
    std::optional<std::int32_t> I32(std::uint32_t at) const {
        const auto v = U32(at);
        return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
    }
    std::optional<std::int16_t> I16(std::uint32_t at) const {
        if (!Has(at, 2)) return std::nullopt;
        std::int16_t v;
        std::memcpy(&v, data_ + at, 2);
        return v;
    }
    std::optional<QRectF> Box(std::uint32_t at) const {
        const auto l = I32(at), t = I32(at + 4), r = I32(at + 8), b = I32(at + 12);
        if (!l || !t || !r || !b) return std::nullopt;
        // Edges may be stored in either order; normalizing keeps width and height from being
        // negative.
        return QRectF(QPointF(*l, *t), QPointF(*r, *b)).normalized();
    }
    const char* At(std::uint32_t at) const { return data_ + at; }

  private:
    const char* data_;
    std::uint32_t size_;
};

// The low byte is red, then green, then blue: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColorOf(std::uint32_t ref) {
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                  static_cast<int>((ref >> 16) & 0xFF));
}

// Kept as recorded until Text builds a QFont from it. Escapement is in tenths of a degree, and the
// sign of height is dropped there.
struct Font {
    int height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
};

using Object = std::variant<QPen, QBrush, Font>;

class Player {
  public:
    // The painter must already carry the picture's scale and offset, since base_ is read here and
    // each later mapping is composed with it. Width 0 makes a pen one pixel wide at any scale.
    Player(QPainter& p, double scale) : p_(p), scale_(scale), base_(p.transform()) {
        pen_ = QPen(Qt::black, 0);
        p_.setPen(pen_);
        p_.setBrush(Qt::white);
    }

    // False ends the drawing.
    bool Play(std::uint32_t type, const Record& r) {
        switch (type) {
        case kSetMapMode:
        case kSetWindowExt:
        case kSetWindowOrg:
        case kSetViewportExt:
        case kSetViewportOrg:
            return Mapping(type, r);
        case kPolygon:
        case kPolyline:
        case kPolygon16:
        case kPolyline16:
            return Points(r, type == kPolygon || type == kPolygon16,
                          type == kPolygon16 || type == kPolyline16);
        case kRectangle:
        case kEllipse: {
            const auto box = r.Box(8);
            if (!box) return false;
            if (type == kRectangle)
                p_.drawRect(*box);
            else
                p_.drawEllipse(*box);
            return true;
        }
        case kArc:
        case kChord:
        case kPie:
            return ArcRecord(type, r);
        case kSetPixel: {
            const auto x = r.I32(8), y = r.I32(12);
            const auto c = r.U32(16);
            if (!x || !y || !c) return false;
            // Undoes the base scale so that the square covers one picture pixel when the mapping
            // does not scale: at scale 0.25 it is 4 units wide.
            p_.fillRect(QRectF(*x, *y, 1 / scale_, 1 / scale_), ColorOf(*c));
            return true;
        }
        case kSetBkMode:
        case kSetPolyFillMode:
        case kSetTextAlign:
        case kSetTextColor:
        case kSetBkColor:
            return State(type, r);
        case kCreatePen:
        case kExtCreatePen:
        case kCreateBrush:
        case kCreateFont:
            return Create(type, r);
        case kSelectObject: {
            const auto h = r.U32(8);
            if (!h) return false;
            Select(*h);
            return true;
        }
        case kDeleteObject: {
            const auto h = r.U32(8);
            if (!h) return false;
            // The painter and font_ hold copies, so a selected object stays in use after its
            // handle is deleted.
            objects_.erase(*h);
            return true;
        }
        case kFillRgn:
            return FillRegion(r);
        case kSelectClipRgn:
            return Clip(r);
        case kTextOut:
            return Text(r);
        case kStretchDiBits:
            return Bitmap(r);
        default:
            // An unknown record is skipped, not treated as damage.
            return true;
        }
    }

  private:
    // Logical units to device units: the window's origin and extent onto the viewport's; the
    // extents count only in the scaling map modes.
    bool Mapping(std::uint32_t type, const Record& r) {
        const auto a = r.I32(8), b = r.I32(12);
        if (!a || (type != kSetMapMode && !b)) return false;
        switch (type) {
        case kSetMapMode:
            mapMode_ = *a;
            break;
        case kSetWindowExt:
            windowExt_ = {double(*a), double(*b)};
            break;
        case kSetWindowOrg:
            windowOrg_ = {double(*a), double(*b)};
            break;
        case kSetViewportExt:
            viewportExt_ = {double(*a), double(*b)};
            break;
        default:
            viewportOrg_ = {double(*a), double(*b)};
            break;
        }
        // Modes 7 and 8 are isotropic and anisotropic. The zero test keeps the division below
        // defined.
        const bool scaled =
            (mapMode_ == 7 || mapMode_ == 8) && windowExt_.x() != 0 && windowExt_.y() != 0;
        // Qt applies the last call first: subtract the window origin, scale, add the viewport
        // origin. With window origin 100 and extent 200, viewport origin 10 and extent 400, x =
        // 150 becomes 50 * 2 + 10 = 110.
        QTransform m;
        m.translate(viewportOrg_.x(), viewportOrg_.y());
        if (scaled) m.scale(viewportExt_.x() / windowExt_.x(), viewportExt_.y() / windowExt_.y());
        m.translate(-windowOrg_.x(), -windowOrg_.y());
        // A zero viewport extent flattens the mapping; the earlier one then stays, which spares
        // Clip a missing inverse.
        if (!m.isInvertible()) return true;
        mapping_ = m;
        // The left factor acts first: logical to device units, then device units to pixels.
        p_.setTransform(mapping_ * base_);
        return true;
    }

    bool Points(const Record& r, bool closed, bool small) {
        const auto count = r.U32(24);
        const std::uint32_t each = small ? 4 : 8;
        // The whole array is checked here, in 64 bits, so the loop may dereference each field
        // without testing it.
        if (!count || *count > kMaxItems || !r.Has(28, std::uint64_t{*count} * each)) return false;
        QPolygonF poly;
        poly.reserve(static_cast<qsizetype>(*count));
        for (std::uint32_t i = 0; i < *count; ++i) {
            const std::uint32_t at = 28 + i * each;
            if (small)
                poly << QPointF(*r.I16(at), *r.I16(at + 2));
            else
                poly << QPointF(*r.I32(at), *r.I32(at + 4));
        }
        if (closed)
            p_.drawPolygon(poly, winding_ ? Qt::WindingFill : Qt::OddEvenFill);
        else
            p_.drawPolyline(poly);
        return true;
    }

    // Angles run counterclockwise on the screen from the start radial to the end radial.
    bool ArcRecord(std::uint32_t type, const Record& r) {
        const auto box = r.Box(8);
        const auto sx = r.I32(24), sy = r.I32(28), ex = r.I32(32), ey = r.I32(36);
        if (!box || !sx || !sy || !ex || !ey) return false;
        const QPointF c = box->center();
        // The y difference is reversed because screen y grows downwards. With centre (50, 50), a
        // start at (100, 50) is 0 degrees and an end at (50, 0) is 90.
        const double a0 = std::atan2(c.y() - *sy, *sx - c.x()) * 180 / M_PI;
        double span = std::atan2(c.y() - *ey, *ex - c.x()) * 180 / M_PI - a0;
        // Brings the sweep into the range above 0 up to 360: start 90 and end 0 give -90, then
        // 270. Equal radials give a full turn.
        while (span <= 0)
            span += 360;
        const int start = qRound(a0 * 16), length = qRound(span * 16);
        if (type == kArc)
            p_.drawArc(*box, start, length);
        else if (type == kChord)
            p_.drawChord(*box, start, length);
        else
            p_.drawPie(*box, start, length);
        return true;
    }

    bool State(std::uint32_t type, const Record& r) {
        const auto v = r.U32(8);
        if (!v) return false;
        switch (type) {
        case kSetBkMode:
            p_.setBackgroundMode(*v == 2 ? Qt::OpaqueMode : Qt::TransparentMode);
            break;
        case kSetPolyFillMode:
            winding_ = *v == 2;
            break;
        case kSetTextAlign:
            align_ = *v;
            break;
        case kSetTextColor:
            textColor_ = ColorOf(*v);
            break;
        default:
            p_.setBackground(ColorOf(*v));
            break;
        }
        return true;
    }

    static Qt::PenStyle PenStyleOf(std::uint32_t style) {
        // The dash style is in the low four bits; the rest of the word is ignored. Values without
        // a case come out solid.
        switch (style & 0xF) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        case 5:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
        }
    }

    bool Create(std::uint32_t type, const Record& r) {
        const auto h = r.U32(8);
        // Handles are the file's own numbers. The limit also keeps them clear of the stock bit.
        if (!h || *h >= kMaxItems) return false;
        if (type == kCreatePen) {
            const auto style = r.U32(12), color = r.U32(24);
            const auto width = r.I32(16);
            if (!style || !width || !color) return false;
            QPen pen(ColorOf(*color), std::max(0, *width), PenStyleOf(*style));
            objects_[*h] = pen;
        } else if (type == kExtCreatePen) {
            const auto style = r.U32(28), width = r.U32(32), color = r.U32(40);
            if (!style || !width || !color) return false;
            QPen pen(ColorOf(*color), std::min<std::uint32_t>(*width, kMaxItems),
                     PenStyleOf(*style));
            // Qt's default cap is square and would run half a width past each end.
            pen.setCapStyle(Qt::FlatCap);
            objects_[*h] = pen;
        } else if (type == kCreateBrush) {
            const auto style = r.U32(12), color = r.U32(16);
            if (!style || !color) return false;
            // Style 1 is hollow and 2 hatched, drawn with the same diagonal whatever the hatch;
            // other styles come out solid.
            objects_[*h] = *style == 1   ? QBrush(Qt::NoBrush)
                           : *style == 2 ? QBrush(ColorOf(*color), Qt::BDiagPattern)
                                         : QBrush(ColorOf(*color));
        } else {
            const auto height = r.I32(12), esc = r.I32(20), weight = r.I32(28);
            if (!height || !esc || !weight || !r.Has(32, 4 + 64)) return false;
            Font f;
            f.height = *height;
            f.escapement = *esc;
            f.weight = *weight;
            f.italic = r.At(32)[0] != 0;
            f.underline = r.At(33)[0] != 0;
            f.strikeOut = r.At(34)[0] != 0;
            char16_t face[32];
            std::memcpy(face, r.At(40), sizeof face);
            // fromUtf16 without a length reads up to a zero, and a full 32-unit name has none.
            face[31] = 0;
            f.face = QString::fromUtf16(face);
            objects_[*h] = f;
        }
        return true;
    }

    void Select(std::uint32_t h) {
        // For example 0x80000005 leaves 5, the hollow brush. Numbers without a case, such as the
        // stock fonts, change nothing.
        if (h & kStock) {
            switch (h & ~kStock) {
            case 0:
                p_.setBrush(Qt::white);
                break;
            case 1:
            case 2:
            case 3:
                p_.setBrush(Qt::gray);
                break;
            case 4:
                p_.setBrush(Qt::black);
                break;
            case 5:
                p_.setBrush(Qt::NoBrush);
                break;
            case 6:
                p_.setPen(QPen(Qt::white, 0));
                break;
            case 7:
                p_.setPen(QPen(Qt::black, 0));
                break;
            case 8:
                p_.setPen(Qt::NoPen);
                break;
            default:
                break;
            }
            return;
        }
        const auto it = objects_.find(h);
        if (it == objects_.end()) return;
        if (const QPen* pen = std::get_if<QPen>(&it->second))
            p_.setPen(*pen);
        else if (const QBrush* brush = std::get_if<QBrush>(&it->second))
            p_.setBrush(*brush);
        else
            font_ = std::get<Font>(it->second);
    }

    // Region data: a 32-byte header, then rectangles.
    static std::optional<QRegion> RegionOf(const Record& r, std::uint32_t at, std::uint32_t size) {
        const auto count = r.U32(at + 8);
        // The order matters: size is known to be at least 32 before 32 is subtracted from it. A
        // size of 64 leaves room for two rectangles of 16 bytes.
        if (size < 32 || !r.Has(at, size) || !count || *count > kMaxItems ||
            std::uint64_t{*count} * 16 > size - 32)
            return std::nullopt;
        QRegion region;
        for (std::uint32_t i = 0; i < *count; ++i) {
            const auto box = r.Box(at + 32 + i * 16);
            if (!box) return std::nullopt;
            region += box->toRect();
        }
        return region;
    }

    bool FillRegion(const Record& r) {
        const auto size = r.U32(24), brush = r.U32(28);
        if (!size || !brush) return false;
        const auto region = RegionOf(r, 32, *size);
        if (!region) return false;
        QBrush fill = p_.brush();
        if (const auto it = objects_.find(*brush); it != objects_.end())
            if (const QBrush* b = std::get_if<QBrush>(&it->second)) fill = *b;
        for (const QRect& box : *region)
            p_.fillRect(box, fill);
        return true;
    }

    bool Clip(const Record& r) {
        const auto size = r.U32(8);
        if (!size) return false;
        if (*size == 0) {
            p_.setClipping(false);
            return true;
        }
        const auto region = RegionOf(r, 16, *size);
        if (!region) return false;
        // The region is in device units.
        p_.setClipRegion(mapping_.inverted().map(*region));
        return true;
    }

    bool Text(const Record& r) {
        const auto x = r.I32(36), y = r.I32(40);
        const auto n = r.U32(44), offset = r.U32(48);
        if (!x || !y || !n || !offset || *n > kMaxItems || !r.Has(*offset, std::uint64_t{*n} * 2))
            return false;
        QString text(static_cast<qsizetype>(*n), QChar());
        std::memcpy(text.data(), r.At(*offset), *n * 2);
        QFont font(font_.face.isEmpty() ? QStringLiteral("Liberation Sans") : font_.face);
        // Heights are in device units: the painter's scale makes pixels of them.
        font.setPixelSize(static_cast<int>(std::clamp(std::abs(std::int64_t{font_.height}),
                                                      std::int64_t{1}, std::int64_t{1} << 16)));
        // Rounds down to a whole hundred within 100 to 900: 650 becomes 600.
        font.setWeight(static_cast<QFont::Weight>(std::clamp(font_.weight / 100 * 100, 100, 900)));
        font.setItalic(font_.italic);
        font.setUnderline(font_.underline);
        font.setStrikeOut(font_.strikeOut);
        // The text's pen, offset and rotation must not reach later records, which draw with the
        // selected pen and the plain mapping.
        p_.save();
        p_.setFont(font);
        p_.setPen(textColor_);
        // Shifting first makes the text turn about its reference point. Qt turns clockwise for
        // positive angles, so an escapement of 900 becomes -90 and the text reads upwards.
        p_.translate(*x, *y);
        p_.rotate(-(font_.escapement / 10.0)); // in double: the lowest int has no negation
        const QFontMetricsF m(font);
        const double w = m.horizontalAdvance(text);
        // Centre is 6 and right is 2, so centre shares a bit with right and is tested first; a
        // width of 80 gives -40 or -80.
        const double dx = (align_ & 6) == 6 ? -w / 2 : (align_ & 2) ? -w : 0;
        // drawText places the baseline, so top alignment moves down by the ascent and bottom
        // alignment up by the descent. Baseline (24) contains the bottom bit (8) and comes first.
        const double dy = (align_ & 24) == 24 ? 0 : (align_ & 8) ? -m.descent() : m.ascent();
        p_.drawText(QPointF(dx, dy), text);
        p_.restore();
        return true;
    }

    // 24- and 32-bit bottom-up device-independent bitmaps.
    bool Bitmap(const Record& r) {
        const auto x = r.I32(24), y = r.I32(28), cx = r.I32(40), cy = r.I32(44);
        const auto offBmi = r.U32(48), offBits = r.U32(56), cbBits = r.U32(60);
        const auto w = r.I32(72), h = r.I32(76);
        if (!x || !y || !cx || !cy || !offBmi || !offBits || !cbBits || !w || !h) return false;
        const auto width = r.I32(*offBmi + 4), height = r.I32(*offBmi + 8);
        // An unusable bitmap header skips the picture and goes on; missing pixels, further down,
        // end the drawing.
        if (!width || !height || !r.Has(*offBmi + 14, 2)) return true;
        const int bits = static_cast<unsigned char>(r.At(*offBmi + 14)[0]);
        const std::int64_t iw = *width, ih = std::abs(static_cast<std::int64_t>(*height));
        if ((bits != 24 && bits != 32) || iw <= 0 || ih <= 0 || iw > kMaxPictureSide ||
            ih > kMaxPictureSide)
            return true;
        // Rows are padded to four bytes: 3 pixels of 24 bits take 9 bytes, stored as 12.
        const std::int64_t stride = (iw * bits / 8 + 3) & ~std::int64_t{3};
        if (!r.Has(*offBits, static_cast<std::uint64_t>(stride * ih)) ||
            static_cast<std::uint64_t>(stride * ih) > *cbBits)
            return false;
        QImage image(static_cast<int>(iw), static_cast<int>(ih), QImage::Format_RGB32);
        for (std::int64_t row = 0; row < ih; ++row) {
            // A positive height means the bottom row is stored first: of 10 rows, row 0 is read
            // from row 9.
            const std::int64_t from = *height > 0 ? ih - 1 - row : row;
            const auto* src =
                reinterpret_cast<const unsigned char*>(r.At(*offBits)) + from * stride;
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(row)));
            for (std::int64_t col = 0; col < iw; ++col) {
                const unsigned char* px = src + col * (bits / 8);
                // Stored as blue, green, red; a fourth byte is ignored.
                dst[col] = qRgb(px[2], px[1], px[0]);
            }
        }
        p_.drawImage(QRectF(*x, *y, *w, *h), image);
        return true;
    }

    QPainter& p_;
    double scale_;
    // mapping_ takes only invertible transforms and starts as the identity; Clip inverts it to
    // bring device regions into logical units.
    QTransform base_, mapping_;
    int mapMode_ = 1;
    QPointF windowOrg_, viewportOrg_, windowExt_{1, 1}, viewportExt_{1, 1};
    QPen pen_;
    std::map<std::uint32_t, Object> objects_;
    bool winding_ = false;
    std::uint32_t align_ = 0;
    QColor textColor_ = Qt::black;
    Font font_;
};

} // namespace

QImage RenderEmf(const QByteArray& bytes) {
    const auto size = static_cast<std::uint64_t>(bytes.size());
    // 88 bytes cover every header field read below, and the upper limit lets sizes fit in 32 bits.
    if (size < 88 || size > (1u << 30)) return {};
    const Record header(bytes.constData(), static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                               size, *Record(bytes.constData(), 8).U32(4))));
    const auto type = header.U32(0), signature = header.U32(40);
    const auto frame = header.Box(24);
    const auto deviceW = header.I32(72), mmW = header.I32(80);
    // An empty optional compares unequal to a value, so a field that could not be read also ends
    // here.
    if (type != kHeader || signature != 0x464D4520u || !frame || !deviceW || !mmW) return {};
    // Device units per millimetre, and the frame (hundredths of a millimetre) in them.
    const double perMm = *deviceW > 0 && *mmW > 0 ? static_cast<double>(*deviceW) / *mmW : 100.0;
    // One is added because the frame's right and bottom edges are inclusive. At 10 units per mm a
    // width of 2540 becomes 254.1 units.
    const QRectF area(frame->left() * perMm / 100, frame->top() * perMm / 100,
                      (frame->width() + 1) * perMm / 100, (frame->height() + 1) * perMm / 100);
    double scale = kPixelsPerMm / perMm;
    if (area.width() <= 0 || area.height() <= 0) return {};
    // One factor for both axes keeps the proportions while neither side passes the limit.
    scale = std::min({scale, kMaxPictureSide / area.width(), kMaxPictureSide / area.height()});
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(area.width() * scale))),
                       std::max(1, static_cast<int>(std::ceil(area.height() * scale))));
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Puts the frame's top left corner at pixel (0, 0). This has to precede the Player, which
    // reads the transform.
    painter.setTransform(QTransform::fromScale(scale, scale).translate(-area.left(), -area.top()));
    Player player(painter, scale);
    std::uint64_t at = 0;
    while (at + 8 <= size) {
        const Record head(bytes.constData() + at, 8);
        const std::uint32_t kind = *head.U32(0), length = *head.U32(4);
        // A length of 0 would hold the loop in place, and one past the end would read outside the
        // bytes.
        if (length < 8 || length % 4 != 0 || length > size - at) break;
        if (kind == kEof) break;
        if (!player.Play(kind, Record(bytes.constData() + at, length))) break;
        at += length;
    }
    return image;
}

} // namespace vesk::win::qt
