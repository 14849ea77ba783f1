/*
 * Turns object-model calls that give a result code and an out parameter into plain return values.
 * A failed call leaves as a CallFailure through Check, and interface pointers that come back are
 * adopted at once, so their reference is released however the caller ends. The effect reads are
 * the exception: they swallow the failure and return the fallback.
 */
#include "containers/graphic_reads.h"

#include "errors/call_failure.h"

namespace vesk::tools {

std::u16string NameOf(cvo::ICvGraphic* graphic) {
    std::u16string name;
    Check(graphic->GetName(&name));
    return name;
}

com::Ptr<cvo::ICvGraphicType> TypeOf(cvo::ICvGraphic* graphic) {
    cvo::ICvGraphicType* type = nullptr;
    Check(graphic->GetType(&type));
    // A call that succeeds but leaves the pointer null counts as a failure too, so callers can use
    // the result without testing it.
    if (type == nullptr) Check(com::E_POINTER);
    return Adopt(type);
}

std::u16string NameOf(cvo::ICvElementType* type) {
    std::u16string name;
    Check(type->GetName(&name));
    return name;
}

std::u16string TypeNameOf(cvo::ICvGraphic* graphic) {
    return NameOf(TypeOf(graphic).Get());
}

std::int32_t ClassOf(cvo::ICvGraphic* graphic) {
    std::int32_t c = 0;
    Check(graphic->GetGraphicClass(&c));
    return c;
}

std::int32_t ClassOf(cvo::ICvGraphicType* type) {
    std::int32_t c = 0;
    Check(type->GetGraphicClass(&c));
    return c;
}

com::Ptr<cvo::ICvDocument> DocumentOf(cvo::ICvGraphic* graphic) {
    cvo::ICvDocument* document = nullptr;
    Check(graphic->GetDocument(&document));
    if (document == nullptr) Check(com::E_POINTER);
    return Adopt(document);
}

std::vector<com::Ptr<cvo::ICvGraphicType>> GraphicTypesOf(cvo::ICvDocument* document) {
    cvo::ICvDocumentType* type = nullptr;
    Check(document->GetType(&type));
    // A document without a type gives an empty list here rather than a failure.
    if (type == nullptr) return {};
    const auto documentType = Adopt(type);
    cvo::ICvGraphicTypes* types = nullptr;
    Check(documentType->GetGraphicTypes(&types));
    const auto list = Adopt(types);
    return ItemsOf(list.Get());
}

com::Ptr<cvo::ICvView> FirstView(cvo::ICvDocument* document) {
    cvo::ICvViews* views = nullptr;
    Check(document->GetViews(&views));
    const auto list = Adopt(views);
    cvo::ICvView* view = nullptr;
    if (!list) Check(com::E_POINTER);
    // The collection counts from 1, so this is its first item.
    Check(list->GetItem(1, &view));
    if (view == nullptr) Check(com::E_POINTER);
    return Adopt(view);
}

com::Ptr<cvo::ICvGraphics> NewGraphics() {
    return com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
}

namespace {

template <typename O> double Read(O* object, std::int32_t effect, double fallback) {
    com::Variant value, converted;
    if (object == nullptr || com::Failed(object->GetEffect(effect, &value)) ||
        com::Failed(com::ChangeType(value, com::VarType::R8, converted))) {
        // Clears what the failed call may have left as the thread's error, so that a later failure
        // is not reported with it.
        com::TakeErrorInfo();
        return fallback;
    }
    return converted.RealValue();
}

} // namespace

double EffectOr(cvo::ICvGraphicType* type, std::int32_t effect, double fallback) {
    return Read(type, effect, fallback);
}

double EffectOr(cvo::ICvView* view, std::int32_t effect, double fallback) {
    return Read(view, effect, fallback);
}

} // namespace vesk::tools
