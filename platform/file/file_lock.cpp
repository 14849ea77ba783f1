#include "platform/file/file_lock.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vesk::file {
namespace {

constexpr auto kRetry = std::chrono::milliseconds(20);
constexpr std::size_t kMaxHolderBytes = 300;

// Whether the open file is still the one the name leads to: a holder removes the file before it
// unlocks it, so a lock taken on a removed file is no lock at all.
bool IsStillNamed(int fd, const std::filesystem::path& file) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(file.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::string ReadHolder(int fd) {
    std::array<char, kMaxHolderBytes> bytes{};
    const ssize_t n = ::pread(fd, bytes.data(), bytes.size(), 0);
    if (n <= 0) return {};
    std::string holder(bytes.data(), static_cast<std::size_t>(n));
    // Only the line we write is shown; anything else in the file is not ours.
    if (const std::size_t end = holder.find_first_of("\r\n"); end != std::string::npos)
        holder.resize(end);
    for (const char c : holder)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    return holder;
}

std::string ThisHolder() {
    std::array<char, 256> host{};
    std::string text = "process " + std::to_string(::getpid());
    if (::gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0')
        text.append(" on ").append(host.data());
    return text + "\n";
}

} // namespace

FileLock::FileLock(std::filesystem::path file, std::chrono::milliseconds wait)
    : file_(std::move(file)) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            error_ = errno;
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (IsStillNamed(fd, file_)) {
                fd_ = fd;
                state_ = State::Held;
                const std::string holder = ThisHolder();
                if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, holder.data(), holder.size(), 0);
                return;
            }
            ::close(fd); // its holder removed it as we took it: take the new one
            continue;
        }
        if (errno != EWOULDBLOCK) {
            error_ = errno;
            ::close(fd);
            return;
        }
        holder_ = ReadHolder(fd);
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline) {
            state_ = State::Busy;
            return;
        }
        std::this_thread::sleep_for(kRetry);
    }
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    ::unlink(file_.c_str());
    ::close(fd_);
}

} // namespace vesk::file
