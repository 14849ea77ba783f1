// A model-object dialog on Qt: its fields laid out top to bottom, each under its label, then
// OK and Cancel. The widgets show the controller's controls and hand the user's actions to it;
// Enter runs OK (Cancel when the Cancel button has the focus), Escape Cancel where the dialog
// lets it, the close box closes as Cancel does.
#pragma once

#include "designer/dialogs/frame/dialog_frame.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;

namespace vesk::designer::dialogs::qt {

class DialogForm final : public QDialog {
  public:
    DialogForm(DialogFrame& frame, QWidget* parent = nullptr);
    ~DialogForm() override;

    // Loads the controller unless it is open, shows the form modally and returns when the
    // dialog closed.
    void Run();
    // The widget showing a control of the controller; nullptr for none.
    QWidget* WidgetOf(const forms::Placement& control) const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // The close box: closes as Cancel does.
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Build();
    void Sync();
    // Enter and Escape as the dialog takes them; false for other keys.
    bool DialogKey(int key);

    DialogFrame& frame_;
    struct Row {
        const forms::Placement* control;
        QLabel* label;
        QWidget* widget;
    };
    std::vector<Row> rows_;
    std::vector<QObject*> bindings_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace vesk::designer::dialogs::qt
