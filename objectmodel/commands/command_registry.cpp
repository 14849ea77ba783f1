/*
 * Keeps the fixed table of command classes and turns a class name into a live command.
 * ProvideCommandClass attaches factories to table rows, RegisterCommandClasses copies rows and
 * factories into a ClassRegistry, and CreateCommand finds the record there, builds the command and
 * initialises it. Factories therefore have to be provided before registration, as a registry does
 * not see later ones until the classes are registered again. SplitCommandText and JoinCommandText
 * convert between the text form, class name and parameters around a '#', and its two parts.
 */
#include "commands/command_registry.h"
#include "session/session.h"

#include <unordered_map>

namespace vesk::objectmodel::commands {
namespace {

// The two numbers of a row are its tool-tip and status texts, and 0 means that there is none:
// CVGCommandFit has 115 and 116, CVGCommandRotate has neither. Names must be unique, because the
// lookup by name keeps a single row for each.
constexpr CommandClass kClasses[] = {
    {u"CVGCommandUser", u"CVGCommand", 0, 0},
    {u"CVGCommandPopupMenu", u"CVGCommand", 0, 0},
    {u"CVGCommandContainer", u"CVGCommand", 0, 0},
    {u"CVGCommandOnView", u"CVGCommand", 0, 0},
    {u"CVGCommandSetInteractor", u"CVGCommand", 0, 0},
    {u"CVGCommandOnAllViews", u"CVGCommand", 0, 0},
    {u"CVGCommandLegend", u"CVGCommand", 165, 166},
    {u"CVGCommandUnselectAll", u"CVGCommand", 0, 0},
    {u"CVGCommandExecuteMacro", u"CVGCommand", 0, 0},
    {u"CVGCommandExecuteProcedure", u"CVGCommand", 0, 0},
    {u"CVGCommandTileWindows", u"CVGCommand", 0, 0},
    {u"CVGCommandOnLegendEntry", u"CVGCommand", 0, 0},
    {u"CVGCommandOpenSession", u"CVGCommand", 101, 102},
    {u"CVGCommandCloseSession", u"CVGCommand", 103, 104},
    {u"CVGCommandLoadSession", u"CVGCommand", 0, 0},
    {u"CVGCommandSaveSession", u"CVGCommand", 105, 106},
    {u"CVGCommandPrint", u"CVGCommand", 107, 108},
    {u"CVGCommandPrintStd", u"CVGCommandOnView", 0, 0},
    {u"CVGCommandDelete", u"CVGCommandOnView", 109, 110},
    {u"CVGCommandCopy", u"CVGCommandOnView", 111, 112},
    {u"CVGCommandSetZoomInMode", u"CVGCommandSetInteractor", 117, 118},
    {u"CVGCommandSetZoomOutMode", u"CVGCommandSetInteractor", 119, 120},
    {u"CVGCommandSetZoomInLMode", u"CVGCommandSetInteractor", 209, 210},
    {u"CVGCommandSetZoomOutLMode", u"CVGCommandSetInteractor", 211, 212},
    {u"CVGCommandFit", u"CVGCommand", 115, 116},
    {u"CVGCommandFitAll", u"CVGCommand", 113, 114},
    {u"CVGCommandSetPanMode", u"CVGCommandSetInteractor", 121, 122},
    {u"CVGCommandRepaint", u"CVGCommandOnView", 123, 124},
    {u"CVGCommandSetMoveLabelMode", u"CVGCommandSetInteractor", 1318, 1319},
    {u"CVGCommandSetSelectMode", u"CVGCommandSetInteractor", 127, 128},
    {u"CVGCommandSetDragAndDropMode", u"CVGCommandSetInteractor", 0, 0},
    {u"CVGCommandSelectTree", u"CVGCommandOnView", 163, 164},
    {u"CVGCommandSelectInCorvane", u"CVGCommand", 143, 144},
    {u"CVGCommandSelectFromCorvane", u"CVGCommand", 145, 146},
    {u"CVGCommandHorizontalAlignment", u"CVGCommandOnView", 131, 132},
    {u"CVGCommandVerticalAlignment", u"CVGCommandOnView", 133, 134},
    {u"CVGCommandIncreaseSymbolSize", u"CVGCommandOnView", 135, 136},
    {u"CVGCommandDecreaseSymbolSize", u"CVGCommandOnView", 139, 140},
    {u"CVGCommandIncreaseTextSize", u"CVGCommandOnView", 137, 138},
    {u"CVGCommandDecreaseTextSize", u"CVGCommandOnView", 141, 142},
    {u"CVGCommandSetEditAndMoveMode", u"CVGCommandSetInteractor", 125, 126},
    {u"CVGCommandSetDigitMode", u"CVGCommand", 129, 130},
    {u"CVGCommandCollapseTree", u"CVGCommandOnView", 167, 168},
    {u"CVGCommandCollapse", u"CVGCommandOnView", 169, 170},
    {u"CVGCommandExpandAll", u"CVGCommandOnView", 171, 172},
    {u"CVGCommandExpand", u"CVGCommandOnView", 173, 174},
    {u"CVGCommandByPassNode", u"CVGCommandOnView", 175, 176},
    {u"CVGCommandRemoveLinkPoints", u"CVGCommandOnView", 177, 178},
    {u"CVGCommandRotate", u"CVGCommand", 0, 0},
    {u"CVGCommandSymmetry", u"CVGCommand", 0, 0},
    {u"CVGCommandRadialTree", u"CVGCommandOnView", 0, 0},
    {u"CVGCommandGeneralGraph", u"CVGCommandOnView", 0, 0},
    {u"CVGCommandTreeLeftRight", u"CVGCommandOnView", 0, 0},
    {u"CVGCommandTreeRightLeft", u"CVGCommandOnView", 0, 0},
    {u"CVGCommandTreeTopBottom", u"CVGCommandOnView", 0, 0},
    {u"CVGCommandTreeBottomTop", u"CVGCommandOnView", 0, 0},
    {u"CVGCommandSetPropertyState", u"CVGCommand", 0, 0},
    {u"CVGCommandTogglePropertyState", u"CVGCommand", 0, 0},
    {u"CVGCommandSeparateOverlappingLink", u"CVGCommand", 0, 0},
    {u"CVGCommandSetMagneticGrid", u"CVGCommand", 0, 0},
    {u"CVGCommandOpenFormDocument", u"CVGCommand", 147, 148},
    {u"CVGCommandSaveDocument", u"CVGCommandOnDocument", 151, 152},
    {u"CVGCommandCloseDocument", u"CVGCommandOnDocument", 161, 162},
    {u"CVGCommandRefreshDocument", u"CVGCommandOnDocument", 153, 154},
    {u"CVGCommandOpenDocument", u"CVGCommand", 0, 0},
    {u"CVGCommandNewView", u"CVGCommandOnDocument", 149, 150},
    {u"CVGCommandBuildTree", u"CVGCommand", 0, 0},
    {u"CVGCommandIncrementalTree", u"CVGCommand", 0, 0},
    {u"CVGCommandMagnetic", u"CVGCommand", 0, 0},
    {u"CVGCommandInitialPosition", u"CVGCommand", 0, 0},
    {u"CVGCommandEquiDispatch", u"CVGCommand", 0, 0},
    {u"CVGCommandDispatchNodes", u"CVGCommand", 0, 0},
    {u"CVGCommandDelegate", u"CVGCommand", 0, 0},
    {u"CVGCommandDelegateSubType", u"CVGCommand", 0, 0},
    {u"CVGCommandOnObject", u"CVGCommand", 0, 0},
    {u"CVGCommandUndisplayObject", u"CVGCommandOnObject", 0, 0},
    {u"CVGCommandCenterObject", u"CVGCommandOnObject", 0, 0},
    {u"CVGCommandSelectObject", u"CVGCommandOnObject", 0, 0},
    {u"CVGCommandRemoveObject", u"CVGCommandOnObject", 222, 223},
    {u"CVGCommandStoreObject", u"CVGCommandOnObject", 0, 0},
    {u"CVGCommandRefreshObject", u"CVGCommandOnObject", 0, 0},
    {u"CVGCommandLoadAndDisplayObject", u"CVGCommandOnObject", 0, 0},
    {u"CVGCommandDigit", u"CVGCommandSetInteractor", 0, 0},
    {u"CVGCommandDigitNode", u"CVGCommandDigit", 0, 0},
    {u"CVGCommandDigitLink", u"CVGCommandDigit", 0, 0},
    {u"CVGCommandDigitConnectedLink", u"CVGCommandDigit", 0, 0},
};

// A function-local static is built on first use, so factories can be added during static
// initialisation of other modules without depending on its order.
std::unordered_map<std::u16string, CommandFactory>& Factories() {
    static std::unordered_map<std::u16string, CommandFactory> factories;
    return factories;
}

} // namespace

// The classes this layer builds; defined beside their list.
void ProvideOwnCommandClasses();

// The span refers to the static table itself, so it stays valid for the whole run.
std::span<const CommandClass> CommandClassTable() {
    return kClasses;
}

const CommandClass* FindCommandClass(std::u16string_view name) {
    // Built once, on the first call. The keys are views of the names in the static table, so
    // nothing is copied and they cannot dangle.
    static const auto byName = [] {
        std::unordered_map<std::u16string_view, const CommandClass*> map;
        // emplace keeps the first row if a name occurs twice; a second one could not be found by
        // name.
        for (const CommandClass& row : kClasses)
            map.emplace(row.name, &row);
        return map;
    }();
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

// Accepts a factory only for a name in the table; for any other name it stores nothing and returns
// false. A second factory for the same name replaces the first.
bool ProvideCommandClass(std::u16string_view name, CommandFactory factory) {
    const CommandClass* row = FindCommandClass(name);
    if (row == nullptr) return false;
    Factories()[std::u16string(row->name)] = std::move(factory);
    return true;
}

void RegisterCommandClasses(ClassRegistry& registry) {
    // The static's initialiser runs ProvideOwnCommandClasses once per process, however many
    // registries are filled; the comma expression only supplies a value to store. It must stand
    // before the loop, which reads the factories.
    static const bool provided = (ProvideOwnCommandClasses(), true);
    (void)provided;
    for (const CommandClass& row : kClasses) {
        // Every row gets a record, even one without a factory. Its create stays empty, which lets
        // CreateCommand tell a known class that cannot be built from an unknown name.
        ClassRecord record{std::u16string(row.name), ClassKind::Command, nullptr};
        const auto found = Factories().find(record.name);
        // An empty factory counts as none. A usable one is copied into the record, so replacing it
        // later leaves registries that are already filled unchanged.
        if (found != Factories().end() && found->second)
            record.create = [factory = found->second]() -> std::shared_ptr<void> {
                // The pointer is held as a Command before it becomes void. CreateCommand casts the
                // void pointer straight back to Command, which is correct only if it was made from
                // a Command pointer and not from one to a derived class.
                std::shared_ptr<Command> command = factory();
                if (!command) return nullptr;
                return std::shared_ptr<void>(std::move(command));
            };
        registry.Register(std::move(record));
    }
}

// The status tells how far creation came. Each step sets it before the next can fail, so an early
// return already carries the right answer.
CreatedCommand CreateCommand(const ClassRegistry& registry, std::u16string_view className,
                             std::u16string_view parameters, bool initialize) {
    CreatedCommand result;
    const ClassRecord* record = registry.Find(className);
    // An unknown name, or a record of another kind, leaves the status at its initial value. The
    // kind check also protects the cast below, which would be wrong for an object that is not a
    // Command.
    if (record == nullptr || record->kind != ClassKind::Command) return result;
    result.status = CreateStatus::CreationFailed;
    if (!record->create) return result;
    // Running out of memory is reported as CreationFailed; any other exception from the factory
    // passes on to the caller.
    try {
        result.command = std::static_pointer_cast<Command>(record->create());
    } catch (const std::bad_alloc&) {
        result.command.reset();
    }
    if (!result.command) return result;
    // Without initialize the parameters are ignored and the command counts as created. When
    // Initialize returns false the command stays in the result, so callers must look at the status
    // and not only at the pointer.
    result.status = !initialize || result.command->Initialize(parameters)
                        ? CreateStatus::Created
                        : CreateStatus::InitializeFailed;
    return result;
}

// Uses the registry of the current session, so the classes must have been registered there first.
CreatedCommand CreateCommand(std::u16string_view className, std::u16string_view parameters,
                             bool initialize) {
    return CreateCommand(Session::GetInstance().Classes(), className, parameters, initialize);
}

// Cuts at the first '#' only, so parameters may contain more of them: "A#B#C" gives "A" and "B#C".
// Without a '#' the whole text is the class name, so "A" and "A#" give the same result.
CommandText SplitCommandText(std::u16string_view text) {
    const std::size_t hash = text.find(u'#');
    if (hash == std::u16string_view::npos) return {std::u16string(text), {}};
    return {std::u16string(text.substr(0, hash)), std::u16string(text.substr(hash + 1))};
}

// The '#' is written even when the parameters are empty: "A" with no parameters becomes "A#",
// which still splits back into the same parts. The class name must not contain a '#', or splitting
// would cut inside it.
std::u16string JoinCommandText(std::u16string_view className, std::u16string_view parameters) {
    std::u16string text(className);
    text += u'#';
    text += parameters;
    return text;
}

} // namespace vesk::objectmodel::commands
