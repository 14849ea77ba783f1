/*
 * Tests the colour table directly, without opening the engine: its default entries, the byte and
 * PostScript forms of a colour, and the search by name, components, free entry or nearest colour.
 * The table is shared by the whole process, so the fixture resets it before and after each test.
 * What one call writes is read back through GetColorComponents and GetPostscriptColor.
 */
#include "display/colour_table.h"

#include <gtest/gtest.h>
#include <string>

namespace vesk {
namespace {

class ColourTable : public ::testing::Test {
  protected:
    void SetUp() override { ResetColorTable(); }
    void TearDown() override { ResetColorTable(); }
};

TEST_F(ColourTable, StartsWithTheDefaultColoursUnnamedAndTheRestFree) {
    struct Case {
        int index;
        int r, g, b;
    };
    const Case defaults[] = {{0, 0, 0, 0},        {1, 255, 0, 0},     {2, 0, 255, 0},
                             {3, 0, 0, 255},      {4, 255, 255, 0},   {5, 0, 255, 255},
                             {6, 255, 0, 255},    {7, 255, 165, 0},   {8, 165, 42, 42},
                             {9, 255, 255, 255},  {10, 255, 127, 80}, {254, 192, 192, 192},
                             {255, 255, 255, 255}};
    for (const Case& c : defaults) {
        // No component is ever -1, so a call that left one unwritten shows even where 0 is
        // expected.
        double r = -1, g = -1, b = -1;
        const char16_t* name = GetColorComponents(c.index, &r, &g, &b);
        ASSERT_NE(name, nullptr) << c.index;
        EXPECT_EQ(std::u16string(name), u"") << c.index;
        EXPECT_EQ(r, c.r) << c.index;
        EXPECT_EQ(g, c.g) << c.index;
        EXPECT_EQ(b, c.b) << c.index;
        // The PostScript copy holds the same colour as fractions.
        ASSERT_TRUE(GetPostscriptColor(c.index, &r, &g, &b));
        EXPECT_DOUBLE_EQ(r, c.r / 255.0) << c.index;
        EXPECT_DOUBLE_EQ(g, c.g / 255.0) << c.index;
        EXPECT_DOUBLE_EQ(b, c.b / 255.0) << c.index;
    }
    // Null component pointers are accepted, and a free entry gives the same null name as an index
    // outside the table.
    EXPECT_EQ(GetColorComponents(100, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetColorComponents(-1, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetColorComponents(256, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(ColourTable, SetDeviceColorKeepsIntegerPartsAndCutsLongNames) {
    // Each component takes another path: 12.9 loses its fraction, 300 is cut to 255 and -4 is
    // raised to 0. The name keeps its first 19 units.
    SetDeviceColor(20, u"a very long colour name indeed", 12.9, 300.0, -4.0);
    double r, g, b;
    const char16_t* name = GetColorComponents(20, &r, &g, &b);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::u16string(name), u"a very long colour ");
    EXPECT_EQ(r, 12);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    // The PostScript copy reads values above 1 and below 256 as bytes, keeps the others.
    ASSERT_TRUE(GetPostscriptColor(20, &r, &g, &b));
    EXPECT_DOUBLE_EQ(r, 12.9 / 255);
    EXPECT_EQ(g, 300.0);
    EXPECT_EQ(b, -4.0);
    // Out of the table: nothing changes, nothing breaks.
    SetDeviceColor(256, u"x", 1, 2, 3);
    SetDeviceColor(-1, u"x", 1, 2, 3);
    EXPECT_FALSE(GetPostscriptColor(256, &r, &g, &b));
}

// A reset skips tables nothing wrote to: every kind of write must still be undone by it.
TEST_F(ColourTable, EveryWriteIsUndoneByAReset) {
    using Write = void (*)();
    const Write writes[] = {
        [] { SetDeviceColor(8, u"rust", 180, 60, 20); },
        [] { FindColorIndex(u"new", 1, 2, 3); },
        [] { SetPostscriptColor(8, 0.5, 0.5, 0.5); },
    };
    for (Write write : writes) {
        ResetColorTable();
        write();
        ResetColorTable();
        double r, g, b;
        const char16_t* name = GetColorComponents(8, &r, &g, &b);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::u16string(name), u"");
        // Entry 8 is back at 165, 42, 42, which add up to 249; the colour written above would give
        // 180 + 60 + 20 = 260.
        EXPECT_EQ(r + g + b, 165.0 + 42 + 42);
        EXPECT_EQ(FindColorIndex(u"new", 1, 2, 3), 253); // the last free entry again
        ASSERT_TRUE(GetPostscriptColor(8, &r, &g, &b));
        EXPECT_DOUBLE_EQ(r, 165 / 255.0);
    }
}

TEST_F(ColourTable, FindColorIndexByNameComponentsFreeEntryOrNearest) {
    SetDeviceColor(30, u"steel", 70, 130, 180);
    EXPECT_EQ(FindColorIndex(u"", 255, 0, 0), 1);
    // The name wins over the components: 0, 0, 0 alone would match entry 0.
    EXPECT_EQ(FindColorIndex(u"steel", 0, 0, 0), 30);
    // No exact match: the highest free entry takes the colour.
    EXPECT_EQ(FindColorIndex(u"", 250, 5, 5), 253);
    double r, g, b;
    ASSERT_NE(GetColorComponents(253, &r, &g, &b), nullptr);
    EXPECT_EQ(r, 250);
    // Asking again finds the entry the first call filled and takes no further one.
    EXPECT_EQ(FindColorIndex(u"", 250, 5, 5), 253);

    // A full table gives the nearest defined colour.
    for (int i = 0; i < kColorCount; ++i)
        if (GetColorEntry(i)->defined == false) SetDeviceColor(i, u"", 0, 0, 0);
    // The search above defined entry 253, so the loop passed it over; left alone it would still
    // match exactly. Entry 1, at 255, 0, 0, is then the nearest, 5 away in each component.
    SetDeviceColor(253, u"", 0, 0, 0);
    EXPECT_EQ(FindColorIndex(u"", 250, 5, 5), 1);
}

} // namespace
} // namespace vesk
