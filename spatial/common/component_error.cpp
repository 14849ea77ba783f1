/*
 * Composes the text of a component's error and installs it as the error information of a result.
 * RaiseComponentError gets the text from ComponentDescription, which asks the resource library if
 * one can be made and the component's own table if not. A number without text falls back to
 * message 1000 followed by the number.
 */
#include "spatial/common/component_error.h"

#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"

#include <map>
#include <string>

namespace vesk::spatial {
namespace {

// One resource library per identifier and thread, kept once it could be made; while it cannot
// be made every raise tries again.
com::Ptr<com::IDispatch> ResourceLibrary(std::u16string_view progId) {
    if (progId.empty()) return nullptr;
    thread_local std::map<std::u16string, com::Ptr<com::IDispatch>, std::less<>> held;
    auto found = held.find(progId);
    if (found != held.end()) return found->second;
    com::Ptr<com::IDispatch> made = com::Create<com::IDispatch>(progId);
    if (made) held.emplace(std::u16string(progId), made);
    return made;
}

// Empty stands both for a failed call and for a result that will not convert; the caller treats
// either as no text.
std::u16string FindString(com::IDispatch& library, std::int32_t n) {
    const com::Variant args[] = {com::Variant::Integer(com::VarType::I2, n)};
    com::Variant text;
    if (com::Failed(com::CallByName(&library, u"FindString", args, &text))) {
        // The failed lookup is not the error being raised, so its information is dropped.
        com::TakeErrorInfo();
        return {};
    }
    com::Variant converted;
    if (com::Failed(com::ChangeType(text, com::VarType::Bstr, converted))) return {};
    return converted.Text();
}

std::u16string OwnText(const ComponentMessages& m, std::int32_t n) {
    // A component may have no text function at all; that counts as having no message.
    const std::optional<std::u16string_view> text = m.text != nullptr ? m.text(n) : std::nullopt;
    return text ? std::u16string(*text) : std::u16string();
}

} // namespace

std::u16string ComponentDescription(const ComponentMessages& m, std::int32_t n,
                                    std::u16string_view added) {
    const com::Ptr<com::IDispatch> library = ResourceLibrary(m.resourceLibrary);
    // A held library takes the place of the own table: a number it lacks goes to the fallback
    // below and is not looked up in the table.
    std::u16string text = library ? FindString(*library, n) : OwnText(m, n);
    if (text.empty()) {
        const std::u16string unknown =
            library && m.fallbackFromLibrary ? FindString(*library, 1000) : OwnText(m, 1000);
        text = unknown;
        text += u' ';
        // With the fallback text "Unknown error", number 42 reads "Unknown error 42", and with the
        // added text "Pipe" it reads "Unknown error 42 Pipe".
        text += text::FromUtf8(std::to_string(n));
    }
    if (!added.empty()) {
        text += u' ';
        text += added;
    }
    return text;
}

com::HResult RaiseComponentError(const ComponentMessages& m, std::int32_t n,
                                 std::u16string_view added) {
    return com::ReportError(std::u16string(m.source), ComponentDescription(m, n, added),
                            ComponentResult(n));
}

ComponentError::ComponentError(std::int32_t n, std::u16string added)
    : std::runtime_error("component error " + std::to_string(n)), number_(n),
      added_(std::move(added)) {}

} // namespace vesk::spatial
