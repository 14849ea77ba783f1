#include "display/spaces/space_display.h"

#include "display/devices/printer_settings.h"
#include "display/interaction/draw_queue.h"
#include "display/spaces/space_slots.h"
#include "display/spaces/waiting_for_owners.h"
#include "display/tools/tool_preferences.h"

namespace vesk {

void OpenSpaceDisplay() {
    ResetSpaceSlots();
    AllocDisplayScratch();
}

void CloseSpaceDisplay() {
    FreeDisplayScratch();
    ReleasePrinterSettings();
    FreeToolPreferences();
    ResetCurrentLegend();
    ResetSpaceSlots();
}

} // namespace vesk
