/*
 * Edits the effects of a sub-symbol whose owner is either a graphic type or a property filter, and
 * keeps a preview in step with them. The constructor describes the rows as callbacks over
 * effects_, and Init binds the owner and its kind before showing the page. Display and Save both
 * end in RefreshPreview, which draws the owner in the preview and then redraws the open documents.
 */
#include "designer/pages/poles/subgraphic_page.h"

#include "cvo/document.h"
#include "designer/panel/control_manager.h"

namespace vesk::designer::pages::poles {

namespace {

// The sub-symbol effects by their engine attribute codes.
enum : std::int32_t {
    kSubLineColor = 1000,
    kSubLineStyle = 1001,
    kSubLineWidth = 1002,
    kFillColor = 1006,
    kFillStyle = 1007,
    kHatchStyle = 1008,
    kTextColor = 1009,
    kTextSize = 1010,
    kTextFont = 1011,
    kTextAngle = 1012,
    kTextAlignment = 1015,
    kRotation = 1018,
    kSymmetry = 1019,
    kScaling = 1020,
    kSubVisibility = 1023,
    kXScaling = 1193,
    kYScaling = 1194,
};
constexpr std::int32_t kBoundedFilterType = 2061;
constexpr std::int32_t kBoundedLowerValue = 1061;
constexpr std::int32_t kDiscreteValue = 1060;
constexpr std::int32_t kRedrawAll = 1;

} // namespace

SubGraphicPage::SubGraphicPage(std::function<com::Ptr<cvo::ICvWorkspace>()> workspace)
    : RowPage(kSubGraphicPageName), workspace_(std::move(workspace)) {
    namespace c = caption;
    using models::TextRow;
    using models::WordRow;
    const models::EffectsOf e = [this]() -> models::Effects& { return effects_; };
    const auto bound = [this] { return Bound(); };
    // The font list is fetched from the manager on each use, since no container has been given to
    // the page yet at construction.
    const auto fonts = [this] { return Manager().CvFont(); };

    // Symmetry shows its stored number; a chosen word is written as its value, and
    // "NoSymmetry" takes the sub-symbol's own symmetry away.
    rows::Row symmetry = TextRow(Caption(c::Symmetry), e, kSymmetry);
    // The row keeps its text display but borrows the save callback of a temporary word row.
    // Choosing the NoSymmetry caption passes an empty string to that callback; other text reaches
    // it unchanged.
    symmetry.save =
        [this, word = WordRow(Caption(c::Symmetry), e, kSymmetry, LabelList::SymmetryLabels).save](
            const std::u16string& text) -> rows::CellText {
        return word(text == Caption(caption::NoSymmetry) ? std::u16string() : text);
    };

    rows::PageTable table;
    table.tabs.push_back(
        {Caption(c::Effects),
         {rows::Section(Caption(c::LineEffects)), TextRow(Caption(c::LineColor), e, kSubLineColor),
          WordRow(Caption(c::LineStyle), e, kSubLineStyle, LabelList::LineStyleLabels),
          TextRow(Caption(c::LineWidth), e, kSubLineWidth), rows::Section(Caption(c::FillEffects)),
          TextRow(Caption(c::FillColor), e, kFillColor),
          WordRow(Caption(c::FillStyle), e, kFillStyle, LabelList::FillStyleLabels),
          WordRow(Caption(c::HatchStyle), e, kHatchStyle, LabelList::HatchStyleLabels),
          rows::Section(Caption(c::TextEffects)),
          WordRow(Caption(c::TextAlignment), e, kTextAlignment, LabelList::TextAlignmentLabels),
          TextRow(Caption(c::TextAngle), e, kTextAngle),
          TextRow(Caption(c::TextColor), e, kTextColor),
          models::FontRow(Caption(c::TextFont), e, kTextFont, fonts),
          TextRow(Caption(c::TextSize), e, kTextSize)},
         {},
         bound});
    table.tabs.push_back(
        {Caption(c::Others),
         {rows::Section(Caption(c::SymbolGeometry)), TextRow(Caption(c::Scaling), e, kScaling),
          TextRow(Caption(c::XScaling), e, kXScaling), TextRow(Caption(c::YScaling), e, kYScaling),
          std::move(symmetry), TextRow(Caption(c::Rotation), e, kRotation),
          rows::Section(Caption(c::Vizualisation)),
          WordRow(Caption(c::Visibility), e, kSubVisibility, LabelList::VisibilityLabels)},
         {},
         bound});
    rows::Tab all{Caption(c::all), {}, {}, bound};
    all.all = true;
    table.tabs.push_back(std::move(all));
    // The font row's "..." opens the font picker.
    for (rows::Tab& tab : table.tabs)
        for (rows::Row& row : tab.rows)
            if (row.caption == Caption(c::TextFont))
                row.extension = [this](int) { Manager().EditFont(); };
    // The table is handed over only after the font row has its extension, because the move leaves
    // nothing here to amend.
    SetTable(std::move(table));
}

void SubGraphicPage::Init(panel::IContainer& container, com::Ptr<com::IUnknown> owner,
                          std::u16string subSymbol, OwnerKind kind) {
    // The owner and its kind are set before Show, since displaying the page already calls
    // RefreshPreview, which chooses its branch by kind_.
    effects_.Bind(std::move(owner), std::move(subSymbol));
    kind_ = kind;
    Show(container);
}

// The generic entry has no sub-symbol name or owner kind to offer, so it passes an empty name and
// treats the object as a graphic type.
void SubGraphicPage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    Init(container, args.first, {}, OwnerKind::GraphicType);
}

void SubGraphicPage::Display() {
    RowPage::Display();
    // An unbound page has no owner to preview, so the refresh is skipped.
    if (Bound()) RefreshPreview();
}

void SubGraphicPage::Save() {
    if (!Bound()) return;
    RowPage::Save();
    // Reached only when the base save returns normally; a save that throws leaves the preview and
    // the documents as they were.
    RefreshPreview();
}

// Does two independent jobs: it shows the owner in the preview when there is one, and it redraws
// the opened documents. A missing preview therefore does not stop the redraw, whereas a failed
// model call goes through Check and can end the refresh early.
void SubGraphicPage::RefreshPreview() {
    Preview* preview = Manager().CvPreview();
    if (kind_ == OwnerKind::GraphicType && effects_.GraphicType() != nullptr) {
        std::u16string name;
        models::Check(effects_.GraphicType()->GetName(&name), "Name");
        if (preview != nullptr) preview->ShowGraphicType(name);
    } else if (kind_ == OwnerKind::PropertyFilter && effects_.Filter() != nullptr) {
        cvo::ICvPropertyFilter& filter = *effects_.Filter();
        std::int32_t type = 0;
        models::Check(filter.GetType(&type), "Type");
        // The filter's type decides which effect supplies the sample value: type 2061 reads effect
        // 1061, its lower bound, and another type reads 1060.
        const std::int32_t effect =
            type == kBoundedFilterType ? kBoundedLowerValue : kDiscreteValue;
        // A filter without a value yet is previewed with the empty value.
        std::u16string value;
        // The effect is read only after IsEffectSet reports non-zero, so an unset one leaves the
        // value empty.
        std::int16_t set = 0;
        models::Check(filter.IsEffectSet(effect, &set), "IsEffectSet");
        if (set != 0) {
            com::Variant v;
            models::Check(filter.GetEffect(effect, &v), "GetEffect");
            value = models::ValueText(v);
        }
        com::Ptr<cvo::ICvProperty> property;
        models::Check(filter.GetProperty(property.Put()), "Property");
        if (property) {
            // This pointer hides the integer of the same name above; the filter's type is no
            // longer needed at this point.
            com::Ptr<cvo::ICvGraphicType> type;
            models::Check(property->GetGraphicType(type.Put()), "GraphicType");
            std::u16string typeName, propertyName;
            // A property without a graphic type still reaches the preview, with an empty type
            // name.
            if (type) models::Check(type->GetName(&typeName), "Name");
            models::Check(property->GetName(&propertyName), "Name");
            if (preview != nullptr) preview->ShowFilterValue(typeName, propertyName, value);
        }
    }
    // The workspace source is optional, and it may also return null; in both cases the redraw is
    // skipped.
    if (!workspace_) return;
    const com::Ptr<cvo::ICvWorkspace> workspace = workspace_();
    if (!workspace) return;
    com::Ptr<cvo::ICvDocuments> documents;
    models::Check(workspace->GetOpenedDocuments(documents.Put()), "OpenedDocuments");
    if (!documents) return;
    std::int32_t count = 0;
    models::Check(documents->Count(&count), "Count");
    // Items are numbered from 1: with a count of 3 the loop asks for 1, 2 and 3. A null item is
    // passed over.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvDocument> document;
        models::Check(documents->GetItem(i, document.Put()), "Item");
        if (document) models::Check(document->Redraw(kRedrawAll), "Redraw");
    }
}

} // namespace vesk::designer::pages::poles
