#include "session/session_backup.h"

#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"
#include "session/session_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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

std::u16string CommitMark(std::u16string_view folder, std::u16string_view name) {
    return SessionFileNames(folder, name).front() + std::u16string(kCommitMark);
}

// The write-aside files that a killed write of one of the files left; those of a save still
// running elsewhere stay.
void RemoveKilledWrites(const std::u16string& file) {
    file::RemoveKilledSaves(fs::path(Os(file)));
}

} // namespace

void ShowFileError(std::u16string_view message) {
    win::MessageBox(0, message, kCaption, win::MB_OK | win::MB_ICONEXCLAMATION);
}

std::vector<std::u16string> SessionFileNames(std::u16string_view folder, std::u16string_view name) {
    std::vector<std::u16string> files;
    for (std::u16string_view extension : {u".ini", u".par", u".mdl", u".ctx"})
        files.push_back(std::u16string(folder) + std::u16string(name) + std::u16string(extension));
    return files;
}

std::u16string PendingFileName(std::u16string_view file) {
    return std::u16string(file) + std::u16string(kPending);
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

void SettleSessionSave(std::u16string_view folder, std::u16string_view name) {
    const std::u16string mark = CommitMark(folder, name);
    RemoveKilledWrites(mark);
    const bool committed = FileExists(mark);
    // Each step can be taken again: a file still has a new version until it took its place.
    for (const std::u16string& file : SessionFileNames(folder, name)) {
        const std::u16string pending = PendingFileName(file);
        RemoveKilledWrites(file);
        RemoveKilledWrites(pending);
        if (!FileExists(pending)) continue;
        if (!committed) {
            Remove(pending);
            continue;
        }
        if (FileExists(file)) {
            const std::u16string backup = file + std::u16string(kBackup);
            Remove(backup);
            Rename(file, backup);
        }
        Rename(pending, file);
    }
    if (committed) Remove(mark);
}

void SettleSessionSaveOf(std::u16string_view iniFile) {
    if (iniFile.size() < 4 || !text::EqualIgnoringCase(iniFile.substr(iniFile.size() - 4), u".ini"))
        return;
    const std::u16string_view base = iniFile.substr(0, iniFile.size() - 4);
    const std::size_t slash = base.find_last_of(u"\\/");
    const std::size_t split = slash == std::u16string_view::npos ? 0 : slash + 1;
    SettleSessionSave(base.substr(0, split), base.substr(split));
}

bool PrepareSessionSave(std::u16string_view folder, std::u16string_view name) {
    SettleSessionSave(folder, name);
    const std::vector<std::u16string> files = SessionFileNames(folder, name);
    for (const std::u16string& file : files) {
        if (IsFileReadOnly(file)) {
            ShowWarning(u"Session is read only\n Session not saved");
            return false;
        }
    }
    for (const std::u16string& file : files) {
        if (IsFileReadOnly(file + std::u16string(kBackup))) {
            ShowWarning(u"Session backup is read only\n Session not saved");
            return false;
        }
    }
    return true;
}

bool CommitSessionSave(std::u16string_view folder, std::u16string_view name) {
    if (!file::SaveFile(fs::path(Os(CommitMark(folder, name))), "")) {
        const int error = errno;
        ShowFileError(CommitMark(folder, name) + u": " + text::FromUtf8(std::strerror(error)));
        DiscardSessionSave(folder, name);
        return false;
    }
    SettleSessionSave(folder, name);
    return true;
}

void DiscardSessionSave(std::u16string_view folder, std::u16string_view name) {
    for (const std::u16string& file : SessionFileNames(folder, name))
        Remove(PendingFileName(file));
}

} // namespace vesk::objectmodel
