// The pages of a property or a user data associated with an attribute of a graphic type: the
// object's name and the attribute it takes its value from, which the user moves to another of
// the type's attributes. A move that fails puts the previous association back.
#pragma once

#include <string>

#include "cvo/types.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::pages::models {

inline constexpr char16_t kAssociatedPropertyPageName[] = u"InfoAssociatedProperty";
inline constexpr char16_t kAssociatedUserDataPageName[] = u"InfoAssociatedUserData";

class AssociationPage : public rows::RowPage {
  public:
    void Init(panel::IContainer& container, const panel::PageArgs& args) override;

  protected:
    explicit AssociationPage(std::u16string name);
    bool Bound() const override { return type_ && !ObjectName().empty(); }
    // What differs between the twins.
    virtual void Bind(const panel::PageArgs& args) = 0;
    virtual std::u16string ObjectName() const = 0;
    // The attribute's name, empty for none.
    virtual std::u16string AttributeName() = 0;
    virtual void Dissociate() = 0;
    virtual void Associate(std::u16string_view attribute) = 0;

    com::Ptr<cvo::ICvGraphicType> type_;

  private:
    rows::CellText Move(const std::u16string& attribute);
};

class AssociatedPropertyPage final : public AssociationPage {
  public:
    AssociatedPropertyPage() : AssociationPage(kAssociatedPropertyPageName) {}

  private:
    void Bind(const panel::PageArgs& args) override;
    std::u16string ObjectName() const override;
    std::u16string AttributeName() override;
    void Dissociate() override;
    void Associate(std::u16string_view attribute) override;
    com::Ptr<cvo::ICvProperty> property_;
};

// Works on the user data's name: every read and write goes through the graphic type.
class AssociatedUserDataPage final : public AssociationPage {
  public:
    AssociatedUserDataPage() : AssociationPage(kAssociatedUserDataPageName) {}

  private:
    void Bind(const panel::PageArgs& args) override;
    std::u16string ObjectName() const override;
    std::u16string AttributeName() override;
    void Dissociate() override;
    void Associate(std::u16string_view attribute) override;
    com::Ptr<cvo::ICvUserData> data_;
};

// The tree's label of an association: "<name> - (<attribute>)".
std::u16string AssociationLabel(std::u16string_view name, std::u16string_view attribute);

} // namespace vesk::designer::pages::models
