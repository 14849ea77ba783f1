// The words of the legend file that are not attribute lines or value words of the net files,
// with the older spelling of every word.
#pragma once

#include "files/text/text_scanner.h"

namespace vesk {

enum LegendWord : int {
    kwLegendKeyType = 1,
    kwLegendNumberKey,
    kwLegendNameKey,
    kwLegendIntType,
    kwLegendFloatType,
    kwLegendStringType,
    kwLegendPatternModel,
    kwLegendProperty,
    kwBeginLegend,
    kwEndLegend,
    kwLegendObjectNumber,
    kwLegendObjectName,
    kwLegendGraphicEffect,
    kwLegendSubGraphicEffect,
    kwLegendDiscreteFilter,
    kwLegendBoundedFilter,
};

// The attribute code of pattern-model effects, which has no net-file line.
inline constexpr int kPatternModelCode = 1030;

// Every word of the legend reader in both spellings.
const KeywordTable& LegendKeywords();

} // namespace vesk
