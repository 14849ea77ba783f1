/*
 * Gathers the subnets found along an object's membership chain, then passes them to the callback;
 * memberships without a subnet are left out.
 */
#pragma once

#include "store/small_vector.h"
#include "store/store.h"

namespace vesk {

template <class Fn> void ForEachSubnetOf(Record* common, Fn fn) {
    SmallVector<Record*, 4> subnets;
    for (Record* m = RecFirstMember(R_OBJAPP_ELTSSRES, common); m != nullptr && m != common;
         m = RecNextMember(R_OBJAPP_ELTSSRES, m))
        if (Record* s = RecGetOwner(R_SOUSRESEAU_ELTSSRES, m)) subnets.push_back(s);
    for (Record* s : subnets)
        fn(s);
}

} // namespace vesk
