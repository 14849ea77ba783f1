// What the model tree window asks of its pages and of the designer around it. The window
// holds one page of each kind and hands the shown one its model objects; the pages fill the
// panel themselves.
#pragma once

#include "designer/panel/model_page.h"
#include "panel_rows.h"

#include <string>

namespace vesk::designer::tree {

using PageArgs = panel::PageArgs;

class PageSet {
  public:
    virtual ~PageSet() = default;
    // Makes the page the panel manager's page and gives it its objects.
    virtual void Init(Page page, const PageArgs& args) = 0;
    // The page writes its edited rows back into its object.
    virtual void Save(Page page) = 0;
    // Whether the page answers the panel buttons.
    virtual bool HasButtons(Page page) const = 0;
    virtual void ClickOnAdd(Page page) = 0;
    virtual void ClickOnEdit(Page page) = 0;
    virtual void ClickOnDelete(Page page) = 0;
    virtual void ClickOnFlag(Page page) = 0;
    // Hides the panel manager's in-place editors.
    virtual void HideEditors() = 0;
    // The help context of the panel's controls, as the window's changes.
    virtual void SetHelpContext(int) {}
};

// The designer's flag that the model has unsaved changes.
class ModifiedFlag {
  public:
    virtual ~ModifiedFlag() = default;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
};

} // namespace vesk::designer::tree
