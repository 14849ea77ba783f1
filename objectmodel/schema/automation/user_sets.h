// The process-wide tables of user attribute sets and user procedure sets: name to the host's
// automation object (none until created from the name).
#pragma once

#include "cvo/types.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::cvo {

class UserSetTable {
  public:
    struct Entry {
        std::u16string name;
        com::Ptr<com::IUnknown> object;
    };

    // False when the name is taken.
    bool Add(std::u16string name, com::Ptr<com::IUnknown> object);
    bool Remove(std::u16string_view name);
    Entry* Find(std::u16string_view name);
    // False when the old name is missing or the new one taken by another entry.
    bool Rename(std::u16string_view from, std::u16string to);
    std::vector<std::u16string> Names() const;
    void Clear() { entries_.clear(); }

  private:
    std::unordered_map<std::u16string, Entry> entries_;
    std::vector<std::u16string> order_;
};

UserSetTable& UserAttributeSets();
UserSetTable& UserProcedureSets();

com::Ptr<ICvUserAttributeSet> NewUserAttributeSetObject(std::u16string name);
com::Ptr<ICvUserProcedureSet> NewUserProcedureSetObject(std::u16string name);

} // namespace vesk::cvo
