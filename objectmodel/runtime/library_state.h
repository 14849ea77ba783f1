// The library's state once started: its module folder and translated texts.
// Starting the library (registering its classes, joining its layers) is done
// above every layer; it sets this state last and clears it when it stops.
#pragma once

#include <filesystem>

namespace vesk::cvo {

// Fixes the module folder, reads the translated texts found there and marks
// the library started.
void SetLibraryStarted(const std::filesystem::path& moduleFolder);
// Drops the translated texts and the module folder; the library is stopped.
void SetLibraryStopped();

} // namespace vesk::cvo
