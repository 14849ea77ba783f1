#include "spatial/plugin/builtin_providers.h"

#include "spatial/plugin/network_provider.h"

namespace vesk::plugin {

void RegisterBuiltInProviders(ProviderRegistry& registry) {
    registry.Register(NetworkProvider::kName, [] { return std::make_unique<NetworkProvider>(); });
}

} // namespace vesk::plugin
