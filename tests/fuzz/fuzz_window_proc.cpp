// Window messages for the engine's window procedure, forged or posted by the
// engine itself, while the engine makes and delivers events.
//
// The input, read little-endian (past its end every byte reads 0):
//
//   mask:u16       the event mask (FVeskEventGeneration)
//   then steps to the end of the input, each op:u8 and what it takes:
//     op % 4  0 VeskWindowProc(window, message:u32, w:u64, l:u64); a message that carries a
//               pointer gets one the harness owns instead (see OwnedPointers)
//             1 the engine message: window, action:i32, serial back:u8 (the
//               serial that many events before the next one)
//             2 deliver up to 64 queued messages
//             3 an engine call: which:u8 value:u16 (see EngineCall)
//   window := u8: 0 the hidden engine window, 1 none (0), 2 the id after it,
//             3 engine window 5, which shows a space drawn into its backing,
//             else the u32 that follows
//
// The engine starts with a net of three nodes and two links, an engine window
// with a space drawn into it, and an event procedure on every space and net
// that reads each event it is given. The window and its space are made once and
// kept while no input changed them.
#include "display/devices/device_dispatch.h"
#include "display/devices/window/window_table.h"
#include "engine_session.h"
#include "fuzz_support.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "store/constructors.h"
#include "store/engine_window.h"
#include "store/event.h"
#include "store/event_dispatch.h"
#include "store/store.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vesk::fuzz::ByteReader;

constexpr int kEveryEvent = 0xFFFF;
constexpr int kMaxDelivered = 64;
constexpr int kEngineWindow = 5;

std::vector<void*> g_objects;

// Reads what a procedure may read of its event.
int ReadEvent(FEventBlock* block, void*) {
    if (block->net != nullptr && FGetObjectType(block->net) != F_NET_TYPE)
        vesk::fuzz::Fail("an event names a net that is none");
    // Unsigned: the values are the event's, any int, and only their reading matters here.
    return static_cast<int>(static_cast<unsigned>(block->kind) +
                            static_cast<unsigned>(block->action) +
                            static_cast<unsigned>(block->serial));
}

std::uint32_t Window(ByteReader& in) {
    const std::uint32_t hidden = vesk::GetHiddenEngineWindow();
    switch (in.U8()) {
    case 0:
        return hidden;
    case 1:
        return 0;
    case 2:
        return hidden + 1;
    case 3:
        return vesk::GetEngineWindowHandle(kEngineWindow);
    default:
        return in.U32();
    }
}

void* Object(std::uint16_t value) {
    return g_objects[value % g_objects.size()];
}

void EngineCall(ByteReader& in) {
    const std::uint8_t which = in.U8();
    const std::uint16_t value = in.U16();
    switch (which % 6) {
    case 0:
        FDeleteNode(Object(value));
        break;
    case 1:
        FDeleteLink(Object(value));
        break;
    case 2:
        g_objects.push_back(FCreateNode(value, 0.0, 0));
        break;
    case 3:
        FMoveNode(Object(value), 1.0, 1.0, 0, 0);
        break;
    case 4:
        FSetVeskDefault(FVeskEventNumber, static_cast<int>(value), 0);
        break;
    case 5:
        FClearContext();
        break;
    }
}

// Messages whose parameters point at memory: forged, they get the harness's own blocks, so
// that only a fault of the engine can read or write astray.
struct OwnedPointers {
    std::array<char16_t, 64> text{};                // what WM_SETTEXT gives, zero-terminated
    std::array<char16_t, 64> buffer{};              // what WM_GETTEXT fills
    alignas(16) std::array<std::byte, 256> block{}; // a zeroed creation block

    // Rewrites w and l for a message that carries a pointer.
    void Own(std::uint32_t message, std::uintptr_t& w, std::uintptr_t& l) {
        switch (message) {
        case vesk::win::WM_SETTEXT:
            // The text comes from the forged value, its end kept.
            for (std::size_t i = 0; i + 1 < text.size(); ++i)
                text[i] = static_cast<char16_t>(i < 8 ? (l >> (8 * i)) & 0xFF : 0);
            text.back() = 0;
            l = reinterpret_cast<std::uintptr_t>(text.data());
            return;
        case vesk::win::WM_GETTEXT:
            w = std::min<std::uintptr_t>(w, buffer.size());
            l = reinterpret_cast<std::uintptr_t>(buffer.data());
            return;
        case vesk::win::WM_CREATE:
        case vesk::win::WM_NCCREATE:
            block.fill(std::byte{0});
            l = reinterpret_cast<std::uintptr_t>(block.data());
            return;
        case vesk::win::WM_TIMER:
            l = 0; // a timer procedure is called through it: none is named by data
            return;
        default:
            return;
        }
    }
};

OwnedPointers g_owned;

// The engine window and what shows in it, as far as an input can change them.
struct WindowState {
    vesk::WindowEntry entry;
    std::vector<vesk::BackingEntry> backings;
    vesk::win::Rect client;
    std::u16string text;

    static WindowState Now() {
        WindowState s;
        if (const vesk::WindowEntry* e = vesk::FindWindowEntry(kEngineWindow)) s.entry = *e;
        for (int index : s.entry.backings)
            if (const vesk::BackingEntry* b = vesk::FindBackingEntry(index))
                s.backings.push_back(*b);
        vesk::win::GetClientRect(s.entry.hwnd, &s.client);
        s.text = vesk::win::GetWindowText(s.entry.hwnd);
        return s;
    }

    template <class T> static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    bool operator==(const WindowState& o) const {
        const vesk::WindowEntry& a = entry;
        const vesk::WindowEntry& b = o.entry;
        const bool sameEntry =
            Same(a.worldBox, b.worldBox) && Same(a.displayArea, b.displayArea) && a.x == b.x &&
            a.y == b.y && a.width == b.width && a.height == b.height && a.hwnd == b.hwnd &&
            a.clientOrigin == b.clientOrigin && a.clipLeft == b.clipLeft &&
            a.clipTop == b.clipTop && a.clipWidth == b.clipWidth && a.clipHeight == b.clipHeight &&
            a.background == b.background && a.adopted == b.adopted && a.created == b.created &&
            a.timerTicks == b.timerTicks && a.backings == b.backings;
        const auto sameBacking = [](const vesk::BackingEntry& x, const vesk::BackingEntry& y) {
            return x.inUse == y.inUse && x.window == y.window && x.numfen == y.numfen &&
                   x.backing.width == y.backing.width && x.backing.height == y.backing.height &&
                   x.backing.x == y.backing.x && x.backing.y == y.backing.y &&
                   x.backing.bitmap == y.backing.bitmap && x.empty == y.empty && x.left == y.left &&
                   x.top == y.top && x.right == y.right && x.bottom == y.bottom &&
                   x.whole == y.whole;
        };
        return sameEntry && std::ranges::equal(backings, o.backings, sameBacking) &&
               Same(client, o.client) && text == o.text;
    }
};

WindowState g_window;
vesk::fuzz::RecordImage g_windowRecords;

// An engine window with a space drawn into its backing.
void MakeWindow() {
    vesk::DeviceWindowRequest window;
    window.number = kEngineWindow;
    window.width = 40;
    window.height = 30;
    vesk::CreateDeviceWindow(window);
    vesk::Record* space = vesk::RecCreateESPACE();
    vesk::Record* numfen = vesk::RecCreateNUMFEN(space);
    vesk::RecSetInt(numfen, vesk::A_NUMFEN_NUM, kEngineWindow);
    vesk::RecSetDouble(numfen, vesk::A_NUMFEN_A, 1.0);
    vesk::RecSetDouble(numfen, vesk::A_NUMFEN_C, -1.0);
    vesk::BeginDeviceDrawing(space);
    vesk::EndDeviceDrawing(space);
    g_window = WindowState::Now();
    g_windowRecords.Take({numfen});
}

bool WindowIntact() {
    return g_windowRecords.Same() && WindowState::Now() == g_window;
}

void Deliver() {
    vesk::win::Message message;
    for (int n = 0; n < kMaxDelivered && vesk::win::PeekMessage(&message, true); ++n)
        vesk::win::DispatchMessage(message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get({MakeWindow, WindowIntact});
    vesk::fuzz::Scratch();
    ByteReader in(data, size);
    void* net = FCreateNet(FObjectName, u"n", 0);
    FSetCurrentNet(net);
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(10.0, 0.0, 0);
    void* c = FCreateNode(5.0, 5.0, 0);
    g_objects = {net,
                 a,
                 b,
                 c,
                 FCreateLink(FOriginNode, a, FExtremityNode, b, 0),
                 FCreateLink(FOriginNode, b, FExtremityNode, c, 0),
                 nullptr};
    vesk::RegisterEventProcedure(nullptr, kEveryEvent, 1, &ReadEvent, nullptr);
    FSetVeskDefault(FVeskEventGeneration, static_cast<int>(in.U16()), 0);

    while (!in.AtEnd()) {
        switch (in.U8() % 4) {
        case 0: {
            const std::uint32_t window = Window(in);
            const std::uint32_t message = in.U32();
            std::uintptr_t w = in.U32() | (std::uint64_t{in.U32()} << 32);
            std::uintptr_t l = in.U32() | (std::uint64_t{in.U32()} << 32);
            g_owned.Own(message, w, l);
            VeskWindowProc(window, message, w, static_cast<std::intptr_t>(l));
            break;
        }
        case 1: {
            const std::uint32_t window = Window(in);
            const std::int32_t action = in.I32();
            const std::int32_t serial = vesk::PeekEventSerial() - 1 - in.U8();
            VeskWindowProc(window, vesk::GetEngineMessageNumber(),
                           static_cast<std::uint32_t>(action), serial);
            break;
        }
        case 2:
            Deliver();
            break;
        case 3:
            EngineCall(in);
            break;
        }
    }
    session.EndInput();
    return 0;
}
