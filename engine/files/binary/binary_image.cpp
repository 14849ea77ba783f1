#include "files/binary/binary_image.h"

#include <algorithm>
#include <cstring>

namespace vesk {

namespace {

std::uint32_t GetLe(const unsigned char* from, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<std::uint32_t>(from[i]) << (8 * i);
    return value;
}

// The block a streamed image is written through: large enough that the file sees few writes,
// small enough to stay in the cache.
constexpr std::size_t kStreamBlock = 256 * 1024;
// The first block of the memory form; it doubles as the image grows.
constexpr std::size_t kMemoryBlock = 64 * 1024;

} // namespace

ImageWriter::ImageWriter(file::SafeSave& file) : file_(&file) {}

void ImageWriter::Spill(std::size_t count) {
    const std::size_t used = Used();
    if (file_ != nullptr) {
        if (used > 0 && !failed_) failed_ = !file_->Write(std::string_view(block_.data(), used));
        if (block_.size() < std::max(kStreamBlock, count))
            block_.resize(std::max(kStreamBlock, count));
        at_ = block_.data();
    } else {
        block_.resize(std::max({kMemoryBlock, 2 * block_.size(), used + count}));
        at_ = block_.data() + used;
    }
    end_ = block_.data() + block_.size();
}

void ImageWriter::String(std::u16string_view text) {
    Int(static_cast<std::int32_t>(text.size()));
    // Written in pieces that fit the room left, so that a long text never grows the block.
    while (!text.empty()) {
        std::size_t units = static_cast<std::size_t>(end_ - at_) / 2;
        if (units == 0) {
            Spill(2);
            continue;
        }
        units = std::min(units, text.size());
        char* to = Room(2 * units);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(to, text.data(), 2 * units);
        } else {
            for (std::size_t i = 0; i < units; ++i)
                PutLe(to + 2 * i, text[i], 2);
        }
        text.remove_prefix(units);
    }
}

bool ImageWriter::Finish() {
    if (file_ == nullptr) return true;
    if (Used() > 0 && !failed_) failed_ = !file_->Write(std::string_view(block_.data(), Used()));
    at_ = block_.data();
    return !failed_;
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
