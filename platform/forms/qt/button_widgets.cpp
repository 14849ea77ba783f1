/*
 * Ties button, check box, option group and swatch models to Qt widgets. An adapter registers
 * itself as its model's view, then copies the model's state to the screen; ContentChanged and
 * PlacementChanged repeat that copy later. User clicks go the other way, through AnswerEvent to
 * the model's UserClick. The models are held by reference and must outlive their adapters, whose
 * destructors still call SetView.
 */
#include <QMouseEvent>

#include "platform/forms/event_guard.h"
#include "platform/forms/qt_buttons.h"
#include "platform/forms/qt_convert.h"

namespace vesk::forms::qt {

ButtonWidget::ButtonWidget(Button& button, QWidget* parent) : QPushButton(parent), button_(button) {
    connect(this, &QPushButton::clicked, this, [this] {
        AnswerEvent(u"The button \"" + button_.Caption() + u"\"", [this] { button_.UserClick(); });
    });
    button_.SetView(this);
    ContentChanged();
    PlacementChanged();
}

ButtonWidget::~ButtonWidget() {
    button_.SetView(nullptr);
}

void ButtonWidget::ContentChanged() {
    setText(Q(button_.Caption()));
    setDefault(button_.Default);
}

void ButtonWidget::PlacementChanged() {
    ApplyPlacement(this, button_);
}

CheckBoxWidget::CheckBoxWidget(CheckBox& box, const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent), box_(box) {
    // Lets the box show the grey state as well as the other two.
    setTristate(true);
    box_.SetView(this);
    ContentChanged();
    PlacementChanged();
}

CheckBoxWidget::~CheckBoxWidget() {
    box_.SetView(nullptr);
}

// The model decides the next state (a click never greys a box).
void CheckBoxWidget::nextCheckState() {
    AnswerEvent(u"The check box", [this] { box_.UserClick(); });
    // Shows the model's value again whatever UserClick did, as this override replaces Qt's own
    // step to the next state.
    ContentChanged();
}

void CheckBoxWidget::ContentChanged() {
    // Keeps the box from signalling a state change that only mirrors the model.
    const QSignalBlocker block(this);
    setCheckState(box_.Value() == kChecked  ? Qt::Checked
                  : box_.Value() == kGrayed ? Qt::PartiallyChecked
                                            : Qt::Unchecked);
}

void CheckBoxWidget::PlacementChanged() {
    ApplyPlacement(this, box_);
}

OptionButtons::OptionButtons(OptionGroup& group, const std::vector<QString>& captions,
                             QWidget* parent)
    : QObject(parent), group_(group), qgroup_(new QButtonGroup(this)) {
    // The model's count decides how many buttons there are; those beyond the captions get an empty
    // text. The id equals the model's index, which the click handler passes straight to UserClick.
    for (int i = 0; i < group_.Count(); ++i) {
        auto* button = new QRadioButton(i < static_cast<int>(captions.size())
                                            ? captions[static_cast<std::size_t>(i)]
                                            : QString(),
                                        parent);
        qgroup_->addButton(button, i);
        buttons_.push_back(button);
    }
    connect(qgroup_, &QButtonGroup::idClicked, this, [this](int id) {
        AnswerEvent(u"The option", [this, id] { group_.UserClick(id); });
        // Qt has already checked the clicked button by now, so this puts back the model's choice
        // if the click didn't change it.
        ContentChanged();
    });
    group_.SetView(this);
    ContentChanged();
}

OptionButtons::~OptionButtons() {
    group_.SetView(nullptr);
}

void OptionButtons::ContentChanged() {
    const QSignalBlocker block(qgroup_);
    // An exclusive group won't let its checked button be unchecked, so without this a group with
    // no option chosen couldn't be shown. Exclusivity returns once the buttons match the model.
    qgroup_->setExclusive(false);
    for (int i = 0; i < group_.Count(); ++i)
        buttons_[static_cast<std::size_t>(i)]->setChecked(group_.Value(i));
    qgroup_->setExclusive(true);
}

void OptionButtons::PlacementChanged() {
    for (QRadioButton* b : buttons_) {
        b->setEnabled(group_.Enabled());
        b->setVisible(group_.Visible());
    }
}

SwatchWidget::SwatchWidget(Swatch& swatch, QWidget* parent) : QFrame(parent), swatch_(swatch) {
    setFrameShape(QFrame::Box);
    // Makes Qt paint the background from the palette's Window colour, which ContentChanged sets;
    // without it the swatch's colour wouldn't be filled in.
    setAutoFillBackground(true);
    swatch_.SetView(this);
    ContentChanged();
    PlacementChanged();
}

SwatchWidget::~SwatchWidget() {
    swatch_.SetView(nullptr);
}

void SwatchWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release of the left button only; other buttons do nothing here.
    if (event->button() == Qt::LeftButton)
        AnswerEvent(u"The colour", [this] { swatch_.UserClick(); });
}

void SwatchWidget::ContentChanged() {
    const Rgb rgb = RgbOf(swatch_.BackColor());
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(rgb.red, rgb.green, rgb.blue));
    setPalette(p);
}

void SwatchWidget::PlacementChanged() {
    ApplyPlacement(this, swatch_);
}

} // namespace vesk::forms::qt
