#include "platform/file/read_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::file {
namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

ReadStatus ReadRegularFile(const std::filesystem::path& path, std::string& bytes,
                           std::size_t maxBytes) {
    bytes.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once; fstat then says
    // what was opened before anything is read.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return ReadStatus::Failed;
    if (!S_ISREG(st.st_mode)) return ReadStatus::NotRegular;
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return ReadStatus::TooLarge;
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return ReadStatus::Failed;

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
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace vesk::file
