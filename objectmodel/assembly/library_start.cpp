// The library's start and stop: its classes registered and every layer joined
// before the runtime's own state is set.
#include "cvo/library.h"

#include "assembly/class_table.h"
#include "assembly/object_layers.h"
#include "runtime/library_state.h"

namespace vesk::cvo {

namespace {

// The library starts when it is loaded and stops when it is unloaded.
[[gnu::constructor]] void StartOnLoad() {
    Start();
}
[[gnu::destructor]] void StopOnUnload() {
    Stop();
}

} // namespace

com::HResult Start(const std::filesystem::path& moduleFolder) {
    if (IsStarted()) return com::S_FALSE;
    const com::HResult hr = RegisterClasses();
    if (com::Failed(hr)) return hr;
    objectmodel::InstallObjectLayers();
    SetLibraryStarted(moduleFolder);
    return com::S_OK;
}

void Stop() {
    if (!IsStarted()) return;
    UnregisterClasses();
    SetLibraryStopped();
}

} // namespace vesk::cvo
