/*
 * Judges a file by its open descriptor instead of its path, so that the checks and the reading
 * concern the same file even if the name passes to another in between. OpenRegularFile makes the
 * checks and hands over a blocking descriptor; ReadRegularFile calls it and then copies bytes
 * until the end of the file. Both apply the size bound, since the size seen at opening can change
 * during the read.
 */
#include "platform/file/read_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::file {
namespace {

// Closes the descriptor on each early return; a negative fd means there is nothing to close.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

int OpenRegularFile(const std::filesystem::path& path, ReadStatus& status, std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once; fstat then says
    // what was opened before anything is read.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
        return -1;
    }
    struct stat st {};
    // Set ahead of the calls that can fail, so that a bare return of -1 already carries its
    // reason.
    status = ReadStatus::Failed;
    if (::fstat(file.fd, &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        status = ReadStatus::NotRegular;
        return -1;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        status = ReadStatus::TooLarge;
        return -1;
    }
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return -1;
    status = ReadStatus::Ok;
    const int fd = file.fd;
    // Gives up ownership, or the destructor would close the descriptor being returned.
    file.fd = -1;
    return fd;
}

ReadStatus ReadRegularFile(const std::filesystem::path& path, std::string& bytes,
                           std::size_t maxBytes) {
    bytes.clear();
    ReadStatus status = ReadStatus::Ok;
    const Descriptor file{OpenRegularFile(path, status, maxBytes)};
    if (file.fd < 0) return status;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return ReadStatus::Failed;

    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            bytes.clear();
            return ReadStatus::Failed;
        }
        if (n == 0) return ReadStatus::Ok;
        // A file that grows while it is read is held to the same bound.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) {
            bytes.clear();
            return ReadStatus::TooLarge;
        }
        // The check above keeps bytes.size() within maxBytes, so its subtraction cannot wrap
        // around.
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace vesk::file
