/*
 * Ties the controls of the Open and New dialogs to a model that holds the types, the stored rows
 * and the name. The constructor places the controls, fills the type box and wires the events; a
 * handler changes the model first and then brings the list, the name box or the OK button into
 * line with it. Accept and Close only record how the dialog ended, and the caller reads the
 * results afterwards.
 */
#include "spatial/plugin/document_dialog.h"

#include "platform/text/utf.h"
#include "spatial/plugin/plugin_strings.h"

namespace vesk::plugin {
namespace {

constexpr int kLeft = 60;
constexpr int kCaptionWidth = 2535;
constexpr int kFieldWidth = 3855;
constexpr int kDocumentButtonWidth = 1455;
constexpr int kDocumentButtonHeight = 495;
constexpr int kListWidth = 5820;
constexpr int kListHeight = 3480;

void Place(forms::Placement& control, const forms::Rect& r) {
    control.Move(r.left, r.top, r.width, r.height);
}

} // namespace

// The list is placed from the bottom edge and the buttons from the list's right edge. For Open the
// list's top is 5610 - 3480 - 60 = 2070, for New 2100; the buttons start at 60 + 5820 - 1455 =
// 4425, and Cancel's top is 120 + 495 + 120 = 735.
DocumentLayout LayoutOf(DocumentDialogKind kind) {
    const bool open = kind == DocumentDialogKind::Open;
    DocumentLayout l;
    l.client = {0, 0, open ? 5940 : 5910, open ? 5610 : 5640};
    l.type_caption = {kLeft, 120, kCaptionWidth, 255};
    l.type_box = {kLeft, 375, kFieldWidth, 315};
    l.name_caption = {kLeft, 810, kCaptionWidth, 255};
    l.name = {kLeft, 1065, kFieldWidth, 285};
    l.list_caption = {kLeft, 1470, kCaptionWidth, 255};
    l.list = {kLeft, l.client.height - kListHeight - 60, kListWidth, kListHeight};
    const int buttons = kLeft + kListWidth - kDocumentButtonWidth;
    l.ok = {buttons, 120, kDocumentButtonWidth, kDocumentButtonHeight};
    l.cancel = {buttons, 120 + kDocumentButtonHeight + 120, kDocumentButtonWidth,
                kDocumentButtonHeight};
    return l;
}

DocumentDialog::DocumentDialog(DocumentDialogKind kind, data::Connection* connection,
                               std::vector<SchemaType> types, MessageSink messages)
    : kind_(kind), model_(connection, std::move(types), std::move(messages)) {
    const bool open = kind == DocumentDialogKind::Open;
    const DocumentLayout layout = LayoutOf(kind);
    Place(type_box, layout.type_box);
    Place(name_box, layout.name);
    Place(ok, layout.ok);
    Place(cancel, layout.cancel);
    type_box.SetHelpContext(open ? 2013 : 2004);
    name_box.SetHelpContext(open ? 0 : 2005);
    // When opening, the name can only come from a row of the list, not from typing.
    name_box.SetLocked(open);
    list.SetHelpContext(open ? 2014 : 2006);
    ok.SetHelpContext(open ? 2011 : 2002);
    cancel.SetHelpContext(open ? 2012 : 2003);
    ok.SetCaption(GetResourceString(open ? 113 : 104));
    cancel.SetCaption(GetResourceString(open ? 115 : 102));
    ok.Default = true;
    cancel.Cancel = true;
    ok.SetEnabled(false);

    list.SetCols(2);
    list.SetFixedRows(1);
    list.SetTextMatrix(0, 0, kNameColumn);
    list.SetTextMatrix(0, 1, kVersionColumn);
    // The columns take 2910 and 2850, which leaves 60 of the list's width free.
    list.SetColWidth(0, kListWidth / 2);
    list.SetColWidth(1, kListWidth / 2 - 60);
    list.SetClientSize(layout.list.width, layout.list.height);

    for (const std::string& entry : model_.TypeEntries())
        type_box.AddItem(text::FromUtf8(entry));

    // Set after the box is filled, so that adding the entries does not run TypeChanged on a
    // half-built dialog.
    type_box.click = [this] { TypeChanged(); };
    type_box.change = [this] { TypeChanged(); };
    name_box.change = [this] {
        model_.SetName(text::ToUtf8(name_box.Text()));
        UpdateOk();
    };
    list.events.mouseUp = [this](int button, int, int x, int y) {
        if (button == 1) ListMouseUp(x, y);
    };
    list.events.dblClick = [this] {
        if (!name_box.Text().empty()) ok.UserClick();
    };
    ok.click = [this] { Accept(); };
    cancel.click = [this] { Close(); };
}

std::u16string DocumentDialog::Title() const {
    return GetResourceString(kind_ == DocumentDialogKind::Open ? 112 : 101);
}
std::u16string DocumentDialog::TypeCaption() const {
    return GetResourceString(106);
}
std::u16string DocumentDialog::NameCaption() const {
    return GetResourceString(107);
}
std::u16string DocumentDialog::ListCaption() const {
    return GetResourceString(108);
}

// A negative index means that the text was typed and not picked, so the model gets the text
// instead. The model changes before the list is filled, since FillList reads its rows.
void DocumentDialog::TypeChanged() {
    const int index = type_box.ListIndex();
    if (index >= 0)
        model_.ChooseType(index);
    else
        model_.TypeText(text::ToUtf8(type_box.Text()));
    FillList();
    // The reload emptied the name; the box follows.
    name_box.SetText(u"");
    UpdateOk();
}

void DocumentDialog::FillList() {
    // No rows give 2 grid rows, the header and a blank one; three rows give 4.
    const auto& rows = model_.Rows();
    // A list holds at least one row below its header; an empty one reads as no row.
    list.SetRows(static_cast<int>(std::max<std::size_t>(rows.size(), 1)) + 1);
    list.SetTextMatrix(1, 0, u"");
    list.SetTextMatrix(1, 1, u"");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        list.SetTextMatrix(static_cast<int>(r) + 1, 0, text::FromUtf8(rows[r].name));
        list.SetTextMatrix(static_cast<int>(r) + 1, 1, text::FromUtf8(rows[r].version));
    }
}

void DocumentDialog::ListMouseUp(int x, int y) {
    int row = 0, col = 0;
    if (!list.CellAt(x, y, row, col)) return;
    // A click on the header sorts by that column and takes no row. Below it, grid row 1 is model
    // row 0.
    if (row == 0) {
        model_.SortBy(col);
        FillList();
        return;
    }
    const auto index = static_cast<std::size_t>(row - 1);
    // Rejects the blank row that stands for an empty list.
    if (index >= model_.Rows().size() || model_.Rows()[index].name.empty()) return;
    model_.TakeRow(index);
    name_box.SetText(text::FromUtf8(model_.Name()));
    UpdateOk();
}

void DocumentDialog::UpdateOk() {
    ok.SetEnabled(model_.CreateEnabled());
}

void DocumentDialog::Accept() {
    cancelled_ = false;
    shown_ = false;
}

void DocumentDialog::Close() {
    cancelled_ = true;
    shown_ = false;
}

std::string DocumentDialog::DocName() const {
    return text::ToUtf8(name_box.Text());
}

// Empty after a cancel even if a row had been clicked, so a caller cannot act on an abandoned
// choice.
std::optional<StoredSchemaRow> DocumentDialog::Chosen() const {
    if (cancelled_) return std::nullopt;
    return model_.Taken();
}

} // namespace vesk::plugin
