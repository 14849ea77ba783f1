// What the information panel shows for each kind of node, in the order tags are compared: the
// help context, the page, how the model object is found and which picture the header shows.
// Folder rows only set their help context.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk::designer::tree {

// The pages of the model tree window.
enum class Page {
    None,
    Workspace,
    DataSource,
    DocumentType,
    Property,
    AssociatedProperty,
    GraphicType,
    FlagModel,
    PatternModel,
    Attribute,
    AssociatedUserData,
    UserAttribute,
    UserProcedure,
    Behavior,
};
inline constexpr int kPageCount = 14;

// The name a page reports, by which the container finds its node again.
std::u16string_view InfoName(Page page);

// How a row finds its object.
enum class Lookup {
    Folder,            // none: a folder only sets its help context
    Workspace,         // the window's workspace
    DataSource,        // by the node text
    DocumentType,      // by the node text
    GraphicType,       // by the node text
    FlagModel,         // by the node text
    PatternModel,      // by the node text
    UserAttributeSet,  // the first of that name
    UserProcedureSet,  // the first of that name
    Property,          // on the graphic type two levels up, by the name in the label
    DocumentAttribute, // on the document type two levels up
    GraphicAttribute,  // on the graphic type two levels up
    UserData,          // a new user data of the name in the label, with the graphic type
    Behavior,          // event, type name and meta type from the node
};

// 0 in help or picture: chosen by the object (its class, type or tag).
struct PanelRow {
    int number;
    std::u16string_view tag;
    int help;
    Page page;
    Lookup lookup;
    int picture;
};

std::span<const PanelRow> PanelRows();
// The first row whose tag is t (any behaviour tag for row 31); null for a tag of no row.
const PanelRow* FindPanelRow(std::u16string_view t);

// Help contexts chosen by the object.
int GraphicTypeHelp(std::int32_t graphicClass, bool underAssociation); // 0: none
int PropertyHelp(std::int32_t propertyType, bool associated);
int AttributeHelp(std::int32_t attributeType, bool documentType); // 0: none
int BehaviorHelp(std::int32_t metaType);

// The workspace's title: the session file's name without folder ("\" or "/"), up to its first
// ".ini" (letter case counting); a name without ".ini" loses its last extension.
std::u16string_view WorkspaceTitle(std::u16string_view sessionFileName);

} // namespace vesk::designer::tree
