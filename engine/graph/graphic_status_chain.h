// Walking the members of a chain, newest first, with the next member read before the current
// one is handled, so that the handler may delete it.
#pragma once

#include <vector>

#include "store/store.h"

namespace vesk {

template <class Fn> void ForEachMember(int rel, Record* owner, Fn fn) {
    Record* m = RecFirstMember(rel, owner);
    while (m != nullptr && m != owner) {
        Record* next = RecNextMember(rel, m);
        fn(m);
        m = next;
    }
}

// The members of a chain, newest first, taken aside so that handling them may change the chain.
inline std::vector<Record*> CollectMembers(int rel, Record* owner) {
    std::vector<Record*> out;
    ForEachMember(rel, owner, [&](Record* m) { out.push_back(m); });
    return out;
}

// The first member, or null when the chain is empty.
inline Record* FirstMemberOrNull(int rel, Record* owner) {
    Record* m = RecFirstMember(rel, owner);
    return m == owner ? nullptr : m;
}

} // namespace vesk
