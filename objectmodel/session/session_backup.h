// Saving a session's four files as one: each new file is written beside its target, then a
// commit mark is written, then each old file moves to its ".bak" and the new one takes its
// place, and the mark goes. A save killed before the mark leaves the old session; one killed
// after it is finished by the next open or save of the same session.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

// The file names of a session saved in folder under name, in the order they
// are backed up: ".ini", ".par", ".mdl", ".ctx".
std::vector<std::u16string> SessionFileNames(std::u16string_view folder, std::u16string_view name);

// Where the new version of a session file is written until the save commits.
std::u16string PendingFileName(std::u16string_view file);

// Finishes a committed save of folder + name or, without a commit mark, removes what a save
// killed before its commit left behind.
void SettleSessionSave(std::u16string_view folder, std::u16string_view name);
// The same for the session whose ".ini" file is given (nothing for another extension).
void SettleSessionSaveOf(std::u16string_view iniFile);

// Settles earlier saves and checks that the files and their backups may be written. Refuses
// (with a message box) when a file or a backup is read-only.
bool PrepareSessionSave(std::u16string_view folder, std::u16string_view name);

// Commits the new files written so far: the old ones become the backups. False when the mark
// could not be written; the new files are then removed and the old session stays.
bool CommitSessionSave(std::u16string_view folder, std::u16string_view name);

// Removes the new files of a save that will not commit.
void DiscardSessionSave(std::u16string_view folder, std::u16string_view name);

// The message box of a file error, for the session's file operations.
void ShowFileError(std::u16string_view message);

} // namespace vesk::objectmodel
