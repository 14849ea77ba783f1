// The object layer's text file: session, model and view-state files go
// through it. Files it writes are UTF-16LE with the mark FF FE and lines
// ended by a single line feed; a file it reads is UTF-16LE when it starts with
// FF FE, else 8-bit text (UTF-8 when valid, else Windows-1252) with CR LF read
// as one line end.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::file {
class SafeSave;
}

namespace vesk::objectmodel {

// Why a file could not be opened, in the terms callers report.
enum class FileCause { None, Generic, FileNotFound, BadPath, AccessDenied, TooLarge };

struct FileError {
    FileCause cause = FileCause::None;
    int osError = 0; // errno, 0 when none applies
    std::u16string fileName;

    // "<file name>: <what went wrong>", for the message box of a file error.
    std::u16string Message() const;
};

class FileException : public std::runtime_error {
  public:
    explicit FileException(FileError error);
    const FileError& Error() const { return error_; }

  private:
    FileError error_;
};

// Files larger than this are not read.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{64} << 20;

class UnicodeFile {
  public:
    enum class Mode { Read, Write };

    UnicodeFile();
    // Opens the file, or throws FileException.
    UnicodeFile(std::u16string_view name, Mode mode);
    // A file written and not closed is dropped: the old file stays as it was.
    ~UnicodeFile();
    UnicodeFile(const UnicodeFile&) = delete;
    UnicodeFile& operator=(const UnicodeFile&) = delete;

    // False, with the reason in error, when the file cannot be opened. A file
    // opened for writing is written aside and replaces the old one at Close.
    bool Open(std::u16string_view name, Mode mode, FileError& error);
    bool IsOpen() const { return open_; }

    // The next line without its line feed; false at the end with nothing read.
    bool ReadString(std::u16string& line);
    // Writes the text as it is (add "\n" for a line end).
    void WriteString(std::u16string_view text);

    // Ends the file; for a file written, puts it in place. False when the
    // file could not be written (the old one then stays).
    bool Close();

  private:
    bool open_ = false;
    Mode mode_ = Mode::Read;
    std::u16string text_; // what is read
    std::size_t at_ = 0;
    std::unique_ptr<file::SafeSave> out_;
};

// The units of UTF-16LE bytes; an odd last byte and lone surrogates become U+FFFD.
std::u16string FromUtf16Le(std::string_view bytes);

} // namespace vesk::objectmodel
