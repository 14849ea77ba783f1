// Each window shows the form's controls as plain Qt widgets placed by the form's layout, hands
// the user's actions to the form's controls and shows the form again after each. The modal
// showing ends when the form is hidden by OK or Cancel; the close box is a cancel. Enter
// presses OK and Escape Cancel, unless the focused control takes the key.
//
// The forms' own Qt adapters live in each module that binds them; a host loads the document
// builders' module beside this one, so these windows keep to Qt's widgets.
#include "spatial/plugin/qt/plugin_windows.h"

#include "plug_in.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vesk::plugin {
namespace {

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 dots per inch

QString Q(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
std::u16string U(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QRect Pixels(const forms::Rect& r) {
    return {int(r.left / kTwipsPerPixel), int(r.top / kTwipsPerPixel),
            int(r.width / kTwipsPerPixel), int(r.height / kTwipsPerPixel)};
}

// An empty face leaves the choice to the font mapper: the application's own.
void ApplyFont(QWidget* widget, const DialogFont& font) {
    QFont f = widget->font();
    if (!font.face.empty()) f.setFamily(Q(font.face));
    f.setPointSizeF(font.size);
    widget->setFont(f);
}

QPushButton* Button(forms::Button& button, const char* name, QWidget* parent) {
    auto* widget = new QPushButton(Q(button.Caption()), parent);
    widget->setObjectName(name);
    widget->setGeometry(Pixels(button.Place()));
    QObject::connect(widget, &QPushButton::clicked, [&button] { button.UserClick(); });
    return widget;
}

// A dialog window whose Enter and Escape go to the form's buttons: the keys the focused
// control leaves reach the window.
class FormWindow final : public QDialog {
  public:
    std::function<void(bool ok)> key;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int k = event->key();
        if (key && (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape))
            return key(k != Qt::Key_Escape);
        QDialog::keyPressEvent(event);
    }
};

// Ends the modal showing once the form is hidden.
template <typename Form>
void RunModal(FormWindow& window, Form& form, const std::function<void()>& show) {
    window.key = [&](bool ok) {
        (ok ? form.ok : form.cancel).UserClick();
        show();
        if (!form.Shown()) window.done(0);
    };
    for (auto* button : window.findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        QObject::connect(button, &QPushButton::clicked, [&] {
            show();
            if (!form.Shown()) window.done(0);
        });
    }
    window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint);
    show();
    window.exec();
}

} // namespace

void ShowDocumentWindow(DocumentDialog& dialog) {
    if (QApplication::instance() == nullptr) return dialog.Close();
    const DocumentLayout layout = LayoutOf(dialog.Kind());
    FormWindow window;
    window.setObjectName(dialog.Kind() == DocumentDialogKind::Open ? "OpenDocumentDialog"
                                                                   : "NewDocumentDialog");
    window.setWindowTitle(Q(dialog.Title()));
    window.setFixedSize(Pixels(layout.client).size());
    ApplyFont(&window, dialog.font);
    (new QLabel(Q(dialog.TypeCaption()), &window))->setGeometry(Pixels(layout.type_caption));
    auto* type_box = new QComboBox(&window);
    type_box->setObjectName("cboTypeDoc");
    type_box->setEditable(true);
    type_box->setInsertPolicy(QComboBox::NoInsert);
    type_box->setGeometry(Pixels(layout.type_box));
    for (int i = 0; i < dialog.type_box.ListCount(); ++i)
        type_box->addItem(Q(dialog.type_box.List(i)));
    (new QLabel(Q(dialog.NameCaption()), &window))->setGeometry(Pixels(layout.name_caption));
    auto* name = new QLineEdit(&window);
    name->setObjectName("txtDocName");
    name->setGeometry(Pixels(layout.name));
    name->setReadOnly(dialog.name_box.Locked());
    (new QLabel(Q(dialog.ListCaption()), &window))->setGeometry(Pixels(layout.list_caption));
    auto* list = new QTableWidget(&window);
    list->setObjectName("lvwDocument");
    list->setGeometry(Pixels(layout.list));
    list->setColumnCount(2);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    QPushButton* ok = Button(dialog.ok, "cmdOk", &window);
    QPushButton* cancel = Button(dialog.cancel, "cmdCancel", &window);
    const std::vector<QWidget*> controls{type_box, name, list, ok, cancel};
    for (std::size_t i = 0; i < controls.size() && i < dialog.control_fonts.size(); ++i)
        ApplyFont(controls[i], dialog.control_fonts[i]);

    bool showing = false;
    const std::function<void()> show = [&] {
        showing = true;
        if (type_box->currentText() != Q(dialog.type_box.Text()))
            type_box->setEditText(Q(dialog.type_box.Text()));
        if (name->text() != Q(dialog.name_box.Text())) name->setText(Q(dialog.name_box.Text()));
        const forms::Grid& grid = dialog.list;
        list->setHorizontalHeaderLabels({Q(grid.TextMatrix(0, 0)), Q(grid.TextMatrix(0, 1))});
        list->setRowCount(grid.Rows() - 1);
        for (int r = 1; r < grid.Rows(); ++r)
            for (int c = 0; c < 2; ++c)
                list->setItem(r - 1, c, new QTableWidgetItem(Q(grid.TextMatrix(r, c))));
        ok->setEnabled(dialog.ok.Enabled());
        showing = false;
    };
    QObject::connect(type_box, &QComboBox::activated, [&](int index) {
        if (showing) return;
        dialog.type_box.UserSelect(index);
        show();
    });
    QObject::connect(type_box, &QComboBox::editTextChanged, [&](const QString& text) {
        if (showing || U(text) == dialog.type_box.Text()) return;
        dialog.type_box.UserType(U(text));
        show();
    });
    QObject::connect(name, &QLineEdit::textEdited, [&](const QString& text) {
        if (showing) return;
        dialog.name_box.SetText(U(text));
        show();
    });
    // A click in the list goes to the form's grid at the middle of that cell (the header is
    // the grid's first row); a double click then presses OK.
    auto click = [&](int row, int col, bool twice) {
        const forms::Rect cell = dialog.list.CellRect(row, col);
        const int x = cell.left + cell.width / 2, y = cell.top + cell.height / 2;
        dialog.list.UserClick(row, col, 1, 0, x, y);
        if (twice) dialog.list.UserDoubleClick(row, col, x, y);
        show();
        if (!dialog.Shown()) window.done(0);
    };
    QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked,
                     [&](int col) { click(0, col, false); });
    QObject::connect(list, &QTableWidget::cellClicked,
                     [&](int row, int col) { click(row + 1, col, false); });
    QObject::connect(list, &QTableWidget::cellDoubleClicked,
                     [&](int row, int col) { click(row + 1, col, true); });
    RunModal(window, dialog, show);
    if (dialog.Shown()) dialog.Close(); // the close box
}

void ShowChoiceWindow(ChoiceDialog& dialog) {
    if (QApplication::instance() == nullptr) return dialog.cancel.UserClick();
    const ChoiceLayout layout = LayoutOf(dialog.Form());
    FormWindow window;
    window.setObjectName("ChoiceDialog");
    window.setWindowTitle(Q(dialog.Title()));
    window.setFixedSize(Pixels(layout.client).size());
    ApplyFont(&window, dialog.font);
    auto* group = new QButtonGroup(&window);
    std::vector<QWidget*> controls;
    for (std::size_t i = 0; i < layout.options.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* option = new QRadioButton(Q(dialog.Text(index)), &window);
        option->setObjectName(QString("option%1").arg(index));
        option->setGeometry(Pixels(layout.options[i]));
        option->setToolTip(Q(dialog.Tip(index)));
        option->setChecked(dialog.options.Value(index));
        group->addButton(option, index);
        controls.push_back(option);
    }
    QObject::connect(group, &QButtonGroup::idClicked,
                     [&](int index) { dialog.options.UserClick(index); });
    controls.push_back(Button(dialog.ok, "cmdOk", &window));
    controls.push_back(Button(dialog.cancel, "cmdCancel", &window));
    for (std::size_t i = 0; i < controls.size() && i < dialog.control_fonts.size(); ++i)
        ApplyFont(controls[i], dialog.control_fonts[i]);
    RunModal(window, dialog, [] {});
    if (dialog.Shown()) dialog.cancel.UserClick(); // the close box
}

void ShowProgressWindow(ProgressModel* model) {
    static QWidget* window = nullptr;
    if (model == nullptr || QApplication::instance() == nullptr) {
        delete window;
        window = nullptr;
        return;
    }
    delete window;
    window = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    window->setObjectName("ProgressWindow");
    window->setWindowTitle("PallimorSchemaPlugIn");
    window->setFixedSize(360, 70);
    auto* message = new QLabel(window);
    message->setGeometry(8, 6, 344, 20);
    auto* gauge = new QProgressBar(window);
    gauge->setObjectName("pgpGauge");
    gauge->setGeometry(8, 34, 344, 24);
    auto show = [model, message, gauge] {
        message->setText(Q(model->Message()));
        gauge->setRange(model->MinRange(), model->MaxRange());
        gauge->setValue(model->Position());
    };
    model->changed = show;
    // The text shows at once, also inside a long loop on the user-interface thread.
    model->repaint = [] {
        window->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        window->repaint();
    };
    show();
    window->show();
}

void InstallQtWindows() {
    SetPlugInUi({ShowDocumentWindow, ShowChoiceWindow, ShowProgressWindow});
}

} // namespace vesk::plugin
