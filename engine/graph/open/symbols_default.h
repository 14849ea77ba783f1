// The symbols every open engine holds (the default symbol "NULL", the character symbols #0 to
// #255 and the arrow "VeskArrow"), finding symbols by name, and loading a symbol by name.
#pragma once

#include <string>
#include <string_view>

#include "store/record.h"

namespace vesk {

inline constexpr std::u16string_view kDefaultSymbolName = u"NULL";
inline constexpr std::u16string_view kArrowSymbolName = u"VeskArrow";

// A new FIGURINE of that name, known to FindSymbolByName. Any code that creates a named symbol,
// or renames one, goes through it (or RegisterSymbolName) so that the lookup stays true.
Record* CreateNamedSymbol(std::u16string_view name);
// Gives a symbol its (new) name and makes the lookup find it under that name.
void RegisterSymbolName(Record* symbol, std::u16string_view name);

// The newest live symbol registered under that name, or null.
Record* FindSymbolByName(std::u16string_view name);
// Forgets every name (the engine closes; the symbols are deleted with the store).
void ForgetSymbolNames();

// The engine's default symbol "NULL": a circle of radius about 0.14 in a 0.2 square.
Record* CreateDefaultSymbol();
// The default symbol of the open engine, null while closed.
Record* GetEngineDefaultSymbol();

// The symbol "#c" that draws the character of code c (0 to 255) with eight label ports round it.
Record* BuildCharacterSymbol(int code);
// The arrow "VeskArrow": an upward arrow drawn as a filled polygon and its outline.
Record* BuildDefaultArrowSymbol();

// The path of a symbol file (name plus extension) in the symbol folder; false, and no path, for
// an absolute name or one with a ".." part, which would leave that folder.
bool SymbolFilePath(std::u16string_view name, std::u16string_view extension, std::u16string& out);

// The symbol of that name (files/symbols/symbol_loading.cpp): null or empty gives the default
// symbol; one already in memory is returned; otherwise it is read from "<name>.CGM", then
// "<name>.cgm", in the symbol folder or below it, with the subsymbols it draws. A missing file
// (error 1, argument checking on) or an invalid one (error 2) gives the default symbol. Never
// null while the engine is open.
Record* LoadSymbol(const char16_t* name);
// Fills the existing symbol from the file of its own name, then the subsymbols it draws.
void LoadSymbolContents(Record* symbol);

} // namespace vesk
