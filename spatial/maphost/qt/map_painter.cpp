#include "spatial/maphost/qt/map_painter.h"

#include <QPainter>
#include <QPolygonF>
#include <vector>

namespace vesk::maphost::qt {
namespace {

QColor Colour(unsigned rgb) {
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

void PaintItem(QPainter& painter, const Application& app, const DrawnFeature& item,
               const QColor& colour, double grow, QPolygonF& line) {
    const MapView& view = app.View();
    const auto& points = app.Drawing().Points();
    if (!item.line) {
        const PixelPoint p = view.ToPixel(points[item.first]);
        const double half = item.size / 2 + grow;
        painter.fillRect(QRectF(p.x - half, p.y - half, 2 * half, 2 * half), colour);
        return;
    }
    line.resize(static_cast<int>(item.count));
    for (std::uint32_t k = 0; k < item.count; ++k) {
        const PixelPoint p = view.ToPixel(points[item.first + k]);
        line[static_cast<int>(k)] = QPointF(p.x, p.y);
    }
    QPen pen(colour, item.size + 2 * grow);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPolyline(line);
}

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
    QPolygonF line;
    QColor colour;
    unsigned last = ~0u;
    const auto paint = [&](std::uint32_t i) {
        const DrawnFeature& item = items[i];
        if (item.rgb != last) {
            colour = Colour(item.rgb);
            last = item.rgb;
        }
        PaintItem(painter, app, item, colour, 0, line);
    };
    if (all)
        for (std::uint32_t i = 0; i < items.size(); ++i)
            paint(i);
    else
        for (const std::uint32_t i : shown)
            paint(i);
}

void PaintSelection(QPainter& painter, const Application& app) {
    const QColor selection = Colour(kSelectionRgb);
    QPolygonF line;
    for (const std::uint32_t i : app.SelectedItems())
        PaintItem(painter, app, app.Drawing().Items()[i], selection, 1, line);
}

} // namespace vesk::maphost::qt
