// Texts a load reads for the engine, which takes null-terminated texts. A load reads several
// field texts per row: a short one is made in a buffer of its own, a longer one in a string lent
// for the read and given back for the next, so that neither allocates. Reads nested in another (an
// evaluation that reads other objects) take strings of their own.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk::documents {

class ScratchText {
  public:
    ScratchText() {
        std::vector<std::u16string>& pool = Pool();
        if (!pool.empty()) {
            text_ = std::move(pool.back());
            pool.pop_back();
        }
    }
    ~ScratchText() {
        text_.clear();
        Pool().push_back(std::move(text_));
    }
    ScratchText(const ScratchText&) = delete;
    ScratchText& operator=(const ScratchText&) = delete;

    std::u16string& operator*() { return text_; }
    std::u16string* operator->() { return &text_; }

  private:
    static std::vector<std::u16string>& Pool() {
        thread_local std::vector<std::u16string> pool;
        return pool;
    }
    std::u16string text_;
};

class EngineText {
  public:
    EngineText() = default;
    EngineText(const EngineText&) = delete;
    EngineText& operator=(const EngineText&) = delete;

    // Where a short text is written; then InBuffer with its length (less than the size).
    std::span<char16_t> Buffer() { return small_; }
    void InBuffer(std::size_t length) {
        small_[length] = u'\0';
        text_ = small_;
        length_ = length;
    }
    // Where any other text is put; then InString.
    std::u16string& String() {
        if (!string_) string_.emplace();
        return **string_;
    }
    void InString() {
        text_ = (*string_)->c_str();
        length_ = (*string_)->size();
    }

    std::u16string_view View() const { return {text_, length_}; }
    const char16_t* c_str() const { return text_; }
    bool empty() const { return length_ == 0; }

  private:
    static constexpr std::size_t kSmall = 64;
    char16_t small_[kSmall];
    const char16_t* text_ = u"";
    std::size_t length_ = 0;
    std::optional<ScratchText> string_;
};

} // namespace vesk::documents
