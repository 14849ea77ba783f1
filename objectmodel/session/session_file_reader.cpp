/*
 * Reads a session file into a SessionFileContent: the version, the entries of [FILES], the lines
 * of [CONNECTIONS], and the other sections as text that a save can write back. ReadSessionFile
 * goes over the file twice, first for its opening logical line, then for its sections. Both passes
 * take their lines from ReadLogicalLine and share one FileReadState, whose error flag stops the
 * section loop and decides the answer.
 */
#include "platform/text/path.h"
#include "session/session_file.h"
#include "session/split.h"
#include "session/unicode_file.h"

#include <climits>

namespace vesk::objectmodel {
namespace {

bool StartsIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           text::EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool IsHeader(std::u16string_view line) {
    return line.starts_with(u'[');
}

bool IsEnd(std::u16string_view line) {
    return text::EqualIgnoringCase(line, u"END");
}

bool EndsSection(std::u16string_view line, const FileReadState& state) {
    return IsHeader(line) || IsEnd(line) || state.error;
}

// The text after the first "=", or the whole line without one.
std::u16string_view ValueOf(std::u16string_view line) {
    const std::size_t equal = line.find(u'=');
    return equal == line.npos ? line : line.substr(equal + 1);
}

// The decimal integer after the first "=", blanks skipped; 0 without digits.
int VersionOf(std::u16string_view line) {
    // A first line that names no version counts as the current version, while "VERSION" without
    // "=" counts as 0.
    if (!StartsIgnoringCase(line, u"VERSION")) return kSessionFileVersion;
    const std::size_t equal = line.find(u'=');
    if (equal == line.npos) return 0;
    std::u16string_view digits = TrimLeadingBlanks(line.substr(equal + 1));
    const bool negative = digits.starts_with(u'-');
    if (negative || digits.starts_with(u'+')) digits.remove_prefix(1);
    long long value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') break;
        // Capped at every digit, so a long number cannot overflow: 99999999999 ends as INT_MAX.
        value = std::min<long long>(value * 10 + (c - u'0'), INT_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

void ApplyFilesEntry(std::u16string_view line, SessionFileContent& content) {
    const struct {
        std::u16string_view key;
        std::u16string SessionFileContent::*field;
    } keys[] = {
        {u"PAR", &SessionFileContent::parameterFile},
        {u"CTX", &SessionFileContent::contextFile},
        {u"MDL", &SessionFileContent::modelFile},
    };
    for (const auto& k : keys) {
        // Only the start of the line is compared, so "PAR = x" matches; its value keeps the blank
        // after "=", which ReadSessionFile trims later.
        if (StartsIgnoringCase(line, k.key)) {
            content.*k.field = ValueOf(line);
            return;
        }
    }
}

// The folder part of a session file name: before the last "\" when there is
// one after the first character, else before the last "/".
std::u16string FolderOf(std::u16string_view name) {
    for (char16_t separator : {u'\\', u'/'}) {
        const std::size_t last = name.rfind(separator);
        // The separator is not part of the folder: "a/b/c" gives "a/b", and "/c" gives the empty
        // text.
        if (last != name.npos && last > 0) return std::u16string(name.substr(0, last));
    }
    return {};
}

void ReadSections(UnicodeFile& file, SessionFileContent& content, FileReadState& state) {
    state.lineNumber = 0;
    std::u16string line;
    while (!IsEnd(line) && !state.error) {
        // The header that ended the previous section is still in line and must not be read over.
        // Because the line is required, a file that stops before END sets state.error.
        if (!IsHeader(line) && !ReadLogicalLine(file, state, line, true)) break;
        if (text::EqualIgnoringCase(line, u"[FILES]")) {
            while (ReadLogicalLine(file, state, line, true) && !EndsSection(line, state))
                ApplyFilesEntry(line, content);
        } else if (text::EqualIgnoringCase(line, u"[CONNECTIONS]")) {
            while (ReadLogicalLine(file, state, line, true) && !EndsSection(line, state))
                content.connectionLines.push_back(line);
        } else if (IsHeader(line)) {
            content.otherSections += u"\n" + line + u"\n";
            // A "NULL" line is kept as such: the section is not ours to change.
            while (ReadLogicalLine(file, state, line, true) && !EndsSection(line, state))
                content.otherSections += (line.empty() ? u"NULL" : line) + u"\n";
        }
    }
}

} // namespace

// An empty name gives empty content and true. The error flag is not cleared here, so the caller
// must pass a fresh state. A file that cannot be opened throws FileException from the UnicodeFile
// constructor.
bool ReadSessionFile(std::u16string_view name, SessionFileContent& content, FileReadState& state) {
    content = {};
    if (name.empty()) return true;
    state.lineNumber = 0;
    {
        UnicodeFile file(name, UnicodeFile::Mode::Read);
        std::u16string first;
        ReadLogicalLine(file, state, first, true);
        content.version = VersionOf(first);
    }
    // Opened again to start from the top; the VERSION line then passes as text outside a section.
    UnicodeFile file(name, UnicodeFile::Mode::Read);
    ReadSections(file, content, state);
    for (std::u16string* base :
         {&content.parameterFile, &content.contextFile, &content.modelFile}) {
        *base = std::u16string(TrimLeadingBlanks(*base));
        // ReadLogicalLine clears "NULL" only when it is the whole line, so the one in "PAR = NULL"
        // is still here.
        if (text::EqualIgnoringCase(*base, u"NULL")) base->clear();
    }
    content.folder = FolderOf(name);
    return !state.error;
}

} // namespace vesk::objectmodel
