// An open engine text file: the one stream type every engine reader and
// writer uses (net, context, legend and parameter files, error file, journal).
//
// Files the engine writes are UTF-16LE, start with the mark U+FEFF and end
// their lines with a single U+000A. A file read that starts with the mark is
// read as UTF-16LE units; any other file is read as 8-bit text (UTF-8 when its
// bytes are valid UTF-8, else Windows-1252) with CR LF read as LF.
#pragma once

#include "platform/text/format.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vesk {

struct TextFile;

// Open modes.
inline constexpr int kTextFileWrite = 0;  // create or truncate, the mark written first
inline constexpr int kTextFileRead = 1;   // mark tested, else 8-bit text
inline constexpr int kTextFileAppend = 2; // no mark written

// The value ReadUnit gives at the end of the input.
inline constexpr int kEndOfText = -1;

// Opens the file in one of the modes above. Returns none (nullptr) when the
// file cannot be opened, when the mode is unknown, and for the name "stdout",
// which stands for "no file". The caller closes the stream with CloseTextFile.
//
// A file opened for writing is written aside: the old file stays as it was
// until CloseTextFile replaces it whole, and DiscardTextFile drops what was
// written. Only a regular file is read, never a device or a FIFO.
TextFile* OpenTextFile(std::u16string_view path, int mode);

// The bytes read from a file at a time.
inline constexpr std::size_t kTextReadChunk = 65536;

// Reading as OpenTextFile does, of a file of at most maxBytes bytes, chunkBytes (at least 1) at
// a time.
TextFile* ReadTextFile(std::u16string_view path, std::size_t maxBytes,
                       std::size_t chunkBytes = kTextReadChunk);

// Reading as ReadTextFile does, of bytes in memory that outlive the stream.
TextFile* ReadTextBytes(std::string_view bytes);

// How a log's open went.
struct LogOpening {
    // The file written: the one named, or a name of its own beside it when another
    // engine's log holds that one.
    std::u16string name;
    // Refused: neither a regular file nor a character device (a FIFO would block).
    bool notAFile = false;
};

// A log (error file, journal): created or truncated in place, each finished
// line in the file at once, so that it outlives the process however it ends
// (file::AppendLog: until the log closes the file runs on in zero bytes). None
// for "stdout", and none when the file cannot be written as a log.
TextFile* OpenLogFile(std::u16string_view path, LogOpening* opening = nullptr);

// Finishes a file written aside without putting it in place: the rest written,
// synced and closed, ready for CloseTextFile to rename it. For other streams the
// buffered bytes are written. False when anything failed.
bool PrepareTextFile(TextFile& file);

// Closes the stream and frees it; nullptr is accepted. A file written aside
// replaces the old one now. Returns false when any write failed or the file
// could not be put in place; the old file then stays.
bool CloseTextFile(TextFile* file);

// Closes the stream and frees it, dropping a file written aside: the old one
// stays as it was. nullptr is accepted.
void DiscardTextFile(TextFile* file);

// A file opened for appending while this process writes the same file aside
// (mode 0, not closed yet) appends to the new file: a save that appends to its
// caller's files is kept or dropped with them, and dropping the append
// (DiscardTextFile) drops the caller's file too.
//
// Reading (mode 1): a file smaller than the buffer is read at once, a larger one through the
// fixed buffer, never whole.
// The next UTF-16 unit (0..0xFFFF), or kEndOfText. Lone
// surrogates and an odd last byte of a UTF-16 file are read as U+FFFD.
int ReadUnit(TextFile& file);

// Gives a unit back: the next ReadUnit returns it. Any number may be given
// back; they come again last-in first-out. kEndOfText is ignored.
void UnreadUnit(TextFile& file, int unit);

// The decoded units of a file read, for a reader's tight loop: while next < limit, *next++ is
// what ReadUnit returns, and stepping next back (never before start) gives back the units
// stepped over. ReadUnit and UnreadUnit keep it valid; when it is empty they take over (the
// next buffer, units given back). start, next and limit stay equal while units given back are
// waiting.
struct TextCursor {
    const char16_t* start = nullptr;
    const char16_t* next = nullptr;
    const char16_t* limit = nullptr;
};

// The cursor of a file read; it lives as long as the file.
TextCursor& ReadCursor(TextFile& file);

// Reads up to the next line feed; the line is returned without it (a carriage
// return of a UTF-16 file stays). False at the end of the input with nothing
// read.
bool ReadLine(TextFile& file, std::u16string& line);

// Writing (modes 0 and 2, logs). Writes the units as UTF-16LE exactly as given
// (no carriage return is added); a log takes each finished line at once;
// saved and appended files are buffered until they close. False when the
// stream is not for writing or the write failed.
bool WriteText(TextFile& file, std::u16string_view text);

// Writes the text and a line feed.
bool WriteLine(TextFile& file, std::u16string_view text);

// Formats (see platform/text/format.h: the format is always a constant of the
// program, never data) and writes the result.
template <typename... Args>
bool WriteFormatted(TextFile& file, std::u16string_view format, const Args&... args) {
    return WriteText(file, text::Format(format, args...));
}

// Owning handle for streams kept in engine state (error file, journal); it
// closes them.
struct TextFileCloser {
    void operator()(TextFile* file) const { CloseTextFile(file); }
};
using TextFilePtr = std::unique_ptr<TextFile, TextFileCloser>;

} // namespace vesk
