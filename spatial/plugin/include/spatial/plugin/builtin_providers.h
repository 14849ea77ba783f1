// The providers compiled into the plug-in, registered under the names schema types give them.
#pragma once

#include "spatial/plugin/provider.h"

namespace vesk::plugin {

void RegisterBuiltInProviders(ProviderRegistry& registry);

} // namespace vesk::plugin
