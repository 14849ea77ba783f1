// The page's row labels, tab keys and button captions: the caption table's texts, kept here
// as constants so that the pure layouts need no table (a test holds the two together).
#pragma once

#include <string_view>

namespace vesk::designer::behaviour::label {

using L = std::u16string_view;

// Tabs.
inline constexpr L General = u"General";
// Containers and menus number this caption from 1, "Command1", "Command2", and the rows are found
// again by that form.
inline constexpr L Command = u"Command";
inline constexpr L CurrentCommand = u"CurrentCommand";
// Besides the tab, this names the row of a CVGCommandSetPropertyState on the second nested tab.
inline constexpr L CurrentCommand2 = u"CurrentCommand2";
// General rows.
inline constexpr L EventName = u"EventName";
inline constexpr L MetaType = u"MetaType";
inline constexpr L ObjectTypeName = u"Object Type Name";
// Name rows.
inline constexpr L Name = u"Name";
inline constexpr L CurrentCommandName = u"CurrentCommandName";
inline constexpr L CurrentCommandName2 = u"CurrentCommandName2";
// Holds a Container's own name on a nested tab, but in an OnAllViews the name of the command
// nested in it. The space matters: "Command Name" must not read as a numbered "Command" row.
inline constexpr L CommandName = u"Command Name";
// Parameter rows.
inline constexpr L Parameter = u"Parameter";
inline constexpr L LinkTypeName = u"Link Type Name";
inline constexpr L NodeTypeName = u"Node Type Name";
inline constexpr L Angle = u"Angle";
inline constexpr L Mode = u"Mode";
inline constexpr L ModeRepaint = u"ModeRepaint";
inline constexpr L Type = u"Type";
inline constexpr L Disposition = u"Disposition";
inline constexpr L ModeSet = u"ModeSet";
inline constexpr L ModeNotSet = u"ModeNotSet";
inline constexpr L D1 = u"D1";
inline constexpr L D2 = u"D2";
inline constexpr L D3 = u"D3";
inline constexpr L GraphicType = u"GraphicType";
inline constexpr L PropertyName = u"PropertyName";
inline constexpr L Status = u"Status";
inline constexpr L LabelDisplayMode = u"Label Display Mode";
inline constexpr L ProcedureSet = u"ProcedureSet";
inline constexpr L ProcedureName = u"Procedure Name";
// Takes its number without a space, as in "Argument1"; procedure and user commands share it.
inline constexpr L Argument = u"Argument";
inline constexpr L DLLName = u"DLLName";
inline constexpr L DLLEntry = u"DLLEntry";
inline constexpr L Activate = u"Activate";
// This row ends the first section of a toggle: Status, mode and pair rows after it belong to the
// second. The text is compared exactly, so the spelling has to stay.
inline constexpr L Desactivate = u"Desactivate";
// "PropertyName" starts with this caption too, but is not taken for a numbered row because digits
// alone may follow.
inline constexpr L Property = u"Property";
inline constexpr L Item = u"Item";
// Buttons.
inline constexpr L AddParameter = u"Add Parameter";
inline constexpr L DeleteParameter = u"Delete Parameter";
inline constexpr L AddItem = u"Add Item";
inline constexpr L DeleteItem = u"Delete Item";
inline constexpr L AddCommand = u"Add Command";
inline constexpr L DeleteCommand = u"Delete Command";
// Message.
inline constexpr L ThisBehaviorAlreadyExists = u"This behavior already exists";

} // namespace vesk::designer::behaviour::label
