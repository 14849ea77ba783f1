#include "platform/forms/qt_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "platform/forms/buttons.h"
#include "platform/forms/event_guard.h"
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
        if (!updating_)
            AnswerEvent(u"Scrolling the grid",
                        [this, value] { grid_.UserScroll(value + grid_.FixedRows()); });
    });
    grid_.SetView(this);
    shapePending_ = true;
    Flush();
}

GridWidget::~GridWidget() {
    grid_.SetView(nullptr);
}

// A new item gets what differs from an item's defaults before it joins the table; an item
// already there gets only what changed, since each change repaints it.
void GridWidget::ShowCell(int row, int col) {
    QTableWidgetItem* cell = item(row, col);
    const bool fixed = row < grid_.FixedRows() || col < grid_.FixedCols();
    const std::u16string& text = grid_.TextMatrix(row, col);
    const bool bold = grid_.BoldAt(row, col);
    const Qt::Alignment alignment = AlignmentOf(grid_.AlignmentAt(row, col));
    const std::int32_t back = grid_.BackColorAt(row, col);
    const Qt::ItemFlags flags =
        fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    QBrush brush = fixed ? fixedBrush_ : QBrush();
    if (back >= 0) {
        const Rgb rgb = RgbOf(back);
        brush = QColor(rgb.red, rgb.green, rgb.blue);
    }
    if (cell == nullptr) {
        // A blank value cell needs no item until something shows in it.
        if (!fixed && text.empty() && !bold && grid_.AlignmentAt(row, col) == kAlignGeneral &&
            back < 0)
            return;
        cell = new QTableWidgetItem(Q(text));
        if (bold) cell->setFont(boldFont_);
        cell->setTextAlignment(alignment);
        cell->setFlags(flags);
        if (brush.style() != Qt::NoBrush) cell->setBackground(brush);
        setItem(row, col, cell);
        return;
    }
    const QString shown = Q(text);
    if (cell->text() != shown) cell->setText(shown);
    if (cell->font().bold() != bold) cell->setFont(bold ? boldFont_ : font());
    if (cell->textAlignment() != static_cast<int>(alignment)) cell->setTextAlignment(alignment);
    if (cell->flags() != flags) cell->setFlags(flags);
    if (cell->background() != brush) cell->setBackground(brush);
}

// Code often writes a whole page a cell at a time, and walks the current cell over it to format
// it: the widget catches up once, when the loop next runs, or at once before the user acts.
void GridWidget::ScheduleFlush() {
    if (flushScheduled_) return;
    flushScheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Flush(); }, Qt::QueuedConnection);
}

void GridWidget::Flush() {
    flushScheduled_ = false;
    updating_ = true;
    if (shapePending_) {
        shapePending_ = false;
        dirty_.clear();
        fixedBrush_ = palette().button();
        boldFont_ = font();
        boldFont_.setBold(true);
        // New items, each made whole before it joins, cost less than changing the old ones.
        clearContents();
        setRowCount(grid_.Rows());
        setColumnCount(grid_.Cols());
        for (int r = 0; r < grid_.Rows(); ++r)
            for (int c = 0; c < grid_.Cols(); ++c)
                ShowCell(r, c);
        for (int c = 0; c < grid_.Cols(); ++c)
            setColumnWidth(c, Px(this, grid_.ColWidth(c)));
    } else {
        for (const auto& [row, col] : dirty_)
            if (row < grid_.Rows() && col < grid_.Cols()) ShowCell(row, col);
        dirty_.clear();
    }
    if (grid_.Rows() > 0 && grid_.Cols() > 0 &&
        (currentRow() != grid_.Row() || currentColumn() != grid_.Col())) {
        const QSignalBlocker block(this);
        setCurrentCell(grid_.Row(), grid_.Col());
    }
    // The fixed rows scroll with the others on the widget: it scrolls by the rows above the top
    // one that are not fixed, so every row from the top one down lies where the model says.
    verticalScrollBar()->setValue(std::max(grid_.TopRow() - grid_.FixedRows(), 0));
    updating_ = false;
}

void GridWidget::ShapeChanged() {
    shapePending_ = true;
    ScheduleFlush();
}

void GridWidget::CellChanged(int row, int col) {
    if (!shapePending_) dirty_.emplace_back(row, col);
    ScheduleFlush();
}

void GridWidget::CurrentChanged() {
    ScheduleFlush();
}

void GridWidget::TopRowChanged() {
    ScheduleFlush();
}

void GridWidget::ColWidthChanged(int col) {
    if (shapePending_ || col >= columnCount()) return ScheduleFlush();
    setColumnWidth(col, Px(this, grid_.ColWidth(col)));
}

void GridWidget::VisibleChanged() {
    setVisible(grid_.Visible());
}

// What a row's event names when its answer fails: the event and the row's first cell.
void GridWidget::Answer(std::u16string_view event, int row, const std::function<void()>& answer) {
    std::u16string what(event);
    if (row >= 0 && row < grid_.Rows() && grid_.Cols() > 0 && !grid_.TextMatrix(row, 0).empty())
        what += u" the row \"" + grid_.TextMatrix(row, 0) + u"\"";
    else
        what += u" the grid";
    AnswerEvent(what, answer);
}

bool GridWidget::CellUnder(const QPoint& pos, int& row, int& col) const {
    const QModelIndex index = indexAt(viewport()->mapFrom(this, pos));
    if (!index.isValid()) return false;
    row = index.row();
    col = index.column();
    return true;
}

QRect GridWidget::CellPixels(int row, int col) {
    Flush();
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
    Answer(u"The click on", row, [&] {
        grid_.UserClick(row, col, ButtonOf(event->button()), ShiftOf(event->modifiers()),
                        Twips(this, pos.x()), Twips(this, pos.y()));
    });
    Flush();
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    int row = 0;
    int col = 0;
    const QPoint pos = viewport()->mapTo(this, event->position().toPoint());
    if (event->button() != Qt::LeftButton || !CellUnder(pos, row, col)) return;
    Answer(u"The double click on", row,
           [&] { grid_.UserDoubleClick(row, col, Twips(this, pos.x()), Twips(this, pos.y())); });
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        Answer(u"The key on", grid_.Row(), [&] { grid_.UserKeyDown(KeyCodeOf(event)); });
        Flush();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QTableWidget::keyPressEvent(event);
        return;
    default:
        break;
    }
    int ascii = KeyAsciiOf(event);
    if (ascii != 0) Answer(u"The key on", grid_.Row(), [&] { grid_.UserKeyPress(ascii); });
}

void GridWidget::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    grid_.SetClientSize(Twips(this, viewport()->width()), Twips(this, viewport()->height()));
}

} // namespace vesk::forms::qt
