// Finding the property a file names for an element.
#include <string_view>

#include "attributes/entries/attribute_entries.h"
#include "graph/graphic_status_chain.h"
#include "graph/query/group_membership.h"
#include "store/store.h"

namespace vesk {
namespace {

// Resolves a property name for an element. The groups the element belongs to are searched first,
// in the order of its memberships, and the default group of its kind only when none of them has
// the name. The first match wins.
Record* FindGroupProperty(Record* group, std::u16string_view name) {
    Record* found = nullptr;
    ForEachMember(R_CLASSE_VARAPP, group, [&](Record* property) {
        if (found != nullptr) return;
        const char16_t* own = RecGetString(property, A_VARAPP_NOM);
        if (std::u16string_view(own != nullptr ? own : u"") == name) found = property;
    });
    return found;
}

} // namespace

Record* FindObjectPropertyByName(const char16_t* name, Record* common) {
    if (name == nullptr || common == nullptr) return nullptr;
    const std::u16string_view wanted = name;
    Record* found = nullptr;
    ForEachMember(R_OBJAPP_ELTCLASSE, common, [&](Record* membership) {
        // The walk goes on after a hit; this test keeps a later group from replacing the first
        // match.
        if (found != nullptr) return;
        if (Record* group = RecGetOwner(R_CLASSE_ELTCLASSE, membership))
            found = FindGroupProperty(group, wanted);
    });
    if (found != nullptr) return found;
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    // Only these four kinds fall back on a default group; for other types the search ends here.
    if (type != T_NOEUD && type != T_ARC && type != T_DRAPEAU && type != T_HABILLAGE)
        return nullptr;
    Record* group = GetDefaultGroupOfKind(type);
    return group != nullptr ? FindGroupProperty(group, wanted) : nullptr;
}

} // namespace vesk
