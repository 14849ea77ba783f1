#include "store/type_order.h"

#include <algorithm>

#include "store/rank_set.h"
#include "store/type_list.h"

namespace vesk {
namespace {

constexpr std::uint32_t kFirstCapacity = 1024;

struct TypeOrder {
    RankSet serials;
    std::uint32_t next = 1; // serial 0 stands for "not on the list"
};

TypeOrder g_orders[kTypeCount + 1];

// Serials ran out. A list at least half full of them gets twice the room; else the list is
// numbered again 1..n from its oldest record, which leaves at least half the room free: each
// of the two is paid for by the additions since the last. The record range holds far fewer
// than 2^30 records of a type, so the room never outgrows 32-bit serials.
void MakeRoom(int type, TypeOrder& order) {
    RankSet& serials = order.serials;
    const std::uint32_t capacity = serials.Capacity();
    if (serials.Size() * 2 >= capacity) {
        serials.Reserve(std::max(kFirstCapacity, capacity * 2));
        return;
    }
    std::uint32_t serial = serials.Size();
    serials.Clear();
    order.next = serial + 1;
    const TypeInfo& info = g_types[type];
    for (Record* r = RecNextOfType(type, info.head); r != info.head; r = RecNextOfType(type, r)) {
        RecSideWords(r)[kSideSerial] = serial;
        serials.Insert(serial--);
    }
}

} // namespace

void TypeOrderAddNewest(int type, Record* r) {
    TypeOrder& order = g_orders[type];
    if (order.serials.Size() == 0) order.next = 1;
    if (order.next >= order.serials.Capacity()) MakeRoom(type, order);
    RecSideWords(r)[kSideSerial] = order.next;
    order.serials.Insert(order.next++);
}

void TypeOrderRemove(int type, Record* r) {
    std::uint32_t& serial = RecSideWords(r)[kSideSerial];
    assert(serial != 0);
    g_orders[type].serials.Erase(serial);
    serial = 0;
}

int TypeOrderIndex(const Record* r) {
    if (g_types[r->tag].list == ListForm::None) return 0;
    const std::uint32_t serial = RecSideWords(r)[kSideSerial];
    return serial == 0 ? 0 : static_cast<int>(g_orders[r->tag].serials.Rank(serial));
}

std::uint32_t TypeOrderKey(const Record* r) {
    if (g_types[r->tag].list == ListForm::None) return 0;
    return RecSideWords(r)[kSideSerial];
}

std::size_t TypeOrderBytes() {
    std::size_t bytes = sizeof(g_orders);
    for (const TypeOrder& order : g_orders)
        bytes += order.serials.Bytes();
    return bytes;
}

} // namespace vesk
