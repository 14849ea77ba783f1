/*
 * Keeps the current interactor mode and installs its tool on the views. A table row gives each
 * mode its engine tool, an optional zoom preference and the kind of events to generate; the mode
 * number is the row's index. InstallInteractorMode applies a row to the spaces of the views the
 * host lists, and ApplyInteractorModeToSpace brings a single space to the mode already in force.
 * The commands hold a mode number each and compare it with the shared one to show their check
 * mark.
 */
#include "commands/interactor.h"

#include "commands/command_hooks.h"
#include "commands/command_registry.h"
#include "commands/context_keys.h"
#include "commands/engine_view.h"
#include "session/constant_names.h"
#include "session/context_store.h"
#include "session/session.h"
#include "vesk/vesk.h"

#include <iterator>

namespace vesk::objectmodel::commands {
namespace {

constexpr int kMotionEvents = 24576;
constexpr int kTimerEvents = 16384;

// The order is part of the meaning: a mode number indexes this table directly, so the rows must
// follow the numbering of the mode constants.
constexpr InteractorMode kModes[] = {
    {u"cvModeSelect", 0x2, 0, kMotionEvents},
    {u"cvModeDragAndDrop", 0x42, 0, kMotionEvents},
    {u"cvModeEdit", 0x3A, 0, kMotionEvents},
    {u"cvModePan", 0x800000, 0, kTimerEvents},
    {u"cvModeMoveLabel", 0x8000000, 0, kMotionEvents},
    {u"cvModeZoomIn", 0x1000000, F_STANDARD, kTimerEvents},
    {u"cvModeZoomOut", 0x2000000, F_STANDARD, kTimerEvents},
    {u"cvModeZoomInLogic", 0x1000000, 2057, kTimerEvents},
    {u"cvModeZoomOutLogic", 0x2000000, 2057, kTimerEvents},
    {u"cvDigitNode", 0x80, 0, kMotionEvents},
    {u"cvDigitLink", 0x100, 0, kMotionEvents},
    {u"cvDigitDrawing", 0x4000000, 0, kMotionEvents},
    {u"cvDigitConnectedLink", 0x200, 0, kMotionEvents},
};

// One value for the whole process, not one per view; it starts as kModeSelect before anything is
// installed.
int& Current() {
    static int mode = kModeSelect;
    return mode;
}

struct ModeClass {
    std::u16string_view className;
    std::u16string_view modeName;
};

constexpr ModeClass kModeClasses[] = {
    {u"CVGCommandSetInteractor", u"cvModeSelect"},
    {u"CVGCommandSetZoomInMode", u"cvModeZoomIn"},
    {u"CVGCommandSetZoomOutMode", u"cvModeZoomOut"},
    {u"CVGCommandSetZoomInLMode", u"cvModeZoomInLogic"},
    {u"CVGCommandSetZoomOutLMode", u"cvModeZoomOutLogic"},
    {u"CVGCommandSetPanMode", u"cvModePan"},
    {u"CVGCommandSetMoveLabelMode", u"cvModeMoveLabel"},
    {u"CVGCommandSetSelectMode", u"cvModeSelect"},
    {u"CVGCommandSetDragAndDropMode", u"cvModeDragAndDrop"},
    {u"CVGCommandSetEditAndMoveMode", u"cvModeEdit"},
};

} // namespace

const InteractorMode* FindInteractorMode(int mode) {
    if (mode < 0 || mode >= static_cast<int>(std::size(kModes))) return nullptr;
    return &kModes[mode];
}

// A number outside the table gets the name of row 0, so the result is never empty.
std::u16string_view InteractorModeName(int mode) {
    return mode >= 1 && mode < static_cast<int>(std::size(kModes)) ? kModes[mode].name
                                                                   : kModes[0].name;
}

int CurrentInteractorMode() {
    return Current();
}

void InstallInteractorMode(int mode) {
    if (const InteractorMode* row = FindInteractorMode(mode)) {
        // cvModeZoomIn and cvModeZoomInLogic share tool and event generation and differ in
        // zoomMode alone, so this preference tells them apart; the zoom-out pair works likewise.
        if (row->zoomMode != 0) FSetEventProcedurePreference(row->tool, FZoomMode, row->zoomMode);
        // The hook may be unset, and a listed view may have no space; both are passed over.
        if (const auto& views = Hooks().documents.viewNames)
            for (const std::u16string& view : views())
                if (void* space = FindSpace(view)) FSetDefaultEventProcedure(space, row->tool);
        FSetVeskDefault(FVeskEventGeneration, row->generation, 0);
    }
    Current() = mode;
}

// Sets just the tool, which belongs to the space; the zoom preference and the event generation are
// not set per space.
void ApplyInteractorModeToSpace(void* space) {
    if (const InteractorMode* row = FindInteractorMode(Current()); row != nullptr && space)
        FSetDefaultEventProcedure(space, row->tool);
}

SetInteractorCommand::SetInteractorCommand(std::u16string_view className,
                                           std::u16string_view modeName)
    : RegisteredCommand(className), mode_(InteractorModeFromName(modeName)) {}

void SetInteractorCommand::Execute() {
    InstallInteractorMode(mode_);
}

bool SetInteractorCommand::IsEnabled() {
    if (!Session::GetInstance().IsOpen()) return false;
    return FindSpace(ContextStore::GetInstance().GetValue(keys::kViewName)) != nullptr;
}

// Compares mode numbers, not tools, so the two zoom-in commands are not checked together although
// their tool is the same.
bool SetInteractorCommand::IsChecked() {
    return mode_ == Current();
}

// CVGCommandSetInteractor needs the mode name in its text, as its class name does not tell the
// mode; the other classes stand for one mode each.
std::u16string SetInteractorCommand::GetCommandText() const {
    if (ClassName() != u"CVGCommandSetInteractor") return ClassName();
    return JoinCommandText(ClassName(), InteractorModeName(mode_));
}

void ProvideInteractorCommands() {
    // The row is copied into the lambda; its string views point at literals, which last as long as
    // the program.
    for (const ModeClass& row : kModeClasses)
        ProvideCommandClass(row.className, [row] {
            return std::make_shared<SetInteractorCommand>(row.className, row.modeName);
        });
}

} // namespace vesk::objectmodel::commands
