#include "session/session_backup.h"

#include "platform/file/file_lock.h"
#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"
#include "session/session_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kCaption = u"Varoroviro";
constexpr std::u16string_view kBackup = u".bak";
constexpr std::u16string_view kPending = u".new";
constexpr std::u16string_view kCommitMark = u".commit";
constexpr std::u16string_view kLock = u".lock";
// A commit mark holds a process id; a longer one is not ours.
constexpr std::size_t kMaxMarkBytes = 32;

std::chrono::milliseconds g_lockWait = kSessionLockWait;

void ShowWarning(std::u16string_view text) {
    win::MessageBox(0, text, kCaption, win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL);
}

std::string Os(std::u16string_view name) {
    return text::ToOsPath(name);
}

void Remove(std::u16string_view name) {
    file::ActiveFileOps().unlink(Os(name).c_str());
}

bool Rename(std::u16string_view from, std::u16string_view to) {
    return file::ActiveFileOps().rename(Os(from).c_str(), Os(to).c_str()) == 0;
}

std::u16string ErrorText(int error) {
    return text::FromUtf8(std::strerror(error));
}

std::u16string IniName(std::u16string_view folder, std::u16string_view name) {
    return SessionFileNames(folder, name).front();
}

std::u16string CommitMark(std::u16string_view folder, std::u16string_view name) {
    return IniName(folder, name) + std::u16string(kCommitMark);
}

std::unique_ptr<file::FileLock> Lock(std::u16string_view folder, std::u16string_view name) {
    return std::make_unique<file::FileLock>(
        fs::path(Os(IniName(folder, name) + std::u16string(kLock))), g_lockWait);
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// This process's part of its new files' names.
std::string OwnToken() {
    return std::to_string(::getpid());
}

// The new file of a save: "<file>.<token>.new", or "<file>.new" for the empty token of a save
// by an older version, which wrote every new file under that one name.
std::u16string PendingOf(std::u16string_view file, std::string_view token) {
    std::u16string pending(file);
    if (!token.empty()) pending += u"." + text::FromUtf8(token);
    return pending + std::u16string(kPending);
}

// The tokens of the new files, finished or still being written, that saves left beside file.
std::vector<std::string> PendingTokens(std::u16string_view file) {
    const fs::path target(Os(file));
    const std::string leaf = target.filename().string();
    const std::string tempStart = "." + leaf + ".";
    std::vector<std::string> tokens;
    std::error_code error;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::string_view other = name;
        // "<leaf>.<token>.new", or ".<leaf>.<token>.new.<pid>-<n>.tmp" while it is written.
        if (other.starts_with(tempStart) && other.ends_with(".tmp")) {
            other.remove_prefix(tempStart.size());
            const std::size_t end = other.find(".new.");
            if (end == std::string_view::npos) continue;
            other = other.substr(0, end);
        } else if (other.size() > leaf.size() + 5 && other.starts_with(leaf + ".") &&
                   other.ends_with(".new")) {
            other = other.substr(leaf.size() + 1, other.size() - leaf.size() - 5);
        } else {
            continue;
        }
        if (AllDigits(other) && std::find(tokens.begin(), tokens.end(), other) == tokens.end())
            tokens.emplace_back(other);
    }
    return tokens;
}

// The token of the committed save, empty for one by an older version; none without a mark.
std::optional<std::string> CommittedToken(const std::u16string& mark) {
    std::string bytes;
    if (file::ReadRegularFile(fs::path(Os(mark)), bytes, kMaxMarkBytes) != file::ReadStatus::Ok)
        return FileExists(mark) ? std::optional<std::string>("") : std::nullopt;
    return AllDigits(bytes) ? bytes : "";
}

// Removes the new files that the session's saves left, and the write-aside files of killed
// writes; those of a write still running elsewhere stay.
void RemovePending(const std::vector<std::u16string>& files) {
    for (const std::u16string& file : files) {
        file::RemoveKilledSaves(fs::path(Os(file)));
        std::vector<std::string> tokens = PendingTokens(file);
        tokens.emplace_back(); // an older version's
        for (const std::string& token : tokens) {
            const std::u16string pending = PendingOf(file, token);
            file::RemoveKilledSaves(fs::path(Os(pending)));
            if (FileExists(pending)) Remove(pending);
        }
    }
}

// One file's move: the old one to its backup, the new one into its place.
struct Move {
    std::u16string file;
    std::u16string pending;
    bool backedUp = false;
    bool placed = false;
};

// Puts the new files of the save token into place. Each step can be taken again: a file still
// has a new version until it took its place. Returns the error of the step that failed, 0 when
// every file is in place. With undo, the files moved so far then go back, so that the old set
// stays whole; undone tells whether they all did.
int PutInPlace(const std::vector<std::u16string>& files, const std::string& token,
               bool* undone = nullptr) {
    std::vector<Move> moves;
    int error = 0;
    for (const std::u16string& file : files) {
        Move& move = moves.emplace_back(Move{file, PendingOf(file, token)});
        if (!FileExists(move.pending)) continue;
        if (FileExists(file)) {
            const std::u16string backup = file + std::u16string(kBackup);
            Remove(backup);
            if (!Rename(file, backup)) {
                error = errno;
                break;
            }
            move.backedUp = true;
        }
        if (!Rename(move.pending, file)) {
            error = errno != 0 ? errno : EIO;
            break;
        }
        move.placed = true;
    }
    if (error == 0 || undone == nullptr) return error;
    *undone = true;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        if (it->placed && !Rename(it->file, it->pending)) *undone = false;
        if (it->backedUp && !Rename(it->file + std::u16string(kBackup), it->file)) *undone = false;
    }
    return error;
}

// Finishes a committed save or removes what an uncommitted one left. The caller holds the lock,
// or no lock can be had in the folder. The error when a committed save could not be finished
// (its mark stays, and the next open or save tries again), else 0.
int SettleSessionSave(std::u16string_view folder, std::u16string_view name) {
    const std::u16string mark = CommitMark(folder, name);
    file::RemoveKilledSaves(fs::path(Os(mark)));
    const std::optional<std::string> token = CommittedToken(mark);
    const std::vector<std::u16string> files = SessionFileNames(folder, name);
    if (token) {
        if (const int error = PutInPlace(files, *token); error != 0) return error;
    }
    RemovePending(files);
    if (token) Remove(mark);
    return 0;
}

// Who holds the session's lock, for a message that says why we did not go on.
std::u16string BeingSavedText(const file::FileLock& lock) {
    return u"Session is being saved by " + (lock.Holder().empty()
                                                ? std::u16string(u"another program")
                                                : text::FromUtf8(lock.Holder()));
}

} // namespace

void ShowFileError(std::u16string_view message) {
    win::MessageBox(0, message, kCaption, win::MB_OK | win::MB_ICONEXCLAMATION);
}

void SetSessionLockWaitForTesting(std::chrono::milliseconds wait) {
    g_lockWait = wait;
}

std::vector<std::u16string> SessionFileNames(std::u16string_view folder, std::u16string_view name) {
    std::vector<std::u16string> files;
    for (std::u16string_view extension : {u".ini", u".par", u".mdl", u".ctx"})
        files.push_back(std::u16string(folder) + std::u16string(name) + std::u16string(extension));
    return files;
}

std::u16string PendingFileName(std::u16string_view file) {
    return PendingOf(file, OwnToken());
}

bool FileExists(std::u16string_view name) {
    const std::string path = Os(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG;
}

bool IsFileReadOnly(std::u16string_view name) {
    const std::string path = Os(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    // The owner's write bit stands for the read-only attribute, whoever runs us.
    return !known || (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool LockSessionForOpen(std::u16string_view iniFile, std::unique_ptr<file::FileLock>& lock) {
    lock.reset();
    if (iniFile.size() < 4 || !text::EqualIgnoringCase(iniFile.substr(iniFile.size() - 4), u".ini"))
        return true;
    const std::u16string_view base = iniFile.substr(0, iniFile.size() - 4);
    const std::size_t slash = base.find_last_of(u"\\/");
    const std::size_t split = slash == std::u16string_view::npos ? 0 : slash + 1;
    const std::u16string_view folder = base.substr(0, split);
    const std::u16string_view name = base.substr(split);
    lock = Lock(folder, name);
    switch (lock->GetState()) {
    case file::FileLock::State::Held:
        break;
    case file::FileLock::State::Busy:
        // Read now, the files could be half of one save and half of the one before.
        ShowWarning(BeingSavedText(*lock) + u"\n Session not opened");
        lock.reset();
        return false;
    case file::FileLock::State::Failed:
        lock.reset();
        break;
    }
    SettleSessionSave(folder, name);
    return true;
}

std::unique_ptr<file::FileLock> PrepareSessionSave(std::u16string_view folder,
                                                   std::u16string_view name) {
    std::unique_ptr<file::FileLock> lock = Lock(folder, name);
    switch (lock->GetState()) {
    case file::FileLock::State::Held:
        break;
    case file::FileLock::State::Busy:
        ShowWarning(BeingSavedText(*lock) + u"\n Session not saved");
        return nullptr;
    case file::FileLock::State::Failed:
        ShowFileError(IniName(folder, name) + u": " + ErrorText(lock->Error()));
        return nullptr;
    }
    if (const int error = SettleSessionSave(folder, name); error != 0) {
        ShowFileError(CommitMark(folder, name) + u": " + ErrorText(error));
        return nullptr;
    }
    const std::vector<std::u16string> files = SessionFileNames(folder, name);
    for (const std::u16string& file : files) {
        if (IsFileReadOnly(file)) {
            ShowWarning(u"Session is read only\n Session not saved");
            return nullptr;
        }
    }
    for (const std::u16string& file : files) {
        if (IsFileReadOnly(file + std::u16string(kBackup))) {
            ShowWarning(u"Session backup is read only\n Session not saved");
            return nullptr;
        }
    }
    return lock;
}

bool CommitSessionSave(std::u16string_view folder, std::u16string_view name) {
    const std::u16string mark = CommitMark(folder, name);
    if (!file::SaveFile(fs::path(Os(mark)), OwnToken())) {
        const int error = errno;
        ShowFileError(mark + u": " + ErrorText(error));
        DiscardSessionSave(folder, name);
        return false;
    }
    const std::vector<std::u16string> files = SessionFileNames(folder, name);
    bool undone = false;
    if (const int error = PutInPlace(files, OwnToken(), &undone); error != 0) {
        // With the old set back in place the mark must not finish this save later; without,
        // it lets the next open or save finish it, as after a killed save.
        if (undone) {
            Remove(mark);
            DiscardSessionSave(folder, name);
        }
        ShowFileError(IniName(folder, name) + u": " + ErrorText(error) + u"\n Session not saved");
        return false;
    }
    Remove(mark);
    return true;
}

void DiscardSessionSave(std::u16string_view folder, std::u16string_view name) {
    for (const std::u16string& file : SessionFileNames(folder, name))
        Remove(PendingFileName(file));
}

} // namespace vesk::objectmodel
