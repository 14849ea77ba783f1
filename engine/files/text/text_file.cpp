#include "files/text/text_file.h"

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
#include <unistd.h>
#include <vector>

namespace vesk {

enum class Encoding : std::uint8_t { Utf16, Utf8, Windows1252 };

struct TextFile {
    // Writing.
    std::FILE* out = nullptr;              // logs and appending, written in place
    bool flushLines = false;               // logs: every finished line on disk at once
    std::unique_ptr<file::SafeSave> saved; // mode 0, written aside
    std::string asidePath;                 // the target of a file written aside
    TextFile* into = nullptr;              // appending to a file of this process written aside
    bool failed = false;                   // a write failed
    // Reading, through a fixed buffer.
    int fd = -1;
    Encoding encoding = Encoding::Utf16;
    bool end = false;                   // the last bytes are read
    std::size_t left = 0;               // bytes still taken: a file that grows is held to its bound
    std::string carry;                  // the bytes of a character cut by the buffer
    bool pendingReturn = false;         // 8-bit text: a carriage return waiting for its line feed
    std::size_t chunk = kTextReadChunk; // bytes read at a time
    std::string bytes;                  // the bytes being decoded, at its start
    std::u16string in;                  // the decoded units of the buffer
    TextCursor cursor;                  // over in, or empty while units given back wait
    std::vector<char16_t> back;         // units given back, last on top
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

// UTF-16LE bytes to units, lone surrogates read as U+FFFD, straight into the file's buffer.
void DecodeUtf16(TextFile& file, std::string_view bytes) {
    std::size_t whole = bytes.size() & ~std::size_t{1};
    const auto unitAt = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                     (static_cast<unsigned char>(bytes[i + 1]) << 8));
    };
    // A high surrogate at the cut waits for its pair.
    if (!file.end && whole >= 2 && IsHigh(unitAt(whole - 2))) whole -= 2;
    file.in.resize(whole / 2 + 1);
    char16_t* out = file.in.data();
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, bytes.data(), whole);
        n = whole / 2;
    } else {
        for (std::size_t i = 0; i < whole; i += 2)
            out[n++] = unitAt(i);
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
        if (whole < bytes.size()) out[n++] = text::kReplacementCharacter;
    } else {
        file.carry.assign(bytes.substr(whole));
    }
    file.in.resize(n);
}

// Decodes the bytes into the file's units; at the end, a cut character becomes U+FFFD.
void Decode(TextFile& file, std::string_view bytes) {
    file.in.clear();
    std::u16string units;
    switch (file.encoding) {
    case Encoding::Utf16:
        DecodeUtf16(file, bytes);
        return;
    case Encoding::Utf8: {
        const std::size_t tail = file.end ? 0 : Utf8TailLength(bytes);
        file.carry.assign(bytes.substr(bytes.size() - tail));
        units = text::FromUtf8(bytes.substr(0, bytes.size() - tail));
        break;
    }
    case Encoding::Windows1252:
        units = text::FromWindows1252(bytes);
        break;
    }
    // CR LF read as LF, also when the buffer cuts between them.
    file.in.reserve(units.size() + 1);
    for (char16_t u : units) {
        if (file.pendingReturn) {
            file.pendingReturn = false;
            if (u != u'\n') file.in.push_back(u'\r');
        }
        if (u == u'\r')
            file.pendingReturn = true;
        else
            file.in.push_back(u);
    }
    if (file.end && file.pendingReturn) {
        file.pendingReturn = false;
        file.in.push_back(u'\r');
    }
}

// The cursor over the whole of the buffer from unit pos.
void ResetCursor(TextFile& file, std::size_t pos) {
    file.cursor.start = file.in.data();
    file.cursor.next = file.in.data() + pos;
    file.cursor.limit = file.in.data() + file.in.size();
}

// The next buffer of units; false at the end of the input.
bool Refill(TextFile& file) {
    file.in.clear();
    ResetCursor(file, 0);
    while (file.in.empty()) {
        if (file.end || file.fd < 0) return false;
        // The bytes of a character cut by the last read come first.
        const std::size_t kept = file.carry.size();
        if (file.bytes.size() < kept + file.chunk) file.bytes.resize(kept + file.chunk);
        file.carry.copy(file.bytes.data(), kept);
        file.carry.clear();
        ssize_t n = ReadSome(file.fd, file.bytes.data() + kept, std::min(file.chunk, file.left));
        // A read error ends the input: the reader then fails on what it has.
        if (n <= 0) {
            n = 0;
            file.end = true;
        }
        file.left -= static_cast<std::size_t>(n);
        Decode(file, std::string_view(file.bytes).substr(0, kept + static_cast<std::size_t>(n)));
    }
    ResetCursor(file, 0);
    return true;
}

// The OS path of a name that stands for a file; empty for "stdout" and names that are none.
std::string OsPathOf(std::u16string_view path) {
    if (path == u"stdout") return {};
    return text::ToOsPath(path);
}

TextFile* OpenInPlace(std::u16string_view path, const char* mode, bool mark, bool log) {
    const std::string osPath = OsPathOf(path);
    if (osPath.empty()) return nullptr;
    if (!log) {
        // Appending to a file this process is writing aside goes to the new file.
        for (TextFile* aside : AsideFiles())
            if (aside->asidePath == osPath) {
                auto* file = new TextFile;
                file->into = aside;
                return file;
            }
    }
    std::FILE* f = std::fopen(osPath.c_str(), mode);
    if (f == nullptr) return nullptr;
    auto* file = new TextFile;
    file->out = f;
    file->flushLines = log;
    if (mark && !WriteText(*file, u"\uFEFF")) {
        CloseTextFile(file);
        return nullptr;
    }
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

} // namespace

TextFile* ReadTextFile(std::u16string_view path, std::size_t maxBytes, std::size_t chunkBytes) {
    const std::string osPath = OsPathOf(path);
    if (osPath.empty()) return nullptr;
    file::ReadStatus status = file::ReadStatus::Ok;
    const int fd = file::OpenRegularFile(osPath, status, maxBytes);
    if (fd < 0) return nullptr;
    auto* file = new TextFile;
    file->fd = fd;
    file->left = maxBytes;
    file->chunk = std::max<std::size_t>(chunkBytes, 1);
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

TextFile* OpenTextFile(std::u16string_view path, int mode) {
    switch (mode) {
    case kTextFileWrite:
        return OpenAside(path);
    case kTextFileRead:
        return ReadTextFile(path, file::kNoSizeLimit);
    case kTextFileAppend:
        return OpenInPlace(path, "ab", false, false);
    default:
        return nullptr;
    }
}

TextFile* OpenLogFile(std::u16string_view path) {
    return OpenInPlace(path, "wb", true, true);
}

bool PrepareTextFile(TextFile& file) {
    if (file.into != nullptr) return !file.failed;
    if (file.failed) return false;
    if (file.saved != nullptr) return file.saved->Prepare();
    if (file.out != nullptr) return std::fflush(file.out) == 0;
    return true;
}

bool CloseTextFile(TextFile* file) {
    if (file == nullptr) return true;
    bool ok = !file->failed;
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
                        file.in.empty() ? 0 : static_cast<std::size_t>(c.next - file.in.data()));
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
        if (file.flushLines && text.find(u'\n') != std::u16string_view::npos &&
            std::fflush(file.out) != 0)
            ok = false;
    }
    if (!ok) file.failed = true;
    return ok;
}

bool WriteLine(TextFile& file, std::u16string_view text) {
    const bool ok = WriteText(file, text);
    return WriteText(file, u"\n") && ok;
}

} // namespace vesk
