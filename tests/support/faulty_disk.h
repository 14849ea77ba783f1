// A disk that fills up, or one call of a save that fails, for as long as the guard lives: the
// write-aside helper's calls are replaced and restored afterwards. Tests that use it link
// vesk_platform_file.
#pragma once

#include "platform/file/safe_save.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <unistd.h>

namespace vesk::testing {

class FaultyDisk {
  public:
    // The disk takes room more bytes; failing names a call that fails: "sync", "close" or
    // "rename" (close still closes).
    explicit FaultyDisk(std::size_t room, std::string failing = {}) {
        Room() = room;
        Failing() = std::move(failing);
        file::SetFileOpsForTesting(&kOps);
    }
    ~FaultyDisk() { file::SetFileOpsForTesting(nullptr); }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

  private:
    static std::size_t& Room() {
        static std::size_t room = 0;
        return room;
    }
    static std::string& Failing() {
        static std::string failing;
        return failing;
    }
    static ssize_t Write(int fd, const void* data, std::size_t size) {
        if (Room() == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(size, Room());
        Room() -= n;
        return ::write(fd, data, n);
    }
    static int Sync(int fd) {
        if (Failing() != "sync") return ::fsync(fd);
        errno = EIO;
        return -1;
    }
    static int Close(int fd) {
        const int closed = ::close(fd);
        if (Failing() != "close") return closed;
        errno = EIO;
        return -1;
    }
    static int Rename(const char* from, const char* to) {
        if (Failing() != "rename") return ::rename(from, to);
        errno = EXDEV;
        return -1;
    }
    static int Open(const char* path, int flags, mode_t mode) {
        return file::SystemFileOps().open(path, flags, mode);
    }
    static int Unlink(const char* path) { return ::unlink(path); }

    static constexpr file::FileOps kOps{Open, Write, Sync, Close, Rename, Unlink};
};

} // namespace vesk::testing
