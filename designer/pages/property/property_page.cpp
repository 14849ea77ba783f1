/*
 * Shows and edits one property of a graphic type: its definition, effects, attribute association
 * and filters. The constructor builds a single row table whose callbacks read property_ when they
 * run, so Init can change the property without rebuilding the table. Ordinary tabs go through the
 * base class, while the Filters tab is drawn here as a grid of its own, and its row selection
 * feeds currentFilter_ and the preview. Changes to the name or attribute are reported to the
 * container, and changing a direct property's effect replaces the property object itself.
 */
#include "property_page.h"

#include <algorithm>
#include <utility>

#include "cvo/enums.h"
#include "designer/components/preview.h"
#include "designer/pages/filter/model_calls.h"
#include "designer/panel/control_manager.h"
#include "designer/strings/caption_table.h"
#include "designer/strings/effect_combos.h"

namespace vesk::designer::pages::property {

namespace {

namespace C = caption;
using namespace filter;
using panel::Editor;
using rows::CellText;
using rows::Row;
using rows::Section;

std::u16string Text(CaptionId id) {
    return CaptionTable()(id);
}

// Case-insensitive, as the object model compares property names at creation.
bool SameName(std::u16string_view a, std::u16string_view b) {
    // Only A to Z are folded, so accented letters compare by their exact code.
    const auto lower = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

} // namespace

PropertyPage::PropertyPage(const PageContext& context)
    : rows::RowPage(u"InfoProperty"), context_(context) {
    // The table is built before any property is known; its callbacks capture the page and look the
    // property up when called.
    SetTable(BuildTable());
}

PropertyPage::~PropertyPage() = default;

void PropertyPage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    currentFilter_ = 1;
    // Without a first argument property_ becomes null, and InitTab then clears the tab strip
    // instead of building tabs.
    property_ = args.first ? args.first.As<cvo::ICvProperty>() : nullptr;
    Show(container);
}

std::int32_t PropertyPage::Type() {
    std::int32_t type = 0;
    Check(Need(property_)->GetType(&type));
    return type;
}

cvo::ICvGraphicType* PropertyPage::GraphicType() {
    com::Ptr<cvo::ICvGraphicType> type;
    Check(Need(property_)->GetGraphicType(type.Put()));
    return Need(type);
}

std::int32_t PropertyPage::GraphicClass() {
    return ClassOf(GraphicType());
}

// Returns 0 for a missing property, for one without the filtered interface, and for types other
// than discrete and bounded. The Filters tab relies on this, as it appears only from a count of 1.
int PropertyPage::FilterCount() {
    const auto filtered = property_ ? property_.As<cvo::ICvFilteredProperty>() : nullptr;
    std::int32_t type = 0;
    if (!filtered) return 0;
    Check(property_->GetType(&type));
    if (type != cvo::cvDiscretePropertyType && type != cvo::cvBoundedPropertyType) return 0;
    std::int32_t count = 0;
    Check(filtered->GetFilterCount(&count));
    return count;
}

std::u16string PropertyPage::SelectedKey() {
    return Manager().tabStrip.SelectedKey();
}

std::u16string PropertyPage::AttributeName() {
    com::Ptr<cvo::ICvAttribute> attribute;
    Check(property_->GetAssociatedAttribute(attribute.Put()));
    return attribute ? NameOf(attribute.Get()) : std::u16string();
}

// Joins the name and the associated attribute for the container: "Flow" with attribute "RATE"
// gives "Flow - (RATE)", and without an attribute just "Flow".
std::u16string PropertyPage::TreeLabel() {
    const std::u16string name = NameOf(property_.Get());
    const std::u16string attribute = AttributeName();
    return attribute.empty() ? name : name + u" - (" + attribute + u")";
}

// ---- tabs ----------------------------------------------------------------------------------

void PropertyPage::InitTab(std::u16string_view tabKey) {
    if (!property_) {
        if (HasContainer()) Manager().tabStrip.Clear();
        return;
    }
    const std::int32_t type = Type();
    // Only discrete and bounded properties take filters, so only they bring up the Add button.
    // Delete merely gets its caption here; Display and DisplayFilters decide whether it is
    // visible.
    if (type == cvo::cvDiscretePropertyType || type == cvo::cvBoundedPropertyType) {
        panel::IContainer& host = Container();
        if (forms::Button* add = host.BtnAdd()) {
            add->SetCaption(Text(C::AddFilter));
            add->SetVisible(true);
        }
        if (forms::Button* del = host.BtnDelete()) del->SetCaption(Text(C::DeleteFilter));
        // The selection starts on the last filter, or at 0 when there is none, which
        // RefreshPreview treats as no filter.
        currentFilter_ = FilterCount();
    }
    rows::RowPage::InitTab(tabKey);
}

// Describes the tabs and rows as data plus callbacks. Conditions, values and saves run later
// against the current property, so nothing here may read property_ directly while the table is
// being built.
rows::PageTable PropertyPage::BuildTable() {
    const auto isDirect = [this] { return Type() == cvo::cvDirectPropertyType; };
    const auto notDirect = [this] { return Type() != cvo::cvDirectPropertyType; };
    const auto linkClass = [this] { return IsLinkClass(GraphicClass()); };
    const auto text = [this](CaptionId caption, std::int32_t effect) {
        Row row;
        row.caption = Text(caption);
        row.value = [this, effect] { return TextIf(Need(property_), effect); };
        // Empty text removes the effect rather than storing an empty string; other text is written
        // as typed for the model to accept or reject.
        row.save = [this, effect](const std::u16string& t) -> CellText {
            if (t.empty())
                Check(property_->RemoveEffect(effect));
            else
                Check(property_->SetEffect(effect, com::Variant(t)));
            return t;
        };
        return row;
    };
    const auto word = [this](CaptionId caption, std::int32_t effect, LabelList list) {
        Row row;
        row.caption = Text(caption);
        row.value = [this, effect, list] { return WordIf(Need(property_), effect, list); };
        row.save = [this, effect, list](const std::u16string& t) -> CellText {
            if (t.empty()) {
                Check(property_->RemoveEffect(effect));
                return t;
            }
            // The word is translated before the model is touched, so an unknown one is refused
            // with the property unchanged.
            const auto value = ValueOfWord(list, t);
            if (!value) throw rows::Refusal(Text(C::InvalidValue));
            Check(property_->SetEffect(effect, com::Variant::Integer(com::VarType::I2, *value)));
            return t;
        };
        return row;
    };
    // Turns a row into one edited with the combo box. The fill callback runs each time the editor
    // is prepared, so the choices match the property of that moment.
    const auto list = [this](Row row, std::function<void(forms::ComboBox&)> fill) {
        row.source = Editor::CmbList;
        row.prepare = [this, fill](int) {
            fill(Manager().cmbList);
            Manager().MoveCmbList();
            return Editor::CmbList;
        };
        return row;
    };

    // General
    std::vector<Row> general;
    general.push_back(Section(Text(C::Definition)));
    {
        Row name;
        name.caption = Text(C::name);
        name.value = [this] { return std::optional(NameOf(Need(property_))); };
        name.save = [this](const std::u16string& t) { return Rename(t); };
        general.push_back(std::move(name));
    }
    {
        Row type;
        type.caption = Text(C::GraphicTypeName);
        type.value = [this] { return std::optional(NameOf(GraphicType())); };
        general.push_back(std::move(type));
    }
    {
        Row mode = word(C::LabelDisplayMode, 1047, LabelList::LabelDisplayModeLabels);
        mode.condition = notDirect;
        mode = list(std::move(mode), [this](forms::ComboBox& box) {
            const std::int32_t type = Type();
            // The choices depend on the type: a property without filters gets the list that leaves
            // the filter name out.
            const bool filtered =
                type == cvo::cvDiscretePropertyType || type == cvo::cvBoundedPropertyType;
            FillEffectCombo(filtered ? u"LabelDisplayMode" : u"LabelDisplayModeWithoutFilterName",
                            box, false);
        });
        general.push_back(std::move(mode));
    }
    {
        Row kind;
        kind.caption = Text(C::PropertyType);
        kind.value = [this]() -> std::optional<std::u16string> {
            switch (Type()) {
            case cvo::cvDiscretePropertyType:
                return Text(C::discreteproperty);
            case cvo::cvBoundedPropertyType:
                return Text(C::boundedproperty);
            case cvo::cvTextualPropertyType:
                return Text(C::TextualProperty);
            case cvo::cvDirectPropertyType:
                return Text(C::DirectProperty);
            default:
                return std::u16string();
            }
        };
        general.push_back(std::move(kind));
    }
    {
        Row effect;
        effect.caption = Text(C::GraphicEffect);
        effect.condition = isDirect;
        effect.value = [this]() -> std::optional<std::u16string> {
            std::int32_t code = 0;
            // Need is applied to the property and again to the interface, since a property may
            // lack the direct one.
            Check(Need(Need(property_) ? property_.As<cvo::ICvDirectProperty>() : nullptr)
                      ->GetGraphicEffect(&code));
            return DirectEffectLabel(code);
        };
        effect.save = [this](const std::u16string& t) { return ChangeGraphicEffect(t); };
        effect = list(std::move(effect), [this](forms::ComboBox& box) {
            // The choices for a link differ from those of other graphic classes, so the class is
            // looked up when the list opens.
            FillDirectEffectCombo(box, GraphicClass() == cvo::cvGraphicLink);
        });
        general.push_back(std::move(effect));
    }
    {
        Row valueType;
        valueType.caption = Text(C::valueType);
        valueType.condition = notDirect;
        valueType.value = [this] {
            return WordIf(Need(property_), 1048, LabelList::PropertyValueTypeLabels);
        };
        general.push_back(std::move(valueType));
    }
    {
        Row flag;
        flag.caption = Text(C::DisplayFlagModel);
        // The row is hidden for drawings and for direct properties; both conditions must let it
        // through.
        flag.condition = [this] {
            return GraphicClass() != cvo::cvGraphicDrawing && Type() != cvo::cvDirectPropertyType;
        };
        flag.value = [this]() -> std::optional<std::u16string> {
            com::Ptr<cvo::ICvFlagModel> model;
            Check(Need(property_)->GetDisplayFlagModel(model.Put()));
            return model ? NameOf(model.Get()) : std::u16string();
        };
        flag.save = [this](const std::u16string& t) -> CellText {
            // Empty text leaves this pointer null, and passing null to the model below clears the
            // reference.
            com::Ptr<cvo::ICvFlagModel> model;
            if (!t.empty()) {
                const com::Ptr<cvo::ICvWorkspace> workspace =
                    context_.workspace ? context_.workspace() : nullptr;
                Check(Need(workspace)->GetFlagModel(t, model.Put()));
                // An unknown name shows a message and returns nothing, so the stored model stays;
                // this path does not throw a refusal as the other rows do.
                if (!model) {
                    ShowMessage(Text(C::IncorrectName));
                    return std::nullopt;
                }
            }
            Check(property_->PutRefDisplayFlagModel(model.Get()));
            return t;
        };
        general.push_back(std::move(flag));
    }
    {
        Row status;
        status.caption = Text(C::status);
        status.condition = [this] { return Type() != cvo::cvTextualPropertyType; };
        status.value = [this] { return WordIf(Need(property_), 1046, LabelList::StatusLabels); };
        status.save = [this](const std::u16string& t) -> CellText {
            if (t.empty()) {
                // Removing a status that is not set is skipped and reported as no change.
                if (!IsSet(property_.Get(), 1046)) return std::nullopt;
                Check(property_->RemoveEffect(1046));
                return t;
            }
            // Disabled keeps the initial 0 and Enabled sets 1. Text matching neither caption is
            // refused before anything is written.
            std::int32_t value = 0;
            if (t == Text(C::Enabled))
                value = 1;
            else if (t != Text(C::Disabled))
                throw rows::Refusal(Text(C::InvalidValue));
            Check(property_->SetEffect(1046, com::Variant(value)));
            return t;
        };
        general.push_back(std::move(status));
    }
    general.push_back(Section(Text(C::AAttribute)));
    {
        Row attribute;
        attribute.caption = Text(C::AttributeName);
        attribute.value = [this] { return std::optional(AttributeName()); };
        attribute.save = [this](const std::u16string& t) { return Associate(t); };
        // Offers the attributes of the graphic type and then those of its ancestors, in the order
        // they are found. A name that occurs in several of them is listed once, compared exactly.
        attribute = list(std::move(attribute), [this](forms::ComboBox& box) {
            box.Clear();
            std::vector<std::u16string> names;
            const auto add = [&](cvo::ICvElementType* type) {
                com::Ptr<cvo::ICvAttributes> attributes;
                Check(type->GetAttributes(attributes.Put()));
                for (const auto& a : Items(attributes.Get())) {
                    std::u16string n = NameOf(a.Get());
                    if (std::ranges::find(names, n) == names.end()) names.push_back(std::move(n));
                }
            };
            cvo::ICvGraphicType* type = GraphicType();
            add(type);
            com::Ptr<cvo::ICvGraphicTypes> ancestors;
            Check(type->GetAncestors(ancestors.Put()));
            for (const auto& ancestor : Items(ancestors.Get()))
                add(ancestor.Get());
            for (const std::u16string& n : names)
                box.AddItem(n);
            // The empty entry goes in at the top; choosing it makes Associate drop the
            // association.
            box.AddItem(u"", 0);
        });
        general.push_back(std::move(attribute));
    }
    {
        Row legend = Section(Text(C::Legend));
        // Only the heading is tied to this condition; the two legend rows that follow have none
        // and stay available for direct properties.
        legend.condition = notDirect;
        general.push_back(std::move(legend));
    }
    {
        Row notes = text(C::LegendNotes, 1185);
        // The notes are edited in the Unicode text box instead of the row's default editor.
        notes.source = Editor::TxtUnicode;
        general.push_back(std::move(notes));
    }
    general.push_back(word(C::LegendVisibility, 1233, LabelList::VisibilityLabels));

    // Effects
    std::vector<Row> effects;
    effects.push_back(Section(Text(C::TextEffects)));
    effects.push_back(word(C::TextAlignment, 1015, LabelList::TextAlignmentLabels));
    effects.push_back(text(C::TextAngle, 1012));
    effects.push_back(text(C::TextBackgroundColor, 1232));
    effects.push_back(text(C::TextColor, 1009));
    {
        Row font;
        font.caption = Text(C::TextFont);
        // The effect stores a font number and the cell shows the matching name. With no effect or
        // no font list there is no value; a value that does not convert to a number is looked up
        // as 0.
        font.value = [this]() -> std::optional<std::u16string> {
            const auto value = EffectIf(Need(property_), 1011);
            panel::FontList* fonts = Manager().CvFont();
            if (!value || fonts == nullptr) return std::nullopt;
            return fonts->FontName(AsInt(*value).value_or(0));
        };
        font.save = [this](const std::u16string& t) -> CellText {
            if (t.empty()) {
                if (IsSet(property_.Get(), 1011)) Check(property_->RemoveEffect(1011));
                return t;
            }
            panel::FontList* fonts = Manager().CvFont();
            // A missing font list gives -1, the same as a failed lookup for this check, so both
            // are refused. Index 0 is a valid font.
            const std::int32_t number = fonts != nullptr ? fonts->FontIndex(t) : -1;
            if (number < 0) throw rows::Refusal(Text(C::InvalidValue));
            Check(property_->SetEffect(1011, com::Variant::Integer(com::VarType::I2, number)));
            return t;
        };
        font.extension = [this](int) { Manager().EditFont(); };
        effects.push_back(std::move(font));
    }
    effects.push_back(text(C::TextSeparator, 1126));
    effects.push_back(text(C::TextSize, 1010));
    effects.push_back(text(C::InterlineSpacing, 1127));
    effects.push_back(text(C::LabelPort, 1106));

    // Others
    std::vector<Row> others;
    // Replaces only the caption and the value callback, so the row keeps its save behaviour. A
    // stored -1 appears as an empty cell, while a stored 3 appears as "3".
    const auto unlessMinusOne = [this](CaptionId caption, std::int32_t effect, Row row) {
        row.caption = Text(caption);
        row.value = [this, effect]() -> std::optional<std::u16string> {
            const auto value = EffectIf(Need(property_), effect);
            if (!value) return std::nullopt;
            if (AsInt(*value) == -1) return std::u16string();
            return AsText(*value);
        };
        return row;
    };
    others.push_back(unlessMinusOne(C::DecimalPrecision, 1053, text(C::DecimalPrecision, 1053)));
    others.push_back(unlessMinusOne(C::StringLength, 1052, text(C::StringLength, 1052)));
    {
        Row placement = word(C::LabelPlacement, 1054, LabelList::LabelPlacementLabels);
        // The label position rows make sense only for link classes, so this row and the two after
        // it share the condition.
        placement.condition = linkClass;
        others.push_back(std::move(placement));
    }
    {
        Row absolute = text(C::LabelAbsolutePosition, -1227);
        absolute.condition = linkClass;
        others.push_back(std::move(absolute));
        Row relative = text(C::LabelRelativePosition, 1227);
        relative.condition = linkClass;
        others.push_back(std::move(relative));
    }

    rows::PageTable table;
    // A direct property has no Effects and Others tabs: their rows show on its All tab.
    std::vector<Row> allOwn;
    // The copies have to be taken before both groups are moved into their tabs below; afterwards
    // the vectors could no longer be relied on. Section headings are left out.
    for (const auto* group : {&effects, &others})
        for (const Row& row : *group) {
            if (row.section) continue;
            Row copy = row;
            const auto condition = row.condition;
            // The copy appears for direct properties only and still honours the row's own
            // condition, where a missing one counts as true. Label placement on a direct property
            // therefore shows only if its graphic type is a link.
            copy.condition = [isDirect, condition] {
                return isDirect() && (!condition || condition());
            };
            allOwn.push_back(std::move(copy));
        }
    table.tabs.push_back({.caption = Text(C::General), .rows = std::move(general)});
    table.tabs.push_back(
        {.caption = Text(C::Effects), .rows = std::move(effects), .condition = notDirect});
    table.tabs.push_back(
        {.caption = Text(C::Others), .rows = std::move(others), .condition = notDirect});
    // This tab has no rows because DisplayFilters fills the grid itself. It exists while there is
    // at least one filter and is kept out of the All tab.
    table.tabs.push_back({.caption = Text(C::Filters),
                          .condition = [this] { return FilterCount() >= 1; },
                          .inAll = false});
    table.tabs.push_back({.caption = Text(C::all), .rows = std::move(allOwn), .all = true});
    return table;
}

// ---- saving rules --------------------------------------------------------------------------

std::optional<std::u16string> PropertyPage::Rename(const std::u16string& t) {
    const std::u16string current = NameOf(property_.Get());
    // Returning nothing for the same name skips both the clash check and the refresh.
    if (t == current) return std::nullopt;
    if (t.empty()) throw rows::Refusal(Text(C::ThePropertyMustHaveAName));
    com::Ptr<cvo::ICvProperties> properties;
    Check(GraphicType()->GetProperties(properties.Put()));
    // The list includes the property itself, hence the second comparison. Changing "flow" to
    // "Flow" meets only itself and passes; changing it to "LEVEL" while "Level" exists is refused.
    for (const auto& other : Items(properties.Get())) {
        const std::u16string name = NameOf(other.Get());
        // A case-only change of the property's own name is no clash.
        if (SameName(name, t) && !SameName(name, current))
            throw rows::Refusal(Text(C::ThisNameAlreadyExists));
    }
    Check(property_->PutName(t));
    // The container's label contains the name, so it gets the new one once the model has accepted
    // it.
    Container().Refresh(TreeLabel());
    return t;
}

std::optional<std::u16string> PropertyPage::Associate(const std::u16string& t) {
    const std::u16string old = AttributeName();
    if (t == old) return std::nullopt;
    cvo::ICvGraphicType* type = GraphicType();
    const std::u16string name = NameOf(property_.Get());
    // The old association is removed before the new one is tried, which is why a failure below has
    // to put it back. Empty text stops after this step.
    if (!old.empty()) Check(type->DissociateProperty(name));
    if (!t.empty()) {
        // The result is kept instead of passed to Check, because the old association must be
        // restored before an exception leaves.
        const com::HResult hr = type->AssociateProperty(property_.Get(), t);
        if (com::Failed(hr)) {
            // The old association comes back: a refused attribute loses nothing.
            auto info = com::TakeErrorInfo();
            if (!old.empty()) (void)type->AssociateProperty(property_.Get(), old);
            // The first error was saved above; whatever the restoring call left behind is taken
            // and dropped, so that the message shown belongs to the refused attribute.
            com::TakeErrorInfo();
            // The model's own description is preferred, and the fixed text serves when there is
            // none.
            throw rows::Refusal(info ? info->description : std::u16string(u"Attribute not found"));
        }
    }
    Container().Refresh(TreeLabel());
    return t;
}

// Changes the effect by replacing the property: the old one is renamed, a new one is created under
// its name, the attribute is associated again, and the old one is deleted last. property_ switches
// over only when all of this has succeeded.
std::optional<std::u16string> PropertyPage::ChangeGraphicEffect(const std::u16string& t) {
    std::int32_t current = 0;
    Check(Need(Need(property_) ? property_.As<cvo::ICvDirectProperty>() : nullptr)
              ->GetGraphicEffect(&current));
    const std::int32_t effect = DirectEffectFromLabel(t);
    // Zero stands for a label with no known effect, and it is refused before the model is changed.
    if (effect == 0) throw rows::Refusal(Text(C::InvalidValue));
    // The same effect again would make the property anew and wipe its settings for nothing.
    if (effect == current) return std::nullopt;

    cvo::ICvGraphicType* type = GraphicType();
    // This second reference keeps the old property reachable for the rollback and for its
    // deletion.
    const com::Ptr<cvo::ICvProperty> old = property_;
    const std::u16string name = NameOf(old.Get());
    // The attribute is read now, since the association is removed further down and has to be given
    // to the new property or back to the old one.
    const std::u16string attribute = AttributeName();
    // The new property has only what a new property has, and the association. The old one
    // steps aside under a free name and goes only once the new one is made: a failure on the
    // way removes the new one and gives the old one its name and association back.
    std::u16string aside;
    com::Ptr<cvo::ICvProperties> properties;
    Check(type->GetProperties(properties.Put()));
    std::vector<std::u16string> taken;
    for (const auto& p : Items(properties.Get()))
        taken.push_back(NameOf(p.Get()));
    // Numbers are tried from 1 until a name is free: for "Flow" with "FlowOld1" taken, the result
    // is "FlowOld2". The comparison ignores case, as the clash check in Rename does.
    for (int n = 1; aside.empty(); ++n) {
        std::u16string candidate = name;
        for (char c : "Old" + std::to_string(n))
            candidate += static_cast<char16_t>(c);
        if (std::ranges::none_of(taken, [&](const auto& x) { return SameName(x, candidate); }))
            aside = candidate;
    }
    // Dissociation works by name, so it has to happen before the property is renamed.
    if (!attribute.empty()) Check(type->DissociateProperty(name));
    Check(old->PutName(aside));
    com::Ptr<cvo::ICvProperty> made;
    try {
        Check(type->CreateProperty(name, cvo::cvDirectPropertyType, DirectEffectValueType(t),
                                   effect, made.Put()));
        if (!attribute.empty()) Check(type->AssociateProperty(made.Get(), attribute));
        // The deletion stays inside the try block, so its failure also removes the new property
        // and restores the old one.
        Check(old->Delete());
    } catch (...) {
        // The new property goes first because it occupies the name that the old one takes back;
        // the association follows, once that name is in place. Results are ignored here so that
        // the original error is the one rethrown.
        if (made) (void)made->Delete();
        (void)old->PutName(name);
        if (!attribute.empty()) (void)type->AssociateProperty(old.Get(), attribute);
        throw;
    }
    property_ = made;
    // Every other cell still shows the old property: a stale "Disabled" would also make the
    // same choice on the new one change nothing.
    Display();
    return t;
}

// ---- display -------------------------------------------------------------------------------

void PropertyPage::Display() {
    // Delete is hidden on every display and shown again by DisplayFilters, so it does not linger
    // after leaving the Filters tab.
    if (property_ && HasContainer())
        if (forms::Button* del = Container().BtnDelete()) del->SetVisible(false);
    rows::RowPage::Display();
    if (!property_) return;
    // The base class has no rows for this tab, so the filter grid is drawn after it. The grid is
    // made visible here because DisplayFilters hides it while filling.
    if (SelectedKey() == Text(C::Filters)) {
        DisplayFilters();
        Manager().tabStrip.SetVisible(true);
        Manager().grid.SetVisible(true);
        Container().Resize();
    }
    RefreshPreview();
}

void PropertyPage::DisplayFilters() {
    panel::ControlManager& m = Manager();
    // The count is taken anew because filters may have been added or deleted since the last
    // display.
    currentFilter_ = FilterCount();
    if (forms::Button* del = Container().BtnDelete()) del->SetVisible(true);
    const std::int32_t type = Type();
    const bool bounded = type == cvo::cvBoundedPropertyType;
    if (type != cvo::cvDiscretePropertyType && !bounded) return;
    struct Line {
        std::u16string number, name, first, second;
    };
    std::vector<Line> lines;
    // Takes the common filter interface, so the bounded and discrete branches share it. Unset
    // limits or values become empty cells.
    const auto add = [&](cvo::ICvPropertyFilter* f) {
        std::int32_t number = 0;
        Check(f->GetNumber(&number));
        Line line{.number = AsText(com::Variant(number)), .name = NameOf(f)};
        // Effect 1061 supplies the first value of a bounded filter and 1060 that of a discrete
        // one; only bounded filters have a second value, from 1062.
        line.first = TextIf(f, bounded ? 1061 : 1060).value_or(u"");
        if (bounded) line.second = TextIf(f, 1062).value_or(u"");
        lines.push_back(std::move(line));
    };
    // Both collections are copied into plain lines first, so the grid code below does not depend
    // on the filter type.
    if (bounded) {
        com::Ptr<cvo::ICvBoundedFilters> filters;
        Check(property_.As<cvo::ICvBoundedProperty>()->GetFilters(filters.Put()));
        for (const auto& f : Items(filters.Get()))
            add(f.Get());
    } else {
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        Check(property_.As<cvo::ICvDiscreteProperty>()->GetFilters(filters.Put()));
        for (const auto& f : Items(filters.Get()))
            add(f.Get());
    }
    const int cols = bounded ? 4 : 3;
    // One row is added for the header: two bounded filters give a grid of 3 rows by 4 columns, two
    // discrete ones 3 by 3.
    const int rowsCount = static_cast<int>(lines.size()) + 1;
    m.ResetGrid(1, cols, 1, 1);
    m.grid.SetVisible(false);
    m.grid.SetRows(rowsCount);
    m.grid.SetCols(cols);
    m.grid.SetFixedCols(1);
    m.grid.SetFixedRows(1);
    // The array always holds four captions, but the loop stops at the column count, so a discrete
    // property never shows the upper value.
    const std::u16string header[] = {Text(C::Number), Text(C::name),
                                     Text(bounded ? C::LowerValue : C::Value), Text(C::UpperValue)};
    for (int c = 0; c < cols; ++c)
        m.grid.SetTextMatrix(0, c, header[c]);
    for (int r = 1; r < rowsCount; ++r) {
        // Grid row 1 holds the first filter, hence the offset. RefreshPreview depends on this
        // order when it uses a row as a filter position.
        const Line& line = lines[static_cast<std::size_t>(r - 1)];
        m.grid.SetTextMatrix(r, 0, line.number);
        m.grid.SetTextMatrix(r, 1, line.name);
        m.grid.SetTextMatrix(r, 2, line.first);
        if (bounded) m.grid.SetTextMatrix(r, 3, line.second);
    }
    // Bold and alignment apply to the current cell, so each cell has to be selected before it is
    // formatted.
    for (int r = 0; r < rowsCount; ++r)
        for (int c = 0; c < cols; ++c) {
            m.grid.SetRow(r);
            m.grid.SetCol(c);
            m.grid.SetCellFontBold(c == 0 || r == 0);
            m.grid.SetCellAlignment(forms::kAlignLeftCenter);
        }
    // The formatting loop ends on the last cell, so the selection is moved back to the first
    // filter, or to the header when there are none.
    m.grid.SetRow(rowsCount > 1 ? 1 : 0);
    m.grid.SetCol(1);
}

// Shows the property with a sample value in the preview and redraws through the workspace. A
// direct property has no such sample: its picture and frame are hidden and the method stops there.
void PropertyPage::RefreshPreview() {
    panel::ControlManager& m = Manager();
    Preview* preview = m.CvPreview();
    if (preview == nullptr) return;
    const std::int32_t type = Type();
    if (type == cvo::cvDirectPropertyType) {
        if (m.PicturePreview() != nullptr) m.PicturePreview()->SetVisible(false);
        if (m.Frame() != nullptr) m.Frame()->SetVisible(false);
        return;
    }
    const bool textual = type == cvo::cvTextualPropertyType;
    // The sample is "test" for textual properties and "0" for others, unless the selected filter
    // supplies a value.
    std::u16string value(textual ? u"test" : u"0");
    if (!textual) {
        // On the Filters tab the selected grid row is the filter's position. Row 0, the header,
        // fails the range check below and leaves the sample at "0".
        if (SelectedKey() == Text(C::Filters)) currentFilter_ = m.grid.RowSel();
        if (currentFilter_ >= 1 && currentFilter_ <= FilterCount()) {
            const bool bounded = type == cvo::cvBoundedPropertyType;
            com::Ptr<cvo::ICvPropertyFilter> f;
            if (bounded) {
                com::Ptr<cvo::ICvBoundedFilters> filters;
                Check(property_.As<cvo::ICvBoundedProperty>()->GetFilters(filters.Put()));
                com::Ptr<cvo::ICvBoundedFilter> item;
                // The item is fetched by position in the collection, not by the filter number
                // shown in column 0.
                Check(filters->GetItem(currentFilter_, item.Put()));
                f = item;
            } else {
                com::Ptr<cvo::ICvDiscreteFilters> filters;
                Check(property_.As<cvo::ICvDiscreteProperty>()->GetFilters(filters.Put()));
                com::Ptr<cvo::ICvDiscreteFilter> item;
                Check(filters->GetItem(currentFilter_, item.Put()));
                f = item;
            }
            if (f)
                if (auto text = TextIf(f.Get(), bounded ? 1061 : 1060)) value = *text;
        }
    }
    preview->ShowFilterValue(NameOf(GraphicType()), NameOf(property_.Get()), value);
    if (m.PicturePreview() != nullptr) m.PicturePreview()->SetVisible(true);
    if (m.Frame() != nullptr) m.Frame()->SetVisible(true);
    // The workspace source is optional, so a null pointer may be passed on here.
    RedrawAll(context_.workspace ? context_.workspace().Get() : nullptr);
}

// ---- editing -------------------------------------------------------------------------------

void PropertyPage::Save() {
    if (!property_) return;
    // The cell is saved first, so the preview drawn at the end shows the new value.
    rows::RowPage::Save();
    Manager().SavePictureColor();
    RefreshPreview();
}

panel::Editor PropertyPage::SetEdtControl(int row) {
    if (!property_) return Editor::None;
    // Selecting a row can select another filter, so the preview is refreshed before an editor is
    // chosen.
    RefreshPreview();
    panel::ControlManager& m = Manager();
    if (SelectedKey() == Text(C::Filters)) {
        // Filter cells are not edited in place: a data row only gets the extension button, which
        // opens the filter's window, and no editor is returned.
        if (row > 0 && row < m.grid.Rows()) m.MoveBtnExt();
        return Editor::None;
    }
    return rows::RowPage::SetEdtControl(row);
}

void PropertyPage::clickOnExtBtn(int row) {
    if (!property_) return;
    panel::ControlManager& m = Manager();
    if (SelectedKey() != Text(C::Filters)) {
        rows::RowPage::clickOnExtBtn(row);
        return;
    }
    if (row <= 0 || row >= m.grid.Rows()) return;
    // Column 0 holds the filter number. A cell that does not convert to a number ends the click
    // without opening anything.
    const auto number = AsInt(com::Variant(m.grid.TextMatrix(row, 0)));
    if (!number) return;
    // The column is remembered because the filter window may lead to the grid being drawn again,
    // which moves the selection.
    const int col = m.grid.ColSel();
    OpenFilter(*number);
    // The property and the row are checked again, since either may have gone while the window was
    // open.
    if (!property_ || row >= m.grid.Rows()) return;
    m.grid.SetCol(col);
    m.grid.SetRow(row);
    m.grid.SetTopRow(row);
    RefreshPreview();
}

void PropertyPage::OpenFilter(std::int32_t number) {
    com::Ptr<cvo::ICvPropertyFilter> found;
    // A generic lambda, because the two filter collections have different types. It searches by
    // number and runs through the whole collection, so a repeated number would yield the last
    // match.
    const auto match = [&](const auto& filters) {
        for (const auto& f : Items(filters.Get())) {
            std::int32_t n = 0;
            Check(f->GetNumber(&n));
            if (n == number) found = f;
        }
    };
    if (Type() == cvo::cvBoundedPropertyType) {
        com::Ptr<cvo::ICvBoundedFilters> filters;
        Check(property_.As<cvo::ICvBoundedProperty>()->GetFilters(filters.Put()));
        match(filters);
    } else {
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        Check(property_.As<cvo::ICvDiscreteProperty>()->GetFilters(filters.Put()));
        match(filters);
    }
    // A number no filter carries opens nothing: there is nothing to edit.
    if (!found || !context_.showFilterWindow) return;
    panel::ControlManager& m = Manager();
    // The window is created on first use and kept, so the workspace, fonts and symbols taken from
    // the manager at that time stay with it for later filters.
    if (!window_)
        window_ = std::make_unique<FilterEffectWindow>(FilterEffectWindow::Services{
            .filter =
                FilterServices{
                    .workspace = context_.workspace,
                    .checkDiscrete = context_.checkDiscreteFilter,
                    .checkBounded = context_.checkBoundedFilter,
                    .openSubGraphicWindow = context_.openSubGraphicWindow,
                    .openAddPatternModel = context_.openAddPatternModel,
                    .modelDialogs = context_.modelDialogs,
                },
            .application = &context_.application,
            .panelWorkspace = m.CvWorkspace(),
            .fonts = m.CvFont(),
            .symbols = m.Symbols(),
        });
    // Both fields receive the same filter whatever its type; they are set on each opening because
    // the window is reused.
    window_->DiscreteF = found;
    window_->BoundedF = found;
    window_->PropertyF = property_;
    // The window gets this page as its parent, and both fields must be set before it is shown.
    window_->ParentInfo = this;
    context_.showFilterWindow(*window_);
}

void PropertyPage::ClickOnAdd() {
    if (!property_) return;
    const std::int32_t type = Type();
    if (type == cvo::cvDiscretePropertyType || type == cvo::cvBoundedPropertyType) {
        // A callback for adding filters takes precedence, and the model dialogs are used only
        // without one. With neither, nothing is added but the tabs are still rebuilt.
        if (context_.openAddFilter) {
            context_.openAddFilter(Container(), property_);
        } else if (context_.modelDialogs != nullptr) {
            panel::AddFilterRequest request;
            // The request marks a discrete property with 2 and a bounded one with 1.
            request.elements = type == cvo::cvDiscretePropertyType ? 2 : 1;
            request.property = property_;
            context_.modelDialogs->AddFilter(request);
        }
    }
    // The tabs are rebuilt and not merely redisplayed, because a first filter makes the Filters
    // tab appear.
    InitTab(Text(C::Filters));
}

void PropertyPage::ClickOnDelete() {
    if (!property_) return;
    panel::ControlManager& m = Manager();
    // Only a filter row of the Filters tab names a filter to delete.
    if (SelectedKey() != Text(C::Filters)) return;
    const int row = m.grid.RowSel();
    // Row 0 is the header, so a valid selection starts at 1.
    if (row <= 0 || row >= m.grid.Rows()) return;
    const auto number = AsInt(com::Variant(m.grid.TextMatrix(row, 0)));
    const auto filtered = property_.As<cvo::ICvFilteredProperty>();
    if (!number || !filtered) return;
    // Deletion goes by the number read from the grid, which need not equal the row's position.
    Check(filtered->DeleteFilter(*number));
    currentFilter_ = FilterCount();
    // While filters remain, the grid is only redrawn. After the last one the Filters tab no longer
    // meets its condition, so the tabs are rebuilt without asking for a particular one.
    if (currentFilter_ > 0)
        Display();
    else
        InitTab(u"");
    RefreshPreview();
}

} // namespace vesk::designer::pages::property
