// The font enumeration callback: which face of a family a font-table entry takes.
#include "display/font_table.h"
#include "platform/gdi/text.h"
#include "vesk/vesk.h"

namespace {

constexpr int kHeaviestPlainWeight = 500;

} // namespace

extern "C" VESK_API int VeskEnumFontFamilyProcedure(const void* logFont, const void* textMetric,
                                                    uint32_t /*fontType*/, intptr_t index) {
    if (logFont == nullptr || textMetric == nullptr) return 1;
    const auto& font = *static_cast<const vesk::gdi::LogFont*>(logFont);
    const auto& metrics = *static_cast<const vesk::gdi::TextMetric*>(textMetric);
    // The faces this platform lists carry the default character set, which stands for the
    // plain one here.
    const bool plainSet = font.charSet == 0 || font.charSet == vesk::gdi::DEFAULT_CHARSET;
    if (font.italic || font.underline || font.strikeOut || !plainSet ||
        font.weight > kHeaviestPlainWeight)
        return 1;
    const int style = 0;
    const double ratio =
        metrics.height != 0 ? static_cast<double>(metrics.aveCharWidth) / metrics.height : 0.0;
    vesk::SetFontFace(static_cast<int>(index), font.faceName, style, font.weight, ratio);
    return 0;
}
