// Numbered errors: FErrorCode, the error file line and the caller's callback.
#pragma once

#include "vesk/types.h"

#include <string>
#include <string_view>

namespace vesk {

// Reports one error under the reporting function's name: stores the code in
// FErrorCode and, when an error file is open, writes its line there and then
// tells the caller's callback (never for code 99, whose name argument is a
// complete message and is written as data). Without an error file only the
// code is stored.
void SetEngineError(std::u16string_view functionName, int code);

// The text of a code; "Unknown error number..." for a code without one. The
// text is static and zero-terminated.
const char16_t* GetEngineErrorText(int code);

// Whether the code has a text of its own.
bool HasEngineErrorText(int code);

// The error line as written to the error file, line feed included.
std::u16string FormatErrorLine(std::u16string_view functionName, int code);

// The caller's error callback (engine default 1235); null for none. Every
// engine open sets it back to null.
void SetErrorCallback(FErrorCallback callback);
FErrorCallback GetErrorCallback();

} // namespace vesk
