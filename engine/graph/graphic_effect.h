// Graphic effects of objects: the chain of effect entries on each graphic that sets one
// attribute code (colour, width, angle, symbol, pattern model...) to a value. The object's own
// (direct) entries sit at the head of the chain, group entries at its tail; filter entries are
// skipped by both searches.
#pragma once

#include <cstdint>

#include "store/record.h"

namespace vesk {

// Value kinds of the effect operations.
inline constexpr int kEffectInt = 1;
inline constexpr int kEffectDouble = 2;
inline constexpr int kEffectRecord = 6; // a symbol (FSymbol) or a pattern model (FPatternModel)

struct EffectValue {
    std::int32_t i = 0;
    double d = 0;
    Record* record = nullptr;
};

// Writes a direct effect onto every graphic of the object by its status: a drawn graphic keeps
// the replaced entry pending removal and takes the new one pending; a graphic not on screen
// loses the old entry at once and takes the new one in force.
void SetObjectGraphicEffect(Record* common, int code, int kind, const EffectValue& value);

// The same on the named subsymbol of the named symbol (kind 1 integer, else double).
void SetObjectSubsymbolEffect(Record* common, const char16_t* symbolName,
                              const char16_t* subsymbolName, int code, int kind,
                              const EffectValue& value);

// Applies a group effect (EFFCLASSE) to every graphic of the object. 0 when a group of higher
// priority already sets the code, 1 when every graphic was handled.
int ApplyGroupEffectToObject(Record* common, Record* groupEffect);

// Sets an attribute entry of a vector image (FONDPLAN); its graphic status is left alone.
void SetVectorImageEffect(Record* image, int code, int kind, const EffectValue& value);

} // namespace vesk
