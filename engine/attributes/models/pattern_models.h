// Pattern models: their graphic entries, their text symbols and the patterns made from them.
#pragma once

#include "store/record.h"

namespace vesk {

// Graphic attribute codes a model keeps as entries, by value kind; the four colours follow the
// link when the model's colours are slaved.
bool IsPatternIntCode(int code);
bool IsPatternDoubleCode(int code);
bool IsSlaveColourCode(int code);

// A live model not being deleted.
bool IsLivePatternModel(const void* model);

// The model's entry of the code, or null.
Record* FindPatternModelEntry(Record* model, int code);
// Sets (creating it when missing) the model's entry of the code.
void SetPatternModelEntry(Record* model, int code, int i, double d);

// The model's symbol, or null.
Record* GetPatternModelSymbol(Record* model);
// Moves the model to the symbol; an unnamed symbol nothing else uses goes.
void SetPatternModelSymbol(Record* model, Record* symbol);
// A text model's symbol, built from TEXTE and the model's text entries, replacing the one it had.
void BuildPatternTextSymbol(Record* model);

// Rebuilds every pattern of the model in every space, then the shapes or states of their links:
// discontinuous models cut their links again; continuous ones mark the drawn link graphics as
// changed, and rebuild the shapes when the drawing mode changed.
void RebuildModelPatterns(Record* model, bool drawModeChanged);
// Rebuilds the shape of every graphic of every link carrying a pattern of the model.
void RebuildModelLinkShapes(Record* model);

// On every graphic of the object, the first entry of the code set on the object itself (not by
// a group or a filter effect) is withdrawn as the graphic's status allows.
void RemoveFirstDirectEntry(Record* common, int code);

// Each pattern of the model takes the model's four colours, or loses its own entry of a colour
// the model does not set.
void GiveModelColoursToPatterns(Record* model);

} // namespace vesk
