/*
 * Opens and deletes engine files by name. With an extension, the name is placed in the folder
 * GetEngineFileFolder returns and may not climb out of it; without one, it is taken as a path just
 * as it stands. Either way CutPath is applied before the path reaches the file system.
 */
#include "files/text/path_limit.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"

#include "platform/text/path.h"

#include <unistd.h>

namespace vesk {

namespace {

bool EndsWithSeparator(std::u16string_view folder) {
    return !folder.empty() && (folder.back() == u'/' || folder.back() == u'\\');
}

} // namespace

TextFile* OpenEngineFile(std::u16string& nameBuffer, std::u16string_view name,
                         const char16_t* extension, int mode, SavedFileNames* names,
                         SavedFileStreams* files) {
    nameBuffer.assign(name);
    std::u16string path;
    if (extension != nullptr) {
        nameBuffer.append(extension);
        // The name is placed in the engine file folder and must stay inside it.
        if (text::HasParentReference(nameBuffer)) return nullptr;
        // An empty folder adds nothing, so the name is then relative to the current directory.
        const std::u16string& folder = GetEngineFileFolder();
        if (!folder.empty()) {
            path = folder;
            if (!EndsWithSeparator(folder)) path.push_back(u'/');
        }
        path.append(nameBuffer);
    } else {
        path.assign(name);
    }
    CutPath(path);
    TextFile* file = OpenTextFile(path, mode);
    if (file == nullptr) return nullptr;
    // Both lists grow at the front, so entry 0 is the newest and they stay in step when both are
    // given.
    if (names != nullptr) names->insert(names->begin(), nameBuffer);
    if (files != nullptr) files->insert(files->begin(), file);
    return file;
}

void DeleteSavedFile(std::u16string_view name) {
    if (text::HasParentReference(name)) return;
    std::u16string path = GetEngineFileFolder();
    if (!path.empty()) path.push_back(u'/');
    path.append(name);
    CutPath(path);
    // unlink, not remove: a saved file is never a folder.
    ::unlink(text::ToOsPath(path).c_str());
}

} // namespace vesk
