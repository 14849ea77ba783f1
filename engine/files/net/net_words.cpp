/*
 * Holds the vocabulary of the saved net files as three constant tables and looks entries up by
 * code or by value. A caller passes an attribute or state code and gets the row that says which
 * keyword and which kind of value go on the line; where the value is a word, it then asks for that
 * word by set and value. The rows are constexpr and the views point at literals, so what the
 * functions return needs no release and stays valid while the program runs. Two of the tables
 * depend on the order of their rows.
 */
#include "files/net/net_words.h"

#include <algorithm>

namespace vesk {

namespace {

// WordOfValue needs a value to occur once within its set, which holds for the named sets: 22 in
// Alignment gives only F_TOP_CENTER. In None the values 1 and 0 repeat, so a search there for 1
// would stop at F_DETECTABLE whatever state was meant; state words are therefore taken from
// kStateLines when writing.
constexpr ValueWord kValueWords[] = {
    {u"F_NO_ARROW", ValueWords::Arrow, 2046},        {u"F_EXTREMITY", ValueWords::Arrow, 2047},
    {u"F_ORIGIN", ValueWords::Arrow, 2048},          {u"F_ENDPOINTS", ValueWords::Arrow, 2049},
    {u"F_LABEL_PORT", ValueWords::PortType, 2026},   {u"F_LINK_PORT", ValueWords::PortType, 2027},
    {u"F_POLE_PORT", ValueWords::PortType, 2028},    {u"F_TOP_LEFT", ValueWords::Alignment, 12},
    {u"F_HALF_LEFT", ValueWords::Alignment, 13},     {u"F_BOTTOM_LEFT", ValueWords::Alignment, 14},
    {u"F_TOP_CENTER", ValueWords::Alignment, 22},    {u"F_HALF_CENTER", ValueWords::Alignment, 23},
    {u"F_BOTTOM_CENTER", ValueWords::Alignment, 24}, {u"F_TOP_RIGHT", ValueWords::Alignment, 32},
    {u"F_HALF_RIGHT", ValueWords::Alignment, 33},    {u"F_BOTTOM_RIGHT", ValueWords::Alignment, 34},
    {u"F_HORIZONTAL", ValueWords::Symmetry, 2039},   {u"F_VERTICAL", ValueWords::Symmetry, 2040},
    {u"F_CENTERED", ValueWords::Symmetry, 2041},     {u"F_VISIBLE", ValueWords::Visibility, 1},
    {u"F_INVISIBLE", ValueWords::Visibility, 0},     {u"F_RELATIVE", ValueWords::Placement, 2084},
    {u"F_ABSOLUTE", ValueWords::Placement, 2085},    {u"F_NAME", ValueWords::KeyType, 2082},
    {u"F_NUMBER", ValueWords::KeyType, 2083},        {u"F_DETECTABLE", ValueWords::None, 1},
    {u"F_UNDETECTABLE", ValueWords::None, 0},        {u"F_HIGHLIGHTED", ValueWords::None, 1},
    {u"F_NOT_HIGHLIGHTED", ValueWords::None, 0},     {u"F_SELECTABLE", ValueWords::None, 1},
    {u"F_UNSELECTABLE", ValueWords::None, 0},        {u"F_MOVABLE", ValueWords::None, 1},
    {u"F_UNMOVABLE", ValueWords::None, 0},           {u"F_RESIZABLE", ValueWords::None, 1},
    {u"F_UNRESIZABLE", ValueWords::None, 0},
};

// The codes are not in ascending order (1025 comes after 1175), because the order here is the
// order of the lines in the file. WriteObjectStates has room for eight rows; a ninth would be
// dropped there without notice unless that limit is raised too.
constexpr StateLine kStateLines[] = {
    {1022, u"FDetectability", u"F_DETECTABLE", u"F_UNDETECTABLE"},
    {1023, u"FVisibility", u"F_VISIBLE", u"F_INVISIBLE"},
    {1024, u"FHighlighting", u"F_HIGHLIGHTED", u"F_NOT_HIGHLIGHTED"},
    {1173, u"FSelectability", u"F_SELECTABLE", u"F_UNSELECTABLE"},
    {1174, u"FMobility", u"F_MOVABLE", u"F_UNMOVABLE"},
    {1175, u"FResizing", u"F_RESIZABLE", u"F_UNRESIZABLE"},
    {1025, u"FPriority", u"", u""},
};

using F = LineForm;
using W = ValueWords;
// Rows must stay in ascending order of code, since FindGraphicLine searches by halves; a new row
// goes in at its place, not at the end. The prefix repeats the keyword with its tabs, two after
// some of the shorter keywords, and the value is written straight after it. The last column
// matters only for the form Words.
constexpr GraphicLine kGraphicLines[] = {
    {1000, u"FLineColor", u"\tFLineColor\t", F::Int, W::None},
    {1001, u"FLineStyle", u"\tFLineStyle\t", F::Int, W::None},
    {1002, u"FLineWidth", u"\tFLineWidth\t", F::Real, W::None},
    {1003, u"FMarkerColor", u"\tFMarkerColor\t", F::Int, W::None},
    {1004, u"FMarkerStyle", u"\tFMarkerStyle\t", F::Int, W::None},
    {1005, u"FMarkerSize", u"\tFMarkerSize\t", F::Real, W::None},
    {1006, u"FFillColor", u"\tFFillColor\t", F::Int, W::None},
    {1007, u"FFillStyle", u"\tFFillStyle\t", F::Int, W::None},
    {1008, u"FHatchIndex", u"\tFHatchIndex\t", F::Int, W::None},
    {1009, u"FTextColor", u"\tFTextColor\t", F::Int, W::None},
    {1010, u"FTextSize", u"\tFTextSize\t", F::Real, W::None},
    {1011, u"FTextFont", u"\tFTextFont\t", F::Int, W::None},
    {1012, u"FTextAngle", u"\tFTextAngle\t", F::Real, W::None},
    {1013, u"FTextPrecision", u"\tFTextPrecision\t", F::Int, W::None},
    {1014, u"FCharExpansion", u"\tFCharExpansion\t", F::Real, W::None},
    {1015, u"FTextAlignment", u"\tFTextAlignment\t", F::Words, W::Alignment},
    {1016, u"FCharSpacing", u"\tFCharSpacing\t", F::Real, W::None},
    {1017, u"FTextPath", u"\tFTextPath\t", F::Int, W::None},
    {1018, u"FRotation", u"\tFRotation\t\t", F::Real, W::None},
    {1019, u"FSymmetry", u"\tFSymmetry\t\t", F::Words, W::Symmetry},
    {1020, u"FXYScaling", u"\tFXYScaling\t", F::Real, W::None},
    {1021, u"FSymbol", u"\tFSymbol\t\t", F::Symbol, W::None},
    {1126, u"FSeparator", u"\tFSeparator\t", F::Char, W::None},
    {1127, u"FInterlineSpacing", u"\tFInterlineSpacing\t", F::Real, W::None},
    {1186, u"FFrameVisibility", u"\tFFrameVisibility\t", F::Words, W::Visibility},
    {1187, u"FFrameFillColor", u"\tFFrameFillColor\t", F::Int, W::None},
    {1188, u"FFrameLineColor", u"\tFFrameLineColor\t", F::Int, W::None},
    {1189, u"FFrameFillStyle", u"\tFFrameFillStyle\t", F::Int, W::None},
    {1190, u"FFrameLineStyle", u"\tFFrameLineStyle\t", F::Int, W::None},
    {1191, u"FFrameLineWidth", u"\tFFrameLineWidth\t", F::Real, W::None},
    {1192, u"FFrameHatchIndex", u"\tFFrameHatchIndex\t", F::Int, W::None},
    {1193, u"FXScaling", u"\tFXScaling\t", F::Real, W::None},
    {1194, u"FYScaling", u"\tFYScaling\t", F::Real, W::None},
};

} // namespace

std::span<const ValueWord> AllValueWords() {
    return kValueWords;
}

// A value the set does not hold gives an empty view, which the line writers take as a sign to
// leave the line out.
std::u16string_view WordOfValue(ValueWords set, int value) {
    for (const ValueWord& w : kValueWords)
        if (w.set == set && w.value == value) return w.word;
    return {};
}

std::span<const StateLine> StateLines() {
    return kStateLines;
}

// A plain walk, as the rows stand in writing order and cannot be searched by halves.
const StateLine* FindStateLine(int code) {
    for (const StateLine& s : kStateLines)
        if (s.code == code) return &s;
    return nullptr;
}

std::span<const GraphicLine> GraphicLines() {
    return kGraphicLines;
}

const GraphicLine* FindGraphicLine(int code) {
    // The search stops at the first row whose code is not below the one asked for, which need not
    // be a match: 1022 lands on the row of 1126, and 1195 on the end. Hence both tests in the
    // return.
    const auto it = std::lower_bound(std::begin(kGraphicLines), std::end(kGraphicLines), code,
                                     [](const GraphicLine& l, int c) { return l.code < c; });
    return it != std::end(kGraphicLines) && it->code == code ? it : nullptr;
}

} // namespace vesk
