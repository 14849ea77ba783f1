#include "files/binary/binary_image.h"

#include <bit>

namespace vesk {

namespace {

void PutLe(std::string& bytes, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t GetLe(const unsigned char* from, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(from[i]) << (8 * i);
    return value;
}

} // namespace

void ImageWriter::Int(std::int32_t value) {
    PutLe(bytes_, static_cast<std::uint32_t>(value), 4);
}

void ImageWriter::Short(std::int16_t value) {
    PutLe(bytes_, static_cast<std::uint16_t>(value), 2);
}

void ImageWriter::Real(double value) {
    PutLe(bytes_, std::bit_cast<std::uint32_t>(static_cast<float>(value)), 4);
}

void ImageWriter::String(const char16_t* text) {
    String(text != nullptr ? std::u16string_view(text) : std::u16string_view());
}

void ImageWriter::String(std::u16string_view text) {
    Int(static_cast<std::int32_t>(text.size()));
    for (char16_t unit : text)
        PutLe(bytes_, unit, 2);
}

bool ImageReader::Take(std::size_t count, const unsigned char*& from) {
    if (failed_ || count > Left()) {
        failed_ = true;
        return false;
    }
    from = data_ + at_;
    at_ += count;
    return true;
}

bool ImageReader::Int(std::int32_t& value) {
    const unsigned char* from = nullptr;
    value = Take(4, from) ? static_cast<std::int32_t>(GetLe(from, 4)) : 0;
    return !failed_;
}

bool ImageReader::Short(std::int16_t& value) {
    const unsigned char* from = nullptr;
    value = Take(2, from) ? static_cast<std::int16_t>(GetLe(from, 2)) : 0;
    return !failed_;
}

bool ImageReader::Real(double& value) {
    const unsigned char* from = nullptr;
    value = Take(4, from) ? static_cast<double>(std::bit_cast<float>(GetLe(from, 4))) : 0.0;
    return !failed_;
}

bool ImageReader::String(std::u16string& text) {
    text.clear();
    std::int32_t count = 0;
    if (!Int(count)) return false;
    // A negative count, or one the bytes left cannot hold, is a broken image.
    if (count < 0 || static_cast<std::size_t>(count) > Left() / 2) {
        failed_ = true;
        return false;
    }
    const unsigned char* from = nullptr;
    Take(2 * static_cast<std::size_t>(count), from);
    text.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(GetLe(from + 2 * i, 2));
    return true;
}

} // namespace vesk
