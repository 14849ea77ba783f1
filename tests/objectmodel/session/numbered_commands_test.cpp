/*
 * Checks the table of numbered commands, then the dispatcher that runs them by number. The table
 * tests look rows up directly; the dispatcher tests give NumberedCommands a factory whose objects
 * append their table row to a shared Recorded log, so a run shows up as a pointer to its row.
 * Because these objects answer true to both queries, a false answer comes from the dispatcher's
 * own rules and not from the command.
 */
#include "session/numbered_commands.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

// A command that records its runs under its row and answers true to both tests.
struct Recorded {
    std::vector<const NumberedCommand*> runs;
};

// Holds references to the row and the log, so both must outlive the command; the tests declare the
// log before the NumberedCommands that use it.
class RecordingCommand final : public NumberedCommandObject {
  public:
    RecordingCommand(const NumberedCommand& row, Recorded& log) : row_(row), log_(log) {}
    void Execute() override { log_.runs.push_back(&row_); }
    bool IsEnabled() override { return true; }
    bool IsChecked() override { return true; }

  private:
    const NumberedCommand& row_;
    Recorded& log_;
};

NumberedCommandFactory Recording(Recorded& log) {
    return [&log](const NumberedCommand& row) -> std::unique_ptr<NumberedCommandObject> {
        return std::make_unique<RecordingCommand>(row, log);
    };
}

TEST(NumberedCommandTable, EveryNumberOnceAndFoundByLookup) {
    std::set<int> numbers;
    for (const NumberedCommand& row : NumberedCommandTable()) {
        // insert().second is false when the number is already in the set, which is how a duplicate
        // row fails.
        EXPECT_TRUE(numbers.insert(row.number).second) << row.number;
        // Compares addresses, so the lookup has to return the table's own row and not an equal
        // copy.
        EXPECT_EQ(FindNumberedCommand(row.number), &row);
    }
    EXPECT_EQ(numbers.size(), 41u);
    // Numbers in gaps beside real rows as well as both ends of the 16-bit range must give null.
    for (std::int16_t outside : {100, 101, 201, 999, -1, 0, 32767, -32768})
        EXPECT_EQ(FindNumberedCommand(outside), nullptr) << outside;
}

TEST(NumberedCommandTable, RowsKeepTheirClassesAndParameters) {
    const struct {
        std::int16_t number;
        std::u16string_view className;
        CommandParameter parameter;
        int viewOperation;
        std::u16string_view text;
        CommandChecked checked;
    } cases[] = {
        {-100, u"CVGCommandUndisplayObject", CommandParameter::None, 0, u"", CommandChecked::Never},
        {121, u"CVGCommandCopy", CommandParameter::ViewOperation, 21, u"", CommandChecked::Never},
        {130, u"CVGCommandSetZoomInMode", CommandParameter::InteractorMode, 0, u"cvModeZoomIn",
         CommandChecked::Interactor},
        {160, u"CVGCommandRepaint", CommandParameter::ViewOperation, 15, u"",
         CommandChecked::Never},
        {350, u"CVGCommandSetDigitMode", CommandParameter::None, 0, u"",
         CommandChecked::Digitising},
        {450, u"CVGCommandTileWindows", CommandParameter::Text, 0, u"TILE_HORIZONTALLY",
         CommandChecked::Never},
        {451, u"CVGCommandTileWindows", CommandParameter::Text, 0, u"TILE_VERTICALLY",
         CommandChecked::Never},
        {452, u"CVGCommandTileWindows", CommandParameter::Text, 0, u"TILE_CASCADE",
         CommandChecked::Never},
        {541, u"CVGCommandTreeRightLeft", CommandParameter::ViewOperation, 0, u"",
         CommandChecked::Never},
        {550, u"CVGCommandRemoveLinkPoints", CommandParameter::ViewOperation, 24, u"",
         CommandChecked::Never},
    };
    for (const auto& c : cases) {
        const NumberedCommand* row = FindNumberedCommand(c.number);
        // Stops the test here on a missing row, since the checks below dereference it.
        ASSERT_NE(row, nullptr) << c.number;
        EXPECT_EQ(row->className, c.className) << c.number;
        EXPECT_EQ(row->parameter, c.parameter) << c.number;
        EXPECT_EQ(row->viewOperation, c.viewOperation) << c.number;
        EXPECT_EQ(row->text, c.text) << c.number;
        EXPECT_EQ(row->checked, c.checked) << c.number;
    }
    int interactors = 0;
    // Each comparison adds 0 or 1, so the sum is the number of rows whose check mark follows the
    // interactor.
    for (const NumberedCommand& row : NumberedCommandTable())
        interactors += row.checked == CommandChecked::Interactor;
    EXPECT_EQ(interactors, 5);
    EXPECT_EQ(SelectModeCommand().text, u"cvModeSelect");
    EXPECT_EQ(SelectModeCommand().className, u"CVGCommandSetInteractor");
}

TEST(NumberedCommands, RunsAndAnswersByNumber) {
    Recorded log;
    NumberedCommands commands(Recording(log));
    // Seven numbers go in and four runs come out: 201, 999 and 100 have no row and are passed over
    // without an error.
    for (std::int16_t number : {450, 451, 452, -100, 201, 999, 100})
        commands.Execute(number);
    ASSERT_EQ(log.runs.size(), 4u);
    EXPECT_EQ(log.runs[0]->text, u"TILE_HORIZONTALLY");
    EXPECT_EQ(log.runs[1]->text, u"TILE_VERTICALLY");
    EXPECT_EQ(log.runs[2]->text, u"TILE_CASCADE");
    EXPECT_EQ(log.runs[3]->number, -100);

    // Numbers without a row, 201 and 999, count as enabled but unchecked. Row -100 is unchecked
    // although its object answers true, because its row says CommandChecked::Never; 130 and 350
    // pass the object's true on.
    const struct {
        std::int16_t number;
        bool enabled, checked;
    } cases[] = {
        {201, true, false}, {999, true, false}, {-100, true, false}, {140, true, false},
        {130, true, true},  {330, true, true},  {350, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(commands.IsEnabled(c.number), c.enabled) << c.number;
        EXPECT_EQ(commands.IsChecked(c.number), c.checked) << c.number;
    }
    ASSERT_NE(commands.SelectMode(), nullptr);
    commands.SelectMode()->Execute();
    EXPECT_EQ(log.runs.back()->className, u"CVGCommandSetInteractor");
}

// With no factory to make objects, a number that has a row (140) is disabled, while one without a
// row (201) stays enabled.
TEST(NumberedCommands, AClassNotAvailableNeitherRunsNorIsEnabled) {
    NumberedCommands commands({});
    commands.Execute(140);
    EXPECT_FALSE(commands.IsEnabled(140));
    EXPECT_FALSE(commands.IsChecked(130));
    EXPECT_TRUE(commands.IsEnabled(201));
    EXPECT_EQ(commands.SelectMode(), nullptr);
}

} // namespace
} // namespace vesk::objectmodel
