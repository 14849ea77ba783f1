// The copy dialogs of the tree's menus: a property onto another graphic group, a graphic type,
// a document type and a behaviour under a new name. What a failed copy made is taken back.
#pragma once

#include "designer/dialogs/frame/dialog_frame.h"

namespace vesk::designer::dialogs {

using forms::ComboStyle;

// Set the property before OK is run; loading the list of target groups does not need it.
class CopyPropertyDialog final : public DialogFrame {
  public:
    explicit CopyPropertyDialog(TreeAccess* tree);
    void SetPropertyToCopy(com::Ptr<cvo::ICvProperty> property) { source_ = std::move(property); }
    forms::ComboBox target{ComboStyle::DropDownList};

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override { source_ = nullptr; }
    // Dropped on closing, so the opener sets it again for each showing.
    com::Ptr<cvo::ICvProperty> source_;
};

// The source must be set before the dialog loads, since its graphic class decides which parents
// are offered.
class CopyGraphicTypeDialog final : public DialogFrame {
  public:
    explicit CopyGraphicTypeDialog(TreeAccess* tree);
    void SetGraphicTypeToCopy(com::Ptr<cvo::ICvGraphicType> type) { source_ = std::move(type); }
    forms::TextBox name;
    // An empty choice creates the copy without a father.
    forms::ComboBox parent{ComboStyle::DropDownList};

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override { source_ = nullptr; }
    com::Ptr<cvo::ICvGraphicType> source_;
};

// The source is first needed on OK, when its contents are copied; the parent list does not depend
// on it.
class CopyDocumentTypeDialog final : public DialogFrame {
  public:
    explicit CopyDocumentTypeDialog(TreeAccess* tree);
    void SetDocumentTypeToCopy(com::Ptr<cvo::ICvDocumentType> type) { source_ = std::move(type); }
    forms::TextBox name;
    forms::ComboBox parent{ComboStyle::DropDownList};

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override { source_ = nullptr; }
    com::Ptr<cvo::ICvDocumentType> source_;
};

// The copy keeps its source's meta type, type name and command under another event.
class CopyBehaviorDialog final : public DialogFrame {
  public:
    explicit CopyBehaviorDialog(TreeAccess* tree);
    void SetBehaviorToCopy(com::Ptr<cvo::ICvBehavior> behavior) { source_ = std::move(behavior); }
    // Editable, so an event may be typed as well as picked; OnOk converts the text to its stored
    // form.
    forms::ComboBox eventName{ComboStyle::Editable};

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override { source_ = nullptr; }
    com::Ptr<cvo::ICvBehavior> source_;
};

} // namespace vesk::designer::dialogs
