// FSaveDrawing: the file a drawing's symbol becomes, its reference point, the name the symbol
// then goes by, refused names, and failed saves that keep the old file.
#include "store/journal.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faulty_disk.h"
#include "graph/drawings/symbol_bounds.h"
#include "graph/drawings/symbol_items.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "symbol_file_support.h"

namespace vesk::testing {
namespace {

class SaveDrawingTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        drawing_ = FCreateDrawing(10.0, 20.0, 0);
        ASSERT_NE(drawing_, nullptr);
        FAddDrawingItem(drawing_, 0, FPolyline, FPoint, 11.0, 21.0, FPoint, 12.0, 22.0,
                        FClosedCircleArc, 12.0, 22.0, 2.0, 0.0, 0.0, 3.0, 1.0, 2035, FLinkPort,
                        10.0, 21.0, 0);
        ASSERT_EQ(FErrorCode, 0);
    }
    Record* Symbol() { return SymbolOf(drawing_); }

    void* drawing_ = nullptr;
};

// The points are written where they stand in the drawing, the items of one call in reverse
// order, each shape after its attribute items; arc vectors stay vectors.
const std::string kBody =
    "GDP -5 (10.00000,13.00000) (21.00000,23.00000)  'Bounding Box' ;\n"
    "GDP -2  (10.00000,21.00000)  'Link Port' ;\n"
    "FILLCOLR 0 ;\n"
    "INTSTYLE SOLID;\n"
    "HATCHINDEX 1 ;\n"
    "LINETYPE 1 ;\n"
    "LINEWIDTH 1.00000 ;\n"
    "LINECOLR 0 ;\n"
    "ARCCTRCLOSE (12.00000,22.00000) (1.00000,0.00000) (0.00000,1.00000)  1.00000  PIE ;\n"
    "LINETYPE 1 ;\n"
    "LINEWIDTH 1.00000 ;\n"
    "LINECOLR 0 ;\n"
    "LINE (11.00000,21.00000)  (12.00000,22.00000) ;\n"
    "ENDPIC;\n"
    "ENDMF;\n";

TEST_F(SaveDrawingTest, WritesTheSymbolAtTheDrawingsPlaceAndNamesItSo) {
    const std::string head = "BEGMF 'block.CGM';\nMFVERSION 1 ;\nBEGPIC 'Figurine';\n"
                             "BEGPICBODY;\nCOLRTABLE 0 \n\t";
    ASSERT_EQ(FSaveDrawing(drawing_, u"block", 0), 1);
    EXPECT_EQ(FErrorCode, 0);
    const std::string text = ReadSymbolFile("block.CGM");
    // Colour 0 is a palette entry like any other: one triple in the table.
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    const std::size_t table = text.find(";\nGDP -8 (10.00000,20.00000) ' Reference Point' ;\n");
    ASSERT_NE(table, std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.begin() + table, '\t'), 1);
    EXPECT_EQ(text.substr(text.find("GDP -5")), kBody);
    EXPECT_EQ(FindSymbolByName(u"block"), Symbol());

    // The reference point given by the list.
    ASSERT_EQ(FSaveDrawing(drawing_, u"block", 1153, -1.5, 2.0, 0), 1);
    EXPECT_NE(ReadSymbolFile("block.CGM").find("GDP -8 (-1.50000,2.00000) ' Reference Point'"),
              std::string::npos);
    // The journal keeps the drawing and the name.
    // Read while the engine is open: the room past its last line is zero units.
    std::string journal = ReadSymbolFile("vesk.log");
    std::erase(journal, '\0');
    EXPECT_EQ(journal.substr(journal.size() - 2 * 37),
              std::string("FSaveDrawing(HABILLAGE(1),\"block\",0)\n") +
                  "FSaveDrawing(HABILLAGE(1),\"block\",0)\n");
}

TEST_F(SaveDrawingTest, SavingUnderItsOwnNameReboxesTheSymbolsThatDrawIt) {
    ASSERT_EQ(FSaveDrawing(drawing_, u"part", 0), 1);
    void* whole = FCreateDrawing(0.0, 0.0, 0);
    FAddDrawingItem(whole, 0, FSubsymbol, u"p:part", 0.0, 0.0, 1.0, 0.0, FLinkPort, 0.0, 0.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    Record* parent = SymbolOf(whole);
    const std::vector<double> before = Box(parent);
    // The part grows outside the item exports, which would copy it first.
    Record* part = FindSymbolByName(u"part");
    ItemPlace place = ItemPlaceAt(part, 0);
    AddPortItem(place, kItemLinkPort, 40.0, 50.0);
    ComputeSymbolBounds(nullptr, part);
    EXPECT_EQ(Box(parent), before);

    ASSERT_EQ(FSaveDrawing(drawing_, u"part", 0), 1);
    EXPECT_EQ(Box(parent)[2], 40.0);
    EXPECT_EQ(Box(parent)[3], 50.0);
}

TEST_F(SaveDrawingTest, AnotherNameLeavesASymbolOthersDrawAlone) {
    ASSERT_EQ(FSaveDrawing(drawing_, u"first", 0), 1);
    Record* first = Symbol();
    ASSERT_EQ(FSaveDrawing(drawing_, u"second", 0), 1);
    // "first" may be drawn by name elsewhere: the drawing goes on with a copy named "second".
    EXPECT_EQ(FindSymbolByName(u"first"), first);
    EXPECT_EQ(std::u16string(RecGetString(first, A_FIGURINE_NOM)), u"first");
    EXPECT_NE(Symbol(), first);
    EXPECT_EQ(FindSymbolByName(u"second"), Symbol());
    EXPECT_EQ(ItemCodes(Symbol()), ItemCodes(first));
    EXPECT_EQ(ReadSymbolFile("first.CGM").substr(17), ReadSymbolFile("second.CGM").substr(18));

    // A drawing showing the arrow symbol leaves the library symbol under its name.
    void* arrow = FCreateDrawing(0.0, 0.0, FSymbol, u"VeskArrow", 0);
    Record* library = FindSymbolByName(kArrowSymbolName);
    ASSERT_EQ(SymbolOf(arrow), library);
    ASSERT_EQ(FSaveDrawing(arrow, u"arrow", 0), 1);
    EXPECT_EQ(FindSymbolByName(kArrowSymbolName), library);
    EXPECT_EQ(FindSymbolByName(u"arrow"), SymbolOf(arrow));
}

TEST_F(SaveDrawingTest, RefusedCallsWriteNothingAndChangeNothing) {
    namespace fs = std::filesystem;
    fs::create_directory("inner");
    struct Case {
        const char* what;
        void* drawing;
        const char16_t* name;
        int error;
    };
    const Case cases[] = {
        {"not a drawing", net_, u"x", 601},
        {"null handle", nullptr, u"x", 601},
        {"reserved name", drawing_, u"NULL", 14},
        {"empty name", drawing_, u"", 15},
        {"null name", drawing_, nullptr, 15},
        {"absolute name", drawing_, u"/tmp/vesk_escape", 1501},
        {"parent part", drawing_, u"../escape", 1501},
        {"parent part inside", drawing_, u"inner/../../escape", 1501},
        {"backslash parent part", drawing_, u"inner\\..\\..\\escape", 1501},
        {"missing folder", drawing_, u"nowhere/x", 1501},
    };
    const auto entriesBefore = std::distance(fs::directory_iterator("."), fs::directory_iterator());
    for (const Case& c : cases) {
        EXPECT_EQ(FSaveDrawing(c.drawing, c.name, 0), 0) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(RecGetString(Symbol(), A_FIGURINE_NOM) == nullptr ||
                      RecGetString(Symbol(), A_FIGURINE_NOM)[0] == 0,
                  true)
            << c.what;
    }
    EXPECT_FALSE(fs::exists("../escape.CGM"));
    EXPECT_FALSE(fs::exists("/tmp/vesk_escape.CGM"));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), entriesBefore);

    // Unchecked, the name errors pass silently; a refused path is an I/O error all the same.
    FSetVeskDefault(FErrorTesting, 0, 0);
    FErrorCode = 0;
    EXPECT_EQ(FSaveDrawing(drawing_, u"NULL", 0), 0);
    EXPECT_EQ(FSaveDrawing(drawing_, u"", 0), 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FSaveDrawing(drawing_, u"../escape", 0), 0);
    EXPECT_EQ(FErrorCode, 1501);
    EXPECT_FALSE(fs::exists("NULL.CGM"));
}

TEST_F(SaveDrawingTest, LongNamesInSubfoldersAreSaved) {
    const std::string a(120, 'a'), b(120, 'b');
    std::filesystem::create_directories(a + "/" + b);
    const std::u16string name = text::FromUtf8(a + "/" + b + "/" + std::string(40, 'c'));
    ASSERT_GT(name.size(), 255u);
    ASSERT_EQ(FSaveDrawing(drawing_, name.c_str(), 0), 1);
    EXPECT_NE(ReadSymbolFile(a + "/" + b + "/" + std::string(40, 'c') + ".CGM").find("ENDMF;"),
              std::string::npos);
}

TEST_F(SaveDrawingTest, AFailedWriteKeepsTheOldFileAndReports1501EvenUnchecked) {
    ASSERT_EQ(FSaveDrawing(drawing_, u"kept", 0), 1);
    const std::string old = ReadBytes("kept.CGM");
    ASSERT_FALSE(old.empty());
    FAddDrawingItem(drawing_, 0, FLabelPort, 14.0, 24.0, 0);
    for (int checking : {1, 0}) {
        FSetVeskDefault(FErrorTesting, checking, 0);
        for (const char* failing : {"", "sync", "close", "rename"}) {
            FErrorCode = 0;
            {
                FaultyDisk disk(std::string(failing).empty() ? 64 : 1 << 20, failing);
                EXPECT_EQ(FSaveDrawing(drawing_, u"kept", 0), 0) << failing;
            }
            EXPECT_EQ(FErrorCode, 1501) << failing << checking;
            EXPECT_EQ(ReadBytes("kept.CGM"), old) << failing << checking;
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              2); // the file and the journal: nothing left aside
}

} // namespace
} // namespace vesk::testing
