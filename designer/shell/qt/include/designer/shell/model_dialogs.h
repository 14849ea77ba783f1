// The model-object dialogs in the designer: one of each, opened by the model tree's context
// menus over the tree window. The tree and the dialogs do not know each other; this wires the
// menus' requests to the dialogs and the dialogs to the tree window and the application's
// modified flag.
#pragma once

#include "designer/dialogs/model/association_dialogs.h"
#include "designer/dialogs/model/copy_dialogs.h"
#include "designer/dialogs/model/creation_dialogs.h"
#include "designer/dialogs/property/create_property_dialog.h"
#include "designer/panel/model_dialog_openers.h"
#include "designer/tree/menus/tree_menus.h"
#include "designer/tree/qt/model_tree_dialog.h"

#include <functional>

class QWidget;

namespace vesk::designer::shell::qt {

// The tree window as the dialogs reach it; a tree failure reaches them as a dialog failure.
class TreeAccessOf final : public dialogs::TreeAccess {
  public:
    explicit TreeAccessOf(std::function<tree::TreeWindow&()> window) : window_(std::move(window)) {}
    void RefreshTree() override;
    dialogs::ProposedParent CurrentParent() override;
    void SetCaption(std::u16string_view caption) override;
    void EditDocumentType(std::u16string_view name) override;
    void EditGraphicType(std::u16string_view name) override;
    void EditGraphicTypeFromAssociation(std::u16string_view graphicType,
                                        std::u16string_view documentType) override;
    void EditProperty(cvo::ICvGraphicType* graphicType, std::u16string_view label) override;
    void EditUserData(cvo::ICvGraphicType* graphicType, std::u16string_view label) override;
    void EditFlagModel(std::u16string_view name) override;
    void EditPatternModel(std::u16string_view name) override;
    void EditAttribute(cvo::ICvElementType* elementType, std::u16string_view name) override;
    void EditBehavior(std::u16string_view label, std::int32_t metaType) override;

  private:
    std::function<tree::TreeWindow&()> window_;
};

class ModelDialogs final : public tree::menus::DialogOpener,
                           public panel::ModelDialogOpeners,
                           public dialogs::DialogHost {
  public:
    ModelDialogs(std::function<com::Ptr<cvo::ICvWorkspace>()> workspace, tree::ModifiedFlag& flag,
                 tree::qt::ModelTreeDialog& treeDialog, QWidget* parent);

    void Open(const tree::menus::DialogRequest& request) override;
    void AddFilter(const panel::AddFilterRequest& request) override;
    void AddModel(const panel::AddModelRequest& request) override;
    com::Ptr<cvo::ICvWorkspace> Workspace() override { return workspace_ ? workspace_() : nullptr; }
    void SetModified(bool modified) override { flag_.SetModified(modified); }

    // Shows a dialog modally; the default shows its Qt form. Tests drive the controllers.
    std::function<void(dialogs::DialogFrame&)> show;
    // The data source dialog the pages open, on a source or (none) a new one that is selected in
    // the tree once made when asked; set by the shell. Returns the source it handed back.
    std::function<com::Ptr<cvo::ICvDataSource>(com::Ptr<cvo::ICvDataSource>, bool selectInTree)>
        openDataSource;

    dialogs::SaveAsDialog saveAs;
    dialogs::CreateDocumentTypeDialog createDocumentType;
    dialogs::CreateGraphicTypeDialog createGraphicType;
    dialogs::CreateAttributeDialog createAttribute;
    dialogs::CreateBehaviorDialog createBehavior;
    dialogs::CreateFlagModelDialog createFlagModel;
    dialogs::CreatePatternModelDialog createPatternModel;
    dialogs::AssociatePropertyDialog associateProperty;
    dialogs::AssociateUserDataDialog associateUserData;
    dialogs::CreateAssociationDialog createAssociation;
    dialogs::CopyPropertyDialog copyProperty;
    dialogs::CopyGraphicTypeDialog copyGraphicType;
    dialogs::CopyDocumentTypeDialog copyDocumentType;
    dialogs::CopyBehaviorDialog copyBehavior;
    dialogs::AddFilterDialog addFilter;
    dialogs::AddModelDialog addModel;
    dialogs::CreatePropertyDialog createProperty;

  private:
    void Show(dialogs::DialogFrame& dialog);
    void OpenDataSource(std::u16string_view name);

    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace_;
    tree::ModifiedFlag& flag_;
    TreeAccessOf tree_;
    QWidget* parent_;
};

} // namespace vesk::designer::shell::qt
