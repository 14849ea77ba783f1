/*
 * Opens, reads, writes and closes text as UTF-16 units over C stdio. Reading takes the whole file
 * into memory at open, decodes it and closes the file, so later reads touch only the TextFile.
 * Writing goes through the stdio stream, little-endian whatever the machine. OpenTextFile gives
 * the caller a heap object that CloseTextFile must release, and the close also reports whether an
 * earlier write failed.
 */
#include "files/text_file.h"

#include "platform/text/path.h"
#include "platform/text/utf.h"

#include <bit>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vesk {

// Either out or in is in use. A file opened for writing has an empty in, so reading from it gives
// kEndOfText, and one opened for reading has a null out, which WriteText refuses.
struct TextFile {
    std::FILE* out = nullptr;   // set for writing and appending
    std::u16string in;          // the whole input, decoded, when reading
    std::size_t pos = 0;        // next unit of in
    std::vector<char16_t> back; // units given back, last on top
    bool failed = false;        // a write failed
};

namespace {

std::string ReadAll(std::FILE* f) {
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    return bytes;
}

// UTF-16LE units after the mark; an odd last byte and lone surrogates become
// U+FFFD, so no reader ever sees half a character.
std::u16string DecodeUtf16Le(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    // Testing i + 1 keeps an empty input from wrapping below zero. Bytes 41 00 42 give u'A' here,
    // and the leftover 42 becomes the replacement character below.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Through unsigned char, since a signed char of 0x80 or more would extend its sign over
        // the high byte.
        const auto lo = static_cast<unsigned char>(bytes[i]);
        const auto hi = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(lo | (hi << 8)));
    }
    if (bytes.size() % 2 != 0) units.push_back(text::kReplacementCharacter);
    return text::ReplaceLoneSurrogates(units);
}

// 8-bit text: UTF-8 when valid (its own mark dropped), else Windows-1252;
// CR LF read as LF.
std::u16string DecodeEightBitText(std::string_view bytes) {
    if (text::IsValidUtf8(bytes) && bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::u16string decoded = text::FromEightBit(bytes);
    std::u16string units;
    units.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        // Only a CR right before an LF is dropped: "a\r\nb\rc" becomes "a\nb\rc".
        if (decoded[i] == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n') continue;
        units.push_back(decoded[i]);
    }
    return units;
}

TextFile* OpenForReading(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return nullptr;
    // A folder opens for reading here but holds no text.
    struct stat st {};
    if (::fstat(::fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    unsigned char mark[2];
    // A file shorter than two bytes fails this test and is read as 8-bit text, so an empty file
    // opens with no units rather than failing.
    const bool unicode = std::fread(mark, 1, 2, f) == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
    auto* file = new TextFile;
    if (unicode) {
        file->in = DecodeUtf16Le(ReadAll(f));
        std::fclose(f);
        return file;
    }
    // Not marked: read again from the start as 8-bit text.
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        delete file;
        return nullptr;
    }
    file->in = DecodeEightBitText(ReadAll(f));
    std::fclose(f);
    return file;
}

} // namespace

TextFile* OpenTextFile(std::u16string_view path, int mode) {
    if (path == u"stdout") return nullptr;
    if (mode != kTextFileWrite && mode != kTextFileRead && mode != kTextFileAppend) return nullptr;
    const std::string osPath = text::ToOsPath(path);
    if (osPath.empty()) return nullptr;
    if (mode == kTextFileRead) return OpenForReading(osPath);

    std::FILE* f = std::fopen(osPath.c_str(), mode == kTextFileWrite ? "wb" : "ab");
    if (f == nullptr) return nullptr;
    auto* file = new TextFile;
    file->out = f;
    // The mark goes out as FF FE, the two bytes OpenForReading looks for.
    if (mode == kTextFileWrite && !WriteText(*file, u"\uFEFF")) {
        CloseTextFile(file);
        return nullptr;
    }
    return file;
}

bool CloseTextFile(TextFile* file) {
    if (file == nullptr) return true;
    bool ok = !file->failed;
    // fclose writes out what is still buffered, so it can fail even after every write succeeded.
    if (file->out != nullptr && std::fclose(file->out) != 0) ok = false;
    delete file;
    return ok;
}

int ReadUnit(TextFile& file) {
    // Units given back come before the rest of the input, last given first: after reading a then
    // b, give back b, then a, to read them again in order.
    if (!file.back.empty()) {
        const char16_t unit = file.back.back();
        file.back.pop_back();
        return unit;
    }
    if (file.pos >= file.in.size()) return kEndOfText;
    return file.in[file.pos++];
}

void UnreadUnit(TextFile& file, int unit) {
    // The end is not a unit, so a caller may hand back whatever ReadUnit returned.
    if (unit == kEndOfText) return;
    file.back.push_back(static_cast<char16_t>(unit));
}

bool ReadLine(TextFile& file, std::u16string& line) {
    line.clear();
    int unit = ReadUnit(file);
    // False only when nothing was left to read: "a\n\n" gives "a", then an empty line, then false.
    if (unit == kEndOfText) return false;
    while (unit != kEndOfText && unit != u'\n') {
        line.push_back(static_cast<char16_t>(unit));
        unit = ReadUnit(file);
    }
    return true;
}

bool WriteText(TextFile& file, std::u16string_view text) {
    if (file.out == nullptr) return false;
    bool ok;
    if constexpr (std::endian::native == std::endian::little) {
        // The units are already little-endian in memory.
        ok = std::fwrite(text.data(), sizeof(char16_t), text.size(), file.out) == text.size();
    } else {
        std::string bytes;
        bytes.reserve(text.size() * 2);
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file.out) == bytes.size();
    }
    // Text without a line feed may stay in the buffer until a later flush or the close.
    if (text.find(u'\n') != std::u16string_view::npos && std::fflush(file.out) != 0) ok = false;
    if (!ok) file.failed = true;
    return ok;
}

bool WriteLine(TextFile& file, std::u16string_view text) {
    const bool ok = WriteText(file, text);
    // The line feed is tried even when the text failed, and either failure makes the result false.
    return WriteText(file, u"\n") && ok;
}

} // namespace vesk
