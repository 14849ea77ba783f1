#include "platform/file/safe_save.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::file {
namespace {

int SystemOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

constexpr FileOps kSystem{SystemOpen, ::write, ::fsync, ::close, ::rename, ::unlink};

const FileOps* g_ops = &kSystem;

// Bytes gathered before they are written.
constexpr std::size_t kChunk = 65536;
// A name part longer than this is cut, so that the new file's name stays within NAME_MAX.
constexpr std::size_t kMaxStemBytes = 200;

// Tells apart the new files of one process.
unsigned g_serial = 0;

// The target's part of its new files' names: its name, or for a long one its start and a hash
// of the whole, so that two long names never share their new files.
std::string Stem(const std::filesystem::path& target) {
    std::string stem = target.filename().string();
    if (stem.size() <= kMaxStemBytes) return stem;
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : stem)
        hash = (hash ^ c) * 1099511628211ull;
    char hex[17] = {};
    std::to_chars(hex, hex + 16, hash, 16);
    stem.resize(kMaxStemBytes);
    return stem + "~" + hex;
}

// ".name.<pid>-<n>.tmp" beside the target: hidden, and never the name of a file we keep.
std::filesystem::path TempName(const std::filesystem::path& target, unsigned serial) {
    // Appended, not chained: gcc 12 misreads "." + string as an unbounded copy.
    std::string name(1, '.');
    name.append(Stem(target)).append(".").append(std::to_string(::getpid()));
    name.append("-").append(std::to_string(serial)).append(".tmp");
    return target.parent_path() / name;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process id in "<pid>-<n>", or 0 when the text is not of that form.
pid_t OwnerOf(std::string_view middle) {
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || !AllDigits(middle.substr(0, dash)) ||
        !AllDigits(middle.substr(dash + 1)))
        return 0;
    long pid = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + dash, pid);
    if (error != std::errc() || end != middle.data() + dash || pid <= 0 ||
        pid != static_cast<pid_t>(pid))
        return 0;
    return static_cast<pid_t>(pid);
}

// Drops the cached pages of the file the rename will replace, before the new file is written,
// so that the new file's pages take the memory they held. Kept until the rename, they double
// what the save holds and every page of the new file comes from free memory, which can cost
// several times the writes themselves (on a virtual machine whose host took back free memory,
// each such page faults on the host). The bytes on disk stay, so a failed save still keeps the
// old file. A file linked under another name, or behind a symbolic link, outlives the rename:
// its pages stay.
void DropPagesOfReplaced(const std::filesystem::path& target) {
    const int fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size > 0)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

} // namespace

const FileOps& SystemFileOps() {
    return kSystem;
}

const FileOps& ActiveFileOps() {
    return *g_ops;
}

void SetFileOpsForTesting(const FileOps* ops) {
    g_ops = ops != nullptr ? ops : &kSystem;
}

bool IsLeftBehind(int fd, pid_t owner) {
    if (owner <= 0 || owner == ::getpid()) return false;
    // A process we may not signal still runs; only one that is gone is.
    if (::kill(owner, 0) == 0 || errno != ESRCH) return false;
    // The owner's lock stands for it where its id means nothing here (another host or
    // container sharing the folder).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return false;
    ::flock(fd, LOCK_UN);
    return true;
}

void RemoveKilledSaves(const std::filesystem::path& target) {
    if (target.empty() || !target.has_filename()) return;
    std::string prefix(1, '.');
    prefix.append(Stem(target)).append(".");
    constexpr std::string_view kSuffix = ".tmp";
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string leaf = it->path().filename().string();
        if (leaf.size() <= prefix.size() + kSuffix.size() || !leaf.starts_with(prefix) ||
            !leaf.ends_with(kSuffix))
            continue;
        const pid_t owner = OwnerOf(std::string_view(leaf).substr(
            prefix.size(), leaf.size() - prefix.size() - kSuffix.size()));
        if (owner == 0) continue;
        const std::string path = it->path().string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && IsLeftBehind(fd, owner))
            g_ops->unlink(path.c_str());
        ::close(fd);
    }
}

SafeSave::SafeSave(std::filesystem::path target) : target_(std::move(target)) {
    if (target_.empty() || !target_.has_filename()) return;
    // The old file's permissions carry over; a new file gets the usual ones. A folder is never
    // replaced.
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return;
    const bool replacing = exists && S_ISREG(old.st_mode);
    const mode_t mode = replacing ? (old.st_mode & 07777) : 0666;
    RemoveKilledSaves(target_);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = TempName(target_, g_serial++);
        fd_ = g_ops->open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) return;
    // Held until the file is renamed or removed: it tells a later save that we still write.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    if (replacing) {
        ::fchmod(fd_, mode); // not narrowed by the umask
        DropPagesOfReplaced(target_);
    }
}

SafeSave::~SafeSave() {
    Discard();
}

bool SafeSave::Write(std::string_view bytes) {
    if (!Ok()) return false;
    // A large block with nothing gathered before it goes to the file as it stands.
    if (pending_.empty() && bytes.size() >= kChunk) return WriteOut(bytes);
    pending_.append(bytes);
    return pending_.size() < kChunk || Flush();
}

bool SafeSave::Flush() {
    WriteOut(pending_);
    pending_.clear();
    return !failed_;
}

bool SafeSave::WriteOut(std::string_view rest) {
    while (!rest.empty() && !failed_) {
        const ssize_t n = g_ops->write(fd_, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    return !failed_;
}

bool SafeSave::Prepare() {
    if (prepared_) return true;
    if (!Ok() || !Flush() || g_ops->sync(fd_) != 0) {
        Discard();
        return false;
    }
    const int fd = fd_;
    fd_ = -1;
    // The lock belongs to the open file, so a copy of the descriptor keeps it past the close.
    lock_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (g_ops->close(fd) != 0) {
        g_ops->unlink(temp_.c_str());
        Unlock();
        return false;
    }
    prepared_ = true;
    return true;
}

void SafeSave::Unlock() {
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

bool SafeSave::Commit() {
    if (!Prepare()) return false;
    prepared_ = false;
    if (g_ops->rename(temp_.c_str(), target_.c_str()) != 0) {
        g_ops->unlink(temp_.c_str());
        Unlock();
        return false;
    }
    Unlock();
    return true;
}

void SafeSave::Discard() {
    pending_.clear();
    if (prepared_) {
        prepared_ = false;
        g_ops->unlink(temp_.c_str());
        Unlock();
        return;
    }
    if (fd_ < 0) return;
    g_ops->close(fd_);
    fd_ = -1;
    g_ops->unlink(temp_.c_str());
}

bool SaveFile(const std::filesystem::path& target, std::string_view bytes) {
    SafeSave save(target);
    return save.Write(bytes) && save.Commit();
}

} // namespace vesk::file
