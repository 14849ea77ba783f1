// The object model's objects as effect targets, each with its own rule for an empty row.
#pragma once

#include <memory>
#include <string>

#include "cvo/models.h"
#include "cvo/types.h"
#include "cvo/workspace.h"
#include "designer/pages/effects/effect_target.h"

namespace vesk::designer::pages::effects {

// Empty rows remove the effect.
std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvGraphicType> type);
std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvProperty> property);
std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvPropertyFilter> filter);
std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvFlagModel> model);
// Empty rows remove the effect, but set the text and the symbol name to the empty text.
std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvPatternModel> model);
// Empty rows change nothing, but set the default flag and node symbols to the empty text.
std::unique_ptr<EffectTarget> EffectsOf(com::Ptr<cvo::ICvWorkspace> workspace);
std::unique_ptr<EffectTarget> HighlightingOf(com::Ptr<cvo::ICvWorkspace> workspace);
std::unique_ptr<EffectTarget> SubSymbolOf(com::Ptr<cvo::ICvGraphicType> type,
                                          std::u16string subSymbol);
std::unique_ptr<EffectTarget> SubSymbolOf(com::Ptr<cvo::ICvPropertyFilter> filter,
                                          std::u16string subSymbol);
std::unique_ptr<EffectTarget> PoleOf(com::Ptr<cvo::ICvGraphicType> type, std::u16string flagModel);

// The sub-symbols of the symbol a graphic type is drawn with, in order; none when the type
// names no symbol or the workspace knows none of that name.
std::vector<std::u16string> GraphicTypeSubSymbols(cvo::ICvGraphicType& type,
                                                  cvo::ICvWorkspace& workspace);

} // namespace vesk::designer::pages::effects
