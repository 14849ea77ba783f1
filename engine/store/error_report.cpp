/*
 * Turns numbered errors into texts and reports them. A report stores its code in FErrorCode, then
 * writes a formatted line to the open error stream and last calls the installed callback. Texts
 * come from a table checked at compile time and reached through a direct index by code, so a
 * lookup needs no search.
 */
#include "store/error_report.h"

#include "files/text/text_file.h"
#include "store/error_files.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <array>
#include <string>

extern "C" {
VESK_API int FErrorCode = 0;
}

namespace vesk {
namespace {

struct ErrorText {
    int code;
    const char16_t* text;
};

#define VESK_ERROR_ROW(name, code, text) ErrorText{code, u"" text},
constexpr ErrorText kTexts[] = {VESK_ERROR_CODES(VESK_ERROR_ROW)};
#undef VESK_ERROR_ROW

constexpr int kLargestCode = 2107;

// Strict ascent rules out duplicate codes, and the check on the last one keeps every code within
// the bounds of kByCode.
constexpr bool TextsAscend() {
    for (std::size_t i = 1; i < std::size(kTexts); ++i)
        if (kTexts[i].code <= kTexts[i - 1].code) return false;
    return kTexts[std::size(kTexts) - 1].code == kLargestCode;
}
static_assert(TextsAscend(), "error codes must ascend and end at the largest code");

// Position + 1 in kTexts of each code, 0 for a code without text.
constexpr auto kByCode = [] {
    std::array<std::uint8_t, kLargestCode + 1> index{};
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        index[kTexts[i].code] = static_cast<std::uint8_t>(i + 1);
    return index;
}();
// The index stores position + 1 in one byte, so a longer table would wrap and point at wrong
// texts.
static_assert(std::size(kTexts) < 255);

constexpr const char16_t* kUnknownText = u"Unknown error number...";

FErrorCallback g_callback = nullptr;

void AppendDecimal(std::u16string& out, int value) {
    const std::string digits = std::to_string(value);
    out.append(digits.begin(), digits.end());
}

} // namespace

const char16_t* GetEngineErrorText(int code) {
    if (!HasEngineErrorText(code)) return kUnknownText;
    return kTexts[kByCode[code] - 1].text;
}

// The range test comes first because the code is used directly as an array index.
bool HasEngineErrorText(int code) {
    return code >= 0 && code <= kLargestCode && kByCode[code] != 0;
}

std::u16string FormatErrorLine(std::u16string_view functionName, int code) {
    std::u16string line;
    if (code == FERR_CGM_FILE_NOT_VALID) {
        line.append(functionName).append(u" : ");
    } else if (code == FERR_MESSAGE) {
        line.append(u"\n").append(functionName);
    } else {
        // Code 2107 reported by Foo gives Foo, a tab, 2107, a tab, the text and a line feed.
        line.append(functionName).append(u"\t");
        AppendDecimal(line, code);
        line.append(u"\t");
    }
    line.append(GetEngineErrorText(code)).append(u"\n");
    return line;
}

void SetEngineError(std::u16string_view functionName, int code) {
    FErrorCode = code;
    // Without an error file only the code is kept: the callback is not told either.
    TextFile* stream = ErrorStream();
    if (stream == nullptr) return;
    // A failed write is ignored: the report itself has been made.
    WriteText(*stream, FormatErrorLine(functionName, code));
    // By now FErrorCode is set and the write has been attempted, so the callback can rely on the
    // stored code.
    if (g_callback != nullptr && code != FERR_MESSAGE) g_callback(code);
}

void SetErrorCallback(FErrorCallback callback) {
    g_callback = callback;
}

FErrorCallback GetErrorCallback() {
    return g_callback;
}

} // namespace vesk

VESK_EXTERN_C VESK_API const FChar* FGetErrorMessage(int code) {
    return vesk::GetEngineErrorText(code);
}
