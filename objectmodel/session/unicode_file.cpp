/*
 * Reads and writes text files as UTF-16 units. Open for reading loads and decodes the whole file,
 * and ReadString then hands out lines from memory. Open for writing starts a SafeSave, WriteString
 * passes encoded bytes to it, and only Close commits them, so a writer must call Close and look at
 * its answer. Failures are described by a FileError, which Open fills in and the constructor
 * throws as a FileException.
 */
#include "session/unicode_file.h"

#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace vesk::objectmodel {
namespace {

// The byte order mark of little-endian UTF-16: written first by Open, and looked for when reading
// to choose the decoding.
constexpr std::string_view kMark = "\xFF\xFE";

// Missing file or missing folder, as the two causes callers tell apart.
FileCause MissingCause(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    struct stat st {};
    // A name without a folder part has nothing to check and counts as a missing file.
    if (!parent.empty() && (::stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
        return FileCause::BadPath;
    return FileCause::FileNotFound;
}

FileError ReadError(file::ReadStatus status, int osError, const std::string& path,
                    std::u16string_view name) {
    FileError e;
    e.fileName = name;
    e.osError = osError;
    switch (status) {
    case file::ReadStatus::Ok:
        e.cause = FileCause::None;
        break;
    case file::ReadStatus::Missing:
        e.cause = MissingCause(path);
        break;
    case file::ReadStatus::NotRegular:
        e.cause = FileCause::AccessDenied;
        // The refusal comes from the kind of file, not from a failed system call, so no error
        // number is passed on.
        e.osError = 0;
        break;
    case file::ReadStatus::TooLarge:
        e.cause = FileCause::TooLarge;
        e.osError = 0;
        break;
    case file::ReadStatus::Failed:
        e.cause =
            osError == EACCES || osError == EPERM ? FileCause::AccessDenied : FileCause::Generic;
        break;
    }
    return e;
}

// Compacts in place, which works because out never passes i. "a\r\nb" becomes "a\nb"; a carriage
// return without a line feed after it stays.
std::u16string CrLfAsLf(std::u16string text) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        text[out++] = text[i];
    }
    text.resize(out);
    return text;
}

std::string CauseText(const FileError& e) {
    switch (e.cause) {
    case FileCause::None:
        return "no error";
    case FileCause::FileNotFound:
        return "file not found";
    case FileCause::BadPath:
        return "path not found";
    case FileCause::AccessDenied:
        return "access denied";
    case FileCause::TooLarge:
        return "file too large";
    case FileCause::Generic:
        break;
    }
    return e.osError != 0 ? std::strerror(e.osError) : "file error";
}

} // namespace

std::u16string FileError::Message() const {
    return fileName + u": " + text::FromUtf8(CauseText(*this));
}

// The base class is initialised before error_, so the message is built before error is moved from.
FileException::FileException(FileError error)
    : std::runtime_error(text::ToUtf8(error.Message())), error_(std::move(error)) {}

// The low byte comes first: 0x41 0x00 gives U+0041. The casts to unsigned char keep bytes above
// 0x7F from spreading their sign into the high byte. A lone last byte gives a replacement
// character, so three bytes make two units before surrogates are checked.
std::u16string FromUtf16Le(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
    if (bytes.size() % 2 != 0) units.push_back(text::kReplacementCharacter);
    return text::ReplaceLoneSurrogates(units);
}

UnicodeFile::UnicodeFile() = default;

UnicodeFile::UnicodeFile(std::u16string_view name, Mode mode) {
    FileError error;
    if (!Open(name, mode, error)) throw FileException(std::move(error));
}

UnicodeFile::~UnicodeFile() = default;

bool UnicodeFile::Open(std::u16string_view name, Mode mode, FileError& error) {
    // Reusing an object that is still open for writing commits that file first.
    if (open_) Close();
    error = {};
    error.fileName = name;
    const std::string path = text::ToOsPath(name);
    if (path.empty()) {
        error.cause = FileCause::BadPath;
        return false;
    }
    mode_ = mode;
    if (mode == Mode::Write) {
        struct stat st {};
        // An existing folder is refused here, before a SafeSave is made for its path.
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            error.cause = FileCause::AccessDenied;
            return false;
        }
        auto out = std::make_unique<file::SafeSave>(path);
        if (!out->Ok()) {
            error.osError = errno;
            error.cause = errno == EACCES || errno == EPERM || errno == EROFS
                              ? FileCause::AccessDenied
                          : errno == ENOENT || errno == ENOTDIR ? FileCause::BadPath
                                                                : FileCause::Generic;
            return false;
        }
        out->Write(kMark);
        out_ = std::move(out);
        open_ = true;
        return true;
    }

    std::string bytes;
    // Cleared so that ReadError is not given the number of an earlier failure.
    errno = 0;
    const file::ReadStatus status = file::ReadRegularFile(path, bytes, kMaxTextFileBytes);
    if (status != file::ReadStatus::Ok) {
        error = ReadError(status, errno, path, name);
        return false;
    }
    // UTF-16 text keeps its carriage returns, which the trimming in ReadLogicalLine removes; 8-bit
    // text has its CR LF pairs folded here.
    if (bytes.starts_with(kMark))
        text_ = FromUtf16Le(std::string_view(bytes).substr(kMark.size()));
    else
        text_ = CrLfAsLf(text::FromEightBit(bytes));
    at_ = 0;
    open_ = true;
    return true;
}

// The line comes without its line feed. A last line without one is still given, and a final line
// feed adds no empty line: "a\n" gives "a", then false.
bool UnicodeFile::ReadString(std::u16string& line) {
    line.clear();
    if (!open_ || mode_ != Mode::Read || at_ >= text_.size()) return false;
    const std::size_t end = text_.find(u'\n', at_);
    if (end == std::u16string::npos) {
        line.assign(text_, at_);
        at_ = text_.size();
    } else {
        line.assign(text_, at_, end - at_);
        at_ = end + 1;
    }
    return true;
}

// Writes the units as they are, low byte first, and adds no line end. Without a file open for
// writing it does nothing.
void UnicodeFile::WriteString(std::u16string_view text) {
    if (!open_ || !out_) return;
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t u : text) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    out_->Write(bytes);
}

// False only when the commit of a written file fails. The object is marked closed before that, so
// a second call answers true and does not try again.
bool UnicodeFile::Close() {
    if (!open_) return true;
    open_ = false;
    text_.clear();
    at_ = 0;
    if (!out_) return true;
    const bool ok = out_->Commit();
    out_.reset();
    return ok;
}

} // namespace vesk::objectmodel
