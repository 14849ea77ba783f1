// Commands that hold commands: the items of a Container ("name" or "name#parameter", joined by
// "&&") and of a PopupMenu ("caption#name" or "caption#name#parameter"), and which commands
// have rows of their own and which a meta type offers.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "designer/pages/behaviour/parameter_text.h"

namespace vesk::designer::behaviour {

inline constexpr TextView kContainer = u"CVGCommandContainer";
inline constexpr TextView kPopupMenu = u"CVGCommandPopupMenu";
inline constexpr TextView kOnAllViews = u"CVGCommandOnAllViews";
inline constexpr TextView kExecuteProcedure = u"CVGCommandExecuteProcedure";
inline constexpr TextView kUndefinedProcedure = u"UNDEFINEDPROCEDURE";
inline constexpr TextView kUndefinedName = u"UNDEFINEDNAME";

// A nested command as its text holds it; caption only in a PopupMenu.
struct NestedCommand {
    Text name;
    Text parameter;
    Text caption;
    bool operator==(const NestedCommand&) const = default;
};

// The command as one text: its name, then "#" and its parameter when it has one.
Text CommandText(TextView name, TextView parameter);
// A new command's parameter until the user gives one: what its class needs to be set up.
Text DefaultParameter(TextView name);

// Items in text order; continuations between items are dropped, nothing else is changed. An
// empty text has no item; an empty item stays (its place keeps the rows' numbering).
std::vector<NestedCommand> LoadContainerCommands(TextView text);
Text JoinContainerCommands(std::span<const NestedCommand> items);
std::vector<NestedCommand> LoadPopupMenuItems(TextView text);
// A caption left empty is written "UNDEFINEDNAME".
Text JoinPopupMenuItems(std::span<const NestedCommand> items);

// The 18 commands whose parameters have rows of their own.
bool HasOwnParameterForm(TextView name);
// The commands a meta type offers, by its caption ("Graphic" ... "Undefined", "" for none of
// them, "AllParameters" for every one); withLists adds Container and PopupMenu at their place.
std::vector<Text> CommandNames(TextView metaTypeCaption, bool withLists);
// The caption of a meta type 0 to 6, "" for any other.
Text MetaTypeLabel(int metaType);
// The meta type of a caption, -1 for none.
int MetaTypeOfLabel(TextView caption);

} // namespace vesk::designer::behaviour
