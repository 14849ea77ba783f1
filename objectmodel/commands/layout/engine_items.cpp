/*
 * Wraps the engine calls the layout commands use and keeps their working values in a table owned
 * by the process. The overloads split by key type: a Work key reads and writes that table, while a
 * text key goes to the engine's user data on the object. Engine lists are copied into vectors and
 * released at once, so callers of TakeObjects have no list left to free.
 */
#include "commands/layout/engine_items.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace vesk::objectmodel::commands {
namespace {

constexpr int kItemInt = 1;
constexpr int kItemDouble = 2;

// The kind starts at -1 and stays so when the engine fills nothing in, which is how an absent item
// is told from a stored 0.
FEventParameter Read(void* object, const char16_t* key) {
    FEventParameter value{};
    value.kind = -1;
    FGetUserData(object, key, &value);
    return value;
}

} // namespace

Objects TakeObjects(FObjectList* list) {
    Objects out;
    if (list == nullptr) return out;
    out.reserve(static_cast<std::size_t>(list->count));
    for (FListCell* c = list->first; c != nullptr; c = c->next)
        out.push_back(c->value);
    FDeleteList(list);
    return out;
}

FObjectList* MakeList(const Objects& objects) {
    FObjectList* list = FCreateList();
    for (void* o : objects)
        FInsertObjectInList(o, list, 0);
    return list;
}

namespace {

// A slot of value counts only while its bit in present is set. The nine keys use nine of the
// sixteen bits; more than sixteen keys would need a wider type.
struct Values {
    std::uint16_t present = 0;
    double value[static_cast<std::size_t>(Work::Count)] = {};
};

// Entries are keyed by address, and nothing here notices an object's deletion: values left on a
// deleted object would pass to a new one at the same address. There is no lock, so calls must not
// overlap between threads.
std::unordered_map<void*, Values>& Table() {
    static std::unordered_map<void*, Values> table;
    return table;
}

// kDatX is 7 and gives 128; kDatY is 8 and gives 256, which no longer fits in eight bits.
std::uint16_t Bit(Work key) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(key));
}

const Values* Find(void* object) {
    const auto& table = Table();
    const auto found = table.find(object);
    return found == table.end() ? nullptr : &found->second;
}

} // namespace

bool HasItem(void* object, Work key) {
    const Values* v = Find(object);
    return v != nullptr && (v->present & Bit(key)) != 0;
}

std::optional<double> DoubleItem(void* object, Work key) {
    const Values* v = Find(object);
    if (v == nullptr || (v->present & Bit(key)) == 0) return std::nullopt;
    return v->value[static_cast<std::size_t>(key)];
}

// Int values survive the trip through double exactly; a fractional value set as a double is cut
// towards zero.
std::optional<int> IntItem(void* object, Work key) {
    const auto v = DoubleItem(object, key);
    if (!v) return std::nullopt;
    return static_cast<int>(*v);
}

void SetDoubleItem(void* object, Work key, double value) {
    Values& v = Table()[object];
    v.present |= Bit(key);
    v.value[static_cast<std::size_t>(key)] = value;
}

void SetIntItem(void* object, Work key, int value) {
    SetDoubleItem(object, key, value);
}

void DeleteItem(void* object, Work key) {
    auto& table = Table();
    const auto found = table.find(object);
    if (found == table.end()) return;
    found->second.present &= static_cast<std::uint16_t>(~Bit(key));
    // Dropping the entry with its last value keeps the table small and lets HasWorkingValues
    // answer by lookup alone.
    if (found->second.present == 0) table.erase(found);
}

void DeleteItems(const Objects& objects, std::initializer_list<Work> keys) {
    for (void* o : objects)
        for (Work key : keys)
            DeleteItem(o, key);
}

void SetIntItems(const Objects& objects, Work key, int value) {
    for (void* o : objects)
        SetIntItem(o, key, value);
}

bool HasWorkingValues(void* object) {
    return Find(object) != nullptr;
}

bool HasItem(void* object, const char16_t* key) {
    return Read(object, key).kind != -1;
}

std::optional<double> DoubleItem(void* object, const char16_t* key) {
    const FEventParameter v = Read(object, key);
    if (v.kind == kItemDouble) return v.real;
    if (v.kind == kItemInt) return v.integer;
    return std::nullopt;
}

void SetIntItem(void* object, const char16_t* key, int value) {
    FSetUserData(object, key, kItemInt, value);
}

void DeleteItem(void* object, const char16_t* key) {
    FDeleteUserData(object, key);
}

Point NodePosition(void* node) {
    FEventParameter x{}, y{};
    FGetObjectAttribute(node, kNodeX, &x);
    FGetObjectAttribute(node, kNodeY, &y);
    // Anything but a double reads as 0.0, so a coordinate that could not be read looks the same as
    // a real 0.
    return {x.kind == kItemDouble ? x.real : 0.0, y.kind == kItemDouble ? y.real : 0.0};
}

void MoveNodeTo(void* node, Point p, int linkPointMode) {
    FMoveNode(node, p.x, p.y, linkPointMode, FMoveMode, F_ABSOLUTE, 0);
}

std::pair<void*, void*> LinkEnds(void* link) {
    void* origin = nullptr;
    void* extremity = nullptr;
    FGetNodesConnectedToLink(link, &origin, &extremity);
    return {origin, extremity};
}

void* OtherEnd(void* link, void* node) {
    const auto [origin, extremity] = LinkEnds(link);
    // A loop on one node has no other end; returning the node itself would keep a walk along links
    // on the same spot.
    if (origin == nullptr || extremity == nullptr || origin == extremity) return nullptr;
    if (origin == node) return extremity;
    if (extremity == node) return origin;
    return nullptr;
}

Point LinkEndPoint(void* space, void* link, int end, Point fallback) {
    double p[2] = {fallback.x, fallback.y};
    if (FGetLinkEndpointXY(space, link, end, p) == 0) return fallback;
    return {p[0], p[1]};
}

void* FindSpaceByName(std::u16string_view name) {
    if (name.empty()) return nullptr;
    // The engine takes a null-terminated string, which a view does not promise, so it gets a copy
    // that lives until the call returns.
    return FGetObjectByName(F_SPACE_TYPE, std::u16string(name).c_str());
}

void* FindNet(std::u16string_view name) {
    if (name.empty()) return nullptr;
    return FGetObjectByName(F_NET_TYPE, std::u16string(name).c_str());
}

void* NetOfSpace(void* space) {
    if (space == nullptr) return nullptr;
    const Objects nets = TakeObjects(FGetObjectsAssociatedWithSpace(space, F_NET_TYPE));
    return nets.empty() ? nullptr : nets.front();
}

std::u16string ItemName(void* object) {
    FEventParameter v{};
    v.kind = -1;
    if (object == nullptr || FGetObjectAttribute(object, FObjectName, &v) == 0) return {};
    return v.kind == 3 && v.text != nullptr ? std::u16string(v.text) : std::u16string();
}

bool IsVisible(void* object) {
    FEventParameter v{};
    v.kind = -1;
    FGetObjectAttribute(object, FVisibility, &v);
    return v.kind != kItemInt || v.integer == 1;
}

void RedisplayNet(void* net) {
    if (net != nullptr) FDisplayNet(net, nullptr, FDisplayMode, F_REDRAW, 0);
}

void RedisplaySpace(void* space) {
    if (space != nullptr) FDisplayNet(nullptr, space, FDisplayMode, F_REDRAW, 0);
}

} // namespace vesk::objectmodel::commands
