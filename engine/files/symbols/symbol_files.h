// Finding the file of a symbol by its name.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

struct TextFile;

// Opens "<name><extension>" for reading in the symbol folder, or for a plain name in the first
// subfolder below it that holds it. A name that would leave the folder opens nothing. `path` is
// the name tried.
TextFile* OpenSymbolFile(std::u16string_view name, std::u16string_view extension,
                         std::u16string& path);

} // namespace vesk
