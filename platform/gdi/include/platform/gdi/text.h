// Fonts and text. Faces come from fontconfig; the usual Windows face names map
// to the metric-compatible Liberation families.
#pragma once

#include "platform/gdi/types.h"

#include <functional>
#include <string>
#include <string_view>

namespace vesk::gdi {

struct LogFont {
    int height = 0;     // > 0 cell height, < 0 em height, 0 default
    int width = 0;      // 0: the face's own proportions
    int escapement = 0; // tenths of a degree, counter-clockwise
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = DEFAULT_CHARSET;
    int outPrecision = OUT_DEFAULT_PRECIS;
    int clipPrecision = CLIP_DEFAULT_PRECIS;
    int quality = 0;
    int pitchAndFamily = 0;
    std::u16string faceName; // at most 31 units are kept
};

struct TextMetric {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 0;
    bool italic = false;
    int charSet = 0;
};

struct GlyphMetrics {
    int blackBoxX = 0;
    int blackBoxY = 0;
    Point glyphOrigin; // y: from the baseline up to the top of the black box
    int cellIncX = 0;
    int cellIncY = 0;
};

HFONT CreateFontIndirect(const LogFont& font);
bool GetLogFont(HFONT font, LogFont* out);
// The family fontconfig resolves a face name to, as UTF-8.
std::string ResolvedFamily(std::u16string_view faceName);

bool TextOut(HDC dc, int x, int y, std::u16string_view text);
bool GetTextMetrics(HDC dc, TextMetric* metrics);
// Includes the character extra of the DC.
bool GetTextExtentPoint32(HDC dc, std::u16string_view text, Size* size);
bool GetGlyphMetrics(HDC dc, char16_t ch, GlyphMetrics* metrics);

// Calls back once per style of the family the name resolves to, until the
// callback returns 0. Returns the last value returned, 1 when none.
using FontEnumProc = std::function<int(const LogFont&, const TextMetric&)>;
int EnumFontFamilies(HDC dc, std::u16string_view faceName, const FontEnumProc& proc);

// Drops every loaded font and fontconfig's state; fonts load again on next
// use. For a clean leak check at exit.
void ReleaseFontResources();

} // namespace vesk::gdi
