/*
 * Keeps the fixed table of windows by reference number and a growing table of backings by index.
 * Setting a window's handle updates both its entry and the reverse map, which lets a handle be
 * turned back into its number. Backing indices are reused through a heap of free ones, and lookups
 * answer only for entries in use. A reset returns all of it to the opening state, so earlier
 * indices and entry pointers must not be used after it.
 */
#include "display/devices/window/window_table.h"

#include <array>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "platform/win/window.h"
#include "store/engine_window.h"

namespace vesk {
namespace {

std::array<WindowEntry, kWindowTableSize> g_windows{};
std::array<win::WndProc, kWindowTableSize> g_saved_procs{};
std::unordered_map<win::Hwnd, int> g_number_of_handle;

// Entry 0 is never handed out, so the index of a backing is never 0 (0 means "no backing").
std::vector<BackingEntry> g_backings(1);
std::priority_queue<int, std::vector<int>, std::greater<>> g_free_backings;
int g_backings_in_use = 0;

bool InRange(int number) {
    return number >= 0 && number < kWindowTableSize;
}

} // namespace

WindowEntry* FindWindowEntry(int number) {
    return InRange(number) ? &g_windows[static_cast<std::size_t>(number)] : nullptr;
}

win::WndProc GetSavedWindowProc(int number) {
    if (!InRange(number)) return nullptr;
    win::WndProc proc = g_saved_procs[static_cast<std::size_t>(number)];
    return proc != nullptr ? proc : &win::DefWindowProc;
}

void SetSavedWindowProc(int number, win::WndProc proc) {
    if (InRange(number)) g_saved_procs[static_cast<std::size_t>(number)] = proc;
}

void SetEngineWindowHandle(int number, win::Hwnd hwnd) {
    WindowEntry* entry = FindWindowEntry(number);
    if (entry == nullptr) return;
    if (entry->hwnd != 0) {
        auto it = g_number_of_handle.find(entry->hwnd);
        // The mapping is erased only if it still names this number. If a handle was set for 3 and
        // then for 5, clearing 3 must leave the mapping to 5.
        if (it != g_number_of_handle.end() && it->second == number) g_number_of_handle.erase(it);
    }
    entry->hwnd = hwnd;
    if (hwnd != 0) {
        g_number_of_handle[hwnd] = number;
        // Setting the handle to 0 later leaves this flag on; a table reset clears it.
        entry->created = true;
    }
}

win::Hwnd GetEngineWindowHandle(int number) {
    const WindowEntry* entry = FindWindowEntry(number);
    return entry != nullptr ? entry->hwnd : 0;
}

int GetEngineWindowNumber(win::Hwnd hwnd) {
    if (hwnd == 0) return -1;
    auto it = g_number_of_handle.find(hwnd);
    return it != g_number_of_handle.end() ? it->second : -1;
}

int AllocateBackingEntry() {
    int index;
    if (!g_free_backings.empty()) {
        index = g_free_backings.top();
        g_free_backings.pop();
    } else {
        index = static_cast<int>(g_backings.size());
        // Growing may move the table, so a pointer from FindBackingEntry must not be held across
        // an allocation.
        g_backings.emplace_back();
    }
    g_backings[static_cast<std::size_t>(index)] = BackingEntry{};
    g_backings[static_cast<std::size_t>(index)].inUse = true;
    ++g_backings_in_use;
    return index;
}

BackingEntry* FindBackingEntry(int index) {
    if (index <= 0 || static_cast<std::size_t>(index) >= g_backings.size()) return nullptr;
    BackingEntry& entry = g_backings[static_cast<std::size_t>(index)];
    return entry.inUse ? &entry : nullptr;
}

void FreeBackingEntry(int index) {
    BackingEntry* entry = FindBackingEntry(index);
    // A freed entry is no longer found, so freeing it twice neither queues its index twice nor
    // lowers the count again.
    if (entry == nullptr) return;
    *entry = BackingEntry{};
    g_free_backings.push(index);
    --g_backings_in_use;
}

int CountBackingsInUse() {
    return g_backings_in_use;
}

void ResetWindowTables() {
    g_windows.fill(WindowEntry{});
    g_saved_procs.fill(nullptr);
    g_number_of_handle.clear();
    // One blank entry remains at index 0, so the next allocation gives 1 again.
    g_backings.assign(1, BackingEntry{});
    g_free_backings = {};
    g_backings_in_use = 0;
}

} // namespace vesk
