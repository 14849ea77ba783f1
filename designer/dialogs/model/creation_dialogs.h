// The dialogs that create a model object from the tree's menus: document, graphic and flag and
// pattern models, attributes of an element type, behaviours; and the workspace's save-as.
#pragma once

#include "designer/dialogs/frame/dialog_frame.h"
#include "platform/forms/buttons.h"

#include <string>
#include <string_view>

namespace vesk::designer::dialogs {

using forms::ComboStyle;

class CreateDocumentTypeDialog final : public DialogFrame {
  public:
    explicit CreateDocumentTypeDialog(TreeAccess* tree);
    forms::TextBox name;
    forms::ComboBox parent{ComboStyle::Editable};

  private:
    void OnLoad() override;
    void OnOk() override;
};

// Saves the session and model under a new name in the current session's folder.
class SaveAsDialog final : public DialogFrame {
  public:
    explicit SaveAsDialog(TreeAccess* tree);
    forms::TextBox name;

  private:
    void OnLoad() override;
    void OnOk() override;
};

class CreateGraphicTypeDialog final : public DialogFrame {
  public:
    explicit CreateGraphicTypeDialog(TreeAccess* tree);
    forms::TextBox name;
    forms::ComboBox graphicClass{ComboStyle::DropDownList};
    forms::ComboBox father{ComboStyle::Editable};
    forms::CheckBox graphicGroup;

    // The class code of a class label; any other text is a node.
    static std::int32_t GraphicClassFromLabel(std::u16string_view label);

  private:
    void OnLoad() override;
    void OnOk() override;
    void ClassChanged();
};

class CreateAttributeDialog final : public DialogFrame {
  public:
    explicit CreateAttributeDialog(TreeAccess* tree);
    // The element type that receives the attribute; setting it does not close the dialog.
    void SetElementType(com::Ptr<cvo::ICvElementType> type) { type_ = std::move(type); }
    forms::ComboBox name{ComboStyle::Editable};
    forms::ComboBox kind{ComboStyle::Editable};

    // The attribute kind of a kind label; any other text is a constant.
    static std::int32_t AttributeTypeFromLabel(std::u16string_view label);

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override { type_ = nullptr; }

    com::Ptr<cvo::ICvElementType> type_;
};

class CreateBehaviorDialog final : public DialogFrame {
  public:
    explicit CreateBehaviorDialog(TreeAccess* tree);
    // Puts a meta-type label into the meta-type box, which refills the event and object-type
    // lists; loads the dialog first when it is not shown. The container must be set.
    void AffectMetaTypeCombo(std::u16string_view label);
    forms::ComboBox eventName{ComboStyle::Editable};
    forms::ComboBox objectType{ComboStyle::DropDownList};
    forms::ComboBox metaType{ComboStyle::DropDownList};

  private:
    void OnLoad() override;
    void OnOk() override;
    void FillMetaTypeLists();
};

class CreateFlagModelDialog final : public DialogFrame {
  public:
    explicit CreateFlagModelDialog(TreeAccess* tree);
    forms::TextBox name;

  private:
    void OnLoad() override;
    void OnOk() override;
};

class CreatePatternModelDialog final : public DialogFrame {
  public:
    explicit CreatePatternModelDialog(TreeAccess* tree);
    forms::TextBox name;
    forms::ComboBox type{ComboStyle::DropDownList};

  private:
    void OnLoad() override;
    void OnOk() override;
};

// Whether a new graphic type may not take the name: the engine's default groups, in any case.
bool IsReservedTypeName(std::u16string_view name);
// The event name a behaviour is stored under: the two application events take their prefix.
std::u16string StoredEventName(std::u16string_view shown);
// The behaviour's node label: the event, or the event, "-" and the object type.
std::u16string BehaviorKey(std::u16string_view event, std::u16string_view typeName);

} // namespace vesk::designer::dialogs
