#include "display/spaces/space_display.h"

#include "display/spaces/spaces.h"
#include "display/spaces/waiting_for_owners.h"
#include "display/spaces/window_device_standin.h"
#include "store/store.h"

namespace vesk {

void OpenSpaceDisplay() {
    ResetSpaceSlots();
    ResetDeviceWindows();
    AllocDisplayScratch();
}

void CloseSpaceDisplay() {
    if (g_types[T_ESPACE].head != nullptr) {
        Record* head = RecTypeHead(T_ESPACE);
        for (Record* s = RecFirstOfType(T_ESPACE); s != nullptr && s != head;
             s = RecNextOfType(T_ESPACE, s))
            ReleaseSpaceDisplay(s);
    }
    for (int number = 1; number <= kMaxWindowNumber; ++number)
        DestroyEngineWindow(number);
    SetActiveEngineWindow(0);
    FreeDisplayScratch();
    ReleasePrinterSettings();
    FreeToolPreferences();
    ResetCurrentLegend();
    ResetSpaceSlots();
    ResetDeviceWindows();
}

} // namespace vesk
