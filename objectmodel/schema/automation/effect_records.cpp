// Read-only effect records handed out by graphic types and filter entries.
#include "cvo/errors.h"
#include "effect_table.h"
#include "objects.h"
#include "registration.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

// The first template parameter is a tag that no member uses; it only takes part in naming the
// class. The data is moved in at construction, and there are no setters.
template <typename Derived, typename Iface>
class EffectRecord final
    : public com::Object<EffectRecord<Derived, Iface>, Iface, com::SupportsErrorInfoFor<Iface>> {
  public:
    EffectRecord(const com::Guid& clsid, EffectRecordData data)
        : clsid_(clsid), data_(std::move(data)) {}

    com::HResult GetEffectType(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        *out = data_.code;
        return com::S_OK;
    }
    com::HResult GetEffectValue(com::Variant* out) override {
        if (!out) return com::E_POINTER;
        // The kind says which field of data_ holds the value. Kind -1 has none and is the one case
        // reported as an error, yet GetEffectType still returns the code of such a record.
        switch (data_.kind) {
        case -1:
            return ReportError(clsid_, 1236);
        case 1:
            *out = com::Variant(data_.integer);
            break;
        case 2:
            *out = com::Variant(data_.real);
            break;
        case 3:
            *out = com::Variant(data_.text);
            break;
        // Unlike the other kinds, this one asks the engine at each call, so the name is the
        // pattern model's present one.
        case 4: {
            FEventParameter name{};
            // TextOfValue accepts only kind 3. With -1 set beforehand, a missing pattern model or
            // a call that writes nothing gives an empty text.
            name.kind = -1;
            if (data_.patternModel)
                FGetPatternModelAttribute(data_.patternModel, FObjectName, &name);
            *out = com::Variant(TextOfValue(name));
            break;
        }
        default:
            break;
        }
        return com::S_OK;
    }
    com::HResult GetSubSymbolName(std::u16string* out) override {
        if (!out) return com::E_POINTER;
        *out = data_.subSymbol;
        return com::S_OK;
    }

  private:
    // The class errors are reported under, kept per object because one template serves two
    // classes.
    com::Guid clsid_;
    EffectRecordData data_;
};

struct GraphicTypeTag {};
struct FilterTag {};

} // namespace

// The flag picks both the interface and the matching class id; the two have to agree, or errors
// would be reported under the wrong class.
com::IUnknown* NewEmptyEffectRecord(bool filter) {
    if (filter)
        return static_cast<ICvFilterEffect*>(
            new (std::nothrow) EffectRecord<FilterTag, ICvFilterEffect>(kCvFilterEffectClass, {}));
    return static_cast<ICvGraphicTypeEffect*>(
        new (std::nothrow)
            EffectRecord<GraphicTypeTag, ICvGraphicTypeEffect>(kCvGraphicTypeEffectClass, {}));
}

com::Ptr<ICvGraphicTypeEffect> NewGraphicTypeEffect(EffectRecordData data) {
    return com::Make<EffectRecord<GraphicTypeTag, ICvGraphicTypeEffect>>(kCvGraphicTypeEffectClass,
                                                                         std::move(data));
}

com::Ptr<ICvFilterEffect> NewFilterEffect(EffectRecordData data) {
    return com::Make<EffectRecord<FilterTag, ICvFilterEffect>>(kCvFilterEffectClass,
                                                               std::move(data));
}

} // namespace vesk::cvo
