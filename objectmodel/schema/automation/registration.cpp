/*
 * Enters the creatable classes in the process's registry from one table of names, class ids and
 * factories. Registering walks the table in order and builds both identifiers from the bare name;
 * at the first failure it calls the unregistering loop and returns the failing result, so a
 * partial set is not left behind. Both loops read the same table, so a class is added by adding a
 * row.
 */
#include "registration.h"

#include "cvo/types.h"
#include "platform/com/registry.h"
#include "vesk/vesk.h"

#include <string>

namespace vesk::cvo {
namespace {

struct ClassRow {
    const char16_t*
        name; // "CvGraphicType": identifiers "CVO.CvGraphicType.2.2" and "CVO.CvGraphicType"
    com::Guid clsid;
    com::IUnknown* (*create)();
};

// The factories are plain function pointers, so the lambdas must not capture anything; they only
// fix the argument of a factory shared by several classes.
const ClassRow kClasses[] = {
    {u"CvElementType", kCvElementTypeClass, NewEmptyElementType},
    {u"CvDocumentType", kCvDocumentTypeClass, NewEmptyDocumentType},
    {u"CvGraphicType", kCvGraphicTypeClass, NewEmptyGraphicType},
    {u"CvAttribute", kCvAttributeClass, NewEmptyAttribute},
    {u"CvProperty", kCvPropertyClass, [] { return NewEmptyProperty(0); }},
    {u"CvTextualProperty", kCvTextualPropertyClass, [] { return NewEmptyProperty(F_TEXTUAL); }},
    {u"CvDirectProperty", kCvDirectPropertyClass, [] { return NewEmptyProperty(F_DIRECT); }},
    {u"CvDiscreteProperty", kCvDiscretePropertyClass, [] { return NewEmptyProperty(F_DISCRETE); }},
    {u"CvBoundedProperty", kCvBoundedPropertyClass, [] { return NewEmptyProperty(F_BOUNDED); }},
    {u"CvDiscreteFilter", kCvDiscreteFilterClass, [] { return NewEmptyFilter(F_DISCRETE); }},
    {u"CvBoundedFilter", kCvBoundedFilterClass, [] { return NewEmptyFilter(F_BOUNDED); }},
    {u"CvBehavior", kCvBehaviorClass, NewEmptyBehavior},
    {u"CvAssociation", kCvAssociationClass, NewEmptyAssociation},
    {u"CvUserAttributeSet", kCvUserAttributeSetClass, [] { return NewEmptyUserSet(true); }},
    {u"CvUserProcedureSet", kCvUserProcedureSetClass, [] { return NewEmptyUserSet(false); }},
    {u"CvGraphicTypeEffect", kCvGraphicTypeEffectClass, [] { return NewEmptyEffectRecord(false); }},
    {u"CvFilterEffect", kCvFilterEffectClass, [] { return NewEmptyEffectRecord(true); }},
};

} // namespace

com::HResult RegisterTypeClasses() {
    for (const ClassRow& row : kClasses) {
        const std::u16string independent = u"CVO." + std::u16string(row.name);
        const com::HResult hr =
            com::RegisterClass({row.clsid, independent + u".2.2", independent, row.create});
        if (com::Failed(hr)) {
            // This goes over the whole table, including the failed row and those after it, so
            // UnregisterClass must put up with ids that were not entered.
            UnregisterTypeClasses();
            return hr;
        }
    }
    return com::S_OK;
}

void UnregisterTypeClasses() {
    for (const ClassRow& row : kClasses)
        com::UnregisterClass(row.clsid);
}

} // namespace vesk::cvo
