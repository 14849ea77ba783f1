// The new-document dialog on the desktop: a modal Qt dialog over the UI-free model, its
// controls bound by the forms' Qt adapters.
#include "qt/new_document_window.h"

#include "platform/forms/qt_buttons.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_inputs.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace vesk::spatial::docgen {
namespace {

QString Q(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Places a widget at the model's twips.
void Place(QWidget* w, int left, int top, int width, int height) {
    const double perPixel = 15.0; // 1440 twips per inch at 96 dots per inch
    w->setGeometry(int(left / perPixel), int(top / perPixel), int(width / perPixel),
                   int(height / perPixel));
}

} // namespace

void ShowNewDocumentWindow(NewDocumentDialog& model) {
    if (QApplication::instance() == nullptr) return model.Close();
    QDialog dialog;
    dialog.setObjectName("NewDocumentDialog");
    dialog.setWindowTitle(Q(model.caption));
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint);
    dialog.setFixedSize(int(7365 / 15.0), int(model.height / 15.0));
    auto* label = new QLabel(Q(model.lblDocument), &dialog);
    Place(label, 240, 120, 2295, 375);
    forms::qt::TextBoxBinding name(model.txtDocumentName, &dialog);
    name.Widget()->setObjectName("txtDocumentName");
    forms::qt::ApplyPlacement(name.Widget(), model.txtDocumentName);
    auto* existing = new QLabel(Q(model.lblExistingDocuments), &dialog);
    Place(existing, 240, 960, 2655, 375);
    existing->setVisible(model.lstExistingDocuments.Visible());
    new forms::qt::ListWidget(model.lstExistingDocuments, &dialog);
    (new forms::qt::ButtonWidget(model.cmdOk, &dialog))->setDefault(true);
    new forms::qt::ButtonWidget(model.cmdCancel, &dialog);
    auto* frame = new QGroupBox(Q(model.fraBuildMode), &dialog);
    forms::qt::ApplyPlacement(frame, model.optBuildMode);
    std::vector<QString> captions;
    for (const std::u16string& c : model.optionCaptions)
        captions.push_back(Q(c));
    forms::qt::OptionButtons options(model.optBuildMode, captions, frame);
    for (int i = 0; i < 3; ++i)
        Place(options.Button(i), 240, 300 + 510 * i, 3600, 495);
    options.Button(2)->setVisible(model.directBuildShown);
    new forms::qt::CheckBoxWidget(model.chkSubType, Q(model.subTypeCaption), &dialog);
    // OK and Cancel end the modal showing; the close box is a cancel.
    const auto done = model.cmdOk.click;
    model.cmdOk.click = [&] {
        done();
        dialog.accept();
    };
    const auto cancelled = model.cmdCancel.click;
    model.cmdCancel.click = [&] {
        cancelled();
        dialog.reject();
    };
    // Enter presses the default button and Escape the cancel button, wherever the focus is.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        QObject::connect(new QShortcut(key, &dialog), &QShortcut::activated,
                         [&] { model.cmdOk.UserClick(); });
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), &dialog), &QShortcut::activated,
                     [&] { model.cmdCancel.UserClick(); });
    QObject::connect(&dialog, &QDialog::rejected, [&] {
        if (model.Shown()) model.Close();
    });
    dialog.exec();
    model.cmdOk.click = done;
    model.cmdCancel.click = cancelled;
}

} // namespace vesk::spatial::docgen
