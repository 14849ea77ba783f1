// A text buffer lent for one read and given back for the next: a load reads several field texts
// per row, and each would otherwise allocate its own. Reads nested in another (an evaluation that
// reads other objects) take buffers of their own.
#pragma once

#include <string>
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

} // namespace vesk::documents
