/*
 * Checks both directions between a command's stored parameter text and the labelled rows shown for
 * it: Decode makes the rows and Encode writes them back. The table kCases is run at the Command
 * level and again at the two nested levels, so one entry fixes the rows, an edit and the composed
 * text for all of them. Encode receives the stored text along with the edited rows, because rows
 * of a list name the commands but leave out their parameters. SetsUp then has to accept both the
 * stored and the composed text. The remaining tests need no session and pin edge cases of reading,
 * composing and labelling.
 */
#include "designer/pages/behaviour/labels.h"
#include "designer/pages/behaviour/parameter_layouts.h"
#include "designer/strings/caption_table.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

namespace vesk::designer::behaviour {
namespace {

using testing::A;

// The rows as "label=value|..."; read-only layouts start with "!".
std::string Show(const Layout& layout, std::size_t from = 0) {
    std::string out = layout.readOnly ? "!" : "";
    for (std::size_t i = from; i < layout.rows.size(); ++i) {
        // Compared with the start index and not with 0, so a listing that starts further down gets
        // no leading bar.
        if (i > from) out += '|';
        out.append(A(layout.rows[i].label)).append(1, '=').append(A(layout.rows[i].value));
    }
    return out;
}

// The values below the name row, as the nested levels must show them too.
std::string Values(const Layout& layout, bool hasNameRow) {
    // Labels are left out because a nested level can show the same value under another one,
    // "Parameter" in place of "Angle". Each value ends in a bar, so an empty last value still
    // differs from a missing row.
    std::string out;
    for (std::size_t i = hasNameRow ? 1 : 0; i < layout.rows.size(); ++i)
        out += A(layout.rows[i].value) + "|";
    return out;
}

// Changes the first row with the label and stops. CVGCommandTogglePropertyState has "Status" and
// "Label Display Mode" twice, so an edit of either lands on the "Activate" side and leaves the
// "Desactivate" side alone.
void Edit(std::vector<Row>& rows, std::u16string_view label, std::u16string_view value) {
    for (Row& row : rows)
        if (row.label == label) {
            row.value = value;
            return;
        }
    rows.push_back({Text(label), Text(value)}); // a row the Add button made
}

// One stored text, its rows, one edit and the text expected after it. The label may be missing
// from the rows: "Command3" is not among the Container's two commands, so Edit appends it. A
// command newly named in a list gets a starting parameter where it has one, which is why that
// entry ends in "CVGCommandDelegate#cvMetaTypeGraphic". An entry added here is also run on the
// nested levels, so its composed text must hold there too.
struct Case {
    const char16_t* command;
    const char16_t* stored;
    const char* rows; // on the Command tab
    const char16_t* label;
    const char16_t* value;
    const char* composed;
};

// The commands with parameters: what the Command tab shows of a stored text, the text an edit
// composes, and that the object model sets the composed text up.
const Case kCases[] = {
    {u"CVGCommandRotate", u"90", "Name=CVGCommandRotate|Angle=90", u"Angle", u"45", "45"},
    {u"CVGCommandSymmetry", u"cvSymmetryHorizontal",
     "Name=CVGCommandSymmetry|Type=SymmetryHorizontal", u"Type", u"SymmetryVertical",
     "cvSymmetryVertical"},
    {u"CVGCommandTileWindows", u"cvTileCascade",
     "Name=CVGCommandTileWindows|Disposition=TileCascade", u"Disposition", u"TileHorizontally",
     "cvTileHorizontally"},
    {u"CVGCommandOnLegendEntry", u"cvSelect", "Name=CVGCommandOnLegendEntry|Mode=Select", u"Mode",
     u"GraphicTypeVisibility", "cvGraphicTypeVisibility"},
    {u"CVGCommandRepaint", u"cvRedrawAll", "Name=CVGCommandRepaint|ModeRepaint=RedrawAll",
     u"ModeRepaint", u"RedrawChange", "cvRedrawChange"},
    {u"CVGCommandDigitConnectedLink", u"Pipe",
     "Name=CVGCommandDigitConnectedLink|Link Type Name=Pipe", u"Link Type Name", u"Main", "Main"},
    {u"CVGCommandDigitLink", u"Pipe", "Name=CVGCommandDigitLink|Link Type Name=Pipe",
     u"Link Type Name", u"Cable", "Cable"},
    {u"CVGCommandDigitNode", u"Pole", "Name=CVGCommandDigitNode|Node Type Name=Pole",
     u"Node Type Name", u"Valve", "Valve"},
    {u"CVGCommandDelegateSubType", u"LeftClick",
     "Name=CVGCommandDelegateSubType|EventName=LeftClick", u"EventName", u"RightClick",
     "RightClick"},
    {u"CVGCommandDelegate", u"cvMetaTypeGraphic#Pole#OnLoadDocument",
     "Name=CVGCommandDelegate|MetaType=Graphic|Type=Pole|EventName=OnLoadDocument", u"Type",
     u"Valve", "cvMetaTypeGraphic#Valve#OnLoadDocument"},
    {u"CVGCommandExecuteProcedure", u"Tools::Run#a#b",
     "CurrentCommand=CVGCommandExecuteProcedure|ProcedureSet=Tools|Procedure Name=Run|"
     "Argument1=a|Argument2=b",
     u"ProcedureSet", u"", "Run#a#b"},
    {u"CVGCommandInitialPosition", u"cvDB#cvCenter",
     "Name=CVGCommandInitialPosition|ModeSet=DB|ModeNotSet=Center", u"ModeNotSet", u"Nothing",
     "cvDB#cvNothing"},
    {u"CVGCommandSeparateOverlappingLink", u"1.5#2#3",
     "Name=CVGCommandSeparateOverlappingLink|D1=1.5|D2=2|D3=3", u"D2", u"5", "1.5#5#3"},
    {u"CVGCommandSetPropertyState", u"Width,Pole#cvEnabled#cvDisplayFilterName",
     "Name=CVGCommandSetPropertyState|GraphicType=Pole|PropertyName=Width|Status=Enabled|"
     "Label Display Mode=FilterName",
     u"GraphicType", u"", "Width#cvEnabled#cvDisplayFilterName"},
    {u"CVGCommandTogglePropertyState",
     u"Width,Pole#cvEnabled#cvDisplayFilterName#Color,Node#cvDisabled#cvDisplayDisabled",
     "Activate=|Status=Enabled|Label Display Mode=FilterName|GraphicType1=Pole|Property1=Width|"
     "Desactivate=|Status=Disabled|Label Display Mode=Disabled|GraphicType1=Node|Property1=Color",
     u"Status", u"Disabled",
     "Width,Pole#cvDisabled#cvDisplayFilterName#Color,Node#cvDisabled#cvDisplayDisabled"},
    {u"CVGCommandUser", u"lib#entry#x,y",
     "Name=CVGCommandUser|DLLName=lib|DLLEntry=entry|Argument1=x|Argument2=y", u"Argument2", u"z",
     "lib#entry#x,z"},
    {u"CVGCommandOnAllViews", u"CVGCommandRotate#90",
     "Name=CVGCommandOnAllViews|Command Name=CVGCommandRotate", u"Command Name",
     u"CVGCommandExecuteProcedure", "CVGCommandExecuteProcedure#UNDEFINEDPROCEDURE"},
    {u"CVGCommandContainer", u"CVGCommandRotate#90&&CVGCommandFit",
     "Name=CVGCommandContainer|Command1=CVGCommandRotate|Command2=CVGCommandFit", u"Command3",
     u"CVGCommandDelegate",
     "CVGCommandRotate#90&&CVGCommandFit&&CVGCommandDelegate#cvMetaTypeGraphic"},
    {u"CVGCommandPopupMenu", u"Open#CVGCommandOpenDocument&&Turn#CVGCommandRotate#90",
     "Name=CVGCommandPopupMenu|Item1=Open|Command1=CVGCommandOpenDocument|Item2=Turn|"
     "Command2=CVGCommandRotate",
     u"Item2", u"", "Open#CVGCommandOpenDocument&&UNDEFINEDNAME#CVGCommandRotate#90"},
};

// GoogleTest does not let TEST and TEST_F share a suite name, so the tests without a session use
// ParameterLayoutsText.
class ParameterLayouts : public testing::SessionTest {};

TEST_F(ParameterLayouts, EveryCommandShowsEditsAndComposesWhatTheObjectModelSetsUp) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(A(c.command));
        const Layout shown = Decode(Level::Command, c.command, c.stored);
        EXPECT_EQ(Show(shown), c.rows);
        EXPECT_FALSE(shown.readOnly);
        // Untouched rows give the stored text back.
        EXPECT_EQ(A(Encode(Level::Command, c.command, c.stored, shown.rows)), A(c.stored));
        std::vector<Row> rows = shown.rows;
        Edit(rows, c.label, c.value);
        // The original stored text goes in with the edited rows. The Container's row says just
        // "CVGCommandRotate", and its "#90" can come from nowhere else.
        const Text composed = Encode(Level::Command, c.command, c.stored, rows);
        EXPECT_EQ(A(composed), c.composed);
        // An empty string is the passing result. Trying the stored text as well shows whether a
        // failure comes from the table entry or from the edit.
        EXPECT_EQ(SetsUp(c.command, c.stored), "");
        EXPECT_EQ(SetsUp(c.command, composed), "");
    }
}

// The same layouts one and two levels down: the same values below the name row, and the same
// composed text from the same edit. Lists that cannot nest there are shown read-only.
TEST_F(ParameterLayouts, NestedLevelsShareTheLayouts) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(A(c.command));
        const Text name = c.command;
        // This layout starts with "Activate" and has no name row, so Values must not skip its
        // first row.
        const bool toggle = name == u"CVGCommandTogglePropertyState";
        const Layout top = Decode(Level::Command, name, c.stored);
        for (Level level : {Level::Current, Level::Current2}) {
            const Layout nested = Decode(level, name, c.stored);
            // A popup menu is read-only on both nested levels. CVGCommandContainer and
            // CVGCommandOnAllViews can still be edited at Current and become read-only at
            // Current2.
            const bool deeper = name == u"CVGCommandPopupMenu" ||
                                (level == Level::Current2 && (name == u"CVGCommandContainer" ||
                                                              name == u"CVGCommandOnAllViews"));
            if (deeper) {
                EXPECT_TRUE(nested.readOnly);
                // A read-only layout puts the whole stored text, separators included, into the row
                // below the name. With fewer rows, at() throws and the test fails instead of
                // reading past the end.
                EXPECT_EQ(A(nested.rows.at(1).value), A(c.stored));
                // Encoding a read-only layout must give the text back unchanged, since its single
                // value is not split into fields.
                EXPECT_EQ(A(Encode(level, name, c.stored, nested.rows)), A(c.stored));
                continue;
            }
            EXPECT_EQ(Values(nested, !toggle), Values(top, !toggle));
            std::vector<Row> rows = nested.rows;
            // A single value is in the "Parameter" row below.
            const bool single = rows.size() == 2 && rows[1].label == label::Parameter;
            Edit(rows, single ? label::Parameter : TextView(c.label), c.value);
            EXPECT_EQ(A(Encode(level, name, c.stored, rows)), c.composed);
        }
    }
}

// Runs Decode alone and claims nothing about writing these forms back. Small differences in the
// text decide which rows exist: "entry[]" shows one empty argument, while "entry" shows none. In
// the first toggle text the leading "," is an empty pair and gives empty GraphicType1 and
// Property1 rows; nothing stands before "cvDisabled", so the second side has no pair rows.
TEST(ParameterLayoutsText, OlderAndEdgeTextsShowAsRead) {
    const struct {
        const char16_t* command;
        const char16_t* stored;
        const char* rows;
    } cases[] = {
        // The older user layout with brackets reads the same arguments.
        {u"CVGCommandUser", u"lib#entry[x,y]",
         "Name=CVGCommandUser|DLLName=lib|DLLEntry=entry|Argument1=x|Argument2=y"},
        {u"CVGCommandUser", u"lib#entry[]",
         "Name=CVGCommandUser|DLLName=lib|DLLEntry=entry|Argument1="},
        {u"CVGCommandUser", u"lib#entry", "Name=CVGCommandUser|DLLName=lib|DLLEntry=entry"},
        {u"CVGCommandExecuteProcedure", u"Run",
         "CurrentCommand=CVGCommandExecuteProcedure|ProcedureSet=|Procedure Name=Run"},
        {u"CVGCommandExecuteProcedure", u"",
         "CurrentCommand=CVGCommandExecuteProcedure|ProcedureSet=|Procedure Name="},
        {u"CVGCommandSymmetry", u"", "Name=CVGCommandSymmetry|Type="},
        {u"CVGCommandFitAll", u"", "Name=CVGCommandFitAll"},
        {u"CVGCommandContainer", u"", "Name=CVGCommandContainer|Command1="},
        {u"CVGCommandPopupMenu", u"", "Name=CVGCommandPopupMenu|Item1=|Command1="},
        {u"CVGCommandTogglePropertyState",
         u",#cvEnabled#cvDisplayFilterName#cvDisabled#cvDisplayDisabled",
         "Activate=|Status=Enabled|Label Display Mode=FilterName|GraphicType1=|Property1=|"
         "Desactivate=|Status=Disabled|Label Display Mode=Disabled"},
        // Blanks inside names survive a continuation the object model wrote.
        {u"CVGCommandTogglePropertyState",
         u"Line Width,Pipe Type#cvEnabled#cvDisplayFilterName#\\ \n         Color#cvDisabled#",
         "Activate=|Status=Enabled|Label Display Mode=FilterName|GraphicType1=Pipe Type|"
         "Property1=Line Width|Desactivate=|Status=Disabled|Label Display Mode=|GraphicType1=|"
         "Property1=Color"},
        // The older prefixed name of the document's load event.
        {u"CVGCommandDelegate", u"cvMetaTypeGraphic#Pole#CVGOnLoadDocument",
         "Name=CVGCommandDelegate|MetaType=Graphic|Type=Pole|EventName=OnLoadDocument"},
        // Malformed texts are cut as they are; nothing is invented.
        {u"CVGCommandDelegate", u"Graphic", "Name=CVGCommandDelegate|MetaType=|Type=|EventName="},
        {u"CVGCommandContainer", u"A#x&&&&B\\z",
         "Name=CVGCommandContainer|Command1=A|Command2=|Command3=B\\z"},
    };
    // No expected text starts with "!", so this also fails if one of these layouts turns
    // read-only.
    for (const auto& c : cases)
        EXPECT_EQ(Show(Decode(Level::Command, c.command, c.stored)), c.rows) << A(c.stored);
}

TEST(ParameterLayoutsText, ComposedTextsFollowTheLayouts) {
    // The stored text is empty, so what comes out is owed to the rows and the command's name
    // alone.
    auto compose = [](TextView name, std::vector<Row> rows) {
        return A(Encode(Level::Command, name, u"", rows));
    };
    using R = std::vector<Row>;
    // Every row of a property state empty, then one pair each side.
    EXPECT_EQ(compose(u"CVGCommandTogglePropertyState",
                      Decode(Level::Command, u"CVGCommandTogglePropertyState", u"").rows),
              ",#cvEnabled###");
    // The text puts the property before the type, "Width,Pole", while the rows list the type
    // first. On the second side the type is empty, so the comma goes too and "Width" is left. Its
    // empty status and display mode stay as empty fields, which gives the closing "##".
    EXPECT_EQ(compose(u"CVGCommandTogglePropertyState", R{{u"Activate", u""},
                                                          {u"Status", u"Disabled"},
                                                          {u"Label Display Mode", u"PropertyValue"},
                                                          {u"GraphicType1", u"Pole"},
                                                          {u"Property1", u"Width"},
                                                          {u"Desactivate", u""},
                                                          {u"Status", u""},
                                                          {u"Label Display Mode", u""},
                                                          {u"GraphicType1", u""},
                                                          {u"Property1", u"Width"}}),
              "Width,Pole#cvDisabled#cvDisplayPropertyValue#Width##");
    // The rows need not be complete: there is no name row here, and without arguments nothing
    // follows the entry, not even a "#".
    EXPECT_EQ(compose(u"CVGCommandUser", R{{u"DLLName", u"lib"}, {u"DLLEntry", u"entry"}}),
              "lib#entry");
    // An entry holding "[" without arguments is not read back as the older bracket form.
    const Text bracket = Encode(Level::Command, u"CVGCommandUser", u"",
                                R{{u"DLLName", u"lib"}, {u"DLLEntry", u"entry["}});
    EXPECT_EQ(A(bracket), "lib#entry[#");
    // The closing "#" must not turn into an empty Argument1 when read back; the rows end at
    // DLLEntry.
    EXPECT_EQ(Show(Decode(Level::Command, u"CVGCommandUser", bracket)),
              "Name=CVGCommandUser|DLLName=lib|DLLEntry=entry[");
    // Arguments always follow a "#", also without a procedure; an emptied one is a placeholder.
    EXPECT_EQ(compose(u"CVGCommandExecuteProcedure",
                      R{{u"ProcedureSet", u""}, {u"Procedure Name", u""}, {u"Argument1", u"a"}}),
              "#a");
    // With no argument either, the text would be empty, so the placeholder is written. The case
    // above has Argument1 and keeps the procedure empty instead.
    EXPECT_EQ(
        compose(u"CVGCommandExecuteProcedure", R{{u"ProcedureSet", u""}, {u"Procedure Name", u""}}),
        "UNDEFINEDPROCEDURE");
    // A procedure holding "::" without a set is not read back as a set and a shorter name.
    const Text colons = Encode(Level::Command, u"CVGCommandExecuteProcedure", u"",
                               R{{u"ProcedureSet", u""}, {u"Procedure Name", u"a::b"}});
    EXPECT_EQ(A(colons), "::a::b");
    // The cut is made at the first "::". What stands before it is the empty set, and the rest
    // stays whole as "a::b".
    EXPECT_EQ(Show(Decode(Level::Command, u"CVGCommandExecuteProcedure", colons)),
              "CurrentCommand=CVGCommandExecuteProcedure|ProcedureSet=|Procedure Name=a::b");
    // The constant's prefix is written even for an empty choice, unlike the status and display
    // mode of a property state, which stay empty.
    EXPECT_EQ(compose(u"CVGCommandSymmetry", R{{u"Type", u""}}), "cv");
    // Rows found by label: a hidden row shifts nothing.
    EXPECT_EQ(compose(u"CVGCommandDelegate", R{{u"EventName", u"OnLoadDocument"}, {u"Type", u"P"}}),
              "cvMetaType#P#OnLoadDocument");
}

// An item keeps its stored parameter as long as the row at its place names the same command. The
// edits pile up in rows while stored stays the same, so each Encode compares against the original
// two items.
TEST(ParameterLayoutsText, ContainerRowsKeepParametersWhileTheyNameTheSameCommand) {
    const Text stored = u"CVGCommandFitAll&&CVGCommandRotate#90";
    auto rows = Decode(Level::Command, u"CVGCommandContainer", stored).rows;
    // Renaming the first item must not touch the second, which still ends in "#90".
    Edit(rows, u"Command1", u"CVGCommandRepaint");
    Edit(rows, u"Command3", u""); // an empty new row adds nothing
    EXPECT_EQ(A(Encode(Level::Command, u"CVGCommandContainer", stored, rows)),
              "CVGCommandRepaint&&CVGCommandRotate#90");
    // Unlike the empty new row at the end, an emptied item keeps its place as a leading "&&". If
    // it were dropped, CVGCommandRotate would become the first item and no longer line up with its
    // stored "#90".
    Edit(rows, u"Command1", u"");
    EXPECT_EQ(A(Encode(Level::Command, u"CVGCommandContainer", stored, rows)),
              "&&CVGCommandRotate#90");
    // The name at the second place has changed, so "90" is dropped and the new command starts with
    // its own "cvSelect".
    Edit(rows, u"Command2", u"CVGCommandOnLegendEntry");
    EXPECT_EQ(A(Encode(Level::Command, u"CVGCommandContainer", stored, rows)),
              "&&CVGCommandOnLegendEntry#cvSelect");
}

// Each label the layouts use is the caption table's text.
TEST(ParameterLayoutsText, LabelsAreTheCaptionTexts) {
    const CaptionTable table;
    // Rows are looked up by label when they are edited and encoded, so these texts act as keys as
    // well as captions.
    const struct {
        TextView label;
        CaptionId caption;
    } cases[] = {{label::General, caption::General},
                 {label::Command, caption::CCommand},
                 {label::CurrentCommand, caption::CurrentCommand},
                 {label::CurrentCommand2, caption::CurrentCommand2},
                 {label::ObjectTypeName, caption::ObjectTypeName},
                 {label::CurrentCommandName2, caption::CurrentCommandName2},
                 {label::CommandName, caption::CommandName},
                 {label::LinkTypeName, caption::LinkTypeName},
                 {label::LabelDisplayMode, caption::LabelDisplayMode},
                 {label::ProcedureName, caption::ProcedureName},
                 {label::ProcedureSet, caption::Procedureset},
                 {label::Desactivate, caption::Desactivate},
                 {label::Type, caption::TType},
                 {label::Status, caption::status},
                 {label::Property, caption::property},
                 {label::Parameter, caption::parameter},
                 {label::AddParameter, caption::AddParameter},
                 {label::DeleteItem, caption::DeleteItem},
                 {label::ThisBehaviorAlreadyExists, caption::ThisBehaviorAlreadyExists}};
    for (const auto& c : cases)
        EXPECT_EQ(A(table(c.caption)), A(c.label));
}

} // namespace
} // namespace vesk::designer::behaviour
