// The text of journal lines as they are built: written through a pointer into a buffer that
// grows by doubling and is kept for the next lines (a layout writes two lines per node).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace vesk {

class JournalText {
  public:
    std::u16string_view View() const { return {data_.get(), size_}; }
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    void Clear() { size_ = 0; }
    // Back to an earlier size: drops a line left half-written.
    void Truncate(std::size_t size) { size_ = size < size_ ? size : size_; }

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
    void AppendUnsigned(std::uint64_t value) { AppendDigits(value, 0); }
    // A count of hundredths with two decimals: 1234 as "12.34", 5 as "0.05".
    void AppendHundredths(std::uint64_t hundredths) { AppendDigits(hundredths, 2); }

  private:
    // The digits straight into the buffer, right to left, with a point before the last
    // `decimals` of them.
    void AppendDigits(std::uint64_t value, std::size_t decimals) {
        std::size_t length = 1;
        for (std::uint64_t rest = value; rest >= 10; rest /= 10)
            ++length;
        // Below 10^decimals: a zero before the point and zeros after it; then the point.
        if (decimals != 0) length = std::max(length, decimals + 1) + 1;
        char16_t* p = Room(length) + length;
        size_ += length;
        for (std::size_t i = 0; i < decimals; ++i, value /= 10)
            *--p = static_cast<char16_t>(u'0' + value % 10);
        if (decimals != 0) *--p = u'.';
        do {
            *--p = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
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
