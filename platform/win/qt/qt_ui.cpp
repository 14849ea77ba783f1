/*
 * Answers the window layer's requests for dialogs and popup menus with Qt widgets. A request is
 * converted to Qt types, the dialog runs in a nested event loop until the user is done, and the
 * outcome is converted back to the window layer's codes, strings and structures. A cancelled file,
 * print, colour, font or folder dialog gives nullopt and a dismissed menu gives 0, while a message
 * box closed without a button falls back on an answer code.
 */
#include "qt_ui.h"

#include <algorithm>
#include <cstdlib>

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace vesk::win::qt {
namespace {

// The length is passed along because a string view need not end in a zero.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

struct ButtonRole {
    int id;
    QMessageBox::StandardButton button;
};

// Answers as Qt's standard buttons; "try again" and "continue" have none and are added by text.
constexpr ButtonRole kButtons[] = {
    {IDOK, QMessageBox::Ok},       {IDCANCEL, QMessageBox::Cancel}, {IDABORT, QMessageBox::Abort},
    {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore}, {IDYES, QMessageBox::Yes},
    {IDNO, QMessageBox::No},
};

QMessageBox::Icon IconOf(std::uint32_t type) {
    // The icon is one value within the masked bits, not a set of flags, so it is compared whole.
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Red goes in the low byte, the reverse of Qt's own order: red 255, green 128, blue 0 gives
// 0x0080FF. Alpha is dropped.
ColorRef RefOf(const QColor& c) {
    return static_cast<ColorRef>(c.red() | c.green() << 8 | c.blue() << 16);
}
QColor UiColorOf(ColorRef c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// A Yes/No box closes on Escape or its close box answering neither (IDCANCEL): Qt would take No
// for the answer, and a question closed unanswered must not count as one.
class AnswerBox final : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;
    // Must be set before exec; while false, the box closes as Qt's own does.
    bool closeWithoutAnswer = false;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // reject() ends exec with no button clicked, which is how MessageBox tells that the
        // question was left open. Escape with a modifier still goes to Qt.
        if (closeWithoutAnswer && event->key() == Qt::Key_Escape && event->modifiers() == 0) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (closeWithoutAnswer) {
            // QDialog's own close: no button clicked.
            QDialog::closeEvent(event);
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

} // namespace

// Labels and patterns alternate between the bars: "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
// A last piece without a partner, such as the empty one after a closing bar, is dropped, so an
// empty filter gives an empty list.
QStringList NameFiltersOf(std::u16string_view filter) {
    const QStringList parts = Q(filter).split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out;
}

int QtUiServices::MessageBox(const MessageBoxRequest& r) {
    const std::vector<int> answers = ButtonsOf(r.type);
    if (answers.empty()) return 0;
    AnswerBox box(IconOf(r.type), Q(r.caption), Q(r.text), QMessageBox::NoButton, Owner(r.owner));
    // Keeps the order of ButtonsOf, in which the default button is counted; on screen Qt may
    // arrange the buttons differently.
    std::vector<std::pair<QPushButton*, int>> made;
    for (const int id : answers) {
        QPushButton* b = nullptr;
        for (const ButtonRole& role : kButtons)
            if (role.id == id) b = box.addButton(role.button);
        if (b == nullptr)
            b = box.addButton(id == IDTRYAGAIN ? QStringLiteral("Try Again")
                                               : QStringLiteral("Continue"),
                              QMessageBox::AcceptRole);
        made.emplace_back(b, id);
    }
    // The default is an index stored from bit 8 up: 0x100 becomes 1, the second answer. An index
    // past the last button leaves the choice to Qt.
    const std::size_t def = (r.type & MB_DEFMASK) >> 8;
    if (def < made.size()) box.setDefaultButton(made[def].first);
    // Escape answers cancel where the set has it, as the platform's boxes do.
    for (const auto& [b, id] : made)
        if (id == IDCANCEL) box.setEscapeButton(b);
    // Yes and No alone: Escape and the close box leave the question unanswered.
    const auto has = [&answers](int id) {
        return std::find(answers.begin(), answers.end(), id) != answers.end();
    };
    // With Cancel in the set this stays false, as the escape button chosen above already covers
    // closing.
    box.closeWithoutAnswer = has(IDYES) && has(IDNO) && !has(IDCANCEL);
    box.exec();
    for (const auto& [b, id] : made)
        if (box.clickedButton() == b) return id;
    // Closed without a button: cancel where there is one, else the only button.
    for (const int id : answers)
        if (id == IDCANCEL) return IDCANCEL;
    // A Yes/No box closed unanswered thus returns IDCANCEL, although it has no such button.
    return answers.size() == 1 ? answers.front() : IDCANCEL;
}

std::optional<FileDialogResult> QtUiServices::FileDialog(const FileDialogRequest& r, bool save) {
    QFileDialog dialog(Owner(r.owner), Q(r.title), Q(r.initialDir));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !(r.flags & OFN_FILEMUSTEXIST) ? QFileDialog::AnyFile
                                                              : QFileDialog::ExistingFile);
    if (!save && (r.flags & OFN_FILEMUSTEXIST)) dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt asks before overwriting unless told not to, so a request without the prompt flag has to
    // switch that off.
    if (save && !(r.flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFiltersOf(r.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The index counts from 1. With three filters, 0 selects the first and 7 the third; the
        // clamp needs at least one filter, hence the test around it.
        const int index = std::clamp(r.filterIndex, 1, static_cast<int>(filters.size()));
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!r.defaultExt.empty()) dialog.setDefaultSuffix(Q(r.defaultExt));
    if (!r.fileName.empty()) dialog.selectFile(Q(r.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    FileDialogResult result;
    result.path = dialog.selectedFiles().front().toStdU16String();
    // indexOf gives -1 for a name not in the list, which the added 1 turns into 0 and max raises
    // to 1, so the result is a valid 1-based index whenever there are filters.
    result.filterIndex =
        std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return result;
}

std::optional<FileDialogResult> QtUiServices::OpenFile(const FileDialogRequest& r) {
    return FileDialog(r, false);
}

std::optional<FileDialogResult> QtUiServices::SaveFile(const FileDialogRequest& r) {
    return FileDialog(r, true);
}

// The printer is a PDF file: the dialog sets paper, orientation, copies and where it goes.
std::optional<PrintDialogResult> QtUiServices::PrintDialog(const PrintDialogRequest& r) {
    PrintDialogResult result;
    result.flags = r.flags;
    result.settings = r.settings;
    // This flag asks for the settings without a dialog, so the caller's own go back unchanged.
    if (r.flags & PD_RETURNDEFAULT) return result;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QSizeF(r.settings.paperWidthMm, r.settings.paperHeightMm),
                                  QPageSize::Millimeter));
    printer.setPageOrientation(r.settings.landscape ? QPageLayout::Landscape
                                                    : QPageLayout::Portrait);
    printer.setCopyCount(r.settings.copies);
    if (!r.settings.output.empty())
        printer.setOutputFileName(QString::fromStdString(r.settings.output.string()));
    QPrintDialog dialog(&printer, Owner(r.owner));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QPageLayout layout = printer.pageLayout();
    // The paper size is read before orientation is applied, the same way it was handed in, but the
    // printable rectangle after it. A4 in landscape still reads 210 by 297, while its printable
    // width runs along the long side.
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    PrinterSettings& s = result.settings;
    s.landscape = layout.orientation() == QPageLayout::Landscape;
    s.paperWidthMm = paper.width();
    s.paperHeightMm = paper.height();
    // The rectangle is measured from the corner of the sheet, so its left and top are the margins
    // themselves.
    s.marginLeftMm = printable.left();
    s.marginTopMm = printable.top();
    s.printableWidthMm = printable.width();
    s.printableHeightMm = printable.height();
    s.copies = printer.copyCount();
    // A file name marks the job as printing to a file, both in the settings and in the flags, so a
    // caller may look at either.
    if (!printer.outputFileName().isEmpty()) {
        s.output = printer.outputFileName().toStdString();
        s.printToFile = true;
        result.flags |= PD_PRINTTOFILE;
    }
    return result;
}

std::optional<ColorRef> QtUiServices::ChooseColor(const ColorRequest& r) {
    // Qt keeps the custom colours for the whole program, so they are written before each dialog to
    // show this caller's set.
    for (int i = 0; i < static_cast<int>(r.custom.size()); ++i)
        QColorDialog::setCustomColor(i, UiColorOf(r.custom[static_cast<std::size_t>(i)]));
    const QColor c = QColorDialog::getColor(UiColorOf(r.initial), Owner(r.owner));
    // Qt reports a cancelled dialog as an invalid colour.
    if (!c.isValid()) return std::nullopt;
    return RefOf(c);
}

std::optional<FontChoice> QtUiServices::ChooseFont(const FontRequest& r) {
    QFont initial(Q(r.initial.faceName));
    // A height of 0 leaves Qt's default size. Otherwise the sign is dropped, since Qt takes only
    // positive pixel sizes.
    if (r.initial.height != 0) initial.setPixelSize(std::abs(r.initial.height));
    // The whole-number division rounds down to a multiple of ten before the clamp: 455 gives 450,
    // and 950 gives 900.
    initial.setWeight(static_cast<QFont::Weight>(std::clamp(r.initial.weight / 10 * 10, 100, 900)));
    initial.setItalic(r.initial.italic);
    initial.setUnderline(r.initial.underline);
    initial.setStrikeOut(r.initial.strikeOut);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, Owner(r.owner));
    if (!ok) return std::nullopt;
    // Starts from the request, so fields that are not set below keep the caller's values.
    FontChoice c = r.initial;
    c.faceName = f.family().toStdU16String();
    // Negative: the character height, which a point size gives.
    const int pixels = f.pixelSize() > 0 ? f.pixelSize() : qRound(f.pointSizeF() * 96 / 72);
    // A font sized in points has a pixel size of -1 and is converted at 96 pixels an inch: 12
    // points give 12 * 96 / 72 = 16, stored as -16.
    c.height = -pixels;
    c.weight = static_cast<int>(f.weight());
    c.italic = f.italic();
    c.underline = f.underline();
    c.strikeOut = f.strikeOut();
    return c;
}

std::optional<std::u16string> QtUiServices::BrowseForFolder(const FolderRequest& r) {
    const QString dir = QFileDialog::getExistingDirectory(Owner(r.owner), Q(r.title), Q(r.root));
    // An empty path is how Qt reports a cancel.
    if (dir.isEmpty()) return std::nullopt;
    return dir.toStdU16String();
}

int QtUiServices::TrackPopupMenu(const PopupMenuRequest& r) {
    QMenu menu(Owner(r.owner));
    for (const PopupMenuItem& item : r.items) {
        QAction* action = menu.addAction(Q(item.label));
        action->setData(item.id);
        action->setEnabled(item.enabled);
        // Only checked items become checkable, so the others show no empty box. This comes before
        // setChecked, because a check does not show on an action that is not checkable.
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
    }
    const QAction* picked = menu.exec(QPoint(r.screen.x, r.screen.y));
    // The action belongs to the menu, so its id is read before the menu goes. An item with id 0
    // would look the same as no choice.
    return picked != nullptr ? picked->data().toInt() : 0;
}

} // namespace vesk::win::qt
