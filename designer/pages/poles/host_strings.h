// The string-table ids of the two windows' own texts.
#pragma once

#include <cstdint>

namespace vesk::designer::pages::poles {

inline constexpr std::int32_t kCloseText = 11424;
inline constexpr std::int32_t kPreviewText = 11425;
inline constexpr std::int32_t kSubSymbolEffectText = 11955;
inline constexpr std::int32_t kOkText = 11599;
inline constexpr std::int32_t kPoleEffectText = 11428;

} // namespace vesk::designer::pages::poles
