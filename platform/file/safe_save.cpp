#include "platform/file/safe_save.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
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

// ".name.<pid>-<n>.tmp" beside the target: hidden, and never the name of a file we keep.
std::filesystem::path TempName(const std::filesystem::path& target, unsigned serial) {
    std::string stem = target.filename().string();
    if (stem.size() > kMaxStemBytes) stem.resize(kMaxStemBytes);
    const std::string name =
        "." + stem + "." + std::to_string(::getpid()) + "-" + std::to_string(serial) + ".tmp";
    return target.parent_path() / name;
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

SafeSave::SafeSave(std::filesystem::path target) : target_(std::move(target)) {
    if (target_.empty() || !target_.has_filename()) return;
    // The old file's permissions carry over; a new file gets the usual ones. A folder is never
    // replaced.
    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return;
    const bool replacing = exists && S_ISREG(old.st_mode);
    const mode_t mode = replacing ? (old.st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temp_ = TempName(target_, g_serial++);
        fd_ = g_ops->open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ >= 0 && replacing) ::fchmod(fd_, mode); // not narrowed by the umask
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
    if (g_ops->close(fd) != 0) {
        g_ops->unlink(temp_.c_str());
        return false;
    }
    prepared_ = true;
    return true;
}

bool SafeSave::Commit() {
    if (!Prepare()) return false;
    prepared_ = false;
    if (g_ops->rename(temp_.c_str(), target_.c_str()) != 0) {
        g_ops->unlink(temp_.c_str());
        return false;
    }
    return true;
}

void SafeSave::Discard() {
    pending_.clear();
    if (prepared_) {
        prepared_ = false;
        g_ops->unlink(temp_.c_str());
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
