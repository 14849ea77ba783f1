#include "platform/file/append_log.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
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

struct sigaction& PreviousBusAction() {
    static struct sigaction previous {};
    return previous;
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    if (AppendLog::TakeFault(info->si_addr)) return;
    // Not a log's: as the handler before would have it. The default ends the process once the
    // faulting access runs again.
    const struct sigaction& previous = PreviousBusAction();
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) {
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(SIGBUS, &fallback, nullptr);
    } else {
        previous.sa_handler(signal);
    }
}

void InstallBusHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &PreviousBusAction());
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

// Writes all the bytes from offset at; past the end the file grows. written counts the bytes
// that reached the file.
bool WriteAllAt(int fd, std::string_view bytes, std::uint64_t at, std::size_t& written) {
    written = 0;
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += static_cast<std::uint64_t>(n);
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The names tried beside a file that another log holds.
constexpr int kOwnNames = 100;

// "<stem>-<n><extension>" beside the file.
std::filesystem::path OwnName(const std::filesystem::path& path, int n) {
    std::filesystem::path own = path;
    own.replace_filename(path.stem().string() + "-" + std::to_string(n) +
                         path.extension().string());
    return own;
}

struct Opened {
    int fd = -1;
    bool regular = false;
    bool notAFile = false;
};

// Opens the file for writing without emptying it (another log may hold it) and without
// blocking: a FIFO opened for writing waits for a reader, and one opened for reading and
// writing would block every write once full, so only a regular file or a character device is
// kept.
Opened OpenUnlocked(const std::filesystem::path& path) {
    // Read and write: a shared mapping that is written must be readable too.
    constexpr int kFlags = O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | kFlags, 0666);
    if (fd < 0 && errno != ENXIO) fd = ::open(path.c_str(), O_WRONLY | kFlags, 0666);
    Opened opened;
    if (fd < 0) {
        opened.notAFile = errno == ENXIO; // a FIFO without reader, a socket
        return opened;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
        opened.notAFile = true;
        ::close(fd);
        return opened;
    }
    // A terminal takes its writes as it always does.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.fd = fd;
    opened.regular = S_ISREG(st.st_mode);
    return opened;
}

} // namespace

std::unique_ptr<AppendLog> AppendLog::Open(const std::filesystem::path& path, Opening* opening) {
    Opening scratch;
    Opening& how = opening != nullptr ? *opening : scratch;
    how = {};
    int fd = -1;
    bool regular = false;
    for (int n = 1; n <= kOwnNames && fd < 0; ++n) {
        how.path = n == 1 ? path : OwnName(path, n);
        const Opened opened = OpenUnlocked(how.path);
        if (opened.fd < 0) {
            how.notAFile = opened.notAFile;
            return nullptr;
        }
        regular = opened.regular;
        // Another log writes this file: it keeps it. A file system without locks cannot tell,
        // and the file is written as before.
        if (regular && ::flock(opened.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(opened.fd);
            continue;
        }
        fd = opened.fd;
    }
    if (fd < 0) return nullptr;
    if (regular && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<AppendLog> log(new AppendLog);
    log->fd_ = fd;
    if (regular) {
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
        InstallBusHandler();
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
            if (faulted_ == 0) [[likely]]
                return true;
        }
        // The file cannot grow, or was cut under the mapping: every write from now on is a
        // call of its own, this one too.
        faulted_ = 0;
        Unmap();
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
    std::size_t written = 0;
    if (WriteAllAt(fd_, bytes, at, written)) return true;
    // A full disk let part of it through: that part goes back to zero bytes (its blocks are
    // taken, so this needs no room), and the room is given back unless a later write took room
    // after it, so that the next write lands where this one would have.
    if (written > 0) {
        const std::string zeros(written, '\0');
        std::size_t cleared = 0;
        WriteAllAt(fd_, zeros, at, cleared);
    }
    std::uint64_t end = at + bytes.size();
    shared_->end.compare_exchange_strong(end, at, std::memory_order_relaxed);
    return false;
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

bool AppendLog::TakeFault(const void* address) noexcept {
    const auto* at = static_cast<const std::byte*>(address);
    for (AppendLog* log : OpenLogs()) {
        if (log->view_ == nullptr || at < log->view_ || at >= log->view_ + log->viewSize_) continue;
        if (::mmap(log->view_, log->viewSize_, PROT_READ | PROT_WRITE,
                   MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED)
            return false;
        log->faulted_ = 1;
        return true;
    }
    return false;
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
