/*
 * Turns a command's parameter text into labelled rows, and edited rows back into that text. Decode
 * picks the layout from the command's name and nesting level, Encode looks the rows up again by
 * label, and EditorFor tells which editor and value list a row takes. The three share the same
 * names, labels and table of one-value commands, so a changed label or layout has to stay in step
 * in all of them. Encode also takes the old parameter, because rows that list nested commands show
 * their names without their parameters. Nothing is remembered between calls.
 */
#include "designer/pages/behaviour/parameter_layouts.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "designer/pages/behaviour/command_lists.h"
#include "designer/pages/behaviour/labels.h"

namespace vesk::designer::behaviour {

namespace {

using panel::Editor;

// A command whose parameter is one value in one row.
struct SingleValue {
    TextView command;
    TextView label; // on the Command tab; the nested tabs say "Parameter"
    bool constant;  // the value is an enumeration constant, shown without "cv"
    // Filled just for the entries whose list is ListKind::Effect; EditorFor hands it on with that
    // list.
    TextView effectKey;
    ListKind list;
    Editor editor;
};

// Decode, Encode and EditorFor look a name up here before trying the other layouts, so one entry
// serves all three. The constant flag has to fit the stored text: it decides whether the value is
// converted both when read and when written.
constexpr SingleValue kSingles[] = {
    {u"CVGCommandRotate", label::Angle, false, {}, ListKind::None, Editor::TxtAscii},
    {u"CVGCommandDelegateSubType",
     label::EventName,
     false,
     {},
     ListKind::EventNames,
     Editor::CmbEdit},
    {u"CVGCommandDigitConnectedLink",
     label::LinkTypeName,
     false,
     {},
     ListKind::LinkTypes,
     Editor::CmbList},
    {u"CVGCommandDigitLink", label::LinkTypeName, false, {}, ListKind::LinkTypes, Editor::CmbList},
    {u"CVGCommandDigitNode", label::NodeTypeName, false, {}, ListKind::NodeTypes, Editor::CmbList},
    {u"CVGCommandOnLegendEntry", label::Mode, true, u"Mode", ListKind::Effect, Editor::CmbList},
    {u"CVGCommandRepaint", label::ModeRepaint, true, u"ModeRepaint", ListKind::Effect,
     Editor::CmbList},
    {u"CVGCommandSymmetry", label::Type, true, u"Symmetry", ListKind::Effect, Editor::CmbList},
    {u"CVGCommandTileWindows", label::Disposition, true, u"Disposition", ListKind::Effect,
     Editor::CmbList},
};

// The pointer leads into the constant table and stays valid; nullptr means that the command needs
// one of the other layouts.
const SingleValue* FindSingle(TextView name) {
    for (const SingleValue& s : kSingles)
        if (s.command == name) return &s;
    return nullptr;
}

constexpr TextView kDelegate = u"CVGCommandDelegate";
constexpr TextView kInitialPosition = u"CVGCommandInitialPosition";
constexpr TextView kSeparate = u"CVGCommandSeparateOverlappingLink";
constexpr TextView kSetPropertyState = u"CVGCommandSetPropertyState";
constexpr TextView kLayoutToggle = u"CVGCommandTogglePropertyState";
constexpr TextView kLayoutUser = u"CVGCommandUser";
constexpr TextView kOnLoadDocument = u"OnLoadDocument";
constexpr TextView kOldOnLoadDocument = u"CVGOnLoadDocument";

// The label of the row naming the command, which varies by layout and level.
TextView NameLabel(Level level, TextView name) {
    if (level == Level::Command)
        return name == kExecuteProcedure ? label::CurrentCommand : label::Name;
    if (name == kSeparate || name == kLayoutUser) return label::Name;
    // Has to come before the general case below, which would give this command other captions on
    // both nested tabs.
    if (name == kSetPropertyState)
        return level == Level::Current ? label::Name : label::CurrentCommand2;
    if (name == kContainer) return label::CommandName;
    if (name == kDelegate || name == kInitialPosition || name == kExecuteProcedure)
        return label::CurrentCommandName;
    // ReadOnly passes an empty name and so ends here on the nested tabs, whatever command it
    // shows.
    return level == Level::Current ? label::CurrentCommandName : label::CurrentCommandName2;
}

// The first row with the label wins. A missing row and an emptied one both give an empty text;
// HasRow tells them apart.
Text ValueOf(std::span<const Row> rows, TextView label) {
    for (const Row& row : rows)
        if (row.label == label) return row.value;
    return {};
}

bool HasRow(std::span<const Row> rows, TextView label) {
    return std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return r.label == label; });
}

// The values of the rows numbered under the caption, in row order.
std::vector<Text> NumberedValues(std::span<const Row> rows, TextView caption) {
    std::vector<Text> values;
    // The number just selects the row; it does not order the values. Empty values stay in, because
    // callers match them by position with stored items or with a second list.
    for (const Row& row : rows)
        if (NumberOf(row.label, caption) > 0) values.push_back(row.value);
    return values;
}

// Appends a heading, the status, the mode and then two rows for each pair. The text writes a pair
// as "property,type" while the rows show the type first, hence the part after the comma is taken
// before the other.
void ToggleSection(std::vector<Row>& rows, TextView head, const Text& status, const Text& mode,
                   TextView pairs, int count) {
    rows.push_back({Text(head), {}, false, true});
    rows.push_back({Text(label::Status), status});
    rows.push_back({Text(label::LabelDisplayMode), mode});
    for (int k = 1; k <= count; ++k) {
        const Text field = HashField(pairs, k);
        rows.push_back({Numbered(label::GraphicType, k), AfterComma(field)});
        rows.push_back({Numbered(label::Property, k), BeforeComma(field)});
    }
}

// Reads pairs, status and mode of the first section, then the same of the second, from one "#"
// text. The four token reads share pos and must stay in this order, with head and rest cut between
// the second and the third read.
Layout DecodeToggle(TextView parameter) {
    const Text text = SqueezeParameterText(parameter);
    std::size_t pos = 0;
    const Text status = FromConstantName(NextEnabledToken(text, pos));
    const Text mode = FromDisplayConstant(NextDisplayToken(text, pos));
    Text head = text.substr(0, std::min(pos, text.size()));
    // Skips the separator at pos. A text that ends there leaves rest empty, and the second section
    // then shows no pair rows.
    const Text rest = pos + 1 < text.size() ? text.substr(pos + 1) : Text();
    int activate = CountParameterFields(head);
    const int deactivate = CountParameterFields(rest);
    // The first section shows at least one pair, so that there is a row to fill in. Clearing head
    // keeps that row from picking up whatever else head holds.
    if (activate == 0) {
        activate = 1;
        head.clear();
    }
    const Text status2 = FromConstantName(NextEnabledToken(text, pos));
    const Text mode2 = FromDisplayConstant(NextDisplayToken(text, pos));
    Layout layout;
    layout.buttons = Buttons::Parameters;
    ToggleSection(layout.rows, label::Activate, status, mode, head, activate);
    ToggleSection(layout.rows, label::Desactivate, status2, mode2, rest, deactivate);
    return layout;
}

// A section's pairs, status and mode as the text writes them.
struct ToggleSide {
    std::vector<Text> pairs;
    Text status;
    Text mode;
};

// Walks the rows once, collecting for the first section until the Desactivate row moves side to
// the second. Within a section the first Status and the first mode row count; later ones are
// ignored.
std::pair<ToggleSide, ToggleSide> ReadToggleRows(std::span<const Row> rows) {
    std::pair<ToggleSide, ToggleSide> sides;
    ToggleSide* side = &sides.first;
    bool status = false, mode = false;
    // Keyed by number so that a type row and its property row meet whichever comes first. The map
    // would sort by number, so order remembers which pair appeared first.
    std::map<int, std::pair<Text, Text>> pairs; // number -> (graphic type, property)
    std::vector<int> order;
    // Has to run at the end of each section: both sections number their pairs from 1, and pairs
    // left over would mix with those of the next.
    auto flush = [&] {
        for (int k : order) {
            const auto& [type, property] = pairs[k];
            // An untouched pair adds nothing to the text. A property alone is written without a
            // comma, while a type alone gives ",type".
            if (type.empty() && property.empty()) continue;
            side->pairs.push_back(type.empty() ? property : property + u',' + type);
        }
        pairs.clear();
        order.clear();
    };
    for (const Row& row : rows) {
        if (row.label == label::Desactivate) {
            flush();
            side = &sides.second;
            status = mode = false;
            continue;
        }
        if (row.label == label::Status && !status) {
            side->status = row.value;
            status = true;
        } else if (row.label == label::LabelDisplayMode && !mode) {
            side->mode = row.value;
            mode = true;
        } else if (const int k = NumberOf(row.label, label::GraphicType); k > 0) {
            // Asked before the subscript below, which creates the entry and would make the number
            // look known already.
            if (!pairs.contains(k)) order.push_back(k);
            pairs[k].first = row.value;
        } else if (const int p = NumberOf(row.label, label::Property); p > 0) {
            if (!pairs.contains(p)) order.push_back(p);
            pairs[p].second = row.value;
        }
    }
    // No heading follows the second section, so its pairs are still waiting here.
    flush();
    return sides;
}

// Writes the first section's pairs, status and mode, then the second's, all joined by "#". With
// nothing filled in the result is ",#cvEnabled###": the lone comma, the default status and three
// empty fields.
Text EncodeToggle(std::span<const Row> rows) {
    const auto [on, off] = ReadToggleRows(rows);
    Text text;
    for (std::size_t i = 0; i < on.pairs.size(); ++i)
        text += (i > 0 ? u"#" : u"") + on.pairs[i];
    // The comma stands for an empty pair, so the text still starts with a pair field and not with
    // the status.
    if (on.pairs.empty()) text = u",";
    // Just this status has a default; the other status and both modes are left empty when their
    // row is.
    text += u'#' + (on.status.empty() ? Text(u"cvEnabled") : ToConstantName(on.status));
    text += u'#' + (on.mode.empty() ? Text() : ToDisplayConstant(on.mode));
    for (const Text& pair : off.pairs)
        text += u'#' + pair;
    text += u'#' + (off.status.empty() ? Text() : ToConstantName(off.status));
    text += u'#' + (off.mode.empty() ? Text() : ToDisplayConstant(off.mode));
    return text;
}

// The library, the entry and the argument names of a user command: "lib#entry#a,b", or the
// older "lib#entry[a,b]".
struct UserCall {
    Text library;
    Text entry;
    std::vector<Text> arguments;
};

// Both "lib#run#a,b" and "lib#run[a,b]" give library "lib", entry "run" and arguments "a" and "b".
UserCall ReadUserCall(TextView parameter) {
    UserCall call{Field(parameter, 1, u"#"), Field(parameter, 2, u"#"), {}};
    Text arguments;
    // The number of fields decides the form before any bracket is looked for. With a third field
    // present, a "[" in the entry is part of its name.
    if (CountFields(parameter, u"#") >= 3) {
        call.entry = HashField(parameter, 2);
        arguments = Field(parameter, 3, u"#");
    } else if (const std::size_t open = call.entry.find(u'['); open != Text::npos) {
        arguments = call.entry.substr(open + 1);
        call.entry.resize(open);
        // The closing bracket may be missing; the arguments then run to the end of the field.
        if (!arguments.empty() && arguments.back() == u']') arguments.pop_back();
        // "[]" holds one empty argument.
        if (arguments.empty()) call.arguments.emplace_back();
    }
    for (int k = 1; k <= CountFields(arguments, u","); ++k)
        call.arguments.push_back(Field(arguments, k, u","));
    return call;
}

// Writes the form with "#" even for a text read in the older one: "lib#run[a,b]" comes back as
// "lib#run#a,b".
Text EncodeUser(std::span<const Row> rows) {
    const Text entry = ValueOf(rows, label::DLLEntry);
    Text text = ValueOf(rows, label::DLLName) + u'#' + entry;
    const std::vector<Text> arguments = NumberedValues(rows, label::Argument);
    // An entry with a "[" keeps the "#" after it, or it would read back as the older form.
    if (arguments.empty()) return entry.find(u'[') == Text::npos ? text : text + u'#';
    text += u'#';
    for (std::size_t i = 0; i < arguments.size(); ++i)
        text += (i > 0 ? u"," : u"") + arguments[i];
    return text;
}

// Set "Tools", procedure "Run" and one argument "5" give "Tools::Run#5". Without a set, procedure
// "a::b" is written "::a::b".
Text EncodeProcedure(std::span<const Row> rows) {
    const Text set = ValueOf(rows, label::ProcedureSet);
    const Text procedure = ValueOf(rows, label::ProcedureName);
    // Without a set, a procedure holding "::" keeps a "::" in front, or its start would read back
    // as the set.
    const bool marked = !set.empty() || procedure.find(u"::") != Text::npos;
    Text text = marked ? set + u"::" + procedure : procedure;
    for (const Text& argument : NumberedValues(rows, label::Argument))
        text += u'#' + argument;
    // Each argument row adds a "#", even when its value is empty, so the placeholder is written
    // just when set and procedure are empty and there is no argument row.
    return text.empty() ? Text(kUndefinedProcedure) : text;
}

// The nested command a row now names: its old parameter while it names the same command, else
// the new command's default.
NestedCommand Renamed(const NestedCommand* old, const Text& name) {
    // The copy brings the old caption along as well; EncodePopup replaces it with the one from the
    // rows.
    if (old != nullptr && old->name == name) return *old;
    return {name, name.empty() ? Text() : DefaultParameter(name), {}};
}

// Rows are matched with stored items by position. With "CVGCommandRotate#45&&CVGCommandRepaint"
// stored, renaming row 1 gives that item the new command's default parameter, and item 2 keeps its
// own text.
Text EncodeContainer(TextView oldParameter, std::span<const Row> rows) {
    const std::vector<NestedCommand> old = LoadContainerCommands(oldParameter);
    std::vector<NestedCommand> items;
    int k = 0;
    // On nested tabs the first row is "Command Name"; it is not counted here because no number
    // follows the caption.
    for (const Text& name : NumberedValues(rows, label::Command)) {
        ++k;
        const bool stored = k <= static_cast<int>(old.size());
        // An emptied stored row keeps its place; an empty new row adds nothing.
        if (name.empty() && !stored) continue;
        items.push_back(Renamed(stored ? &old[static_cast<std::size_t>(k - 1)] : nullptr, name));
    }
    return JoinContainerCommands(items);
}

// The i-th Item row, the i-th Command row and the i-th stored item belong together. Decode writes
// the two rows of an item as a pair, and both lists keep empty values, so the positions agree.
Text EncodePopup(TextView oldParameter, std::span<const Row> rows) {
    const std::vector<NestedCommand> old = LoadPopupMenuItems(oldParameter);
    const std::vector<Text> captions = NumberedValues(rows, label::Item);
    const std::vector<Text> names = NumberedValues(rows, label::Command);
    std::vector<NestedCommand> items;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The menu cannot hold an item without a command.
        if (names[i].empty()) continue;
        // The index counts the rows, not the items kept so far, so an item after a dropped one
        // still finds its own old parameter.
        NestedCommand item = Renamed(i < old.size() ? &old[i] : nullptr, names[i]);
        item.caption = i < captions.size() ? captions[i] : Text();
        items.push_back(std::move(item));
    }
    return JoinPopupMenuItems(items);
}

Text EncodeOnAllViews(TextView oldParameter, std::span<const Row> rows) {
    const Text name = ValueOf(rows, label::CommandName);
    if (name.empty()) return {};
    // The row shows the name without its parameter, so an unchanged name has to return the whole
    // old text. With "CVGCommandRotate#45" stored, writing the name alone would lose the 45.
    if (name == CommandNameOf(oldParameter)) return Text(oldParameter);
    return CommandText(name, DefaultParameter(name));
}

// A list nested deeper than the page's tabs reach: kept whole.
bool BelowTheTabs(Level level, TextView name) {
    // A PopupMenu has an editable layout on the Command tab alone. Decode and Encode both ask here
    // first, so what is shown read-only is also written back unchanged.
    if (name == kPopupMenu) return level != Level::Command;
    return level == Level::Current2 && (name == kContainer || name == kOnAllViews);
}

Layout ReadOnly(Level level, TextView name, TextView parameter) {
    Layout layout;
    layout.readOnly = true;
    // The empty name asks for the tab's general caption instead of one tied to the command.
    layout.rows.push_back({Text(NameLabel(level, u"")), Text(name)});
    layout.rows.push_back({Text(label::Parameter), Text(parameter)});
    return layout;
}

} // namespace

void NumberedInto(Text& text, TextView caption, int number) {
    // Twelve characters hold the longest 32-bit int, "-2147483648", which takes 11. to_chars
    // writes no terminating zero, so the loop stops at end.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.assign(caption);
    for (const char* c = digits; c != end; ++c)
        text += static_cast<char16_t>(*c);
}

Text Numbered(TextView caption, int number) {
    Text text;
    NumberedInto(text, caption, number);
    return text;
}

// The reverse of Numbered: "Argument12" under "Argument" gives 12. A label that is the bare
// caption, or has anything but digits after it, gives 0, so callers test for a number above 0.
int NumberOf(TextView label, TextView caption) {
    if (!label.starts_with(caption) || label.size() == caption.size()) return 0;
    int number = 0;
    for (char16_t c : label.substr(caption.size())) {
        // The limit is checked before the multiplication, so number reaches 1000009 at most and
        // cannot overflow an int; a longer number gives 0.
        if (c < u'0' || c > u'9' || number > 100000) return 0;
        number = number * 10 + (c - u'0');
    }
    return number;
}

Layout Decode(Level level, TextView name, TextView p, std::span<const NestedCommand> given) {
    Layout layout;
    Decode(layout, level, name, p, given);
    return layout;
}

// Rows of an earlier call are reused, so name, p and given must not view texts inside layout: they
// are still read while its rows are being written over.
void Decode(Layout& layout, Level level, TextView name, TextView p,
            std::span<const NestedCommand> given) {
    layout.buttons = Buttons::None;
    layout.readOnly = false;
    // The rows already there are written over, their texts' storage kept.
    auto& rows = layout.rows;
    std::size_t used = 0;
    const auto next = [&](bool gated) -> Row& {
        // Growing may move the rows, so a reference from next holds just until the next call.
        if (used == rows.size()) rows.emplace_back();
        Row& row = rows[used++];
        // A reused row still carries the flags of its earlier use. Its label and value are old too
        // until the caller sets them.
        row.gated = gated;
        row.section = false;
        return row;
    };
    auto add = [&](TextView label, Text value, bool gated = true) {
        Row& row = next(gated);
        row.label.assign(label);
        row.value = std::move(value);
    };
    // Drops the rows past those written on every way out.
    struct Trim {
        // Both members are references, so the destructor sees the final count of used and not the
        // one at the time trim is built.
        std::vector<Row>& rows;
        const std::size_t& used;
        ~Trim() { rows.resize(used); }
    } trim{rows, used};
    if (BelowTheTabs(level, name)) {
        layout = ReadOnly(level, name, p);
        // The assignment fills the rows without going through next. Without this count Trim would
        // cut them all away on return.
        used = layout.rows.size();
        return;
    }

    if (const SingleValue* single = FindSingle(name)) {
        add(NameLabel(level, name), Text(name));
        // "CVGCommandRotate" with "45" shows the row Angle = 45 on the Command tab and Parameter =
        // 45 on a nested one.
        add(level == Level::Command ? single->label : label::Parameter,
            single->constant ? FromConstantName(p) : Text(p));
    } else if (name == kDelegate) {
        add(NameLabel(level, name), Text(name));
        add(label::MetaType, FromMetaTypeConstant(Field(p, 1, u"#")));
        add(label::Type, Field(p, 2, u"#"));
        // Older texts name the document's load event with a prefix.
        const Text event = Field(p, 3, u"#");
        add(label::EventName, event == kOldOnLoadDocument ? Text(kOnLoadDocument) : event);
    } else if (name == kInitialPosition) {
        // The first field is the mode of objects with a recorded position.
        add(NameLabel(level, name), Text(name));
        add(label::ModeSet, FromConstantName(Field(p, 1, u"#")));
        add(label::ModeNotSet, FromConstantName(Field(p, 2, u"#")));
    } else if (name == kSeparate) {
        add(NameLabel(level, name), Text(name));
        add(label::D1, Field(p, 1, u"#"));
        add(label::D2, Field(p, 2, u"#"));
        add(label::D3, Field(p, 3, u"#"));
    } else if (name == kSetPropertyState) {
        const Text first = Field(p, 1, u"#");
        add(NameLabel(level, name), Text(name));
        // The field holds "property,type", as Encode writes it, so the type shown first comes from
        // behind the comma.
        add(label::GraphicType, AfterComma(first));
        add(label::PropertyName, BeforeComma(first));
        add(label::Status, FromConstantName(Field(p, 2, u"#")));
        add(label::LabelDisplayMode, FromDisplayConstant(Field(p, 3, u"#")));
    } else if (name == kOnAllViews) {
        add(NameLabel(level, name), Text(name));
        // Shows the nested command's name alone; EncodeOnAllViews takes its parameter from the old
        // text.
        add(label::CommandName, CommandNameOf(p));
    } else if (name == kExecuteProcedure) {
        const Text first = Field(p, 1, u"#");
        add(NameLabel(level, name), Text(name), false);
        add(label::ProcedureSet, TextBefore(first, u"::"), false);
        add(label::ProcedureName, TextAfter(first, u"::"), false);
        // Field 1 is the procedure, so argument k is field k + 1: "Tools::Run#5#7" has three
        // fields and gives Argument1 = 5 and Argument2 = 7.
        for (int k = 1; k < CountFields(p, u"#"); ++k)
            add(Numbered(label::Argument, k), Field(p, k + 1, u"#"), false);
        layout.buttons = Buttons::Parameters;
    } else if (name == kLayoutUser) {
        const UserCall call = ReadUserCall(p);
        add(label::Name, Text(name), false);
        add(label::DLLName, call.library, false);
        add(label::DLLEntry, call.entry, false);
        for (std::size_t k = 0; k < call.arguments.size(); ++k)
            add(Numbered(label::Argument, static_cast<int>(k + 1)), call.arguments[k], false);
        layout.buttons = Buttons::Parameters;
    } else if (name == kLayoutToggle) {
        // This layout has no row naming the command, at whichever level it is shown.
        layout = DecodeToggle(p);
        used = layout.rows.size();
        return;
    } else if (name == kContainer) {
        if (level == Level::Command)
            add(label::Name, Text(name));
        else
            add(label::CommandName, Text(name), false);
        // Parsed here just when the caller passes no items. It is a variable of its own because
        // items may view it until the rows are written.
        const std::vector<NestedCommand> read =
            given.empty() ? LoadContainerCommands(p) : std::vector<NestedCommand>();
        const std::span<const NestedCommand> items = given.empty() ? read : given;
        rows.reserve(items.size() + 1);
        // An empty list still gets one empty row, "Command1", for the first command. Left empty,
        // it adds no item when encoded.
        for (std::size_t k = 0; k < std::max<std::size_t>(items.size(), 1); ++k) {
            Row& row = next(false);
            NumberedInto(row.label, label::Command, static_cast<int>(k + 1));
            row.value.assign(k < items.size() ? TextView(items[k].name) : TextView());
        }
        layout.buttons = Buttons::Commands;
    } else if (name == kPopupMenu) {
        add(label::Name, Text(name));
        const std::vector<NestedCommand> read =
            given.empty() ? LoadPopupMenuItems(p) : std::vector<NestedCommand>();
        const std::span<const NestedCommand> items = given.empty() ? read : given;
        for (std::size_t k = 0; k < std::max<std::size_t>(items.size(), 1); ++k) {
            const int n = static_cast<int>(k + 1);
            // Filled completely before next is called for the command row, which may move the rows
            // and leave this reference dangling.
            Row& item = next(false);
            NumberedInto(item.label, label::Item, n);
            item.value.assign(k < items.size() ? TextView(items[k].caption) : TextView());
            Row& command = next(false);
            NumberedInto(command.label, label::Command, n);
            command.value.assign(k < items.size() ? TextView(items[k].name) : TextView());
        }
        layout.buttons = Buttons::Items;
    } else if (level == Level::Command && !name.empty()) {
        // A command without a layout shows its name on the Command tab. On a nested tab, or with
        // an empty name, no row is written and Trim empties the layout.
        add(label::Name, Text(name));
    }
}

// Expects rows with the labels Decode gives for the same level and name; a label that is not found
// mostly reads as an empty value. The result is the parameter alone, without the command's name.
Text Encode(Level level, TextView name, TextView oldParameter, std::span<const Row> rows) {
    if (BelowTheTabs(level, name)) return Text(oldParameter);
    if (const SingleValue* single = FindSingle(name)) {
        const TextView rowLabel = level == Level::Command ? single->label : label::Parameter;
        // A missing row keeps the old parameter, while a row that is there but empty clears it.
        if (!HasRow(rows, rowLabel)) return Text(oldParameter);
        const Text value = ValueOf(rows, rowLabel);
        return single->constant ? ToConstantName(value) : value;
    }
    if (name == kDelegate) {
        // The event is written as the object model names it now ("OnLoadDocument").
        return ToMetaTypeConstant(ValueOf(rows, label::MetaType)) + u'#' +
               ValueOf(rows, label::Type) + u'#' + ValueOf(rows, label::EventName);
    }
    if (name == kInitialPosition)
        return ToConstantName(ValueOf(rows, label::ModeSet)) + u'#' +
               ToConstantName(ValueOf(rows, label::ModeNotSet));
    // The separators stay when a value is empty, so the fields keep their places: D1 = 1 and D3 =
    // 3 alone give "1##3".
    if (name == kSeparate)
        return ValueOf(rows, label::D1) + u'#' + ValueOf(rows, label::D2) + u'#' +
               ValueOf(rows, label::D3);
    if (name == kSetPropertyState) {
        const Text type = ValueOf(rows, label::GraphicType);
        Text text = ValueOf(rows, label::PropertyName);
        // The comma goes in just when there is a type, so a property without one is written bare.
        if (!type.empty()) text += u',' + type;
        return text + u'#' + ToConstantName(ValueOf(rows, label::Status)) + u'#' +
               ToDisplayConstant(ValueOf(rows, label::LabelDisplayMode));
    }
    if (name == kOnAllViews) return EncodeOnAllViews(oldParameter, rows);
    if (name == kExecuteProcedure) return EncodeProcedure(rows);
    if (name == kLayoutUser) return EncodeUser(rows);
    if (name == kLayoutToggle) return EncodeToggle(rows);
    if (name == kContainer) return EncodeContainer(oldParameter, rows);
    if (name == kPopupMenu) return EncodePopup(oldParameter, rows);
    // A command without a layout has no rows to read its parameter from, so the text is kept.
    return Text(oldParameter);
}

// Branches on the same names as Decode. A row that none of them matches, such as the one naming
// the command, gets a default RowEditor.
RowEditor EditorFor(Level level, TextView name, TextView rowLabel) {
    const bool nested = level != Level::Command;
    if (const SingleValue* single = FindSingle(name)) {
        if (rowLabel != (nested ? label::Parameter : single->label)) return {};
        return {single->editor, single->list, single->effectKey, false};
    }
    if (name == kDelegate) {
        if (rowLabel == label::MetaType) return {Editor::CmbList, ListKind::MetaTypes};
        if (rowLabel == label::Type) return {Editor::CmbList, ListKind::TypeNames};
        if (rowLabel == label::EventName) return {Editor::CmbEdit, ListKind::EventNames};
        return {};
    }
    if (name == kInitialPosition) {
        // Both rows choose from one list, so ModeNotSet uses the "ModeSet" key as well.
        if (rowLabel == label::ModeSet || rowLabel == label::ModeNotSet)
            return {Editor::CmbList, ListKind::Effect, u"ModeSet"};
        return {};
    }
    if (name == kSeparate) {
        if (rowLabel == label::D1 || rowLabel == label::D2 || rowLabel == label::D3)
            return {Editor::TxtAscii};
        return {};
    }
    if (name == kSetPropertyState) {
        if (rowLabel == label::GraphicType) return {Editor::CmbList, ListKind::GraphicTypes};
        if (rowLabel == label::PropertyName) return {Editor::CmbList, ListKind::Properties};
        if (rowLabel == label::Status) return {Editor::CmbList, ListKind::Effect, u"Status", true};
        if (rowLabel == label::LabelDisplayMode)
            return {Editor::CmbList, ListKind::Effect, u"LabelDisplayMode", true};
        return {};
    }
    if (name == kLayoutToggle) {
        if (rowLabel == label::Status) return {Editor::CmbList, ListKind::Effect, u"Status", true};
        if (rowLabel == label::LabelDisplayMode)
            return {Editor::CmbList, ListKind::Effect, u"LabelDisplayMode", true};
        if (NumberOf(rowLabel, label::GraphicType) > 0)
            return {Editor::CmbList, ListKind::GraphicTypes, {}, true};
        if (NumberOf(rowLabel, label::Property) > 0)
            return {Editor::CmbList, ListKind::PropertiesAbove};
        return {};
    }
    if (name == kOnAllViews) {
        // On the second nested tab an OnAllViews is read-only, as BelowTheTabs has it, so its row
        // gets no list.
        if (level != Level::Current2 && rowLabel == label::CommandName)
            return {Editor::CmbList, ListKind::NestedCommands};
        return {};
    }
    if (name == kExecuteProcedure) {
        if (rowLabel == label::ProcedureSet) return {Editor::CmbEdit, ListKind::ProcedureSets};
        if (rowLabel == label::ProcedureName || NumberOf(rowLabel, label::Argument) > 0)
            return {Editor::TxtAscii};
        return {};
    }
    if (name == kLayoutUser) {
        if (rowLabel == label::DLLName || rowLabel == label::DLLEntry ||
            NumberOf(rowLabel, label::Argument) > 0)
            return {Editor::TxtAscii};
        return {};
    }
    // A Container on the second nested tab passes this test by and ends at the default below, in
    // step with its read-only layout.
    if (name == kContainer && level != Level::Current2) {
        if (NumberOf(rowLabel, label::Command) > 0)
            return {Editor::CmbList, ListKind::NestedCommands};
        return {};
    }
    if (name == kPopupMenu && level == Level::Command) {
        // Captions get the Unicode text editor, unlike the procedure, library and argument rows
        // above, which use the ASCII one.
        if (NumberOf(rowLabel, label::Item) > 0) return {Editor::TxtUnicode};
        if (NumberOf(rowLabel, label::Command) > 0)
            return {Editor::CmbList, ListKind::NestedCommands};
    }
    return {};
}

} // namespace vesk::designer::behaviour
