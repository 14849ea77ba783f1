// The property grid on a QTableWidget. The model holds the cells; the widget shows them and
// hands the user's clicks, keys and scrolls back as the model's user actions, so code that
// moves the current cell raises no cell events. The click runs on release: a press only takes
// the focus, so an open editor validates before the current cell changes.
#pragma once

#include <QTableWidget>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/forms/grid.h"

namespace vesk::forms::qt {

class GridWidget final : public QTableWidget, private GridView {
  public:
    explicit GridWidget(Grid& grid, QWidget* parent = nullptr);
    ~GridWidget() override;

    Grid& Model() const { return grid_; }
    // The cell's place in the widget's pixels.
    QRect CellPixels(int row, int col);
    // Shows what the model changed since the loop last ran.
    void Flush();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Answer(std::u16string_view event, int row, const std::function<void()>& answer);
    void ShapeChanged() override;
    void CellChanged(int row, int col) override;
    void CurrentChanged() override;
    void TopRowChanged() override;
    void ColWidthChanged(int col) override;
    void VisibleChanged() override;
    void ShowCell(int row, int col);
    void ScheduleFlush();
    bool CellUnder(const QPoint& pos, int& row, int& col) const;

    Grid& grid_;
    bool updating_ = false;
    bool flushScheduled_ = false;
    bool shapePending_ = false;
    std::vector<std::pair<int, int>> dirty_;
    QBrush fixedBrush_;
    QFont boldFont_;
};

} // namespace vesk::forms::qt
