/*
 * Creates a record from the compile-time plan: allocation, entry in its type list if it has one,
 * then insertion under each owner that fits. Both entry points share one constructor and differ
 * only in the layout of their argument array.
 */
#include "store/constructors.h"

#include "store/registry.h"
#include "store/relation.h"
#include "store/type_list.h"

namespace vesk {

namespace {

using lifecycle_plan::kPlan;

Record* Construct(int type, Record* const* owners, Record* const* afters, int stride) {
    assert(IsValidType(type));
    Record* r = RecAllocate(type);
    if (g_types[type].list != ListForm::None) RecAddToTypeList(type, r);
    for (int i = kPlan.link_begin[type]; i < kPlan.link_begin[type + 1]; ++i) {
        const int rel = kPlan.link_rel[i];
        // With pairs the stride is 2: argument 1 finds its owner at pairs[2] and its predecessor
        // at pairs[3].
        const int arg = kPlan.link_arg[i] * stride;
        Record* owner = owners[arg];
        // In a group sharing the member's fields, only the relation of the owner's type fits.
        if (owner == nullptr || owner->tag != g_relations[rel].owner_type) continue;
        RecInsertMemberAfter(rel, owner, afters != nullptr ? afters[arg] : nullptr, r);
    }
    // Runs after the linking, so the watcher receives a record already under its owners.
    if (type == T_OBJGRAPH) {
        ++g_graphicChanges;
        if (g_graphicWatch.added != nullptr) g_graphicWatch.added(r);
    }
    return r;
}

} // namespace

Record* RecCreateRecord(int type, Record* const* owners) {
    return Construct(type, owners, nullptr, 1);
}

Record* RecCreateRecordAfter(int type, Record* const* pairs) {
    return Construct(type, pairs, pairs + 1, 2);
}

} // namespace vesk
