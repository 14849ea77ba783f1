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

    // Writing in place (JournalPen below): room for `units` more at the end, where writing
    // starts and where the room ends; Close takes the text up to where the writer stopped.
    std::pair<char16_t*, char16_t*> Open(std::size_t units) {
        char16_t* at = Room(units);
        return {at, data_.get() + capacity_};
    }
    void Close(const char16_t* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    // The decimal digits of the value from `at`; returns their end.
    static char16_t* PutUnsigned(char16_t* at, std::uint64_t value) {
        char16_t* end = at + DigitCount(value);
        WriteDigits(end, value);
        return end;
    }
    // A count of hundredths with two decimals from `at`, 1234 as "12.34", 5 as "0.05"; returns
    // the end.
    static char16_t* PutHundredths(char16_t* at, std::uint64_t hundredths) {
        char16_t* end = PutUnsigned(at, hundredths / 100);
        end[0] = u'.';
        WritePair(end + 1, hundredths % 100);
        return end + 3;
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

// Where a line is being written into a JournalText: the next unit and the end of the room
// taken. Passed and returned by value, so that it stays in registers through the writers of a
// line; each piece tests the room it needs once, instead of a size in memory being tested and
// stored for every unit or word. The text takes its size at JournalClose.
struct JournalPen {
    char16_t* at = nullptr;
    char16_t* end = nullptr;
};

// Room for at least n units (the text's own test, and its growth).
JournalPen JournalWiden(JournalText& text, JournalPen pen, std::size_t n);

inline JournalPen JournalOpen(JournalText& text) {
    return JournalWiden(text, {}, 0);
}
inline void JournalClose(JournalText& text, JournalPen pen) {
    text.Close(pen.at);
}
inline JournalPen JournalNeed(JournalText& text, JournalPen pen, std::size_t n) {
    if (static_cast<std::size_t>(pen.end - pen.at) < n) [[unlikely]]
        return JournalWiden(text, pen, n);
    return pen;
}
inline JournalPen JournalPut(JournalText& text, JournalPen pen, char16_t c) {
    pen = JournalNeed(text, pen, 1);
    *pen.at++ = c;
    return pen;
}
inline JournalPen JournalAppend(JournalText& text, JournalPen pen, std::u16string_view s) {
    pen = JournalNeed(text, pen, s.size());
    if (!s.empty()) std::memcpy(pen.at, s.data(), s.size() * sizeof(char16_t));
    pen.at += s.size();
    return pen;
}
// A literal: its length is known here, and the copy is a few moves.
template <std::size_t N>
JournalPen JournalAppend(JournalText& text, JournalPen pen, const char16_t (&s)[N]) {
    pen = JournalNeed(text, pen, N - 1);
    std::memcpy(pen.at, s, (N - 1) * sizeof(char16_t));
    pen.at += N - 1;
    return pen;
}
inline JournalPen JournalAppendUnsigned(JournalText& text, JournalPen pen, std::uint64_t value) {
    pen = JournalNeed(text, pen, 20);
    pen.at = JournalText::PutUnsigned(pen.at, value);
    return pen;
}

} // namespace vesk
