/*
 * Translates between the file's words and their numbers through hash maps that are built from
 * constant tables on first use. A form is first turned into a word set, whose enum value picks the
 * map, and the lookup then goes by word or by number. One more map merges the line style, fill
 * style and hatch words for lookups without a set. The highlighting table ties keywords to members
 * of HighlightingAttributes.
 */
#include "files/text/parameter_file_words.h"

#include <array>
#include <unordered_map>

namespace vesk {
namespace {

struct ParameterWord {
    std::u16string_view word;
    int value;
};

// Two settings packed into one number, the first as tens and the second as units: F_BOTTOM_LEFT is
// 14, which the writer forms as 10 * 1 + 4.
constexpr ParameterWord kAlignment[] = {
    {u"F_TOP_LEFT", 12},   {u"F_HALF_LEFT", 13},   {u"F_BOTTOM_LEFT", 14},
    {u"F_TOP_CENTER", 22}, {u"F_HALF_CENTER", 23}, {u"F_BOTTOM_CENTER", 24},
    {u"F_TOP_RIGHT", 32},  {u"F_HALF_RIGHT", 33},  {u"F_BOTTOM_RIGHT", 34}};
constexpr ParameterWord kLineStyle[] = {{u"F_SOLID", 1},
                                        {u"F_DASHED", 2},
                                        {u"F_DOTTED", 3},
                                        {u"F_DASHED_DOTTED", 4},
                                        {u"F_DASH_DOT_DOT", 5}};
constexpr ParameterWord kFillStyle[] = {
    {u"F_HOLLOW", 0}, {u"F_SOLID", 1}, {u"F_HATCH", 3}, {u"F_EMPTY", 4}};
constexpr ParameterWord kHatch[] = {
    {u"F_HATCH_HORIZONTAL", 1}, {u"F_HATCH_VERTICAL", 2}, {u"F_HATCH_45", 3}, {u"F_HATCH_135", 4}};
constexpr ParameterWord kOnOff[] = {{u"F_ENABLED", 1}, {u"F_DISABLED", 0}};
constexpr ParameterWord kArrow[] = {
    {u"F_NO_ARROW", 2046}, {u"F_EXTREMITY", 2047}, {u"F_ORIGIN", 2048}, {u"F_ENDPOINTS", 2049}};
constexpr ParameterWord kVisibility[] = {{u"F_VISIBLE", 1}, {u"F_INVISIBLE", 0}};

using H = HighlightingAttributes;
// A row sets exactly one of the two member pointers: real for FileForm::Real, integer for the
// other forms. The writer tests only real and then uses integer unchecked, so a row with neither
// would break it. Row order is also the order of the lines in the saved block.
constexpr HighlightingLine kHighlighting[] = {
    {u"FLineColor", FileForm::Int, &H::lineColor, nullptr},
    {u"FLineStyle", FileForm::LineStyle, &H::lineStyle, nullptr},
    {u"FLineWidth", FileForm::Real, nullptr, &H::lineWidth},
    {u"FFillColor", FileForm::Int, &H::fillColor, nullptr},
    {u"FFillStyle", FileForm::FillStyle, &H::fillStyle, nullptr},
    {u"FHatchIndex", FileForm::Hatch, &H::hatchIndex, nullptr},
    {u"FTextColor", FileForm::Int, &H::textColor, nullptr},
    {u"FFrameVisibility", FileForm::Marker, &H::frameVisibility, nullptr},
    {u"FFrameLineColor", FileForm::Int, &H::frameLineColor, nullptr},
    {u"FFrameFillColor", FileForm::Int, &H::frameFillColor, nullptr},
    {u"FFrameLineStyle", FileForm::LineStyle, &H::frameLineStyle, nullptr},
    {u"FFrameFillStyle", FileForm::FillStyle, &H::frameFillStyle, nullptr},
    {u"FFrameHatchIndex", FileForm::Hatch, &H::frameHatchIndex, nullptr},
    {u"FFrameLineWidth", FileForm::Real, nullptr, &H::frameLineWidth},
};

// The map holds views and pointers into the array, so the array must outlive it; taking it by
// reference keeps those addresses valid. On a duplicate key the first item stays.
template <class T, std::size_t N>
auto IndexByWord(const T (&items)[N], std::u16string_view T::*key) {
    std::unordered_map<std::u16string_view, const T*> map;
    for (const T& item : items)
        map.emplace(item.*key, &item);
    return map;
}

// The order must follow the WordSet enum, because the enum value is the index: Hatch is 3 in both.
// A new set needs its place in both lists, ahead of None.
constexpr std::span<const ParameterWord> kSets[] = {kAlignment, kLineStyle, kFillStyle, kHatch,
                                                    kOnOff,     kArrow,     kVisibility};

// Both directions of every word set, built once.
struct WordIndex {
    std::array<std::unordered_map<std::u16string_view, int>, std::size(kSets)> byWord;
    std::array<std::unordered_map<int, std::u16string_view>, std::size(kSets)> byValue;
    std::unordered_map<std::u16string_view, int> styles;

    WordIndex() {
        for (std::size_t set = 0; set < std::size(kSets); ++set) {
            for (const ParameterWord& w : kSets[set]) {
                byWord[set].emplace(w.word, w.value);
                // If two words of one set shared a value, the earlier one in the table would be
                // the one written, since emplace keeps the first entry.
                byValue[set].emplace(w.value, w.word);
            }
        }
        // F_SOLID stands in both the line and the fill table. Its value is 1 in each, so the
        // ignored second emplace loses nothing; a shared word with differing values would silently
        // take that of the earlier table.
        for (auto words :
             {std::span<const ParameterWord>(kLineStyle),
              std::span<const ParameterWord>(kFillStyle), std::span<const ParameterWord>(kHatch)})
            for (const ParameterWord& w : words)
                styles.emplace(w.word, w.value);
    }
};

// A local static is built on the first call, and the language guarantees that this happens once
// even with several threads.
const WordIndex& Words() {
    static const WordIndex index;
    return index;
}

} // namespace

WordSet WordSetOf(FileForm form) {
    switch (form) {
    case FileForm::Alignment:
        return WordSet::Alignment;
    case FileForm::LineStyle:
        return WordSet::LineStyle;
    case FileForm::FillStyle:
        return WordSet::FillStyle;
    case FileForm::Hatch:
        return WordSet::Hatch;
    case FileForm::OnOff:
        return WordSet::OnOff;
    case FileForm::ArrowMode:
        return WordSet::Arrow;
    case FileForm::Marker:
        return WordSet::Visibility;
    default:
        return WordSet::None;
    }
}

std::optional<int> WordValue(WordSet set, std::u16string_view word) {
    // None has the value 7, one past the last of the seven maps, so it must not reach the index
    // below.
    if (set == WordSet::None) return std::nullopt;
    const auto& map = Words().byWord[static_cast<std::size_t>(set)];
    const auto it = map.find(word);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::u16string_view WordOf(WordSet set, int value) {
    if (set == WordSet::None) return {};
    const auto& map = Words().byValue[static_cast<std::size_t>(set)];
    const auto it = map.find(value);
    return it == map.end() ? std::u16string_view{} : it->second;
}

std::optional<int> StyleWordValue(std::u16string_view word) {
    const auto& map = Words().styles;
    const auto it = map.find(word);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

std::span<const HighlightingLine> HighlightingLines() {
    return kHighlighting;
}

const HighlightingLine* FindHighlightingLine(std::u16string_view keyword) {
    // The pointers handed out lead into the constant table, so they stay valid for the whole run.
    static const auto byKeyword = IndexByWord(kHighlighting, &HighlightingLine::keyword);
    const auto it = byKeyword.find(keyword);
    return it == byKeyword.end() ? nullptr : it->second;
}

} // namespace vesk
