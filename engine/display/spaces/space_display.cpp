/*
 * Opening clears the slot table and makes the display scratch; closing frees the scratch, lets go
 * of printer, tool and legend state, and clears the slot table last.
 */
#include "display/spaces/space_display.h"

#include "attributes/legends/legends.h"
#include "display/devices/printer_settings.h"
#include "display/interaction/draw_queue.h"
#include "display/legend/legend_window.h"
#include "display/spaces/space_slots.h"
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
    ForgetLegendWindows();
    ResetSpaceSlots();
}

} // namespace vesk
