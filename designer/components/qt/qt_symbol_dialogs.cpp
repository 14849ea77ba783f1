/*
 * Shows the symbol browser as a modal dialog and the symbol editor as a free window, each with a
 * picture the engine draws. An EngineBox gives the engine a host window to adopt, and a Preview or
 * EnginePicture draws into it by window number. Choices and edits go straight to the browsing or
 * editing object, and the widgets then show that object's state. Pictures must be detached before
 * their box deletes the engine window.
 */
#include "designer/components/qt_symbol_dialogs.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <fstream>

#include "designer/components/symbol_extent.h"
#include "platform/forms/qt_convert.h"
#include "platform/win/host.h"
#include "platform/win/qt_host.h"
#include "vesk/vesk.h"

namespace vesk::designer::qt {

using forms::qt::Q;

EngineBox::EngineBox(win::QtHost& host, int width, int height, QWidget* parent) : QWidget(parent) {
    setFixedSize(width, height);
    const win::Hwnd hwnd = host.CreateHostWindow(this, width, height);
    if (hwnd != 0) window_ = FCreateWindow(0, FExternalWindow, hwnd, 0);
}

EngineBox::EngineBox(int width, int height, QWidget* parent) : QWidget(parent) {
    setFixedSize(width, height);
    // With no host installed, or one of another kind, the cast gives null and window_ stays 0,
    // which the pictures take as detached.
    if (auto* host = dynamic_cast<win::QtHost*>(win::GetHostSink())) {
        const win::Hwnd hwnd = host->CreateHostWindow(this, width, height);
        if (hwnd != 0) window_ = FCreateWindow(0, FExternalWindow, hwnd, 0);
    }
}

EngineBox::~EngineBox() {
    if (window_ != 0) FDeleteWindow(window_);
}

SymbolBrowserDialog::SymbolBrowserDialog(win::QtHost& host, SymbolStore& store,
                                         SymbolBrowsing& browsing, QWidget* parent)
    : QDialog(parent), browsing_(browsing), preview_(store) {
    setWindowTitle(QStringLiteral("Symbols"));
    list_ = new QListWidget(this);
    for (const std::u16string& name : browsing_.Names())
        list_->addItem(Q(name));
    auto* box = new EngineBox(host, 160, 160, this);
    // preview_ is a member and the box a child widget, so on destruction the preview detaches
    // before QWidget deletes the box and its engine window.
    preview_.AttachWindow(box->Window());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addWidget(list_);
    row->addWidget(box);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    auto follow = [this, ok](int row) {
        browsing_.Select(row);
        ok->setEnabled(browsing_.Selected() >= 0);
        preview_.ShowSymbol(browsing_.Chosen());
    };
    connect(list_, &QListWidget::currentRowChanged, this, follow);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    list_->setCurrentRow(browsing_.Selected());
    // setCurrentRow signals only a change of row. With nothing selected the row is already -1 and
    // no signal comes, so this call sets the OK button and picture; otherwise it just repeats the
    // same state.
    follow(browsing_.Selected());
}

SymbolEditorWindow::SymbolEditorWindow(win::QtHost& host, SymbolStore&,
                                       std::shared_ptr<SymbolEditing> editing)
    : editing_(std::move(editing)) {
    // Edit keeps no pointer to the window, so closing it has to delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Q(u"Symbol " + editing_->Name()));
    text_ = new QPlainTextEdit(this);
    text_->setPlainText(QString::fromStdString(editing_->Text()));
    box_ = new EngineBox(host, 200, 200, this);
    picture_.Attach(box_->Window());
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    save_ = new QPushButton(QStringLiteral("Save"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    auto* right = new QVBoxLayout;
    right->addWidget(box_);
    right->addStretch();
    right->addWidget(save_);
    right->addWidget(close);
    auto* row = new QHBoxLayout;
    row->addWidget(text_, 1);
    row->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(status_);
    // Connected after the text is first filled in, so loading the symbol does not count as an
    // edit.
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        editing_->SetText(text_->toPlainText().toStdString());
        ShowText();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        editing_->Save();
        status_->setText(QString::fromStdString(editing_->Message()));
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 320);
    ShowText();
}

SymbolEditorWindow::~SymbolEditorWindow() {
    // The child widgets are deleted after this body, so the picture still has its engine window
    // here.
    picture_.Attach(0);
    // Covers a window destroyed without a close event. After an ordinary close this is the second
    // call, so Close has to bear being called twice.
    editing_->Close();
}

void SymbolEditorWindow::closeEvent(QCloseEvent* event) {
    editing_->Close();
    event->accept();
}

// The live picture: the text as it stands when it reads, else the last one that did.
void SymbolEditorWindow::ShowText() {
    const auto& problem = editing_->Problem();
    status_->setText(problem ? QString::fromStdString(*problem) : QString());
    save_->setEnabled(true);
    if (problem || !scratch_.isValid()) return;
    const auto box = SymbolExtent(editing_->Text());
    // Text that reads but places no point empties the picture, while text that does not read
    // leaves the last one standing.
    if (!box) return picture_.Clear();
    const std::string file = scratch_.filePath(QStringLiteral("preview.cgm")).toStdString();
    // The temporary stream closes at the end of this statement, before Show passes the path to the
    // engine.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << editing_->Text();
    picture_.Show(file, *box);
}

QtSymbolDialogs::QtSymbolDialogs(win::QtHost& host, SymbolStore& store)
    : host_(host), store_(store), previous_(SetSymbolDialogs(this)) {}

// Presenters have to be destroyed in the reverse order of their making, or an older one would be
// put back over a newer.
QtSymbolDialogs::~QtSymbolDialogs() {
    SetSymbolDialogs(previous_);
}

bool QtSymbolDialogs::Browse(SymbolBrowsing& browsing) {
    SymbolBrowserDialog dialog(host_, store_, browsing);
    // Double-click and OK both accept, so the selection is checked as well; accepting with none
    // counts as a cancel.
    return dialog.exec() == QDialog::Accepted && browsing.Selected() >= 0;
}

bool QtSymbolDialogs::Edit(std::shared_ptr<SymbolEditing> editing) {
    // The window shares ownership of the editing, which therefore lives at least as long as the
    // window.
    auto* window = new SymbolEditorWindow(host_, store_, std::move(editing));
    window->show();
    return true;
}

} // namespace vesk::designer::qt
