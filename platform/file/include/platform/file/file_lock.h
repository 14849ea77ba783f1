// An advisory lock kept through a lock file: one holder at a time among the processes that take
// it. The file names its holder ("process <pid> on <host>") and is removed by the holder when
// it lets go; a file left by a killed holder is taken over, as the system ends a lock with its
// holder.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace vesk::file {

class FileLock {
  public:
    enum class State {
        Held,   // ours until the object goes
        Busy,   // another holder kept it for the whole wait
        Failed, // the lock file could not be made or locked (Error() says why)
    };

    // Takes the lock, trying again until wait has passed while another process holds it.
    FileLock(std::filesystem::path file, std::chrono::milliseconds wait);
    // Lets go: the file goes first, then the lock, so that a waiter never takes a lock on a
    // file that is no longer the lock file.
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State GetState() const { return state_; }
    // When busy, the holder as its file names it; empty when it names none.
    const std::string& Holder() const { return holder_; }
    // When failed, the errno of the step that failed.
    int Error() const { return error_; }

  private:
    std::filesystem::path file_;
    int fd_ = -1;
    State state_ = State::Failed;
    std::string holder_;
    int error_ = 0;
};

} // namespace vesk::file
