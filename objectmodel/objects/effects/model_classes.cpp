/*
 * Registers the flag and pattern model classes from one table of names, class ids and factories,
 * and unregisters them from the same table.
 */
#include "models.h"
#include "platform/com/registry.h"

#include <string>

namespace vesk::cvo {
namespace {

struct ClassRow {
    const char16_t* name;
    com::Guid clsid;
    com::IUnknown* (*create)();
};

const ClassRow kClasses[] = {
    {u"CvFlagModel", kCvFlagModelClass, NewEmptyFlagModel},
    {u"CvPatternModel", kCvPatternModelClass, NewEmptyPatternModel},
};

} // namespace

com::HResult RegisterModelClasses() {
    for (const ClassRow& row : kClasses) {
        // The row CvFlagModel gives "CVO.CvFlagModel" and, with the version,
        // "CVO.CvFlagModel.2.2".
        const std::u16string independent = u"CVO." + std::u16string(row.name);
        const com::HResult hr =
            com::RegisterClass({row.clsid, independent + u".2.2", independent, row.create});
        if (com::Failed(hr)) {
            // Undoing walks the whole table, so it also reaches the failed row and those after it.
            UnregisterModelClasses();
            return hr;
        }
    }
    return com::S_OK;
}

void UnregisterModelClasses() {
    for (const ClassRow& row : kClasses)
        com::UnregisterClass(row.clsid);
}

} // namespace vesk::cvo
