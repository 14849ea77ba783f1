// The object model's dialogs on Qt Widgets. Each dialog shows its logic's
// state and hands every user action to it; the presenter runs them modally.
#pragma once

#include "platform/forms/dialogs.h"

#include <QDialog>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QPushButton;

namespace vesk::forms {

class DocumentSelectionDialog final : public QDialog {
  public:
    explicit DocumentSelectionDialog(DocumentSelection& logic, QWidget* parent = nullptr);

    QComboBox* TypeCombo() const { return types_; }
    QComboBox* DocumentCombo() const { return documents_; }
    QPushButton* OkButton() const { return ok_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Show();

    DocumentSelection& logic_;
    QComboBox* types_;
    QComboBox* documents_;
    QPushButton* ok_;
    bool showing_ = false;
};

class DigitTypeDialog final : public QDialog {
  public:
    explicit DigitTypeDialog(DigitTypeSelection& logic, QWidget* parent = nullptr);

    QComboBox* NodeCombo() const { return nodes_; }
    QComboBox* LinkCombo() const { return links_; }
    QComboBox* DrawingCombo() const { return drawings_; }
    // The radio button of a kind (0 node to 3 drawing).
    QAbstractButton* KindButton(int kind) const;

    // OK reads the controls into the logic.
    void accept() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    DigitTypeSelection& logic_;
    QButtonGroup* kinds_;
    QComboBox* nodes_;
    QComboBox* links_;
    QComboBox* drawings_;
};

// Runs the Qt dialogs; installs itself for its lifetime.
class QtDialogPresenter final : public DialogPresenter {
  public:
    QtDialogPresenter();
    ~QtDialogPresenter() override;
    QtDialogPresenter(const QtDialogPresenter&) = delete;
    QtDialogPresenter& operator=(const QtDialogPresenter&) = delete;

    bool Run(DocumentSelection& dialog) override;
    bool Run(DigitTypeSelection& dialog) override;

  private:
    DialogPresenter* previous_;
};

} // namespace vesk::forms
