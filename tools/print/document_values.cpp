/*
 * Looks up one title block value by name, either today's date or something read from the view's
 * document. The date comes from a replaceable source if one is set and from the system clock
 * otherwise.
 */
#include "print/document_values.h"

#include "platform/com/error_info.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"

#include <cstdio>
#include <ctime>

namespace vesk::tools {
namespace {

std::function<std::u16string()>& TodaySource() {
    static std::function<std::u16string()> source;
    return source;
}

} // namespace

std::u16string Today() {
    if (TodaySource()) return TodaySource()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[40];
    // tm_mon counts from 0 and tm_year from 1900, so 0 prints as 01 and 99 as 1999.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900);
    return text::FromUtf8(text);
}

// Gives back the previous source so that a test can restore it; an empty function brings the clock
// back.
std::function<std::u16string()> SetTodayForTesting(std::function<std::u16string()> today) {
    return std::exchange(TodaySource(), std::move(today));
}

std::optional<std::u16string> DocumentValue(cvo::ICvView* view, std::u16string_view name) {
    const std::u16string key = text::FoldCase(name);
    // Comes before the test of view, so the date is available without one.
    if (key == u"date") return Today();
    if (view == nullptr) return std::nullopt;
    cvo::ICvDocument* raw = nullptr;
    if (com::Failed(view->GetDocument(&raw)) || raw == nullptr) {
        // Takes the pending error away, so that it is not left behind for a failure answered with
        // nullopt.
        com::TakeErrorInfo();
        return std::nullopt;
    }
    const auto document = com::Ptr<cvo::ICvDocument>::Adopt(raw);
    std::u16string value;
    com::HResult hr = com::S_OK;
    if (key == u"cvg_documenttype") {
        cvo::ICvDocumentType* type = nullptr;
        hr = document->GetType(&type);
        if (com::Succeeded(hr) && type != nullptr) {
            hr = type->GetName(&value);
            type->Release();
        } else if (com::Succeeded(hr)) {
            return std::nullopt;
        }
    } else if (key == u"cvg_documentname") {
        hr = document->GetName(&value);
    } else {
        // The document is asked with the name as the caller wrote it, not with the folded key.
        hr = document->GetAttributeValue(name, &value);
    }
    if (com::Failed(hr)) {
        com::TakeErrorInfo();
        return std::nullopt;
    }
    return value;
}

} // namespace vesk::tools
