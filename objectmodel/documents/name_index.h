// Graphic objects found by their own name: the objects in the order they were added, and an
// open-addressed table of a hash and a place in that order per slot. A load of 10^5 rows fills
// it without a heap block per entry and finds or places each name with about one cache miss,
// where a table of linked nodes took three or four; a walk meets the objects in the order they
// were made, which is the order of their engine records too. Keys are the objects' names, which
// never change while an object is indexed. The index owns nothing; adding or removing an object
// ends any walk over it.
//
// An object its caller knows to be new under its name can be appended without a look at the
// table: it is placed there only when something first asks by name. A document's own registry
// is asked by name rarely, and a load appends every object it makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace vesk::documents {

class GraphicObject;

class NameIndex {
  public:
    NameIndex() = default;
    NameIndex(NameIndex&& other) noexcept;
    NameIndex& operator=(NameIndex&& other) noexcept;
    NameIndex(const NameIndex&) = delete;
    NameIndex& operator=(const NameIndex&) = delete;
    ~NameIndex();

    static std::size_t Hash(std::u16string_view name);

    GraphicObject* Find(std::u16string_view name) const { return Find(name, Hash(name)); }
    GraphicObject* Find(std::u16string_view name, std::size_t hash) const;
    // Where the object of that hash would be looked for, fetched into the cache ahead of an
    // Insert of that hash.
    void Prefetch(std::size_t hash) const;
    // Adds the object unless one of its name is there; what the index then holds under the name.
    GraphicObject* Insert(GraphicObject& object);
    // The same with the name's hash at hand.
    GraphicObject* Insert(GraphicObject& object, std::size_t hash);
    // Adds an object whose name the index holds no other object under (the caller knows it):
    // nothing is looked up until something asks by name.
    void Append(GraphicObject& object);
    // Holds the object under its name, in place of any other of that name.
    void Assign(GraphicObject& object);
    // Removes the object when the index holds this very object; whether it did.
    bool Erase(const GraphicObject& object);
    // Room for n objects in all without growing.
    void Reserve(std::size_t n);
    // Room for n objects appended in all; the table is sized when they are placed.
    void ReserveAppends(std::size_t n) { objects_.reserve(n); }
    void Clear();
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // The low half of a name's hash (which places it) and its place among the objects.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t place = kEmpty;
    };
    static constexpr std::uint32_t kEmpty = 0xffffffff;
    struct FreeSlots {
        void operator()(Slot* slots) const;
    };
    using SlotArray = std::unique_ptr<Slot[], FreeSlots>;

    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = GraphicObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = GraphicObject* const*;
        using reference = GraphicObject*;

        Iterator() = default;
        Iterator(GraphicObject* const* at, GraphicObject* const* end) : at_(at), end_(end) {
            Skip();
        }
        GraphicObject* operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        void Skip() {
            while (at_ != end_ && *at_ == nullptr)
                ++at_;
        }
        GraphicObject* const* at_ = nullptr;
        GraphicObject* const* end_ = nullptr;
    };
    Iterator begin() const { return {objects_.data(), objects_.data() + objects_.size()}; }
    Iterator end() const {
        return {objects_.data() + objects_.size(), objects_.data() + objects_.size()};
    }

  private:
    // Places the objects appended since the table was last complete; each of them that meets
    // another of its name stands in that one's place, as Assign would have put it.
    void PlacePending() const {
        if (placed_ != objects_.size()) PlaceAppended();
    }
    void PlaceAppended() const;
    // The slot holding the name, or the empty slot where it would go.
    std::size_t Probe(std::u16string_view name, std::size_t hash) const;
    // Adds the object at a free slot found by Probe.
    void Place(std::size_t slot, std::size_t hash, GraphicObject& object);
    void Grow(std::size_t capacity) const;
    // Drops the places of removed objects once they are as many as the objects held.
    void Compact();
    // Whether one more object stays within the load the table keeps.
    bool HasRoomForOne() const { return (size_ + 1) * 4 <= capacity_ * 3; }

    // Mutable: the table is completed when first asked.
    mutable SlotArray slots_;
    mutable std::size_t capacity_ = 0; // 0 or a power of two
    mutable std::size_t size_ = 0;
    // In the order added; null where one was removed.
    mutable std::vector<GraphicObject*> objects_;
    // How many of objects_, from the first, the table has placed.
    mutable std::size_t placed_ = 0;
};

} // namespace vesk::documents
