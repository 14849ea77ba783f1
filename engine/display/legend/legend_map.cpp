/*
 * Keeps, in memory, which legend space and legend net belong to which owner space, and answers in
 * both directions. RememberLegendParts writes all three tables together, so that the two reverse
 * tables follow the one keyed by owner. The tables hold plain record pointers that can outlive
 * their records, so each lookup checks type and name again before it hands a record out.
 */
#include <string>
#include <unordered_map>

#include "display/devices/metafile_export.h"
#include "display/legend/legend_window.h"
#include "display/spaces/spaces.h"
#include "store/store.h"

namespace vesk {
namespace {

struct Maps {
    std::unordered_map<const Record*, LegendParts> byOwner;
    std::unordered_map<const Record*, Record*> ownerOfSpace;
    std::unordered_map<const Record*, Record*> ownerOfNet;
};

// The tables are built on first use and shared by the functions below.
Maps& State() {
    static Maps maps;
    return maps;
}

bool HasName(const Record* r, int attr, const std::u16string& name) {
    const char16_t* s = RecGetString(r, attr);
    return s != nullptr && name == s;
}

// A record freed and made again as something else is not taken for the legend it replaced.
bool IsLegendSpaceOf(const Record* space, const Record* owner) {
    return IsRecordOfType(T_ESPACE, space) && IsRecordOfType(T_ESPACE, owner) &&
           RecGetInt(space, A_ESPACE_NUM) == kInternalSpaceNumber &&
           HasName(space, A_ESPACE_NOM, LegendSpaceName(owner));
}

bool IsLegendNetOf(const Record* net, const Record* owner) {
    return IsRecordOfType(T_RESEAU, net) && IsRecordOfType(T_ESPACE, owner) &&
           HasName(net, A_RESEAU_NOM, LegendSpaceName(owner));
}

} // namespace

LegendParts FindLegendParts(const Record* owner) {
    const auto it = State().byOwner.find(owner);
    if (it == State().byOwner.end()) return {};
    LegendParts parts = it->second;
    // The stale pointer is dropped from the returned copy only; the table keeps it until the next
    // RememberLegendParts.
    if (!IsLegendSpaceOf(parts.space, owner)) parts.space = nullptr;
    if (!IsLegendNetOf(parts.net, owner)) parts.net = nullptr;
    return parts;
}

void RememberLegendParts(Record* owner, const LegendParts& parts) {
    Maps& m = State();
    const LegendParts old = m.byOwner[owner];
    // Old reverse entries go before the new ones are written, so a part that stays the same ends
    // up mapped again. A null part gets no reverse entry.
    if (old.space != nullptr) m.ownerOfSpace.erase(old.space);
    if (old.net != nullptr) m.ownerOfNet.erase(old.net);
    m.byOwner[owner] = parts;
    if (parts.space != nullptr) m.ownerOfSpace[parts.space] = owner;
    if (parts.net != nullptr) m.ownerOfNet[parts.net] = owner;
}

Record* GetLegendOwnerSpace(const Record* legendSpace) {
    const auto it = State().ownerOfSpace.find(legendSpace);
    if (it == State().ownerOfSpace.end() || !IsLegendSpaceOf(legendSpace, it->second))
        return nullptr;
    return it->second;
}

bool IsLegendNet(const Record* net) {
    const auto it = State().ownerOfNet.find(net);
    return it != State().ownerOfNet.end() && IsLegendNetOf(net, it->second);
}

void ForgetLegendWindows() {
    State() = Maps{};
    ForgetHighlightedRow();
}

} // namespace vesk
