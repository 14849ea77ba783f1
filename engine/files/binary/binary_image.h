// The byte-level encoding of a binary net image: little-endian 4-byte ints, 2-byte shorts,
// IEEE single reals and counted UTF-16 strings, written and read byte by byte whatever the host.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file/safe_save.h"

namespace vesk {

class ImageWriter {
  public:
    // The whole image kept in memory.
    ImageWriter() = default;
    // The image handed to the file in large blocks as it is written, so that a big net never
    // sits in memory whole.
    explicit ImageWriter(file::SafeSave& file);
    ImageWriter(const ImageWriter&) = delete;
    ImageWriter& operator=(const ImageWriter&) = delete;

    void Int(std::int32_t value) { PutLe(Room(4), static_cast<std::uint32_t>(value), 4); }
    void Short(std::int16_t value) { PutLe(Room(2), static_cast<std::uint16_t>(value), 2); }
    // Narrowed to single precision.
    void Real(double value) {
        PutLe(Room(4), std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
    }
    // The count of units, then the units; null writes the empty string.
    void String(const char16_t* text) {
        String(text != nullptr ? std::u16string_view(text) : std::u16string_view());
    }
    void String(std::u16string_view text);

    // Hands what is left to the file; false when any write to it failed.
    bool Finish();
    // The image of the memory form.
    std::string_view Bytes() const { return {block_.data(), Used()}; }

  private:
    static void PutLe(char* to, std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            to[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    std::size_t Used() const {
        return at_ != nullptr ? static_cast<std::size_t>(at_ - block_.data()) : 0;
    }
    char* Room(std::size_t count) {
        if (static_cast<std::size_t>(end_ - at_) < count) Spill(count);
        char* to = at_;
        at_ += count;
        return to;
    }
    // Makes room for count bytes: the block goes to the file, or grows in memory.
    void Spill(std::size_t count);

    file::SafeSave* file_ = nullptr;
    std::string block_;
    char* at_ = nullptr;
    char* end_ = nullptr;
    bool failed_ = false;
};

// Reads from a byte range; every read tests the bytes left first. A read past the end fails
// and leaves the reader failed: every later read fails too and gives 0.
class ImageReader {
  public:
    ImageReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool Int(std::int32_t& value);
    bool Short(std::int16_t& value);
    // Widened from single precision.
    bool Real(double& value);
    // A count of units checked against the bytes left before anything is taken.
    bool String(std::u16string& text);

    bool Failed() const { return failed_; }
    std::size_t Left() const { return size_ - at_; }

  private:
    bool Take(std::size_t count, const unsigned char*& from);

    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

} // namespace vesk
