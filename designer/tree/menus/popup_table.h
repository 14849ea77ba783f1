// The model tree's context menus: each popup with its caption and items, each item with its
// caption and what it does. Captions are string-table ids.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk::designer::tree::menus {

enum class Action {
    SaveWorkspace,
    SaveAs,
    AddDataSource,
    EditDataSource,
    CreateDocumentType,
    DeleteDocumentType,
    DeleteDocumentTypeTree,
    CreateDocumentAttribute,
    CreateAssociation,
    CopyDocumentType,
    DeleteDocumentAttribute,
    DeleteAssociation,
    CreateGraphicType,
    DeleteGraphicType,
    DeleteGraphicTypeTree,
    CreateGraphicAttribute,
    CreateProperty,
    AssociateUserData,
    AssociateProperty,
    CopyGraphicType,
    DeleteGraphicAttribute,
    DeleteProperty,
    CopyProperty,
    DissociateProperty,
    DissociateUserData,
    CreateBehavior,
    DeleteBehavior,
    CopyBehavior,
    CreateFlagModel,
    DeleteFlagModel,
    CreatePatternModel,
    DeletePatternModel,
};

// Which node's text names the item's object: the clicked node, its parent or its grandparent.
enum class Of { None, Text, Parent, Grandparent };

struct MenuItem {
    std::u16string_view name;
    std::int32_t caption;
    Action action;
    Of of;
    // The tree is rebuilt once more after the item's dialog closed.
    bool refreshAfter = false;
};

struct Popup {
    std::u16string_view name;
    std::int32_t caption;
    std::span<const MenuItem> items;
};

std::span<const Popup> Popups();
// The popup of that name; nullptr for none.
const Popup* FindPopup(std::u16string_view name);
// The item of that name in any popup; nullptr for none.
const MenuItem* FindItem(std::u16string_view name);

} // namespace vesk::designer::tree::menus
