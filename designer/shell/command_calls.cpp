/*
 * Asks the commands wrapper, an IDispatch object called by member name, about single commands and
 * runs them. The four queries go through Ask and convert the variant it returns; for them an empty
 * optional means there was no answer, which callers must keep apart from false or an empty text.
 * Execute turns this round: an empty optional is success and a text is the reason for failure.
 */
#include "designer/shell/command_calls.h"

#include <cstdio>

#include "platform/com/error_info.h"
#include "platform/text/utf.h"

namespace vesk::designer::shell {

// Prefers the description in the pending error info. Without one the code is printed as eight hex
// digits, so E_NOINTERFACE gives "Error 80004002". Call it right after the failure, before further
// COM calls can replace the error info.
std::u16string TakeFailure(com::HResult hr) {
    if (auto info = com::TakeErrorInfo(); info && !info->description.empty())
        return info->description;
    char text[48];
    std::snprintf(text, sizeof text, "Error %08X", static_cast<unsigned>(hr));
    return text::FromUtf8(text);
}

std::optional<com::Variant> CommandCalls::Ask(std::u16string_view member,
                                              std::u16string_view command) const {
    const com::Ptr<com::IDispatch> wrapper = wrapper_;
    if (!wrapper) return std::nullopt;
    const com::Variant arg{command};
    com::Variant result;
    if (com::Failed(com::CallByName(wrapper.Get(), member, {&arg, 1}, &result))) {
        // A failed query counts as no answer, not as an error to show, so its error info is
        // dropped here and cannot turn up in a later TakeFailure.
        com::TakeErrorInfo();
        return std::nullopt;
    }
    return result;
}

std::optional<std::u16string> CommandCalls::ToolTip(std::u16string_view command) const {
    const auto v = Ask(u"GetCommandToolTip", command);
    com::Variant text;
    if (!v || com::Failed(com::ChangeType(*v, com::VarType::Bstr, text))) return std::nullopt;
    return text.Text();
}

std::optional<std::u16string> CommandCalls::Status(std::u16string_view command) const {
    const auto v = Ask(u"GetCommandStatus", command);
    com::Variant text;
    if (!v || com::Failed(com::ChangeType(*v, com::VarType::Bstr, text))) return std::nullopt;
    return text.Text();
}

std::optional<bool> CommandCalls::Enabled(std::u16string_view command) const {
    const auto v = Ask(u"IsCommandEnabled", command);
    com::Variant b;
    if (!v || com::Failed(com::ChangeType(*v, com::VarType::Bool, b))) return std::nullopt;
    // VARIANT_TRUE is -1, so the test is against 0 and not 1.
    return b.IntegerValue() != 0;
}

std::optional<bool> CommandCalls::Checked(std::u16string_view command) const {
    const auto v = Ask(u"IsCommandChecked", command);
    com::Variant b;
    if (!v || com::Failed(com::ChangeType(*v, com::VarType::Bool, b))) return std::nullopt;
    return b.IntegerValue() != 0;
}

std::optional<std::u16string> CommandCalls::Execute(std::u16string_view command) const {
    const com::Ptr<com::IDispatch> wrapper = wrapper_;
    if (!wrapper) return u"The commands are not available";
    const com::Variant arg{command};
    com::Variant result;
    const com::HResult hr = com::CallByName(wrapper.Get(), u"ExecuteCommand", {&arg, 1}, &result);
    if (com::Failed(hr)) return TakeFailure(hr);
    return std::nullopt;
}

} // namespace vesk::designer::shell
