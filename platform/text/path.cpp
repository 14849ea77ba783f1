/*
 * Joins and checks path names and maps them to names on disk. The checks and joins work on text
 * alone, after turning "\" into "/"; only ToOsPath consults the file system. It tries the path as
 * spelled, then walks it part by part, searching a folder only for a part that is missing.
 */
#include "platform/text/path.h"

#include "platform/text/utf.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace vesk::text {

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a symbolic link whose target is gone still counts as
    // existing.
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of the folder equal to the name ignoring case; the first in
// name order when there are several. Empty when none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
    // An empty folder means the path is relative and this is its first part.
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    // A folder that can't be opened is treated like one without a match.
    if (dir == nullptr) return {};
    const std::u16string wanted = FromUtf8(name);
    std::vector<std::string> matches;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (EqualIgnoringCase(FromUtf8(candidate), wanted)) matches.push_back(candidate);
    }
    ::closedir(dir);
    if (matches.empty()) return {};
    // readdir gives no fixed order; taking the smallest name bytewise makes the choice repeatable.
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

std::u16string NormalizeSeparators(std::u16string_view path) {
    std::u16string out(path);
    std::replace(out.begin(), out.end(), u'\\', u'/');
    return out;
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string out(folder);
    if (!out.empty() && out.back() != u'/' && out.back() != u'\\') out.push_back(u'/');
    out.append(name);
    return NormalizeSeparators(out);
}

bool HasParentReference(std::u16string_view path) {
    const std::u16string normal = NormalizeSeparators(path);
    std::size_t start = 0;
    while (start <= normal.size()) {
        std::size_t end = normal.find(u'/', start);
        if (end == std::u16string::npos) end = normal.size();
        // Whole parts are compared, so "a/../b" matches but "a..b" does not.
        if (std::u16string_view(normal).substr(start, end - start) == u"..") return true;
        start = end + 1;
    }
    return false;
}

bool StaysInsideFolder(std::u16string_view name) {
    const std::u16string relative = NormalizeSeparators(name);
    // Separators are normalised first, so a leading "\" is refused like a leading "/".
    return !relative.empty() && relative.front() != u'/' && !HasParentReference(relative);
}

std::string ToOsPath(std::u16string_view path) {
    const std::string spelled = ToUtf8(NormalizeSeparators(path));
    if (spelled.empty() || Exists(spelled)) return spelled;

    // Resolve one part at a time; the separators are kept as they stand.
    std::string resolved;
    std::size_t pos = 0;
    while (pos < spelled.size()) {
        if (spelled[pos] == '/') {
            resolved.push_back('/');
            ++pos;
            continue;
        }
        std::size_t end = spelled.find('/', pos);
        if (end == std::string::npos) end = spelled.size();
        const std::string part = spelled.substr(pos, end - pos);
        // resolved is empty or ends in "/" here. For "Data/Img.png" with "data/img.png" on disk,
        // it grows from "data" to "data/" to "data/img.png".
        std::string candidate = resolved + part;
        if (part != "." && part != ".." && !Exists(candidate)) {
            const std::string match = FindIgnoringCase(resolved, part);
            // Parts already matched keep their on-disk spelling, so a new file's name lands in the
            // existing folder.
            if (match.empty()) return resolved + spelled.substr(pos);
            candidate = resolved + match;
        }
        resolved = std::move(candidate);
        pos = end;
    }
    return resolved;
}

} // namespace vesk::text
