/*
 * Holds the designer's popup menus as constant tables and looks menus and items up by name. Each
 * item array pairs a name and number with an Action and an Of value, and kPopups joins the arrays
 * to their popups. The lookups scan kPopups in order and hand out pointers into it or into the
 * item arrays. The tables have static storage, so these pointers and the span from Popups stay
 * valid while the program runs.
 */
#include "designer/tree/menus/popup_table.h"

namespace vesk::designer::tree::menus {

namespace {

using A = Action;

// Items are numbered upward from their popup's own number: 2011 and 2012 belong to popup 2010.
// Popup numbers are at least ten apart unless shared, so a new item must stay below the next
// popup's number.
constexpr MenuItem kWorkspace[] = {
    {u"mnuWorkspaceSave", 2011, A::SaveWorkspace, Of::None},
    {u"mnuWorkspaceSaveAs", 2012, A::SaveAs, Of::None},
};
// The 2300 numbers stand apart from the 2010 to 2231 run although this menu comes second in
// kPopups; position there does not follow the number.
constexpr MenuItem kDataSources[] = {
    {u"mnuDataSourcesCreate", 2301, A::AddDataSource, Of::None},
};
constexpr MenuItem kDataSource[] = {
    {u"mnuDataSourceEdit", 2311, A::EditDataSource, Of::Text, true},
};
constexpr MenuItem kDocumentTypes[] = {
    {u"mnuDocumentTypesCreate", 2021, A::CreateDocumentType, Of::None},
};
// These actions carry Of::Text because the menu belongs to the document type itself.
constexpr MenuItem kDocumentType[] = {
    {u"mnuDocumentTypeDelete", 2031, A::DeleteDocumentType, Of::Text},
    {u"mnuDocumentTypeDeleteRecursively", 2032, A::DeleteDocumentTypeTree, Of::Text},
    {u"mnuDocumentTypeCreateAttribute", 2033, A::CreateDocumentAttribute, Of::Text},
    {u"mnuDocumentTypeCreateAssociation", 2034, A::CreateAssociation, Of::Text},
    {u"mnuDocumentTypeCopy", 2035, A::CopyDocumentType, Of::Text},
};
// The same action as item 2033, but with Of::Parent, since this menu belongs to the attribute list
// and not to the type.
constexpr MenuItem kDocumentTypeAttributes[] = {
    {u"mnuDocumentTypeAttributesCreate", 2041, A::CreateDocumentAttribute, Of::Parent},
};
// One level further down than the list, hence Of::Grandparent. The association, property and user
// data menus follow the same pattern: Of::Parent on the list, Of::Grandparent on its member.
constexpr MenuItem kDocumentTypeAttribute[] = {
    {u"mnuDocumentTypeAttributeDelete", 2051, A::DeleteDocumentAttribute, Of::Grandparent},
};
constexpr MenuItem kDocumentTypeAssociations[] = {
    {u"mnuDocumentTypeAssociationsCreate", 2061, A::CreateAssociation, Of::Parent},
};
constexpr MenuItem kDocumentTypeAssociation[] = {
    {u"mnuDocumentTypeAssociationDelete", 2071, A::DeleteAssociation, Of::Grandparent},
};
constexpr MenuItem kGraphicTypes[] = {
    {u"mnuGraphicTypesCreate", 2081, A::CreateGraphicType, Of::None},
};
// 2095 is left out here because kNotGroupGraphicType uses it for AssociateProperty, while 2094
// appears only here. A number found in both tables therefore stands for the same action.
constexpr MenuItem kGraphicType[] = {
    {u"mnuGraphicTypeDelete", 2091, A::DeleteGraphicType, Of::Text},
    {u"mnuGraphicTypeDeleteRecursively", 2092, A::DeleteGraphicTypeTree, Of::Text},
    {u"mnuGraphicTypeCreateAttribute", 2093, A::CreateGraphicAttribute, Of::Text},
    {u"mnuGraphicTypeCreateProperty", 2094, A::CreateProperty, Of::Text},
    {u"mnuGraphicTypeAssociateUserData", 2096, A::AssociateUserData, Of::Text, true},
    {u"mnuGraphicTypeCopy", 2097, A::CopyGraphicType, Of::Text},
};
// Shares its numbers with kGraphicType but not its item names, so a name identifies the table an
// item comes from and a number does not.
constexpr MenuItem kNotGroupGraphicType[] = {
    {u"mnuNotGroupGraphicTypeDelete", 2091, A::DeleteGraphicType, Of::Text},
    {u"mnuNotGroupGraphicTypeDeleteRecursively", 2092, A::DeleteGraphicTypeTree, Of::Text},
    {u"mnuNotGroupGraphicTypeCreateAttribute", 2093, A::CreateGraphicAttribute, Of::Text},
    {u"mnuNotGroupGraphicTypeAssociateProperty", 2095, A::AssociateProperty, Of::Text, true},
    {u"mnuNotGroupGraphicTypeAssociateUserData", 2096, A::AssociateUserData, Of::Text, true},
    {u"mnuNotGroupGraphicTypeCopy", 2097, A::CopyGraphicType, Of::Text},
};
constexpr MenuItem kGraphicTypeAttributes[] = {
    {u"mnuGraphicTypeAttributesCreate", 2101, A::CreateGraphicAttribute, Of::Parent},
};
constexpr MenuItem kGraphicTypeAttribute[] = {
    {u"mnuGraphicTypeAttributeDelete", 2111, A::DeleteGraphicAttribute, Of::Grandparent},
};
constexpr MenuItem kGraphicTypeProperties[] = {
    {u"mnuGraphicTypePropertiesCreate", 2121, A::CreateProperty, Of::Parent, true},
};
constexpr MenuItem kGraphicTypeProperty[] = {
    {u"mnuGraphicTypePropertyDelete", 2131, A::DeleteProperty, Of::Grandparent},
    {u"mnuGraphicTypePropertyCopy", 2132, A::CopyProperty, Of::Grandparent},
};
constexpr MenuItem kAssociatedProperties[] = {
    {u"mnuGraphicTypeAssociatePropertiesAssociate", 2141, A::AssociateProperty, Of::Parent, true},
};
// Carries DissociateProperty where the menu of a type's own property carries DeleteProperty; the
// two actions must not be exchanged.
constexpr MenuItem kAssociatedProperty[] = {
    {u"mnuGraphicTypeAssociatedPropertyDissociate", 2151, A::DissociateProperty, Of::Grandparent},
};
// AssociateUserData is also offered by both graphic type menus, there with Of::Text, so a change
// to that action affects three tables.
constexpr MenuItem kUserDatas[] = {
    {u"mnuGraphicTypeAssociatedUserDatasAssociate", 2161, A::AssociateUserData, Of::Parent, true},
};
constexpr MenuItem kUserData[] = {
    {u"mnuGraphicTypeAssociatedUserDataDissociate", 2171, A::DissociateUserData, Of::Grandparent},
};
// Of::None, as in the other top-level lists: creating a behaviour names no existing entry.
constexpr MenuItem kBehaviors[] = {
    {u"mnuBehaviorsCreate", 2181, A::CreateBehavior, Of::None, true},
};
// Delete and copy act on one behaviour, so both carry Of::Text, unlike the create item of the list
// above.
constexpr MenuItem kBehavior[] = {
    {u"mnuBehaviorDelete", 2191, A::DeleteBehavior, Of::Text},
    {u"mnuBehaviorCopy", 2192, A::CopyBehavior, Of::Text},
};
constexpr MenuItem kFlagModels[] = {
    {u"mnuFlagModelsCreate", 2201, A::CreateFlagModel, Of::None},
};
constexpr MenuItem kFlagModel[] = {
    {u"mnuFlagModelDelete", 2211, A::DeleteFlagModel, Of::Text},
};
constexpr MenuItem kPatternModels[] = {
    {u"mnuPatternModelsCreate", 2221, A::CreatePatternModel, Of::None},
};
constexpr MenuItem kPatternModel[] = {
    {u"mnuPatternModelDelete", 2231, A::DeletePatternModel, Of::Text},
};

// The order here is the order Popups gives and the lookups search. Number 2090 occurs twice, for
// mnuGraphicType and mnuNotGroupGraphicType, so a popup cannot be told by its number alone. Names
// have to stay unique, since a second entry of the same name would never be found.
constexpr Popup kPopups[] = {
    {u"mnuWorkspace", 2010, kWorkspace},
    {u"mnuDataSources", 2300, kDataSources},
    {u"mnuDataSource", 2310, kDataSource},
    {u"mnuDocumentTypes", 2020, kDocumentTypes},
    {u"mnuDocumentType", 2030, kDocumentType},
    {u"mnuDocumentTypeAttributes", 2040, kDocumentTypeAttributes},
    {u"mnuDocumentTypeAttribute", 2050, kDocumentTypeAttribute},
    {u"mnuDocumentTypeAssociations", 2060, kDocumentTypeAssociations},
    {u"mnuDocumentTypeAssociation", 2070, kDocumentTypeAssociation},
    {u"mnuGraphicTypes", 2080, kGraphicTypes},
    {u"mnuGraphicType", 2090, kGraphicType},
    {u"mnuNotGroupGraphicType", 2090, kNotGroupGraphicType},
    {u"mnuGraphicTypeAttributes", 2100, kGraphicTypeAttributes},
    {u"mnuGraphicTypeAttribute", 2110, kGraphicTypeAttribute},
    {u"mnuGraphicTypeProperties", 2120, kGraphicTypeProperties},
    {u"mnuGraphicTypeProperty", 2130, kGraphicTypeProperty},
    {u"mnuGraphicTypeAssociatedProperties", 2140, kAssociatedProperties},
    {u"mnuGraphicTypeAssociatedProperty", 2150, kAssociatedProperty},
    {u"mnuGraphicTypeAssociatedUserDatas", 2160, kUserDatas},
    {u"mnuGraphicTypeAssociatedUserData", 2170, kUserData},
    {u"mnuBehaviors", 2180, kBehaviors},
    {u"mnuBehavior", 2190, kBehavior},
    {u"mnuFlagModels", 2200, kFlagModels},
    {u"mnuFlagModel", 2210, kFlagModel},
    {u"mnuPatternModels", 2220, kPatternModels},
    {u"mnuPatternModel", 2230, kPatternModel},
};

} // namespace

std::span<const Popup> Popups() {
    return kPopups;
}

// Compares whole names, case included: "mnuBehavior" does not find "mnuBehaviors". An unknown or
// empty name gives null, which the caller has to test.
const Popup* FindPopup(std::u16string_view name) {
    for (const Popup& popup : kPopups)
        if (popup.name == name) return &popup;
    return nullptr;
}

// Searches the items of every popup, so item names must be unique across all tables and not just
// within one. A popup's own name, such as "mnuWorkspace", is not an item and gives null.
const MenuItem* FindItem(std::u16string_view name) {
    for (const Popup& popup : kPopups)
        for (const MenuItem& item : popup.items)
            if (item.name == name) return &item;
    return nullptr;
}

} // namespace vesk::designer::tree::menus
