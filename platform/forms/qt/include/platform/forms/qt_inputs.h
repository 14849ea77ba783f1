// Combo boxes, text boxes and list boxes on Qt widgets. Each widget shows its model and hands
// the user's actions to it; a key runs the model's KeyDown and KeyPress first, and a combo's
// own drop-down list never validates it.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "platform/forms/combo_box.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"

namespace vesk::forms::qt {

class ComboWidget final : public QComboBox, private ControlView {
  public:
    explicit ComboWidget(ComboBox& combo, QWidget* parent = nullptr);
    ~ComboWidget() override;
    void showPopup() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void ContentChanged() override;
    void PlacementChanged() override;

    ComboBox& combo_;
    bool updating_ = false;
};

// A single-line (QLineEdit) or multi-line (QPlainTextEdit) text box, Unicode throughout.
class TextBoxBinding final : public QObject, private ControlView {
  public:
    TextBoxBinding(TextBox& box, QWidget* parent);
    ~TextBoxBinding() override;
    QWidget* Widget() const { return widget_; }
    QLineEdit* Line() const { return line_; }
    QPlainTextEdit* Lines() const { return lines_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ContentChanged() override;
    void PlacementChanged() override;
    void TakeText(const QString& text);
    // The editor's caret and selection into the model.
    void TakeSelection();

    TextBox& box_;
    QWidget* widget_ = nullptr;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* lines_ = nullptr;
    bool updating_ = false;
    bool taking_ = false;
};

class ListWidget final : public QListWidget, private ControlView {
  public:
    explicit ListWidget(ListBox& list, QWidget* parent = nullptr);
    ~ListWidget() override;

  private:
    void ContentChanged() override;
    void PlacementChanged() override;

    ListBox& list_;
    bool updating_ = false;
};

} // namespace vesk::forms::qt
