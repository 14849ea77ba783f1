// The tool components' dialogs on Qt Widgets: the print set-up dialog and the layout
// parameters. Each shows its logic's state and hands the user's actions to it; the presenters
// run them modally where a Qt host runs.
#pragma once

#include "layout/algo.h"
#include "print/setup_dialog.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vesk::tools {

class SetupDialogWidget final : public QDialog {
  public:
    explicit SetupDialogWidget(SetupDialog& logic, QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const { return title_; }
    QComboBox* NameCombo() const { return names_; }
    QComboBox* SizeCombo() const { return sizes_; }
    QAbstractButton* CornerButton(int option) const;
    QLineEdit* Field(int number) const { return fields_[static_cast<std::size_t>(number - 1)]; }
    QLabel* FieldLabel(int number) const { return labels_[static_cast<std::size_t>(number - 1)]; }
    QPushButton* PrintButton() const { return print_; }
    QPushButton* PrinterButton() const { return printer_; }

    // Print hands the controls to the logic first.
    void accept() override;
    void reject() override;

  private:
    void ShowState();

    SetupDialog& logic_;
    QLineEdit* title_;
    QComboBox* names_;
    QComboBox* sizes_;
    QButtonGroup* corners_;
    std::array<QLabel*, kSetupFieldCount> labels_{};
    std::array<QLineEdit*, kSetupFieldCount> fields_{};
    std::vector<QWidget*> cornerAndSize_;
    QPushButton* print_;
    QPushButton* printer_;
};

class ParameterDialogWidget final : public QDialog {
  public:
    explicit ParameterDialogWidget(algo::ParameterDialog& logic, QWidget* parent = nullptr);
    void accept() override;

    QComboBox* Direction() const { return direction_; }
    QSpinBox* Rotation() const { return rotation_; }

  private:
    algo::ParameterDialog& logic_;
    QComboBox* direction_;
    QCheckBox* selectionOnly_;
    QCheckBox* highlight_;
    QSpinBox* rotation_;
    QSpinBox* separation_;
    QSpinBox* width_;
    QSpinBox* height_;
};

// Runs the dialogs modally on Qt; installs itself for its lifetime.
class QtToolPresenters final : public SetupPresenter, public algo::ParameterPresenter {
  public:
    QtToolPresenters();
    ~QtToolPresenters() override;
    QtToolPresenters(const QtToolPresenters&) = delete;
    QtToolPresenters& operator=(const QtToolPresenters&) = delete;

    void Run(SetupDialog& dialog) override;
    bool Run(algo::ParameterDialog& dialog) override;

  private:
    SetupPresenter* previousSetup_;
    algo::ParameterPresenter* previousParameters_;
};

} // namespace vesk::tools
