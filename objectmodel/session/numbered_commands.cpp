/*
 * Maps command numbers to command objects through one constant table. The constructor asks the
 * factory for an object per row, in table order, so a single binary search yields an index good
 * for both the row and its object. Execute, IsEnabled and IsChecked go through that search and
 * differ in how they answer for an absent row or object. The select mode command stands outside
 * the table and is made separately.
 */
#include "session/numbered_commands.h"

#include <algorithm>
#include <iterator>

namespace vesk::objectmodel {
namespace {

using P = CommandParameter;
using C = CommandChecked;

// The parameter column says which of the next two columns counts. A view operation of 0 is a real
// code in row 541, but mere filler in rows of another kind, so test the kind before reading it.
// One class may serve several numbers: 450 to 452 differ only in their text.
constexpr NumberedCommand kTable[] = {
    {-100, u"CVGCommandUndisplayObject", P::None, 0, {}, C::Never},
    {102, u"CVGCommandSaveSession", P::Text, 0, u"", C::Never},
    {110, u"CVGCommandPrint", P::None, 0, {}, C::Never},
    {120, u"CVGCommandRemoveObject", P::None, 0, {}, C::Never},
    {121, u"CVGCommandCopy", P::ViewOperation, 21, {}, C::Never},
    {130, u"CVGCommandSetZoomInMode", P::InteractorMode, 0, u"cvModeZoomIn", C::Interactor},
    {131, u"CVGCommandSetZoomOutMode", P::InteractorMode, 0, u"cvModeZoomOut", C::Interactor},
    {140, u"CVGCommandFitAll", P::None, 0, {}, C::Never},
    {141, u"CVGCommandFit", P::None, 0, {}, C::Never},
    {150, u"CVGCommandSetPanMode", P::InteractorMode, 0, u"cvModePan", C::Interactor},
    {160, u"CVGCommandRepaint", P::ViewOperation, 15, u"", C::Never},
    {200, u"CVGCommandSetSelectMode", P::InteractorMode, 0, u"cvModeSelect", C::Interactor},
    {220, u"CVGCommandSelectTree", P::ViewOperation, 8, {}, C::Never},
    {300, u"CVGCommandHorizontalAlignment", P::ViewOperation, 13, {}, C::Never},
    {301, u"CVGCommandVerticalAlignment", P::ViewOperation, 12, {}, C::Never},
    {310, u"CVGCommandIncreaseSymbolSize", P::ViewOperation, 16, {}, C::Never},
    {311, u"CVGCommandDecreaseSymbolSize", P::ViewOperation, 17, {}, C::Never},
    {320, u"CVGCommandIncreaseTextSize", P::ViewOperation, 18, {}, C::Never},
    {321, u"CVGCommandDecreaseTextSize", P::ViewOperation, 19, {}, C::Never},
    {330, u"CVGCommandSetEditAndMoveMode", P::InteractorMode, 0, u"cvModeEdit", C::Interactor},
    {350, u"CVGCommandSetDigitMode", P::None, 0, {}, C::Digitising},
    {400, u"CVGCommandOpenFormDocument", P::None, 0, {}, C::Never},
    {401, u"CVGCommandNewView", P::None, 0, {}, C::Never},
    {403, u"CVGCommandRefreshDocument", P::Text, 0, u"", C::Never},
    {404, u"CVGCommandSaveDocument", P::None, 0, {}, C::Never},
    {405, u"CVGCommandCloseDocument", P::None, 0, {}, C::Never},
    {450, u"CVGCommandTileWindows", P::Text, 0, u"TILE_HORIZONTALLY", C::Never},
    {451, u"CVGCommandTileWindows", P::Text, 0, u"TILE_VERTICALLY", C::Never},
    {452, u"CVGCommandTileWindows", P::Text, 0, u"TILE_CASCADE", C::Never},
    {500, u"CVGCommandCollapseTree", P::ViewOperation, 7, {}, C::Never},
    {501, u"CVGCommandCollapse", P::ViewOperation, 6, {}, C::Never},
    {502, u"CVGCommandExpandAll", P::ViewOperation, 10, {}, C::Never},
    {503, u"CVGCommandExpand", P::ViewOperation, 9, {}, C::Never},
    {510, u"CVGCommandByPassNode", P::ViewOperation, 11, {}, C::Never},
    {520, u"CVGCommandRadialTree", P::ViewOperation, 4, {}, C::Never},
    {530, u"CVGCommandGeneralGraph", P::ViewOperation, 5, {}, C::Never},
    {540, u"CVGCommandTreeLeftRight", P::ViewOperation, 2, {}, C::Never},
    {541, u"CVGCommandTreeRightLeft", P::ViewOperation, 0, {}, C::Never},
    {542, u"CVGCommandTreeTopBottom", P::ViewOperation, 1, {}, C::Never},
    {543, u"CVGCommandTreeBottomTop", P::ViewOperation, 3, {}, C::Never},
    {550, u"CVGCommandRemoveLinkPoints", P::ViewOperation, 24, {}, C::Never},
};

// Equal neighbours pass this check, and the search would then find just the first of them, so a
// new row also needs a number of its own.
static_assert(std::is_sorted(std::begin(kTable), std::end(kTable),
                             [](const NumberedCommand& a, const NumberedCommand& b) {
                                 return a.number < b.number;
                             }),
              "the lookup needs the table in number order");

// Its number 0 is filler: no row of the table has it, so a search for 0 does not lead here.
constexpr NumberedCommand kSelectMode = {
    0, u"CVGCommandSetInteractor", P::InteractorMode, 0, u"cvModeSelect", C::Interactor};

// Answers the table size for an absent number. For 122 the search stops at the row of 130, the
// numbers differ, and the size comes back; callers compare the index with the size before using
// it.
std::size_t IndexOf(std::int16_t number) {
    const auto found =
        std::lower_bound(std::begin(kTable), std::end(kTable), number,
                         [](const NumberedCommand& row, std::int16_t n) { return row.number < n; });
    return found != std::end(kTable) && found->number == number
               ? static_cast<std::size_t>(found - std::begin(kTable))
               : std::size(kTable);
}

} // namespace

std::span<const NumberedCommand> NumberedCommandTable() {
    return kTable;
}

const NumberedCommand* FindNumberedCommand(std::int16_t number) {
    const std::size_t index = IndexOf(number);
    return index < std::size(kTable) ? &kTable[index] : nullptr;
}

const NumberedCommand& SelectModeCommand() {
    return kSelectMode;
}

// A null result is stored too. Leaving it out would shift the later objects away from their rows,
// and numbers would run the wrong command. An empty factory gives null for every row.
NumberedCommands::NumberedCommands(const NumberedCommandFactory& make) {
    objects_.reserve(std::size(kTable));
    for (const NumberedCommand& row : kTable)
        objects_.push_back(make ? make(row) : nullptr);
    if (make) selectMode_ = make(kSelectMode);
}

// The row is filled in even when its object is null, and left untouched for a number outside the
// table. That lets a caller tell the two cases apart, as the returned pointer is null in both.
NumberedCommandObject* NumberedCommands::Find(std::int16_t number, const NumberedCommand** row) {
    const std::size_t index = IndexOf(number);
    if (index >= objects_.size()) return nullptr;
    if (row != nullptr) *row = &kTable[index];
    return objects_[index].get();
}

void NumberedCommands::Execute(std::int16_t number) {
    if (NumberedCommandObject* command = Find(number)) command->Execute();
}

bool NumberedCommands::IsEnabled(std::int16_t number) {
    const NumberedCommand* row = nullptr;
    NumberedCommandObject* command = Find(number, &row);
    // The row decides before the object does: an unlisted number such as 999 is enabled, while a
    // listed one without an object is disabled.
    if (row == nullptr) return true;
    // A class not available yet cannot run.
    return command != nullptr && command->IsEnabled();
}

bool NumberedCommands::IsChecked(std::int16_t number) {
    const NumberedCommand* row = nullptr;
    NumberedCommandObject* command = Find(number, &row);
    // The row may be read once the command is known to be there, since Find sets it before
    // returning an object. Rows marked Never answer false without asking their object.
    return command != nullptr && row->checked != CommandChecked::Never && command->IsChecked();
}

} // namespace vesk::objectmodel
