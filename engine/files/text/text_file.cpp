#include "files/text/text_file.h"

#include "platform/file/append_log.h"
#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vesk {

enum class Encoding : std::uint8_t { Utf16, Utf8, Windows1252 };

struct TextFile {
    // Writing.
    std::FILE* out = nullptr;              // appending, written in place
    std::unique_ptr<file::AppendLog> log;  // logs: every finished line in the file at once
    std::u16string unfinished;             // logs: the text of a line not finished yet
    std::unique_ptr<file::SafeSave> saved; // mode 0, written aside
    std::string asidePath;                 // the target of a file written aside
    TextFile* into = nullptr;              // appending to a file of this process written aside
    bool failed = false;                   // a write failed
    // Reading, through a fixed buffer.
    int fd = -1;
    bool inMemory = false;   // read from memory, not from fd
    std::string_view memory; // the bytes in memory not taken yet
    std::string whole;       // a small file's bytes, read at once
    Encoding encoding = Encoding::Utf16;
    bool end = false;                   // the last bytes are read
    std::size_t left = 0;               // bytes still taken: a file that grows is held to its bound
    std::string carry;                  // the bytes of a character cut by the buffer
    bool pendingReturn = false;         // 8-bit text: a carriage return waiting for its line feed
    std::size_t chunk = kTextReadChunk; // bytes read at a time
    std::string bytes;                  // 8-bit text: the bytes being decoded
    // The decoded units of the buffer: a UTF-16 file is read straight into it.
    std::unique_ptr<char16_t[]> units;
    std::size_t capacity = 0;   // units the buffer holds
    std::size_t count = 0;      // units decoded
    TextCursor cursor;          // over the units, or empty while units given back wait
    std::vector<char16_t> back; // units given back, last on top
};

namespace {

// The files of this process being written aside: an append to one of them goes to the new file,
// so that a save that appends to its caller's files (a session) is replaced whole or not at all.
std::vector<TextFile*>& AsideFiles() {
    static std::vector<TextFile*> files;
    return files;
}

void ForgetAside(TextFile* file) {
    auto& files = AsideFiles();
    std::erase(files, file);
}

// The number of bytes at the end of a UTF-8 buffer that start a character not yet complete.
std::size_t Utf8TailLength(std::string_view bytes) {
    const std::size_t n = bytes.size();
    for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
        const auto b = static_cast<unsigned char>(bytes[n - k]);
        if ((b & 0xC0) == 0x80) continue;
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > k ? k : 0;
    }
    return 0;
}

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

// Whether the bytes from where the file stands to its end are valid UTF-8: one pass through the
// buffer, a character cut by it carried to the next read.
bool IsUtf8Stream(int fd, std::size_t chunkBytes) {
    std::string chunk;
    std::vector<char> buffer(chunkBytes);
    for (;;) {
        const ssize_t n = ReadSome(fd, buffer.data(), buffer.size());
        if (n < 0) return false;
        if (n == 0) return chunk.empty();
        chunk.append(buffer.data(), static_cast<std::size_t>(n));
        const std::size_t tail = Utf8TailLength(chunk);
        if (!text::IsValidUtf8(std::string_view(chunk).substr(0, chunk.size() - tail)))
            return false;
        chunk.erase(0, chunk.size() - tail);
    }
}

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// A buffer of at least n units (a fresh one keeps nothing).
char16_t* UnitsFor(TextFile& file, std::size_t n) {
    if (file.capacity < n) {
        file.units = std::make_unique_for_overwrite<char16_t[]>(n);
        file.capacity = n;
    }
    return file.units.get();
}

// The units of a UTF-16LE buffer, read into place (its first `total` bytes): lone surrogates
// become U+FFFD; a unit cut by the buffer, and a high surrogate at its end, wait in carry.
void DecodeUtf16(TextFile& file, std::size_t total) {
    char16_t* out = file.units.get();
    const char* bytes = reinterpret_cast<const char*>(out);
    std::size_t whole = total & ~std::size_t{1};
    // A high surrogate at the cut waits for its pair.
    if (!file.end && whole >= 2 && IsHigh(out[whole / 2 - 1])) whole -= 2;
    std::size_t n = whole / 2;
    if constexpr (std::endian::native == std::endian::big) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<char16_t>(out[i] << 8 | out[i] >> 8);
    }
    // Most text holds no surrogate: skip the blocks without one.
    constexpr std::size_t kBlock = 64;
    std::size_t from = 0;
    for (; from + kBlock <= n; from += kBlock) {
        unsigned any = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
            any |= (out[from + i] & 0xF800u) == 0xD800u;
        if (any != 0) break;
    }
    for (std::size_t i = from; i < n; ++i) {
        const char16_t u = out[i];
        if (u < 0xD800 || u > 0xDFFF) continue;
        if (IsHigh(u) && i + 1 < n && IsLow(out[i + 1]))
            ++i;
        else
            out[i] = text::kReplacementCharacter;
    }
    if (file.end) {
        if (whole < total) out[n++] = text::kReplacementCharacter;
    } else {
        file.carry.assign(bytes + whole, total - whole);
    }
    file.count = n;
}

// Decodes 8-bit bytes into the file's units; at the end, a cut character becomes U+FFFD.
void Decode8Bit(TextFile& file, std::string_view bytes) {
    std::u16string units;
    if (file.encoding == Encoding::Utf8) {
        const std::size_t tail = file.end ? 0 : Utf8TailLength(bytes);
        file.carry.assign(bytes.substr(bytes.size() - tail));
        units = text::FromUtf8(bytes.substr(0, bytes.size() - tail));
    } else {
        units = text::FromWindows1252(bytes);
    }
    // CR LF read as LF, also when the buffer cuts between them: a unit a byte, and a return
    // kept from the last buffer.
    char16_t* out = UnitsFor(file, bytes.size() + 1);
    std::size_t n = 0;
    for (char16_t u : units) {
        if (file.pendingReturn) {
            file.pendingReturn = false;
            if (u != u'\n') out[n++] = u'\r';
        }
        if (u == u'\r')
            file.pendingReturn = true;
        else
            out[n++] = u;
    }
    if (file.end && file.pendingReturn) {
        file.pendingReturn = false;
        out[n++] = u'\r';
    }
    file.count = n;
}

// The cursor over the whole of the buffer from unit pos.
void ResetCursor(TextFile& file, std::size_t pos) {
    file.cursor.start = file.units.get();
    file.cursor.next = file.units.get() + pos;
    file.cursor.limit = file.units.get() + file.count;
}

// Reads the next bytes into the buffer: how many came (none at the end of the input).
std::size_t ReadMore(TextFile& file, char* buffer) {
    ssize_t n = 0;
    if (file.inMemory) {
        n = static_cast<ssize_t>(file.memory.copy(buffer, std::min(file.chunk, file.left)));
        file.memory.remove_prefix(static_cast<std::size_t>(n));
    } else {
        n = ReadSome(file.fd, buffer, std::min(file.chunk, file.left));
    }
    // A read error ends the input: the reader then fails on what it has.
    if (n <= 0) {
        n = 0;
        file.end = true;
    }
    file.left -= static_cast<std::size_t>(n);
    return static_cast<std::size_t>(n);
}

// The next buffer of units; false at the end of the input.
bool Refill(TextFile& file) {
    file.count = 0;
    while (file.count == 0) {
        if (file.end || (file.fd < 0 && !file.inMemory)) {
            ResetCursor(file, 0);
            return false;
        }
        // The bytes of a character cut by the last read come first.
        const std::size_t kept = file.carry.size();
        if (file.encoding == Encoding::Utf16) {
            // Read in place: the bytes are the units, but for surrogates and the byte order.
            // Room for the kept bytes, a chunk and the U+FFFD of an odd last byte.
            char* bytes = reinterpret_cast<char*>(UnitsFor(file, (kept + file.chunk) / 2 + 2));
            file.carry.copy(bytes, kept);
            file.carry.clear();
            DecodeUtf16(file, kept + ReadMore(file, bytes + kept));
        } else {
            if (file.bytes.size() < kept + file.chunk) file.bytes.resize(kept + file.chunk);
            file.carry.copy(file.bytes.data(), kept);
            file.carry.clear();
            const std::size_t n = ReadMore(file, file.bytes.data() + kept);
            Decode8Bit(file, std::string_view(file.bytes).substr(0, kept + n));
        }
    }
    ResetCursor(file, 0);
    return true;
}

// The OS path of a name that stands for a file; empty for "stdout" and names that are none.
std::string OsPathOf(std::u16string_view path) {
    if (path == u"stdout") return {};
    return text::ToOsPath(path);
}

TextFile* OpenForAppending(std::u16string_view path) {
    const std::string osPath = OsPathOf(path);
    if (osPath.empty()) return nullptr;
    // Appending to a file this process is writing aside goes to the new file.
    for (TextFile* aside : AsideFiles())
        if (aside->asidePath == osPath) {
            auto* file = new TextFile;
            file->into = aside;
            return file;
        }
    std::FILE* f = std::fopen(osPath.c_str(), "ab");
    if (f == nullptr) return nullptr;
    auto* file = new TextFile;
    file->out = f;
    return file;
}

TextFile* OpenAside(std::u16string_view path) {
    const std::string osPath = OsPathOf(path);
    if (osPath.empty()) return nullptr;
    auto saved = std::make_unique<file::SafeSave>(osPath);
    if (!saved->Ok()) return nullptr;
    auto* file = new TextFile;
    file->saved = std::move(saved);
    file->asidePath = osPath;
    AsideFiles().push_back(file);
    WriteText(*file, u"\uFEFF");
    return file;
}

// Reading from bytes in memory: the encoding told from all of them at once.
void TakeBytes(TextFile& file, std::string_view bytes) {
    file.inMemory = true;
    if (bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
    } else if (text::IsValidUtf8(bytes)) {
        file.encoding = Encoding::Utf8;
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    } else {
        file.encoding = Encoding::Windows1252;
    }
    file.memory = bytes;
    file.left = bytes.size();
    // Decoded in one go: the bytes are all there.
    file.chunk = std::max<std::size_t>(bytes.size(), 1);
}

// A file smaller than a buffer, read at once and then from memory: one read instead of a pass
// to tell the encoding and another to decode, through buffers larger than the file. None when
// the file is larger, or grew past the size it had when opened; the descriptor then stands
// where it was. Closes the descriptor when it reads the file.
TextFile* ReadWhole(int fd, std::size_t chunkBytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || static_cast<std::uintmax_t>(st.st_size) >= chunkBytes)
        return nullptr;
    // One byte more than the size tells a file that grew.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ReadSome(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got == bytes.size()) {
        ::lseek(fd, 0, SEEK_SET);
        return nullptr;
    }
    ::close(fd);
    bytes.resize(got);
    auto* file = new TextFile;
    file->whole = std::move(bytes);
    TakeBytes(*file, file->whole);
    return file;
}

} // namespace

TextFile* ReadTextFile(std::u16string_view path, std::size_t maxBytes, std::size_t chunkBytes) {
    const std::string osPath = OsPathOf(path);
    if (osPath.empty()) return nullptr;
    file::ReadStatus status = file::ReadStatus::Ok;
    const int fd = file::OpenRegularFile(osPath, status, maxBytes);
    if (fd < 0) return nullptr;
    chunkBytes = std::max<std::size_t>(chunkBytes, 1);
    if (TextFile* file = ReadWhole(fd, chunkBytes)) return file;
    auto* file = new TextFile;
    file->fd = fd;
    file->left = maxBytes;
    file->chunk = chunkBytes;
    // The mark decides; without it one pass over the bytes tells UTF-8 from Windows-1252, and
    // the second decodes.
    char mark[3] = {};
    const ssize_t n = ReadSome(fd, mark, 2);
    if (n == 2 && mark[0] == '\xFF' && mark[1] == '\xFE') {
        file->encoding = Encoding::Utf16;
        file->left = maxBytes - 2;
        return file;
    }
    ::lseek(fd, 0, SEEK_SET);
    file->encoding = IsUtf8Stream(fd, file->chunk) ? Encoding::Utf8 : Encoding::Windows1252;
    ::lseek(fd, 0, SEEK_SET);
    if (file->encoding == Encoding::Utf8 && ReadSome(fd, mark, 3) == 3 &&
        std::string_view(mark, 3) == "\xEF\xBB\xBF") {
        file->left = maxBytes - 3; // UTF-8's own mark is dropped
        return file;
    }
    ::lseek(fd, 0, SEEK_SET);
    return file;
}

TextFile* ReadTextBytes(std::string_view bytes) {
    auto* file = new TextFile;
    TakeBytes(*file, bytes);
    return file;
}

TextFile* OpenTextFile(std::u16string_view path, int mode) {
    switch (mode) {
    case kTextFileWrite:
        return OpenAside(path);
    case kTextFileRead:
        return ReadTextFile(path, file::kNoSizeLimit);
    case kTextFileAppend:
        return OpenForAppending(path);
    default:
        return nullptr;
    }
}

TextFile* OpenLogFile(std::u16string_view path, LogOpening* opening) {
    if (opening != nullptr) *opening = {std::u16string(path), false};
    const std::string osPath = OsPathOf(path);
    if (osPath.empty()) return nullptr;
    file::AppendLog::Opening how;
    std::unique_ptr<file::AppendLog> log = file::AppendLog::Open(osPath, &how);
    if (opening != nullptr) {
        opening->notAFile = how.notAFile;
        if (how.path != osPath) opening->name = text::FromUtf8(how.path.string());
    }
    if (log == nullptr) return nullptr;
    auto* file = new TextFile;
    file->log = std::move(log);
    if (!WriteText(*file, u"\uFEFF")) {
        CloseTextFile(file);
        return nullptr;
    }
    return file;
}

bool PrepareTextFile(TextFile& file) {
    if (file.into != nullptr) return !file.failed;
    if (file.failed) return false;
    if (file.saved != nullptr) return file.saved->Prepare();
    if (file.out != nullptr) return std::fflush(file.out) == 0;
    return true;
}

namespace {

// The log's bytes of the text: UTF-16LE.
bool AppendToLog(file::AppendLog& log, std::u16string_view text) {
    if constexpr (std::endian::native == std::endian::little) {
        return log.Append({reinterpret_cast<const char*>(text.data()), text.size() * 2});
    } else {
        std::string bytes;
        bytes.reserve(text.size() * 2);
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return log.Append(bytes);
    }
}

// A log takes whole lines, so that the lines of processes forked from one another never mix;
// the text of a line not finished waits for its end.
bool WriteToLog(TextFile& file, std::u16string_view text) {
    if (file.unfinished.empty() && text.ends_with(u'\n')) return AppendToLog(*file.log, text);
    file.unfinished.append(text);
    const std::size_t end = file.unfinished.rfind(u'\n');
    if (end == std::u16string::npos) return true;
    const bool ok = AppendToLog(*file.log, std::u16string_view(file.unfinished).substr(0, end + 1));
    file.unfinished.erase(0, end + 1);
    return ok;
}

} // namespace

bool CloseTextFile(TextFile* file) {
    if (file == nullptr) return true;
    bool ok = !file->failed;
    if (file->log != nullptr) {
        if (!file->unfinished.empty() && !AppendToLog(*file->log, file->unfinished)) ok = false;
        if (!file->log->Close()) ok = false;
    }
    if (file->out != nullptr && std::fclose(file->out) != 0) ok = false;
    if (file->fd >= 0) ::close(file->fd);
    if (file->saved != nullptr) {
        ForgetAside(file);
        if (ok)
            ok = file->saved->Commit();
        else
            file->saved->Discard();
    }
    delete file;
    return ok;
}

void DiscardTextFile(TextFile* file) {
    if (file == nullptr) return;
    // Dropping an append to a caller's file written aside drops the caller's save too.
    if (file->into != nullptr) file->into->failed = true;
    if (file->saved != nullptr) {
        ForgetAside(file);
        file->saved->Discard();
    }
    if (file->out != nullptr) std::fclose(file->out);
    if (file->fd >= 0) ::close(file->fd);
    delete file;
}

TextCursor& ReadCursor(TextFile& file) {
    return file.cursor;
}

int ReadUnit(TextFile& file) {
    TextCursor& c = file.cursor;
    if (c.next < c.limit) return *c.next++;
    if (!file.back.empty()) {
        const char16_t unit = file.back.back();
        file.back.pop_back();
        // The buffer again, from where the first unit was given back.
        if (file.back.empty())
            ResetCursor(file,
                        file.count == 0 ? 0 : static_cast<std::size_t>(c.next - file.units.get()));
        return unit;
    }
    if (!Refill(file)) return kEndOfText;
    return *c.next++;
}

void UnreadUnit(TextFile& file, int unit) {
    if (unit == kEndOfText) return;
    TextCursor& c = file.cursor;
    // The unit just read from the buffer: one step back.
    if (c.next > c.start && c.next[-1] == unit) {
        --c.next;
        return;
    }
    file.back.push_back(static_cast<char16_t>(unit));
    c.start = c.limit = c.next;
}

bool ReadLine(TextFile& file, std::u16string& line) {
    line.clear();
    int unit = ReadUnit(file);
    if (unit == kEndOfText) return false;
    while (unit != kEndOfText && unit != u'\n') {
        line.push_back(static_cast<char16_t>(unit));
        unit = ReadUnit(file);
    }
    return true;
}

bool WriteText(TextFile& file, std::u16string_view text) {
    if (file.into != nullptr) {
        const bool ok = !file.failed && WriteText(*file.into, text);
        if (!ok) file.failed = true;
        return ok;
    }
    if (file.log != nullptr) {
        const bool ok = WriteToLog(file, text);
        if (!ok) file.failed = true;
        return ok;
    }
    if (file.out == nullptr && file.saved == nullptr) return false;
    std::string swapped;
    std::string_view bytes;
    if constexpr (std::endian::native == std::endian::little) {
        // The units are already little-endian in memory.
        bytes = {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
    } else {
        swapped.reserve(text.size() * 2);
        for (char16_t unit : text) {
            swapped.push_back(static_cast<char>(unit & 0xFF));
            swapped.push_back(static_cast<char>(unit >> 8));
        }
        bytes = swapped;
    }
    bool ok;
    if (file.saved != nullptr) {
        ok = file.saved->Write(bytes);
    } else {
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file.out) == bytes.size();
    }
    if (!ok) file.failed = true;
    return ok;
}

bool WriteLine(TextFile& file, std::u16string_view text) {
    const bool ok = WriteText(file, text);
    return WriteText(file, u"\n") && ok;
}

} // namespace vesk
