/*
 * Builds the property pages of flag models and pattern models as tables of rows, with the value
 * rows tied to a numbered effect or to the model's name. The constructors only describe the rows;
 * a page has no model until Init binds one to effects_, which the row callbacks, the name lookup
 * and the font lookup then share. The template holds the behaviour common to both kinds, while
 * each page supplies its table, the collection that names are compared with and the preview call
 * for its kind. Failed object-model calls leave as exceptions from Check.
 */
#include "designer/pages/models/model_pages.h"

#include "designer/panel/control_manager.h"

namespace vesk::designer::pages::models {

namespace {

constexpr std::int32_t kTextFont = 1011;
// FontNumber uses the same number on two holders: first the model's own effects, then the
// workspace's.
constexpr std::int32_t kWorkspaceTextFont = 1011;
// Used in two roles: the effect number behind the pattern text row, and the type value by which
// TextModel recognises a text model.
constexpr std::int32_t kPatternText = 1109;

// The object model counts items from 1, so a count of 3 asks for items 1, 2 and 3. A null
// collection gives an empty list; a null item adds an empty name.
template <typename Collection> std::vector<std::u16string> NamesOf(Collection* items) {
    std::vector<std::u16string> names;
    if (items == nullptr) return names;
    std::int32_t count = 0;
    Check(items->Count(&count), "Count");
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<typename Collection::Item> item;
        Check(items->GetItem(i, item.Put()), "Item");
        std::u16string name;
        if (item) Check(item->GetName(&name), "Name");
        names.push_back(std::move(name));
    }
    return names;
}

} // namespace

template <typename T>
EffectModelPage<T>::EffectModelPage(std::u16string name, WorkspaceOf workspace)
    : RowPage(std::move(name)), workspace_(std::move(workspace)) {}

template <typename T>
void EffectModelPage<T>::Init(panel::IContainer& container, const panel::PageArgs& args) {
    // Binding comes before Show, so that Bound() already answers for the new object while the page
    // is being shown.
    effects_.Bind(args.first.As<T>());
    Show(container);
}

// Needs a bound model, because Object() is used without a null test; Display and Save test Bound()
// before they get here.
template <typename T> std::u16string EffectModelPage<T>::ModelName() {
    std::u16string name;
    Check(effects_.Object()->GetName(&name), "Name");
    return name;
}

template <typename T> void EffectModelPage<T>::InitTab(std::u16string_view tabKey) {
    RowPage::InitTab(tabKey);
    panel::ControlManager& m = Manager();
    // Either control may be absent from the panel, so each is tested on its own.
    if (m.PicturePreview() != nullptr) m.PicturePreview()->SetVisible(true);
    if (m.Frame() != nullptr) m.Frame()->SetVisible(true);
}

template <typename T> void EffectModelPage<T>::Display() {
    RowPage::Display();
    if (Bound()) ShowPreview(ModelName());
}

template <typename T> void EffectModelPage<T>::Save() {
    // Without a model neither the row save nor the preview runs.
    if (!Bound()) return;
    RowPage::Save();
    // The name is read again after the rows are saved, because the save may just have renamed the
    // model and the preview finds it by name.
    ShowPreview(ModelName());
}

// A font set on the model wins; otherwise the workspace's font is used, and with no workspace the
// answer is font number 1. A value that cannot be converted to a 16-bit number throws instead of
// falling back to 1.
template <typename T> std::int16_t EffectModelPage<T>::FontNumber() {
    com::Variant font;
    if (Bound() && effects_.IsSet(kTextFont)) {
        font = effects_.Get(kTextFont);
    } else {
        const com::Ptr<cvo::ICvWorkspace> workspace = workspace_ ? workspace_() : nullptr;
        if (!workspace) return 1;
        Check(workspace->GetEffect(kWorkspaceTextFont, &font), "GetEffect");
    }
    com::Variant whole;
    Check(com::ChangeType(font, com::VarType::I2, whole), "a font number");
    // The conversion to I2 has already limited the value to 16 bits, so this cast loses nothing.
    return static_cast<std::int16_t>(whole.IntegerValue());
}

template <typename T> rows::Row EffectModelPage<T>::NameRow() {
    rows::Row row;
    row.caption = Caption(caption::name);
    row.value = [this]() -> std::optional<std::u16string> { return ModelName(); };
    row.save = [this](const std::u16string& text) -> rows::CellText {
        const std::u16string current = ModelName();
        // This test must precede the search below: OtherNames includes this model, so an unchanged
        // name would otherwise be refused as a duplicate of itself. Changing "Road" to "road"
        // passes both tests unless another model is already called "road".
        if (text == current) return std::nullopt;
        // Models are found by their exact name: only the same letters in the same case are taken.
        for (const std::u16string& other : OtherNames())
            if (other == text) throw rows::Refusal(Caption(caption::ThisNameAlreadyExists));
        // The rename comes before Refresh, which is given the name read back from the model and so
        // passes on the new one.
        Check(effects_.Object()->PutName(text), "Name");
        Container().Refresh(ModelName());
        return text;
    };
    return row;
}

template <typename T> rows::Row EffectModelPage<T>::TextFontRow(std::int32_t effect) {
    rows::Row row = FontRow(Caption(caption::TextFont), Effects(), effect, Fonts());
    // The button's argument is ignored: this row has a single action, opening the panel's font
    // editor.
    row.extension = [this](int) { Manager().EditFont(); };
    return row;
}

// The template's members are defined in this source file, so they are instantiated here for the
// other sources that use the pages. A further model kind needs its own line.
template class EffectModelPage<cvo::ICvFlagModel>;
template class EffectModelPage<cvo::ICvPatternModel>;

FlagModelPage::FlagModelPage(WorkspaceOf workspace)
    : EffectModelPage(kFlagModelPageName, std::move(workspace)) {
    namespace c = caption;
    // The callable returns a reference to effects_ when a row runs it, not a copy taken now. The
    // rows can therefore be built before any model is bound, and they follow a later Init.
    const EffectsOf e = Effects();
    using L = LabelList;
    rows::PageTable table;
    table.tabs.push_back({Caption(c::General),
                          {rows::Section(Caption(c::Definition)), NameRow(),
                           rows::Section(Caption(c::Representation)),
                           // An empty symbol name is no symbol: it removes the effect.
                           TextRow(Caption(c::SymbolName), e, 1021)}});
    table.tabs.push_back(
        {Caption(c::Effects),
         {rows::Section(Caption(c::LineEffects)), TextRow(Caption(c::LineColor), e, 1000),
          WordRow(Caption(c::LineStyle), e, 1001, L::LineStyleLabels),
          TextRow(Caption(c::LineWidth), e, 1002), rows::Section(Caption(c::FillEffects)),
          TextRow(Caption(c::FillColor), e, 1006),
          WordRow(Caption(c::FillStyle), e, 1007, L::FillStyleLabels),
          WordRow(Caption(c::HatchStyle), e, 1008, L::HatchStyleLabels),
          rows::Section(Caption(c::TextEffects)),
          WordRow(Caption(c::TextAlignment), e, 1015, L::TextAlignmentLabels),
          TextRow(Caption(c::TextAngle), e, 1012), TextRow(Caption(c::TextColor), e, 1009),
          TextFontRow(kTextFont), TextRow(Caption(c::TextSize), e, 1010)}});
    // The frame has its own effect numbers but shares the word lists of the main line and fill:
    // frame line style 1190 uses the same labels as line style 1001.
    table.tabs.push_back(
        {Caption(c::Frame),
         {rows::Section(Caption(c::Vizualisation)),
          WordRow(Caption(c::FrameVisibility), e, 1186, L::VisibilityLabels),
          rows::Section(Caption(c::FrameLineEffect)), TextRow(Caption(c::FrameLineColor), e, 1188),
          WordRow(Caption(c::FrameLineStyle), e, 1190, L::LineStyleLabels),
          TextRow(Caption(c::FrameLineWidth), e, 1191), rows::Section(Caption(c::FrameFillEffect)),
          TextRow(Caption(c::FrameFillColor), e, 1187),
          WordRow(Caption(c::FrameFillStyle), e, 1189, L::FillStyleLabels),
          WordRow(Caption(c::FrameHatchStyle), e, 1192, L::HatchStyleLabels)}});
    table.tabs.push_back(
        {Caption(c::Others),
         {rows::Section(Caption(c::SymbolGeometry)), TextRow(Caption(c::Scaling), e, 1020),
          TextRow(Caption(c::XScaling), e, 1193), TextRow(Caption(c::YScaling), e, 1194),
          WordRow(Caption(c::Symmetry), e, 1019, L::SymmetryLabels),
          TextRow(Caption(c::Rotation), e, 1018), TextRow(Caption(c::ShiftAngle), e, 1095),
          TextRow(Caption(c::ShiftDistance), e, 1094),
          TextRow(Caption(c::PositionOnSegment), e, 1093), rows::Section(Caption(c::Vizualisation)),
          WordRow(Caption(c::Visibility), e, 1023, L::VisibilityLabels),
          WordRow(Caption(c::Highlighting), e, 1024, L::HighlightingLabels),
          TextRow(Caption(c::Priority), e, 1025), rows::Section(Caption(c::InteractiveBehavior)),
          WordRow(Caption(c::Selectability), e, 1173, L::SelectabilityLabels),
          WordRow(Caption(c::Mobility), e, 1174, L::MobilityLabels),
          WordRow(Caption(c::Resisability), e, 1175, L::ResizingLabels),
          WordRow(Caption(c::Detectability), e, 1022, L::DetectabilityLabels)}});
    rows::Tab all{Caption(c::all)};
    all.all = true;
    table.tabs.push_back(std::move(all));
    SetTable(std::move(table));
}

std::vector<std::u16string> FlagModelPage::OtherNames() {
    // The workspace is asked for at each call, so the names are those present when the user saves.
    // With no workspace the list is empty and NameRow refuses nothing.
    const com::Ptr<cvo::ICvWorkspace> workspace = workspace_ ? workspace_() : nullptr;
    if (!workspace) return {};
    com::Ptr<cvo::ICvFlagModels> models;
    Check(workspace->GetFlagModels(models.Put()), "FlagModels");
    return NamesOf(models.Get());
}

void FlagModelPage::ShowPreview(std::u16string_view name) {
    // A panel without a preview is allowed; the page then just draws nothing.
    if (Preview* preview = Manager().CvPreview()) preview->ShowFlagModel(name);
}

PatternModelPage::PatternModelPage(WorkspaceOf workspace)
    : EffectModelPage(kPatternModelPageName, std::move(workspace)) {
    namespace c = caption;
    const EffectsOf e = Effects();
    using L = LabelList;
    // The two conditions are opposites and call TextModel when evaluated, not here, since the
    // constructor has no model to ask yet.
    const auto text = [this] { return TextModel(); };
    const auto symbol = [this] { return !TextModel(); };
    // Takes the row by value and hands it back with the condition attached, so that conditional
    // rows can be written inline in the table.
    const auto when = [](rows::Row row, std::function<bool()> condition) {
        row.condition = std::move(condition);
        return row;
    };
    rows::PageTable table;
    // Both representation rows keep empty text: clearing the cell stores an empty value, whereas
    // the symbol name of a flag model removes its effect.
    table.tabs.push_back({Caption(c::General),
                          {rows::Section(Caption(c::Definition)), NameRow(),
                           rows::Section(Caption(c::Representation)),
                           when(TextRow(Caption(c::SymbolName), e, 1021, true), symbol),
                           when(TextRow(Caption(c::PatternText), e, kPatternText, true), text)}});
    table.tabs.push_back(
        {Caption(c::Effects),
         {when(rows::Section(Caption(c::FillEffects)), symbol),
          TextRow(Caption(c::FillColor), e, 1006),
          WordRow(Caption(c::FillStyle), e, 1007, L::FillStyleLabels),
          WordRow(Caption(c::HatchStyle), e, 1008, L::HatchStyleLabels),
          when(rows::Section(Caption(c::LineEffects)), symbol),
          TextRow(Caption(c::LineColor), e, 1000),
          WordRow(Caption(c::LineStyle), e, 1001, L::LineStyleLabels),
          TextRow(Caption(c::LineWidth), e, 1002), rows::Section(Caption(c::TextEffects)),
          WordRow(Caption(c::TextAlignment), e, 1015, L::TextAlignmentLabels),
          TextRow(Caption(c::TextAngle), e, 1012), TextRow(Caption(c::TextColor), e, 1009),
          TextFontRow(kTextFont), TextRow(Caption(c::TextSize), e, 1010)}});
    table.tabs.push_back(
        {Caption(c::Others),
         {rows::Section(Caption(c::SymbolGeometry)),
          WordRow(Caption(c::PositionningMode), e, 1087, L::PositioningModeLabels),
          TextRow(Caption(c::ShiftDistance), e, 1094), TextRow(Caption(c::Spacing), e, 1089),
          TextRow(Caption(c::MaxItemsOnSegment), e, 1088),
          WordRow(Caption(c::OrientationMode), e, 1033, L::OrientationModeLabels),
          TextRow(Caption(c::Scaling), e, 1020), rows::Section(Caption(c::Vizualisation)),
          WordRow(Caption(c::ColorMode), e, 1086, L::ColorModeLabels),
          WordRow(Caption(c::DrawMode), e, 1080, L::DrawModeLabels)}});
    rows::Tab all{Caption(c::all)};
    all.all = true;
    table.tabs.push_back(std::move(all));
    SetTable(std::move(table));
}

// The type starts at 0 and stays so while no model is bound, so an unbound page counts as a symbol
// model. A type of 1109 gives true, and any other value gives false.
bool PatternModelPage::TextModel() {
    std::int32_t type = 0;
    if (Bound()) Check(effects_.Object()->GetType(&type), "Type");
    return type == kPatternText;
}

std::vector<std::u16string> PatternModelPage::OtherNames() {
    const com::Ptr<cvo::ICvWorkspace> workspace = workspace_ ? workspace_() : nullptr;
    if (!workspace) return {};
    com::Ptr<cvo::ICvPatternModels> models;
    Check(workspace->GetPatternModels(models.Put()), "PatternModels");
    // The pointer is passed on even when null, which NamesOf turns into an empty list.
    return NamesOf(models.Get());
}

void PatternModelPage::ShowPreview(std::u16string_view name) {
    if (Preview* preview = Manager().CvPreview()) preview->ShowPatternModel(name);
}

} // namespace vesk::designer::pages::models
