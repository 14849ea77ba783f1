/*
 * Shows and edits a graphic type: its definition, effects, frame, sub-symbols and flag models. The
 * constructor builds the row table once, with conditions that ask the bound type on each display
 * whether it is a group and whether its class is node-like or link-like. Most effect rows go
 * through Effects, while rows that need checks, questions or clean-up bring their own save. A
 * change that can alter which tabs or rows exist calls InitTab again. Display and Save run the
 * base page first and then bring the preview up to date.
 */
#include "designer/pages/types/graphic_type_page.h"

#include <algorithm>

#include "cvo/document.h"
#include "cvo/enums.h"
#include "cvo/views.h"
#include "designer/pages/effects/cvo_targets.h"
#include "designer/pages/effects/effect_labels.h"
#include "designer/pages/effects/effect_rows.h"
#include "designer/pages/effects/effect_setters.h"
#include "designer/pages/types/type_rows.h"
#include "designer/panel/control_manager.h"
#include "designer/strings/caption_table.h"
#include "platform/win/ui_services.h"

namespace vesk::designer::pages {

namespace c = caption;
using panel::ThrowIfFailed;
using rows::Row;
using rows::Section;

namespace {

constexpr std::u16string_view kProgramTitle = u"CvDesigner2.2";

// What a change of the group fact takes away, named in its question.
constexpr std::u16string_view kLostByGroup =
    u"The property declarations of the type itself will be lost.";
// Asked when a group is turned back into a plain type; the text above is for the opposite switch.
constexpr std::u16string_view kLostByUngroup =
    u"The graphic effects, sub-symbol effects and flag models of the group will be lost.";

// A null collection counts as empty, so callers can loop from 1 to the count without testing the
// pointer first.
template <typename Collection> std::int32_t CountOf(Collection* items) {
    std::int32_t count = 0;
    if (items != nullptr) ThrowIfFailed(items->Count(&count), "Count");
    return count;
}

// Items count from 1. An empty slot is skipped, but a failing call throws and leaves the remaining
// documents as they were.
void RedrawOpenDocuments(cvo::ICvWorkspace& workspace) {
    com::Ptr<cvo::ICvDocuments> documents;
    ThrowIfFailed(workspace.GetOpenedDocuments(documents.Put()), "OpenedDocuments");
    const std::int32_t count = CountOf(documents.Get());
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvDocument> document;
        ThrowIfFailed(documents->GetItem(i, document.Put()), "Item");
        if (document) ThrowIfFailed(document->Redraw(cvo::cvRedrawAll), "Redraw");
    }
}

} // namespace

// The lambdas capture the page and read type_ when called, so nothing here needs a bound type and
// the table survives a change of type.
GraphicTypePage::GraphicTypePage(const PageContext& context)
    : RowPage(u"InfoGraphicType"), context_(context) {
    ElementRowsSource source;
    source.type = [this] { return com::Ptr<cvo::ICvElementType>(type_.Get()); };
    source.workspace = [this] { return Workspace(); };
    source.manager = [this]() -> panel::ControlManager& { return Manager(); };
    source.host = [this]() -> panel::IContainer& { return Container(); };
    source.context = &context_;

    const auto group = [this] { return Group(); };
    const auto nodeLike = [this] { return NodeLike(); };
    const auto linkLike = [this] { return LinkLike(); };
    // Takes the row by value and replaces its condition, so a row or section can be gated right
    // where it is listed.
    const auto when = [](Row row, std::function<bool()> condition) {
        row.condition = std::move(condition);
        return row;
    };

    Row parent = ReadOnly(c::ParentName, [this]() -> std::optional<std::u16string> {
        com::Ptr<cvo::ICvGraphicType> father;
        ThrowIfFailed(type_->GetFather(father.Put()), "Father");
        if (!father) return std::nullopt;
        return NameOf(*father);
    });
    Row graphicClass = ReadOnly(c::GraphicClass, [this]() -> std::optional<std::u16string> {
        switch (Class()) {
        case cvo::cvGraphicNodeOnLink:
            return Caption(c::NodeOnLink);
        case cvo::cvGraphicSubLink:
            return Caption(c::SubLink);
        case cvo::cvGraphicLink:
            return Caption(c::Link);
        case cvo::cvGraphicNode:
            return Caption(c::node);
        case cvo::cvGraphicDrawing:
            return Caption(c::Drawing);
        // A class outside these five leaves the cell empty instead of raising an error.
        default:
            return std::nullopt;
        }
    });
    Row groupName = ReadOnly(c::GroupName, [this]() -> std::optional<std::u16string> {
        com::Ptr<cvo::ICvGraphicType> owner;
        ThrowIfFailed(type_->GetGraphicGroup(owner.Put()), "GraphicGroup");
        if (!owner) return std::nullopt;
        return NameOf(*owner);
    });

    // A plain type keeps the Definition and Data rows, since only the two later sections depend on
    // group. Symbol and PatternModel share a section but are never shown together, because no
    // class is both node-like and link-like.
    rows::Tab general{Caption(c::General),
                      {Section(Caption(c::Definition)), TypeName(), parent, graphicClass,
                       GraphicGroup(), groupName, Section(Caption(c::Data)), DataSourceRow(source),
                       QueryRow(source), IdentifierRow(source, true),
                       when(Section(Caption(c::Representation)), group), when(Symbol(), nodeLike),
                       when(PatternModel(), linkLike), when(Section(Caption(c::Legend)), group),
                       Word(c::LegendVisibility, cvo::cvGraphicTypeLegendVisibility),
                       Text(c::LegendNotes, cvo::cvGraphicTypeLegendNotes)}};
    // The tab needs a group, and its fill and text sections also need a node-like class. A link
    // group therefore sees just the line color, style and width.
    rows::Tab effects{Caption(c::Effects),
                      {Section(Caption(c::LineEffects)),
                       Text(c::LineColor, cvo::cvGraphicTypeLineColor),
                       Word(c::LineStyle, cvo::cvGraphicTypeLineStyle),
                       Text(c::LineWidth, cvo::cvGraphicTypeLineWidth),
                       when(Section(Caption(c::FillEffects)), nodeLike),
                       Text(c::FillColor, cvo::cvGraphicTypeFillColor),
                       Word(c::FillStyle, cvo::cvGraphicTypeFillStyle),
                       Word(c::HatchStyle, cvo::cvGraphicTypeHatchStyle),
                       when(Section(Caption(c::TextEffects)), nodeLike),
                       Word(c::TextAlignment, cvo::cvGraphicTypeTextAlignment),
                       Text(c::TextAngle, cvo::cvGraphicTypeTextAngle),
                       Text(c::TextColor, cvo::cvGraphicTypeTextColor), Font(),
                       Text(c::TextSize, cvo::cvGraphicTypeTextSize),
                       Text(c::Separator, cvo::cvGraphicTypeSeparator),
                       Text(c::InterlineSpacing, cvo::cvGraphicTypeInterlineSpacing)},
                      {},
                      group};
    // The tab is ruled out for links, while its sections ask for a node-like class. A class that
    // is neither would get the tab with no rows in it.
    rows::Tab frame{Caption(c::Frame),
                    {when(Section(Caption(c::Vizualisation)), nodeLike),
                     Word(c::FrameVisibility, cvo::cvGraphicTypeFrameVisibility),
                     when(Section(Caption(c::FrameLineEffect)), nodeLike),
                     Text(c::FrameLineColor, cvo::cvGraphicTypeFrameLineColor),
                     Word(c::FrameLineStyle, cvo::cvGraphicTypeFrameLineStyle),
                     Text(c::FrameLineWidth, cvo::cvGraphicTypeFrameLineWidth),
                     when(Section(Caption(c::FrameFillEffect)), nodeLike),
                     Text(c::FrameFillColor, cvo::cvGraphicTypeFrameFillColor),
                     Word(c::FrameFillStyle, cvo::cvGraphicTypeFrameFillStyle),
                     Word(c::FrameHatchStyle, cvo::cvGraphicTypeFrameHatchStyle)},
                    {},
                    [this] { return Group() && !LinkLike(); }};
    // The rows are made on each display from the symbol's current sub-symbols, and the tab
    // disappears when there are none. Group is asked first, so a plain type does not look them up.
    rows::Tab subSymbols{Caption(c::SubGraphic),
                         {},
                         [this] { return SubSymbolRows(); },
                         [this] { return Group() && !SubSymbols().empty(); }};
    subSymbols.inAll = false;
    // This spares only the tab's caption from the application's answer; CurrentRows still asks
    // IsRowVisible about each row inside it.
    subSymbols.askVisible = false;
    subSymbols.singleColumn = true;
    rows::Tab flagModels{Caption(c::flagmodels),
                         {},
                         [this] { return FlagModelRows(); },
                         [this] { return Group() && !FlagModelNames().empty(); }};
    flagModels.inAll = false;
    flagModels.askVisible = false;
    flagModels.singleColumn = true;
    // The first section closes the geometry rows for links, and the next section opens the list
    // again. Resisability sits under a section open to links, so it needs a condition of its own.
    rows::Tab others{
        Caption(c::Others),
        {when(Section(Caption(c::SymbolGeometry)), nodeLike),
         Text(c::Scaling, cvo::cvGraphicTypeScaling), Text(c::XScaling, cvo::cvGraphicTypeXScaling),
         Text(c::YScaling, cvo::cvGraphicTypeYScaling), Symmetry(),
         Text(c::Rotation, cvo::cvGraphicTypeRotation), Section(Caption(c::Vizualisation)),
         Word(c::Visibility, cvo::cvGraphicTypeVisibility),
         Word(c::Highlighting, cvo::cvGraphicTypeHighlighting),
         Text(c::Priority, cvo::cvGraphicTypePriority), Section(Caption(c::InteractiveBehavior)),
         Word(c::Selectability, cvo::cvGraphicTypeSelectability),
         Word(c::Mobility, cvo::cvGraphicTypeMobility),
         when(Word(c::Resisability, cvo::cvGraphicTypeResizing), nodeLike),
         Word(c::Detectability, cvo::cvGraphicTypeDetectability)},
        {},
        group};
    // It has no rows of its own; CurrentRows collects them from the tabs that leave inAll set.
    rows::Tab all{Caption(c::all), {}};
    all.all = true;
    rows::PageTable table;
    // This order is the order of the tab strip. General comes first, so it is where InitTab lands
    // when the wanted tab is gone, and its rows win when "All" meets a caption twice.
    table.tabs = {std::move(general),    std::move(effects),    std::move(frame),
                  std::move(subSymbols), std::move(flagModels), std::move(others),
                  std::move(all)};
    SetTable(std::move(table));
}

// The type must be bound before Show: filling the strip evaluates the tab conditions, and those
// call Group on type_.
void GraphicTypePage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    type_ = args.first.As<cvo::ICvGraphicType>();
    Show(container);
}

// A missing callback and a callback that returns null end the same way, in an exception, so
// callers use the result without a test.
com::Ptr<cvo::ICvWorkspace> GraphicTypePage::Workspace() {
    com::Ptr<cvo::ICvWorkspace> workspace = context_.workspace ? context_.workspace() : nullptr;
    if (!workspace) throw std::logic_error("the page has no workspace");
    return workspace;
}

// Builds a new target around the current type on each call, so rows that ask for it when they run
// do not keep one for an earlier type.
std::unique_ptr<effects::EffectTarget> GraphicTypePage::Effects() {
    return effects::Decorated(decorate, effects::EffectsOf(type_));
}

// The flag is a 16-bit COM boolean whose true is -1, so it is compared with zero and not with 1.
bool GraphicTypePage::Group() {
    std::int16_t group = 0;
    ThrowIfFailed(type_->GetIsGraphicGroup(&group), "IsGraphicGroup");
    return group != 0;
}

std::int32_t GraphicTypePage::Class() {
    std::int32_t cls = 0;
    ThrowIfFailed(type_->GetGraphicClass(&cls), "GraphicClass");
    return cls;
}

// Drawings count as nodes here, so they get the symbol, fill and text rows too. InitTab treats
// them apart only for the button that adds flag models.
bool GraphicTypePage::NodeLike() {
    const std::int32_t cls = Class();
    return cls == cvo::cvGraphicNodeOnLink || cls == cvo::cvGraphicDrawing ||
           cls == cvo::cvGraphicNode;
}

// This is not the opposite of NodeLike: for a class in neither list both answer false.
bool GraphicTypePage::LinkLike() {
    const std::int32_t cls = Class();
    return cls == cvo::cvGraphicSubLink || cls == cvo::cvGraphicLink;
}

std::vector<std::u16string> GraphicTypePage::FlagModelNames() {
    com::Ptr<cvo::ICvFlagModels> models;
    ThrowIfFailed(type_->GetFlagModels(models.Put()), "FlagModels");
    std::vector<std::u16string> names;
    const std::int32_t count = CountOf(models.Get());
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvFlagModel> model;
        ThrowIfFailed(models->GetItem(i, model.Put()), "Item");
        // A null item still adds an empty name, so the list is as long as the collection.
        names.push_back(model ? NameOf(*model) : std::u16string());
    }
    return names;
}

std::vector<std::u16string> GraphicTypePage::SubSymbols() {
    return effects::GraphicTypeSubSymbols(*type_, *Workspace());
}

// Gives an empty name both when no type is bound and when the effect is not set, so callers cannot
// tell the two apart.
std::u16string GraphicTypePage::SymbolName() {
    if (!Bound()) return {};
    auto target = Effects();
    if (!target->IsSet(cvo::cvGraphicTypeSymbolName)) return {};
    return effects::ValueText(target->Get(cvo::cvGraphicTypeSymbolName));
}

// The type's own font wins when it is set; otherwise the workspace's text font is used. The
// fallback also serves a page with no bound type, but it still needs a workspace.
std::int16_t GraphicTypePage::FontNumber() {
    if (Bound()) {
        auto target = Effects();
        if (target->IsSet(cvo::cvGraphicTypeTextFont))
            return effects::ValueInt16(target->Get(cvo::cvGraphicTypeTextFont));
    }
    com::Variant font;
    ThrowIfFailed(Workspace()->GetEffect(cvo::cvWorkspaceTextFont, &font), "GetEffect");
    return effects::ValueInt16(font);
}

// Does nothing while the preview is hidden, and InitTab shows it only for a type that has a
// graphic group. The redraw of the open documents is skipped along with it.
void GraphicTypePage::ShowPreview() {
    panel::ControlManager& m = Manager();
    if (m.PicturePreview() == nullptr || !m.PicturePreview()->Visible()) return;
    if (m.CvPreview() != nullptr) {
        com::Ptr<cvo::ICvGraphicType> owner;
        ThrowIfFailed(type_->GetGraphicGroup(owner.Put()), "GraphicGroup");
        // A type that belongs to a group is previewed through that group; the type's own name is
        // used only when there is no owner.
        m.CvPreview()->ShowGraphicType(owner ? NameOf(*owner) : NameOf(*type_));
    }
    // The preview draws in the engine, which shares its drawing with the open documents.
    RedrawOpenDocuments(*Workspace());
}

void GraphicTypePage::InitTab(std::u16string_view tabKey) {
    panel::ControlManager& m = Manager();
    if (!Bound()) {
        m.tabStrip.Clear();
        return;
    }
    const bool group = Group();
    // Both are hidden first and shown again below if the type has a group, so moving from a
    // grouped type to one without leaves no old preview behind.
    if (m.PicturePreview() != nullptr) m.PicturePreview()->SetVisible(false);
    if (m.Frame() != nullptr) m.Frame()->SetVisible(false);
    panel::IContainer& host = Container();
    if (forms::Button* add = host.BtnAddFlag()) {
        add->SetCaption(Caption(c::AddFlagModel));
        if (group && Class() != cvo::cvGraphicDrawing) add->SetVisible(true);
    }
    if (forms::Button* remove = host.BtnDelete()) remove->SetCaption(Caption(c::DeleteFlagModel));
    com::Ptr<cvo::ICvGraphicType> owner;
    ThrowIfFailed(type_->GetGraphicGroup(owner.Put()), "GraphicGroup");
    if (owner) {
        if (m.PicturePreview() != nullptr) m.PicturePreview()->SetVisible(true);
        if (m.Frame() != nullptr) m.Frame()->SetVisible(true);
    }
    // The tabs are filled last, once the preview's visibility is settled, because ShowPreview
    // looks at it to decide whether to draw.
    RowPage::InitTab(tabKey);
}

void GraphicTypePage::Display() {
    RowPage::Display();
    panel::ControlManager& m = Manager();
    // Deleting applies to flag models alone, so the button follows the selected tab and is hidden
    // when no type is bound.
    const bool flags = Bound() && m.tabStrip.SelectedKey() == Caption(c::flagmodels);
    if (forms::Button* remove = Container().BtnDelete()) remove->SetVisible(flags);
    if (Bound()) ShowPreview();
}

void GraphicTypePage::Save() {
    if (!Bound()) return;
    RowPage::Save();
    // Runs even when the base page found nothing to save, but not when the save throws.
    ShowPreview();
}

void GraphicTypePage::ClickOnDelete() {
    if (!Bound()) return;
    panel::ControlManager& m = Manager();
    const std::u16string key = m.tabStrip.SelectedKey();
    if (key != Caption(c::flagmodels)) return;
    const int row = m.grid.RowSel();
    if (row < 0 || row >= m.grid.Rows()) return;
    com::Ptr<cvo::ICvFlagModel> model;
    // On this tab column 0 holds the model's name, which is enough to find it. A name the type no
    // longer has gives null, and nothing is removed.
    ThrowIfFailed(type_->GetFlagModel(m.grid.TextMatrix(row, 0), model.Put()), "GetFlagModel");
    if (!model) return;
    ThrowIfFailed(type_->RemoveFlagModel(model.Get()), "RemoveFlagModel");
    // Removing the last model also removes this tab, as its condition asks for at least one name;
    // InitTab then selects the first tab.
    InitTab(key);
}

void GraphicTypePage::ClickOnFlag() {
    if (!Bound() || !context_.openAttachFlagModel) return;
    context_.openAttachFlagModel(Container(), type_);
    // The names are read after the dialog closes. With none attached the tab would not exist, so
    // the current tab is left alone.
    const std::size_t after = FlagModelNames().size();
    if (after > 0) InitTab(Caption(c::flagmodels));
    // Marked whatever the dialog's answer.
    if (panel::Application* application = Manager().Cvcvo()) application->SetModified(true);
}

// The target is fetched through a callback and not stored, so the row follows the type bound at
// the moment it is read or saved.
Row GraphicTypePage::Text(CaptionId caption, std::int32_t effect) {
    return effects::TextEffectRow(
        Caption(caption), [this] { return Effects(); }, effect);
}

Row GraphicTypePage::Word(CaptionId caption, std::int32_t effect) {
    return effects::LabelEffectRow(
        Caption(caption), [this] { return Effects(); }, effect);
}

// Such a row has no save, so both Save and Commit stop at it, and its prepare returns None so that
// the panel's table is not asked for an editor.
Row GraphicTypePage::ReadOnly(CaptionId caption,
                              std::function<std::optional<std::u16string>()> value) {
    Row row;
    row.caption = Caption(caption);
    row.value = std::move(value);
    row.prepare = [](int) { return panel::Editor::None; };
    return row;
}

Row GraphicTypePage::TypeName() {
    Row row;
    row.caption = Caption(c::TypeName);
    row.value = [this]() -> std::optional<std::u16string> { return NameOf(*type_); };
    row.save = [this](const std::u16string& text) -> rows::CellText {
        const std::u16string current = NameOf(*type_);
        if (text == current) return std::nullopt;
        // Comes before PutName, so an exception from the check leaves the old name in place.
        CheckTypeName(*Workspace(), TypeKind::Graphic, current, text);
        ThrowIfFailed(type_->PutName(text), "Name");
        const std::u16string renamed = NameOf(*type_);
        panel::ControlManager& m = Manager();
        const int groupRow = m.GetRow(Caption(c::GroupName));
        // For a group, the name is also written into the GroupName cell, since this save does not
        // display the page again.
        if (Group() && groupRow > 0) m.grid.SetTextMatrix(groupRow, 1, renamed);
        Container().Refresh(renamed);
        return text;
    };
    return row;
}

Row GraphicTypePage::GraphicGroup() {
    Row row;
    row.caption = Caption(c::GraphicGroup);
    row.value = [this]() -> std::optional<std::u16string> {
        return Caption(Group() ? c::TTrue : c::FFalse);
    };
    row.save = [this](const std::u16string& text) -> rows::CellText {
        const std::u16string yes = Caption(c::TTrue);
        const std::u16string no = Caption(c::FFalse);
        // Text that is neither of the two words is ignored and the cell stays as it was.
        if (text != yes && text != no) return std::nullopt;
        const bool was = Group();
        const bool want = text == yes;
        if (want == was) return text;
        // Either way something is dropped with the switch: the user says yes to it first.
        const std::u16string question =
            Caption(c::AreYouSure) + u"\r\n" + std::u16string(want ? kLostByGroup : kLostByUngroup);
        panel::HostForm* form = Manager().CurrentForm();
        const int answer = win::MessageBox(form != nullptr ? form->Handle() : 0, question,
                                           kProgramTitle, win::MB_YESNO | win::MB_ICONQUESTION);
        // On any answer but yes, the cell gets the word for the unchanged state, replacing what
        // the user chose.
        if (answer != win::IDYES) return was ? yes : no;
        ThrowIfFailed(type_->PutIsGraphicGroup(want ? -1 : 0), "IsGraphicGroup");
        // The flag is read back, not assumed. If it did change, the tabs are rebuilt because most
        // of their conditions depend on it, and General is selected since it exists for groups and
        // plain types alike.
        if (Group() != was) {
            Container().Refresh(NameOf(*type_));
            InitTab(Caption(c::General));
        }
        return Caption(Group() ? c::TTrue : c::FFalse);
    };
    return row;
}

// Display and editing come from Text; just the save is replaced, because changing the symbol also
// changes which sub-symbols can have effects.
Row GraphicTypePage::Symbol() {
    Row row = Text(c::SymbolName, cvo::cvGraphicTypeSymbolName);
    row.save = [this](const std::u16string& text) -> rows::CellText {
        auto target = Effects();
        const bool set = target->IsSet(cvo::cvGraphicTypeSymbolName);
        const std::u16string stored =
            set ? effects::ValueText(target->Get(cvo::cvGraphicTypeSymbolName)) : u"";
        // An effect that is not set and one set to some text are kept apart. With "A" stored, "A"
        // changes nothing while an empty text goes on; with nothing stored, an empty text changes
        // nothing.
        if (set ? text == stored : text.empty()) return std::nullopt;
        effects::SetEffect(*target, cvo::cvGraphicTypeSymbolName, text);
        // Effects of sub-symbols the new symbol has not are dropped (all of them when the name
        // was emptied), but a name the workspace does not know drops nothing: a typo would
        // lose them for good.
        com::Ptr<cvo::ICvSymbol> symbol;
        if (!text.empty()) ThrowIfFailed(Workspace()->GetSymbol(text, symbol.Put()), "GetSymbol");
        if (text.empty() || symbol) {
            // Read after the new name is written, so these are the sub-symbols of the new symbol.
            const std::vector<std::u16string> kept = SubSymbols();
            com::Ptr<cvo::ICvGraphicTypeEffects> list;
            ThrowIfFailed(type_->GetGraphicTypeEffects(list.Put()), "GraphicTypeEffects");
            // Collected first and removed after the loop: taking item 1 out during the walk would
            // move item 2 into its place, and the loop would step over it.
            std::vector<std::pair<std::u16string, std::int32_t>> dropped;
            const std::int32_t count = CountOf(list.Get());
            for (std::int32_t i = 1; i <= count; ++i) {
                com::Ptr<cvo::ICvGraphicTypeEffect> effect;
                ThrowIfFailed(list->GetItem(i, effect.Put()), "Item");
                std::u16string sub;
                ThrowIfFailed(effect->GetSubSymbolName(&sub), "SubSymbolName");
                // An empty name marks an effect of the type itself, which stays. With A and B
                // kept, effects on A, on C and on no sub-symbol lose only the one on C.
                if (sub.empty() || std::ranges::find(kept, sub) != kept.end()) continue;
                std::int32_t code = 0;
                ThrowIfFailed(effect->GetEffectType(&code), "EffectType");
                dropped.emplace_back(sub, code);
            }
            for (const auto& [sub, code] : dropped)
                ThrowIfFailed(type_->RemoveSubSymbolEffect(sub, code), "RemoveSubSymbolEffect");
        }
        // The sub-symbol tab may have appeared or gone with the new symbol, so the strip is
        // rebuilt. If the selected tab is no longer there, the first one is taken.
        InitTab(Manager().tabStrip.SelectedKey());
        return text;
    };
    return row;
}

// The row deals with the first pattern model only; further ones in the collection are neither
// shown nor changed.
Row GraphicTypePage::PatternModel() {
    Row row;
    row.caption = Caption(c::PatternModel);
    row.value = [this]() -> std::optional<std::u16string> {
        com::Ptr<cvo::ICvPatternModels> models;
        ThrowIfFailed(type_->GetPatternModels(models.Put()), "PatternModels");
        if (CountOf(models.Get()) == 0) return std::nullopt;
        com::Ptr<cvo::ICvPatternModel> first;
        ThrowIfFailed(models->GetItem(1, first.Put()), "Item");
        if (!first) return std::nullopt;
        return NameOf(*first);
    };
    row.save = [this](const std::u16string& text) -> rows::CellText {
        com::Ptr<cvo::ICvPatternModels> models;
        ThrowIfFailed(type_->GetPatternModels(models.Put()), "PatternModels");
        com::Ptr<cvo::ICvPatternModel> old;
        if (CountOf(models.Get()) > 0) ThrowIfFailed(models->GetItem(1, old.Put()), "Item");
        // Emptying the cell detaches the current model, and with none attached there is nothing to
        // do.
        if (text.empty()) {
            if (old) ThrowIfFailed(type_->RemovePatternModel(old.Get()), "RemovePatternModel");
            return text;
        }
        com::Ptr<cvo::ICvPatternModel> chosen;
        ThrowIfFailed(Workspace()->GetPatternModel(text, chosen.Put()), "GetPatternModel");
        // An unknown name is refused before anything is touched, so the old model stays attached
        // and the cell keeps its text.
        if (!chosen) throw rows::Refusal(Caption(c::InvalidValue));
        const std::u16string oldName = old ? NameOf(*old) : std::u16string();
        if (oldName == text) return text;
        // The new model first: a refusal leaves the old one attached.
        ThrowIfFailed(type_->AddPatternModel(chosen.Get()), "AddPatternModel");
        if (old) {
            com::Ptr<cvo::ICvPatternModel> still;
            // Looked up again by name, because adding the new model may already have pushed the
            // old one out; it is removed only if it is still attached.
            ThrowIfFailed(type_->GetPatternModel(oldName, still.Put()), "GetPatternModel");
            if (still) ThrowIfFailed(type_->RemovePatternModel(still.Get()), "RemovePatternModel");
        }
        return text;
    };
    return row;
}

Row GraphicTypePage::Font() {
    Row row;
    row.caption = Caption(c::TextFont);
    row.value = [this]() -> std::optional<std::u16string> {
        auto target = Effects();
        if (!target->IsSet(cvo::cvGraphicTypeTextFont)) return std::nullopt;
        const std::int16_t number = effects::ValueInt16(target->Get(cvo::cvGraphicTypeTextFont));
        panel::FontList* fonts = Manager().CvFont();
        // The effect stores a number while the cell shows a name. Without a font list, or with a
        // number outside 1 to FontCount, the cell stays empty.
        if (fonts == nullptr || number < 1 || number > fonts->FontCount()) return std::nullopt;
        return fonts->FontName(number);
    };
    row.save = [this](const std::u16string& text) -> rows::CellText {
        if (text.empty()) {
            effects::SetEffect(*Effects(), cvo::cvGraphicTypeTextFont, text);
            return text;
        }
        panel::FontList* fonts = Manager().CvFont();
        const std::int32_t number = fonts != nullptr ? fonts->FontIndex(text) : -1;
        // A missing font list gives -1 and is refused like an unknown name. The upper bound
        // protects the cast below: 40000 would turn into -25536 in 16 bits.
        if (number < 1 || number > INT16_MAX) throw rows::Refusal(Caption(c::InvalidValue));
        effects::SetEffectNumber(*Effects(), cvo::cvGraphicTypeTextFont,
                                 static_cast<std::int16_t>(number));
        return text;
    };
    row.extension = [this](int) { Manager().EditFont(); };
    return row;
}

// The object model keeps only the three mirrorings: "NoSymmetry" removes the effect, and the
// cell then shows what applies.
Row GraphicTypePage::Symmetry() {
    Row row = Word(c::Symmetry, cvo::cvGraphicTypeSymmetry);
    row.save = [this](const std::u16string& text) -> rows::CellText {
        auto target = Effects();
        if (text.empty() || text == Caption(c::NoSymmetry)) {
            target->Clear(cvo::cvGraphicTypeSymmetry);
            // Read after the effect is cleared, so the cell shows a value that still applies, if
            // there is one, and otherwise the text as entered.
            if (auto applies = effects::ReadEffectLabel(*target, cvo::cvGraphicTypeSymmetry))
                return applies;
            return text;
        }
        effects::SetEffectByLabel(*target, cvo::cvGraphicTypeSymmetry, text);
        return text;
    };
    return row;
}

// Each row is a bare name with neither value nor save; the work is done in the window that its
// extension button opens.
std::vector<Row> GraphicTypePage::SubSymbolRows() {
    std::vector<Row> out;
    for (const std::u16string& name : SubSymbols()) {
        Row row;
        row.caption = name;
        row.prepare = [this](int) {
            panel::ControlManager& m = Manager();
            if (m.grid.Rows() > 0) {
                m.MoveBtnExt();
                m.MoveBtnEdt();
            }
            return panel::Editor::None;
        };
        // The name is captured by copy, so it does not depend on the list it was read from, which
        // is gone once this function returns.
        row.extension = [this, name](int gridRow) {
            if (!context_.openSubGraphicWindow) return;
            context_.openSubGraphicWindow(Container(), com::Ptr<com::IUnknown>(type_.Get()), name,
                                          0, *this);
            // These rows have no save, so with one of them selected this comes down to refreshing
            // the preview after the window has closed.
            Save();
            panel::ControlManager& m = Manager();
            // The window may have led to a new display with fewer rows, so the line is selected
            // and scrolled to only if it still exists.
            if (gridRow < m.grid.Rows()) {
                m.grid.SetRow(gridRow);
                m.grid.SetTopRow(gridRow);
            }
        };
        out.push_back(std::move(row));
    }
    return out;
}

// Works like the sub-symbol rows, but only the extension button is placed, and nothing is saved or
// selected again after the window closes.
std::vector<Row> GraphicTypePage::FlagModelRows() {
    std::vector<Row> out;
    for (const std::u16string& name : FlagModelNames()) {
        Row row;
        row.caption = name;
        row.prepare = [this](int) {
            panel::ControlManager& m = Manager();
            if (m.grid.Rows() > 0) m.MoveBtnExt();
            return panel::Editor::None;
        };
        row.extension = [this, name](int) {
            if (context_.openPoleWindow) context_.openPoleWindow(Container(), type_, name, *this);
        };
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace vesk::designer::pages
