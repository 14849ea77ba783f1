#include "designer/components/preview_look.h"

#include <charconv>
#include <optional>

#include "platform/text/utf.h"
#include "vesk/vesk.h"

namespace vesk::designer {
namespace {

constexpr int kGroupKind = 1172;
constexpr int kPropertyKind = 1049;
constexpr int kDiscreteValue = 1060;
constexpr int kLowerBound = 1061;
constexpr int kUpperBound = 1062;

// A real number is not converted: a colour or kind that does not come as an integer counts as not
// answered.
std::optional<std::int32_t> Integer(const FEventParameter& v) {
    if (v.kind == 1) return v.integer;
    return std::nullopt;
}

std::optional<std::u16string> Text(const FEventParameter& v) {
    if (v.kind == 3 && v.text != nullptr) return std::u16string(v.text);
    return std::nullopt;
}

std::optional<double> Number(const FEventParameter& v) {
    if (v.kind == 1) return v.integer;
    if (v.kind == 2) return v.real;
    return std::nullopt;
}

// The symbol and colours any object answering these codes gives.
template <class Getter> void ReadColours(void* object, Getter get, PreviewLook& look) {
    // A field whose code gets no answer keeps what look already holds. LookOfFilterValue depends
    // on this to lay a filter over its type.
    FEventParameter v{};
    if (get(object, FSymbol, &v) == 1)
        if (auto name = Text(v)) look.symbol = *name;
    const std::pair<int, std::int32_t*> colours[] = {
        {FLineColor, &look.line}, {FFillColor, &look.fill}, {FTextColor, &look.textColour}};
    for (const auto& [code, into] : colours) {
        v = {};
        if (get(object, code, &v) == 1)
            if (auto n = Integer(v)) *into = *n;
    }
}

// from_chars ignores the locale but does not skip spaces, so they are handled here on both sides.
// " 2.5 " gives 2.5; "2,5" gives nothing because the comma is left over, and so does an empty
// text.
std::optional<double> ParseNumber(std::u16string_view text) {
    const std::string s = text::ToUtf8(text);
    const char* first = s.data();
    const char* last = s.data() + s.size();
    while (first != last && *first == ' ')
        ++first;
    double out = 0;
    const auto [end, error] = std::from_chars(first, last, out);
    if (error != std::errc() || first == last) return std::nullopt;
    for (const char* p = end; p != last; ++p)
        if (*p != ' ') return std::nullopt;
    return out;
}

void* PropertyNamed(void* group, std::u16string_view name) {
    FObjectList* list = FGetGroupProperties(group);
    if (list == nullptr) return nullptr;
    void* found = nullptr;
    for (FListCell* c = list->first; c != nullptr && found == nullptr; c = c->next) {
        FEventParameter v{};
        if (FGetPropertyAttribute(c->value, FObjectName, &v) == 1 && Text(v) == name)
            found = c->value;
    }
    // The list is this function's to delete, on a match or not. The property found is used after
    // that, so it has to outlive the list.
    FDeleteList(list);
    return found;
}

using FilterReader = int (*)(void*, int, FEventParameter*, int, ...);

// The entry the value falls under; 0 when none.
int FilterOf(void* property, bool discrete, std::u16string_view value) {
    // Entries are numbered from 1, which leaves 0 free to mean that none matched.
    const int count = FGetNumberOfFilters(property);
    const FilterReader read = discrete ? FGetDiscreteFilterAttribute : FGetBoundedFilterAttribute;
    const std::optional<double> number = ParseNumber(value);
    int within = 0;
    for (int n = 1; n <= count; ++n) {
        FEventParameter v{};
        read(property, n, &v, discrete ? kDiscreteValue : kLowerBound);
        if (discrete) {
            if (const auto text = Text(v); text && *text == value) return n;
            // A value spelled differently still matches by number: "2.0" finds the entry 2.
            if (const auto entry = Number(v); entry && number && *entry == *number) return n;
            continue;
        }
        FEventParameter upper{};
        read(property, n, &upper, kUpperBound);
        const auto low = Number(v);
        const auto high = Number(upper);
        if (!low || !number) continue;
        if (*low == *number) return n;
        // A range is only remembered, as a later entry may start exactly at the value. With ranges
        // 0 to 10 and 10 to 20, the value 10 first sets within to 1, then returns 2 by its lower
        // bound; 5 ends with 1. A missing upper bound leaves the range open, and of overlapping
        // ranges the first is kept.
        if (within == 0 && *low <= *number && (!high || *number <= *high)) within = n;
    }
    return within;
}

} // namespace

PreviewLook LookOfGraphicType(std::u16string_view name) {
    PreviewLook look;
    // A view need not end in a NUL, which the engine's lookup by C string needs.
    const std::u16string z(name);
    void* group = FGetObjectByName(F_GROUP_TYPE, z.c_str());
    if (group == nullptr) return look;
    ReadColours(group, FGetGroupAttribute, look);
    FEventParameter kind{};
    FGetGroupAttribute(group, kGroupKind, &kind);
    const auto k = Integer(kind);
    // A kind that could not be read is an empty optional, equal to neither type, and gives None.
    look.standIn = k == F_LINK_TYPE   ? StandIn::Link
                   : k == F_NODE_TYPE ? StandIn::Node
                                      : StandIn::None;
    return look;
}

PreviewLook LookOfFlagModel(std::u16string_view name) {
    PreviewLook look;
    const std::u16string z(name);
    void* model = FGetObjectByName(F_FLAG_MODEL_TYPE, z.c_str());
    if (model == nullptr) return look;
    ReadColours(model, FGetFlagModelAttribute, look);
    look.standIn = StandIn::Node;
    return look;
}

PreviewLook LookOfPatternModel(std::u16string_view name) {
    PreviewLook look;
    const std::u16string z(name);
    void* model = FGetObjectByName(F_PATTERN_MODEL_TYPE, z.c_str());
    if (model == nullptr) return look;
    ReadColours(model, FGetPatternModelAttribute, look);
    FEventParameter v{};
    if (FGetPatternModelAttribute(model, FText, &v) == 1)
        if (auto text = Text(v); text && !text->empty()) {
            look.text = *text;
            look.standIn = StandIn::Text;
        }
    return look;
}

PreviewLook LookOfFilterValue(std::u16string_view graphicType, std::u16string_view property,
                              std::u16string_view value) {
    // The type's look is also the answer when the property is missing, is neither discrete nor
    // bounded, or has no filter for the value.
    PreviewLook look = LookOfGraphicType(graphicType);
    const std::u16string z(graphicType);
    void* group = FGetObjectByName(F_GROUP_TYPE, z.c_str());
    void* p = group != nullptr ? PropertyNamed(group, property) : nullptr;
    if (p == nullptr) return look;
    FEventParameter kind{};
    FGetPropertyAttribute(p, kPropertyKind, &kind);
    const auto k = Integer(kind);
    if (k != F_DISCRETE && k != F_BOUNDED) return look;
    const bool discrete = k == F_DISCRETE;
    const int n = FilterOf(p, discrete, value);
    if (n == 0) return look;
    const FilterReader read = discrete ? FGetDiscreteFilterAttribute : FGetBoundedFilterAttribute;
    ReadColours(
        p,
        [read, n](void* property, int code, FEventParameter* v) {
            return read(property, n, v, FGraphicEffect, code);
        },
        look);
    return look;
}

std::string StandInSymbol(StandIn shape, std::u16string_view text) {
    std::string body;
    switch (shape) {
    case StandIn::None:
        return {};
    case StandIn::Node:
        body = "INTSTYLE SOLID;\nLINEWIDTH 2;\nCIRCLE (0,0) 1;\n";
        break;
    case StandIn::Link:
        body = "LINEWIDTH 3;\nLINE (-2,0) (2,0);\n";
        break;
    case StandIn::Text: {
        std::string quoted;
        // Clear text ends a string at a single quote, so a quote inside is doubled: it's becomes
        // 'it''s'.
        for (const char c : text::ToUtf8(text))
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        body = "LINE (-2,0) (2,0);\nCHARHEIGHT 0.8;\n";
        // The text is repeated 1.4 apart, just above the line, as a pattern repeats along a link.
        for (const char* x : {"-1.6", "-0.2", "1.2"})
            body += std::string("TEXT (") + x + ",0.3) FINAL '" + quoted + "';\n";
        break;
    }
    }
    return "BEGMF 'preview';\nMFVERSION 1;\nBEGPIC 'preview';\nBEGPICBODY;\n" + body +
           "ENDPIC;\nENDMF;\n";
}

} // namespace vesk::designer
