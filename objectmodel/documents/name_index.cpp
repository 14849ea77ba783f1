#include "documents/name_index.h"

#include "documents/graphic_object.h"

#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace vesk::documents {

namespace {

// A closed document's tables are made again, as large, when it is opened again: the largest
// few slot arrays given up are kept, so that the next open reuses memory already backed instead
// of faulting in fresh pages (a table of 10^5 names is 1 MiB).
constexpr std::size_t kKeptMinimum = 4096;                // slots; smaller ones go
constexpr std::size_t kKeptBytes = std::size_t{32} << 20; // at most kept in all

// Tables of this size and more lie on huge pages: a load probes them at random, and with small
// pages nearly every probe also missed the address translation cache.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kHugeFrom = std::size_t{1} << 20;

NameIndex::SlotArray AllocateSlots(std::size_t capacity) {
    const std::size_t bytes = capacity * sizeof(NameIndex::Slot);
    const bool huge = bytes >= kHugeFrom;
    void* memory =
        huge ? std::aligned_alloc(kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage)
             : std::malloc(bytes);
    if (memory == nullptr) throw std::bad_alloc();
    if (huge) ::madvise(memory, bytes, MADV_HUGEPAGE); // advice: without it, small pages
    auto* slots = static_cast<NameIndex::Slot*>(memory);
    std::fill_n(slots, capacity, NameIndex::Slot{});
    return NameIndex::SlotArray(slots);
}

struct Spare {
    NameIndex::SlotArray slots;
    std::size_t capacity;
};

// Never destroyed: tables held by statics give their slots up at exit, in any order.
std::vector<Spare>& Spares() {
    static std::vector<Spare>& spares = *new std::vector<Spare>;
    return spares;
}

NameIndex::SlotArray TakeSlots(std::size_t capacity) {
    std::vector<Spare>& spares = Spares();
    for (auto at = spares.begin(); at != spares.end(); ++at) {
        if (at->capacity != capacity) continue;
        NameIndex::SlotArray slots = std::move(at->slots);
        spares.erase(at);
        std::fill_n(slots.get(), capacity, NameIndex::Slot{});
        return slots;
    }
    return AllocateSlots(capacity);
}

void GiveSlots(NameIndex::SlotArray slots, std::size_t capacity) noexcept {
    if (!slots || capacity < kKeptMinimum) return;
    std::vector<Spare>& spares = Spares();
    std::size_t kept = capacity;
    for (const Spare& spare : spares)
        kept += spare.capacity;
    // The smallest give way to larger ones while the whole is over the bound.
    while (kept * sizeof(NameIndex::Slot) > kKeptBytes && !spares.empty()) {
        const auto smallest =
            std::min_element(spares.begin(), spares.end(), [](const Spare& a, const Spare& b) {
                return a.capacity < b.capacity;
            });
        if (smallest->capacity > capacity) return;
        kept -= smallest->capacity;
        spares.erase(smallest);
    }
    if (kept * sizeof(NameIndex::Slot) > kKeptBytes) return;
    try {
        spares.push_back({std::move(slots), capacity});
    } catch (...) {
        // Not kept: freed like any other.
    }
}

} // namespace

void NameIndex::FreeSlots::operator()(Slot* slots) const {
    std::free(slots);
}

NameIndex::NameIndex(NameIndex&& other) noexcept
    : slots_(std::move(other.slots_)), capacity_(std::exchange(other.capacity_, 0)),
      size_(std::exchange(other.size_, 0)), objects_(std::move(other.objects_)),
      placed_(std::exchange(other.placed_, 0)) {
    other.objects_.clear();
}

NameIndex& NameIndex::operator=(NameIndex&& other) noexcept {
    GiveSlots(std::move(slots_), capacity_);
    slots_ = std::move(other.slots_);
    capacity_ = std::exchange(other.capacity_, 0);
    size_ = std::exchange(other.size_, 0);
    objects_ = std::move(other.objects_);
    other.objects_.clear();
    placed_ = std::exchange(other.placed_, 0);
    return *this;
}

NameIndex::~NameIndex() {
    GiveSlots(std::move(slots_), capacity_);
}

std::size_t NameIndex::Hash(std::u16string_view name) {
    return std::hash<std::u16string_view>()(name);
}

std::size_t NameIndex::Probe(std::u16string_view name, std::size_t hash) const {
    const std::size_t mask = capacity_ - 1;
    const auto low = static_cast<std::uint32_t>(hash);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.place == kEmpty || (slot.hash == low && objects_[slot.place]->Name() == name))
            return at;
    }
}

GraphicObject* NameIndex::Find(std::u16string_view name, std::size_t hash) const {
    PlacePending();
    if (size_ == 0) return nullptr;
    const Slot& slot = slots_[Probe(name, hash)];
    return slot.place == kEmpty ? nullptr : objects_[slot.place];
}

void NameIndex::Prefetch(std::size_t hash) const {
    if (capacity_ != 0) __builtin_prefetch(&slots_[hash & (capacity_ - 1)], 1);
}

void NameIndex::Place(std::size_t slot, std::size_t hash, GraphicObject& object) {
    objects_.push_back(&object);
    slots_[slot] = {static_cast<std::uint32_t>(hash),
                    static_cast<std::uint32_t>(objects_.size() - 1)};
    ++size_;
    placed_ = objects_.size();
}

void NameIndex::Append(GraphicObject& object) {
    objects_.push_back(&object);
    ++size_;
}

void NameIndex::PlaceAppended() const {
    std::size_t capacity = capacity_ != 0 ? capacity_ : 16;
    while (size_ * 4 > capacity * 3)
        capacity *= 2;
    if (capacity != capacity_) Grow(capacity);
    // Each probe is independent of the last: the cache misses of a whole load overlap here,
    // where one per row stalled the row.
    for (std::size_t k = placed_; k < objects_.size(); ++k) {
        GraphicObject* object = objects_[k];
        const std::size_t hash = Hash(object->Name());
        const std::size_t at = Probe(object->Name(), hash);
        if (slots_[at].place != kEmpty) {
            objects_[slots_[at].place] = object;
            objects_[k] = nullptr;
            --size_;
        } else {
            slots_[at] = {static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(k)};
        }
    }
    placed_ = objects_.size();
}

GraphicObject* NameIndex::Insert(GraphicObject& object) {
    return Insert(object, Hash(object.Name()));
}

GraphicObject* NameIndex::Insert(GraphicObject& object, std::size_t hash) {
    PlacePending();
    if (!HasRoomForOne()) Grow(capacity_ * 2);
    const std::size_t at = Probe(object.Name(), hash);
    if (slots_[at].place != kEmpty) return objects_[slots_[at].place];
    Place(at, hash, object);
    return &object;
}

void NameIndex::Assign(GraphicObject& object) {
    PlacePending();
    if (!HasRoomForOne()) Grow(capacity_ * 2);
    const std::size_t hash = Hash(object.Name());
    const std::size_t at = Probe(object.Name(), hash);
    if (slots_[at].place != kEmpty)
        objects_[slots_[at].place] = &object;
    else
        Place(at, hash, object);
}

bool NameIndex::Erase(const GraphicObject& object) {
    PlacePending();
    if (size_ == 0) return false;
    const std::size_t mask = capacity_ - 1;
    std::size_t hole = Probe(object.Name(), Hash(object.Name()));
    if (slots_[hole].place == kEmpty || objects_[slots_[hole].place] != &object) return false;
    objects_[slots_[hole].place] = nullptr;
    // Later slots of the run move back into the hole when their home lies at or before it,
    // so that every name stays reachable from its home without marks for removed ones.
    for (std::size_t next = (hole + 1) & mask; slots_[next].place != kEmpty;
         next = (next + 1) & mask) {
        const std::size_t home = slots_[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = Slot{};
    --size_;
    if (objects_.size() - size_ > std::max<std::size_t>(size_, 16)) Compact();
    return true;
}

void NameIndex::Compact() {
    std::vector<std::uint32_t> moved(objects_.size(), kEmpty);
    std::size_t kept = 0;
    for (std::size_t k = 0; k < objects_.size(); ++k) {
        if (objects_[k] == nullptr) continue;
        moved[k] = static_cast<std::uint32_t>(kept);
        objects_[kept++] = objects_[k];
    }
    objects_.resize(kept);
    placed_ = kept;
    for (std::size_t k = 0; k < capacity_; ++k)
        if (slots_[k].place != kEmpty) slots_[k].place = moved[slots_[k].place];
}

void NameIndex::Reserve(std::size_t n) {
    if (n == 0) return;
    if (objects_.capacity() < n) objects_.reserve(n);
    std::size_t capacity = capacity_ != 0 ? capacity_ : 16;
    while (n * 4 > capacity * 3)
        capacity *= 2;
    if (capacity != capacity_) Grow(capacity);
}

void NameIndex::Grow(std::size_t capacity) const {
    if (capacity < 16) capacity = 16;
    capacity = std::bit_ceil(capacity);
    SlotArray slots = TakeSlots(capacity);
    const std::size_t mask = capacity - 1;
    for (std::size_t k = 0; k < capacity_; ++k) {
        const Slot& slot = slots_[k];
        if (slot.place == kEmpty) continue;
        std::size_t at = slot.hash & mask;
        while (slots[at].place != kEmpty)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
    GiveSlots(std::exchange(slots_, std::move(slots)), capacity_);
    capacity_ = capacity;
}

void NameIndex::Clear() {
    GiveSlots(std::move(slots_), capacity_);
    capacity_ = 0;
    size_ = 0;
    objects_.clear();
    placed_ = 0;
}

} // namespace vesk::documents
