// The window table: a handle finds its reference number through the map, follows a
// replaced or cleared handle, and backings take the lowest free entry from 1.
#include <gtest/gtest.h>

#include "display/devices/window/window_table.h"
#include "platform/win/window.h"
#include "store/engine_window.h"

namespace vesk {
namespace {

// Exercises the window table alone, with no engine open and mostly plain integers standing for
// handles. The table is state shared by the whole process, so it is reset before and after each
// test. Entries are written by window number and looked up from either side, and backings are
// numbered separately.
class WindowTableTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetWindowTables(); }
    void TearDown() override { ResetWindowTables(); }
};

TEST_F(WindowTableTest, HandlesMapToTheirNumbersAndForgetReplacedOnes) {
    SetEngineWindowHandle(5, 501);
    SetEngineWindowHandle(99, 9901);
    EXPECT_EQ(GetEngineWindowNumber(501), 5);
    EXPECT_EQ(GetEngineWindowNumber(9901), 99);
    EXPECT_EQ(GetEngineWindowHandle(5), 501u);

    // Replacing a handle must also drop the old one from the map, or 501 would still lead to
    // window 5.
    SetEngineWindowHandle(5, 502);
    EXPECT_EQ(GetEngineWindowNumber(501), -1);
    EXPECT_EQ(GetEngineWindowNumber(502), 5);
    SetEngineWindowHandle(5, 0);
    EXPECT_EQ(GetEngineWindowNumber(502), -1);
    // The entry stays marked as having had a window.
    EXPECT_TRUE(FindWindowEntry(5)->created);

    // Both numbers lie just outside the table, so the writes are ignored and handle 7 stays
    // unknown.
    for (int number : {-1, 100})
        SetEngineWindowHandle(number, 7);
    EXPECT_EQ(GetEngineWindowNumber(7), -1);
    EXPECT_EQ(GetEngineWindowHandle(100), 0u);
    EXPECT_EQ(GetEngineWindowNumber(0), -1);
    EXPECT_EQ(FindWindowEntry(100), nullptr);
}

TEST_F(WindowTableTest, SavedProceduresDefaultToTheSystemProcedure) {
    EXPECT_EQ(GetSavedWindowProc(3), &win::DefWindowProc);
    auto host = [](win::Hwnd, std::uint32_t, win::WParam, win::LParam) -> win::LResult {
        return 42;
    };
    SetSavedWindowProc(3, host);
    EXPECT_EQ(GetSavedWindowProc(3), static_cast<win::WndProc>(host));
    EXPECT_EQ(GetSavedWindowProc(100), nullptr);
    ResetWindowTables();
    EXPECT_EQ(GetSavedWindowProc(3), &win::DefWindowProc);
}

TEST_F(WindowTableTest, BackingsTakeTheLowestFreeEntryFromOneAndGrowPastAHundred) {
    std::vector<int> taken;
    for (int i = 0; i < 120; ++i)
        taken.push_back(AllocateBackingEntry());
    EXPECT_EQ(taken.front(), 1);
    EXPECT_EQ(taken.back(), 120);
    EXPECT_EQ(CountBackingsInUse(), 120);
    FreeBackingEntry(40);
    FreeBackingEntry(7);
    EXPECT_EQ(FindBackingEntry(7), nullptr);
    EXPECT_EQ(FindBackingEntry(0), nullptr);
    // Freed in the order 40, 7 but handed out lowest first; with 1 to 120 full again, the next is
    // 121.
    EXPECT_EQ(AllocateBackingEntry(), 7);
    EXPECT_EQ(AllocateBackingEntry(), 40);
    EXPECT_EQ(AllocateBackingEntry(), 121);
    FreeBackingEntry(7);
    FreeBackingEntry(7); // a second free changes nothing
    // 121 were in use, and the double free of 7 takes off only one.
    EXPECT_EQ(CountBackingsInUse(), 120);
    ASSERT_NE(FindBackingEntry(8), nullptr);
    EXPECT_EQ(FindBackingEntry(8)->left, -1);
}

} // namespace
} // namespace vesk
