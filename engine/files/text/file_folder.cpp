/*
 * Holds the engine file folder in one static string, empty until set, which callers read by
 * reference.
 */
#include "files/text/saved_files.h"

namespace vesk {

namespace {

std::u16string& Folder() {
    static std::u16string folder;
    return folder;
}

} // namespace

void SetEngineFileFolder(std::u16string_view folder) {
    Folder() = folder;
}

const std::u16string& GetEngineFileFolder() {
    return Folder();
}

} // namespace vesk
