// The layers every session is built with. Each layer hands the session its
// hooks here; the object-model library installs them when it starts, a
// program that links the layers statically calls InstallSessionLayers itself.
#pragma once

#include "session/session.h"

#include <functional>
#include <string_view>

namespace vesk::objectmodel {

// What the layers built on top of the model hand in.
struct ModelLayerHooks {
    // A data source got a new connection or a new name (source is the one it
    // has now), or is about to be deleted: whatever reads from it drops what
    // it holds of it.
    std::function<void(std::u16string_view source)> dataSourceChanged;
};

// The hooks of the data sources and the model.
SessionLayers MakeSessionLayers();

// Installs MakeSessionLayers(hooks) into every session from now on, and the
// data sources' renaming into the model's types.
void InstallSessionLayers(ModelLayerHooks hooks = {});

} // namespace vesk::objectmodel
