// Saved engine files: where they live (the engine file folder), how their
// names and paths are composed, found, deleted and reported.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct TextFile;

// A composed path keeps at most this many UTF-16 units.
inline constexpr std::size_t kMaxPathLength = 512;
// A name handed to a load or save export: its length plus 4 (the extension)
// must not exceed 255.
inline constexpr std::size_t kMaxSavedNameLength = 251;

// Key types: how saved files refer to objects (F_NAME, F_NUMBER).
inline constexpr int kKeyTypeName = 2082;
inline constexpr int kKeyTypeNumber = 2083;

// The engine file folder (engine default FMetafilePath). Empty after the
// engine opens; the engine defaults set it.
void SetEngineFileFolder(std::u16string_view folder);
const std::u16string& GetEngineFileFolder();

// Names and streams of the files a save or load has opened, newest first.
// The calling export owns both: it closes every stream (CloseTextFile) and
// clears the lists when it ends.
using SavedFileNames = std::vector<std::u16string>;
using SavedFileStreams = std::vector<TextFile*>;

// Ends a save: every file of the set is finished first and only then are they
// renamed over the old ones, so a set is replaced whole or not at all. When one
// cannot be finished every file is dropped (the old ones stay, no temporary is
// left). Closes every stream and empties the list; false when the set was not
// saved.
bool CommitFileList(SavedFileStreams& files);

// Composes the saved file's name (name + extension, into nameBuffer) and path
// and opens it with OpenTextFile. With an extension the file is placed in the
// engine file folder; without one the name is the path as given. extension,
// names and files may be null. On success the name is put first in names and
// the stream first in files. Returns the stream or nullptr; a name with an
// extension that would leave the folder (a ".." part) opens nothing.
TextFile* OpenEngineFile(std::u16string& nameBuffer, std::u16string_view name,
                         const char16_t* extension, int mode, SavedFileNames* names,
                         SavedFileStreams* files);

// Deletes the named file (name plus extension) of the engine file folder. A
// name with a ".." part deletes nothing.
void DeleteSavedFile(std::u16string_view name);

// Opens the named file in the folder or in the first real subfolder below it
// (depth first, names without an extension, hidden folders skipped) that holds
// it. Returns the stream or nullptr. The name must be a plain file name.
TextFile* FindFileInDirectoryTree(std::u16string_view folder, std::u16string_view name, int mode);

// True when the path names an existing folder.
bool IsDirectory(std::u16string_view path);

// The location text of a failed load: "FLoadContext, plant.CTX: 12".
std::u16string FormatLoadErrorLocation(std::u16string_view functionName, std::u16string_view name,
                                       std::u16string_view extension, long line);

// Whether an object with this name (empty when not set) and number can be
// written under the key type.
bool HasSaveIdentifier(std::u16string_view name, long number, int keyType);

} // namespace vesk
