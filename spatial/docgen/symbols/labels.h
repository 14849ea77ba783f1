// Names made from map texts (layer names, class names, renderer values): safe as a file name
// and as a model name.
#pragma once

#include <string>
#include <string_view>

namespace vesk::spatial::docgen::symbols {

// Each unit above 255 becomes the code page's character of its low byte; controls become "0",
// and " * / : < > ? \ | become 6 4 2 3 7 8 5 1 9; a blank becomes "_" when asked. Blanks at
// either end are dropped.
std::u16string ReconstructLabel(std::u16string_view text, bool spacesToUnderscores);
// A graphic type's name: the label with blanks as "_", and "-" and "#", which the object model
// refuses in type names, as "_" too.
std::u16string TypeLabel(std::u16string_view text);
// One "_" at the end dropped: the form of a rendered value on filters, symbols and graphics.
std::u16string DropTrailingUnderscore(std::u16string text);
// A feature value as graphics and filters carry it: blanks at either end dropped, then one
// trailing "_".
std::u16string NormalizeValue(std::u16string_view text);

} // namespace vesk::spatial::docgen::symbols
