/*
 * Backs dialogs that link objects the model already has, or add a filter to a property. Each one
 * runs the same path: the opener hands over the object, OnLoad fills the controls and leaves out
 * choices that are already linked, and OnOk looks the chosen names up again, makes the change and
 * closes. Checks that refuse the input come before the first change to the model. Dialogs other
 * than the model attachment pass Made an action that takes the new link or filter back. Those with
 * a tree then refresh it before they open the new node, and the object handed over is still needed
 * until Close.
 */
#include "designer/dialogs/model/association_dialogs.h"

#include "platform/com/registry.h"

#include <algorithm>

namespace vesk::designer::dialogs {

namespace {

// Numbers passed to Str that are used at more than one place here; texts used once keep their
// number at the call.
constexpr std::int32_t kNameLabel = 11061;
constexpr std::int32_t kAttributeLabel = 11451;
constexpr std::int32_t kInvalidValue = 11618;
constexpr std::int32_t kAttributeMustHaveAName = 11576;
constexpr std::int32_t kStandardAttachment = 2056;

// Exact comparison, so names that differ in case or in blanks count as different.
bool Contains(const std::vector<std::u16string>& names, std::u16string_view name) {
    return std::ranges::find(names, name) != names.end();
}

// Takes the result of Items for any collection whose elements NameOf accepts, and keeps the
// collection's order.
std::vector<std::u16string> Names(const auto& items) {
    std::vector<std::u16string> names;
    for (const auto& item : items)
        names.push_back(NameOf(item.Get()));
    return names;
}

} // namespace

// Climbs from the type through GetFather until there is no father. A type with A and B whose
// father has B and C gives A, B, C: the nearest type's attributes come first and a repeated name
// is listed once. A null type gives an empty list.
std::vector<std::u16string> AttributeChoices(cvo::ICvGraphicType* type) {
    std::vector<std::u16string> names;
    for (com::Ptr<cvo::ICvGraphicType> at(type); at;) {
        com::Ptr<cvo::ICvAttributes> attributes;
        Check(at->GetAttributes(attributes.Put()));
        for (const auto& attribute : Items(attributes.Get())) {
            std::u16string name = NameOf(attribute.Get());
            // The test must come before the move, which leaves the name without its text.
            if (!Contains(names, name)) names.push_back(std::move(name));
        }
        com::Ptr<cvo::ICvGraphicType> father;
        Check(at->GetFather(father.Put()));
        at = father;
    }
    return names;
}

// For the name Speed and the attribute V this gives "Speed - (V)". The OnOk handlers pass the
// result to the tree as the key of the node to edit, so a change here must match the labels the
// tree uses.
std::u16string AssociationLabel(std::u16string_view name, std::u16string_view attribute) {
    std::u16string label(name);
    label += u" - (";
    label += attribute;
    label += u')';
    return label;
}

// Property association.

AssociatePropertyDialog::AssociatePropertyDialog(TreeAccess* tree) : DialogFrame(tree, 1302) {
    AddField(FieldKind::Combo, property);
    AddField(FieldKind::Combo, attribute);
}

// Both lists are emptied before the test for a type, so a load without one leaves no choices from
// an earlier showing.
void AssociatePropertyDialog::OnLoad() {
    SetTitle(Str(2095));
    SetLabel(property, Str(kNameLabel));
    SetLabel(attribute, Str(kAttributeLabel));
    property.Clear();
    attribute.Clear();
    if (!type_) return;
    // Properties that are already bound are left out: with P, Q and R on the type and Q bound, the
    // list offers P and R.
    com::Ptr<cvo::ICvProperties> bound;
    Check(type_->GetAssociatedProperties(u"", bound.Put()));
    const auto boundNames = Names(Items(bound.Get()));
    com::Ptr<cvo::ICvProperties> properties;
    Check(type_->GetProperties(properties.Put()));
    for (const auto& p : Items(properties.Get())) {
        std::u16string name = NameOf(p.Get());
        if (!Contains(boundNames, name)) property.AddItem(std::move(name));
    }
    for (auto& name : AttributeChoices(type_.Get()))
        attribute.AddItem(std::move(name));
}

// Looks the property up first but tests the attribute before the result, so when both are missing
// the user is told about the attribute.
void AssociatePropertyDialog::OnOk() {
    cvo::ICvGraphicType* type = Need(type_);
    com::Ptr<cvo::ICvProperty> found;
    if (!property.Text().empty()) Check(type->GetProperty(property.Text(), found.Put()));
    if (attribute.Text().empty()) return Refuse(Str(kAttributeMustHaveAName));
    if (!found) return Refuse(Str(11577));
    const std::u16string propertyName = Trimmed(property.Text());
    const std::u16string attributeName = Trimmed(attribute.Text());
    Check(type->AssociateProperty(found.Get(), attributeName));
    // The action holds its own reference to the type and its own copy of the name, because OnClose
    // clears type_. Dissociating goes by the property's name, not by the label.
    Made([type = type_, propertyName] { return type->DissociateProperty(propertyName); });
    // The refresh comes first so that the tree has a node for the new label when EditProperty asks
    // for it.
    Tree().RefreshTree();
    Tree().EditProperty(type, AssociationLabel(propertyName, attributeName));
    MarkModified();
    Close();
}

// User data association.

AssociateUserDataDialog::AssociateUserDataDialog(TreeAccess* tree) : DialogFrame(tree, 1303) {
    AddField(FieldKind::Text, name);
    AddField(FieldKind::Combo, attribute);
}

// The attribute combo is editable, so its text is reset as well as its list.
void AssociateUserDataDialog::OnLoad() {
    SetTitle(Str(11596));
    SetLabel(name, Str(kNameLabel));
    SetLabel(attribute, Str(kAttributeLabel));
    name.SetText(u"");
    attribute.Clear();
    attribute.SetText(u"");
    if (!type_) return;
    for (auto& n : AttributeChoices(type_.Get()))
        attribute.AddItem(std::move(n));
}

// The trimmed name is written back to the text box, so the test, the new object, the undo action
// and the label all read the same text.
void AssociateUserDataDialog::OnOk() {
    cvo::ICvGraphicType* type = Need(type_);
    name.SetText(Trimmed(name.Text()));
    if (attribute.Text().empty()) return Refuse(Str(kAttributeMustHaveAName));
    if (name.Text().empty()) return Refuse(Str(11648));
    // The user data does not exist yet, unlike a property. It gets its name before it is
    // associated, since DissociateUserData finds it by that name.
    auto data = com::Create<cvo::ICvUserData>(u"CVO.CvUserData");
    Check(Need(data)->PutName(name.Text()));
    Check(type->AssociateUserData(data.Get(), attribute.Text()));
    Made([type = type_, n = name.Text()] { return type->DissociateUserData(n); });
    Tree().RefreshTree();
    Tree().EditUserData(type, AssociationLabel(name.Text(), attribute.Text()));
    MarkModified();
    Close();
}

// Document type - graphic type association.

CreateAssociationDialog::CreateAssociationDialog(TreeAccess* tree) : DialogFrame(tree, 1304) {
    AddField(FieldKind::Combo, graphicType);
}

// Offers graphic types that belong to a graphic group and are not yet associated with this
// document type. The first one is preselected, so OK works without a further choice.
void CreateAssociationDialog::OnLoad() {
    SetTitle(Str(11574));
    SetLabel(graphicType, Str(kNameLabel));
    graphicType.Clear();
    const auto builder = Builder();
    const std::u16string document = type_ ? NameOf(type_.Get()) : std::u16string();
    // The pairs already associated, by name.
    com::Ptr<cvo::ICvAssociations> all;
    // Asks for the associations without naming a document or graphic type, then picks out this
    // document type's pairs by comparing names.
    Check(builder->GetAssociations(nullptr, nullptr, all.Put()));
    std::vector<std::u16string> taken;
    for (const auto& association : Items(all.Get())) {
        com::Ptr<cvo::ICvDocumentType> d;
        com::Ptr<cvo::ICvGraphicType> g;
        Check(association->GetDocumentType(d.Put()));
        Check(association->GetGraphicType(g.Put()));
        if (d && g && NameOf(d.Get()) == document) taken.push_back(NameOf(g.Get()));
    }
    com::Ptr<cvo::ICvGraphicTypes> types;
    Check(Workspace()->GetGraphicTypes(types.Put()));
    for (const auto& type : Items(types.Get())) {
        com::Ptr<cvo::ICvGraphicType> group;
        Check(type->GetGraphicGroup(group.Put()));
        std::u16string name = NameOf(type.Get());
        // A type without a group is skipped even if it has no association yet.
        if (group && !Contains(taken, name)) graphicType.AddItem(std::move(name));
    }
    if (graphicType.ListCount() > 0) graphicType.SetListIndex(0);
}

// The graphic type is looked up by name again, as the list holds nothing but names.
void CreateAssociationDialog::OnOk() {
    com::Ptr<cvo::ICvGraphicType> type;
    if (!graphicType.Text().empty())
        Check(Workspace()->GetGraphicType(graphicType.Text(), type.Put()));
    // Nothing to associate: the dialog stays as it is.
    if (!type) return;
    com::Ptr<cvo::ICvAssociation> made;
    Check(Builder()->CreateAssociation(Need(type_), type.Get(), made.Put()));
    // Holding the association in the action keeps it alive until it is no longer needed for taking
    // the creation back.
    Made([made] { return made->Delete(); });
    MarkModified();
    Tree().RefreshTree();
    // Reads type_ for the node's second name, so it must run before Close.
    Tree().EditGraphicTypeFromAssociation(NameOf(type.Get()), NameOf(type_.Get()));
    Close();
}

// New filter.

AddFilterDialog::AddFilterDialog(DiscreteCheck discrete, BoundedCheck bounded)
    : DialogFrame(nullptr, 1338), discrete_(std::move(discrete)), bounded_(std::move(bounded)) {
    AddField(FieldKind::Text, name);
    AddField(FieldKind::Text, value1);
    AddField(FieldKind::Text, value2);
}

// The dialog closes before the new value is stored. SetPropertyAdd keeps the same order, and
// OnClose clears both members.
void AddFilterDialog::SetCurrentObject(com::Ptr<com::IUnknown> page) {
    if (!page && IsOpen()) Close();
    page_ = std::move(page);
}

void AddFilterDialog::SetPropertyAdd(com::Ptr<cvo::ICvProperty> property) {
    if (!property && IsOpen()) Close();
    property_ = std::move(property);
}

// The mode from SetElements must be set before loading, because it picks the help number, the
// title and the first value's label. Any mode but kDiscrete is laid out as bounded, with the
// second value shown.
void AddFilterDialog::OnLoad() {
    SetLabel(name, Str(kNameLabel));
    name.SetText(u"");
    value1.SetText(u"");
    value2.SetText(u"");
    const bool discrete = elements_ == kDiscrete;
    SetHelp(discrete ? 1338 : 1339);
    SetTitle(Str(discrete ? 11620 : 11619));
    SetLabel(value1, Str(discrete ? 11332 : 11315));
    SetLabel(value2, Str(11327));
    value2.SetVisible(!discrete);
}

// Both branches run the same steps: an optional check by the caller, the next free number, then
// AddFilter. An empty check function lets the values through.
void AddFilterDialog::OnOk() {
    // Trimmed before it is tested: a name of blanks is no name.
    name.SetText(Trimmed(name.Text()));
    value1.SetText(Trimmed(value1.Text()));
    value2.SetText(Trimmed(value2.Text()));
    if (name.Text().empty() || !property_) return Refuse(Str(kInvalidValue));
    // Queried before the filter is made, as the undo action below needs it to delete the filter by
    // number.
    const auto filtered = property_.As<cvo::ICvFilteredProperty>();
    // The next number is above every number in use: numbers left by deleted filters stay free.
    std::int32_t next = 1;
    // Generic because discrete and bounded filters come in different collection types. Numbers 1,
    // 2 and 5 give 6; a property without filters gives 1.
    auto after = [&next](const auto& filters) {
        for (const auto& filter : Items(filters.Get())) {
            std::int32_t number = 0;
            Check(filter->GetNumber(&number));
            next = std::max(next, number + 1);
        }
    };
    if (elements_ == kDiscrete) {
        if (discrete_ && !discrete_(property_.Get(), name.Text(), value1.Text(), -1))
            return Refuse(Str(kInvalidValue));
        const auto discrete = property_.As<cvo::ICvDiscreteProperty>();
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        Check(Need(discrete)->GetFilters(filters.Put()));
        after(filters);
        com::Ptr<cvo::ICvDiscreteFilter> made;
        // The value goes in as text; any conversion is left to the object model.
        Check(discrete->AddFilter(next, name.Text(), com::Variant(value1.Text()), made.Put()));
    } else {
        if (bounded_ && !bounded_(property_.Get(), name.Text(), value1.Text(), value2.Text(), -1))
            return Refuse(Str(kInvalidValue));
        const auto bounded = property_.As<cvo::ICvBoundedProperty>();
        com::Ptr<cvo::ICvBoundedFilters> filters;
        Check(Need(bounded)->GetFilters(filters.Put()));
        after(filters);
        com::Ptr<cvo::ICvBoundedFilter> made;
        Check(bounded->AddFilter(next, name.Text(), com::Variant(value1.Text()),
                                 com::Variant(value2.Text()), made.Put()));
    }
    // Captures the number by value, since next is a local that is gone once OnOk returns.
    if (filtered) Made([filtered, next] { return filtered->DeleteFilter(next); });
    MarkModified();
    Close();
}

void AddFilterDialog::OnClose() {
    page_ = nullptr;
    property_ = nullptr;
}

// Model attachment.

AddModelDialog::AddModelDialog() : DialogFrame(nullptr, 1334) {
    AddField(FieldKind::Combo, model);
}

// Mode 1 gives the bounded filter, any other the discrete one, so callers first make sure the mode
// is 1 or 2. The pointer is borrowed from the member, and callers wrap it in a com::Ptr while they
// use it.
cvo::ICvPropertyFilter* AddModelDialog::Filter() const {
    if (fwhat == 1) return boundedProp.Get();
    return discreteProp.Get();
}

// Offers what the workspace has minus what is attached: with models A, B and C and B attached, the
// list shows A and C. The mode must be set before loading, since it decides which of the opener's
// pointers are read.
void AddModelDialog::OnLoad() {
    SetLabel(model, Str(kNameLabel));
    model.Clear();
    const bool pattern = fwhat == 1 || fwhat == 2;
    SetTitle(Str(pattern ? 11509 : 11506));
    SetHelp(pattern ? 1335 : 1334);
    cvo::ICvWorkspace* workspace = Need(workSpace);
    std::vector<std::u16string> attached;
    std::vector<std::u16string> offered;
    if (pattern) {
        com::Ptr<cvo::ICvPatternModels> have;
        Check(Need(com::Ptr<cvo::ICvPropertyFilter>(Filter()))->GetPatternModels(have.Put()));
        attached = Names(Items(have.Get()));
        com::Ptr<cvo::ICvPatternModels> all;
        Check(workspace->GetPatternModels(all.Put()));
        offered = Names(Items(all.Get()));
    } else {
        com::Ptr<cvo::ICvFlagModels> have;
        Check(Need(graType)->GetFlagModels(have.Put()));
        attached = Names(Items(have.Get()));
        com::Ptr<cvo::ICvFlagModels> all;
        Check(workspace->GetFlagModels(all.Put()));
        offered = Names(Items(all.Get()));
    }
    for (auto& name : offered)
        if (!Contains(attached, name)) model.AddItem(std::move(name));
    if (model.ListCount() > 0) model.SetListIndex(0);
}

// An empty choice closes without attaching, and so does a name the workspace no longer finds.
void AddModelDialog::OnOk() {
    if (model.Text().empty()) return Close();
    cvo::ICvWorkspace* workspace = Need(workSpace);
    if (fwhat == 1 || fwhat == 2) {
        com::Ptr<cvo::ICvPatternModel> chosen;
        Check(workspace->GetPatternModel(model.Text(), chosen.Put()));
        if (chosen)
            Check(Need(com::Ptr<cvo::ICvPropertyFilter>(Filter()))->AddPatternModel(chosen.Get()));
    } else {
        com::Ptr<cvo::ICvFlagModel> chosen;
        Check(workspace->GetFlagModel(model.Text(), chosen.Put()));
        if (chosen) Check(Need(graType)->AddFlagModel(chosen.Get(), kStandardAttachment));
    }
    Close();
}

void AddModelDialog::OnClose() {
    graType = nullptr;
    workSpace = nullptr;
}

} // namespace vesk::designer::dialogs
