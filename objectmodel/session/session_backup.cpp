#include "session/session_backup.h"

#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"
#include "session/session_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::objectmodel {
namespace {

constexpr std::u16string_view kCaption = u"Varoroviro";
constexpr std::u16string_view kBackup = u".bak";

void ShowWarning(std::u16string_view text) {
    win::MessageBox(0, text, kCaption, win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL);
}

std::u16string OsErrorText(int error) {
    return text::FromUtf8(std::strerror(error));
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

bool FileExists(std::u16string_view name) {
    const std::string path = text::ToOsPath(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno != ENOENT && errno != ENOTDIR && errno != ENAMETOOLONG;
}

bool IsFileReadOnly(std::u16string_view name) {
    const std::string path = text::ToOsPath(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    // The owner's write bit stands for the read-only attribute, whoever runs us.
    return !known || (st.st_mode & S_IWUSR) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool MoveSessionFilesToBackups(std::u16string_view folder, std::u16string_view name,
                               MovedFiles& moved) {
    moved.clear();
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
    for (const std::u16string& file : files) {
        const std::u16string backup = file + std::u16string(kBackup);
        if (FileExists(backup)) std::remove(text::ToOsPath(backup).c_str());
    }
    for (const std::u16string& file : files) {
        if (!FileExists(file)) continue;
        const std::u16string backup = file + std::u16string(kBackup);
        if (std::rename(text::ToOsPath(file).c_str(), text::ToOsPath(backup).c_str()) != 0) {
            ShowFileError(file + u": " + OsErrorText(errno));
            return false;
        }
        moved.emplace_back(file, backup);
    }
    return true;
}

void RestoreSessionFiles(const MovedFiles& moved) {
    for (const auto& [file, backup] : moved)
        std::rename(text::ToOsPath(backup).c_str(), text::ToOsPath(file).c_str());
}

bool BackupSessionFiles(std::u16string_view folder, std::u16string_view name) {
    MovedFiles moved;
    return MoveSessionFilesToBackups(folder, name, moved);
}

} // namespace vesk::objectmodel
