/*
 * Turns object model results into plain C++ values and errors, and maps effect codes and
 * enumerated values to the words shown for them and back. A failed object model call goes through
 * Check and becomes a Refusal, while a variant that does not convert gives an empty text or
 * nullopt instead. Word and caption lookups go through Loaded, which fills the shared label tables
 * on first use, so callers need no loading step of their own. DirectEffectValueType builds on
 * DirectEffectFromLabel, and GraphicTypeSubSymbols on SubSymbolsOf.
 */
#include "model_calls.h"

#include "cvo/enums.h"
#include "designer/strings/value_labels.h"
#include "platform/com/error_info.h"
#include "platform/com/result.h"

namespace vesk::designer::pages::filter {

namespace {

const std::span<const ValueLabel> Loaded(LabelList list) {
    if (!ValueLabelsLoaded()) LoadValueLabels();
    return Labels(list);
}

// Real-valued direct effects; the symbol name is a text, every other one a whole number.
constexpr std::int32_t kRealEffects[] = {1002, 1191, 1018, 1020, 1012, 1010, 1193, 1194};

} // namespace

void Check(com::HResult hr) {
    if (!com::Failed(hr)) return;
    // The error info is taken straight after the failing call, before another COM call on the
    // thread can replace it.
    auto info = com::TakeErrorInfo();
    throw rows::Refusal(info && !info->description.empty() ? info->description : u"Unknown error");
}

std::u16string AsText(const com::Variant& value) {
    com::Variant text;
    if (com::Failed(com::ChangeType(value, com::VarType::Bstr, text))) return {};
    return text.Text();
}

// A failed conversion gives nullopt and not 0, so callers can tell a real 0 from a value that is
// no number.
std::optional<std::int32_t> AsInt(const com::Variant& value) {
    com::Variant number;
    if (com::Failed(com::ChangeType(value, com::VarType::I4, number))) return std::nullopt;
    return static_cast<std::int32_t>(number.IntegerValue());
}

std::optional<std::u16string> WordOf(LabelList list, std::int32_t value) {
    // An entry without a value compares unequal to any number, so it is skipped here without a
    // test of its own.
    for (const ValueLabel& label : Loaded(list))
        if (label.value == value) return label.text;
    return std::nullopt;
}

// A matching word whose entry has no value does not end the search; if no later entry fits, the
// word counts as unknown. The result is narrowed to 16 bits, so values in these lists must stay
// within -32768 to 32767.
std::optional<std::int16_t> ValueOfWord(LabelList list, std::u16string_view word) {
    for (const ValueLabel& label : Loaded(list))
        if (label.text == word && label.value) return static_cast<std::int16_t>(*label.value);
    return std::nullopt;
}

std::int32_t ClassOf(cvo::ICvGraphicType* type) {
    std::int32_t graphicClass = 0;
    // Need turns a null type into the "Object not found" refusal; the temporary Ptr lives until
    // the call on this line has returned.
    Check(Need(com::Ptr<cvo::ICvGraphicType>(type))->GetGraphicClass(&graphicClass));
    return graphicClass;
}

bool IsLinkClass(std::int32_t graphicClass) {
    return graphicClass == cvo::cvGraphicLink || graphicClass == cvo::cvGraphicSubLink;
}

std::optional<std::vector<std::u16string>> SubSymbolsOf(cvo::ICvWorkspace* workspace,
                                                        std::u16string_view symbol) {
    if (workspace == nullptr || symbol.empty()) return std::nullopt;
    com::Ptr<cvo::ICvSymbol> found;
    Check(workspace->GetSymbol(symbol, found.Put()));
    // A successful call that yields no object means the name is unknown, which gives nullopt. A
    // symbol that exists but has no sub-symbols gives an empty vector instead;
    // GraphicTypeSubSymbols folds both cases into an empty list.
    if (!found) return std::nullopt;
    com::Ptr<cvo::ICvSymbols> subs;
    Check(found->GetSubSymbols(subs.Put()));
    std::vector<std::u16string> names;
    for (const auto& sub : Items(subs.Get()))
        names.push_back(NameOf(sub.Get()));
    return names;
}

std::vector<std::u16string> GraphicTypeSubSymbols(cvo::ICvGraphicType* type,
                                                  cvo::ICvWorkspace* workspace) {
    const auto symbol = TextIf(type, cvo::cvGraphicTypeSymbolName);
    if (!symbol || symbol->empty()) return {};
    return SubSymbolsOf(workspace, *symbol).value_or(std::vector<std::u16string>{});
}

void RedrawAll(cvo::ICvWorkspace* workspace) {
    if (workspace == nullptr) return;
    com::Ptr<cvo::ICvDocuments> documents;
    Check(workspace->GetOpenedDocuments(documents.Put()));
    // Items collects the documents before the first redraw, so the loop does not walk the live
    // collection.
    for (const auto& document : Items(documents.Get()))
        Check(document->Redraw(1));
}

std::u16string DirectEffectLabel(std::int32_t effect) {
    for (const ValueLabel& label : Loaded(LabelList::DirectEffectLabels))
        if (label.value == effect) return label.text;
    return {};
}

std::int32_t DirectEffectFromLabel(std::u16string_view text) {
    for (const ValueLabel& label : Loaded(LabelList::DirectEffectLabels))
        if (label.text == text) return label.value.value_or(0);
    return 0;
}

// Resolves the caption to its code first. "Pattern Model" gives 1030 and so type 0, the same
// answer as an unknown caption; a caption for 1018 is found in kRealEffects and gives the float
// type; one for 1007 falls through to the integer type.
std::int32_t DirectEffectValueType(std::u16string_view label) {
    const std::int32_t effect = DirectEffectFromLabel(label);
    if (effect == 0 || effect == 1030) return 0;
    if (effect == cvo::cvDirectPropertySymbolName) return cvo::cvStringPropertyValue;
    for (std::int32_t real : kRealEffects)
        if (real == effect) return cvo::cvFloatPropertyValue;
    return cvo::cvIntegerPropertyValue;
}

// Several codes can share one list: 1007 and 1189 both give FillStyleLabels. A code missing here,
// such as 1018, gives nullopt, so a new enumerated effect needs a case.
std::optional<LabelList> EnumeratedEffectList(std::int32_t effect) {
    switch (effect) {
    case 1001:
    case 1190:
        return LabelList::LineStyleLabels;
    case 1007:
    case 1189:
        return LabelList::FillStyleLabels;
    case 1008:
    case 1192:
        return LabelList::HatchStyleLabels;
    case 1015:
        return LabelList::TextAlignmentLabels;
    case 1019:
        return LabelList::SymmetryLabels;
    case 1023:
    case 1186:
    case 1233:
        return LabelList::VisibilityLabels;
    case 1165:
        return LabelList::StatusLabels;
    default:
        return std::nullopt;
    }
}

} // namespace vesk::designer::pages::filter
