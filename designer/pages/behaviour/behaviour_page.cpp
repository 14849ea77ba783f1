/*
 * Edits one behaviour: a General tab for its event, meta type, object type and command, and up to
 * three nested tabs for the parameter text of that command and of commands inside it. InitTab
 * loads the command into state_, DisplayLevel decodes one level into grid rows, and SetEdtControl
 * opens an editor and remembers it in lastRow_ and lastEditor_. Save depends on that record: it
 * encodes the rows, composes the outermost text and hands it to Store, which writes it and reloads
 * state_. Tab positions start at 1, so level n has tab n + 2.
 */
#include "designer/pages/behaviour/behaviour_page.h"

#include <algorithm>

#include "designer/pages/behaviour/command_lists.h"
#include "designer/pages/behaviour/labels.h"
#include "designer/panel/control_manager.h"
#include "designer/panel/cvo_panel.h"
#include "designer/strings/effect_combos.h"
#include "platform/text/utf.h"

namespace vesk::designer::behaviour {

namespace {

using pages::rows::CellText;
using pages::rows::Refusal;
using panel::Editor;
using panel::ThrowIfFailed;

constexpr TextView kStoredOnLoadDocument = u"CVGOnLoadDocument";
constexpr TextView kStoredOnInitApplication = u"CVGOnInitApplication";

// The help topic of the Command tab.
constexpr int kCommandHelp = 1352;

constexpr TextView kTabs[] = {label::Command, label::CurrentCommand, label::CurrentCommand2};

// Drops the three-character prefix of two event names, so "CVGOnLoadDocument" is shown as
// "OnLoadDocument"; other names pass unchanged. StoredEvent puts the prefix back.
Text ShownEvent(TextView stored) {
    if (stored == kStoredOnLoadDocument || stored == kStoredOnInitApplication)
        return Text(stored.substr(3));
    return Text(stored);
}

Text StoredEvent(TextView shown) {
    if (shown == u"OnLoadDocument" || shown == u"OnInitApplication") return u"CVG" + Text(shown);
    return Text(shown);
}

// The optional empty entry comes last and lets the user choose no value.
void Fill(forms::ComboBox& combo, const std::vector<Text>& names, bool addEmpty) {
    combo.Clear();
    for (const Text& name : names)
        combo.AddItem(name);
    if (addEmpty) combo.AddItem(Text());
}

// A value the list does not offer (a command of another meta type, a type since renamed) stays
// one of its choices, so that opening the row and leaving it changes nothing.
void KeepValue(forms::ComboBox& combo, const Text& value) {
    // An empty value needs no entry of its own; adding one would offer a blank choice where the
    // list has none.
    if (value.empty()) return;
    for (int i = 0; i < combo.ListCount(); ++i)
        if (combo.List(i) == value) return;
    combo.AddItem(value);
}

bool IsListCommand(TextView name) {
    return name == kContainer || name == kPopupMenu;
}

// Takes the getter as a member pointer so that name and parameter share one failure check; a
// failed call throws instead of passing as an empty text.
Text Get(com::HResult (cvo::ICvCommand::*get)(std::u16string*), cvo::ICvCommand& command) {
    Text text;
    ThrowIfFailed((command.*get)(&text), "the command");
    return text;
}

} // namespace

BehaviourPage::BehaviourPage(std::function<com::Ptr<cvo::ICvWorkspace>()> workspace)
    : RowPage(u"InfoBehavior"), workspace_(std::move(workspace)) {
    // The table's callbacks capture this and read behaviour_ when they run, so the table can be
    // built before Init has supplied a behaviour.
    SetTable(GeneralTab());
}

// Asks for the workspace on every call, so the lists follow the session open at that moment;
// without one it throws.
WorkspaceLists BehaviourPage::Lists() {
    com::Ptr<cvo::ICvWorkspace> workspace = workspace_ ? workspace_() : nullptr;
    if (!workspace) throw std::runtime_error("Session not open");
    return WorkspaceLists(std::move(workspace));
}

// Requires behaviour_ to be set. The result can be null for a behaviour without a command, which
// the callers test.
com::Ptr<cvo::ICvCommand> BehaviourPage::Command() {
    com::Ptr<cvo::ICvCommand> command;
    ThrowIfFailed(behaviour_->GetCommand(command.Put()), "Command");
    return command;
}

void BehaviourPage::LoadState() {
    const com::Ptr<cvo::ICvCommand> command = behaviour_ ? Command() : nullptr;
    // With no behaviour or no command the state gets an empty name, which DisplayLevel takes as
    // nothing to show.
    if (!command)
        state_.Load({}, {});
    else
        state_.Load(Get(&cvo::ICvCommand::GetName, *command),
                    Get(&cvo::ICvCommand::GetParameter, *command));
}

// Brings state_ up to date without losing the open nested items. A full LoadState is used just
// when the command is gone or has another name, since the open levels then belong to something
// else.
void BehaviourPage::ReloadState() {
    const com::Ptr<cvo::ICvCommand> command = behaviour_ ? Command() : nullptr;
    if (command && Get(&cvo::ICvCommand::GetName, *command) == state_.At(0).name) {
        // Unchanged, the lists already read stay.
        Text parameter = Get(&cvo::ICvCommand::GetParameter, *command);
        if (parameter != state_.At(0).parameter) state_.Reload(parameter);
    } else {
        LoadState();
    }
}

void BehaviourPage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    // Set before Show, because displaying the page reads it. A missing object leaves it null.
    behaviour_ = args.first ? args.first.As<cvo::ICvBehavior>() : nullptr;
    Show(container);
}

// Builds the key the container uses to refresh its tree, from the stored values: event "E", type
// "T" and meta type 2 give "E-T++2", and without a type "E++2". The save methods call it after
// their Put, so it carries the new values.
Text BehaviourPage::TreeKey() {
    Text event, typeName;
    std::int32_t meta = 0;
    ThrowIfFailed(behaviour_->GetEventName(&event), "EventName");
    ThrowIfFailed(behaviour_->GetTypeName(&typeName), "TypeName");
    ThrowIfFailed(behaviour_->GetMetaType(&meta), "MetaType");
    Text key = event;
    if (!typeName.empty()) key += u'-' + typeName;
    key += u"++";
    for (char c : std::to_string(meta))
        key += static_cast<char16_t>(c);
    return key;
}

// General tab.

pages::rows::PageTable BehaviourPage::GeneralTab() {
    using pages::rows::Row;
    Row event;
    event.caption = label::EventName;
    event.value = [this] {
        Text stored;
        ThrowIfFailed(behaviour_->GetEventName(&stored), "EventName");
        return std::optional<Text>(ShownEvent(stored));
    };
    event.source = Editor::CmbEdit;
    event.prepare = [this](int) {
        panel::ControlManager& m = Manager();
        std::int32_t meta = 0;
        ThrowIfFailed(behaviour_->GetMetaType(&meta), "MetaType");
        // The events on offer depend on the stored meta type: 1 and 6 have a single event of their
        // own, the others get the mouse events.
        if (meta == 1)
            Fill(m.cmbEdit, {u"OnLoadDocument"}, false);
        else if (meta == 6)
            Fill(m.cmbEdit, {u"OnInitApplication"}, false);
        else
            FillMouseEventCombo(m.cmbEdit);
        m.MoveCmbEdit();
        return Editor::CmbEdit;
    };
    event.save = [this](const Text& text) { return SaveEvent(text); };

    Row meta;
    meta.caption = label::MetaType;
    meta.value = [this] {
        std::int32_t value = 0;
        ThrowIfFailed(behaviour_->GetMetaType(&value), "MetaType");
        return std::optional<Text>(MetaTypeLabel(value));
    };
    meta.source = Editor::CmbList;
    meta.prepare = [this](int) {
        FillEffectCombo(u"MetaType", Manager().cmbList, false);
        Manager().MoveCmbList();
        return Editor::CmbList;
    };
    meta.save = [this](const Text& text) { return SaveMetaType(text); };

    Row type;
    type.caption = label::ObjectTypeName;
    type.value = [this] {
        Text name;
        ThrowIfFailed(behaviour_->GetTypeName(&name), "TypeName");
        return std::optional<Text>(name);
    };
    type.source = Editor::CmbList;
    type.prepare = [this](int row) {
        std::int32_t value = 0;
        ThrowIfFailed(behaviour_->GetMetaType(&value), "MetaType");
        // The names are limited to the stored meta type; the added empty entry lets the user clear
        // the type.
        Fill(Manager().cmbList, Lists().TypeNames(MetaTypeLabel(value)), true);
        KeepValue(Manager().cmbList, Manager().grid.TextMatrix(row, 1));
        Manager().MoveCmbList();
        return Editor::CmbList;
    };
    type.save = [this](const Text& text) { return SaveTypeName(text); };

    Row command;
    command.caption = label::Command;
    command.value = [this] {
        const auto c = Command();
        // A behaviour without a command shows an empty cell here, not an error.
        return std::optional<Text>(c ? Get(&cvo::ICvCommand::GetName, *c) : Text());
    };
    command.source = Editor::CmbList;
    command.prepare = [this](int row) {
        panel::ControlManager& m = Manager();
        // The meta type shown, which the user may have chosen without its being stored yet.
        const int metaRow = m.GetRow(label::MetaType);
        const Text caption = metaRow >= 0 ? m.grid.TextMatrix(metaRow, 1) : Text();
        Fill(m.cmbList, CommandNames(caption, true), false);
        KeepValue(m.cmbList, m.grid.TextMatrix(row, 1));
        m.MoveCmbList();
        return Editor::CmbList;
    };
    command.save = [this](const Text& text) { return SaveCommand(text); };

    pages::rows::PageTable table;
    table.tabs.push_back({Text(label::General), {event, meta, type, command}, {}, {}, true, false});
    return table;
}

// Event, type name and meta type together identify a behaviour. Callers pass the key as it would
// be after the change and return early when nothing changes, since an unchanged key could match
// the behaviour's own entry.
void BehaviourPage::RefuseDuplicate(const BehaviourKey& key) {
    const std::vector<BehaviourKey> all = Lists().Behaviours();
    if (std::find(all.begin(), all.end(), key) != all.end())
        throw Refusal(label::ThisBehaviorAlreadyExists);
}

CellText BehaviourPage::SaveEvent(const Text& shown) {
    BehaviourKey key;
    ThrowIfFailed(behaviour_->GetEventName(&key.event), "EventName");
    const Text stored = StoredEvent(shown);
    // The shown forms are compared, so a name stored without its prefix is not rewritten when the
    // user merely leaves the row. An empty result tells the caller that nothing was written.
    if (ShownEvent(key.event) == shown) return std::nullopt;
    ThrowIfFailed(behaviour_->GetTypeName(&key.typeName), "TypeName");
    ThrowIfFailed(behaviour_->GetMetaType(&key.metaType), "MetaType");
    key.event = stored;
    // Checked before the Put, so that a refused event leaves the behaviour as it was.
    RefuseDuplicate(key);
    ThrowIfFailed(behaviour_->PutEventName(stored), "EventName");
    Container().Refresh(TreeKey());
    return shown;
}

CellText BehaviourPage::SaveMetaType(const Text& caption) {
    // A negative result means that the caption is not a known label; it is refused before the
    // model is touched.
    const int value = MetaTypeOfLabel(caption);
    if (value < 0) throw Refusal(u"Unknown meta type: " + caption);
    BehaviourKey key;
    ThrowIfFailed(behaviour_->GetMetaType(&key.metaType), "MetaType");
    if (value == key.metaType) return std::nullopt;
    ThrowIfFailed(behaviour_->GetEventName(&key.event), "EventName");
    ThrowIfFailed(behaviour_->GetTypeName(&key.typeName), "TypeName");
    key.metaType = value;
    RefuseDuplicate(key);
    ThrowIfFailed(behaviour_->PutMetaType(value), "MetaType");
    Container().Refresh(TreeKey());
    return caption;
}

CellText BehaviourPage::SaveTypeName(const Text& name) {
    BehaviourKey key;
    ThrowIfFailed(behaviour_->GetTypeName(&key.typeName), "TypeName");
    if (name == key.typeName) return std::nullopt;
    ThrowIfFailed(behaviour_->GetEventName(&key.event), "EventName");
    ThrowIfFailed(behaviour_->GetMetaType(&key.metaType), "MetaType");
    // An empty name is accepted: it stores a behaviour without an object type.
    key.typeName = name;
    RefuseDuplicate(key);
    ThrowIfFailed(behaviour_->PutTypeName(name), "TypeName");
    Container().Refresh(TreeKey());
    return name;
}

CellText BehaviourPage::SaveCommand(const Text& name) {
    if (name.empty()) return std::nullopt;
    const com::Ptr<cvo::ICvCommand> old = Command();
    // Choosing the same command again must not replace it, because the new command object made
    // below would lose the stored parameter.
    if (old && Get(&cvo::ICvCommand::GetName, *old) == name) return std::nullopt;
    com::Ptr<cvo::ICvWorkspace> workspace = workspace_ ? workspace_() : nullptr;
    if (!workspace) throw std::runtime_error("Session not open");
    com::Ptr<cvo::ICvCommand> command;
    ThrowIfFailed(workspace->CreateCommand(command.Put()), "CreateCommand");
    // The command gets its name before the behaviour receives it, so a refused name leaves the old
    // command in place.
    ThrowIfFailed(command->PutName(name), "Name");
    ThrowIfFailed(behaviour_->PutCommand(command.Get()), "Command");
    LoadState();
    panel::ControlManager& m = Manager();
    // General and Command are the first two tabs. Those after them showed parts of the previous
    // command, so they go.
    while (m.tabStrip.Count() > 2)
        m.tabStrip.Remove(m.tabStrip.Count());
    return name;
}

// Tabs and display.

void BehaviourPage::InitTab(std::u16string_view tabKey) {
    panel::IContainer& container = Container();
    // A container need not have these buttons, hence the null tests.
    for (forms::Button* button :
         {container.BtnAddFlag(), container.BtnEdit(), container.BtnAdd(), container.BtnDelete()})
        if (button != nullptr) button->SetVisible(false);
    panel::ControlManager& m = Manager();
    LoadState();
    m.tabStrip.Clear();
    m.tabStrip.Add(0, Text(label::General), Text(label::General));
    m.tabStrip.Add(0, Text(label::Command), Text(label::Command));
    // A flag left set would swallow the display that selecting a tab brings about.
    skipDisplay_ = false;
    int index = 1;
    // The Command tab opens first just when it was asked for and there is a command to show;
    // otherwise General does.
    if (!state_.At(0).name.empty() && tabKey == label::Command) index = 2;
    m.tabStrip.Select(index);
}

// Gives 0 to 2 for the command tabs and -1 for General or an unknown key. Callers treat a negative
// level as a page handled by RowPage.
int BehaviourPage::SelectedLevel() {
    const Text key = Manager().tabStrip.SelectedKey();
    for (int level = 0; level < 3; ++level)
        if (key == kTabs[level]) return level;
    return -1;
}

void BehaviourPage::Display() {
    // The flag works once: it suppresses the redraw KeepTabs causes and clears itself.
    if (skipDisplay_) {
        skipDisplay_ = false;
        return;
    }
    if (!HasContainer()) return;
    for (forms::Button* button : {Container().BtnAdd(), Container().BtnDelete()})
        if (button != nullptr) button->SetVisible(false);
    const int level = SelectedLevel();
    if (level < 0 || !behaviour_) {
        RowPage::Display();
        return;
    }
    DisplayLevel(level);
}

void BehaviourPage::DisplayLevel(int level) {
    panel::ControlManager& m = Manager();
    m.ResetGrid(0, 2, 1, 0);
    m.HideInformation();
    // The text as stored now; the items open below stay open while they exist.
    if (level == 0) {
        m.grid.SetHelpContext(kCommandHelp);
        // The outermost level alone is compared with the object model; the nested levels are read
        // from what state_ already holds.
        ReloadState();
    }
    // The command of the tab: none yet leaves the grid hidden.
    if (level > state_.Depth() || state_.At(level).name.empty()) return;
    const LevelState& shown = state_.At(level);
    Layout& layout = shownLayout_;
    Decode(layout, static_cast<Level>(level), shown.name, shown.parameter, shown.commandList);
    // These pointers refer into layout.rows, so the layout must not be decoded again until the
    // rows have been written to the grid.
    std::vector<const Row*> visible;
    visible.reserve(layout.rows.size());
    for (const Row& row : layout.rows)
        if (!row.gated || IsRowVisible(row.label)) visible.push_back(&row);
    // A long list needs more rows than a reset grid has.
    if (static_cast<int>(visible.size()) > m.grid.Rows())
        m.grid.SetRows(static_cast<int>(visible.size()));
    int count = 0;
    for (const Row* shownRow : visible) {
        const Row& row = *shownRow;
        if (row.section) m.SetSectionRow(count);
        const bool item = NumberOf(row.label, label::Item) > 0;
        m.grid.CopyTextMatrix(count, 0, row.label);
        m.grid.CopyTextMatrix(count, 1, row.value);
        // Bold applies to the current cell, so both cells of the row are visited; the column is
        // set back to 1 after the loop.
        if (item) {
            m.grid.SetRow(count);
            for (int col = 0; col < 2; ++col) {
                m.grid.SetCol(col);
                m.grid.SetCellFontBold(true);
            }
        }
        ++count;
    }
    // Cuts the grid to the rows written, so nothing remains of a longer reset grid.
    m.grid.SetRows(count);
    m.grid.SetCol(1);
    // The row of the item opened last.
    const int index = shown.currentIndex;
    // A popup menu item n occupies rows 2n - 1 and 2n, so item 2 puts the cursor on row 4, its
    // command. In the other list a command's number is its row.
    const int row = shown.name == kPopupMenu ? 2 * index : index;
    if (IsListCommand(shown.name) && row > 0 && row < count) m.grid.SetRow(row);
    const struct {
        Buttons buttons;
        TextView add;
        TextView remove;
    } captions[] = {{Buttons::Parameters, label::AddParameter, label::DeleteParameter},
                    {Buttons::Items, label::AddItem, label::DeleteItem},
                    {Buttons::Commands, label::AddCommand, label::DeleteCommand}};
    for (const auto& c : captions) {
        // A read-only level gets no buttons, and a layout without a matching entry leaves them
        // hidden.
        if (layout.readOnly || c.buttons != layout.buttons) continue;
        if (forms::Button* add = Container().BtnAdd()) {
            add->SetCaption(Text(c.add));
            add->SetVisible(true);
        }
        if (forms::Button* remove = Container().BtnDelete()) {
            remove->SetCaption(Text(c.remove));
            remove->SetVisible(true);
        }
    }
    m.tabStrip.SetVisible(true);
    m.grid.SetVisible(true);
    Container().Resize();
}

// Editors.

std::vector<Text> BehaviourPage::NestedCommandNames(int level) {
    std::int32_t meta = 0;
    ThrowIfFailed(behaviour_->GetMetaType(&meta), "MetaType");
    const Text caption = MetaTypeLabel(meta);
    const TextView name = state_.At(level).name;
    std::vector<Text> names;
    if (level == 0) {
        // A list holds no list: its items' "&&" would split it.
        names = CommandNames(caption, name == kOnAllViews);
    } else if (name == kContainer) {
        // Inside a container, meta type 6 draws its commands from another list than the one for
        // its own label.
        names = CommandNames(meta == 6 ? Text(u"AllParameters") : caption, false);
    } else {
        names = CommandNames(caption, !IsListCommand(state_.At(0).name));
    }
    // This command is not offered inside itself.
    if (name == kOnAllViews) std::erase(names, Text(kOnAllViews));
    return names;
}

// Tells whether a chosen command gets a tab of its own below level. It needs its own parameter
// form, and the holder rules out some nestings: a container at level 0 opens kOnAllViews, while a
// container at level 1 does not.
bool BehaviourPage::OpensNested(int level, TextView value) {
    if (!HasOwnParameterForm(value)) return false;
    const TextView holder = state_.At(level).name;
    if (level == 0) {
        if (IsListCommand(holder)) return value != kContainer;
        return value != kOnAllViews;
    }
    if (holder == kContainer) return value != kContainer && value != kOnAllViews;
    return value != kContainer;
}

void BehaviourPage::FillList(int level, const RowEditor& editor, int row) {
    panel::ControlManager& m = Manager();
    forms::ComboBox& combo = editor.editor == Editor::CmbEdit ? m.cmbEdit : m.cmbList;
    // Reads the grid, not the stored text, so that dependent lists follow what the user sees; a
    // missing row counts as empty.
    const auto valueOf = [&](TextView rowLabel) {
        const int at = m.GetRow(rowLabel);
        return at >= 0 ? m.grid.TextMatrix(at, 1) : Text();
    };
    std::int32_t meta = 0;
    Text typeName, ownEvent;
    ThrowIfFailed(behaviour_->GetMetaType(&meta), "MetaType");
    ThrowIfFailed(behaviour_->GetTypeName(&typeName), "TypeName");
    ThrowIfFailed(behaviour_->GetEventName(&ownEvent), "EventName");
    switch (editor.list) {
    case ListKind::None:
        return;
    case ListKind::Effect:
        FillEffectCombo(editor.effectKey, combo, editor.addEmpty);
        return;
    case ListKind::MetaTypes:
        FillEffectCombo(u"MetaType", combo, false);
        return;
    case ListKind::TypeNames:
        // Uses the meta type in the command's own rows, which can differ from the behaviour's.
        Fill(combo, Lists().TypeNames(valueOf(label::MetaType)), true);
        return;
    case ListKind::EventNames: {
        // A Delegate to another meta type may name the behaviour's own event.
        const bool own = state_.At(level).name == u"CVGCommandDelegate" &&
                         valueOf(label::MetaType) != MetaTypeLabel(meta);
        Fill(combo, Lists().EventNames(own ? Text() : ownEvent), false);
        return;
    }
    case ListKind::ProcedureSets:
        Fill(combo, Lists().ProcedureSetNames(), false);
        return;
    case ListKind::GraphicTypes:
        Fill(combo, Lists().GraphicTypeNames(), editor.addEmpty);
        return;
    case ListKind::Properties:
        Fill(combo, Lists().PropertyNames(valueOf(label::GraphicType), false), false);
        return;
    // The graphic type a property belongs to stands in the row directly above it; row 0 has none
    // above and passes an empty text.
    case ListKind::PropertiesAbove:
        Fill(combo, Lists().PropertyNames(row > 0 ? m.grid.TextMatrix(row - 1, 1) : Text(), true),
             false);
        return;
    case ListKind::NodeTypes:
    case ListKind::LinkTypes:
        Fill(combo, Lists().DigitTypes(editor.list == ListKind::LinkTypes, meta, typeName), false);
        return;
    case ListKind::NestedCommands:
        Fill(combo, NestedCommandNames(level), false);
        return;
    }
}

// Makes the tab strip match the open levels. At level 0 its own tab is 2: a nested command adds
// tab 3 if it is not there yet, and without one the tabs after 2 are removed.
void BehaviourPage::KeepTabs(int level, bool nestedShown, bool skipNextDisplay) {
    panel::ControlManager& m = Manager();
    const int own = level + 2; // the tab of this level
    if (nestedShown) {
        if (m.tabStrip.Count() == own)
            m.tabStrip.Add(own + 1, Text(kTabs[level + 1]), Text(kTabs[level + 1]));
        return;
    }
    while (m.tabStrip.Count() > own)
        m.tabStrip.Remove(m.tabStrip.Count());
    // Selecting the tab can trigger Display, which would reset the grid under an editor being
    // placed. The flag is cleared again afterwards in case no display came, or the next real one
    // would be lost.
    skipDisplay_ = skipNextDisplay;
    m.tabStrip.Select(own);
    skipDisplay_ = false;
}

panel::Editor BehaviourPage::SetEdtControl(int row) {
    lastRow_ = row;
    // Recorded as none before the early returns, so that Save and GetEdtControl find no stale
    // editor for a row that gets none.
    lastEditor_ = Editor::None;
    panel::ControlManager& m = Manager();
    if (row < 0 || row >= m.grid.Rows()) return Editor::None;
    const Text rowLabel = m.grid.TextMatrix(row, 0);
    if (!IsRowEditable(rowLabel)) return Editor::None;
    const int level = SelectedLevel();
    // The General tab's rows come from the table, so the base class runs their prepare callbacks.
    if (level < 0) return lastEditor_ = RowPage::SetEdtControl(row);
    if (level > state_.Depth()) return Editor::None;
    const LevelState& shown = state_.At(level);
    const Layout layout = Decode(static_cast<Level>(level), shown.name, shown.parameter);
    const RowEditor editor =
        layout.readOnly ? RowEditor{} : EditorFor(static_cast<Level>(level), shown.name, rowLabel);
    // Hidden first because its visibility serves as the answer further down: when KeepTabs is
    // called, it is visible just if this row opened a nested command.
    m.btnExt.SetVisible(false);
    if (editor.editor != Editor::None) {
        FillList(level, editor, row);
        // Must follow FillList, which clears the combo before filling it.
        if (editor.editor == Editor::CmbList) KeepValue(m.cmbList, m.grid.TextMatrix(row, 1));
        switch (editor.editor) {
        case Editor::CmbEdit:
            m.MoveCmbEdit();
            break;
        case Editor::CmbList:
            m.MoveCmbList();
            break;
        case Editor::TxtAscii:
            m.MoveTxtAscii();
            break;
        case Editor::TxtUnicode:
            m.MoveTxtUnicode();
            break;
        case Editor::None:
            break;
        }
        lastEditor_ = editor.editor;
    }
    // Level 2 is the deepest tab, so nothing can open below it.
    if (level < 2 && (shown.name == kOnAllViews || IsListCommand(shown.name))) {
        // The row's item becomes the current one; one with rows of its own opens below.
        int index = 0;
        if (shown.name == kContainer) index = NumberOf(rowLabel, label::Command);
        // Both rows of an item give the same index: rows 3 and 4 give 2, and row 0 gives 0, which
        // is no item.
        if (shown.name == kPopupMenu) index = (row + 1) / 2;
        const bool opens = (editor.list == ListKind::NestedCommands) &&
                           OpensNested(level, m.grid.TextMatrix(row, 1));
        // Rows of kOnAllViews that do not name the nested command leave the current choice alone.
        // Choose comes before Open, which opens the chosen item.
        if (shown.name != kOnAllViews || editor.list == ListKind::NestedCommands)
            state_.Choose(level, index);
        if (opens && state_.Open(level)) {
            m.MoveBtnExt();
        }
        KeepTabs(level, m.btnExt.Visible(), true);
    } else if (level < 2) {
        // Other commands hold no nested one, so tabs left over below them are removed.
        KeepTabs(level, false, true);
    }
    if (!layout.readOnly && layout.buttons != Buttons::None)
        for (forms::Button* button : {Container().BtnAdd(), Container().BtnDelete()})
            if (button != nullptr) button->SetVisible(true);
    // A row the page does not edit (a name row) gets no editor: its text is no parameter.
    return lastEditor_;
}

// Reports what SetEdtControl opened for this row without moving a control; for another row there
// is no editor.
panel::Editor BehaviourPage::GetEdtControl(int row) {
    if (SelectedLevel() < 0) return RowPage::GetEdtControl(row);
    return row == lastRow_ ? lastEditor_ : Editor::None;
}

void BehaviourPage::clickOnExtBtn(int) {
    const int level = SelectedLevel();
    if (level < 0 || level > 1) return;
    // Open is tried just when the level below is not open yet; if it cannot be opened, the tabs
    // stay as they are.
    if (state_.Depth() <= level && !state_.Open(level)) return;
    panel::ControlManager& m = Manager();
    // The nested tab comes right after this level's own: from level 0 it is tab 3.
    if (m.tabStrip.Count() < level + 3)
        m.tabStrip.Add(level + 3, Text(kTabs[level + 1]), Text(kTabs[level + 1]));
    m.tabStrip.Select(level + 3);
}

// Write-back.

std::vector<Row> BehaviourPage::GridRows() {
    // Takes the grid as it stands, so rows added but not yet stored are included and Encode sees
    // them in order.
    panel::ControlManager& m = Manager();
    std::vector<Row> rows;
    for (int r = 0; r < m.grid.Rows(); ++r)
        rows.push_back({m.grid.TextMatrix(r, 0), m.grid.TextMatrix(r, 1)});
    return rows;
}

// Writes the parameter of the behaviour's outermost command; a nested level has to go through
// state_.Compose first. On failure it throws and state_ is not reloaded.
void BehaviourPage::Store(const Text& parameter) {
    const com::Ptr<cvo::ICvCommand> command = Command();
    if (!command) throw std::runtime_error("The behavior has no command");
    // Read before the Put, which may already replace the text even when it fails.
    const Text old = Get(&cvo::ICvCommand::GetParameter, *command);
    const com::HResult hr = command->PutParameter(parameter);
    if (com::Failed(hr)) {
        // The object model keeps a refused text all the same: the old one goes back.
        const auto info = com::TakeErrorInfo();
        // The error details were taken first because this second call can replace them. Whatever
        // it leaves behind is then taken too, so that it is not reported for a later failure.
        command->PutParameter(old);
        com::TakeErrorInfo();
        throw std::runtime_error(info && !info->description.empty()
                                     ? text::ToUtf8(info->description)
                                     : std::string("Can't initialize command"));
    }
    // The object model keeps the text in its own form (numbers, continuations): read it back.
    state_.Reload(Get(&cvo::ICvCommand::GetParameter, *command));
}

// Throws a Refusal for a value that must not be stored. Save calls it before encoding, so a
// refused value changes neither the model nor the grid cell.
void BehaviourPage::Check(int level, TextView rowLabel, const Text& value) {
    const TextView name = state_.At(level).name;
    if (const TextView separator = ForbiddenSeparatorIn(value); !separator.empty())
        throw Refusal(u"A value cannot hold \"" + Text(separator) +
                      u"\": it separates the parts of the command's text.");
    // A name such as "tools/x.dll" is refused, while "x.dll" passes this test.
    if (name == u"CVGCommandUser" && rowLabel == label::DLLName &&
        (value.find_first_of(u"/\\") != Text::npos || value == u"." || value == u".."))
        throw Refusal(u"The library must be a plain file name: user libraries are loaded only "
                      u"from the session's plug-in folders.");
    // The row is tested first, so the workspace is asked for its sets only when a procedure set
    // was typed.
    if (name == kExecuteProcedure && rowLabel == label::ProcedureSet &&
        !Lists().KnowsProcedureSet(value))
        throw Refusal(u"Unknown procedure set: " + value +
                      u". Choose one of the workspace's procedure sets.");
}

void BehaviourPage::Save() {
    if (!behaviour_) return;
    const int level = SelectedLevel();
    if (level < 0) {
        RowPage::Save();
        return;
    }
    panel::ControlManager& m = Manager();
    const int row = m.grid.RowSel();
    if (level > state_.Depth() || row < 0 || row >= m.grid.Rows()) return;
    // An editor opened for another row holds that row's text, so it must not be saved here.
    const Editor editor = row == lastRow_ ? lastEditor_ : Editor::None;
    if (editor == Editor::None) return;
    const Text value = m.TextOf(editor);
    // A value equal to the shown one is nothing to write (Enter on an unchanged row).
    if (value == m.grid.TextMatrix(row, 1)) return;
    const Text rowLabel = m.grid.TextMatrix(row, 0);
    // A copy, because Store reloads state_ and the name is still needed afterwards.
    const LevelState shown = state_.At(level);
    if (Decode(static_cast<Level>(level), shown.name, shown.parameter).readOnly) return;
    Check(level, rowLabel, value);
    std::vector<Row> rows = GridRows();
    rows[static_cast<std::size_t>(row)].value = value;
    // Encode builds this level's text from the whole grid with the one new value in place; Compose
    // then wraps it in the outer commands, since Store takes the outermost text.
    const Text parameter = Encode(static_cast<Level>(level), shown.name, shown.parameter, rows);
    Store(state_.Compose(level, {shown.name, parameter, {}}));
    // Reached just when Store succeeded; after a refusal the cell still shows the old value.
    m.grid.SetTextMatrix(row, 1, value);
    if (rowLabel == label::ProcedureSet) Container().Refresh(u"");
    // A nested command chosen in a list row: its tab follows what the row names now.
    if (level < 2 && EditorFor(static_cast<Level>(level), shown.name, rowLabel).list ==
                         ListKind::NestedCommands) {
        // Open runs after Store, so it works on the reloaded state that already holds the new
        // command.
        const bool opens = OpensNested(level, value) && state_.Open(level);
        if (opens) {
            KeepTabs(level, true, false);
        } else {
            // The row no longer names a command with a tab of its own, so the level below is
            // closed in state_ before its tabs are removed.
            state_.Close(level + 1);
            KeepTabs(level, false, true);
        }
    }
}

} // namespace vesk::designer::behaviour
