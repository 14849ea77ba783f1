// The byte-level encoding of a binary net image: little-endian 4-byte ints, 2-byte shorts,
// IEEE single reals and counted UTF-16 strings, written and read byte by byte whatever the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class ImageWriter {
  public:
    void Int(std::int32_t value);
    void Short(std::int16_t value);
    // Narrowed to single precision.
    void Real(double value);
    // The count of units, then the units; null writes the empty string.
    void String(const char16_t* text);
    void String(std::u16string_view text);

    const std::string& Bytes() const { return bytes_; }
    std::string& Bytes() { return bytes_; }

  private:
    std::string bytes_;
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
