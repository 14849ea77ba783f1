/*
 * Builds two modal Qt dialogs over toolkit-free logic objects and supplies the presenters that run
 * them. The set-up dialog is a live view: clicks on a title block, corner or printer go straight
 * to the logic, while typed text and the paper size wait until it is accepted. The parameter
 * dialog reads its values once on construction and writes them back only on acceptance. Both hold
 * references to their logic, which must therefore outlive them.
 */
#include "qt/qt_tool_dialogs.h"

#include "errors/tool_strings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vesk::tools {
namespace {

// The length is passed explicitly, so the view need not end in a null character.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// An id with no string gives empty text instead of failing.
QString String(int id) {
    return Q(ToolString(id).value_or(u""));
}

// Twips to pixels at the widget's logical resolution.
int Px(const QWidget* w, int twips) {
    // Multiplies before dividing to keep precision, then truncates. At 96 dpi, 1215 twips become
    // 1215 * 96 / 1440 = 81 pixels.
    return twips * w->logicalDpiX() / 1440;
}

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(w, left), Px(w, top), Px(w, width), Px(w, height));
}

} // namespace

// Controls sit at fixed twip positions, with no layout manager. Each is a child of the dialog,
// which deletes it, so the stored pointers are non-owning.
SetupDialogWidget::SetupDialogWidget(SetupDialog& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
    auto* titleLabel = new QLabel(String(1012), this);
    Place(titleLabel, 0, 120, 1215, 255);
    title_ = new QLineEdit(this);
    Place(title_, 1440, 120, 3135, 285);
    auto* nameLabel = new QLabel(String(1013), this);
    Place(nameLabel, 0, 480, 1215, 255);
    names_ = new QComboBox(this);
    Place(names_, 1440, 480, 3135, 315);
    auto* cornerLabel = new QLabel(String(1014), this);
    Place(cornerLabel, 0, 840, 1335, 255);
    // Everything gathered in this list is shown or hidden as one group by ShowState.
    cornerAndSize_.push_back(cornerLabel);
    const int columns[3] = {1800, 2520, 3240};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(String(1015 + i), this);
        Place(label, columns[i], 840, 615, 255);
        cornerAndSize_.push_back(label);
    }
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(String(1018 + i), this);
        Place(label, 1440, i == 0 ? 1200 : 1500, 615, 255);
        cornerAndSize_.push_back(label);
    }
    corners_ = new QButtonGroup(this);
    const int left[3] = {2040, 2640, 3240};
    // Two rows of three, with the loop index as the button id. Index 4 lands in the second row at
    // left 2640, top 1440. The same id goes to ClickPosition and is matched against the view's
    // clickedPosition, so the order matters.
    for (int i = 0; i < 6; ++i) {
        auto* button = new QRadioButton(this);
        Place(button, left[i % 3], i < 3 ? 1080 : 1440, 375, 375);
        corners_->addButton(button, i);
        cornerAndSize_.push_back(button);
    }
    auto* sizeLabel = new QLabel(String(1020), this);
    Place(sizeLabel, 240, 1920, 1095, 375);
    cornerAndSize_.push_back(sizeLabel);
    sizes_ = new QComboBox(this);
    // The item index is what ChooseSize receives, so entries must stay in array order.
    for (const char16_t* entry : kSizeEntries)
        sizes_->addItem(Q(entry));
    Place(sizes_, 1440, 1920, 2535, 315);
    cornerAndSize_.push_back(sizes_);
    print_ = new QPushButton(QStringLiteral("OK"), this);
    Place(print_, 4680, 120, 1215, 375);
    print_->setDefault(true);
    auto* cancel = new QPushButton(String(1022), this);
    Place(cancel, 4680, 600, 1215, 375);
    printer_ = new QPushButton(String(1023), this);
    Place(printer_, 4680, 1080, 1215, 375);
    for (int i = 0; i < kSetupFieldCount; ++i) {
        labels_[static_cast<std::size_t>(i)] = new QLabel(this);
        Place(labels_[static_cast<std::size_t>(i)], 240, 2520 + 480 * i, 1215, 255);
        // Left unplaced here because the width comes from the view; ShowState sets the geometry.
        fields_[static_cast<std::size_t>(i)] = new QLineEdit(this);
    }
    setWindowTitle(String(1021));
    // accept and reject are virtual, so these connections reach the overrides below.
    connect(print_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(printer_, &QPushButton::clicked, this, [this] { logic_.PrinterSetup(); });
    // idClicked comes from clicks, not from setChecked, so ShowState can check a button without
    // calling back into the logic.
    connect(corners_, &QButtonGroup::idClicked, this, [this](int id) { logic_.ClickPosition(id); });
    // This signal also fires on changes made in code, which is why ShowState blocks it while
    // updating the combo.
    connect(names_, &QComboBox::currentIndexChanged, this, [this](int index) {
        logic_.ChooseTitleBlock(index);
        ShowState();
    });
    // Must come last, as it touches the controls created above.
    ShowState();
}

// Returns null when no button has this id; valid ids are 0 to 5.
QAbstractButton* SetupDialogWidget::CornerButton(int option) const {
    return corners_->button(option);
}

// Copies the logic's view into the controls, replacing what they held. Runs once at construction
// and again after each title block choice.
void SetupDialogWidget::ShowState() {
    const SetupView& v = logic_.View();
    {
        // Without the blocker, refilling or selecting here would call ChooseTitleBlock and
        // re-enter ShowState. The scope ends the blocking as soon as the combo is settled.
        const QSignalBlocker block(names_);
        if (names_->count() != static_cast<int>(v.names.size())) {
            names_->clear();
            for (const std::u16string& name : v.names)
                names_->addItem(Q(name));
        }
        names_->setCurrentIndex(v.nameIndex);
    }
    title_->setText(Q(v.titleText));
    title_->setReadOnly(v.titleLocked);
    for (QWidget* w : cornerAndSize_)
        w->setVisible(v.cornerAndSizeShown);
    // An id without a button yields null, and the current check mark then stays.
    if (QAbstractButton* b = corners_->button(v.clickedPosition)) b->setChecked(true);
    sizes_->setCurrentIndex(v.sizeIndex);
    for (int i = 0; i < kSetupFieldCount; ++i) {
        const SetupField& f = v.fields[static_cast<std::size_t>(i)];
        labels_[static_cast<std::size_t>(i)]->setText(Q(f.label));
        labels_[static_cast<std::size_t>(i)]->setVisible(f.visible);
        QLineEdit* field = fields_[static_cast<std::size_t>(i)];
        field->setText(Q(f.text));
        field->setReadOnly(f.locked);
        field->setVisible(f.visible);
        // Rows are 480 twips apart, with the field 120 above its label's top: for index 2, the
        // field is at 3360 and the label at 3480.
        Place(field, 2040, 2400 + 480 * i, f.width, 285);
    }
    // The view decides the size, so the window can grow or shrink after a title block choice.
    setFixedSize(Px(this, v.width), Px(this, v.height));
}

// The title, size and fields must reach the logic before Print. Field numbers are 1-based there,
// so index 0 is sent as field 1.
void SetupDialogWidget::accept() {
    logic_.TypeTitle(title_->text().toStdU16String());
    logic_.ChooseSize(sizes_->currentIndex());
    for (int i = 0; i < kSetupFieldCount; ++i)
        logic_.TypeField(i + 1, fields_[static_cast<std::size_t>(i)]->text().toStdU16String());
    logic_.Print();
    QDialog::accept();
}

// Escape and closing the window also arrive here, so the logic hears of those cancellations too.
void SetupDialogWidget::reject() {
    logic_.Cancel();
    QDialog::reject();
}

ParameterDialogWidget::ParameterDialogWidget(algo::ParameterDialog& logic, QWidget* parent)
    : QDialog(parent), logic_(logic) {
    setWindowTitle(QStringLiteral("Layout parameters"));
    auto* form = new QFormLayout(this);
    const algo::Parameters& p = logic_.edited;
    direction_ = new QComboBox(this);
    direction_->addItems({QStringLiteral("Towards -x"), QStringLiteral("Towards -y"),
                          QStringLiteral("Towards +x"), QStringLiteral("Towards +y")});
    // The stored direction is the item index, 0 for -x through 3 for +y, so reordering the items
    // would change its meaning.
    direction_->setCurrentIndex(p.treeDirection);
    form->addRow(QStringLiteral("Tree direction"), direction_);
    selectionOnly_ = new QCheckBox(this);
    selectionOnly_->setChecked(p.selectionOnly);
    form->addRow(QStringLiteral("Selection only"), selectionOnly_);
    highlight_ = new QCheckBox(this);
    highlight_->setChecked(p.highlight);
    form->addRow(QStringLiteral("Highlight what is found"), highlight_);
    // The range is set before the value, so a stored value outside 0 to max is clamped: -5 shows
    // as 0, and accepting writes 0 back.
    const auto spin = [this, form](const QString& label, int value, int max) {
        auto* box = new QSpinBox(this);
        box->setRange(0, max);
        box->setValue(value);
        form->addRow(label, box);
        return box;
    };
    rotation_ = spin(QStringLiteral("Rotation (degrees)"), p.rotationDegrees, 360);
    separation_ = spin(QStringLiteral("Separation"), p.separation, 32767);
    width_ = spin(QStringLiteral("Smallest width"), p.minimumWidth, 32767);
    height_ = spin(QStringLiteral("Smallest height"), p.minimumHeight, 32767);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// The spin box limits, at most 32767, make the 16-bit casts lossless. Cancelling skips this method
// and leaves the edited values untouched.
void ParameterDialogWidget::accept() {
    algo::Parameters& p = logic_.edited;
    p.treeDirection = direction_->currentIndex();
    p.selectionOnly = selectionOnly_->isChecked();
    p.highlight = highlight_->isChecked();
    p.rotationDegrees = static_cast<std::int16_t>(rotation_->value());
    p.separation = static_cast<std::int16_t>(separation_->value());
    p.minimumWidth = static_cast<std::int16_t>(width_->value());
    p.minimumHeight = static_cast<std::int16_t>(height_->value());
    QDialog::accept();
}

// Keeps what each setter returns so the destructor can put it back. Nested instances should
// therefore be destroyed in reverse order of creation.
QtToolPresenters::QtToolPresenters()
    : previousSetup_(SetSetupPresenter(this)),
      previousParameters_(algo::SetParameterPresenter(this)) {}

QtToolPresenters::~QtToolPresenters() {
    SetSetupPresenter(previousSetup_);
    algo::SetParameterPresenter(previousParameters_);
}

// exec blocks until the dialog closes. Its result can be ignored because the logic has already
// been told through Print or Cancel.
void QtToolPresenters::Run(SetupDialog& dialog) {
    SetupDialogWidget widget(dialog);
    widget.exec();
}

// True means accepted, with the new values already in the dialog's edited parameters.
bool QtToolPresenters::Run(algo::ParameterDialog& dialog) {
    ParameterDialogWidget widget(dialog);
    return widget.exec() == QDialog::Accepted;
}

} // namespace vesk::tools
