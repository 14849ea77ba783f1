// The rows in which the page shows a command's parameter, and the text it composes back from
// them: one codec for the behaviour's command and the two nested levels. Rows are found by
// their labels, never by position, so a row the application hides shifts nothing.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "designer/pages/behaviour/command_lists.h"
#include "designer/pages/behaviour/parameter_text.h"
#include "designer/panel/editor.h"

namespace vesk::designer::behaviour {

// The tab a command is shown on: the behaviour's own command, the command nested in it, and
// the command nested in that one.
enum class Level { Command, Current, Current2 };

// The panel buttons a layout shows, by their captions.
enum class Buttons { None, Parameters, Items, Commands };

struct Row {
    Text label;
    Text value;
    // Shown only when the application lets the label be shown.
    bool gated = false;
    // A section heading: bold, no value, no editor.
    bool section = false;
};

struct Layout {
    std::vector<Row> rows;
    Buttons buttons = Buttons::None;
    // Nested deeper than the page edits: shown, never written.
    bool readOnly = false;
};

// What a row's editor lists.
enum class ListKind {
    None,
    Effect,          // the words of effectKey
    MetaTypes,       // the seven meta-type captions
    TypeNames,       // the type names of the meta type in the "MetaType" row
    EventNames,      // the workspace's event names
    ProcedureSets,   // the workspace's procedure sets
    GraphicTypes,    // every graphic type
    Properties,      // the properties of the graphic type in the "GraphicType" row
    PropertiesAbove, // the properties of the graphic type in the row above
    NodeTypes,       // node types a view can digitise
    LinkTypes,       // link types a view can digitise
    NestedCommands,  // the commands that may be nested here
};

struct RowEditor {
    panel::Editor editor = panel::Editor::None;
    ListKind list = ListKind::None;
    TextView effectKey;
    bool addEmpty = false;
};

// The rows of a command with that parameter on that level; an unknown command has none. The
// items of a Container or PopupMenu may be given already read from the parameter.
Layout Decode(Level level, TextView name, TextView parameter,
              std::span<const NestedCommand> items = {});
// The same into a layout shown before, whose rows' texts keep their storage.
void Decode(Layout& into, Level level, TextView name, TextView parameter,
            std::span<const NestedCommand> items = {});
// The parameter composed from the rows; oldParameter keeps the parameters of nested commands
// whose rows still name them.
Text Encode(Level level, TextView name, TextView oldParameter, std::span<const Row> rows);
// The editor of the row with that label.
RowEditor EditorFor(Level level, TextView name, TextView label);

// The captions of numbered rows: the caption followed directly by the number.
Text Numbered(TextView caption, int number);
// The number of a numbered label of that caption, 0 when the label is none.
int NumberOf(TextView label, TextView caption);

} // namespace vesk::designer::behaviour
