/*
 * Holds the fixed table that tells, for the tag of a tree node, what the information panel shows,
 * and the functions that choose a help context from the object itself. The window looks up the row
 * of its current node, fetches the object by the row's lookup kind and starts the row's page. The
 * page names sit in a second table in the order of the Page values. Everything here is constant
 * data or a function of its arguments, so calls may come in any order.
 */
#include "panel_rows.h"

#include "designer/tree/model/vocabulary.h"

namespace vesk::designer::tree {

namespace {

using L = Lookup;
using P = Page;

// The numbers are more than labels: the window tests for 9 to tell an associated property from a
// group's own, and for 17 to tell a graphic type under an association from the same type in its
// own folder.
constexpr PanelRow kRows[] = {
    {1, tag::kWorkspace, 1270, P::Workspace, L::Workspace, icon::kWorkspacePanel},
    {2, tag::kDataSources, 1265, P::None, L::Folder, 0},
    {3, tag::kDataSource, 1264, P::DataSource, L::DataSource, icon::kDataSource},
    {4, tag::kDocumentTypes, 1258, P::None, L::Folder, 0},
    {5, tag::kDocumentType, 1257, P::DocumentType, L::DocumentType, icon::kDocumentType},
    {6, tag::kProperties, 1219, P::None, L::Folder, 0},
    {7, tag::kProperty, 0, P::Property, L::Property, 0},
    {8, tag::kAssociatedProperties, 1219, P::None, L::Folder, 0},
    {9, tag::kAssociatedProperty, 1218, P::AssociatedProperty, L::Property, 0},
    {10, tag::kGraphicTypes, 1256, P::None, L::Folder, 0},
    {11, tag::kGraphicType, 0, P::GraphicType, L::GraphicType, 0},
    {12, tag::kFlagModels, 1208, P::None, L::Folder, 0},
    {13, tag::kFlagModel, 1207, P::FlagModel, L::FlagModel, icon::kFlagModel},
    {14, tag::kPatternModels, 1205, P::None, L::Folder, 0},
    {15, tag::kPatternModel, 1204, P::PatternModel, L::PatternModel, 0},
    {16, tag::kDocumentTypeAssociations, 1261, P::None, L::Folder, 0},
    {17, tag::kAssociation, 0, P::GraphicType, L::GraphicType, 0},
    {18, tag::kDocumentTypeAttributes, 1343, P::None, L::Folder, 0},
    {19, tag::kDocumentTypeAttribute, 0, P::Attribute, L::DocumentAttribute, 0},
    {20, tag::kGraphicTypeAttributes, 1246, P::None, L::Folder, 0},
    {21, tag::kGraphicTypeAttribute, 0, P::Attribute, L::GraphicAttribute, 0},
    {22, tag::kUserDatas, 1212, P::None, L::Folder, 0},
    {23, tag::kUserData, 1211, P::AssociatedUserData, L::UserData, icon::kUserData},
    {24, tag::kEnvironment, 1333, P::None, L::Folder, 0},
    {25, tag::kUserAttributeSets, 1267, P::None, L::Folder, 0},
    {26, tag::kUserAttributeSet, 1266, P::UserAttribute, L::UserAttributeSet,
     icon::kUserAttributeSet},
    {27, tag::kUserProcedureSets, 1269, P::None, L::Folder, 0},
    {28, tag::kUserProcedureSet, 1268, P::UserProcedure, L::UserProcedureSet,
     icon::kUserProcedureSet},
    {29, tag::kBehaviors, 1331, P::None, L::Folder, 0},
    {30, tag::kGraphicTypeBehaviors, 1320, P::None, L::Folder, 0},
    {31, u"", 0, P::Behavior, L::Behavior, icon::kBehavior},
    {32, tag::kViewTypeBehaviors, 1322, P::None, L::Folder, 0},
    {33, tag::kDocumentTypeBehaviors, 1324, P::None, L::Folder, 0},
    {34, tag::kLegendBehaviors, 1332, P::None, L::Folder, 0},
    {35, tag::kGroupBehaviors, 1326, P::None, L::Folder, 0},
    {36, tag::kPropertyBehaviors, 1328, P::None, L::Folder, 0},
    {37, tag::kPropertyFilterBehaviors, 1330, P::None, L::Folder, 0},
    {38, tag::kUndefinedBehaviors, 1000, P::None, L::Folder, 0},
};

// The entries follow the order of the Page values, since the value is the index; a new page needs
// its name at the same position. The window and the placeholder page compare these names as text,
// so a changed name must change there too.
constexpr std::u16string_view kInfoNames[kPageCount] = {
    u"",
    u"InfoWorkspace",
    u"InfoDataSource",
    u"InfoDocumentType",
    u"InfoProperty",
    u"InfoAssociatedProperty",
    u"InfoGraphicType",
    u"InfoFlagModel",
    u"InfoPatternModel",
    u"InfoAttribute",
    u"InfoAssociatedUserData",
    u"InfoUserAttribute",
    u"InfoUserProcedure",
    u"InfoBehavior",
};

} // namespace

std::u16string_view InfoName(Page page) {
    // Page::None gives the empty name. The view points to constant text and stays valid.
    return kInfoNames[static_cast<int>(page)];
}

std::span<const PanelRow> PanelRows() {
    return kRows;
}

const PanelRow* FindPanelRow(std::u16string_view t) {
    for (const PanelRow& row : kRows) {
        // One row serves all behaviour tags, so it matches by meta type and its own empty tag is
        // never compared.
        if (row.lookup == Lookup::Behavior ? MetaTypeOfBehaviorTag(t) >= 0 : row.tag == t)
            return &row;
    }
    return nullptr;
}

int GraphicTypeHelp(std::int32_t graphicClass, bool underAssociation) {
    // Class 2008 gives 1230 in the graphic types folder and 1340 under an association. The 0 for
    // 1998 and 1999 makes the window keep the help context it has.
    switch (graphicClass) {
    case 2008:
        return underAssociation ? 1340 : 1230;
    case 2004:
        return underAssociation ? 1341 : 1226;
    case 1998:
    case 1999:
        return 0;
    default:
        return underAssociation ? 1342 : 1228;
    }
}

int PropertyHelp(std::int32_t propertyType, bool associated) {
    // An associated property has one context whatever its type, so this test comes before the type
    // is looked at.
    if (associated) return 1218;
    switch (propertyType) {
    case 2063:
        return 1220;
    case 2064:
        return 1221;
    case 2060:
        return 1222;
    default:
        return 1223;
    }
}

int AttributeHelp(std::int32_t attributeType, bool documentType) {
    // Type 1 gives 1345 on a document type and 1247 on a graphic type. Type 3 has one context for
    // both, and type 4 has one on graphic types only.
    switch (attributeType) {
    case 0:
        return documentType ? 1344 : 1249;
    case 1:
        return documentType ? 1345 : 1247;
    case 2:
        return documentType ? 1346 : 1248;
    case 3:
        return 1250;
    case 4:
        return documentType ? 0 : 1252;
    case 5:
        return documentType ? 1347 : 1251;
    default:
        return 0;
    }
}

int BehaviorHelp(std::int32_t metaType) {
    static constexpr int kHelp[] = {1319, 1323, 1325, 1321, 1327, 1329, 1001};
    // The meta type is the index, so 3 gives 1321. The range test keeps a negative value, which
    // marks a tag that is no behaviour's, from reading outside the array.
    return metaType >= 0 && metaType <= 6 ? kHelp[metaType] : 0;
}

std::u16string_view WorkspaceTitle(std::u16string_view sessionFileName) {
    // With "C:\work\plan.ini" the name is "plan.ini" and the title "plan"; "plan.ini.bak" gives
    // "plan" as well. The result is a view into the argument, so the caller's string must outlive
    // it or the title must be copied.
    const auto slash = sessionFileName.find_last_of(u"\\/");
    std::u16string_view name =
        slash == std::u16string_view::npos ? sessionFileName : sessionFileName.substr(slash + 1);
    // Up to the first ".ini", letter case counting; a name without one loses its last
    // extension instead.
    if (const auto ini = name.find(u".ini"); ini != std::u16string_view::npos)
        return name.substr(0, ini);
    // "plan.v2.INI" has no ".ini" in small letters and becomes "plan.v2". A name whose only dot
    // comes first, such as ".plan", stays whole instead of becoming empty.
    const auto dot = name.rfind(u'.');
    if (dot != std::u16string_view::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

} // namespace vesk::designer::tree
