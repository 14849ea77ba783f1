// Each window binds the form's controls through the forms' Qt adapters, places them by the
// form's layout and ends its modal showing when the form is hidden by OK, Cancel or the close
// box. Enter presses the default button and Escape the cancel button wherever the focus is.
#include "spatial/plugin/qt/plugin_windows.h"

#include "platform/forms/qt_buttons.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_grid.h"
#include "platform/forms/qt_inputs.h"
#include "plug_in.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QShortcut>

namespace vesk::plugin {
namespace {

using forms::qt::Q;

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 dots per inch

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

QLabel* Label(const std::u16string& text, const forms::Rect& place, QWidget* parent) {
    auto* label = new QLabel(Q(text), parent);
    label->setGeometry(Pixels(place));
    return label;
}

// Wraps OK and Cancel so that hiding the form ends the modal showing.
template <typename Form> void RunModal(QDialog& window, Form& form) {
    const auto ok = form.ok.click;
    const auto cancel = form.cancel.click;
    form.ok.click = [&] {
        ok();
        if (!form.Shown()) window.accept();
    };
    form.cancel.click = [&] {
        cancel();
        window.reject();
    };
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        QObject::connect(new QShortcut(key, &window), &QShortcut::activated,
                         [&] { form.ok.UserClick(); });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &window), &QShortcut::activated,
                     [&] { form.cancel.UserClick(); });
    window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint);
    window.exec();
    form.ok.click = ok;
    form.cancel.click = cancel;
}

} // namespace

void ShowDocumentWindow(DocumentDialog& dialog) {
    if (QApplication::instance() == nullptr) return dialog.Close();
    const DocumentLayout layout = LayoutOf(dialog.Kind());
    QDialog window;
    window.setObjectName(dialog.Kind() == DocumentDialogKind::Open ? "OpenDocumentDialog"
                                                                   : "NewDocumentDialog");
    window.setWindowTitle(Q(dialog.Title()));
    window.setFixedSize(Pixels(layout.client).size());
    ApplyFont(&window, dialog.font);
    Label(dialog.TypeCaption(), layout.type_caption, &window);
    auto* type_box = new forms::qt::ComboWidget(dialog.type_box, &window);
    type_box->setObjectName("cboTypeDoc");
    Label(dialog.NameCaption(), layout.name_caption, &window);
    forms::qt::TextBoxBinding name(dialog.name_box, &window);
    name.Widget()->setObjectName("txtDocName");
    Label(dialog.ListCaption(), layout.list_caption, &window);
    auto* list = new forms::qt::GridWidget(dialog.list, &window);
    list->setObjectName("lvwDocument");
    list->setGeometry(Pixels(layout.list));
    auto* ok = new forms::qt::ButtonWidget(dialog.ok, &window);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    auto* cancel = new forms::qt::ButtonWidget(dialog.cancel, &window);
    cancel->setObjectName("cmdCancel");
    const std::vector<QWidget*> controls{type_box, name.Widget(), list, ok, cancel};
    for (std::size_t i = 0; i < controls.size() && i < dialog.control_fonts.size(); ++i)
        ApplyFont(controls[i], dialog.control_fonts[i]);
    RunModal(window, dialog);
    if (dialog.Shown()) dialog.Close(); // the close box
}

void ShowChoiceWindow(ChoiceDialog& dialog) {
    if (QApplication::instance() == nullptr) return dialog.cancel.click();
    const ChoiceLayout layout = LayoutOf(dialog.Spec());
    QDialog window;
    window.setObjectName("ChoiceDialog");
    window.setWindowTitle(Q(dialog.Title()));
    window.setFixedSize(Pixels(layout.client).size());
    ApplyFont(&window, dialog.font);
    std::vector<QString> captions;
    for (std::size_t i = 0; i < layout.options.size(); ++i)
        captions.push_back(Q(dialog.Text(static_cast<int>(i))));
    forms::qt::OptionButtons options(dialog.options, captions, &window);
    std::vector<QWidget*> controls;
    for (std::size_t i = 0; i < layout.options.size(); ++i) {
        QRadioButton* button = options.Button(static_cast<int>(i));
        button->setGeometry(Pixels(layout.options[i]));
        button->setToolTip(Q(dialog.Tip(static_cast<int>(i))));
        controls.push_back(button);
    }
    auto* ok = new forms::qt::ButtonWidget(dialog.ok, &window);
    ok->setObjectName("cmdOk");
    ok->setDefault(true);
    auto* cancel = new forms::qt::ButtonWidget(dialog.cancel, &window);
    cancel->setObjectName("cmdCancel");
    controls.push_back(ok);
    controls.push_back(cancel);
    for (std::size_t i = 0; i < controls.size() && i < dialog.control_fonts.size(); ++i)
        ApplyFont(controls[i], dialog.control_fonts[i]);
    RunModal(window, dialog);
    if (dialog.Shown()) dialog.cancel.click(); // the close box
}

void InstallQtWindows() {
    SetPlugInUi({ShowDocumentWindow, ShowChoiceWindow});
}

} // namespace vesk::plugin
