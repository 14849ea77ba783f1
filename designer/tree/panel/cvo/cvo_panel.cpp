/*
 * Turns the panel's row captions and cell texts into calls on the workspace object and back, and
 * gathers the names of its collections. Reading and writing an effect both start from one table
 * that ties a caption to an effect code and a kind, and the kind decides the conversion. Either
 * way the call is logged before it is made, so a failing call appears in the log too. Failed
 * results leave as exceptions through ThrowIfFailed. A value row on the test tabs needs an entry
 * in that table, or reading it throws.
 */
#include "designer/panel/cvo_panel.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "cvo/collections.h"
#include "designer/strings/caption_table.h"
#include "designer/strings/effect_combos.h"
#include "designer/strings/value_labels.h"
#include "platform/com/error_info.h"
#include "platform/com/variant.h"
#include "platform/forms/numbers.h"
#include "platform/text/utf.h"

namespace vesk::designer::panel {

// The description left by the failure wins; the name of the call is used only when there is none
// or it is empty.
void ThrowIfFailed(com::HResult hr, std::string_view call) {
    if (!com::Failed(hr)) return;
    const auto info = com::TakeErrorInfo();
    if (info && !info->description.empty())
        throw std::runtime_error(text::ToUtf8(info->description));
    throw std::runtime_error(std::string(call) + " failed");
}

namespace {

std::string Quoted(std::u16string_view value) {
    const std::string utf8 = text::ToUtf8(value);
    std::string quoted;
    quoted.reserve(utf8.size() + 2);
    quoted.append(1, '"').append(utf8).append(1, '"');
    return quoted;
}

// The getter passed in selects the collection and fixes its type. A null collection gives an empty
// list, while a null item still adds an empty name, so names[i - 1] belongs to item i.
template <typename Collection>
std::vector<std::u16string> Names(cvo::ICvWorkspace& workspace,
                                  com::HResult (cvo::ICvWorkspace::*get)(Collection**)) {
    com::Ptr<Collection> items;
    ThrowIfFailed((workspace.*get)(items.Put()), "a collection of the workspace");
    std::vector<std::u16string> names;
    if (!items) return names;
    std::int32_t count = 0;
    ThrowIfFailed(items->Count(&count), "Count");
    // Items are numbered from 1: a count of 3 asks for 1, 2 and 3, which land at 0, 1 and 2.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<typename Collection::Item> item;
        ThrowIfFailed(items->GetItem(i, item.Put()), "Item");
        std::u16string name;
        if (item) ThrowIfFailed(item->GetName(&name), "Name");
        names.push_back(std::move(name));
    }
    return names;
}

// Colour and Number read alike but are written differently: a colour as a 32-bit integer, a number
// as a double.
enum class Kind { Colour, Number, Word, Text };

struct Effect {
    CaptionId caption;
    std::int32_t code;
    Kind kind;
    // Consulted only when reading a Word; Write looks the word up without naming a list.
    LabelList words = LabelList::StatusLabels;
};

namespace c = caption;

constexpr Effect kEffects[] = {
    {c::LineColor, 1000, Kind::Colour},
    {c::FillColor, 1006, Kind::Colour},
    {c::TextColor, 1009, Kind::Colour},
    {c::LineStyle, 1001, Kind::Word, LabelList::LineStyleLabels},
    {c::LineWidth, 1002, Kind::Number},
    {c::TextSize, 1010, Kind::Number},
    {c::LinkLabelDistance, 1067, Kind::Number},
    {c::SymbolClipping, 1072, Kind::Word, LabelList::StatusLabels},
    {c::ErrorTesting, 1073, Kind::Word, LabelList::StatusLabels},
    {c::LogRecording, 1074, Kind::Word, LabelList::StatusLabels},
    {c::FitMargin, 2000, Kind::Number},
    {c::FitMarginMode, 2002, Kind::Word, LabelList::MarginModeLabels},
    {c::SymbolPath, 1076, Kind::Text},
    {c::DefaultNodeSymbol, 1078, Kind::Text},
};

// The reference points into the constant table, so it outlives the call. An unknown caption throws
// before anything is logged or called.
const Effect& EffectOf(std::u16string_view caption) {
    const CaptionTable captions;
    for (const Effect& effect : kEffects)
        if (captions(effect.caption) == caption) return effect;
    throw std::invalid_argument("no workspace effect has the caption " + Quoted(caption));
}

std::u16string NumberText(const com::Variant& value) {
    switch (value.Type()) {
    case com::VarType::R4:
    case com::VarType::R8:
        return com::RealToText(value.RealValue());
    case com::VarType::Bstr:
        return value.Text();
    // An unset value stays empty text instead of becoming a zero.
    case com::VarType::Empty:
        return {};
    default:
        return com::IntegerToText(value.IntegerValue());
    }
}

} // namespace

std::int32_t CvoPanelWorkspace::DefaultColour(std::int32_t effect) {
    com::Variant value;
    ThrowIfFailed(workspace_->GetEffect(effect, &value), "GetEffect");
    // Going through text lets a colour held as an integer, a real or a string take the same path.
    return forms::RoundToInt32(forms::Val(NumberText(value)));
}

std::vector<std::u16string> CvoPanelWorkspace::DataSourceNames() {
    return Names(*workspace_, &cvo::ICvWorkspace::GetDataSources);
}

std::vector<std::u16string> CvoPanelWorkspace::PatternModelNames() {
    return Names(*workspace_, &cvo::ICvWorkspace::GetPatternModels);
}

std::vector<std::u16string> CvoPanelWorkspace::FlagModelNames() {
    return Names(*workspace_, &cvo::ICvWorkspace::GetFlagModels);
}

std::u16string WorkspaceEffects::Read(std::u16string_view caption) {
    const Effect& effect = EffectOf(caption);
    const std::string call = "GetEffect(" + std::to_string(effect.code) + ")";
    log_.Add(call);
    com::Variant value;
    ThrowIfFailed(workspace_->GetEffect(effect.code, &value), call);
    // A text effect holding anything but a string reads as empty.
    if (effect.kind == Kind::Text) return value.Type() == com::VarType::Bstr ? value.Text() : u"";
    const std::u16string number = NumberText(value);
    if (effect.kind != Kind::Word || number.empty()) return number;
    const double read = forms::Val(number);
    // The lists are loaded on first need, before Labels is asked for one.
    if (!ValueLabelsLoaded()) LoadValueLabels();
    for (const ValueLabel& label : Labels(effect.words))
        if (label.value && *label.value == read) return label.text;
    // A number without a label is shown as its digits.
    return number;
}

// The value is converted before the log and the model are touched, so a refused one leaves no
// entry.
void WorkspaceEffects::Write(std::u16string_view caption, std::u16string_view value) {
    const Effect& effect = EffectOf(caption);
    com::Variant written;
    std::string shown;
    switch (effect.kind) {
    case Kind::Colour:
    case Kind::Number: {
        double number = 0;
        if (!com::TextToReal(value, number) || !std::isfinite(number))
            throw std::invalid_argument("Invalid Value");
        // "255" for LineColor is sent as the integer 255; "0.5" for LineWidth stays a double.
        if (effect.kind == Kind::Colour) {
            written = com::Variant(forms::RoundToInt32(number));
        } else {
            written = com::Variant(number);
        }
        // Built from the converted value, so the log shows a colour after rounding, not as typed.
        shown = text::ToUtf8(NumberText(written));
        break;
    }
    case Kind::Word: {
        const std::int16_t number = LabelToValue(value);
        written = com::Variant(static_cast<std::int32_t>(number));
        shown = std::to_string(number);
        break;
    }
    case Kind::Text:
        written = com::Variant(value);
        shown = Quoted(value);
        break;
    }
    const std::string call = "SetEffect(" + std::to_string(effect.code) + ", " + shown + ")";
    log_.Add(call);
    ThrowIfFailed(workspace_->SetEffect(effect.code, written), call);
}

// Section rows are headings without an effect behind them; their captions have no entry in
// kEffects.
std::vector<TableTab> WorkspaceTestTabs() {
    const CaptionTable captions;
    const auto row = [&](CaptionId id) { return TableRow{captions(id)}; };
    const auto section = [&](CaptionId id) { return TableRow{captions(id), true}; };
    return {
        {captions(c::General),
         {section(c::LineEffects), row(c::LineColor), row(c::LineStyle), row(c::LineWidth),
          section(c::FillEffects), row(c::FillColor), section(c::TextEffects), row(c::TextColor),
          row(c::TextSize)}},
        {captions(c::Miscellaneous),
         {row(c::LinkLabelDistance), row(c::SymbolClipping), row(c::ErrorTesting),
          row(c::LogRecording), row(c::FitMargin), row(c::FitMarginMode), row(c::SymbolPath),
          row(c::DefaultNodeSymbol)}},
    };
}

} // namespace vesk::designer::panel
