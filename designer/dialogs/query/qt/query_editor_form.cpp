/*
 * Shows a QueryEditor controller as a Qt dialog with a data source list, a table list, two preview
 * grids, the query text and a parameter grid. Most slots pass a user action to the controller and
 * then call Sync, which rebuilds the lists and grids from its state and ends with LayOut. LayOut
 * computes in twips and converts to pixels when it places the widgets. Sync keeps syncing_ set, so
 * that signals raised by its own refilling do not come back as user actions. Parameter cells are
 * edited through a temporary widget that OpenCellEditor puts into the grid.
 */
#include "designer/query/dialog_texts.h"
#include "designer/query/grid_geometry.h"
#include "designer/query/qt/data_forms.h"
#include "platform/forms/event_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>

namespace vesk::designer::query::qt {
namespace {

QString EditorQ(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

std::u16string EditorU(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<std::size_t>(s.size()));
}

// Each value is converted on its own and the division drops the remainder: a left of 100 twips
// becomes pixel 6.
void Place(QWidget* widget, const Rect& r) {
    widget->setGeometry(Pixels(r.left), Pixels(r.top), Pixels(r.width), Pixels(r.height));
}

} // namespace

// The form owns the widgets as their Qt parent, except for the cell editor, which belongs to the
// parameter grid.
struct QueryEditorForm::Widgets {
    QLabel* labelDataSource;
    QComboBox* sources;
    QPushButton* infoDataSource;
    QCheckBox* system;
    QLabel* labelTables;
    QListWidget* tables;
    QTableWidget* gridTables;
    QPushButton* tablesPrev;
    QPushButton* tablesNext;
    QLabel* labelQuery;
    QPushButton* allRecords;
    QPushButton* showResults;
    QPlainTextEdit* query;
    QLabel* labelParameters;
    QTableWidget* gridParameters;
    QTableWidget* gridQuery;
    QPushButton* queryPrev;
    QPushButton* queryNext;
    QPushButton* ok;
    QPushButton* cancel;
    QFrame* lines[3];
    // Null while no editor widget is open in the parameter grid.
    QWidget* cellEditor = nullptr;
};

QueryEditorForm::QueryEditorForm(QueryEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), w_(std::make_unique<Widgets>()) {
    setWindowTitle(EditorQ(DialogText(text_id::kQueryEditor)));
    setMinimumSize(Pixels(kMinWindowWidth), Pixels(kMinWindowHeight));
    // In twips: 9915 / 15 gives 661 pixels of width and 8325 / 15 gives 555 of height. The form is
    // still hidden, so Qt delays the resize event until it is shown, and resizeEvent then finds
    // the widgets created.
    resize(Pixels(9915), Pixels(8325));
    // Returns the pointer with its own type, so the result needs no cast.
    auto make = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    auto button = [&](const QString& text, const char* name) {
        return make(new QPushButton(text, this), name);
    };
    w_->labelDataSource = new QLabel(EditorQ(DialogText(text_id::kDataSource)), this);
    w_->sources = make(new QComboBox(this), "sources");
    w_->infoDataSource = button(QStringLiteral("..."), "infoDataSource");
    w_->system = make(new QCheckBox(EditorQ(DialogText(text_id::kSystemTables)), this), "system");
    w_->labelTables = new QLabel(EditorQ(DialogText(text_id::kTables)), this);
    w_->tables = make(new QListWidget(this), "tables");
    w_->gridTables = make(new QTableWidget(this), "gridTables");
    w_->tablesPrev = button(QStringLiteral("<"), "tablesPrev");
    w_->tablesNext = button(QStringLiteral(">"), "tablesNext");
    w_->labelQuery = new QLabel(EditorQ(DialogText(text_id::kQuery)), this);
    w_->allRecords = button(EditorQ(DialogText(text_id::kAllRecords)), "allRecords");
    w_->showResults = button(EditorQ(DialogText(text_id::kShowResults)), "showResults");
    w_->query = make(new QPlainTextEdit(this), "query");
    w_->labelParameters = new QLabel(EditorQ(DialogText(text_id::kParameters)), this);
    w_->gridParameters = make(new QTableWidget(this), "gridParameters");
    w_->gridQuery = make(new QTableWidget(this), "gridQuery");
    w_->queryPrev = button(QStringLiteral("<"), "queryPrev");
    w_->queryNext = button(QStringLiteral(">"), "queryNext");
    w_->ok = button(EditorQ(DialogText(text_id::kOK)), "ok");
    w_->cancel = button(EditorQ(DialogText(text_id::kCancel)), "cancel");
    w_->ok->setDefault(true);
    // The loop variable refers to the array element, so the new frame is stored in lines itself.
    for (QFrame*& line : w_->lines) {
        line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
    }
    // The grids carry their headings in ordinary rows, so Qt's own headers are hidden. Qt's cell
    // editing is off as well: parameter cells are edited through OpenCellEditor and the preview
    // grids only show data.
    for (QTableWidget* grid : {w_->gridTables, w_->gridQuery, w_->gridParameters}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->setVisible(false);
        grid->horizontalHeader()->setVisible(false);
    }
    // Set once: QTableWidget::clear keeps the row and column counts, so the three columns survive
    // each Sync.
    w_->gridParameters->setColumnCount(3);

    // Wraps a controller call as a slot that is ignored during Sync and followed by one. The
    // action is copied into the returned lambda, which outlives this call.
    auto after = [this](auto&& action) {
        return [this, action] {
            if (syncing_) return;
            forms::AnswerEvent(u"The dialog's command", action);
            Sync();
        };
    };
    // Sync clears and refills this combo box, which moves its index. Without the test that would
    // select another data source and enter Sync again from inside itself.
    connect(w_->sources, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (syncing_) return;
        editor_.SelectDataSource(index);
        Sync();
    });
    connect(w_->infoDataSource, &QPushButton::clicked, this,
            after([this] { editor_.EditDataSource(); }));
    connect(w_->system, &QCheckBox::clicked, this,
            after([this] { editor_.SetSystemTables(w_->system->isChecked()); }));
    // The same holds for the table list: clearing it changes the current row, which must not reach
    // SelectTable.
    connect(w_->tables, &QListWidget::currentRowChanged, this, [this](int row) {
        if (syncing_) return;
        editor_.SelectTable(row);
        Sync();
    });
    // The double-clicked row is already the current one, so the controller knows the table when
    // AllRecords builds its query.
    connect(w_->tables, &QListWidget::itemDoubleClicked, this,
            after([this] { editor_.AllRecords(); }));
    connect(w_->tablesPrev, &QPushButton::clicked, this,
            after([this] { editor_.PreviousTablesPage(); }));
    connect(w_->tablesNext, &QPushButton::clicked, this,
            after([this] { editor_.NextTablesPage(); }));
    connect(w_->allRecords, &QPushButton::clicked, this, after([this] { editor_.AllRecords(); }));
    connect(w_->showResults, &QPushButton::clicked, this, after([this] { editor_.ShowResults(); }));
    connect(w_->queryPrev, &QPushButton::clicked, this,
            after([this] { editor_.PreviousQueryPage(); }));
    connect(w_->queryNext, &QPushButton::clicked, this, after([this] { editor_.NextQueryPage(); }));
    // The user's typing only: the dialog's own setting of the text changes nothing.
    connect(w_->query, &QPlainTextEdit::textChanged, this, [this] {
        if (syncing_) return;
        editor_.QueryTextChanged(EditorU(w_->query->toPlainText()));
        // The new text may have gained its first parameter or lost its last, which shows or hides
        // the parameter grid and so changes the layout.
        syncing_ = true;
        LayOut();
        syncing_ = false;
        // QueryTextChanged passes the text through JoinQueryLines. When that altered it, Sync puts
        // the controller's version into the box.
        Sync();
    });
    connect(w_->gridParameters, &QTableWidget::cellClicked, this,
            [this](int row, int column) { OpenCellEditor(row, column); });
    connect(w_->ok, &QPushButton::clicked, this, [this] {
        // Takes over a value typed into an open cell without Return, so that Ok works with the
        // text on screen. ValidateEditor does nothing when the controller has already closed the
        // editor.
        if (w_->cellEditor != nullptr) editor_.ValidateEditor();
        if (editor_.Ok()) accept();
    });
    connect(w_->cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Places an editor widget over one parameter cell. Grid and controller number the rows alike, with
// the first parameter in row 1: a click on row 2, column 1 edits the textual flag of the second
// parameter.
void QueryEditorForm::OpenCellEditor(int row, int column) {
    // Row 0 of the grid is its heading row.
    if (row < 1) return;
    // Must come first: it sets the kind of editor from the column and loads the text that the code
    // below reads.
    editor_.EditCell(row, column);
    QWidget* cell = nullptr;
    if (editor_.CurrentEditor() == ParameterEditor::Value) {
        // Typing changes the controller's editor text, not the cell. The cell takes it when Return
        // calls EditorKey or when the OK button validates.
        auto* box = new QLineEdit(EditorQ(editor_.EditorText()));
        connect(box, &QLineEdit::textEdited, this,
                [this](const QString& t) { editor_.EditorText() = EditorU(t); });
        connect(box, &QLineEdit::returnPressed, this, [this] {
            editor_.EditorKey(13);
            Sync();
        });
        cell = box;
    } else {
        // A name can be typed freely or picked from the choices; the textual flag is limited to Y
        // and N.
        auto* list = new QComboBox;
        const bool names = editor_.CurrentEditor() == ParameterEditor::Name;
        list->setEditable(names);
        if (names)
            for (const auto& n : editor_.NameChoices())
                list->addItem(EditorQ(n));
        else
            list->addItems({QStringLiteral("Y"), QStringLiteral("N")});
        // Set before the signal is connected, so that loading the present text does not count as a
        // change and close the editor.
        list->setCurrentText(EditorQ(editor_.EditorText()));
        connect(list, &QComboBox::currentTextChanged, this, [this](const QString& t) {
            editor_.EditorText() = EditorU(t);
            editor_.ValidateEditor();
        });
        cell = list;
    }
    // The table takes ownership of the widget, which is why it was created without a parent.
    w_->gridParameters->setCellWidget(row, column, cell);
    w_->cellEditor = cell;
    cell->setFocus();
}

// Shows one preview page. Column 0 holds record numbers, row 0 the field names and row 1 their
// types, so records start at row 2: the first value of the first record goes to row 2, column 1.
void QueryEditorForm::FillGrid(QTableWidget& grid, const fields::PreviewPage& page,
                               int pageNumber) {
    grid.clear();
    const int fieldCount = static_cast<int>(page.names.size());
    grid.setColumnCount(fieldCount + 1);
    // Room for a full page of records plus the two heading rows. A page without fields gets no
    // rows at all.
    grid.setRowCount(fieldCount == 0 ? 0 : fields::kPageSize + 2);
    if (fieldCount == 0) return;
    for (int k = 0; k < fieldCount; ++k) {
        grid.setItem(0, k + 1,
                     new QTableWidgetItem(EditorQ(page.names[static_cast<std::size_t>(k)])));
        grid.setItem(1, k + 1,
                     new QTableWidgetItem(EditorQ(page.types[static_cast<std::size_t>(k)])));
    }
    // Numbers are written for a full page, even when fewer records were read.
    const std::int64_t first = fields::FirstRecordOf(pageNumber);
    for (int r = 0; r < fields::kPageSize; ++r)
        grid.setItem(r + 2, 0, new QTableWidgetItem(QString::number(first + r)));
    // A value that is absent gets no item, so its cell stays blank.
    for (std::size_t r = 0; r < page.rows.size(); ++r)
        for (std::size_t k = 0; k < page.rows[r].size(); ++k)
            if (page.rows[r][k])
                grid.setItem(static_cast<int>(r) + 2, static_cast<int>(k) + 1,
                             new QTableWidgetItem(EditorQ(*page.rows[r][k])));
    // SizePreviewColumns works in twips, so pixel widths are multiplied by 15 on the way in and
    // divided on the way out: 300 pixels go in as 4500. Its first width belongs to grid column 1,
    // because column 0 holds the record numbers.
    const auto widths = SizePreviewColumns(grid.width() * 15, grid.columnWidth(0) * 15, fieldCount);
    for (std::size_t k = 0; k < widths.size(); ++k)
        grid.setColumnWidth(static_cast<int>(k) + 1, Pixels(widths[k]));
}

// Rebuilds the widgets from the controller. The flag has to be set before the first clear, since
// clearing and selecting raise the signals that the slots listen to.
void QueryEditorForm::Sync() {
    syncing_ = true;
    w_->sources->clear();
    for (const auto& n : editor_.DataSourceNames())
        w_->sources->addItem(EditorQ(n));
    w_->sources->setCurrentIndex(editor_.DataSourceIndex());
    w_->system->setChecked(editor_.SystemTables());
    w_->tables->clear();
    for (const auto& t : editor_.Tables())
        w_->tables->addItem(EditorQ(t));
    w_->tables->setCurrentRow(editor_.TableIndex());
    FillGrid(*w_->gridTables, editor_.TablesPreview(), editor_.TablesPage());
    FillGrid(*w_->gridQuery, editor_.QueryPreview(), editor_.QueryPage());
    // Replacing the text resets the cursor and the undo history, so it is done only when the texts
    // differ.
    if (EditorU(w_->query->toPlainText()) != editor_.QueryText())
        w_->query->setPlainText(EditorQ(editor_.QueryText()));
    const auto& rows = editor_.Parameters();
    // Clearing the grid below also releases the editor widget in it, so the pointer is dropped
    // first.
    w_->cellEditor = nullptr;
    w_->gridParameters->clear();
    w_->gridParameters->setRowCount(static_cast<int>(rows.size()) + 1);
    w_->gridParameters->setItem(0, 0, new QTableWidgetItem(EditorQ(DialogText(text_id::kName))));
    w_->gridParameters->setItem(0, 1, new QTableWidgetItem(EditorQ(DialogText(text_id::kTextual))));
    w_->gridParameters->setItem(
        0, 2, new QTableWidgetItem(EditorQ(DialogText(text_id::kValueForTesting))));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row 0 is the heading, so the parameter at index 0 goes to row 1.
        const int r = static_cast<int>(i) + 1;
        w_->gridParameters->setItem(r, 0, new QTableWidgetItem(EditorQ(rows[i].name)));
        w_->gridParameters->setItem(r, 1, new QTableWidgetItem(EditorQ(rows[i].textual)));
        w_->gridParameters->setItem(r, 2, new QTableWidgetItem(EditorQ(rows[i].test)));
    }
    const bool shown = editor_.ParametersShown();
    w_->gridParameters->setVisible(shown);
    w_->labelParameters->setVisible(shown);
    // Comes after the controller's state has settled, because the layout depends on whether
    // parameters are shown.
    LayOut();
    syncing_ = false;
}

void QueryEditorForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

// Gives LayOutQueryEditor the window size in twips and places the widgets by its result. The combo
// box reports its preferred height, which depends on the style and font, so that the layout can
// allow for it.
void QueryEditorForm::LayOut() {
    const QueryEditorLayout l =
        LayOutQueryEditor(width() * 15, height() * 15, editor_.ParametersShown(),
                          w_->sources->sizeHint().height() * 15);
    Place(w_->labelDataSource, l.labelDataSource);
    Place(w_->sources, l.comboDataSources);
    Place(w_->infoDataSource, l.btnInfoDataSource);
    Place(w_->system, l.checkSystem);
    Place(w_->labelTables, l.labelTables);
    Place(w_->tables, l.listTables);
    Place(w_->gridTables, l.gridTables);
    Place(w_->tablesPrev, l.btnTablesPrev);
    Place(w_->tablesNext, l.btnTablesNext);
    Place(w_->labelQuery, l.labelQuery);
    Place(w_->allRecords, l.btnAllRecords);
    Place(w_->showResults, l.btnShowResults);
    Place(w_->query, l.textQuery);
    Place(w_->labelParameters, l.labelParameters);
    Place(w_->gridParameters, l.gridParameters);
    Place(w_->gridQuery, l.gridQuery);
    Place(w_->queryPrev, l.btnQueryPrev);
    Place(w_->queryNext, l.btnQueryNext);
    Place(w_->ok, l.btnOK);
    Place(w_->cancel, l.btnCancel);
    for (int i = 0; i < 3; ++i)
        w_->lines[i]->setGeometry(Pixels(l.lines[i].left), Pixels(l.lines[i].y),
                                  Pixels(l.lines[i].right - l.lines[i].left), 2);
}

QueryEditorForm::~QueryEditorForm() = default;

} // namespace vesk::designer::query::qt
