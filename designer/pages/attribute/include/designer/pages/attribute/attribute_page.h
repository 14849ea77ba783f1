// The attribute page: one attribute of a document or graphic type, with the rows of its kind
// (a constant's value, a field attribute's fields, a format and the attributes it fills, a
// function and its parameters, a geometry's coordinate and field, a query's source, text and
// field), each written back on its own; the function's parameters are added and deleted with the
// panel buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cvo/types.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/rows/row_page.h"

namespace vesk::designer::pages::attribute {

inline constexpr char16_t kAttributePageName[] = u"InfoAttribute";

// The kinds of attribute.
enum Kind : std::int32_t {
    kConstant = 0,
    kField = 1,
    kFormatted = 2,
    kFunction = 3,
    kGeometry = 4,
    kQuery = 5,
};

class AttributePage final : public rows::RowPage, public panel::IInformationExt {
  public:
    explicit AttributePage(const PageContext& context);

    void Init(panel::IContainer& container, const panel::PageArgs& args) override;

    // Add Parameter: one more, empty, parameter row, which counts once it has a value.
    void ClickOnAdd() override;
    // Delete Parameter: the selected parameter goes; on any other row it does nothing.
    void ClickOnDelete() override;
    void ClickOnEdit() override {}
    void ClickOnFlag() override {}

  protected:
    bool Bound() const override { return attribute_ != nullptr; }

  private:
    std::vector<rows::Row> KindRows();
    rows::Row NameRow();
    void ConstantRows(std::vector<rows::Row>& rows);
    void FieldRows(std::vector<rows::Row>& rows);
    void FormattedRows(std::vector<rows::Row>& rows);
    void FunctionRows(std::vector<rows::Row>& rows);
    void GeometryRows(std::vector<rows::Row>& rows);
    void QueryRows(std::vector<rows::Row>& rows);

    std::u16string Name();
    com::Ptr<cvo::ICvElementType> ElementType();
    com::Ptr<cvo::ICvWorkspace> Workspace();
    bool OfLinkType();
    // The grid's texts of the numbered rows of a stem, from 1 while they follow each other.
    std::vector<std::u16string> NumberedCells(std::u16string_view stem);
    // Writes the formatted attribute's attributes from names (shown forms).
    void PutFormatted(const std::vector<std::u16string>& names);
    void PutParameters(const std::vector<std::u16string>& names);
    // The parameter row the grid row is, 1-based; 0 for none.
    int ParameterNumber(int gridRow);
    void PlaceList(const std::vector<std::u16string>& items, bool editable);

    // The attribute of that name in the type or its nearest ancestor that has one; null.
    com::Ptr<cvo::ICvAttribute> FindInheritedAttribute(std::u16string_view name);

    PageContext context_;
    com::Ptr<cvo::ICvAttribute> attribute_;
    std::int32_t kind_ = -1;
    // Parameter rows added with the Add button that hold no parameter yet.
    int addedParameters_ = 0;
};

} // namespace vesk::designer::pages::attribute
