// The text of journal lines as they are built: written through a pointer into a buffer that
// grows by doubling and is kept for the next lines (a layout writes two lines per node).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace vesk {

class JournalText {
  public:
    std::u16string_view View() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    void Clear() { size_ = 0; }
    // Back to an earlier size: drops a line left half-written.
    void Truncate(std::size_t size) { size_ = size < size_ ? size : size_; }
    // Room for `units` in all, taken once: a batch fills its text to a known size, and growing
    // there by doubling copied it over and over into fresh memory.
    void Reserve(std::size_t units) {
        if (capacity_ < units) Grow(units - size_);
    }
    void Swap(JournalText& other) noexcept {
        data_.swap(other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    void Put(char16_t c) {
        *Room(1) = c;
        ++size_;
    }
    void Append(std::u16string_view s) {
        if (s.empty()) return;
        std::memcpy(Room(s.size()), s.data(), s.size() * sizeof(char16_t));
        size_ += s.size();
    }
    // The decimal digits of the value.
    void AppendUnsigned(std::uint64_t value) {
        const std::size_t length = DigitCount(value);
        WriteDigits(Room(length) + length, value);
        size_ += length;
    }
    // A count of hundredths with two decimals: 1234 as "12.34", 5 as "0.05".
    void AppendHundredths(std::uint64_t hundredths) {
        const std::uint64_t whole = hundredths / 100;
        const std::size_t length = DigitCount(whole) + 3;
        char16_t* end = Room(length) + length;
        WritePair(end - 2, hundredths % 100);
        end[-3] = u'.';
        WriteDigits(end - 3, whole);
        size_ += length;
    }

  private:
    // "00" to "99": the digits go two per division.
    static constexpr auto kPairs = [] {
        std::array<char16_t, 200> pairs{};
        for (int i = 0; i < 100; ++i) {
            pairs[2 * i] = static_cast<char16_t>(u'0' + i / 10);
            pairs[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
        }
        return pairs;
    }();

    static std::size_t DigitCount(std::uint64_t value) {
        std::size_t count = 1;
        for (; value >= 100; value /= 100)
            count += 2;
        return value >= 10 ? count + 1 : count;
    }
    static void WritePair(char16_t* at, std::uint64_t pair) {
        at[0] = kPairs[2 * pair];
        at[1] = kPairs[2 * pair + 1];
    }
    // The digits of the value, right to left, ending just before `end`.
    static void WriteDigits(char16_t* end, std::uint64_t value) {
        for (; value >= 100; value /= 100) {
            end -= 2;
            WritePair(end, value % 100);
        }
        if (value >= 10)
            WritePair(end - 2, value);
        else
            end[-1] = static_cast<char16_t>(u'0' + value);
    }

    // Room for n more units at the end.
    char16_t* Room(std::size_t n) {
        if (capacity_ - size_ < n) Grow(n);
        return data_.get() + size_;
    }
    void Grow(std::size_t n);

    std::unique_ptr<char16_t[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace vesk
