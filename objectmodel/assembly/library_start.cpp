// The library's start and stop: its classes registered and every layer joined
// before the runtime's own state is set.
#include "cvo/library.h"

#include "assembly/class_table.h"
#include "assembly/object_layers.h"
#include "runtime/library_state.h"

#include <dlfcn.h>

namespace vesk::cvo {

namespace {

// The folder of the library file holding this code: CVO22's, wherever its layers lie.
std::filesystem::path OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    return std::filesystem::path(info.dli_fname).parent_path();
}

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
    SetLibraryStarted(moduleFolder.empty() ? OwnFolder() : moduleFolder);
    return com::S_OK;
}

void Stop() {
    if (!IsStarted()) return;
    UnregisterClasses();
    SetLibraryStopped();
}

} // namespace vesk::cvo
