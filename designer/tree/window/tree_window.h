// The model tree window without its widgets: the tree, the current node and page, the panel's
// header and buttons, the window's placement, and every operation the window offers its
// callers (edit operations, the page container, the panel buttons, the tree's clicks). The Qt
// window binds its widgets to this state and forwards the user's actions here.
#pragma once

#include "designer/tree/model/model_tree.h"
#include "pages.h"
#include "panel_rows.h"
#include "platform/forms/buttons.h"
#include "platform/forms/tree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vesk::designer::tree {

inline constexpr std::u16string_view kAppTitle = u"CvDesigner2.2";
inline constexpr std::u16string_view kSettingsSection = u"SettingsV1.0";

// The window's outer place in twips.
struct WindowPlacement {
    double left = 1000;
    double top = 600;
    double width = 10400;
    double height = 8640;
};
// The stored placement; a key missing or not a number gives its default.
WindowPlacement ReadPlacement();
void WritePlacement(const WindowPlacement& placement);

// The context menu a right click on a node of that tag and image opens; empty for none.
std::u16string_view ContextMenuFor(std::u16string_view nodeTag, int image);

class TreeWindow {
  public:
    TreeWindow(com::Ptr<cvo::ICvWorkspace> workspace, PageSet& pages, ModifiedFlag& app);

    // Load: placement, the tree built, no node current, the panel empty.
    void Load();
    // The window became active.
    void Activate();
    // Saves the placement unless the window is minimised.
    void Unload(bool minimised);

    int CurrentNode() const { return current_; }
    Page CurrentPage() const { return page_; }
    ModelTree& MdlTree() { return model_; }
    forms::Tree& Nodes() { return tree_; }
    const cvo::ICvWorkspace* Workspace() const { return workspace_.Get(); }
    cvo::ICvWorkspace* Workspace() { return workspace_.Get(); }

    // Shows the page of the current node.
    void RefreshInformation();

    // The tree's events: a node clicked; a right press on a node (0: off the nodes), which
    // answers the menu to pop up (empty for none).
    void NodeClick(int node);
    std::u16string_view RightClick(int node);

    // Selects and shows a model object's node; nothing when it has none.
    void EditBehavior(std::u16string_view label, std::int32_t metaType);
    void EditDocumentType(std::u16string_view name);
    void EditGraphicType(std::u16string_view name);
    void EditGraphicTypeFromAssociation(std::u16string_view graphicType,
                                        std::u16string_view documentType);
    void EditAttribute(cvo::ICvElementType* elementType, std::u16string_view name);
    void EditProperty(cvo::ICvGraphicType* graphicType, std::u16string_view label);
    void EditUserData(cvo::ICvGraphicType* graphicType, std::u16string_view label);
    void EditDataSource(std::u16string_view name);
    void EditFlagModel(std::u16string_view name);
    void EditPatternModel(std::u16string_view name);
    void EditUserAttributeSet(std::u16string_view name);
    void EditUserProcedureSet(std::u16string_view name);

    // The page container: bring the tree up to date and select the object named by key, the
    // current node's object as the page saved it (renamed or not); "" when nothing is named.
    void Refresh(std::u16string& key);
    forms::Button* BtnAdd() { return &add_; }
    forms::Button* BtnDelete() { return &delete_; }
    forms::Button* BtnEdit() { return &edit_; }
    forms::Button* BtnAddFlag() { return &addFlag_; }
    forms::Button& BtnSave() { return save_; }
    forms::Button& BtnClose() { return close_; }

    // The panel buttons.
    void ClickAdd();
    void ClickEdit();
    void ClickAddFlag();
    void ClickDelete();
    // Saves; false, with the message shown, when the workspace could not be saved.
    bool ClickSave();
    void ClickClose();

    // The panel as shown.
    struct Header {
        bool imageVisible = false;
        int picture = 0;
        bool labelVisible = false;
        std::u16string title;
    };
    const Header& PanelHeader() const { return header_; }
    // The tab strip, grid and preview, which the page shows.
    bool PanelPartsVisible() const { return partsVisible_; }
    void ShowPanelParts() { partsVisible_ = true; }
    int HelpContext() const { return help_; }
    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption) { caption_ = std::move(caption); }

    WindowPlacement placement;
    // Hides the window (the Close button); set by the host.
    std::function<void()> hide;
    // Called when the help context or the header changed; set by the host.
    std::function<void()> panelChanged;

  private:
    void HidePanel();
    void SetHelpContext(int help);
    void ShowHeader(int picture, std::u16string title);
    void Show(int node);
    void ShowObject(const PanelRow& row);

    com::Ptr<cvo::ICvWorkspace> workspace_;
    PageSet& pages_;
    ModifiedFlag& app_;
    forms::Tree tree_;
    ModelTree model_;
    int current_ = 0;
    Page page_ = Page::None;
    Header header_;
    bool partsVisible_ = false;
    int help_ = 0;
    std::u16string caption_;
    forms::Button add_, delete_, edit_, addFlag_, save_, close_;
};

} // namespace vesk::designer::tree
