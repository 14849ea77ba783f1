/*
 * Edits one filter of a property in the designer's grid: its name and values, its effects, its
 * sub-symbols and its pattern models. BuildTable describes the ordinary tabs as rows whose
 * callbacks read and write filter_ when they run, so the table is built once and serves whichever
 * filter Init sets. RowPage drives those rows, while Display fills the synthesis, sub-symbol and
 * pattern model tabs by hand. Changes to the name or the values pass CheckEntry before they reach
 * the model. Whatever changes the set of sub-symbols or pattern models ends with InitTab, which
 * refreshes the preview and the documents and rebuilds the tabs.
 */
#include "filter_page.h"

#include <algorithm>
#include <utility>

#include "cvo/enums.h"
#include "designer/components/preview.h"
#include "designer/pages/filter/model_calls.h"
#include "designer/panel/control_manager.h"
#include "designer/strings/caption_table.h"
#include "platform/text/utf.h"

namespace vesk::designer::pages::filter {

namespace {

namespace C = caption;
using panel::Editor;
using rows::CellText;
using rows::Row;
using rows::Section;

// A discrete filter uses kValue alone; a bounded one uses kLower and kUpper. CheckEntry relies on
// this split.
constexpr std::int32_t kValue = 1060;
constexpr std::int32_t kLower = 1061;
constexpr std::int32_t kUpper = 1062;
constexpr std::int32_t kSymbolName = 1021;
constexpr std::int32_t kTextFont = 1011;
constexpr std::int32_t kStatus = 1165;
constexpr std::int32_t kSymmetry = 1019;
// Set on a sub-symbol, this effect also serves as the mark that lists it among the filter's
// effects. DisplaySynthesis therefore hides it and EraseSubsymbol removes it.
constexpr std::int32_t kTextPrecision = 1013;

std::u16string Text(CaptionId id) {
    return CaptionTable()(id);
}

template <typename F> bool Any(const std::vector<std::u16string>& v, F&& f) {
    return std::ranges::any_of(v, std::forward<F>(f));
}

bool Holds(const std::vector<std::u16string>& v, std::u16string_view name) {
    return std::ranges::find(v, name) != v.end();
}

} // namespace

FilterPage::FilterPage(const FilterKind& kind, FilterServices services)
    : rows::RowPage(u"InfoPropertyFilter"), kind_(kind), services_(std::move(services)) {
    // The table depends on kind_, which the initialiser list has already set. Its callbacks
    // capture this, so the page must stay at the same address for as long as the table is used.
    SetTable(BuildTable());
}

void FilterPage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    // Both members are set before Show, because the row and tab callbacks read them. A missing
    // first argument leaves filter_ null, which the page's entry points test for.
    filter_ = args.first ? args.first.As<cvo::ICvPropertyFilter>() : nullptr;
    property_ = args.second ? args.second.As<cvo::ICvProperty>() : nullptr;
    Show(container);
}

com::Ptr<cvo::ICvWorkspace> FilterPage::Workspace() {
    return services_.workspace ? services_.workspace() : nullptr;
}

cvo::ICvGraphicType* FilterPage::GraphicType() {
    com::Ptr<cvo::ICvGraphicType> type;
    Check(Need(property_)->GetGraphicType(type.Put()));
    // The property keeps its graphic type alive; the pointer is used at once.
    return Need(type);
}

bool FilterPage::LinkGroup() {
    // Asked of the model at each call, so conditions that use it follow the current property. Link
    // classes work with pattern models; the others work with sub-symbols.
    return IsLinkClass(ClassOf(GraphicType()));
}

std::u16string FilterPage::SelectedKey() {
    return Manager().tabStrip.SelectedKey();
}

std::int32_t FilterPage::Number() {
    std::int32_t number = 0;
    Check(Need(filter_)->GetNumber(&number));
    return number;
}

std::u16string FilterPage::ValueText(std::int32_t effect) {
    // An effect that is not set reads as empty text, so CheckEntry receives an empty bound when
    // the other bound has not been entered yet.
    return TextIf(Need(filter_), effect).value_or(std::u16string());
}

// ---- tabs ----------------------------------------------------------------------------------

std::optional<std::vector<std::u16string>> FilterPage::SymbolSubSymbols() {
    // The filter's own symbol takes precedence over the graphic type's. An empty list means a
    // known symbol without sub-symbols. No list at all means the names cannot be told: the
    // workspace does not know the filter's symbol, or there is no own symbol and the type offers
    // nothing. SetEdtControl treats the two cases differently.
    const com::Ptr<cvo::ICvWorkspace> workspace = Workspace();
    if (const auto own = TextIf(Need(filter_), kSymbolName))
        return SubSymbolsOf(workspace.Get(), *own);
    auto offered = GraphicTypeSubSymbols(GraphicType(), workspace.Get());
    if (offered.empty()) return std::nullopt;
    return offered;
}

bool FilterPage::HasSubSymbols() {
    if (LinkGroup()) return false;
    if (!GraphicTypeSubSymbols(GraphicType(), Workspace().Get()).empty()) return true;
    // Sub-symbols may also be named only by the filter's effects, for instance after ClickOnAdd.
    // filter_ must be set here; HasSubSymbolsTab has already required it.
    com::Ptr<cvo::ICvFilterEffects> effects;
    Check(filter_->GetFilterEffects(effects.Put()));
    for (const auto& effect : Items(effects.Get())) {
        std::u16string sub;
        Check(effect->GetSubSymbolName(&sub));
        if (!sub.empty()) return true;
    }
    return false;
}

bool FilterPage::HasSubSymbolsTab() {
    const auto own = TextIf(Need(filter_), kSymbolName);
    if (!own) return HasSubSymbols();
    const com::Ptr<cvo::ICvWorkspace> workspace = Workspace();
    // A symbol the workspace knows decides alone, even when effects still name other sub-symbols.
    // For an unknown one the graphic type's sub-symbols decide.
    if (const auto subs = SubSymbolsOf(workspace.Get(), *own)) return !subs->empty();
    return !GraphicTypeSubSymbols(GraphicType(), workspace.Get()).empty();
}

void FilterPage::InitTab(std::u16string_view tabKey) {
    // Without a filter the tabs are emptied and the base class is not called, since the tab
    // conditions need a filter.
    if (!filter_) {
        if (HasContainer()) Manager().tabStrip.Clear();
        return;
    }
    panel::IContainer& host = Container();
    // The preview and the open documents follow every rebuild; buttons name what they add.
    RefreshPreview();
    RedrawAll(Workspace().Get());
    const bool link = LinkGroup();
    // The same two buttons serve pattern models or sub-symbols, so their captions are set at each
    // rebuild; a container may lack either button.
    if (forms::Button* add = host.BtnAdd())
        add->SetCaption(Text(link ? C::AddPatternModel : C::AddSubSymbol));
    if (forms::Button* del = host.BtnDelete())
        del->SetCaption(Text(link ? C::DeletePatternModel : C::DeleteSubSymbol));
    rows::RowPage::InitTab(tabKey);
}

// ---- rows ----------------------------------------------------------------------------------

rows::PageTable FilterPage::BuildTable() {
    // Makes a row for an effect that is edited as plain text. The model gets the text as typed,
    // and an empty entry removes the effect instead of storing an empty value. The callbacks copy
    // effect, because they run long after BuildTable has returned.
    const auto text = [this](CaptionId caption, std::int32_t effect) {
        Row row;
        row.caption = Text(caption);
        row.value = [this, effect] { return TextIf(Need(filter_), effect); };
        row.save = [this, effect](const std::u16string& t) -> CellText {
            if (t.empty())
                Check(filter_->RemoveEffect(effect));
            else
                Check(filter_->SetEffect(effect, com::Variant(t)));
            return t;
        };
        return row;
    };
    // Writes a word of the list, or removes the effect for the empty text.
    const auto putWord = [this](std::int32_t effect, LabelList list, const std::u16string& t) {
        if (t.empty()) {
            Check(filter_->RemoveEffect(effect));
            return;
        }
        // A word outside the list is refused before the model is touched. A known one is stored as
        // its 16-bit number, not as text.
        const auto value = ValueOfWord(list, t);
        if (!value) throw rows::Refusal(Text(C::InvalidValue));
        Check(filter_->SetEffect(effect, com::Variant::Integer(com::VarType::I2, *value)));
    };
    // Makes a row for an effect chosen from a list of words. putWord is captured by value, since
    // the local lambda is gone by the time a save runs.
    const auto word = [this, putWord](CaptionId caption, std::int32_t effect, LabelList list) {
        Row row;
        row.caption = Text(caption);
        row.value = [this, effect, list] { return WordIf(Need(filter_), effect, list); };
        row.save = [this, effect, list, putWord](const std::u16string& t) -> CellText {
            // Tested outside the try block so that a word outside the list still refuses the save.
            // Only what the model itself refuses is reduced to a message below.
            if (!t.empty() && !ValueOfWord(list, t)) throw rows::Refusal(Text(C::InvalidValue));
            // The model's refusal of a listed word is shown and the save goes on: the cell
            // takes the word, the preview and the documents follow.
            try {
                putWord(effect, list, t);
            } catch (const rows::Refusal& refused) {
                ShowMessage(text::FromUtf8(refused.what()));
            }
            return t;
        };
        return row;
    };
    // Switches a finished row to the Unicode text box; prepare moves the box into place each time
    // the row is edited.
    const auto unicode = [this](Row row) {
        row.source = Editor::TxtUnicode;
        row.prepare = [this](int) {
            Manager().MoveTxtUnicode();
            return Editor::TxtUnicode;
        };
        return row;
    };
    // Evaluated whenever a row or tab condition is tested, not while the table is built, as the
    // property may not be set yet.
    const auto notLink = [this] { return !LinkGroup(); };

    // General
    std::vector<Row> general;
    general.push_back(Section(Text(C::Definition)));
    {
        Row name;
        name.caption = Text(C::name);
        name.value = [this] { return std::optional(NameOf(Need(filter_))); };
        name.save = [this](const std::u16string& t) -> CellText {
            // A filter cannot lose its name. In this table a save returns nullopt where it wrote
            // nothing to the model, and the text where it did.
            if (t.empty()) return std::nullopt;
            // The new name is checked together with the stored values, in the form the kind uses:
            // both bounds, or the single value.
            if (kind_.bounded)
                CheckEntry(t, {}, ValueText(kLower), ValueText(kUpper));
            else
                CheckEntry(t, ValueText(kValue), {}, {});
            Check(filter_->PutName(t));
            return t;
        };
        general.push_back(unicode(std::move(name)));
    }
    // Makes the row for the value or for one of the bounds. It captures by reference, but it is
    // only called inside BuildTable; the callbacks it stores copy what they need.
    const auto valueRow = [&](CaptionId caption, std::int32_t effect) {
        Row row;
        row.caption = Text(caption);
        row.value = [this, effect] { return TextIf(Need(filter_), effect); };
        row.save = [this, effect](const std::u16string& t) -> CellText {
            if (t.empty()) {
                // Clearing skips CheckEntry, and it touches the model only when there is something
                // to remove.
                if (!IsSet(filter_.Get(), effect)) return std::nullopt;
                Check(filter_->RemoveEffect(effect));
                return t;
            }
            const std::u16string name = NameOf(filter_.Get());
            // The new text is checked with the stored name and, for a bound, with the other stored
            // bound. Typing 10 as the lower value while the upper one is 50 checks the pair 10 and
            // 50; nothing is written if that is refused.
            if (effect == kValue)
                CheckEntry(name, t, {}, {});
            else if (effect == kLower)
                CheckEntry(name, {}, t, ValueText(kUpper));
            else
                CheckEntry(name, {}, ValueText(kLower), t);
            Check(filter_->SetEffect(effect, com::Variant(t)));
            return t;
        };
        general.push_back(unicode(std::move(row)));
    };
    if (kind_.bounded) {
        valueRow(C::LowerValue, kLower);
        valueRow(C::UpperValue, kUpper);
    } else {
        valueRow(C::Value, kValue);
    }
    {
        Row symbol;
        symbol.caption = Text(C::SymbolName);
        symbol.condition = notLink;
        symbol.value = [this] { return TextIf(Need(filter_), kSymbolName); };
        symbol.save = [this](const std::u16string& t) { return SaveSymbol(t); };
        general.push_back(std::move(symbol));
    }
    {
        Row status;
        status.caption = Text(C::status);
        status.value = [this] { return WordIf(Need(filter_), kStatus, LabelList::StatusLabels); };
        status.save = [this](const std::u16string& t) -> CellText {
            if (t.empty()) {
                if (!IsSet(filter_.Get(), kStatus)) return std::nullopt;
                Check(filter_->RemoveEffect(kStatus));
                return t;
            }
            // Only the two captions are accepted: Enabled stores 1 and Disabled stores 0. Anything
            // else is refused before the model is touched.
            std::int32_t value = 0;
            if (t == Text(C::Enabled))
                value = 1;
            else if (t != Text(C::Disabled))
                throw rows::Refusal(Text(C::InvalidValue));
            Check(filter_->SetEffect(kStatus, com::Variant(value)));
            return t;
        };
        general.push_back(std::move(status));
    }
    general.push_back(Section(Text(C::Legend)));
    general.push_back(word(C::LegendVisibility, 1233, LabelList::VisibilityLabels));
    general.push_back(unicode(text(C::LegendNotes, 1185)));

    // Effects
    std::vector<Row> effects;
    effects.push_back(Section(Text(C::LineEffects)));
    effects.push_back(text(C::LineColor, 1000));
    effects.push_back(word(C::LineStyle, 1001, LabelList::LineStyleLabels));
    effects.push_back(text(C::LineWidth, 1002));
    effects.push_back(Section(Text(C::FillEffects)));
    effects.push_back(text(C::FillColor, 1006));
    effects.push_back(word(C::FillStyle, 1007, LabelList::FillStyleLabels));
    effects.push_back(word(C::HatchStyle, 1008, LabelList::HatchStyleLabels));
    effects.push_back(Section(Text(C::TextEffects)));
    effects.push_back(word(C::TextAlignment, 1015, LabelList::TextAlignmentLabels));
    effects.push_back(text(C::TextAngle, 1012));
    effects.push_back(text(C::TextColor, 1009));
    {
        Row font;
        font.caption = Text(C::TextFont);
        // The effect holds an index into the font list, while the cell shows the font's name.
        // Without a font list the index cannot be translated, so the cell has no value.
        font.value = [this]() -> std::optional<std::u16string> {
            const auto value = EffectIf(Need(filter_), kTextFont);
            panel::FontList* fonts = Manager().CvFont();
            if (!value || fonts == nullptr) return std::nullopt;
            return fonts->FontName(AsInt(*value).value_or(0));
        };
        font.save = [this](const std::u16string& t) -> CellText {
            if (t.empty()) {
                if (!IsSet(filter_.Get(), kTextFont)) return std::nullopt;
                Check(filter_->RemoveEffect(kTextFont));
                return t;
            }
            panel::FontList* fonts = Manager().CvFont();
            // A missing font list gives -1, as an unknown name does, so both are refused and the
            // stored index stays as it was.
            const std::int32_t index = fonts != nullptr ? fonts->FontIndex(t) : -1;
            if (index < 0) throw rows::Refusal(Text(C::InvalidValue));
            Check(filter_->SetEffect(kTextFont, com::Variant::Integer(com::VarType::I2, index)));
            return t;
        };
        font.extension = [this](int) { Manager().EditFont(); };
        effects.push_back(std::move(font));
    }
    effects.push_back(text(C::TextSize, 1010));

    // Frame
    std::vector<Row> frame;
    frame.push_back(Section(Text(C::Vizualisation)));
    frame.push_back(word(C::FrameVisibility, 1186, LabelList::VisibilityLabels));
    frame.push_back(Section(Text(C::FrameLineEffect)));
    frame.push_back(text(C::FrameLineColor, 1188));
    // The two kinds show the same rows and differ only in the order of width and style.
    if (kind_.bounded) {
        frame.push_back(text(C::FrameLineWidth, 1191));
        frame.push_back(word(C::FrameLineStyle, 1190, LabelList::LineStyleLabels));
    } else {
        frame.push_back(word(C::FrameLineStyle, 1190, LabelList::LineStyleLabels));
        frame.push_back(text(C::FrameLineWidth, 1191));
    }
    frame.push_back(Section(Text(C::FrameFillEffect)));
    frame.push_back(text(C::FrameFillColor, 1187));
    frame.push_back(word(C::FrameFillStyle, 1189, LabelList::FillStyleLabels));
    frame.push_back(word(C::FrameHatchStyle, 1192, LabelList::HatchStyleLabels));

    // Others
    std::vector<Row> others;
    {
        // Only this heading is hidden for link classes; the scaling, symmetry and rotation rows
        // below it have no condition and stay.
        Row geometry = Section(Text(C::SymbolGeometry));
        geometry.condition = notLink;
        others.push_back(std::move(geometry));
    }
    others.push_back(text(C::Scaling, 1020));
    others.push_back(text(C::XScaling, 1193));
    others.push_back(text(C::YScaling, 1194));
    {
        // "NoSymmetry", like the empty entry, takes the filter's symmetry away.
        Row symmetry = word(C::Symmetry, kSymmetry, LabelList::SymmetryLabels);
        // Replaces the save that word() installed. It calls putWord without a try block, so here a
        // refusal by the model ends the save instead of being shown as a message. The value
        // callback from word() is kept.
        symmetry.save = [this, putWord](const std::u16string& t) -> CellText {
            if (!t.empty() && t != Text(C::NoSymmetry)) {
                putWord(kSymmetry, LabelList::SymmetryLabels, t);
                return t;
            }
            if (!IsSet(filter_.Get(), kSymmetry)) return std::nullopt;
            Check(filter_->RemoveEffect(kSymmetry));
            return t;
        };
        others.push_back(std::move(symmetry));
    }
    others.push_back(text(C::Rotation, 1018));
    others.push_back(Section(Text(C::Vizualisation)));
    others.push_back(word(C::Visibility, 1023, LabelList::VisibilityLabels));

    rows::PageTable table;
    table.tabs.push_back({.caption = Text(C::General), .rows = std::move(general)});
    table.tabs.push_back({.caption = Text(C::Effects), .rows = std::move(effects)});
    table.tabs.push_back(
        {.caption = Text(C::Frame), .rows = std::move(frame), .condition = notLink});
    table.tabs.push_back({.caption = Text(C::Others), .rows = std::move(others)});
    // This tab and the three after it have no rows of their own. The last three also stay out of
    // the combined tab, because Display fills the grid for them. Tabs are recognised elsewhere by
    // comparing the selected key with these captions.
    table.tabs.push_back({.caption = Text(C::all), .all = true});
    table.tabs.push_back({.caption = Text(C::SubGraphic),
                          .condition = [this] { return HasSubSymbolsTab(); },
                          .inAll = false});
    // Offered only when the filter already holds at least one pattern model.
    table.tabs.push_back({.caption = Text(C::PatternModel),
                          .condition =
                              [this] {
                                  com::Ptr<cvo::ICvPatternModels> models;
                                  Check(Need(filter_)->GetPatternModels(models.Put()));
                                  std::int32_t count = 0;
                                  Check(models->Count(&count));
                                  return count > 0;
                              },
                          .inAll = false});
    table.tabs.push_back({.caption = Text(C::Synthese), .inAll = false});
    return table;
}

void FilterPage::CheckEntry(std::u16string_view name, std::u16string_view value,
                            std::u16string_view lower, std::u16string_view upper) {
    // A check service that was not supplied counts as a refusal, so without it neither the name
    // nor a value can be changed. A bounded filter ignores value, and a discrete one ignores lower
    // and upper.
    bool ok = false;
    if (kind_.bounded)
        ok = services_.checkBounded &&
             services_.checkBounded(property_.Get(), name, lower, upper, Number());
    else
        ok = services_.checkDiscrete &&
             services_.checkDiscrete(property_.Get(), name, value, Number());
    if (!ok) throw rows::Refusal(Text(C::InvalidValue));
}

std::optional<std::u16string> FilterPage::SaveSymbol(const std::u16string& t) {
    const auto current = TextIf(filter_.Get(), kSymbolName);
    const com::Ptr<cvo::ICvWorkspace> workspace = Workspace();
    const auto named = SubSymbolsOf(workspace.Get(), t);
    // Whether an unknown name is accepted depends on the current state. A filter that already has
    // a symbol may take it, while one without a symbol refuses it. Entering the same name again
    // writes nothing.
    if (current) {
        if (t == *current) return std::nullopt;
    } else if (!named) {
        // A name the workspace does not know is not taken over no symbol at all.
        throw rows::Refusal(Text(C::InvalidValue));
    }
    if (t.empty())
        Check(filter_->RemoveEffect(kSymbolName));
    else
        Check(filter_->SetEffect(kSymbolName, com::Variant(t)));
    // Sub-symbol effects follow the new symbol; a name the workspace does not know prunes and
    // marks nothing, so a typo loses no effect.
    std::optional<std::vector<std::u16string>> subs = named;
    // With the symbol removed, the filter falls back on the graphic type's symbol, so that one's
    // sub-symbols decide what is kept below.
    if (t.empty()) subs = GraphicTypeSubSymbols(GraphicType(), workspace.Get());
    if (subs) {
        com::Ptr<cvo::ICvFilterEffects> effects;
        Check(filter_->GetFilterEffects(effects.Put()));
        // Effects on sub-symbols the new symbol lacks are removed; effects without a sub-symbol
        // name belong to the filter itself and stay. If effects exist for A and B and the new
        // symbol has B and C, those of A go, those of B stay, and C is marked in the next loop.
        for (const auto& effect : Items(effects.Get())) {
            std::u16string sub;
            std::int32_t type = 0;
            Check(effect->GetSubSymbolName(&sub));
            Check(effect->GetEffectType(&type));
            if (!sub.empty() && !Holds(*subs, sub))
                Check(filter_->RemoveSubSymbolEffect(sub, type));
        }
        // Every sub-symbol of the new symbol is listed among the filter's effects from now on.
        for (const std::u16string& sub : *subs) {
            // Tested first so that a text precision already set on the sub-symbol is not
            // overwritten with 2.
            std::int16_t marked = 0;
            Check(filter_->IsSubSymbolEffectSet(sub, kTextPrecision, &marked));
            if (marked == 0)
                Check(filter_->SetSubSymbolEffect(sub, kTextPrecision,
                                                  com::Variant::Integer(com::VarType::I2, 2)));
        }
    }
    // The new symbol can make the sub-symbol tab appear or disappear, so the tabs are rebuilt,
    // keeping the selected key.
    InitTab(SelectedKey());
    return t;
}

// ---- display -------------------------------------------------------------------------------

void FilterPage::Display() {
    panel::ControlManager& m = Manager();
    if (filter_) {
        panel::IContainer& host = Container();
        // Sub-symbols are added by hand only while the filter has no symbol of its own. The delete
        // button starts enabled on the pattern model tab alone; on the sub-symbol tab
        // SetEdtControl decides for each row.
        if (forms::Button* add = host.BtnAdd()) add->SetEnabled(!IsSet(filter_.Get(), kSymbolName));
        if (forms::Button* del = host.BtnDelete()) {
            del->SetVisible(true);
            del->SetEnabled(SelectedKey() == Text(C::PatternModel));
        }
    }
    rows::RowPage::Display();
    if (!filter_) return;
    // The base class has drawn the tabs made of rows; only the three tabs without rows go on from
    // here. The grid is shown and the container resized after the filling, so that the layout
    // follows the new contents.
    const std::u16string key = SelectedKey();
    if (key == Text(C::Synthese))
        DisplaySynthesis();
    else if (key == Text(C::SubGraphic))
        DisplaySubSymbols();
    else if (key == Text(C::PatternModel))
        DisplayPatternModels();
    else
        return;
    m.grid.SetVisible(true);
    Container().Refresh(u"");
    Container().Resize();
}

void FilterPage::DisplaySynthesis() {
    panel::ControlManager& m = Manager();
    struct Line {
        std::u16string sub, effect, value;
    };
    // The lines are collected before the grid is sized, because skipped effects make the number of
    // rows differ from the number of effects.
    std::vector<Line> lines;
    com::Ptr<cvo::ICvFilterEffects> effects;
    Check(filter_->GetFilterEffects(effects.Put()));
    for (const auto& effect : Items(effects.Get())) {
        std::int32_t type = 0;
        Check(effect->GetEffectType(&type));
        // A sub-symbol that carries nothing but its mark therefore has no line in the synthesis.
        if (type == kTextPrecision) continue;
        Line line;
        com::Variant value;
        Check(effect->GetSubSymbolName(&line.sub));
        Check(effect->GetEffectValue(&value));
        line.effect = DirectEffectLabel(type);
        // A listed effect shows its word and not its number; a number without a word leaves the
        // cell empty.
        if (const auto list = EnumeratedEffectList(type)) {
            if (const auto n = AsInt(value)) line.value = WordOf(*list, *n).value_or(u"");
        } else {
            line.value = AsText(value);
        }
        lines.push_back(std::move(line));
    }
    // One more than the lines, for the headings: three effects make four rows, and grid row r
    // shows line r - 1. With no effects the heading row stands alone and is not fixed.
    const int rowsCount = static_cast<int>(lines.size()) + 1;
    m.grid.SetCols(3);
    m.grid.SetRows(rowsCount);
    m.grid.SetFixedCols(0);
    m.grid.SetFixedRows(rowsCount > 1 ? 1 : 0);
    m.grid.SetTextMatrix(0, 0, Text(C::SubSymoblName));
    m.grid.SetTextMatrix(0, 1, Text(C::Effect));
    m.grid.SetTextMatrix(0, 2, Text(C::Value));
    for (int r = 0; r < rowsCount; ++r) {
        if (r > 0) {
            const Line& line = lines[static_cast<std::size_t>(r - 1)];
            m.grid.SetTextMatrix(r, 0, line.sub);
            m.grid.SetTextMatrix(r, 1, line.effect);
            m.grid.SetTextMatrix(r, 2, line.value);
        }
        for (int c = 0; c < 3; ++c) {
            // Bold and alignment apply to the current cell, so each cell is made current in turn.
            // The position is put back to the first cell after the loop.
            m.grid.SetRow(r);
            m.grid.SetCol(c);
            m.grid.SetCellFontBold(r == 0);
            m.grid.SetCellAlignment(forms::kAlignLeftCenter);
        }
    }
    m.grid.SetRow(0);
    m.grid.SetCol(0);
}

std::vector<std::u16string> FilterPage::SubSymbolRows() {
    // The symbol's own sub-symbols come first and keep their order; names found only in the
    // effects follow, each once. SetEdtControl relies on this order to tell which rows can be
    // deleted.
    std::vector<std::u16string> names = SymbolSubSymbols().value_or(std::vector<std::u16string>{});
    const auto addOnce = [&](const std::u16string& sub) {
        if (!sub.empty() && !Holds(names, sub)) names.push_back(sub);
    };
    com::Ptr<cvo::ICvFilterEffects> effects;
    Check(filter_->GetFilterEffects(effects.Put()));
    for (const auto& effect : Items(effects.Get())) {
        std::u16string sub;
        Check(effect->GetSubSymbolName(&sub));
        addOnce(sub);
    }
    return names;
}

void FilterPage::DisplaySubSymbols() {
    panel::ControlManager& m = Manager();
    // Disabled until a row is selected, since whether it can be deleted depends on the row.
    if (forms::Button* del = Container().BtnDelete()) del->SetEnabled(false);
    const std::vector<std::u16string> names = SubSymbolRows();
    m.ResetGrid(1, 1, 0, 0);
    m.grid.SetRows(static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i)
        m.grid.SetTextMatrix(static_cast<int>(i), 0, names[i]);
}

void FilterPage::DisplayPatternModels() {
    panel::ControlManager& m = Manager();
    com::Ptr<cvo::ICvPatternModels> models;
    Check(filter_->GetPatternModels(models.Put()));
    const auto items = Items(models.Get());
    m.ResetGrid(1, 1, 0, 0);
    m.grid.SetRows(static_cast<int>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i)
        m.grid.SetTextMatrix(static_cast<int>(i), 0, NameOf(items[i].Get()));
}

void FilterPage::RefreshPreview() {
    Preview* preview = Manager().CvPreview();
    // Without a property there is no graphic type to ask for, so this test must come before
    // GraphicType().
    if (preview == nullptr || !property_) return;
    // A filter without its value shows the type as it is: no error.
    preview->ShowFilterValue(NameOf(GraphicType()), NameOf(property_.Get()),
                             ValueText(kind_.previewEffect));
}

// ---- saving --------------------------------------------------------------------------------

void FilterPage::Save() {
    // The preview and the documents are redrawn last, after both the cell and the picture colour
    // have been saved, so that they show the new values.
    if (!filter_) return;
    rows::RowPage::Save();
    Manager().SavePictureColor();
    RefreshPreview();
    RedrawAll(Workspace().Get());
}

// ---- editing and panel buttons -------------------------------------------------------------

panel::Editor FilterPage::SetEdtControl(int row) {
    // Chooses the editor for a selected row. The three tabs that Display fills by hand answer
    // Editor::None and at most show buttons or a colour field; the tabs made of rows are left to
    // the base class.
    panel::ControlManager& m = Manager();
    const std::u16string key = SelectedKey();
    if (key == Text(C::SubGraphic)) {
        if (row < 0 || row >= m.grid.Rows() || !IsRowEditable(m.grid.TextMatrix(row, 0)))
            return Editor::None;
        m.btnEdt.SetVisible(true);
        m.btnExt.SetVisible(true);
        m.MoveBtnExt();
        m.MoveBtnEdt();
        const auto own = SymbolSubSymbols();
        // SubSymbolRows lists the symbol's own sub-symbols first, and those cannot be deleted.
        // With two of them, rows 0 and 1 disable the button and row 2, known only from an effect,
        // enables it. When the symbol's list cannot be told, every row enables it.
        if (forms::Button* del = Container().BtnDelete())
            del->SetEnabled(!own || row >= static_cast<int>(own->size()));
        return Editor::None;
    }
    if (key == Text(C::Synthese)) {
        // Row 0 holds the headings. The column test protects the reads of columns 1 and 2 below
        // while the grid still has another tab's layout.
        if (row <= 0 || row >= m.grid.Rows() || m.grid.Cols() < 3) return Editor::None;
        const std::u16string& effect = m.grid.TextMatrix(row, 1);
        // A colour line is recognised by its effect caption. Its value text is converted to a
        // number and shown as a colour field; a text that is not a number shows none.
        for (CaptionId colour :
             {C::FillColor, C::FrameFillColor, C::FrameLineColor, C::LineColor, C::TextColor}) {
            if (effect != Text(colour)) continue;
            com::Variant number;
            if (com::Failed(com::ChangeType(com::Variant(m.grid.TextMatrix(row, 2)),
                                            com::VarType::I4, number)))
                return Editor::None;
            m.MovePicColor();
            m.CvColor().SetColor(static_cast<std::int32_t>(number.IntegerValue()));
            m.picColor.SetBackColor(
                forms::ColourNumber(m.CvColor().Red(), m.CvColor().Green(), m.CvColor().Blue()));
            m.picColor.SetVisible(true);
            break;
        }
        return Editor::None;
    }
    if (key == Text(C::PatternModel)) return Editor::None;
    return rows::RowPage::SetEdtControl(row);
}

void FilterPage::clickOnExtBtn(int row) {
    if (SelectedKey() != Text(C::SubGraphic)) {
        rows::RowPage::clickOnExtBtn(row);
        return;
    }
    panel::ControlManager& m = Manager();
    // The sub-symbol comes from the grid's selection, while the row argument only says which row
    // to make current again once the window call returns. Without the window service the click
    // does nothing.
    const int selected = m.grid.RowSel();
    if (selected < 0 || selected >= m.grid.Rows() || !services_.openSubGraphicWindow) return;
    services_.openSubGraphicWindow(Container(), filter_, m.grid.TextMatrix(selected, 0), 1, *this);
    if (row >= 0 && row < m.grid.Rows()) m.grid.SetRow(row);
}

void FilterPage::ClickOnAdd() {
    if (!filter_) return;
    if (LinkGroup()) {
        // The window service takes precedence over the shared model dialogs. With neither, nothing
        // is added, but the tab is still rebuilt.
        if (services_.openAddPatternModel) {
            services_.openAddPatternModel(Container(), filter_);
        } else if (services_.modelDialogs != nullptr) {
            panel::AddModelRequest request;
            // The request carries the filter through the interface of its kind, and what tells
            // which of the two members is filled: 1 for bounded, 2 for discrete.
            request.what = kind_.bounded ? 1 : 2;
            if (kind_.bounded)
                request.boundedFilter = filter_.As<cvo::ICvBoundedFilter>();
            else
                request.discreteFilter = filter_.As<cvo::ICvDiscreteFilter>();
            services_.modelDialogs->AddModel(request);
        }
        // Rebuilt and marked whether or not a model was attached.
        InitTab(Text(C::PatternModel));
        MarkModified();
        return;
    }
    SymbolBrowser* browser = Manager().CvBrowser();
    // A browser that is missing or was cancelled leaves the filter and the modified state
    // untouched.
    if (browser == nullptr || !browser->Browse(u"", FontNumber(), 1)) return;
    const std::u16string chosen = browser->SelectedSymbol();
    // A text precision is the mark that lists the sub-symbol among the filter's effects; an empty
    // name would set the filter's own text precision instead.
    if (chosen.empty()) return;
    Check(filter_->SetSubSymbolEffect(chosen, kTextPrecision,
                                      com::Variant::Integer(com::VarType::I2, 2)));
    InitTab(Text(C::SubGraphic));
    MarkModified();
}

void FilterPage::MarkModified() {
    // Does nothing when the panel has no application.
    if (panel::Application* application = Manager().Cvcvo()) application->SetModified(true);
}

void FilterPage::ClickOnDelete() {
    if (!filter_) return;
    panel::ControlManager& m = Manager();
    m.HideInformation();
    const std::u16string key = SelectedKey();
    const int row = m.grid.RowSel();
    // The name is copied out of the grid before anything is removed, and stays empty when no valid
    // row is selected, in which case nothing is deleted.
    const std::u16string name =
        row >= 0 && row < m.grid.Rows() && m.grid.Cols() > 0 ? m.grid.TextMatrix(row, 0) : u"";
    if (key == Text(C::SubGraphic) && !name.empty()) {
        com::Ptr<cvo::ICvFilterEffects> effects;
        Check(filter_->GetFilterEffects(effects.Put()));
        // Removes every effect of the sub-symbol, its mark included. A sub-symbol that the symbol
        // itself lists would still have its row after the rebuild, as SubSymbolRows takes those
        // from the symbol.
        for (const auto& effect : Items(effects.Get())) {
            std::u16string sub;
            std::int32_t type = 0;
            Check(effect->GetSubSymbolName(&sub));
            Check(effect->GetEffectType(&type));
            if (sub != name) continue;
            Check(filter_->RemoveSubSymbolEffect(sub, type));
        }
    } else if (key == Text(C::PatternModel) && !name.empty()) {
        com::Ptr<cvo::ICvPatternModels> models;
        Check(filter_->GetPatternModels(models.Put()));
        // Models are matched by the name shown in the grid, so all models sharing that name are
        // removed together.
        for (const auto& model : Items(models.Get())) {
            if (NameOf(model.Get()) != name) continue;
            Check(filter_->RemovePatternModel(model.Get()));
        }
    }
    // Rebuilt on the same tab even when nothing was removed.
    InitTab(key);
}

// ---- symbol and font -----------------------------------------------------------------------

std::u16string FilterPage::SymbolName() {
    if (!filter_) return {};
    // The filter's symbol is preferred, then the graphic type's; with neither, the name is empty.
    if (auto own = TextIf(filter_.Get(), kSymbolName)) return *own;
    return TextIf(GraphicType(), cvo::cvGraphicTypeSymbolName).value_or(std::u16string());
}

std::int16_t FilterPage::FontNumber() {
    // Looks for the font in the filter, then in its graphic type, then in the workspace, and gives
    // 0 when none has one. An effect that is set wins even if its value is 0 or not a number,
    // which also reads as 0.
    const auto as16 = [](const com::Variant& v) {
        return static_cast<std::int16_t>(AsInt(v).value_or(0));
    };
    if (filter_) {
        if (auto own = EffectIf(filter_.Get(), kTextFont)) return as16(*own);
        if (auto typeFont = EffectIf(GraphicType(), cvo::cvGraphicTypeTextFont))
            return as16(*typeFont);
    }
    const com::Ptr<cvo::ICvWorkspace> workspace = Workspace();
    if (!workspace) return 0;
    com::Variant font;
    if (com::Failed(workspace->GetEffect(cvo::cvWorkspaceTextFont, &font))) {
        // The failure only means there is no default font, so its pending error is taken away and
        // cannot be reported with a later call.
        com::TakeErrorInfo();
        return 0;
    }
    return as16(font);
}

void FilterPage::EraseSubsymbol() {
    // Removes only the marks; other effects on the sub-symbols stay, and so does the filter's own
    // text precision, which has an empty sub-symbol name. Link classes are left alone.
    if (!filter_ || LinkGroup()) return;
    com::Ptr<cvo::ICvFilterEffects> effects;
    Check(filter_->GetFilterEffects(effects.Put()));
    for (const auto& effect : Items(effects.Get())) {
        std::int32_t type = 0;
        std::u16string sub;
        Check(effect->GetEffectType(&type));
        Check(effect->GetSubSymbolName(&sub));
        if (type == kTextPrecision && !sub.empty())
            Check(filter_->RemoveSubSymbolEffect(sub, type));
    }
}

} // namespace vesk::designer::pages::filter
