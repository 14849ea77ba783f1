// Values of the enumeration constants named in model files and by callers.
// Names compare ignoring case; an unknown name gives the parser's default and,
// for the first three, a trace naming it.
#pragma once

#include <string_view>

namespace vesk::objectmodel {

int InteractorModeFromName(std::u16string_view name);
int MetaTypeFromName(std::u16string_view name);
int ExecutionModeFromName(std::u16string_view name);
int GraphicTypeEffectFromName(std::u16string_view name);
int DataSourceKindFromName(std::u16string_view name);

} // namespace vesk::objectmodel
