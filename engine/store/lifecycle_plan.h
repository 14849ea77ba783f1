// What the generated constructors and destructors do for each record type, worked out at
// compile time from the relation kinds and the shared link fields of the schema.
#pragma once

#include "store/schema_source.h"

namespace vesk::lifecycle_plan {

struct Plan {
    // Constructor: owner arguments per type; for each type, the part and core relations of
    // which it is the member, each with the argument that gives its owner. The relations of a
    // group sharing the member's link fields take one argument together.
    int owner_args[kTypeCount + 1];
    int link_begin[kTypeCount + 2];
    int link_rel[kRelationCount];
    int link_arg[kRelationCount];
    // Destructor: the relations the type owns (a group sharing the owner's first-member field
    // once, at its first relation) and those it is a member of (a group sharing the member's
    // fields once), in relation-number order.
    int owned_begin[kTypeCount + 2];
    int owned_rel[kRelationCount];
    int member_begin[kTypeCount + 2];
    int member_rel[kRelationCount];
};

constexpr bool SharesOwnerField(Sharing s) {
    return s == Sharing::OwnerOne || s == Sharing::OwnerChain;
}

constexpr Plan ComputePlan() {
    using schema_source::kRelations;
    Plan p{};
    int links = 0, owned = 0, members = 0;
    for (int t = 1; t <= kTypeCount; ++t) {
        p.link_begin[t] = links;
        int arg = -1, last_group = -1;
        for (int r = 0; r < kRelationCount; ++r) {
            const auto& row = kRelations[r];
            if (row.member != t || row.kind == RelationKind::Reference) continue;
            const int group = row.sharing == Sharing::Member ? row.group : r;
            if (group != last_group) ++arg;
            last_group = group;
            p.link_rel[links] = r;
            p.link_arg[links] = arg;
            ++links;
        }
        p.owner_args[t] = arg + 1;

        p.owned_begin[t] = owned;
        for (int r = 0; r < kRelationCount; ++r) {
            const auto& row = kRelations[r];
            if (row.owner != t || (SharesOwnerField(row.sharing) && row.group != r)) continue;
            p.owned_rel[owned++] = r;
        }

        p.member_begin[t] = members;
        for (int r = 0; r < kRelationCount; ++r) {
            const auto& row = kRelations[r];
            if (row.member != t || (row.sharing == Sharing::Member && row.group != r)) continue;
            p.member_rel[members++] = r;
        }
    }
    p.link_begin[kTypeCount + 1] = links;
    p.owned_begin[kTypeCount + 1] = owned;
    p.member_begin[kTypeCount + 1] = members;
    return p;
}

inline constexpr Plan kPlan = ComputePlan();

} // namespace vesk::lifecycle_plan
