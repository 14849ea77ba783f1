/*
 * Decides whether a property may have a value on one object or on all members of a group,
 * returning 0 or an error code. Both checks compare against the group that owns the property, and
 * a property without one is refused.
 */
#include "attributes/properties/property_target.h"

#include "graph/query/group_membership.h"
#include "store/store.h"
#include "vesk/errors.h"

namespace vesk {
namespace {

bool CarriesValues(int type) {
    return type == T_NOEUD || type == T_ARC || type == T_HABILLAGE || type == T_DRAPEAU;
}

} // namespace

int CheckPropertyObject(Record* property, Record* object, bool setting) {
    if (!CarriesValues(object->tag)) return FERR_MEMBER_TYPE;
    Record* group = RecGetOwner(R_CLASSE_VARAPP, property);
    if (group == nullptr) return FERR_PROPERTY_NOT_FOR_GROUP;
    // A predefined group is matched by object kind alone; for other groups real membership is
    // looked up.
    if (RecGetInt(group, A_CLASSE_PREDEF) != 0) {
        if (RecGetInt(group, A_CLASSE_TYPECL) == object->tag) return 0;
        return setting ? FERR_MEMBER_TYPE : FERR_PROPERTY_NOT_FOR_GROUP;
    }
    return IsObjectInGroup(object, group) != 0 ? 0 : FERR_PROPERTY_NOT_FOR_GROUP;
}

int CheckPropertyGroup(Record* property, Record* group) {
    const int kind = RecGetInt(group, A_CLASSE_TYPECL);
    if (!CarriesValues(kind)) return FERR_GROUP_TYPE;
    Record* own = RecGetOwner(R_CLASSE_VARAPP, property);
    if (own == nullptr || RecGetInt(own, A_CLASSE_TYPECL) != kind)
        return FERR_PROPERTY_NOT_FOR_GROUP;
    return 0;
}

} // namespace vesk
