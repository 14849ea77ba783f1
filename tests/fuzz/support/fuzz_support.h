// What every fuzz target shares: its scratch folder, the oracle's way of
// failing, and a reader that turns the input into typed values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

namespace vesk::fuzz {

// The one folder the target writes in (in memory, under /dev/shm, where the system has it),
// made by the first call and made the
// current folder (the engine writes its log files there) and HOME. A process
// running as root first becomes the user nobody, so that no input can write
// where that user may not. Removed when the process exits normally.
const std::filesystem::path& Scratch();

// Ends the run the way a sanitizer would: an oracle found a fault.
[[noreturn]] void Fail(const char* what);

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::string ReadFile(const std::filesystem::path& path);

// Little-endian values off the input; past its end every read gives zeros.
class ByteReader {
  public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return at_ >= size_; }
    std::uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(U8() | (U8() << 8)); }
    std::uint32_t U32() { return U16() | (static_cast<std::uint32_t>(U16()) << 16); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    double F64() {
        const std::uint64_t bits = U32() | (static_cast<std::uint64_t>(U32()) << 32);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace vesk::fuzz
