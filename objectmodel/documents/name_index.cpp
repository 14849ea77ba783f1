#include "documents/name_index.h"

#include "documents/graphic_object.h"

#include <bit>
#include <functional>
#include <utility>

namespace vesk::documents {

NameIndex::NameIndex(NameIndex&& other) noexcept
    : slots_(std::move(other.slots_)), capacity_(std::exchange(other.capacity_, 0)),
      size_(std::exchange(other.size_, 0)) {}

NameIndex& NameIndex::operator=(NameIndex&& other) noexcept {
    slots_ = std::move(other.slots_);
    capacity_ = std::exchange(other.capacity_, 0);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

NameIndex::~NameIndex() = default;

std::size_t NameIndex::Hash(std::u16string_view name) {
    return std::hash<std::u16string_view>()(name);
}

std::size_t NameIndex::Probe(std::u16string_view name, std::size_t hash) const {
    const std::size_t mask = capacity_ - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.object == nullptr || (slot.hash == hash && slot.object->Name() == name)) return at;
    }
}

GraphicObject* NameIndex::Find(std::u16string_view name, std::size_t hash) const {
    if (size_ == 0) return nullptr;
    return slots_[Probe(name, hash)].object;
}

GraphicObject* NameIndex::Insert(GraphicObject& object) {
    if (!HasRoomForOne()) Grow(capacity_ * 2);
    const std::size_t hash = Hash(object.Name());
    Slot& slot = slots_[Probe(object.Name(), hash)];
    if (slot.object != nullptr) return slot.object;
    slot = {hash, &object};
    ++size_;
    return &object;
}

void NameIndex::Assign(GraphicObject& object) {
    if (!HasRoomForOne()) Grow(capacity_ * 2);
    const std::size_t hash = Hash(object.Name());
    Slot& slot = slots_[Probe(object.Name(), hash)];
    if (slot.object == nullptr) ++size_;
    slot = {hash, &object};
}

bool NameIndex::Erase(const GraphicObject& object) {
    if (size_ == 0) return false;
    const std::size_t mask = capacity_ - 1;
    std::size_t hole = Probe(object.Name(), Hash(object.Name()));
    if (slots_[hole].object != &object) return false;
    // Later slots of the run move back into the hole when their home lies at or before it,
    // so that every name stays reachable from its home without marks for removed ones.
    for (std::size_t next = (hole + 1) & mask; slots_[next].object != nullptr;
         next = (next + 1) & mask) {
        const std::size_t home = slots_[next].hash & mask;
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = Slot{};
    --size_;
    return true;
}

void NameIndex::Reserve(std::size_t n) {
    if (n == 0) return;
    std::size_t capacity = capacity_ != 0 ? capacity_ : 16;
    while (n * 4 > capacity * 3)
        capacity *= 2;
    if (capacity != capacity_) Grow(capacity);
}

void NameIndex::Grow(std::size_t capacity) {
    if (capacity < 16) capacity = 16;
    capacity = std::bit_ceil(capacity);
    auto slots = std::make_unique<Slot[]>(capacity);
    const std::size_t mask = capacity - 1;
    for (std::size_t k = 0; k < capacity_; ++k) {
        const Slot& slot = slots_[k];
        if (slot.object == nullptr) continue;
        std::size_t at = slot.hash & mask;
        while (slots[at].object != nullptr)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
    slots_ = std::move(slots);
    capacity_ = capacity;
}

void NameIndex::Clear() {
    slots_.reset();
    capacity_ = 0;
    size_ = 0;
}

} // namespace vesk::documents
