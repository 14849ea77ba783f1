/*
 * Builds the table of a property page for eight effects of a graphic type and ties it to the
 * panel. The constructor only describes rows through callbacks; Init binds the object and shows
 * the page, and from then on the rows read and write through the shared effects_. Saving runs the
 * base class first and then tells the container to refresh.
 */
#include "designer/pages/poles/pole_page.h"

#include "designer/panel/control_manager.h"

namespace vesk::designer::pages::poles {

namespace {

// The pole effects by their engine attribute codes.
enum : std::int32_t {
    kLineColor = 1000,
    kLineStyle = 1001,
    kLineWidth = 1002,
    kDetectability = 1022,
    kVisibility = 1023,
    kHighlighting = 1024,
    kPriority = 1025,
    kSelectability = 1173,
};

} // namespace

PolePage::PolePage() : RowPage(kPolePageName) {
    namespace c = caption;
    using models::TextRow;
    using models::WordRow;
    // The rows reach effects_ through this callback on each use, so a table built once serves
    // whatever Init binds later.
    const models::EffectsOf e = [this]() -> models::Effects& { return effects_; };
    const auto bound = [this] { return Bound(); };
    rows::PageTable table;
    table.tabs.push_back(
        {Caption(c::Effects),
         {rows::Section(Caption(c::LineEffects)), TextRow(Caption(c::LineColor), e, kLineColor),
          WordRow(Caption(c::LineStyle), e, kLineStyle, LabelList::LineStyleLabels),
          TextRow(Caption(c::LineWidth), e, kLineWidth)},
         {},
         bound});
    table.tabs.push_back(
        {Caption(c::Others),
         {rows::Section(Caption(c::Vizualisation)),
          WordRow(Caption(c::Highlighting), e, kHighlighting, LabelList::HighlightingLabels),
          TextRow(Caption(c::Priority), e, kPriority),
          WordRow(Caption(c::Visibility), e, kVisibility, LabelList::VisibilityLabels),
          rows::Section(Caption(c::InteractiveBehavior)),
          WordRow(Caption(c::Detectability), e, kDetectability, LabelList::DetectabilityLabels),
          WordRow(Caption(c::Selectability), e, kSelectability, LabelList::SelectabilityLabels)},
         {},
         bound});
    rows::Tab all{Caption(c::all), {}, {}, bound};
    all.all = true;
    table.tabs.push_back(std::move(all));
    SetTable(std::move(table));
}

void PolePage::Init(panel::IContainer& container, com::Ptr<cvo::ICvGraphicType> graphicType,
                    std::u16string flagModel) {
    // Binding comes before Show because the tabs depend on Bound() and their rows read effects_.
    effects_.Bind(std::move(graphicType), std::move(flagModel));
    Show(container);
}

// The generic entry carries one object, so the flag model is left empty.
void PolePage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    Init(container, args.first.As<cvo::ICvGraphicType>(), {});
}

void PolePage::Save() {
    if (!Bound()) return;
    // A refused value leaves here: the window's opener is not redisplayed.
    RowPage::Save();
    // In a PoleWindow this ignores the text and makes the caller display itself again.
    Container().Refresh(u"");
}

} // namespace vesk::designer::pages::poles
