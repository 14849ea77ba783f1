/*
 * Shows the association between a named object and an attribute of a graphic type, and lets the
 * user move it to another attribute. AssociationPage builds the rows and carries out the move,
 * while the two derived pages supply the object model calls for a property or a user data. Init
 * binds the page arguments before showing, because the rows and their condition read the bound
 * objects. A save runs Move, which dissociates, associates anew and refreshes the label in the
 * container.
 */
#include "designer/pages/models/association_pages.h"

#include <vector>

#include "cvo/graphics.h"
#include "designer/fields/attribute_list.h"
#include "designer/pages/models/effect_rows.h"
#include "designer/panel/control_manager.h"

namespace vesk::designer::pages::models {

namespace {

std::u16string NameOfAttribute(cvo::ICvAttribute* attribute) {
    std::u16string name;
    if (attribute != nullptr) Check(attribute->GetName(&name), "Name");
    return name;
}

} // namespace

std::u16string AssociationLabel(std::u16string_view name, std::u16string_view attribute) {
    return std::u16string(name) + u" - (" + std::u16string(attribute) + u")";
}

// The row callbacks call virtual methods that the derived page implements, so they are stored as
// lambdas here; a direct call during this constructor would not reach the derived class.
AssociationPage::AssociationPage(std::u16string name) : RowPage(std::move(name)) {
    namespace c = caption;
    rows::Row nameRow;
    nameRow.caption = Caption(c::name);
    nameRow.value = [this]() -> std::optional<std::u16string> { return ObjectName(); };
    // The name is not edited here.
    nameRow.prepare = [](int) { return panel::Editor::None; };

    rows::Row attribute;
    attribute.caption = Caption(c::AttributeName);
    attribute.value = [this]() -> std::optional<std::u16string> { return AttributeName(); };
    attribute.source = panel::Editor::CmbList;
    attribute.prepare = [this](int) {
        panel::ControlManager& m = Manager();
        std::vector<std::u16string> names;
        // Dereferences type_ without a test; the tab's condition, Bound, requires a type.
        fields::AddElementTypeAttributes(names, *type_, u"");
        m.cmbList.Clear();
        for (std::u16string& n : names)
            m.cmbList.AddItem(std::move(n));
        // Set after the list is refilled, so that the editor opens on the attribute in the current
        // row's value column.
        m.cmbList.SetText(m.grid.TextMatrix(m.grid.Row(), 1));
        m.MoveCmbList();
        return panel::Editor::CmbList;
    };
    attribute.save = [this](const std::u16string& text) { return Move(text); };

    rows::PageTable table;
    rows::Tab general{Caption(c::General),
                      {rows::Section(Caption(c::Definition)), std::move(nameRow),
                       rows::Section(Caption(c::AAttribute)), std::move(attribute)}};
    general.condition = [this] { return Bound(); };
    table.tabs.push_back(std::move(general));
    SetTable(std::move(table));
}

void AssociationPage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    Bind(args);
    Show(container);
}

// An empty text leaves the association alone and returns nullopt. Moving from A to B removes A and
// then associates B; if B is refused, A is associated again and the error from B is passed on to
// the caller.
rows::CellText AssociationPage::Move(const std::u16string& attribute) {
    if (attribute.empty()) return std::nullopt;
    // Read before Dissociate, since afterwards the old name could no longer be asked for.
    const std::u16string before = AttributeName();
    // Outside the try block: if this call throws, no new association has been attempted and the
    // restore step is not run.
    Dissociate();
    try {
        Associate(attribute);
    } catch (...) {
        // The object keeps the attribute it had.
        if (!before.empty()) Associate(before);
        throw;
    }
    // The attribute is read back from the model, and the label is refreshed only if the object now
    // has one. A property P moved to B is then labelled "P - (B)".
    if (!AttributeName().empty()) Container().Refresh(AssociationLabel(ObjectName(), attribute));
    return attribute;
}

// The property comes first and the graphic type second; AssociatedUserDataPage expects the
// opposite order.
void AssociatedPropertyPage::Bind(const panel::PageArgs& args) {
    property_ = args.first.As<cvo::ICvProperty>();
    type_ = args.second.As<cvo::ICvGraphicType>();
}

// Without a bound property the name stays empty, which makes Bound false and so hides the tab
// instead of raising an error.
std::u16string AssociatedPropertyPage::ObjectName() const {
    std::u16string name;
    if (property_) Check(property_->GetName(&name), "Name");
    return name;
}

// The lookup goes by the property's name; when it yields no attribute, NameOfAttribute returns an
// empty text, which Move reads as "nothing to restore".
std::u16string AssociatedPropertyPage::AttributeName() {
    com::Ptr<cvo::ICvAttribute> attribute;
    Check(type_->AssociatedPropertyAttribute(ObjectName(), attribute.Put()), "AssociatedAttribute");
    return NameOfAttribute(attribute.Get());
}

void AssociatedPropertyPage::Dissociate() {
    Check(type_->DissociateProperty(ObjectName()), "DissociateProperty");
}

void AssociatedPropertyPage::Associate(std::u16string_view attribute) {
    Check(type_->AssociateProperty(property_.Get(), attribute), "AssociateProperty");
}

void AssociatedUserDataPage::Bind(const panel::PageArgs& args) {
    type_ = args.first.As<cvo::ICvGraphicType>();
    data_ = args.second.As<cvo::ICvUserData>();
}

std::u16string AssociatedUserDataPage::ObjectName() const {
    std::u16string name;
    if (data_) Check(data_->GetName(&name), "Name");
    return name;
}

std::u16string AssociatedUserDataPage::AttributeName() {
    com::Ptr<cvo::ICvAttribute> attribute;
    Check(type_->AssociatedUserDataAttribute(ObjectName(), attribute.Put()),
          "AssociatedUserDataAttribute");
    return NameOfAttribute(attribute.Get());
}

void AssociatedUserDataPage::Dissociate() {
    Check(type_->DissociateUserData(ObjectName()), "DissociateUserData");
}

// Associating passes the user data object itself, whereas the lookup and the removal above
// identify it by name.
void AssociatedUserDataPage::Associate(std::u16string_view attribute) {
    Check(type_->AssociateUserData(data_.Get(), attribute), "AssociateUserData");
}

} // namespace vesk::designer::pages::models
