// The dialogs that bind existing objects: a property or a user data to an attribute, a graphic
// type to a document type, a new filter to a property, a model to a filter or graphic type.
#pragma once

#include "designer/dialogs/frame/dialog_frame.h"

#include <functional>
#include <string>
#include <string_view>

namespace vesk::designer::dialogs {

using forms::ComboStyle;

// The attributes a graphic type's bindings may name: its own, then its ancestors' not yet
// listed, each in collection order.
std::vector<std::u16string> AttributeChoices(cvo::ICvGraphicType* type);
// The label of an associated property or user data: the name, " - (", the attribute, ")".
std::u16string AssociationLabel(std::u16string_view name, std::u16string_view attribute);

class AssociatePropertyDialog final : public DialogFrame {
  public:
    explicit AssociatePropertyDialog(TreeAccess* tree);
    void SetGraphicType(com::Ptr<cvo::ICvGraphicType> type) { type_ = std::move(type); }
    forms::ComboBox property{ComboStyle::DropDownList};
    forms::ComboBox attribute{ComboStyle::DropDownList};

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override { type_ = nullptr; }
    com::Ptr<cvo::ICvGraphicType> type_;
};

class AssociateUserDataDialog final : public DialogFrame {
  public:
    explicit AssociateUserDataDialog(TreeAccess* tree);
    void SetGraphicType(com::Ptr<cvo::ICvGraphicType> type) { type_ = std::move(type); }
    forms::TextBox name;
    forms::ComboBox attribute{ComboStyle::Editable};

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override { type_ = nullptr; }
    com::Ptr<cvo::ICvGraphicType> type_;
};

class CreateAssociationDialog final : public DialogFrame {
  public:
    explicit CreateAssociationDialog(TreeAccess* tree);
    void SetDocumentType(com::Ptr<cvo::ICvDocumentType> type) { type_ = std::move(type); }
    forms::ComboBox graphicType{ComboStyle::DropDownList};

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override { type_ = nullptr; }
    com::Ptr<cvo::ICvDocumentType> type_;
};

// A new filter of a discrete (one value) or bounded (lower and upper value) property.
class AddFilterDialog final : public DialogFrame {
  public:
    enum Elements : std::int16_t { kBounded = 1, kDiscrete = 2 };
    // Whether a filter may be stored beside the property's others (number -1: a new one).
    using DiscreteCheck = std::function<bool(cvo::ICvProperty*, std::u16string_view name,
                                             std::u16string_view value, std::int32_t number)>;
    using BoundedCheck =
        std::function<bool(cvo::ICvProperty*, std::u16string_view name, std::u16string_view lower,
                           std::u16string_view upper, std::int32_t number)>;

    AddFilterDialog(DiscreteCheck discrete, BoundedCheck bounded);
    void SetElements(std::int16_t elements) { elements_ = elements; }
    // Setting nothing closes a shown dialog, as Cancel does.
    void SetCurrentObject(com::Ptr<com::IUnknown> page);
    void SetPropertyAdd(com::Ptr<cvo::ICvProperty> property);
    forms::TextBox name;
    forms::TextBox value1;
    forms::TextBox value2;

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override;

    DiscreteCheck discrete_;
    BoundedCheck bounded_;
    std::int16_t elements_ = kDiscrete;
    com::Ptr<com::IUnknown> page_;
    com::Ptr<cvo::ICvProperty> property_;
};

// Attaches a model the workspace has: a pattern model to a bounded (1) or discrete (2) filter,
// a flag model to a graphic type (any other mode). It has no container: the opener gives the
// workspace.
class AddModelDialog final : public DialogFrame {
  public:
    AddModelDialog();
    std::int16_t fwhat = 3;
    com::Ptr<cvo::ICvBoundedFilter> boundedProp;
    com::Ptr<cvo::ICvDiscreteFilter> discreteProp;
    com::Ptr<cvo::ICvGraphicType> graType;
    com::Ptr<cvo::ICvWorkspace> workSpace;
    forms::ComboBox model{ComboStyle::DropDownList};

  private:
    void OnLoad() override;
    void OnOk() override;
    void OnClose() override;
    cvo::ICvPropertyFilter* Filter() const;
};

} // namespace vesk::designer::dialogs
