// The ".bak" generation of a session's four files, taken before a save.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::objectmodel {

// The file names of a session saved in folder under name, in the order they
// are backed up: ".ini", ".par", ".mdl", ".ctx".
std::vector<std::u16string> SessionFileNames(std::u16string_view folder, std::u16string_view name);

// The files moved to their backups, as (file, backup) pairs.
using MovedFiles = std::vector<std::pair<std::u16string, std::u16string>>;

// BackupSessionFiles, telling which files were moved; on failure the files
// moved so far are listed too.
bool MoveSessionFilesToBackups(std::u16string_view folder, std::u16string_view name,
                               MovedFiles& moved);

// Puts the moved files back where they were.
void RestoreSessionFiles(const MovedFiles& moved);

// The message box of a file error, for the session's file operations.
void ShowFileError(std::u16string_view message);

} // namespace vesk::objectmodel
