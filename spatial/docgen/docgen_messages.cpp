/*
 * Supplies the component's message texts and forms the border between C++ exceptions and COM
 * results. An automation member passes its work to RunMember, which returns S_OK or turns the
 * exception into a reported error.
 */
#include "docgen_messages.h"

#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

#include <optional>
#include <string_view>

namespace vesk::spatial::docgen {
namespace {

struct Row {
    std::int32_t n;
    std::u16string_view text;
};

constexpr Row kTexts[] = {
    {kUnknownError, u"Unknown error"},
    {kNoWorkspace, u"CvWorkspace not initialized"},
};

std::optional<std::u16string_view> Text(std::int32_t n) {
    for (const Row& row : kTexts)
        if (row.n == n) return row.text;
    // No value, unlike an empty text, tells the caller that the number is not in the table.
    return std::nullopt;
}

} // namespace

const ComponentMessages& Messages() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ComponentMessages messages{kComponentName, u"ResCvSpatialTools22.clsFindResource",
                                            &Text, true};
    return messages;
}

com::HResult RunMember(const std::function<void()>& operation) {
    // The specific handlers must stay ahead of the last one: NotARelation derives from
    // std::exception and would otherwise lose its type mismatch result.
    try {
        operation();
        return com::S_OK;
    } catch (const ComponentError& e) {
        return RaiseComponentError(Messages(), e.Number(), e.Added());
    } catch (const NotARelation&) {
        return com::ReportError(std::u16string(kComponentName), u"Type mismatch",
                                com::DISP_E_TYPEMISMATCH);
    } catch (const std::exception& e) {
        return com::ReportInvokeException(e.what());
    }
}

} // namespace vesk::spatial::docgen
