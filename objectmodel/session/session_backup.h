// Saving a session's four files as one: each new file is written beside its target under a name
// of the saving process's own, then a commit mark naming that process is written, then each old
// file moves to its ".bak" and the new one takes its place, and the mark goes. A save killed
// before the mark leaves the old session; one killed after it is finished by the next open or
// save of the same session. A save holds the session's lock from its first file written aside
// until its files are in place, so that two processes never save one session at once: the
// second waits for the first, and is refused when it waits too long. An open reads under the
// same lock, so that it reads one version whole.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::file {
class FileLock;
}

namespace vesk::objectmodel {

// The file names of a session saved in folder under name, in the order they
// are backed up: ".ini", ".par", ".mdl", ".ctx".
std::vector<std::u16string> SessionFileNames(std::u16string_view folder, std::u16string_view name);

// Where this process writes the new version of a session file until the save commits.
std::u16string PendingFileName(std::u16string_view file);

// Takes the lock of the session whose ".ini" file is given for an open that reads its files, so
// that a save elsewhere never commits in the middle of the reading: waits for a save in
// progress, then finishes a committed save or, without a commit mark, removes what a save
// killed before its commit left behind. lock holds it until it is destroyed; it stays null for
// another extension, and in a folder where no lock can be made (nothing can save there either).
// False, with a message box, when a save kept the lock for the whole wait: the open is refused.
bool LockSessionForOpen(std::u16string_view iniFile, std::unique_ptr<file::FileLock>& lock);

// Takes the session's lock, settles earlier saves and checks that the files and their backups
// may be written. The lock, held until it is destroyed; null when the save is refused (with a
// message box): a file or a backup is read-only, another process kept the lock for the whole
// wait, or the lock could not be taken.
std::unique_ptr<file::FileLock> PrepareSessionSave(std::u16string_view folder,
                                                   std::u16string_view name);

// Commits the new files written so far: the old ones become the backups. False, with a message
// box, when the mark could not be written or a file could not be put in place; the new files are
// then removed and the old session stays. The caller holds the lock.
bool CommitSessionSave(std::u16string_view folder, std::u16string_view name);

// Removes the new files of a save that will not commit.
void DiscardSessionSave(std::u16string_view folder, std::u16string_view name);

// The message box of a file error, for the session's file operations.
void ShowFileError(std::u16string_view message);

// How long a save or an open waits for another process's save of the same session.
inline constexpr std::chrono::milliseconds kSessionLockWait = std::chrono::seconds(30);
// Test seam: another wait (kSessionLockWait restores the usual one).
void SetSessionLockWaitForTesting(std::chrono::milliseconds wait);

} // namespace vesk::objectmodel
