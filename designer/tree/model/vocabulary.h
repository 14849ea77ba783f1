// What the model tree's nodes say: the icon number of each kind of node (an index into the
// window's image list, 0 for none) and the tag that marks its kind. Nodes carry no keys: a
// node is known by its tag, its text and its parent. Every reader of the tree compares these
// values and keeps no copies of them.
#pragma once

#include <string_view>

namespace vesk::designer::tree {

namespace icon {
inline constexpr int kNone = 0;
inline constexpr int kSubFolderOpen = 1;
inline constexpr int kSubFolder = 2;
inline constexpr int kAttribute = 2;
inline constexpr int kFolder = 3;
inline constexpr int kFolderOpen = 4;
inline constexpr int kDocumentType = 5;
inline constexpr int kNodeType = 6;
inline constexpr int kNodeOnLinkType = 7;
inline constexpr int kNodeGroupType = 8;
inline constexpr int kNodeOnLinkGroupType = 9;
inline constexpr int kLinkType = 10;
inline constexpr int kSubLinkType = 11;
inline constexpr int kLinkGroupType = 12;
inline constexpr int kSubLinkGroupType = 13;
inline constexpr int kDrawingType = 14;
inline constexpr int kDrawingGroupType = 16;
inline constexpr int kConstantAttribute = 18;
inline constexpr int kFieldAttribute = 19;
inline constexpr int kFormattedAttribute = 20;
inline constexpr int kFunctionAttribute = 21;
inline constexpr int kGeometryAttribute = 22;
inline constexpr int kQueryAttribute = 23;
inline constexpr int kTextualProperty = 24;
inline constexpr int kDiscreteProperty = 25;
inline constexpr int kBoundedProperty = 26;
inline constexpr int kDirectProperty = 27;
inline constexpr int kDataSource = 29;
inline constexpr int kUserAttributeSet = 30;
inline constexpr int kUserProcedureSet = 31;
inline constexpr int kFlagModel = 32;
inline constexpr int kSymbolPatternModel = 33;
inline constexpr int kBehavior = 34;
inline constexpr int kUserData = 35;
// Shown by the information panel for the workspace; no node uses it.
inline constexpr int kWorkspacePanel = 36;
inline constexpr int kTextPatternModel = 37;
// The highest number the image list holds.
inline constexpr int kLast = 37;
} // namespace icon

namespace tag {
using Tag = std::u16string_view;
inline constexpr Tag kWorkspace = u"Workspace";
inline constexpr Tag kDocumentTypes = u"Document Types";
inline constexpr Tag kGraphicTypes = u"Graphic Types";
inline constexpr Tag kAssociations = u"Assos";
inline constexpr Tag kAssociation = u"Asso";
inline constexpr Tag kBehaviors = u"Bviors";
inline constexpr Tag kBehavior = u"Bviors";
inline constexpr Tag kEnvironment = u"Environment";
inline constexpr Tag kSpare = u"";
inline constexpr Tag kDataSource = u"DataSource";
inline constexpr Tag kDataSources = u"DataSources";
inline constexpr Tag kUserProcedureSet = u"User Procedure Set";
inline constexpr Tag kUserProcedureSets = u"User Procedure Sets";
inline constexpr Tag kUserAttributeSet = u"User Attribute Set";
inline constexpr Tag kUserAttributeSets = u"User Attribute Sets";
inline constexpr Tag kGraphicTypeAttributes = u"GrAttrs";
inline constexpr Tag kGraphicTypeAttribute = u"GrAttr";
inline constexpr Tag kDocumentTypeAttributes = u"DocAttrs";
inline constexpr Tag kDocumentTypeAssociation = u"DocAsso";
inline constexpr Tag kDocumentTypeAssociations = u"DocAssos";
inline constexpr Tag kDocumentTypeAttribute = u"DocAttr";
inline constexpr Tag kGraphicType = u"GrType";
inline constexpr Tag kDocumentType = u"DocType";
inline constexpr Tag kProperty = u"Prop";
inline constexpr Tag kProperties = u"Props";
inline constexpr Tag kAssociatedProperty = u"AssociatedProperty";
inline constexpr Tag kAssociatedProperties = u"AssociatedProperties";
inline constexpr Tag kUserData = u"UData";
inline constexpr Tag kUserDatas = u"UDatas";
inline constexpr Tag kGraphicTypeBehaviors = u"GraBvrs";
inline constexpr Tag kGraphicTypeBehavior = u"GraBvr";
inline constexpr Tag kViewTypeBehaviors = u"ViewBvrs";
inline constexpr Tag kViewTypeBehavior = u"ViewBvr";
inline constexpr Tag kDocumentTypeBehaviors = u"DocBvrs";
inline constexpr Tag kDocumentTypeBehavior = u"DocBvr";
inline constexpr Tag kLegendBehaviors = u"LegBvrs";
inline constexpr Tag kGroupBehaviors = u"GrpBvrs";
inline constexpr Tag kGroupBehavior = u"GrpBvr";
inline constexpr Tag kPropertyBehaviors = u"ProBvrs";
inline constexpr Tag kPropertyBehavior = u"ProBvr";
inline constexpr Tag kPropertyFilterBehaviors = u"FtrBvrs";
inline constexpr Tag kPropertyFilterBehavior = u"FtrBvr";
inline constexpr Tag kUndefinedBehaviors = u"UndfBvrs";
inline constexpr Tag kUndefinedBehavior = u"UndfBvr";
inline constexpr Tag kFlagModel = u"FlagMdl";
inline constexpr Tag kFlagModels = u"FlagMdls";
inline constexpr Tag kPatternModel = u"PtrnMdl";
inline constexpr Tag kPatternModels = u"PtrnMdls";
inline constexpr Tag kDefaultEffects = u"DftEffects";
inline constexpr Tag kColorMap = u"ColorMap";
inline constexpr Tag kOthers = u"Others";
} // namespace tag

// Behaviour nodes by meta type (0 graphic to 6 undefined): the kind folder, its caption, the
// tag of its behaviours.
struct BehaviorKind {
    int metaType;
    std::u16string_view caption;
    tag::Tag folderTag;
    tag::Tag itemTag;
};
inline constexpr BehaviorKind kBehaviorKinds[] = {
    {0, u"Graphic Types Behaviors", tag::kGraphicTypeBehaviors, tag::kGraphicTypeBehavior},
    {1, u"Document Types Behaviors", tag::kDocumentTypeBehaviors, tag::kDocumentTypeBehavior},
    {2, u"Group Behaviors", tag::kGroupBehaviors, tag::kGroupBehavior},
    {3, u"View Types Behaviors", tag::kViewTypeBehaviors, tag::kViewTypeBehavior},
    {4, u"Property Behaviors", tag::kPropertyBehaviors, tag::kPropertyBehavior},
    {5, u"Property Filter Behaviors", tag::kPropertyFilterBehaviors, tag::kPropertyFilterBehavior},
    {6, u"Undefined Behaviors", tag::kUndefinedBehaviors, tag::kUndefinedBehavior},
};

// The meta type of a behaviour node's tag; -1 for any other tag.
inline int MetaTypeOfBehaviorTag(std::u16string_view t) {
    for (const BehaviorKind& k : kBehaviorKinds)
        if (k.itemTag == t) return k.metaType;
    return -1;
}

// Whether a node's image marks a graphic type that has a group.
inline bool IsGroupIcon(int image) {
    return image == icon::kNodeGroupType || image == icon::kDrawingGroupType ||
           image == icon::kLinkGroupType || image == icon::kNodeOnLinkGroupType ||
           image == icon::kSubLinkGroupType;
}

} // namespace vesk::designer::tree
