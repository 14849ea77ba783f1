/*
 * Ties the combo box, text box and list box models to Qt widgets. Each binding registers itself as
 * its model's view, hands what the user does to the model through AnswerEvent, and copies the
 * model's state onto the widget in ContentChanged. The model is the authority: input it refuses or
 * alters is corrected on screen by the next copy. During that copy updating_ is set, so that
 * signals raised by the widget's own changes are not taken for user input. The models are held by
 * reference and must outlive the bindings, whose destructors still call them.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/forms/event_guard.h"
#include "platform/forms/keys.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_inputs.h"

namespace vesk::forms::qt {
namespace {

FocusReason ReasonOf(const QFocusEvent* event) {
    return event->reason() == Qt::PopupFocusReason ? FocusReason::Popup : FocusReason::Other;
}

// Rebuilds a widget's list only when the model's differs from it.
template <class Widget, class Count, class Text, class Add>
void ShowEntries(Widget* widget, const ListEntries& entries, Count count, Text text, Add add) {
    // A different count settles it at once; otherwise the texts are compared up to the first
    // difference. A rebuild drops the widget's current entry, so callers set the selection after
    // this, not before.
    bool same = count() == entries.Count();
    for (int i = 0; same && i < entries.Count(); ++i)
        same = text(i) == Q(entries.Item(i));
    if (same) return;
    widget->clear();
    for (const std::u16string& item : entries.Items())
        add(Q(item));
}

} // namespace

ComboWidget::ComboWidget(ComboBox& combo, QWidget* parent) : QComboBox(parent), combo_(combo) {
    setEditable(combo_.Style() == ComboStyle::Editable);
    // Without this Qt would add a typed text to the list on Return, and the list would no longer
    // match the model's entries.
    setInsertPolicy(QComboBox::NoInsert);
    // Qt raises activated for the user's choice alone, also when the entry was current already, so
    // no test of updating_ is needed here.
    connect(this, &QComboBox::activated, this, [this](int index) {
        AnswerEvent(u"The choice of \"" + U(itemText(index)) + u"\"",
                    [this, index] { combo_.UserSelect(index); });
        ContentChanged(); // a locked box goes back to what it held
    });
    if (isEditable()) {
        connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
            if (updating_) return;
            AnswerEvent(u"The typing", [this, &text] { combo_.UserType(U(text)); });
            ContentChanged();
        });
    }
    combo_.SetView(this);
    ContentChanged();
    PlacementChanged();
}

ComboWidget::~ComboWidget() {
    // The model keeps a plain pointer to its view; clearing it stops calls into a destroyed
    // widget.
    combo_.SetView(nullptr);
}

// The order matters: entries first, then the index, which a rebuild resets, then the text. In an
// editable box setCurrentIndex can rewrite the edit field, so a typed text that matches no entry
// (ListIndex -1) has to be put in after it.
void ComboWidget::ContentChanged() {
    updating_ = true;
    {
        const QSignalBlocker block(this);
        ShowEntries(
            this, combo_.Entries(), [this] { return count(); },
            [this](int i) { return itemText(i); }, [this](const QString& t) { addItem(t); });
        // A drop-down list that Qt filled selects its first entry by itself: the model says none.
        setCurrentIndex(combo_.ListIndex());
        if (isEditable() && currentText() != Q(combo_.Text())) setEditText(Q(combo_.Text()));
        // Only an editable box has a line edit. In a plain drop-down list the lock is kept by
        // showPopup, keyPressEvent and the copy back after a choice.
        if (lineEdit() != nullptr) lineEdit()->setReadOnly(combo_.Locked());
    }
    updating_ = false;
}

void ComboWidget::PlacementChanged() {
    ApplyPlacement(this, combo_);
}

void ComboWidget::showPopup() {
    if (combo_.Locked()) return;
    // The model hears of the opening first, so a handler can still change the entries before the
    // list shows.
    AnswerEvent(u"Opening the list", [this] { combo_.UserOpenList(); });
    QComboBox::showPopup();
}

void ComboWidget::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Focus keys and the keys that open the list stay Qt's. F4 and Alt+Down lead to showPopup, so
    // the model learns of them as an opening and not as a key.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_F4 ||
        (key == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    // Stays false unless UserKey returns true, and then a key with a character does not reach the
    // edit field.
    bool intoText = false;
    AnswerEvent(u"The key", [this, event, &intoText] {
        intoText = combo_.UserKey(KeyCodeOf(event), ShiftOf(event), KeyAsciiOf(event));
    });
    // Up, Down, Return, Enter and Escape are the model's alone, even in an editable box. An "a"
    // (code 97) goes to the field only if UserKey let it through; Left has code 0 and goes there
    // in any case.
    const bool editing = isEditable() && !combo_.Locked() && key != Qt::Key_Up &&
                         key != Qt::Key_Down && key != Qt::Key_Return && key != Qt::Key_Enter &&
                         key != Qt::Key_Escape;
    // Characters the handlers let through, and the caret keys, go to the edit field.
    if (editing && (intoText || KeyAsciiOf(event) == 0))
        QComboBox::keyPressEvent(event);
    else
        event->accept();
    // UserKey may have changed the entry or the text without the widget taking part, so the state
    // is copied once more.
    ContentChanged();
}

// Opening the box's own list also takes the focus away. The model is told so by the Popup reason,
// and the event's own reason is not enough to recognise it: an active popup or a visible list view
// counts as well.
void ComboWidget::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The list may take the focus as a popup or as a window of its own.
    const bool popup = ReasonOf(event) == FocusReason::Popup ||
                       QApplication::activePopupWidget() != nullptr || view()->isVisible();
    AnswerEvent(u"Leaving the list", [this, popup] {
        combo_.UserLeave(popup ? FocusReason::Popup : FocusReason::Other);
    });
}

// The editor is a child of the parent widget, next to the binding, and is not deleted by it.
// QPlainTextEdit has only textChanged, which code raises too, hence the test of updating_;
// QLineEdit's textEdited comes from the user alone.
TextBoxBinding::TextBoxBinding(TextBox& box, QWidget* parent) : QObject(parent), box_(box) {
    if (box_.MultiLine()) {
        lines_ = new QPlainTextEdit(parent);
        widget_ = lines_;
        connect(lines_, &QPlainTextEdit::textChanged, this, [this] {
            if (!updating_) TakeText(lines_->toPlainText());
        });
    } else {
        line_ = new QLineEdit(parent);
        widget_ = line_;
        connect(line_, &QLineEdit::textEdited, this, [this](const QString& t) { TakeText(t); });
        // The caret and the selection a person makes with the editing keys or the mouse.
        connect(line_, &QLineEdit::selectionChanged, this, [this] { TakeSelection(); });
        connect(line_, &QLineEdit::cursorPositionChanged, this, [this] { TakeSelection(); });
    }
    widget_->installEventFilter(this);
    box_.SetView(this);
    ContentChanged();
    PlacementChanged();
}

TextBoxBinding::~TextBoxBinding() {
    box_.SetView(nullptr);
}

// Text that came without a key (a paste, a deletion): the model takes it unless locked.
void TextBoxBinding::TakeText(const QString& text) {
    if (!box_.Locked()) AnswerEvent(u"The typing", [this, &text] { box_.SetText(U(text)); });
    // Runs for a locked box too, which puts the old text back over what was pasted.
    ContentChanged();
}

// With characters 2 to 4 selected the model gets start 2, then length 3. Between the two calls it
// holds a new start with an old length; taking_ keeps ContentChanged from writing that half-way
// state into the editor, and keeps this method from entering itself.
void TextBoxBinding::TakeSelection() {
    if (updating_ || taking_ || line_ == nullptr) return;
    taking_ = true;
    if (line_->hasSelectedText()) {
        box_.SetSelStart(line_->selectionStart());
        box_.SetSelLength(line_->selectionLength());
    } else {
        box_.SetSelStart(line_->cursorPosition());
    }
    taking_ = false;
}

// Sees the editor's events before the editor does; returning true withholds them from it. Leaving
// the field is reported and then passed on.
bool TextBoxBinding::eventFilter(QObject* watched, QEvent* event) {
    if (watched != widget_) return false;
    if (event->type() == QEvent::FocusOut) {
        const FocusReason reason = ReasonOf(static_cast<QFocusEvent*>(event));
        AnswerEvent(u"Leaving the field", [this, reason] { box_.UserLeave(reason); });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Passed on without UserKey, so that Tab moves the focus and is not typed.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
    const int ascii = KeyAsciiOf(key);
    AnswerEvent(u"The key",
                [this, key, ascii] { box_.UserKey(KeyCodeOf(key), ShiftOf(key), ascii); });
    // The model typed the character; caret and editing keys without one stay Qt's.
    return ascii != 0 || box_.Locked();
}

// The text is written only when it differs, since setting it would disturb the caret and selection
// even for an equal text.
void TextBoxBinding::ContentChanged() {
    updating_ = true;
    const QString text = Q(box_.Text());
    if (line_ != nullptr) {
        if (line_->text() != text) line_->setText(text);
        // The model's selection, unless the editor shows it already (its caret at either end).
        const int start = box_.SelStart();
        // Start and length are compared because setSelection puts the caret at the right end. A
        // selection drawn leftwards from 5 to 2 has start 2, length 3 and its caret at 2; setting
        // it again would throw the caret to 5.
        const int length = box_.SelLength();
        if (taking_) {
            // The editor's own selection, on its way into the model.
        } else if (length == 0 && (line_->hasSelectedText() || line_->cursorPosition() != start))
            line_->setCursorPosition(start);
        else if (length > 0 &&
                 (line_->selectionStart() != start || line_->selectionLength() != length))
            line_->setSelection(start, length);
        line_->setReadOnly(box_.Locked());
    } else {
        if (lines_->toPlainText() != text) lines_->setPlainText(text);
        QTextCursor cursor = lines_->textCursor();
        // Kept within the text: with 10 characters and a SelStart of 12 the caret stands at 10.
        cursor.setPosition(std::min(box_.SelStart(), static_cast<int>(text.size())));
        lines_->setTextCursor(cursor);
        lines_->setReadOnly(box_.Locked());
    }
    updating_ = false;
}

void TextBoxBinding::PlacementChanged() {
    ApplyPlacement(widget_, box_);
}

ListWidget::ListWidget(ListBox& list, QWidget* parent) : QListWidget(parent), list_(list) {
    // Code raises this signal too, and an emptied list reports row -1; neither is a choice.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!updating_ && row >= 0)
            AnswerEvent(u"The choice", [this, row] { list_.UserSelect(row); });
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int at = row(item);
        AnswerEvent(u"The double click", [this, at] { list_.UserDoubleClick(at); });
    });
    list_.SetView(this);
    ContentChanged();
    PlacementChanged();
}

ListWidget::~ListWidget() {
    list_.SetView(nullptr);
}

// Signals are not blocked here: they still reach the constructor's handler, which drops them while
// updating_ is set.
void ListWidget::ContentChanged() {
    updating_ = true;
    {
        std::vector<std::u16string> items;
        for (int i = 0; i < list_.ListCount(); ++i)
            items.push_back(list_.List(i));
        bool same = count() == list_.ListCount();
        for (int i = 0; same && i < count(); ++i)
            same = item(i)->text() == Q(items[static_cast<std::size_t>(i)]);
        if (!same) {
            clear();
            for (const std::u16string& t : items)
                addItem(Q(t));
        }
        // Comes after the rebuild, which loses the current row; a ListIndex of -1 leaves no row
        // current.
        setCurrentRow(list_.ListIndex());
    }
    updating_ = false;
}

void ListWidget::PlacementChanged() {
    ApplyPlacement(this, list_);
}

} // namespace vesk::forms::qt
