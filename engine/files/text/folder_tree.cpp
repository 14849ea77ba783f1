/*
 * Looks for a plain file name in a folder and then below it, depth first. Search tries the folder
 * itself, then hands each subfolder from SearchableSubfolders to itself, and the first file that
 * opens ends the walk. The caller receives that open stream.
 */
#include "files/text/path_limit.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"

#include "platform/text/path.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vesk {

namespace {

// The subfolders searched below a folder, in name order: real folders (no
// links) whose names have no extension and are not hidden.
std::vector<std::u16string> SearchableSubfolders(std::u16string_view folder) {
    const std::string osFolder = text::ToOsPath(folder);
    std::vector<std::string> found;
    if (DIR* dir = ::opendir(osFolder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.find('.') != std::string::npos) continue; // ".", "..", hidden, extension
            struct stat st {};
            const std::string path = osFolder + "/" + name;
            // lstat does not follow links, so a link back to a parent folder cannot make the
            // recursion endless.
            if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) found.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir gives no fixed order; sorting makes the same file win on each run.
    std::sort(found.begin(), found.end());
    std::vector<std::u16string> names;
    for (const std::string& name : found)
        names.push_back(text::FromUtf8(name));
    return names;
}

// A whole subtree is searched before the next sibling: with subfolders a and b, a/x/name is found
// before b/name.
TextFile* Search(std::u16string_view folder, std::u16string_view name, int mode) {
    if (!IsDirectory(folder)) return nullptr;
    std::u16string path = text::JoinPath(folder, name);
    CutPath(path);
    if (TextFile* file = OpenTextFile(path, mode)) return file;
    for (const std::u16string& sub : SearchableSubfolders(folder)) {
        std::u16string subPath = text::JoinPath(folder, sub);
        CutPath(subPath);
        if (TextFile* file = Search(subPath, name, mode)) return file;
    }
    return nullptr;
}

} // namespace

TextFile* FindFileInDirectoryTree(std::u16string_view folder, std::u16string_view name, int mode) {
    // Names come from data (symbol names): a plain file name only.
    if (name.empty() || name == u"." || name == u".." ||
        name.find_first_of(u"/\\") != std::u16string_view::npos) {
        return nullptr;
    }
    return Search(folder, name, mode);
}

// stat follows links, so the starting folder may be a link although the subfolders may not.
bool IsDirectory(std::u16string_view path) {
    if (path.empty()) return false;
    struct stat st {};
    return ::stat(text::ToOsPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace vesk
