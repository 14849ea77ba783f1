#include "spatial/maphost/qt/map_painter.h"

#include <QPainter>
#include <QPolygonF>
#include <vector>

namespace vesk::maphost::qt {
namespace {

QColor Colour(unsigned rgb) {
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// Draws items one after another, changing the pen only when the colour or width changes
// (a layer's features mostly share them).
class ItemPainter {
  public:
    ItemPainter(QPainter& painter, const Application& app) : painter_(painter), app_(app) {}

    void Paint(const DrawnFeature& item, unsigned rgb, double grow) {
        const MapView& view = app_.View();
        const auto& points = app_.Drawing().Points();
        if (rgb != rgb_) {
            rgb_ = rgb;
            colour_ = Colour(rgb);
            width_ = -1;
        }
        if (!item.line) {
            const PixelPoint p = view.ToPixel(points[item.first]);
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

void PaintSelection(QPainter& painter, const Application& app) {
    ItemPainter paint(painter, app);
    for (const std::uint32_t i : app.SelectedItems())
        paint.Paint(app.Drawing().Items()[i], kSelectionRgb, 1);
}

} // namespace vesk::maphost::qt
