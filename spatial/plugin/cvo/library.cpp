// The plug-in's entry: a host registers its class through it, so that a session's procedure
// set of its name, or the host itself, can make one; on the desktop its dialogs show as Qt
// windows.
#include "plug_in.h"
#ifdef VESK_PLUGIN_QT
#include "spatial/plugin/qt/plugin_windows.h"
#endif

extern "C" __attribute__((visibility("default"))) int VeskRegisterSchemaPlugIn() {
#ifdef VESK_PLUGIN_QT
    vesk::plugin::InstallQtWindows();
#endif
    return vesk::com::Failed(vesk::plugin::RegisterPlugInClass()) ? 0 : 1;
}
