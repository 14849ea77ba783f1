#include "files/text/text_file.h"

#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

namespace vesk {

struct TextFile {
    std::FILE* out = nullptr;              // logs and appending, written in place
    std::unique_ptr<file::SafeSave> saved; // mode 0, written aside
    std::u16string in;                     // the whole input, decoded, when reading
    std::size_t pos = 0;                   // next unit of in
    std::vector<char16_t> back;            // units given back, last on top
    bool failed = false;                   // a write failed
};

namespace {

// UTF-16LE units after the mark; an odd last byte and lone surrogates become
// U+FFFD, so no reader ever sees half a character.
std::u16string DecodeUtf16Le(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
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
    if (bytes.starts_with("\xEF\xBB\xBF") && text::IsValidUtf8(bytes)) bytes.remove_prefix(3);
    const std::u16string decoded = text::FromEightBit(bytes);
    std::u16string units;
    units.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n') continue;
        units.push_back(decoded[i]);
    }
    return units;
}

// The OS path of a name that stands for a file; empty for "stdout" and names that are none.
std::string OsPathOf(std::u16string_view path) {
    if (path == u"stdout") return {};
    return text::ToOsPath(path);
}

TextFile* OpenInPlace(std::u16string_view path, const char* mode, bool mark) {
    const std::string osPath = OsPathOf(path);
    if (osPath.empty()) return nullptr;
    std::FILE* f = std::fopen(osPath.c_str(), mode);
    if (f == nullptr) return nullptr;
    auto* file = new TextFile;
    file->out = f;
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
    WriteText(*file, u"\uFEFF");
    return file;
}

} // namespace

TextFile* ReadTextFile(std::u16string_view path, std::size_t maxBytes) {
    const std::string osPath = OsPathOf(path);
    if (osPath.empty()) return nullptr;
    std::string bytes;
    if (file::ReadRegularFile(osPath, bytes, maxBytes) != file::ReadStatus::Ok) return nullptr;
    auto* file = new TextFile;
    const bool unicode = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    file->in =
        unicode ? DecodeUtf16Le(std::string_view(bytes).substr(2)) : DecodeEightBitText(bytes);
    return file;
}

TextFile* OpenTextFile(std::u16string_view path, int mode) {
    switch (mode) {
    case kTextFileWrite:
        return OpenAside(path);
    case kTextFileRead:
        return ReadTextFile(path, file::kNoSizeLimit);
    case kTextFileAppend:
        return OpenInPlace(path, "ab", false);
    default:
        return nullptr;
    }
}

TextFile* OpenLogFile(std::u16string_view path) {
    return OpenInPlace(path, "wb", true);
}

bool CloseTextFile(TextFile* file) {
    if (file == nullptr) return true;
    bool ok = !file->failed;
    if (file->out != nullptr && std::fclose(file->out) != 0) ok = false;
    if (file->saved != nullptr) {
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
    if (file->saved != nullptr) file->saved->Discard();
    if (file->out != nullptr) std::fclose(file->out);
    delete file;
}

int ReadUnit(TextFile& file) {
    if (!file.back.empty()) {
        const char16_t unit = file.back.back();
        file.back.pop_back();
        return unit;
    }
    if (file.pos >= file.in.size()) return kEndOfText;
    return file.in[file.pos++];
}

void UnreadUnit(TextFile& file, int unit) {
    if (unit == kEndOfText) return;
    file.back.push_back(static_cast<char16_t>(unit));
}

bool ReadLine(TextFile& file, std::u16string& line) {
    line.clear();
    // With nothing given back, the line is taken whole from the input.
    if (file.back.empty()) {
        if (file.pos >= file.in.size()) return false;
        const std::size_t feed = file.in.find(u'\n', file.pos);
        const std::size_t end = feed == std::u16string::npos ? file.in.size() : feed;
        line.assign(file.in, file.pos, end - file.pos);
        file.pos = feed == std::u16string::npos ? end : feed + 1;
        return true;
    }
    int unit = ReadUnit(file);
    if (unit == kEndOfText) return false;
    while (unit != kEndOfText && unit != u'\n') {
        line.push_back(static_cast<char16_t>(unit));
        unit = ReadUnit(file);
    }
    return true;
}

bool WriteText(TextFile& file, std::u16string_view text) {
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
        if (text.find(u'\n') != std::u16string_view::npos && std::fflush(file.out) != 0) ok = false;
    }
    if (!ok) file.failed = true;
    return ok;
}

bool WriteLine(TextFile& file, std::u16string_view text) {
    const bool ok = WriteText(file, text);
    return WriteText(file, u"\n") && ok;
}

} // namespace vesk
