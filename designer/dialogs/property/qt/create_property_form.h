// The create-property dialog on Qt: the name, the four kinds as option buttons, the list of
// value types or driven effects under its label, OK and Cancel. The widgets show the
// controller's controls and hand the user's actions to it.
#pragma once

#include <QDialog>

#include "designer/dialogs/property/create_property_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vesk::designer::dialogs::qt {

class CreatePropertyForm final : public QDialog {
  public:
    CreatePropertyForm(CreatePropertyDialog& dialog, QWidget* parent = nullptr);
    ~CreatePropertyForm() override;

    // Loads the controller unless it is open, shows the form modally and returns when the
    // dialog closed.
    void Run();
    QLineEdit* Name() const { return name_; }
    QRadioButton* Kind(PropertyKind kind) const { return kinds_[static_cast<int>(kind)]; }
    QComboBox* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    void reject() override;

  private:
    void Sync();

    CreatePropertyDialog& dialog_;
    QLabel* nameLabel_ = nullptr;
    QLineEdit* name_ = nullptr;
    QRadioButton* kinds_[4] = {};
    QLabel* listLabel_ = nullptr;
    QComboBox* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool syncing_ = false;
};

} // namespace vesk::designer::dialogs::qt
