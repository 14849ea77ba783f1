// The session file: an 8-bit text file ".ini" naming the session's parameter,
// context and model files and its data-source connections.
#pragma once

#include "session/session_lines.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

// The only version written; every version is read the same way.
inline constexpr int kSessionFileVersion = 220;

// What a session file says.
struct SessionFileContent {
    int version = kSessionFileVersion;
    // Base names without extension, relative to the session file's folder or absolute.
    std::u16string parameterFile;
    std::u16string contextFile;
    std::u16string modelFile;
    // The logical lines of [CONNECTIONS], for the connection reader.
    std::vector<std::u16string> connectionLines;
    // Sections this layer does not know, kept as read to be written back.
    std::u16string otherSections;
    // The folder of the session file (the part of its name before the last
    // separator), against which relative names resolve; empty when the name
    // has no folder.
    std::u16string folder;
};

// Reads the session file into content. An empty name reads nothing (no files,
// no connections). A file that cannot be opened throws FileException; a file
// that ends before "END" reports "Incomplet file" and sets state.error.
// Answers false when state.error is set.
bool ReadSessionFile(std::u16string_view name, SessionFileContent& content, FileReadState& state);

// A data source as the session file lists it.
struct SessionDataSource {
    std::u16string name;
    std::u16string fileName; // the database or data-link file; not written when empty
    int kind = 0;            // 0 to 3, written by its constant name
};

// Saves the data-link file of a data source of kind 2 or 3 at the path given;
// false when it could not.
using DataLinkSaver = std::function<bool(const SessionDataSource&, std::u16string_view path)>;

struct SessionFileWrite {
    std::vector<SessionDataSource> dataSources; // in table order
    std::u16string otherSections;
    DataLinkSaver saveDataLink; // may be empty: no data-link file is written
};

// Writes the new folder + name + ".ini" beside it, to commit with the other files of the save
// (session_backup.h), when version is the current one (any other version writes nothing and
// succeeds). folder ends with a separator; name is a base name. False, with state.error set,
// when it could not be written; nothing is left of it then.
bool WriteSessionFileAside(int version, std::u16string_view folder, std::u16string_view name,
                           const SessionFileWrite& content, FileReadState& state);

// A save of the session file alone: prepared, written aside and committed, the old files
// becoming the backups. False, with state.error set, when the session was not saved; the old
// files then stay as they were.
bool WriteSessionFileOfVersion(int version, std::u16string_view folder, std::u16string_view name,
                               const SessionFileWrite& content, FileReadState& state);

// Whether a file lies inside the session's folder (or a folder below it): path is the
// folder joined to a relative name, or an absolute name. A save writes no data link outside it,
// so that saving a session someone else wrote never writes a file anywhere else.
bool InSessionFolder(std::u16string_view folder, std::u16string_view path);

// Whether the file exists: only a missing file or folder counts as absent.
bool FileExists(std::u16string_view name);
// Whether the file exists and may not be written.
bool IsFileReadOnly(std::u16string_view name);

} // namespace vesk::objectmodel
