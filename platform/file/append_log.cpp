#include "platform/file/append_log.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace vesk::file {

// In memory shared with every child forked from the opener: the offset of the next write.
struct AppendLog::Shared {
    std::atomic<std::uint64_t> end{0};
};

namespace {

static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

// The mapping grows by what it holds, at least the first step and at most the last, so that an
// abrupt end leaves at most a step of zero bytes and a long log still takes few calls.
constexpr std::size_t kFirstStep = std::size_t{64} << 10;
constexpr std::size_t kLargestStep = std::size_t{1} << 20;

// The open logs, for the fork and exit handlers. Never destroyed: a log may be closed by an
// exit handler that runs after the statics made since it was registered are gone.
std::vector<AppendLog*>& OpenLogs() {
    static auto& logs = *new std::vector<AppendLog*>;
    return logs;
}

// Writes all the bytes at the end the descriptor stands at.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes all the bytes from offset at; past the end the file grows.
bool WriteAllAt(int fd, std::string_view bytes, std::uint64_t at) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += static_cast<std::uint64_t>(n);
    }
    return true;
}

} // namespace

std::unique_ptr<AppendLog> AppendLog::Open(const std::filesystem::path& path) {
    // Read and write: a shared mapping that is written must be readable too.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::unique_ptr<AppendLog> log(new AppendLog);
    log->fd_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        void* shared = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared != MAP_FAILED) {
            log->shared_ = new (shared) Shared;
            log->mode_ =
                (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR ? Mode::Mapped : Mode::Positioned;
        }
    }
    static const bool handlers = [] {
        pthread_atfork(nullptr, nullptr, AfterFork);
        std::atexit(AtExit);
        return true;
    }();
    (void)handlers;
    OpenLogs().push_back(log.get());
    return log;
}

AppendLog::~AppendLog() {
    Close();
}

bool AppendLog::Append(std::string_view bytes) {
    if (bytes.empty()) return mode_ != Mode::Closed;
    bool ok = false;
    switch (mode_) {
    case Mode::Mapped: {
        const std::uint64_t at = shared_->end.fetch_add(bytes.size(), std::memory_order_relaxed);
        if (at + bytes.size() <= viewSize_ || Grow(at + bytes.size())) {
            std::memcpy(view_ + at, bytes.data(), bytes.size());
            return true;
        }
        Unmap(); // the file cannot grow: every write from now on is a call of its own
        ok = WriteAt(at, bytes);
        break;
    }
    case Mode::Positioned:
        ok = WriteAt(shared_->end.fetch_add(bytes.size(), std::memory_order_relaxed), bytes);
        break;
    case Mode::Stream:
        ok = WriteAll(fd_, bytes);
        break;
    case Mode::Closed:
        return false;
    }
    if (!ok) failed_ = true;
    return ok;
}

bool AppendLog::WriteAt(std::uint64_t at, std::string_view bytes) {
    return WriteAllAt(fd_, bytes, at);
}

bool AppendLog::Grow(std::uint64_t end) {
    std::size_t size = viewSize_;
    while (size < end)
        size += std::clamp(size, kFirstStep, kLargestStep);
    // Blocks taken now, not at the first write into a page: a full disk fails here, where the
    // log can fall back to calls that report it, instead of at a store into the mapping.
    // fallocate never shortens the file, whatever another process of the log wrote past it.
    if (::fallocate(fd_, 0, 0, static_cast<off_t>(size)) != 0) return false;
    void* view = view_ == nullptr
                     ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0)
                     : ::mremap(view_, viewSize_, size, MREMAP_MAYMOVE);
    if (view == MAP_FAILED) return false;
    view_ = static_cast<std::byte*>(view);
    // The new pages faulted in at once: one call instead of a fault per page as lines reach it.
    ::madvise(view_ + viewSize_, size - viewSize_, MADV_POPULATE_WRITE);
    viewSize_ = size;
    return true;
}

void AppendLog::Unmap() {
    if (mode_ != Mode::Mapped) return;
    if (view_ != nullptr) ::munmap(view_, viewSize_);
    view_ = nullptr;
    viewSize_ = 0;
    mode_ = Mode::Positioned;
}

void AppendLog::Cut() {
    if (!owner_ || shared_ == nullptr) return;
    if (::ftruncate(fd_, static_cast<off_t>(shared_->end.load(std::memory_order_relaxed))) != 0)
        failed_ = true;
}

bool AppendLog::Close() {
    if (mode_ == Mode::Closed) return !failed_;
    Unmap();
    Cut();
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    if (shared_ != nullptr) ::munmap(shared_, sizeof(Shared));
    shared_ = nullptr;
    mode_ = Mode::Closed;
    std::erase(OpenLogs(), this);
    return !failed_;
}

void AppendLog::AfterFork() {
    // The child's writes go to the file by calls: the opener may cut the file under any
    // mapping at its close.
    for (AppendLog* log : OpenLogs()) {
        log->owner_ = false;
        if (log->mode_ != Mode::Mapped) continue;
        log->mode_ = Mode::Positioned;
        log->view_ = nullptr; // the child's copy of the mapping goes with the child
        log->viewSize_ = 0;
    }
}

void AppendLog::AtExit() {
    // A log still open at exit ends at its last line, and writes made by exit handlers that run
    // later are calls of their own.
    for (AppendLog* log : OpenLogs()) {
        log->Unmap();
        log->Cut();
    }
}

} // namespace vesk::file
