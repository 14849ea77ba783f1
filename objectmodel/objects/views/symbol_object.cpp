// CvSymbol: the name of a symbol the engine knows; its box and sub-symbols are
// asked of the engine on every call.
#include "commands/engine_view.h"
#include "cvo/errors.h"
#include "objects/views/engine_reads.h"
#include "objects/views/view_objects.h"
#include "platform/com/collection.h"
#include "platform/com/error_info.h"
#include "vesk/vesk.h"

#include <limits>

namespace vesk::objectmodel::views {
namespace {

class CvSymbol final
    : public com::Object<CvSymbol, cvo::ICvSymbol, com::SupportsErrorInfoFor<cvo::ICvSymbol>> {
  public:
    explicit CvSymbol(std::u16string name) : name_(std::move(name)) {}

    com::HResult GetBoundingBox(cvo::ICvPoint** upperLeft, cvo::ICvPoint** lowerRight) override {
        // A symbol made by its class names none.
        if (name_.empty()) return cvo::ReportError(cvo::kCvSymbolClass, 1275);
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        FGetSymbolBoundingBox(name_.c_str(), &xmin, &ymin, &xmax, &ymax);
        // The engine answers the largest double four times for a symbol it cannot load.
        constexpr double kNone = std::numeric_limits<double>::max();
        if (xmin == kNone && ymin == kNone && xmax == kNone && ymax == kNone)
            return cvo::ReportError(cvo::kCvSymbolClass, 1275);
        if (upperLeft == nullptr || lowerRight == nullptr) return com::E_POINTER;
        HandOutPoint(xmin, ymax, upperLeft);
        HandOutPoint(xmax, ymin, lowerRight);
        return com::S_OK;
    }
    com::HResult GetSubSymbols(cvo::ICvSymbols** out) override {
        if (out == nullptr) return com::E_POINTER;
        auto symbols = com::Ptr<cvo::ICvSymbols>(new com::Collection<cvo::ICvSymbols>);
        const commands::OwnedList names(FGetSubsymbols(name_.c_str()));
        for (void* cell : commands::Elements(names.get()))
            symbols->Add(NewSymbolObject(static_cast<const char16_t*>(cell)).Get());
        *out = symbols.Detach();
        return com::S_OK;
    }
    com::HResult GetName(std::u16string* out) override {
        if (out == nullptr) return com::E_POINTER;
        *out = name_;
        return com::S_OK;
    }

  private:
    std::u16string name_;
};

} // namespace

com::Ptr<cvo::ICvSymbol> NewSymbolObject(std::u16string name) {
    return com::Ptr<cvo::ICvSymbol>(new CvSymbol(std::move(name)));
}

com::IUnknown* NewEmptySymbol() {
    return static_cast<cvo::ICvSymbol*>(new (std::nothrow) CvSymbol(u""));
}

} // namespace vesk::objectmodel::views
