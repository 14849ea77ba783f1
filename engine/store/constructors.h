// Record constructors: RecCreate<TYPE>(owners...) and RecCreate<TYPE>After(owner, after, ...)
// for every record type, generated from the schema over one table-driven constructor.
//
// A constructor allocates the record (into its type list when the type has one) and links it
// under its owners in the part and core relations of which its type is the member, one owner
// argument per relation in relation-number order. Relations that share the member's link
// fields take one argument, and the owner's type tag chooses the relation (a relater's ends,
// a filter effect's owner, an event's space or net, user data's owner). An owner of no
// fitting type, or null, leaves the record out of that relation. Reference relations are left
// to the engine operations.
#pragma once

#include <cstddef>
#include <utility>

#include "store/lifecycle_plan.h"
#include "store/record.h"

namespace vesk {

// owners[k] is the owner of argument k; RecOwnerArgumentCount(type) of them.
Record* RecCreateRecord(int type, Record* const* owners);
// pairs[2k] is the owner of argument k and pairs[2k + 1] the member after which the record
// goes (null or the owner itself: at the front).
Record* RecCreateRecordAfter(int type, Record* const* pairs);

constexpr int RecOwnerArgumentCount(int type) {
    return lifecycle_plan::kPlan.owner_args[type];
}

namespace lifecycle_detail {

template <std::size_t> using OwnerArg = Record*;

template <int Type, class = std::make_index_sequence<RecOwnerArgumentCount(Type)>> struct Create;
template <int Type, std::size_t... I> struct Create<Type, std::index_sequence<I...>> {
    static Record* Call(OwnerArg<I>... owners) {
        Record* const list[] = {owners..., nullptr};
        return RecCreateRecord(Type, list);
    }
};

template <int Type, class = std::make_index_sequence<2 * RecOwnerArgumentCount(Type)>>
struct CreateAfter;
template <int Type, std::size_t... I> struct CreateAfter<Type, std::index_sequence<I...>> {
    static Record* Call(OwnerArg<I>... owners_and_afters) {
        Record* const list[] = {owners_and_afters..., nullptr};
        return RecCreateRecordAfter(Type, list);
    }
};

} // namespace lifecycle_detail

#define VESK_TYPE(no, name, list)                                                                  \
    inline constexpr auto& RecCreate##name = lifecycle_detail::Create<no>::Call;                   \
    inline constexpr auto& RecCreate##name##After = lifecycle_detail::CreateAfter<no>::Call;
#include "store/schema_types.def"
#undef VESK_TYPE

} // namespace vesk
