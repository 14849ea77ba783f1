// Steps of the sample session kept in files of their own. Each prints what it did and returns 0
// when everything went through (else the engine's error code or 1).
#pragma once
#include <string>

#include "platform/text/utf.h"
#include "vesk/vesk.h"

namespace sample {

inline std::string Narrow(const FChar* text) {
    return text != nullptr ? vesk::text::ToUtf8(text) : std::string();
}

} // namespace sample

// PostScript and bitmap files of the "overview" space.
namespace sample {
int WritePostscriptAndBitmap();
} // namespace sample
