// Saving a file so that a failure never costs the old one: the bytes go to a new file beside
// the target, which is flushed to disk, closed and renamed over the target only when every
// write succeeded. On any failure the new file is removed and the target stays as it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vesk::file {

// The system calls a save goes through, so that a test can make one of them fail part-way.
struct FileOps {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*sync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};

// The operating system's calls.
const FileOps& SystemFileOps();
// The calls saves use now: the system's unless a test installed others. Code that renames or
// removes the files of a save uses them too, so that a test sees every step.
const FileOps& ActiveFileOps();
// Test seam: saves use these calls from now on; null restores the system's. The caller keeps
// the table alive while it is installed.
void SetFileOpsForTesting(const FileOps* ops);

// Whether a temporary file or folder made by process owner (open as fd) was left by a save that
// was killed: the process is gone and no one holds the lock a running save keeps on it. Never
// for this process's own.
bool IsLeftBehind(int fd, pid_t owner);

// Removes the new files that killed saves of target left beside it, and nothing else: only
// names of the target's own pattern whose save is gone (IsLeftBehind). Every save does it
// before it starts.
void RemoveKilledSaves(const std::filesystem::path& target);

class SafeSave {
  public:
    // Creates the new file in the target's folder; Ok tells whether that worked (never for a
    // target that is a folder). The page cache lets go of the file the save will replace (its
    // bytes on disk stay), so that the new file reuses that memory.
    explicit SafeSave(std::filesystem::path target);
    // Discards the new file unless it was committed.
    ~SafeSave();
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // False once the new file could not be made or a write failed.
    bool Ok() const { return fd_ >= 0 && !failed_; }
    // Adds bytes to the file; false when the file is already failed or the write fails.
    bool Write(std::string_view bytes);
    // Writes the rest, syncs and closes the new file, leaving it beside the target, so that a
    // set of files is renamed only once every one of them is complete. False, with the new file
    // removed, when any step fails.
    bool Prepare();
    // Prepares the file unless done, then renames it over the target. False, with the new file
    // removed and the target untouched, when any step fails. Ends the save.
    bool Commit();
    // Removes the new file; the target is untouched. Ends the save.
    void Discard();

  private:
    bool Flush();
    bool WriteOut(std::string_view bytes);
    void Unlock();

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    int lock_ = -1; // keeps the lock on the new file once it is closed
    bool failed_ = false;
    bool prepared_ = false; // closed and complete, not renamed yet
    std::string pending_;
};

// The whole file in one call; false when it could not be saved (the old file then stays).
bool SaveFile(const std::filesystem::path& target, std::string_view bytes);

} // namespace vesk::file
