#include "platform/forms/qt_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/forms/buttons.h"
#include "platform/forms/keys.h"
#include "platform/forms/qt_convert.h"

namespace vesk::forms::qt {
namespace {

int ButtonOf(Qt::MouseButton button) {
    return button == Qt::RightButton ? kRightButton : button == Qt::LeftButton ? kLeftButton : 4;
}

Qt::Alignment AlignmentOf(int code) {
    switch (code) {
    case kAlignLeftCenter:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case kAlignRightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

GridWidget::GridWidget(Grid& grid, QWidget* parent) : QTableWidget(parent), grid_(grid) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(Px(this, Grid::kRowHeight));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!updating_) grid_.UserScroll(std::max(value, grid_.FixedRows()));
    });
    grid_.SetView(this);
    ShapeChanged();
}

GridWidget::~GridWidget() {
    grid_.SetView(nullptr);
}

void GridWidget::ShowCell(int row, int col) {
    QTableWidgetItem* cell = item(row, col);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        setItem(row, col, cell);
    }
    const bool fixed = row < grid_.FixedRows() || col < grid_.FixedCols();
    cell->setText(Q(grid_.TextMatrix(row, col)));
    QFont font = this->font();
    font.setBold(grid_.BoldAt(row, col));
    cell->setFont(font);
    cell->setTextAlignment(AlignmentOf(grid_.AlignmentAt(row, col)));
    // Fixed cells are captions: never current, never selected.
    cell->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    const std::int32_t back = grid_.BackColorAt(row, col);
    if (back >= 0) {
        const Rgb rgb = RgbOf(back);
        cell->setBackground(QColor(rgb.red, rgb.green, rgb.blue));
    } else {
        cell->setBackground(fixed ? palette().button() : QBrush());
    }
}

void GridWidget::ShapeChanged() {
    updating_ = true;
    setRowCount(grid_.Rows());
    setColumnCount(grid_.Cols());
    for (int r = 0; r < grid_.Rows(); ++r)
        for (int c = 0; c < grid_.Cols(); ++c)
            ShowCell(r, c);
    for (int c = 0; c < grid_.Cols(); ++c)
        setColumnWidth(c, Px(this, grid_.ColWidth(c)));
    updating_ = false;
    CurrentChanged();
    TopRowChanged();
}

void GridWidget::CellChanged(int row, int col) {
    updating_ = true;
    ShowCell(row, col);
    updating_ = false;
}

void GridWidget::CurrentChanged() {
    if (grid_.Rows() == 0 || grid_.Cols() == 0) return;
    updating_ = true;
    const QSignalBlocker block(this);
    setCurrentCell(grid_.Row(), grid_.Col());
    updating_ = false;
}

void GridWidget::TopRowChanged() {
    updating_ = true;
    const int top = grid_.TopRow();
    verticalScrollBar()->setValue(top <= grid_.FixedRows() ? 0 : top);
    updating_ = false;
}

void GridWidget::ColWidthChanged(int col) {
    setColumnWidth(col, Px(this, grid_.ColWidth(col)));
}

void GridWidget::VisibleChanged() {
    setVisible(grid_.Visible());
}

bool GridWidget::CellUnder(const QPoint& pos, int& row, int& col) const {
    const QModelIndex index = indexAt(viewport()->mapFrom(this, pos));
    if (!index.isValid()) return false;
    row = index.row();
    col = index.column();
    return true;
}

QRect GridWidget::CellPixels(int row, int col) const {
    const QRect inViewport = visualRect(model()->index(row, col));
    return QRect(viewport()->mapTo(this, inViewport.topLeft()), inViewport.size());
}

void GridWidget::mousePressEvent(QMouseEvent* event) {
    // Only the focus moves on a press, so an open editor validates first.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
    int row = 0;
    int col = 0;
    const QPoint pos = viewport()->mapTo(this, event->position().toPoint());
    if (!CellUnder(pos, row, col)) return;
    grid_.UserClick(row, col, ButtonOf(event->button()), ShiftOf(event->modifiers()),
                    Twips(this, pos.x()), Twips(this, pos.y()));
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    int row = 0;
    int col = 0;
    const QPoint pos = viewport()->mapTo(this, event->position().toPoint());
    if (event->button() != Qt::LeftButton || !CellUnder(pos, row, col)) return;
    grid_.UserDoubleClick(row, col, Twips(this, pos.x()), Twips(this, pos.y()));
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        grid_.UserKeyDown(KeyCodeOf(event));
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QTableWidget::keyPressEvent(event);
        return;
    default:
        break;
    }
    int ascii = KeyAsciiOf(event);
    if (ascii != 0) grid_.UserKeyPress(ascii);
}

void GridWidget::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    grid_.SetClientSize(Twips(this, viewport()->width()), Twips(this, viewport()->height()));
}

} // namespace vesk::forms::qt
