// The panel manager: one per host window. It owns the property grid, its tab strip and the
// in-place editors (the forms layer's models, which panel/qt binds to widgets), holds the
// current page, the application object and the workspace, and offers the pages their row
// services: finding a row by caption, section rows, visibility, the row editors, placement,
// the grid's events, validation, the pickers.
//
// Column 0 of the grid holds each row's caption (a caption-table text), column 1 its value as
// text. Rows are found by caption, never by position. Only the user's actions raise the
// grid's events; code that moves the current cell raises none. A click that moves the current
// cell raises LeaveCell, EnterCell, MouseUp, Click in that order.
//
// An error raised while the panel answers the user (a page's Save, a picker) is shown once as
// its description; a Save that fails leaves the cell as it was and the editor closed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/components/colour_object.h"
#include "designer/components/preview.h"
#include "designer/components/symbol_dialogs.h"
#include "designer/components/text_boxes.h"
#include "designer/panel/application.h"
#include "designer/panel/editor.h"
#include "designer/panel/page_contracts.h"
#include "designer/panel/panel_sources.h"
#include "designer/strings/caption_table.h"
#include "platform/forms/buttons.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/grid.h"
#include "platform/forms/tab_strip.h"
#include "platform/forms/text_box.h"

namespace vesk::designer::panel {

// The window the panel lies in.
class HostForm {
  public:
    virtual ~HostForm() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Focus() = 0;
    // The window handle pickers are owned by (0 for none).
    virtual std::uint32_t Handle() = 0;
};

// What has the keyboard focus, as the panel asks for it.
enum class Focus { None, Grid, CmbList, CmbEdit, TxtAscii, TxtUnicode };

class ControlManager {
  public:
    ControlManager();
    ~ControlManager();
    ControlManager(const ControlManager&) = delete;
    ControlManager& operator=(const ControlManager&) = delete;

    // The controls. Sizes the host gives the buttons and the list are kept by placement.
    forms::Grid grid;
    forms::TabStrip tabStrip;
    forms::ComboBox cmbList{forms::ComboStyle::DropDownList};
    forms::ComboBox cmbEdit{forms::ComboStyle::Editable};
    forms::TextBox txtAscii;
    UnicodeTextBox txtUnicode;
    forms::Button btnExt;
    forms::Button btnEdt;
    forms::Button btnBrw;
    forms::Swatch picColor;

    // References the host sets. None is owned.
    void SetInfo(IInformation* page) { info_ = page; }
    IInformation* Info() const { return info_; }
    void SetCvcvo(Application* application) { application_ = application; }
    Application* Cvcvo() const { return application_; }
    void SetCvWorkspace(PanelWorkspace* workspace) { workspace_ = workspace; }
    PanelWorkspace* CvWorkspace() const { return workspace_; }
    void SetCvFont(FontList* fonts) { fonts_ = fonts; }
    FontList* CvFont() const { return fonts_; }
    // The session's symbols, for the browse and edit-symbol buttons.
    void SetSymbolStore(SymbolStore* store);
    SymbolStore* Symbols() const { return store_; }
    // The host's symbol preview: its object, its frame and its picture box; the panel only
    // holds them for the host's pages.
    void SetCvPreview(Preview* preview) { preview_ = preview; }
    Preview* CvPreview() const { return preview_; }
    void SetFrame(forms::Placement* frame) { frame_ = frame; }
    forms::Placement* Frame() const { return frame_; }
    void SetPicturePreview(forms::Placement* picture) { picture_ = picture; }
    forms::Placement* PicturePreview() const { return picture_; }
    void SetCurrentForm(HostForm* form) { form_ = form; }
    HostForm* CurrentForm() const { return form_; }
    // The grid's place in the host window, in twips: its cells' origin and its outer size.
    void SetGridPlace(const forms::Rect& place);
    const forms::Rect& GridPlace() const { return gridPlace_; }

    // Objects the panel makes for itself.
    const CaptionTable& Dictionary() const { return dictionary_; }
    ColourObject& CvColor() { return colour_; }
    SymbolBrowser* CvBrowser() { return browser_.get(); }
    // The symbol editor the edit-symbol button opened last; nullptr before the first.
    SymbolEditor* CvSymbol() { return symbolEditor_.get(); }

    // Row services.
    bool IsVisible(std::u16string_view pageName, std::u16string_view caption) const;
    bool IsEditable(std::u16string_view pageName, std::u16string_view caption) const;
    // The first row whose caption equals the text exactly, or -1.
    int GetRow(std::u16string_view caption) const;
    int GetRow(CaptionId caption) const { return GetRow(dictionary_(caption)); }
    void SetSectionRow(int row);
    void SetNormalRow(int row);
    // The workspace's data sources in order, then "".
    void initCmbDataSource(forms::ComboBox& list);

    // Row editors: prepares the row's editor by its caption and returns what the page names.
    Editor SetEdtControl(int row);
    // The editor that serves the row's caption; changes nothing.
    Editor GetEdtControl(int row) const;

    // Placement over the current row; each shows its control.
    void MovePicColor();
    void MoveTxtAscii();
    void MoveTxtUnicode();
    void MoveCmbList();
    void MoveCmbEdit();
    void MoveBtnExt();
    void MoveBtnEdt();
    void MoveBtnBrw();

    // Starts an edit: a key code of 0 to 32 opens the editor with the cell's value, any other
    // puts that character in its place.
    void GridEdit(Editor editor, int keyAscii);
    // Enter, Escape, Up and Down in an editor.
    void EditKeyCode(Editor editor, int keyCode, int shift);
    void HideInformation();
    // Repaints the swatch from the selected row's value.
    void SavePictureColor();
    void TabStripChanged();
    // A blank grid of 70 rows before a page writes a tab: hidden, cells empty and plain,
    // captions right-aligned when labelAlign is 0.
    void ResetGrid(int labelAlign, int cols, int fixedCols, int fixedRows);
    // Turns the current row's value into a list of the fonts.
    void EditFont();

    // The open edit: the editor the page named last (kept when hidden) and its row (-1).
    Editor EdtControl() const { return edtControl_; }
    int EdtRow() const { return edtRow_; }

    // Focus as the panel asks for it; the widget layer follows focusRequested.
    Focus FocusTarget() const { return focus_; }
    std::function<void()> focusRequested;
    // Lets pending window messages run (Up and Down do before they move the row).
    std::function<void()> pumpMessages;

    // The controls of an editor.
    forms::Placement& ControlOf(Editor editor);
    const std::u16string& TextOf(Editor editor) const;

  private:
    void SetFocus(Focus focus);
    void AskPage(int row);
    // Hides the editors and has the page save; before is the value cell's text before the
    // edit reached it, when it already has.
    void SaveInformation(std::optional<std::u16string> before = std::nullopt);
    // Has the page save the row; on failure the row's value cell shows before again (its text
    // now when not given), the editor too, and the error is shown. True when saved.
    bool CallSave(int row, std::optional<std::u16string> before);
    void SymbolSaved(const std::u16string& name);
    static void Retire(SymbolEditor& editor);
    void LeaveCell();
    void ShowError(const std::exception& error);
    template <typename F> void Guard(F&& action);
    void PrepareColour(int row);
    void FillFontList();
    void ColourClick();
    void BrowseClick();
    void EditClick();
    void ExtClick();
    void Validate(Editor editor);
    void SetEditorText(Editor editor, std::u16string text);
    std::int32_t RowColour(int row, bool forPicker);
    struct Measures;
    Measures Measure();

    IInformation* info_ = nullptr;
    Application* application_ = nullptr;
    PanelWorkspace* workspace_ = nullptr;
    FontList* fonts_ = nullptr;
    SymbolStore* store_ = nullptr;
    HostForm* form_ = nullptr;
    Preview* preview_ = nullptr;
    forms::Placement* frame_ = nullptr;
    forms::Placement* picture_ = nullptr;
    forms::Rect gridPlace_;
    CaptionTable dictionary_;
    ColourObject colour_;
    std::unique_ptr<SymbolBrowser> browser_;
    std::unique_ptr<SymbolEditor> symbolEditor_;
    // Editors let go while their windows may still be open: kept, but deaf.
    std::vector<std::unique_ptr<SymbolEditor>> retiredEditors_;
    Editor edtControl_ = Editor::None;
    int edtRow_ = -1;
    Focus focus_ = Focus::None;
    bool saving_ = false;
    bool showingError_ = false;
};

} // namespace vesk::designer::panel
