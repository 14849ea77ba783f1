/*
 * Finds a procedure set by comparing the names of the workspace's sets one by one, and stops at
 * the first match or failed call.
 */
#include "spatial/common/procedure_sets.h"

namespace vesk::spatial {
namespace {

// Folds a to z only, so accented letters must match exactly even when case is ignored.
char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool Same(std::u16string_view a, std::u16string_view b, NameMatch match) {
    if (match == NameMatch::Exact) return a == b;
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

} // namespace

com::HResult FindProcedureSetObject(cvo::ICvWorkspace& workspace, std::u16string_view name,
                                    NameMatch match, com::Ptr<com::IUnknown>* out) {
    // Cleared first, so an exit without a match leaves null.
    out->Reset();
    com::Ptr<cvo::ICvUserProcedureSets> sets;
    com::HResult hr = workspace.GetUserProcedureSets(sets.Put());
    // A missing collection is returned as success with no object.
    if (com::Failed(hr) || !sets) return hr;
    std::int32_t count = 0;
    hr = sets->Count(&count);
    if (com::Failed(hr)) return hr;
    // The collection counts from 1.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvUserProcedureSet> set;
        hr = sets->GetItem(i, set.Put());
        if (com::Failed(hr)) return hr;
        if (!set) continue;
        std::u16string setName;
        hr = set->GetName(&setName);
        if (com::Failed(hr)) return hr;
        if (!Same(setName, name, match)) continue;
        return set->GetObject(out->Put());
    }
    return com::S_OK;
}

} // namespace vesk::spatial
