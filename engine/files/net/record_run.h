// Lists of records for a pass over a large net: each record kept as its 32-bit link word, in
// blocks that never move, so a list of a million objects grows without copying. The blocks of a
// save come from one pool that takes huge pages once the lists are large: on a virtual machine
// the first touch of every fresh 4 KiB page costs far more than writing the words into it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "store/record.h"

namespace vesk {

// Blocks of kRunBlockWords link words, freed all at once with the pool.
class RunBlockPool {
  public:
    static constexpr std::size_t kRunBlockWords = 4096;

    RunBlockPool() = default;
    RunBlockPool(const RunBlockPool&) = delete;
    RunBlockPool& operator=(const RunBlockPool&) = delete;
    ~RunBlockPool();

    LinkWord* Take();

  private:
    std::vector<std::unique_ptr<LinkWord[]>> small_;
    // Mappings of huge pages, cut into blocks in turn.
    std::vector<std::byte*> maps_;
    std::size_t left_ = 0; // blocks not yet handed out of the newest mapping
};

class RecordRun {
  public:
    explicit RecordRun(RunBlockPool& pool) : pool_(&pool) {}
    RecordRun(const RecordRun&) = delete;
    RecordRun& operator=(const RecordRun&) = delete;

    void push_back(Record* r) {
        constexpr std::size_t n = RunBlockPool::kRunBlockWords;
        if (size_ % n == 0) blocks_.push_back(pool_->Take());
        blocks_.back()[size_ % n] = EncodeLink(r);
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Record* operator[](std::size_t i) const {
        constexpr std::size_t n = RunBlockPool::kRunBlockWords;
        return DecodeLink(blocks_[i / n][i % n]);
    }

    class Iterator {
      public:
        Iterator(const RecordRun& run, std::size_t i) : run_(&run), i_(i) {}
        Record* operator*() const { return (*run_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return i_ != other.i_; }

      private:
        const RecordRun* run_;
        std::size_t i_;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size_}; }

  private:
    RunBlockPool* pool_;
    std::vector<LinkWord*> blocks_;
    std::size_t size_ = 0;
};

} // namespace vesk
