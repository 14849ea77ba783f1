// A list that only grows at its end, held in blocks that never move. A vector doubling its
// room copies what it holds into fresh memory each time, and the first touch of fresh pages
// costs more than the entries themselves: a million creations paid for twice the list.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace vesk {

template <class T, std::size_t kBlock> class BlockList {
  public:
    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& operator[](std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    T& Back() { return (*this)[size_ - 1]; }

    void PushBack(const T& value) {
        if (size_ == blocks_.size() * kBlock)
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlock));
        (*this)[size_++] = value;
    }
    void Swap(BlockList& other) noexcept {
        blocks_.swap(other.blocks_);
        std::swap(size_, other.size_);
    }
    // Empties the list, keeping its first block for the next entries.
    void ClearKeepingOneBlock() {
        if (blocks_.size() > 1) blocks_.resize(1);
        size_ = 0;
    }
    void Release() {
        std::vector<std::unique_ptr<T[]>>().swap(blocks_);
        size_ = 0;
    }
    std::size_t Bytes() const { return blocks_.size() * kBlock * sizeof(T); }

    template <class Fn> void ForEach(Fn fn) const {
        for (std::size_t i = 0; i < size_; ++i)
            fn((*this)[i]);
    }

  private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

} // namespace vesk
