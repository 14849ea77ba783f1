// What ties a page, the window that hosts it and the panel manager together. Every page is an
// IInformation; IInformationExt (the host's panel buttons) and IInformationSymbol (the page's
// object has a symbol) are optional and found with dynamic_cast. Errors raised inside an
// implementation reach the caller.
//
// Calling order: the host creates its ControlManager, sets its page as Info and calls the
// page's own Init with itself and the object; Init reads the selected tab's key and calls
// InitTab, which rebuilds the tab strip (one tab per visible tab caption) and selects the tab
// of that key, else the first; the selection makes the manager call Display. Display hides the
// editors (HideInformation), resets the grid (ResetGrid(0, 2, 1, 0)), writes captions and
// section rows that IsVisible allows, sets the row count, makes column 1 current, writes each
// value into the row GetRow finds, shows the tab strip and the grid and calls the host's Resize.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "designer/panel/editor.h"

namespace vesk::forms {
class Button;
}

namespace vesk::designer::panel {

class ControlManager;

// A property page of one kind of model object.
class IInformation {
  public:
    virtual ~IInformation() = default;
    // Writes the row being edited (the grid's selected row) from its open editor into the value
    // cell and the object. A page that renamed its object calls its host's Refresh with the new
    // name. The panel, not Save, marks the model modified. A value equal to the stored one is
    // nothing to write.
    virtual void Save() = 0;
    // Fills the grid with the rows of the current tab.
    virtual void Display() = 0;
    // Prepares the row's editor and names it, or None when the row is not edited in place (also
    // when IsEditable says no: then nothing is prepared). Rows the page does not edit in its own
    // way go to ControlManager::SetEdtControl.
    virtual Editor SetEdtControl(int row) = 0;
    // Names the row's editor without preparing anything; normally ControlManager::GetEdtControl.
    virtual Editor GetEdtControl(int row) = 0;
    // The extension button beside the row was pressed.
    virtual void clickOnExtBtn(int row) = 0;
    // The page's fixed name, which the application's visibility questions are asked with.
    virtual std::u16string InfoName() const = 0;
    // Rebuilds the host's tab strip for this page and selects the tab of that key, else the
    // first.
    virtual void InitTab(std::u16string_view tabKey) = 0;
};

// A page that answers the host's panel buttons. The host asks "Do you confirm?" before
// ClickOnDelete and marks the model modified after it.
class IInformationExt {
  public:
    virtual ~IInformationExt() = default;
    virtual void ClickOnAdd() = 0;
    virtual void ClickOnEdit() = 0;
    virtual void ClickOnDelete() = 0;
    virtual void ClickOnFlag() = 0;
};

// A page whose object has a symbol, for the panel's browse and edit-symbol buttons.
class IInformationSymbol {
  public:
    virtual ~IInformationSymbol() = default;
    // The object's symbol name, "" when none is set.
    virtual std::u16string SymbolName() = 0;
    // The number of the symbol font that applies to the object.
    virtual std::int16_t FontNumber() = 0;
};

// A window that hosts a page.
class IContainer {
  public:
    virtual ~IContainer() = default;
    // After a page saved: name is the object's new name after a rename, else "".
    virtual void Refresh(std::u16string_view name) = 0;
    virtual ControlManager& CtrlManager() = 0;
    // The host's buttons; nullptr for one it has not.
    virtual forms::Button* BtnAdd() = 0;
    virtual forms::Button* BtnDelete() = 0;
    virtual forms::Button* BtnEdit() = 0;
    virtual forms::Button* BtnAddFlag() = 0;
    // Lays the panel out again; pages call it at the end of Display.
    virtual void Resize() = 0;
};

} // namespace vesk::designer::panel
