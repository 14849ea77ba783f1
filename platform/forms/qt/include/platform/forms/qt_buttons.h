// Command buttons, check boxes, option buttons and colour swatches on Qt widgets.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

#include "platform/forms/buttons.h"

namespace vesk::forms::qt {

class ButtonWidget final : public QPushButton, private ControlView {
  public:
    explicit ButtonWidget(Button& button, QWidget* parent = nullptr);
    ~ButtonWidget() override;

  private:
    void ContentChanged() override;
    void PlacementChanged() override;
    Button& button_;
};

// Three states: 0 cleared, 1 checked, 2 grayed.
class CheckBoxWidget final : public QCheckBox, private ControlView {
  public:
    CheckBoxWidget(CheckBox& box, const QString& caption, QWidget* parent = nullptr);
    ~CheckBoxWidget() override;

  protected:
    void nextCheckState() override;

  private:
    void ContentChanged() override;
    void PlacementChanged() override;
    CheckBox& box_;
};

// The option buttons of a group, with ids from 0.
class OptionButtons final : public QObject, private ControlView {
  public:
    OptionButtons(OptionGroup& group, const std::vector<QString>& captions, QWidget* parent);
    ~OptionButtons() override;
    QRadioButton* Button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }

  private:
    void ContentChanged() override;
    void PlacementChanged() override;
    OptionGroup& group_;
    QButtonGroup* qgroup_;
    std::vector<QRadioButton*> buttons_;
};

// A picture box filled with one colour.
class SwatchWidget final : public QFrame, private ControlView {
  public:
    explicit SwatchWidget(Swatch& swatch, QWidget* parent = nullptr);
    ~SwatchWidget() override;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ContentChanged() override;
    void PlacementChanged() override;
    Swatch& swatch_;
};

} // namespace vesk::forms::qt
