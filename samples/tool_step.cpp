// The built-in mouse tools on the "overview" window, driven through the host as a person's
// mouse would: selection and moving drag West 30 pixels to the left, then the straight link
// tool joins North and South. The engine actions the tools posted are printed, the window's
// picture is written as a PNG file, and the net is put back as it was for the steps after.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/headless_host.h"
#include "platform/win/input.h"
#include "platform/win/message_queue.h"
#include "sample_steps.h"

namespace sample {
namespace {

constexpr int kSelectionAndMoving = 0x2 | 0x8;
constexpr int kStraightLink = 0x200;
// Used twice: added to the event generation setting so these actions are posted, and tested in
// OnAction to pass over the others.
constexpr int kToolActions = 8192;

// A label that is not a string gives "?", so printing never meets a missing name.
std::string NameOf(void* object) {
    FEventParameter value{};
    FGetUserData(object, u"label", &value);
    return value.kind == F_EVENT_STRING ? Narrow(value.text) : std::string("?");
}

// What one posted engine action carried.
struct Posted {
    int code = 0;
    std::string text;
};

// Turns the parameters of one action into text, asking for index 0, 1 and so on until the engine
// no longer answers 1. A node and a real of 2.5 read as " West 2.50".
std::string Describe(int serial) {
    std::string out;
    FEventParameter p{};
    for (int i = 0; FGetActionParameter(serial, i, &p) == 1; ++i) {
        // Longer names are cut to fit by snprintf, not written past the end.
        char buffer[64];
        switch (p.kind) {
        case F_EVENT_OBJECT:
            std::snprintf(buffer, sizeof buffer, " %s",
                          FGetObjectType(p.object) == F_LINK_TYPE ? "a link"
                                                                  : NameOf(p.object).c_str());
            break;
        case F_EVENT_DOUBLE:
            std::snprintf(buffer, sizeof buffer, " %.2f", p.real);
            break;
        case F_EVENT_LIST:
            std::snprintf(buffer, sizeof buffer, " list of %d",
                          p.list != nullptr ? p.list->count : 0);
            // The list is the caller's to free, and only after its count has gone into the buffer.
            FDeleteList(p.list);
            break;
        default:
            std::snprintf(buffer, sizeof buffer, " kind %d", p.kind);
            break;
        }
        out += buffer;
    }
    return out;
}

// The datum is the vector handed over at registration. The parameters are made into text at once,
// so the later printing needs nothing from the event.
int OnAction(FEventBlock* block, void* datum) {
    if ((block->action & kToolActions) != 0)
        static_cast<std::vector<Posted>*>(datum)->push_back(
            {block->action, Describe(block->serial)});
    return 0;
}

// Each injected message is pumped through before the call returns, so the effect of one step can
// be read before the next begins.
struct Pointer {
    void* space;
    vesk::win::Hwnd hwnd;
    void Press(int x, int y, bool down) const {
        vesk::win::InjectMouseButton(hwnd, vesk::win::MouseButton::Left, down, x, y);
        vesk::win::Pump();
    }
    void Move(int x, int y) const {
        vesk::win::InjectMouseMove(hwnd, x, y);
        vesk::win::Pump();
    }
    // Gives the node's pixel in this space's window, from the same two attributes that
    // PrintPosition shows as its position.
    std::pair<int, int> At(void* node) const {
        FEventParameter x{}, y{};
        FGetObjectAttribute(node, 1168, &x);
        FGetObjectAttribute(node, 1169, &y);
        int px = 0, py = 0;
        FConvertPointToPixel(space, x.real, y.real, &px, &py);
        return {px, py};
    }
};

void PrintPosition(const char* what, void* node) {
    FEventParameter x{}, y{};
    FGetObjectAttribute(node, 1168, &x);
    FGetObjectAttribute(node, 1169, &y);
    std::printf("  %s %s at (%.2f, %.2f)\n", NameOf(node).c_str(), what, x.real, y.real);
}

} // namespace

int UseTheMouseTools(vesk::win::HeadlessHost& host) {
    std::printf("the mouse tools on the \"overview\" window:\n");
    void* space = FGetObjectByName(F_SPACE_TYPE, u"overview");
    void* west = FGetObjectByName(F_NODE_TYPE, u"West");
    void* north = FGetObjectByName(F_NODE_TYPE, u"North");
    void* south = FGetObjectByName(F_NODE_TYPE, u"South");
    const int window = space != nullptr ? FGetWindowAssociatedWithSpace(space) : 0;
    if (west == nullptr || north == nullptr || south == nullptr || window == 0) return 1;
    FEventParameter generation{};
    FGetVeskDefault(FVeskEventGeneration, &generation);
    // Adds the bit to those already on; the old value stays in generation and is put back at the
    // end.
    FSetVeskDefault(FVeskEventGeneration, generation.integer | kToolActions, 0);
    std::vector<Posted> posted;
    // The engine now holds the address of a local vector, so the procedure has to be removed
    // before this function returns.
    FAddEventProcedure(space, F_EVENT_ENGINE_ACTION, 50, &OnAction, &posted);
    const Pointer pointer{space, FGetWindowHandle(window)};

    // A drag starts once the pointer has left the pressed point in both directions.
    // A click selects West, a drag then moves it.
    FSetDefaultEventProcedure(space, kSelectionAndMoving);
    PrintPosition("before the drag", west);
    const auto [wx, wy] = pointer.At(west);
    pointer.Press(wx, wy, true);
    pointer.Press(wx, wy, false);
    std::printf("  clicked: West %s\n", FIsSelected(space, west) ? "selected" : "not selected");
    // Sets the click apart from the press at the same pixel that begins the drag.
    host.Advance(1000);
    pointer.Press(wx, wy, true);
    // The one pixel down is there to leave the pressed point in both directions and start the
    // drag. The next moves return to wy, so the whole way is 30 left and 0 down.
    pointer.Move(wx - 10, wy + 1);
    pointer.Move(wx - 20, wy);
    pointer.Move(wx - 30, wy);
    pointer.Press(wx - 30, wy, false);
    PrintPosition("dragged 30 pixels to the left, now", west);
    // Kept now, before the link calls below can change it; the result needs it to be 0.
    const int moved = FErrorCode;

    FSetDefaultEventProcedure(space, kStraightLink);
    const auto [nx, ny] = pointer.At(north);
    const auto [sx, sy] = pointer.At(south);
    // Taken before drawing, so a link found afterwards counts as drawn only if the two nodes had
    // none.
    FObjectList* before = FGetLinksBetweenNodes(north, south, F_NOT_ORIENTED);
    // The link takes two clicks, not a drag: the button is up during both moves between North and
    // South.
    pointer.Press(nx, ny, true);
    pointer.Press(nx, ny, false);
    pointer.Move(nx + 5, (ny + sy) / 2);
    pointer.Move(sx, sy - 3);
    pointer.Press(sx, sy, true);
    pointer.Press(sx, sy, false);
    FObjectList* after = FGetLinksBetweenNodes(north, south, F_NOT_ORIENTED);
    void* link = after != nullptr && before == nullptr ? after->first->value : nullptr;
    // Frees the lists only; the link taken from them is still used below.
    FDeleteList(before);
    FDeleteList(after);
    if (link != nullptr) {
        void *from = nullptr, *to = nullptr;
        FGetNodesConnectedToLink(link, &from, &to);
        std::printf("  straight link drawn from %s to %s, selected: %s\n", NameOf(from).c_str(),
                    NameOf(to).c_str(), FIsSelected(space, link) ? "yes" : "no");
    } else {
        std::printf("  no link was drawn\n");
    }
    std::printf("  actions posted by the tools:\n");
    for (const Posted& p : posted)
        std::printf("    %d%s\n", p.code, p.text.c_str());

    const bool written = host.SavePng(FGetWindowHandle(window), "vesk_tools.png");
    std::error_code error;
    // With the error code a missing file does not throw, and the size is printed as 0.
    const auto size = std::filesystem::file_size("vesk_tools.png", error);
    std::printf("  picture %s: %s, %llu bytes\n",
                (std::filesystem::current_path() / "vesk_tools.png").string().c_str(),
                written ? "written" : "not written",
                error ? 0ULL : static_cast<unsigned long long>(size));

    // The steps that follow expect the ring as it was and no tools on the window.
    FSetDefaultEventProcedure(space, 0);
    // Ends the recording before the link is deleted and West moved back, and before posted goes
    // out of scope.
    FDeleteEventProcedure(space, F_EVENT_ENGINE_ACTION, &OnAction);
    if (link != nullptr) FDeleteLink(link);
    // An absolute place, not the one read before the drag, so it has to match where the ring puts
    // West.
    FMoveNode(west, -10.0, 0.0, 2059, FMoveMode, F_ABSOLUTE, 0);
    FUnselectAll(space);
    FDisplayNet(nullptr, space, 0);
    FSetVeskDefault(FVeskEventGeneration, generation.integer, 0);
    vesk::win::Pump();
    // Success needs the link, the picture, a drag without error and at least three recorded
    // actions.
    return link != nullptr && written && moved == 0 && posted.size() >= 3 ? 0 : 1;
}

} // namespace sample
