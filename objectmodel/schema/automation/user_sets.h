// The automation objects of user attribute sets and user procedure sets.
#pragma once

#include "cvo/types.h"
#include "objectmodel/schema/user_sets.h"

#include <string>

namespace vesk::cvo {

// The session's own tables: the sets the workspace adds are those commands and attributes call.
using schema::UserSetTable;
inline UserSetTable& UserAttributeSets() {
    return UserSetTable::AttributeSets();
}
inline UserSetTable& UserProcedureSets() {
    return UserSetTable::ProcedureSets();
}

com::Ptr<ICvUserAttributeSet> NewUserAttributeSetObject(std::u16string name);
com::Ptr<ICvUserProcedureSet> NewUserProcedureSetObject(std::u16string name);

} // namespace vesk::cvo
