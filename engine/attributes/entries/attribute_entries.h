// Attribute entries of an element and the value in force: which of the entries that the element,
// its filters and its groups set is the one it is drawn with and behaves by.
#pragma once

#include <cstdint>

#include "store/record.h"

namespace vesk {

// What the double reader gives when nothing sets the code: the largest finite double.
inline constexpr double kNoValueDouble = 1.7976931348623157e308;

// Symmetry values; -1 is no symmetry.
inline constexpr int kSymmetryHorizontal = 2039;
inline constexpr int kSymmetryVertical = 2040;
inline constexpr int kSymmetryCentered = 2041;

// Composing two reflections: equal ones cancel (-1), two different ones give the third.
int CombineSymmetries(int a, int b);

// Read on the element's graphic in the default space, entries in force (state 1 or 2) only.
// With own set, only the element's own entries count, and the first one wins; without it the
// first entry in list order wins, except that symmetries are composed, rotations summed and
// scalings multiplied (FXYScaling taking part in both axis scalings). -1 when none.
std::int32_t GetGraphicIntegerAttribute(Record* common, int code, bool own);
// kNoValueDouble when none; in force FRotation is 0.0 and the scalings 1.0 when none.
double GetGraphicDoubleAttribute(Record* common, int code, bool own);
// The name of the symbol of the element's first own FSymbol entry (own) or of the one its
// graphic is drawn with, the empty string for an unnamed one; null for none and for the null
// symbol.
const char16_t* GetGraphicSymbolName(Record* common, bool own);

// Replaces the element's own behaviour entry of the code (the first one no filter effect set)
// by a new one at the head of its behaviour entries. The value in force is left to the caller.
void SetOwnAttributeEntry(Record* common, int code, std::int32_t value);

// Gives the element its line, fill, text and marker colours as own entries, in that order: the
// entry's colour, else the line colour in force on the reference element, else the engine's
// default line colour. Patterns whose model follows their link's colours are given them so.
void InitDefaultColors(Record* referenceCommon, Record* common, Record* lineColorEntry);

// The property of that exact name (16-bit units, case matters) among the properties of the
// element's groups, most recent membership first, then of the default group of its kind (nodes,
// links, flags and drawings only); null when none.
Record* FindObjectPropertyByName(const char16_t* name, Record* common);

// The value of the displayed label's first detectability entry; 1 when it has none.
std::int32_t GetObjectDetectability(Record* label);

} // namespace vesk
