#include "platform/file/file_lock.h"
#include "platform/file/safe_save.h"
#include "platform/text/format.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "session/session_backup.h"
#include "session/session_file.h"
#include "session/session_file_keep.h"
#include "session/split.h"
#include "session/trace.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace vesk::objectmodel {
namespace {

constexpr std::u16string_view kKindNames[] = {
    u"cvDAOJetEngineDatabase",
    u"cvDAOOdbcDirectConnection",
    u"cvADOConnectionWithParameters",
    u"cvADOConnectionWithoutParameters",
};

std::u16string_view KindName(int kind) {
    return kind >= 0 && kind < static_cast<int>(std::size(kKindNames)) ? kKindNames[kind]
                                                                       : kKindNames[3];
}

// Whether the reader gives the value back as written: no comment mark, no
// continuation, no line break, no blank at either end, not "NULL".
bool ReadsBack(std::u16string_view value) {
    return value.find(u"//") == value.npos && !value.ends_with(u'\\') &&
           value.find_first_of(u"\r\n") == value.npos && value == TrimBlanks(value) &&
           !text::EqualIgnoringCase(value, u"NULL");
}

// A connection line is split at its commas.
bool ReadsBackInList(std::u16string_view value) {
    return ReadsBack(value) && value.find(u',') == value.npos;
}

bool HasDataLink(int kind) {
    return kind == 2 || kind == 3;
}

std::u16string DataLinkPath(std::u16string_view folder, std::u16string_view fileName) {
    std::u16string path(fileName);
    if (path.size() < 4 || !text::EqualIgnoringCase(path.substr(path.size() - 4), u".udl"))
        path += u".udl";
    const std::u16string normal = text::NormalizeSeparators(path);
    if (normal.starts_with(u'/')) return path;
    return std::u16string(folder) + path;
}

// The value that would not read back, or none.
const std::u16string* FirstUnreadable(std::u16string_view name, const SessionFileWrite& content,
                                      std::u16string& scratch) {
    if (!ReadsBack(name)) {
        scratch = name;
        return &scratch;
    }
    for (const SessionDataSource& source : content.dataSources) {
        if (source.fileName.empty()) continue;
        if (!ReadsBackInList(source.name)) return &source.name;
        if (!ReadsBackInList(source.fileName)) return &source.fileName;
    }
    return nullptr;
}

// A kept section's lines as the reader gives them back: a continuation goes between the two
// marks of a "//", which would otherwise start a comment, and a line ending in "\" or in a
// blank (which the reader would trim) gets a continuation and an empty line to end on.
std::u16string KeptLines(std::u16string_view sections) {
    std::u16string out;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const char16_t c = sections[i];
        const bool lineEnd = i + 1 == sections.size() || sections[i + 1] == u'\n';
        out += c;
        if (c == u'/' && !lineEnd && sections[i + 1] == u'/') out += u"\\\n";
        if (lineEnd && c != u'\n' && (c == u'\\' || IsBlank(c))) out += u"\\\n";
    }
    return out;
}

std::u16string SessionText(std::u16string_view folder, std::u16string_view name,
                           const SessionFileWrite& content) {
    std::u16string out = text::Format(u"VERSION = %d\n\n[FILES]\n", kSessionFileVersion);
    for (std::u16string_view key : {u"PAR", u"CTX", u"MDL"})
        out += text::Format(u"%s = %s\n", key, name);
    out += u"\n[CONNECTIONS]\n";
    int counter = 0;
    for (const SessionDataSource& source : content.dataSources) {
        if (source.fileName.empty()) continue;
        out += text::Format(u"%.4d = %s,%s,%s\n", ++counter, source.name, source.fileName,
                            KindName(source.kind));
        if (!HasDataLink(source.kind) || !content.saveDataLink) continue;
        // A data link outside the session's folder keeps its line and its file as they are.
        const std::u16string path = DataLinkPath(folder, source.fileName);
        if (!InSessionFolder(folder, path) || !content.saveDataLink(source, path))
            Trace(kTraceError, u"Can't save udl file : " + source.fileName);
    }
    if (!content.otherSections.empty()) out += KeptLines(content.otherSections) + u"\n";
    out += u"END\n";
    return out;
}

// 8-bit text with CR LF line ends, or LF alone when the file it replaces has them.
std::string EightBitLines(std::u16string_view text, bool crlf = true) {
    std::string bytes;
    for (char c : text::ToUtf8(text)) {
        if (c == '\n' && crlf) bytes.push_back('\r');
        bytes.push_back(c);
    }
    return bytes;
}

// The file a save replaces, when it reads as UTF-8 text; none otherwise.
std::optional<std::string> PreviousBytes(std::u16string_view iniName) {
    std::ifstream in(text::ToOsPath(iniName), std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || text::ToUtf8(text::FromUtf8(bytes)) != bytes) return std::nullopt;
    return bytes;
}

// The new text with what the user wrote in the file it replaces (comments, keys, unchanged
// lines) kept, in that file's line ends.
std::string KeptFileBytes(std::u16string_view iniName, std::u16string_view written) {
    const std::optional<std::string> previous = PreviousBytes(iniName);
    if (!previous) return EightBitLines(written);
    const bool crlf = previous->empty() || previous->find("\r\n") != std::string::npos;
    return EightBitLines(KeepUserText(written, text::FromUtf8(*previous)), crlf);
}

// False, traced and with state.error set, when a value would not read back.
bool ReadsBackAll(std::u16string_view name, const SessionFileWrite& content, FileReadState& state) {
    std::u16string scratch;
    if (const std::u16string* bad = FirstUnreadable(name, content, scratch)) {
        state.error = true;
        Trace(kTraceError, u"Session not saved, value can't be read back : " + *bad);
        return false;
    }
    return true;
}

} // namespace

bool WriteSessionFileAside(int version, std::u16string_view folder, std::u16string_view name,
                           const SessionFileWrite& content, FileReadState& state) {
    if (version != kSessionFileVersion) return true;
    if (!ReadsBackAll(name, content, state)) return false;
    const std::u16string iniName = SessionFileNames(folder, name).front();
    file::SafeSave out(text::ToOsPath(PendingFileName(iniName)));
    if (!out.Ok() || !out.Write(KeptFileBytes(iniName, SessionText(folder, name, content))) ||
        !out.Commit()) {
        const int error = errno;
        ShowFileError(iniName + u": " + text::FromUtf8(std::strerror(error)));
        state.error = true;
        return false;
    }
    return true;
}

bool WriteSessionFileOfVersion(int version, std::u16string_view folder, std::u16string_view name,
                               const SessionFileWrite& content, FileReadState& state) {
    if (version != kSessionFileVersion) return true;
    if (!ReadsBackAll(name, content, state)) return false;
    const std::unique_ptr<file::FileLock> lock = PrepareSessionSave(folder, name);
    if (!lock || !WriteSessionFileAside(version, folder, name, content, state)) {
        if (lock) DiscardSessionSave(folder, name);
        state.error = true;
        return false;
    }
    // A commit that fails removes what it may.
    if (!CommitSessionSave(folder, name)) {
        state.error = true;
        return false;
    }
    return true;
}

} // namespace vesk::objectmodel
