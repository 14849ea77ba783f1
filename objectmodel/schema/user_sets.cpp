/*
 * Keeps named sets of user code as automation objects, in one table for attributes and one for
 * procedures. Entries are keyed by case-folded name, while a separate list keeps the order of
 * registration, which decides the default set. An object may be given at registration, set later,
 * or created on first use, and RunUserProcedure then calls into it.
 */
#include "objectmodel/schema/user_sets.h"

#include "objectmodel/schema/late_bound.h"
#include "platform/com/registry.h"
#include "platform/text/path.h"
#include "session/trace.h"

#include <algorithm>

namespace vesk::schema {

UserSetTable& UserSetTable::AttributeSets() {
    static UserSetTable table;
    return table;
}

UserSetTable& UserSetTable::ProcedureSets() {
    static UserSetTable table;
    return table;
}

UserSetTable::Entry* UserSetTable::Find(std::u16string_view name) {
    const auto it = entries_.find(text::FoldCase(name));
    return it == entries_.end() ? nullptr : &it->second;
}

const UserSetTable::Entry* UserSetTable::Find(std::u16string_view name) const {
    const auto it = entries_.find(text::FoldCase(name));
    return it == entries_.end() ? nullptr : &it->second;
}

// For a name already present the object is replaced, but the first spelling and the place in the
// order remain.
void UserSetTable::Register(std::u16string_view name, com::Ptr<com::IDispatch> object) {
    RegisterName(name);
    Find(name)->object = std::move(object);
}

void UserSetTable::RegisterName(std::u16string_view name) {
    if (Find(name)) return;
    entries_.emplace(text::FoldCase(name), Entry{std::u16string(name), nullptr});
    order_.emplace_back(name);
}

bool UserSetTable::Contains(std::u16string_view name) const {
    return Find(name) != nullptr;
}

// Never creates the object, unlike Object, so null can also mean a set that is registered but not
// yet made.
com::Ptr<com::IDispatch> UserSetTable::HeldObject(std::u16string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->object : nullptr;
}

// Only fills an existing entry; an unknown name is refused, where Register would add it.
bool UserSetTable::SetObject(std::u16string_view name, com::Ptr<com::IDispatch> object) {
    Entry* entry = Find(name);
    if (!entry) return false;
    entry->object = std::move(object);
    return true;
}

com::Ptr<com::IDispatch> UserSetTable::Object(std::u16string_view name) {
    Entry* entry = Find(name);
    if (!entry) return nullptr;
    // Only a class some linked library registered can be made here.
    if (!entry->object && entry->name.find(u'.') != std::u16string::npos) {
        // Uses the spelling given at registration, not the folded key. A failed creation leaves
        // the entry empty, so the next call tries again.
        entry->object = com::Create<com::IDispatch>(entry->name);
        if (entry->object) CallInitialize(*entry->object);
    }
    return entry->object;
}

std::u16string UserSetTable::FirstName() const {
    return order_.empty() ? std::u16string() : order_.front();
}

// The set keeps its object and its place in the order, so renaming the first set does not change
// which one is the default.
bool UserSetTable::Rename(std::u16string_view from, std::u16string_view to) {
    Entry* entry = Find(from);
    if (!entry) return false;
    // A change of case only is the same set under a new spelling.
    if (const Entry* other = Find(to); other && other != entry) return false;
    // The object is moved out before the old entry is erased.
    Entry moved{std::u16string(to), std::move(entry->object)};
    const auto position = std::ranges::find_if(
        order_, [&](const std::u16string& n) { return text::FoldCase(n) == text::FoldCase(from); });
    *position = moved.name;
    // Erasing has to come before inserting: from "Abc" to "ABC" both fold to the same key, and
    // emplace would do nothing while the old entry was there.
    entries_.erase(text::FoldCase(from));
    entries_.emplace(text::FoldCase(to), std::move(moved));
    return true;
}

void UserSetTable::Remove(std::u16string_view name) {
    const std::u16string key = text::FoldCase(name);
    if (!entries_.erase(key)) return;
    std::erase_if(order_, [&](const std::u16string& n) { return text::FoldCase(n) == key; });
}

void UserSetTable::Clear() {
    entries_.clear();
    order_.clear();
}

// An empty set name selects the first registered set. An unknown set, or no set at all, gives an
// empty result and a trace.
std::u16string RunUserProcedure(std::u16string_view setName, std::u16string_view procedure,
                                const std::vector<std::u16string>& parameterNames,
                                EvaluatedObject* object) {
    UserSetTable& sets = UserSetTable::ProcedureSets();
    const std::u16string name = setName.empty() ? sets.FirstName() : std::u16string(setName);
    const com::Ptr<com::IDispatch> set = sets.Object(name);
    if (!set) {
        objectmodel::Trace(objectmodel::kTraceCallFailure, u"Unknown userProcedureSet " + name);
        return {};
    }
    return InvokeUserProcedure(*set, procedure, parameterNames, object, nullptr);
}

} // namespace vesk::schema
