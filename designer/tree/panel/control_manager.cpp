/*
 * Lets the user edit grid values through editors, buttons and a colour swatch laid over the
 * current cell. A grid event asks the page (info_) which editor the row takes; edtControl_ keeps
 * the answer and GridEdit loads and shows that editor. Return, validation, a picked entry or a
 * scroll leads to CallSave, which calls the page's Save and puts the old value back when it
 * throws. AskPage has to run before GridEdit, which shows a control but does not place it. edtRow_
 * remembers the open row, and saving_ stops a save from starting another.
 */
#include "designer/panel/control_manager.h"

#include <cmath>
#include <limits>

#include "designer/panel/placement.h"
#include "designer/panel/row_editors.h"
#include "designer/strings/effect_combos.h"
#include "platform/forms/forms_error.h"
#include "platform/forms/numbers.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

namespace vesk::designer::panel {

namespace {

constexpr std::u16string_view kProgramTitle = u"CvDesigner2.2";
// The palette grey a page paints a value cell with when the row cannot be edited.
constexpr std::int32_t kGreyedCell = 0x808080;
// ResetGrid gives the grid this many rows and formats them cell by cell, so a two-column reset
// touches 140 cells.
constexpr int kRowsOfReset = 70;

// The editors whose text SaveInformation trims. CmbList is left out: its text has to equal one of
// its entries, as SetEditorText selects by exact match.
bool IsText(Editor editor) {
    return editor == Editor::TxtAscii || editor == Editor::TxtUnicode || editor == Editor::CmbEdit;
}

// Spaces only, as the forms run time trims.
std::u16string TrimSpaces(std::u16string_view text) {
    // For "  a b " the first non-space is at 2 and the last at 4, so substr(2, 3) gives "a b".
    // Tabs and inner spaces stay; a text of spaces alone has already returned empty.
    const std::size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

// A colour cell's number: its leading number, held to the 32-bit range however long the text.
std::int32_t ColourOfText(std::u16string_view text) {
    double value = forms::Val(text);
    // This test must come before the clamp: fmin and fmax ignore a NaN operand, so a NaN would
    // come out as the upper limit instead of 0.
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    // Clamped while still a double, since converting an out-of-range value would not be defined:
    // 3000000000 becomes 2147483647 here.
    value = std::fmax(low, std::fmin(high, value));
    return forms::RoundToInt32(value);
}

// The first entry with exactly that text, or -1; callers hand the -1 to SetListIndex as it is.
int IndexOf(const forms::ComboBox& list, std::u16string_view text) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == text) return i;
    return -1;
}

Focus FocusOf(Editor editor) {
    switch (editor) {
    case Editor::CmbList:
        return Focus::CmbList;
    case Editor::CmbEdit:
        return Focus::CmbEdit;
    case Editor::TxtAscii:
        return Focus::TxtAscii;
    case Editor::TxtUnicode:
        return Focus::TxtUnicode;
    case Editor::None:
        break;
    }
    return Focus::None;
}

} // namespace

// Wraps the event handlers so that a std::exception ends in ShowError and does not travel into the
// forms code that raised the event. What the action did before it threw is not undone.
template <typename F> void ControlManager::Guard(F&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

// What the placement functions need to know, as read by Measure at one moment. It goes stale once
// a button is shown or the grid moves, so each Move method takes a new one.
struct ControlManager::Measures {
    PlacementInput in;
};

// Sets starting sizes, hides the overlay controls and wires the events. The handlers capture this,
// so the object must stay at its address for as long as the controls can raise events.
ControlManager::ControlManager() {
    colour_.Prepare();
    // Sizes until the host gives its own.
    btnExt.Move(0, 0, 300, 285);
    btnEdt.Move(0, 0, 300, 285);
    btnBrw.Move(0, 0, 300, 285);
    cmbList.Move(0, 0, 1200, 315);
    cmbEdit.Move(0, 0, 1200, 315);
    HideInformation();

    // The 32 is a space: GridEdit takes codes 0 to 32 as "open on the cell's present text" and not
    // as a typed character. edtRow_ is set even when the row has no editor, so mouseUp on the same
    // row does nothing more.
    grid.events.enterCell = [this] {
        Guard([&] {
            AskPage(grid.RowSel());
            edtRow_ = grid.RowSel();
            if (edtControl_ != Editor::None) GridEdit(edtControl_, 32);
        });
    };
    grid.events.leaveCell = [this] { Guard([&] { LeaveCell(); }); };
    // The overlay controls do not scroll with the grid and would end up over another row, so they
    // are hidden and an open editor is saved first.
    grid.events.scroll = [this] {
        Guard([&] {
            for (forms::Placement* control :
                 {static_cast<forms::Placement*>(&btnExt), static_cast<forms::Placement*>(&btnBrw),
                  static_cast<forms::Placement*>(&picColor),
                  static_cast<forms::Placement*>(&btnEdt)})
                control->SetVisible(false);
            if (edtControl_ != Editor::None && ControlOf(edtControl_).Visible()) {
                // Copied before the cell is overwritten and handed to SaveInformation: CallSave
                // would otherwise read the new text from the cell and have no old value to
                // restore.
                const std::u16string before = grid.Text();
                // A value the scroll saves is a change of the model like any other.
                if (TextOf(edtControl_) != before && application_ != nullptr)
                    application_->SetModified(true);
                // The cell takes the text before the editor is hidden, so a validation set off by
                // the hiding finds no difference and does not save.
                grid.SetText(TextOf(edtControl_));
                ControlOf(edtControl_).SetVisible(false);
                SaveInformation(before);
                edtRow_ = -1;
            }
        });
    };
    // Typing on a cell opens its editor with that character: 'a' replaces the old text with "a".
    // While an editor is visible the grid leaves the key alone.
    grid.events.keyPress = [this](int& keyAscii) {
        const int key = keyAscii;
        Guard([&] {
            if (edtControl_ != Editor::None && ControlOf(edtControl_).Visible()) return;
            AskPage(grid.Row());
            if (edtControl_ != Editor::None) GridEdit(edtControl_, key);
        });
    };
    // When enterCell has already opened this row, edtRow_ equals it and the click changes nothing.
    // Another row still open is left first; -1 means none is.
    grid.events.mouseUp = [this](int, int, int, int) {
        Guard([&] {
            if (edtRow_ == grid.RowSel()) return;
            if (edtRow_ != -1) LeaveCell();
            AskPage(grid.RowSel());
            if (edtControl_ != Editor::None) GridEdit(edtControl_, 32);
        });
    };
    grid.events.dblClick = [this] {
        Guard([&] {
            const int row = grid.RowSel();
            AskPage(row);
            if (edtControl_ == Editor::CmbList) {
                if (!cmbList.Visible()) return;
                // Loads the cell's value into the list, so the step below starts from what the row
                // shows.
                GridEdit(Editor::CmbList, 32);
                const int index = cmbList.ListIndex();
                // Moves to the next entry and wraps at the end: with 3 entries, 0 goes to 1 and 2
                // goes back to 0. An empty list has index -1 and count - 1 is -1 too, so neither
                // branch runs.
                if (index < cmbList.ListCount() - 1)
                    cmbList.SetListIndex(index + 1);
                else if (index != -1)
                    cmbList.SetListIndex(0);
                return;
            }
            AskPage(row);
            if (edtControl_ == Editor::None) return;
            AskPage(row);
            if (edtControl_ != Editor::None) GridEdit(edtControl_, 32);
        });
    };
    tabStrip.click = [this] { Guard([&] { TabStripChanged(); }); };

    // Builds the key handler of one editor. For the Unicode box the code is narrowed to a signed
    // 16-bit number, so 65535 arrives as -1, and the shift state is passed as 0.
    const auto keyDown = [this](Editor editor, bool unicode) {
        return [this, editor, unicode](int& keyCode, int shift) {
            const int key = unicode ? static_cast<std::int16_t>(keyCode) : keyCode;
            Guard([&] { EditKeyCode(editor, key, unicode ? 0 : shift); });
        };
    };
    // Return has its effect in keyDown; here its character is zeroed for the two combo boxes, so
    // that it is not handled a second time.
    const auto swallowEnter = [](int& keyAscii) {
        if (keyAscii == forms::kKeyReturn) keyAscii = 0;
    };
    // The flag passed to the handler is left untouched: a save that fails is shown and rolled back
    // by CallSave, and does not hold the focus in the editor.
    const auto validate = [this](Editor editor) {
        return [this, editor](bool&) { Guard([&] { Validate(editor); }); };
    };
    cmbList.keys.keyDown = keyDown(Editor::CmbList, false);
    cmbList.keys.keyPress = swallowEnter;
    cmbList.keys.validate = validate(Editor::CmbList);
    cmbEdit.keys.keyDown = keyDown(Editor::CmbEdit, false);
    cmbEdit.keys.keyPress = swallowEnter;
    cmbEdit.keys.validate = validate(Editor::CmbEdit);
    // An entry picked from the list is taken as Return takes it.
    const auto picked = [this](Editor editor) {
        // Comparing with the cell keeps an entry selected by code, such as the cell's own value
        // loaded by GridEdit, from counting as a choice of the user.
        return [this, editor] {
            Guard([&] {
                if (ControlOf(editor).Visible() && TextOf(editor) != grid.Text())
                    EditKeyCode(editor, forms::kKeyReturn, 0);
            });
        };
    };
    cmbList.picked = picked(Editor::CmbList);
    cmbEdit.picked = picked(Editor::CmbEdit);
    txtAscii.keys.keyDown = keyDown(Editor::TxtAscii, false);
    txtAscii.keys.validate = validate(Editor::TxtAscii);
    txtUnicode.keys.keyDown = keyDown(Editor::TxtUnicode, true);
    txtUnicode.keys.validate = validate(Editor::TxtUnicode);

    picColor.click = [this] { Guard([&] { ColourClick(); }); };
    btnBrw.click = [this] { Guard([&] { BrowseClick(); }); };
    btnEdt.click = [this] { Guard([&] { EditClick(); }); };
    btnExt.click = [this] { Guard([&] { ExtClick(); }); };
}

// The current editor joins the retired ones so that one loop treats them alike. Those whose window
// is closed are destroyed with the vector.
ControlManager::~ControlManager() {
    if (symbolEditor_) retiredEditors_.push_back(std::move(symbolEditor_));
    for (auto& editor : retiredEditors_) {
        Retire(*editor);
        // An editor window still open reports its closing to its editor object later: that
        // object outlives the panel, deaf.
        if (editor->Open()) (void)editor.release();
    }
}

// The callbacks capture the panel, so they have to be cleared before the panel goes away or a new
// editor takes over.
void ControlManager::Retire(SymbolEditor& editor) {
    editor.onOpenEditor = nullptr;
    editor.onCloseEditor = nullptr;
    editor.onSaveSymbol = nullptr;
}

// The store is not owned and its pointer is kept, so it must outlive its use here. Passing null
// drops the browser too; BrowseClick then throws, as does EditClick for a symbol that is not built
// in.
void ControlManager::SetSymbolStore(SymbolStore* store) {
    store_ = store;
    browser_ = store ? std::make_unique<SymbolBrowser>(*store) : nullptr;
}

// Only remembers the rectangle. Nothing moves until the next Measure or ResetGrid reads it.
void ControlManager::SetGridPlace(const forms::Rect& place) {
    gridPlace_ = place;
}

// Row services.

bool ControlManager::IsVisible(std::u16string_view pageName, std::u16string_view caption) const {
    // Without an application there is no answer to give, so this throws, whereas the calls to
    // SetModified are just skipped.
    if (application_ == nullptr) throw std::logic_error("the panel has no application object");
    return application_->IsVisible(pageName, caption);
}

bool ControlManager::IsEditable(std::u16string_view pageName, std::u16string_view caption) const {
    if (application_ == nullptr) throw std::logic_error("the panel has no application object");
    return application_->IsEditable(pageName, caption);
}

// The first row whose column 0 holds exactly that caption, or -1. With duplicate captions only the
// first row is found, and the editor lookups rely on that to refuse the later ones.
int ControlManager::GetRow(std::u16string_view caption) const {
    if (grid.Cols() == 0) return -1;
    for (int row = 0; row < grid.Rows(); ++row)
        if (grid.TextMatrix(row, 0) == caption) return row;
    return -1;
}

// Cell formatting applies to the current cell, so column and row are set first. The current cell
// stays at column 0 of that row afterwards, and grid.Text() then reads the caption, not the value.
void ControlManager::SetSectionRow(int row) {
    grid.SetCol(0);
    grid.SetRow(row);
    grid.SetCellFontBold(true);
    grid.SetCellAlignment(forms::kAlignLeftCenter);
}

// Undoes SetSectionRow for a reused row: plain, right-aligned label. It also leaves the current
// cell in column 0.
void ControlManager::SetNormalRow(int row) {
    grid.SetCol(0);
    grid.SetRow(row);
    grid.SetCellFontBold(false);
    grid.SetCellAlignment(forms::kAlignRightCenter);
}

void ControlManager::initCmbDataSource(forms::ComboBox& list) {
    if (workspace_ == nullptr) throw std::logic_error("the panel has no workspace");
    // Read before the list is cleared, so a workspace that throws leaves the old entries in place.
    // The empty entry added last lets the user choose no data source.
    const std::vector<std::u16string> names = workspace_->DataSourceNames();
    list.Clear();
    for (const std::u16string& name : names)
        list.AddItem(name);
    list.AddItem(u"");
}

// Row editors.

Editor ControlManager::SetEdtControl(int row) {
    // Fills and places the controls the row's caption calls for. Which editor is then opened is a
    // separate answer, given at the end by the page, or by GetEdtControl when there is no page.
    const std::u16string caption = grid.TextMatrix(row, 0);
    // A value cell painted grey is not to be edited: nothing opens over it.
    if (grid.Cols() > 1 && grid.BackColorAt(row, 1) == kGreyedCell) return Editor::None;
    const RowEditorEntry* entry = RowEditorOf(caption);
    if (entry != nullptr && GetRow(caption) == row) {
        switch (entry->preparation) {
        case Preparation::Text:
            MoveTxtAscii();
            break;
        case Preparation::Unicode:
            MoveTxtUnicode();
            break;
        case Preparation::List:
            FillEffectCombo(entry->listKey, cmbList, entry->addEmpty);
            MoveCmbList();
            break;
        case Preparation::Symbol:
            // Shown before anything is placed: Measure reports whether btnEdt is visible, and the
            // text box's rectangle is worked out from that report.
            btnEdt.SetVisible(true);
            btnBrw.SetVisible(true);
            MoveTxtUnicode();
            MoveBtnBrw();
            MoveBtnEdt();
            break;
        case Preparation::Colour:
            PrepareColour(row);
            break;
        case Preparation::ExtThenText:
            // The button is shown first, so the text box after it is measured with btnExtVisible
            // true.
            btnExt.SetVisible(true);
            MoveBtnExt();
            MoveTxtAscii();
            break;
        case Preparation::TextThenExt:
            // The reverse order of the case above: the text box is measured before this case shows
            // the button, so swapping the lines can change its rectangle.
            MoveTxtAscii();
            btnExt.SetVisible(true);
            MoveBtnExt();
            break;
        case Preparation::DataSource:
            initCmbDataSource(cmbList);
            btnExt.SetVisible(true);
            MoveBtnExt();
            MoveCmbList();
            break;
        case Preparation::ExtOnly:
            MoveBtnExt();
            btnExt.SetVisible(true);
            break;
        case Preparation::FontList:
            FillFontList();
            btnExt.SetVisible(true);
            MoveBtnExt();
            MoveCmbList();
            break;
        case Preparation::PatternModels: {
            if (workspace_ == nullptr) throw std::logic_error("the panel has no workspace");
            const std::vector<std::u16string> names = workspace_->PatternModelNames();
            cmbList.Clear();
            // Each name goes in at index 0, ahead of the earlier ones, so names P and Q give the
            // list Q, P and then the empty entry.
            cmbList.AddItem(u"");
            for (const std::u16string& name : names)
                cmbList.AddItem(name, 0);
            MoveCmbList();
            break;
        }
        case Preparation::FlagModels: {
            if (workspace_ == nullptr) throw std::logic_error("the panel has no workspace");
            const std::vector<std::u16string> names = workspace_->FlagModelNames();
            cmbList.Clear();
            for (const std::u16string& name : names)
                cmbList.AddItem(name);
            cmbList.AddItem(u"");
            MoveCmbList();
            break;
        }
        }
    }
    return info_ != nullptr ? info_->GetEdtControl(row) : GetEdtControl(row);
}

// Looks up the editor without filling, moving or showing anything. A later row that repeats a
// caption gets None, because GetRow finds the first one.
Editor ControlManager::GetEdtControl(int row) const {
    const std::u16string& caption = grid.TextMatrix(row, 0);
    const Editor editor = EditorOf(caption);
    return editor != Editor::None && GetRow(caption) == row ? editor : Editor::None;
}

void ControlManager::FillFontList() {
    if (fonts_ == nullptr) throw std::logic_error("the panel has no font list");
    cmbList.Clear();
    const std::int32_t count = fonts_->FontCount();
    // Font numbers run from 1 to the count inclusive, not from 0.
    for (std::int32_t i = 1; i <= count; ++i)
        cmbList.AddItem(fonts_->FontName(i));
    cmbList.AddItem(u"");
}

// The colour a row stands for. A filled cell gives its own number; an empty line, fill or text
// colour falls back on a default, and another empty row gives 0. An empty fill colour row gives
// DefaultColour(1006) for the swatch but -1 for the picker.
std::int32_t ControlManager::RowColour(int row, bool forPicker) {
    const std::u16string& value = grid.TextMatrix(row, 1);
    if (!value.empty()) return ColourOfText(value);
    const std::u16string& caption = grid.TextMatrix(row, 0);
    struct Default {
        CaptionId caption;
        std::int32_t effect;
    };
    for (const Default& entry :
         {Default{caption::LineColor, 1000}, Default{caption::FillColor, 1006},
          Default{caption::TextColor, 1009}}) {
        if (caption != dictionary_(entry.caption)) continue;
        // Decided before the workspace is needed, so the picker can open on an empty row without
        // one.
        if (forPicker) return -1;
        if (workspace_ == nullptr) throw std::logic_error("the panel has no workspace");
        return workspace_->DefaultColour(entry.effect);
    }
    return 0;
}

// The swatch shows the colour in effect, so an empty cell is painted with the workspace's default
// while the cell itself stays empty.
void ControlManager::PrepareColour(int row) {
    MovePicColor();
    colour_.SetColor(RowColour(row, false));
    picColor.SetBackColor(forms::ColourNumber(colour_.Red(), colour_.Green(), colour_.Blue()));
    picColor.SetVisible(true);
    MoveTxtAscii();
}

// Placement.

ControlManager::Measures ControlManager::Measure() {
    // Makes the selected row current first, so the rectangle measured here and a later grid.Text()
    // concern the same row. Button visibility is read at this moment, which is why the order of
    // showing and moving in SetEdtControl matters.
    grid.SetRow(grid.RowSel());
    Measures m;
    m.in.grid = gridPlace_;
    m.in.cell = grid.CellRect(grid.Row(), grid.Col());
    m.in.rows = grid.Rows();
    m.in.btnExtWidth = btnExt.Place().width;
    m.in.btnExtVisible = btnExt.Visible();
    m.in.btnEdtWidth = btnEdt.Place().width;
    m.in.btnEdtVisible = btnEdt.Visible();
    m.in.cmbHeight = cmbList.Place().height;
    return m;
}

namespace {

// Moved before it is shown, so a hidden control does not appear at its old place first.
void Place(forms::Placement& control, const forms::Rect& rect) {
    control.Move(rect.left, rect.top, rect.width, rect.height);
    control.SetVisible(true);
}

} // namespace

void ControlManager::MovePicColor() {
    Place(picColor, PicColorRect(Measure().in));
}

void ControlManager::MoveTxtAscii() {
    Place(txtAscii, TxtRect(Measure().in));
}

void ControlManager::MoveTxtUnicode() {
    Place(txtUnicode, TxtUnicodeRect(Measure().in));
}

void ControlManager::MoveCmbList() {
    Place(cmbList, CmbRect(Measure().in));
}

void ControlManager::MoveCmbEdit() {
    forms::Rect rect = CmbRect(Measure().in);
    // CmbRect works from the height of cmbList, the only combo height Measure reports, so the
    // editable combo gets its own height back.
    rect.height = cmbEdit.Place().height;
    Place(cmbEdit, rect);
}

void ControlManager::MoveBtnExt() {
    Place(btnExt, BtnExtRect(Measure().in));
}

void ControlManager::MoveBtnEdt() {
    Place(btnEdt, BtnEdtRect(Measure().in));
}

void ControlManager::MoveBtnBrw() {
    Place(btnBrw, BtnBrwRect(Measure().in));
}

// Editing.

forms::Placement& ControlManager::ControlOf(Editor editor) {
    // None has no control to return. Code that passes edtControl_ has to test it first, or the
    // logic_error below is thrown.
    switch (editor) {
    case Editor::CmbList:
        return cmbList;
    case Editor::CmbEdit:
        return cmbEdit;
    case Editor::TxtAscii:
        return txtAscii;
    case Editor::TxtUnicode:
        return txtUnicode;
    case Editor::None:
        break;
    }
    throw std::logic_error("no editor");
}

const std::u16string& ControlManager::TextOf(Editor editor) const {
    switch (editor) {
    case Editor::CmbList:
        return cmbList.Text();
    case Editor::CmbEdit:
        return cmbEdit.Text();
    case Editor::TxtAscii:
        return txtAscii.Text();
    case Editor::TxtUnicode:
        return txtUnicode.Text();
    case Editor::None:
        break;
    }
    throw std::logic_error("no editor");
}

void ControlManager::SetEditorText(Editor editor, std::u16string text) {
    switch (editor) {
    case Editor::CmbList:
        // The list can only select an entry it holds; a text not among them gives index -1 and
        // does not become an entry.
        cmbList.SetListIndex(IndexOf(cmbList, text));
        return;
    case Editor::CmbEdit:
        cmbEdit.SetText(std::move(text));
        return;
    case Editor::TxtAscii:
        txtAscii.SetText(std::move(text));
        return;
    case Editor::TxtUnicode:
        txtUnicode.SetText(std::move(text));
        return;
    case Editor::None:
        return;
    }
}

void ControlManager::SetFocus(Focus focus) {
    // Stored before the host is told, so the callback already finds the new focus.
    focus_ = focus;
    if (focusRequested) focusRequested();
}

// Without a page no row can be edited. The page's answer may replace the editor of the row before,
// so callers that still need to close that one do it first.
void ControlManager::AskPage(int row) {
    edtControl_ = info_ != nullptr ? info_->SetEdtControl(row) : Editor::None;
}

// Opens the editor either on the cell's text (codes 0 to 32, which take in Backspace, Return and
// Escape) or on the typed character alone. CmbList ignores a typed character and keeps its
// selection.
void ControlManager::GridEdit(Editor editor, int keyAscii) {
    if (editor == Editor::None) return;
    if (keyAscii >= 0 && keyAscii <= 32) {
        SetEditorText(editor, grid.Text());
        // The old value selected: what is typed replaces it, a caret key keeps it.
        if (editor == Editor::TxtAscii) txtAscii.SelectAll();
        if (editor == Editor::TxtUnicode) txtUnicode.SelectAll();
    } else if (editor != Editor::CmbList) {
        // A negative code comes this way too, and the cast turns it into its 16-bit character:
        // -24576 becomes 0xA000. The caret is then set behind the character, so typing goes on
        // after it.
        SetEditorText(editor, std::u16string(1, static_cast<char16_t>(keyAscii)));
        if (editor == Editor::TxtAscii) txtAscii.SetSelStart(1);
        if (editor == Editor::TxtUnicode) txtUnicode.SetSelStart(1);
    }
    ControlOf(editor).SetVisible(true);
    SetFocus(FocusOf(editor));
}

void ControlManager::EditKeyCode(Editor editor, int keyCode, int) {
    switch (keyCode) {
    case forms::kKeyReturn:
        // Compared before the save, while the editor still holds what the user entered.
        if (TextOf(editor) != grid.Text() && application_ != nullptr)
            application_->SetModified(true);
        // TxtAscii is not saved here: LeaveCell hides it, and hiding a focused editor validates
        // it, which saves a text that differs from the cell.
        if (editor == Editor::CmbList || editor == Editor::CmbEdit || editor == Editor::TxtUnicode)
            SaveInformation();
        LeaveCell();
        return;
    case forms::kKeyEscape:
        // The old text goes back in before the editor is hidden, so the validation that follows
        // finds nothing to save.
        SetEditorText(editor, grid.Text());
        ControlOf(editor).SetVisible(false);
        SetFocus(Focus::Grid);
        return;
    case forms::kKeyUp:
    case forms::kKeyDown:
        // With the editor open the arrows are its own; the grid row moves only when it is hidden.
        if (ControlOf(editor).Visible()) return;
        SetFocus(Focus::Grid);
        // Lets the pending focus change be handled while the old row is still current. The row
        // then stays between the fixed rows and the last: with 70 rows and 1 fixed, Up stops at 1
        // and Down at 69.
        if (pumpMessages) pumpMessages();
        if (keyCode == forms::kKeyUp && grid.Row() > grid.FixedRows()) grid.SetRow(grid.Row() - 1);
        if (keyCode == forms::kKeyDown && grid.Row() < grid.Rows() - 1) grid.SetRow(grid.Row() + 1);
        return;
    default:
        return;
    }
}

void ControlManager::HideInformation() {
    for (forms::Placement* control :
         {static_cast<forms::Placement*>(&picColor), static_cast<forms::Placement*>(&btnExt),
          static_cast<forms::Placement*>(&btnEdt), static_cast<forms::Placement*>(&btnBrw),
          static_cast<forms::Placement*>(&cmbList), static_cast<forms::Placement*>(&cmbEdit),
          static_cast<forms::Placement*>(&txtAscii), static_cast<forms::Placement*>(&txtUnicode)})
        control->SetVisible(false);
}

// Closes the overlay without saving anything itself. Setting edtRow_ to -1 lets a click on the
// same row open it again.
void ControlManager::LeaveCell() {
    btnExt.SetVisible(false);
    btnBrw.SetVisible(false);
    picColor.SetVisible(false);
    btnEdt.SetVisible(false);
    if (edtControl_ != Editor::None) {
        ControlOf(edtControl_).SetVisible(false);
        edtRow_ = -1;
    }
}

// Pass the old value in before when the cell has already been overwritten; without it CallSave
// reads the cell.
void ControlManager::SaveInformation(std::optional<std::u16string> before) {
    // Hiding a focused editor validates it, which would save a second time.
    if (saving_) return;
    saving_ = true;
    // Clears the flag on an exception as well; left set, it would block later saves.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{saving_};
    HideInformation();
    // The page's Save takes no arguments, so the editor must hold its final, trimmed text before
    // CallSave runs.
    if (IsText(edtControl_)) SetEditorText(edtControl_, TrimSpaces(TextOf(edtControl_)));
    CallSave(grid.Row(), std::move(before));
}

// Returns whether the page saved, so callers can mark the model as modified only on success. A
// std::exception from the page ends here: it is shown and the old value is put back.
bool ControlManager::CallSave(int row, std::optional<std::u16string> before) {
    if (info_ == nullptr) return false;
    const bool hasValue = grid.Cols() > 1 && row >= 0 && row < grid.Rows();
    // Copied before Save runs, as the page may change the grid. If the row is out of range or the
    // grid has one column, there is no cell to restore and the editor is emptied unless before was
    // given.
    const std::u16string cell = before ? *before : hasValue ? grid.TextMatrix(row, 1) : u"";
    try {
        info_->Save();
        return true;
    } catch (const std::exception& error) {
        // The row shows what the object still holds, and the editor no longer differs from it,
        // so nothing tries the same save again.
        if (hasValue) grid.SetTextMatrix(row, 1, cell);
        if (edtControl_ != Editor::None) SetEditorText(edtControl_, cell);
        ShowError(error);
        return false;
    }
}

// A hidden combo box is skipped, as its text may be left from another row. Text boxes are taken
// even when hidden, since their hiding is what sets the validation off.
void ControlManager::Validate(Editor editor) {
    if ((editor == Editor::CmbList || editor == Editor::CmbEdit) && !ControlOf(editor).Visible())
        return;
    if (TextOf(editor) == grid.Text()) return;
    if (application_ != nullptr) application_->SetModified(true);
    if (grid.Visible()) SetFocus(Focus::Grid);
    SaveInformation();
}

void ControlManager::TabStripChanged() {
    if (info_ != nullptr) info_->Display();
}

// Brings the grid to an empty state of the given shape. It is hidden at the start and not shown
// again here, so the caller has to do that once it is filled.
void ControlManager::ResetGrid(int labelAlign, int cols, int fixedCols, int fixedRows) {
    grid.SetVisible(false);
    // Fixed counts stay below the counts: one the new shape cannot hold goes first.
    if (grid.FixedCols() >= cols) grid.SetFixedCols(0);
    grid.SetRows(kRowsOfReset);
    grid.SetCols(cols);
    grid.SetFixedCols(fixedCols);
    grid.SetFixedRows(fixedRows);
    grid.Clear();
    // Formatting goes through the current cell, so the loop moves it and leaves it at the last row
    // and column. A labelAlign of 0 puts column 0 to the right; other values align it left.
    for (int row = 0; row < kRowsOfReset; ++row)
        for (int col = 0; col < cols; ++col) {
            grid.SetRow(row);
            grid.SetCol(col);
            grid.SetCellFontBold(false);
            grid.SetCellAlignment(col == 0 && labelAlign == 0 ? forms::kAlignRightCenter
                                                              : forms::kAlignLeftCenter);
        }
    // Before the host has given a place the width there is 0, and the grid's own client width
    // serves.
    const int width = gridPlace_.width > 0 ? gridPlace_.width : grid.ClientWidth();
    // Each part is rounded by itself, so the sum can miss the width slightly: 1001 over three
    // columns gives 200 + 400 + 400 = 1000.
    const auto part = [width](double fraction) {
        return static_cast<int>(std::nearbyint(width * fraction));
    };
    switch (cols) {
    case 1:
        grid.SetColWidth(0, width);
        break;
    case 2:
        grid.SetColWidth(0, part(0.4));
        grid.SetColWidth(1, part(0.6));
        break;
    case 3:
        grid.SetColWidth(0, part(0.2));
        grid.SetColWidth(1, part(0.4));
        grid.SetColWidth(2, part(0.4));
        break;
    case 4:
        grid.SetColWidth(0, part(0.2));
        grid.SetColWidth(1, part(0.4));
        grid.SetColWidth(2, part(0.2));
        grid.SetColWidth(3, part(0.2));
        break;
    default:
        break;
    }
}

// Pickers.

void ControlManager::SavePictureColor() {
    // Repaints the swatch from the selected row's value and writes nothing to the object.
    if (!picColor.Visible()) return;
    colour_.SetColor(RowColour(grid.RowSel(), false));
    picColor.SetBackColor(forms::ColourNumber(colour_.Red(), colour_.Green(), colour_.Blue()));
}

void ControlManager::ColourClick() {
    if (tabStrip.SelectedKey() == dictionary_(caption::Synthese)) return;
    const int row = grid.RowSel();
    // A copy, since it must survive the save as the value to go back to.
    const std::u16string value = grid.TextMatrix(row, 1);
    colour_.PickColor(RowColour(row, true), true);
    const std::int32_t chosen = colour_.SelectedColor();
    // A cancelled picker leaves the row, its editor and the object as they were.
    if (chosen != -1) {
        const std::u16string text = text::FromUtf8(std::to_string(chosen));
        if (text != value) {
            picColor.SetBackColor(
                forms::ColourNumber(colour_.Red(), colour_.Green(), colour_.Blue()));
            txtAscii.SetText(text);
            // CallSave is used directly and not SaveInformation, which would hide the swatch and
            // the text box. The cell is not written here, only the text box.
            if (CallSave(row, value) && application_ != nullptr) application_->SetModified(true);
        }
    }
    SetFocus(Focus::TxtAscii);
}

void ControlManager::EditFont() {
    if (fonts_ == nullptr) throw std::logic_error("the panel has no font list");
    const std::u16string& value = grid.TextMatrix(grid.Row(), 1);
    const std::int32_t index = fonts_->FontIndex(value);
    // A value the font list does not know leaves the row and its controls as they are.
    if (index == -1) return;
    const std::u16string name = fonts_->FontName(index);
    if (name.empty()) return;
    // The list must be filled before the name can be selected in it. The combo box is shown where
    // it was last placed, as nothing moves it here.
    FillFontList();
    cmbList.SetListIndex(IndexOf(cmbList, name));
    btnExt.SetVisible(true);
    cmbList.SetVisible(true);
    SetFocus(Focus::CmbList);
}

namespace {

// A null page gives a null cast, so a missing page and a page without a symbol end in the same
// error.
IInformationSymbol& SymbolOf(IInformation* page) {
    auto* symbol = dynamic_cast<IInformationSymbol*>(page);
    if (symbol == nullptr) throw std::logic_error("the page has no symbol");
    return *symbol;
}

} // namespace

void ControlManager::BrowseClick() {
    // Row and value are taken before the browser opens, so the choice goes to the row it was
    // opened for.
    const int row = grid.Row();
    const std::int16_t font = SymbolOf(info_).FontNumber();
    if (!browser_) throw std::logic_error("the panel has no symbols");
    const std::u16string value = grid.TextMatrix(row, 1);
    if (!browser_->Browse(value, font, 0)) return;
    const bool symbolRow = row == GetRow(caption::SymbolName) ||
                           row == GetRow(caption::DefaultNodeSymbol) ||
                           row == GetRow(caption::DefaultFlagSymbol);
    const std::u16string& chosen = browser_->SelectedSymbol();
    // The choice is used only on the three symbol rows, and choosing the same symbol again neither
    // saves nor marks a change.
    if (!symbolRow || chosen == value) return;
    grid.SetTextMatrix(row, 1, chosen);
    txtUnicode.SetText(chosen);
    if (CallSave(row, value) && application_ != nullptr) application_->SetModified(true);
}

void ControlManager::EditClick() {
    // The last editor is let go: a window of it still open reaches the panel no more.
    if (symbolEditor_) {
        Retire(*symbolEditor_);
        retiredEditors_.push_back(std::move(symbolEditor_));
    }
    const int row = grid.Row();
    std::u16string name;
    std::u16string parent;
    // On the sub-graphic tab the name stands in column 0 and the page's own symbol is its parent;
    // elsewhere the name is the value in column 1 and the parent stays empty.
    if (tabStrip.SelectedKey() == dictionary_(caption::SubGraphic)) {
        name = grid.TextMatrix(row, 0);
        parent = SymbolOf(info_).SymbolName();
    } else {
        name = grid.TextMatrix(row, 1);
    }
    if (SymbolStore::IsBuiltIn(name)) return;
    if (store_ == nullptr) throw std::logic_error("the panel has no symbols");
    symbolEditor_ = std::make_unique<SymbolEditor>(*store_);
    // The form is disabled while the editor is open, so the editor behaves as a modal window. The
    // callbacks are set before OpenEditor so that none of its events is missed.
    symbolEditor_->onOpenEditor = [this] {
        if (form_ != nullptr) form_->SetEnabled(false);
    };
    symbolEditor_->onCloseEditor = [this] {
        // An error while the form is enabled again is dropped, so it does not reach the editor
        // that is closing.
        try {
            if (form_ != nullptr) {
                form_->SetEnabled(true);
                form_->Focus();
            }
        } catch (const std::exception&) {
        }
    };
    symbolEditor_->onSaveSymbol = [this](const std::u16string& saved) {
        Guard([&] { SymbolSaved(saved); });
    };
    symbolEditor_->OpenEditor(name, form_ != nullptr ? form_->Handle() : 0, parent);
}

void ControlManager::SymbolSaved(const std::u16string& name) {
    try {
        if (tabStrip.SelectedKey() == dictionary_(caption::SubGraphic)) {
            if (grid.RowSel() == 0) {
                const int row = GetRow(name);
                if (row >= 0) grid.SetRow(row);
            }
            // No cell was changed on this tab, so there is no old value to hand over and CallSave
            // reads the cell itself.
            CallSave(grid.Row(), std::nullopt);
            return;
        }
        // A selection on row 0 does not tell which row the symbol belongs to, so the symbol name
        // row is looked up.
        if (grid.RowSel() == 0) {
            const int row = GetRow(caption::SymbolName);
            if (row < 0) throw std::runtime_error("the page has no symbol row");
            grid.SetRow(row);
        }
        const int row = grid.Row();
        const std::u16string before = grid.TextMatrix(row, 1);
        grid.SetTextMatrix(row, 1, name);
        txtUnicode.SetText(name);
        if (CallSave(row, before) && application_ != nullptr) application_->SetModified(true);
    } catch (const std::exception&) {
        // Reached when finding or filling the row throws; a failed save does not come here, as
        // CallSave catches it. An exception from this Save goes on to the Guard around the
        // callback.
        if (info_ != nullptr) info_->Save();
    }
}

void ControlManager::ExtClick() {
    if (info_ != nullptr) info_->clickOnExtBtn(grid.RowSel());
}

// Errors of the user's actions end here: shown once, as their description.

void ControlManager::ShowError(const std::exception& error) {
    // A message box handles window messages while it is open, so another handler can fail in the
    // meantime. That error is dropped and no second box is stacked on the first.
    if (showingError_) return;
    showingError_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{showingError_};
    win::MessageBox(form_ != nullptr ? form_->Handle() : 0, text::FromUtf8(error.what()),
                    kProgramTitle, win::MB_OK);
}

} // namespace vesk::designer::panel
