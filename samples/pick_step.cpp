// A click on a station of the "overview" window, injected through the host as a person's click
// would come, and the object the event procedure found under it.
#include <cstdio>

#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "sample_steps.h"

namespace sample {
namespace {

// OnPress fills this through its datum pointer. The initial values stay in place when no press
// arrives, so seen is then 0 and pick.object is null.
struct Click {
    int seen = 0;
    double x = 0, y = 0;
    FPickResult pick{};
};

int OnPress(FEventBlock* block, void* datum) {
    auto* click = static_cast<Click*>(datum);
    ++click->seen;
    click->x = block->x;
    click->y = block->y;
    click->pick = block->pick;
    return 0;
}

} // namespace

int ClickOnAStation() {
    std::printf("clicking in the \"overview\" window:\n");
    void* space = FGetObjectByName(F_SPACE_TYPE, u"overview");
    void* east = FGetObjectByName(F_NODE_TYPE, u"East");
    // A missing space gives window 0 without asking the engine for it.
    const int window = space != nullptr ? FGetWindowAssociatedWithSpace(space) : 0;
    if (space == nullptr || east == nullptr || window == 0) return 1;
    Click click;
    // The address of a local goes in as the datum, so click has to outlive the registration.
    FAddEventProcedure(space, F_EVENT_BUTTON_PRESSED, 10, &OnPress, &click);
    int px = 0, py = 0;
    // The injected mouse input takes pixels, so the world point (10, 0) is converted first.
    FConvertPointToPixel(space, 10.0, 0.0, &px, &py);
    const vesk::win::Hwnd hwnd = FGetWindowHandle(window);
    vesk::win::InjectMouseButton(hwnd, vesk::win::MouseButton::Left, true, px, py);
    vesk::win::InjectMouseButton(hwnd, vesk::win::MouseButton::Left, false, px, py);
    vesk::win::Pump();
    // Removed before the return, as the datum points into this stack frame.
    FDeleteEventProcedure(space, 0xFFFF, &OnPress);
    const char* names[] = {"North", "East", "South", "West", "Depot"};
    const char* found = "nothing";
    for (const char* name : names) {
        const std::u16string wide(name, name + std::char_traits<char>::length(name));
        // Without the null test, an empty pick would equal the null returned for a station name
        // that does not exist.
        if (click.pick.object != nullptr &&
            click.pick.object == FGetObjectByName(F_NODE_TYPE, wide.c_str()))
            found = name;
    }
    std::printf("  left button at pixel (%d, %d): %d press event, world (%.2f, %.2f), picked %s"
                " (type %d, symbol \"%s\")\n",
                px, py, click.seen, click.x, click.y, found, click.pick.type,
                Narrow(click.pick.symbolName).c_str());
    // Success means the picked handle is East itself; the name found above only serves the printed
    // line.
    return click.pick.object == east ? 0 : 1;
}

} // namespace sample
