#include "spatial/maphost/qt/map_painter.h"

#include "platform/gdi/marker_face.h"
#include "platform/text/utf.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace vesk::maphost::qt {
namespace {

QColor Colour(unsigned rgb) {
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

QColor SymbolColour(const gis::Symbol& s) {
    return QColor(int(s.color & 0xFF), int((s.color >> 8) & 0xFF), int((s.color >> 16) & 0xFF));
}

// A marker's shapes at a pixel, in its own colours or all in one (a selection): a layered
// marker's last layer first, so that its first lies on top.
class MarkerPainter {
  public:
    explicit MarkerPainter(QPainter& painter) : painter_(painter) {}

    void Paint(const gis::Symbol& m, QPointF at, const QColor* colour, double grow) {
        if (m.kind == gis::SymbolKind::LayeredMarker) {
            for (auto it = m.layers.rbegin(); it != m.layers.rend(); ++it)
                if (it->has_color || colour != nullptr) Paint(*it, at, colour, grow);
            return;
        }
        if (!m.has_color && colour == nullptr) return;
        const QColor fill = colour != nullptr ? *colour : SymbolColour(m);
        // Offsets and turns are the map's: y up, counter-clockwise.
        const QPointF centre(at.x() + m.x_offset, at.y() - m.y_offset);
        QTransform place;
        place.translate(centre.x(), centre.y());
        place.rotate(-m.angle);
        const double size = m.size + 2 * grow;
        switch (m.kind) {
        case gis::SymbolKind::StyleMarker:
            return Fill(gdi::StyleMarkerCharacter(m.style).shape, centre, place, m.angle != 0, size,
                        fill);
        case gis::SymbolKind::TriangleMarker: {
            const double l = m.length / 2 + grow, w = m.width / 2 + grow;
            return Polygon(place.map(QPolygonF({{-l, w}, {l, 0}, {-l, -w}})), fill);
        }
        case gis::SymbolKind::CharacterMarker:
            return Character(m, place, grow, fill);
        default:
            return Fill(gdi::MarkerShape::Square, centre, place, m.angle != 0, size, fill);
        }
    }

    // The painter's pen or brush was changed by someone else.
    void Forget() { filling_ = false; }

  private:
    // Made once per painting, not once per marker.
    const std::vector<gdi::MarkerPolygon>& Outline(gdi::MarkerShape shape) {
        auto& kept = outlines_[static_cast<std::size_t>(shape)];
        if (!kept) kept = gdi::MarkerOutline(shape);
        return *kept;
    }

    // Most markers in a row share their colour: the pen and brush change only with it.
    void Polygon(const QPolygonF& polygon, const QColor& fill) {
        if (!filling_ || fill != brush_) {
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(fill);
            brush_ = fill;
            filling_ = true;
        }
        painter_.drawPolygon(polygon);
    }

    void Fill(gdi::MarkerShape shape, QPointF centre, const QTransform& place, bool turned,
              double size, const QColor& fill) {
        if (shape == gdi::MarkerShape::Square && !turned) {
            painter_.fillRect(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size),
                              fill);
            return;
        }
        if (!turned) {
            const QImage& sprite = Sprite(shape, size, fill);
            painter_.drawImage(centre - QPointF(sprite.width() / 2.0, sprite.height() / 2.0),
                               sprite);
            return;
        }
        for (const gdi::MarkerPolygon& ring : Outline(shape)) {
            ring_.resize(static_cast<qsizetype>(ring.size()));
            for (std::size_t i = 0; i < ring.size(); ++i)
                ring_[static_cast<qsizetype>(i)] =
                    place.map(QPointF(ring[i].first * size, -ring[i].second * size));
            Polygon(ring_, fill);
        }
    }

    // An upright shape drawn once per size and colour, then copied to each of its places: a
    // map's worth of polygons would take several times as long as copying them.
    const QImage& Sprite(gdi::MarkerShape shape, double size, const QColor& fill) {
        const bool smooth = painter_.testRenderHint(QPainter::Antialiasing);
        const auto key =
            std::make_tuple(static_cast<int>(shape), std::lround(size * 8), fill.rgba(), smooth);
        if (const auto it = sprites_.find(key); it != sprites_.end()) return it->second;
        const int side = static_cast<int>(std::ceil(size)) + 2;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter paint(&image);
        paint.setRenderHint(QPainter::Antialiasing, smooth);
        paint.setPen(Qt::NoPen);
        paint.setBrush(fill);
        for (const gdi::MarkerPolygon& ring : Outline(shape)) {
            QPolygonF polygon;
            for (const auto& [x, y] : ring)
                polygon << QPointF(side / 2.0 + x * size, side / 2.0 - y * size);
            paint.drawPolygon(polygon);
        }
        paint.end();
        return sprites_.emplace(key, std::move(image)).first->second;
    }

    // The character of the marker's font, its cell centred on the point.
    void Character(const gis::Symbol& m, const QTransform& place, double grow, const QColor& fill) {
        const std::u16string text = m.code > 0 && m.code < 256
                                        ? text::FromWindows1252(std::string(1, char(m.code)))
                                        : std::u16string();
        if (text.empty() || m.size + 2 * grow < 1) return;
        QFont font(QString::fromStdString(m.font));
        font.setPixelSize(std::max(1, int(std::lround(m.size + 2 * grow))));
        const QString glyph = QString::fromUtf16(text.data(), qsizetype(text.size()));
        const QRectF box = QFontMetricsF(font).tightBoundingRect(glyph);
        painter_.save();
        painter_.setTransform(place, true);
        painter_.setFont(font);
        painter_.setPen(fill);
        painter_.drawText(-box.center(), glyph);
        painter_.restore();
        filling_ = false;
    }

    QPainter& painter_;
    QPolygonF ring_;
    std::array<std::optional<std::vector<gdi::MarkerPolygon>>, 6> outlines_;
    bool filling_ = false; // the pen is off and the brush is brush_
    QColor brush_;
    std::map<std::tuple<int, long, QRgb, bool>, QImage> sprites_;
};

// Draws items one after another, changing the pen only when the colour or width changes
// (a layer's features mostly share them).
class ItemPainter {
  public:
    ItemPainter(QPainter& painter, const Application& app)
        : painter_(painter), app_(app), markers_(painter) {}

    void Paint(const DrawnFeature& item, unsigned rgb, double grow, bool own = true) {
        const MapView& view = app_.View();
        const auto& points = app_.Drawing().Points();
        if (rgb != rgb_) {
            rgb_ = rgb;
            colour_ = Colour(rgb);
            width_ = -1;
        }
        if (!item.line) {
            const PixelPoint p = view.ToPixel(points[item.first]);
            width_ = -1; // a marker leaves its own pen
            if (item.marker != nullptr) {
                markers_.Paint(*item.marker, QPointF(p.x, p.y), own ? nullptr : &colour_, grow);
                return;
            }
            const double half = item.size / 2 + grow;
            painter_.fillRect(QRectF(p.x - half, p.y - half, 2 * half, 2 * half), colour_);
            return;
        }
        const double width = item.size + 2 * grow;
        if (width != width_) {
            width_ = width;
            QPen pen(colour_, width);
            pen.setCapStyle(Qt::FlatCap);
            painter_.setPen(pen);
            painter_.setBrush(Qt::NoBrush);
            markers_.Forget();
        }
        line_.resize(static_cast<int>(item.count));
        for (std::uint32_t k = 0; k < item.count; ++k) {
            const PixelPoint p = view.ToPixel(points[item.first + k]);
            line_[static_cast<int>(k)] = QPointF(p.x, p.y);
        }
        painter_.drawPolyline(line_);
    }

  private:
    QPainter& painter_;
    const Application& app_;
    MarkerPainter markers_;
    QPolygonF line_;
    QColor colour_;
    unsigned rgb_ = ~0u;
    double width_ = -1;
};

constexpr std::size_t kSmoothItems = 20000;

} // namespace

void PaintMap(QPainter& painter, const Application& app) {
    const MapView& view = app.View();
    painter.fillRect(QRectF(0, 0, view.Width(), view.Height()), Colour(kBackgroundRgb));
    const DrawList& drawing = app.Drawing();
    const auto& items = drawing.Items();
    // Only what lies in the window, found through the drawing's grid, in drawing order.
    const gis::Envelope visible = view.Visible();
    const bool all = !drawing.Bounds().IsEmpty() && visible.xmin <= drawing.Bounds().xmin &&
                     visible.ymin <= drawing.Bounds().ymin &&
                     visible.xmax >= drawing.Bounds().xmax && visible.ymax >= drawing.Bounds().ymax;
    std::vector<std::uint32_t> shown;
    if (!all) shown = drawing.Near(visible);
    // Smooth edges, but not for a whole network's worth of features, which would take too long.
    const std::size_t count = all ? items.size() : shown.size();
    painter.setRenderHint(QPainter::Antialiasing, count <= kSmoothItems);
    ItemPainter paint(painter, app);
    if (all)
        for (const DrawnFeature& item : items)
            paint.Paint(item, item.rgb, 0);
    else
        for (const std::uint32_t i : shown)
            paint.Paint(items[i], items[i].rgb, 0);
}

void PaintMarker(QPainter& painter, const gis::Symbol& marker, const QPointF& at,
                 const QColor* colour, double grow) {
    MarkerPainter(painter).Paint(marker, at, colour, grow);
}

void PaintSelection(QPainter& painter, const Application& app) {
    ItemPainter paint(painter, app);
    for (const std::uint32_t i : app.SelectedItems())
        paint.Paint(app.Drawing().Items()[i], kSelectionRgb, 1, false);
}

} // namespace vesk::maphost::qt
