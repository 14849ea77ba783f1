// What the model tree's context-menu items do. Deletions ask "Do you confirm?" and then run
// through the object model, followed by the epilogue: the model marked modified, the tree
// rebuilt, the panel showing the node the tree selected. Items that open a dialog hand the
// request to the designer's dialog opener (the tree does not know the dialogs: the shell wires
// them) and return when the dialog has closed.
#pragma once

#include "designer/tree/menus/popup_table.h"
#include "designer/tree/window/pages.h"
#include "designer/tree/window/tree_window.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk::designer::tree::menus {

enum class Dialog {
    SaveAs,
    DataSource,
    CreateDocumentType,
    CreateAttribute,
    CreateAssociation,
    CopyDocumentType,
    CreateGraphicType,
    CreateProperty,
    AssociateUserData,
    AssociateProperty,
    CopyGraphicType,
    CopyProperty,
    CreateBehavior,
    CopyBehavior,
    CreateFlagModel,
    CreatePatternModel,
};

struct DialogRequest {
    Dialog dialog;
    // The object the dialog works on (an element, document or graphic type, a property, a
    // behaviour); null for none.
    com::Ptr<com::IUnknown> object;
    // The data source's name (empty for a new one), or the meta-type caption the behaviour
    // dialog starts with (empty for its own default).
    std::u16string text;
};

class DialogOpener {
  public:
    virtual ~DialogOpener() = default;
    // Shows the dialog modally; returns when it closed.
    virtual void Open(const DialogRequest& request) = 0;
};

// The meta-type caption a behaviours folder of that tag starts the creation dialog on; empty
// for none.
std::u16string_view MetaTypeCaptionOfFolder(std::u16string_view folderTag);

// The question a graphic type's deletion asks: which document types use it, then "Do you
// confirm?"; only the latter when none does.
std::u16string DeleteQuestion(std::u16string_view typeName,
                              const std::vector<std::u16string>& documentTypes);

class TreeMenus {
  public:
    TreeMenus(TreeWindow& window, ModifiedFlag& app, DialogOpener* opener);

    // Runs the item of that name on the window's current node. An object-model failure is
    // shown as its description; an object the node names that no longer exists is a quiet stop.
    void Run(std::u16string_view itemName);
    void SetOpener(DialogOpener* opener) { opener_ = opener; }

  private:
    void Dispatch(const MenuItem& item);
    // Asks the question ("Do you confirm?" when empty); true on Yes.
    bool Confirm(std::u16string_view question = {});
    void Epilogue();
    void Open(Dialog dialog, com::Ptr<com::IUnknown> object = nullptr, std::u16string text = {});
    std::u16string NodeText(Of of);

    TreeWindow& window_;
    ModifiedFlag& app_;
    DialogOpener* opener_;
};

} // namespace vesk::designer::tree::menus
