// What a symbol is bounded and framed by, which symbols draw it or are drawn by it, and whether
// it is loaded.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "attributes_support.h"
#include "platform/text/utf.h"

namespace vesk::testing {
namespace {

using ::testing::ElementsAre;
using SymbolQueryTest = AttributesTest;

// Runs the symbol queries against symbols the tests build in memory, mostly straight from records.
// Boundary and Frame turn the two point queries into a Shape, the result code with a copy of the
// points, so that a test can compare plain vectors while the engine's buffer is already released.
// SetFrame writes a frame record by hand, and the parent and subsymbol tests link symbols with Use
// and compare the returned lists by name. The last test closes the engine first and looks at what
// the same queries then answer.
struct Shape {
    int result;
    std::vector<double> points;
};

// The count starts at -1 so that a query which never writes it is caught: a null pointer would
// then come with a count other than 0, and the check that the two agree fails.
Shape Boundary(const char16_t* name) {
    int count = -1;
    double* points = nullptr;
    Shape out{FGetSymbolBoundary(name, &count, &points), {}};
    // The count is in points, with an x and a y for each, so the circle's 2 points are 4 doubles.
    if (points != nullptr) out.points.assign(points, points + 2 * count);
    EXPECT_EQ(points == nullptr, count == 0);
    // The buffer belongs to the caller once the query returns, so it is released here, after the
    // copy.
    FFree(points);
    return out;
}

Shape Frame(const char16_t* name) {
    int count = -1;
    // Starts as a non-null address that must not be read. A symbol without a frame has to get null
    // written over it, or the copy below would start at address 1.
    double* points = reinterpret_cast<double*>(1);
    Shape out{FGetSymbolFrame(name, &count, &points), {}};
    if (points != nullptr) out.points.assign(points, points + 2 * count);
    EXPECT_EQ(points == nullptr, count == 0);
    FFree(points);
    return out;
}

// A frame of the form with its outline points, then the entries that follow them.
void SetFrame(Record* symbol, int form, int outline, std::vector<double> table) {
    Record* frame = RecCreateCADRE(symbol);
    // Holds the whole table, while A_CADRE_NBPOINTS is set to the outline alone. The record keeps
    // this pointer, so it is not freed here.
    auto* xy = static_cast<double*>(std::malloc(table.size() * sizeof(double)));
    std::copy(table.begin(), table.end(), xy);
    RecSetPointer(frame, A_CADRE_TABPOINTS, xy);
    RecSetInt(frame, A_CADRE_FORME, form);
    RecSetInt(frame, A_CADRE_NBPOINTS, outline);
}

TEST_F(SymbolQueryTest, BoundariesComeBackAsTheyWereGiven) {
    Record* circle = CreateNamedSymbol(u"round");
    Record* c = RecCreateCTCL(circle);
    RecSetDouble(c, A_CTCL_X2, 0.0);
    RecSetDouble(c, A_CTCL_Y2, 5.0);
    Record* polygon = CreateNamedSymbol(u"square");
    Record* p = RecCreateCTPG(polygon);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {2.0, 0.0}, {2.0, 2.0}, {0.0, 2.0}})
        AppendShapePoint(p, x, y);
    CreateNamedSymbol(u"bare");
    struct Case {
        const char16_t* name;
        int result;
        std::vector<double> points;
    };
    // The circle sets only its second point, so the leading 0, 0 is the untouched first one. A
    // symbol with no boundary record gives 0 and no points.
    const Case cases[] = {
        {u"round", 1111, {0, 0, 0, 5}},
        {u"square", 1110, {0, 0, 2, 0, 2, 2, 0, 2}},
        {u"bare", 0, {}},
    };
    for (const Case& k : cases) {
        const Shape s = Boundary(k.name);
        EXPECT_EQ(s.result, k.result) << text::ToUtf8(k.name);
        EXPECT_EQ(s.points, k.points) << text::ToUtf8(k.name);
    }
    // The point count limits what is handed out.
    RecSetInt(p, A_CTPG_NBPOINT, 2);
    EXPECT_EQ(Boundary(u"square").points, (std::vector<double>{0, 0, 2, 0}));
}

TEST_F(SymbolQueryTest, FramesGiveTheirOutlineOrTheEllipseCentreAndRadii) {
    // The two outline points take up the four 9s, and the entries used come after them: centre 1,
    // 2 and radii 3, 4. The second point handed out is the centre plus the radii, 1 + 3 = 4 and 2
    // + 4 = 6.
    SetFrame(CreateNamedSymbol(u"oval"), 1237, 2, {9, 9, 9, 9, 1, 2, 3, 4});
    SetFrame(CreateNamedSymbol(u"box"), 1236, 3, {0, 0, 4, 0, 4, 3});
    CreateNamedSymbol(u"plain");
    struct Case {
        const char16_t* name;
        int result;
        std::vector<double> points;
    };
    const Case cases[] = {
        {u"oval", 1237, {1, 2, 4, 6}},
        {u"box", 1236, {0, 0, 4, 0, 4, 3}},
        {u"plain", 0, {}},
    };
    for (const Case& k : cases) {
        const Shape s = Frame(k.name);
        EXPECT_EQ(s.result, k.result) << text::ToUtf8(k.name);
        EXPECT_EQ(s.points, k.points) << text::ToUtf8(k.name);
    }
}

TEST_F(SymbolQueryTest, ParentsAndSubsymbolFilesFollowTheSubsymbolItems) {
    Record* valve = CreateNamedSymbol(u"valve");
    Record* pump = CreateNamedSymbol(u"pump");
    Record* station = CreateNamedSymbol(u"station");
    Record* plant = CreateNamedSymbol(u"plant");
    Use(station, valve, u"in");
    Use(station, valve, u"out");
    Use(station, pump, u"in");
    Use(plant, valve, u"in");
    Use(plant, station, u"main");

    EXPECT_THAT(Names(FGetSymbolParents(u"valve")), ElementsAre(u"station", u"plant"))
        << "a parent using it twice is listed once";
    EXPECT_THAT(Names(FGetSymbolParents(u"station")), ElementsAre(u"plant"));
    EXPECT_EQ(FGetSymbolParents(u"plant"), nullptr);

    EXPECT_THAT(Names(FGetSubsymbolFiles(u"station", u"in")), ElementsAre(u"valve", u"pump"));
    EXPECT_THAT(Names(FGetSubsymbolFiles(u"station", u"out")), ElementsAre(u"valve"));
    EXPECT_EQ(FGetSubsymbolFiles(u"station", u"none"), nullptr);
    // Without a symbol: every loaded symbol drawn under that instance name, each once.
    EXPECT_THAT(Names(FGetSubsymbolFiles(nullptr, u"in")),
                ::testing::UnorderedElementsAre(u"valve", u"pump"));
    EXPECT_THAT(Names(FGetSubsymbolFiles(nullptr, u"main")), ElementsAre(u"station"));
    // The null lists above are ordinary answers for "none" and leave no error behind.
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(SymbolQueryTest, EmptyNamesAndTheDefaultSymbolGiveNothing) {
    Use(CreateNamedSymbol(u"user"), GetEngineDefaultSymbol(), u"x");
    struct Case {
        const char* what;
        FObjectList* list;
    };
    // The queries run while this table is filled, so the loop only compares their results.
    const Case cases[] = {
        {"parents of a null name", FGetSymbolParents(nullptr)},
        {"parents of an empty name", FGetSymbolParents(u"")},
        {"parents of an unknown name", FGetSymbolParents(u"nowhere")},
        {"files of a null subsymbol", FGetSubsymbolFiles(u"user", nullptr)},
        {"files of an empty subsymbol", FGetSubsymbolFiles(nullptr, u"")},
        {"files of an unknown symbol", FGetSubsymbolFiles(u"nowhere", u"x")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.list, nullptr) << c.what;
}

TEST_F(SymbolQueryTest, OnlyASymbolInMemoryCountsAsLoaded) {
    Put("onfile.CGM",
        "BEGMF 'x';\nBEGPIC 'onfile';\nBEGPICBODY;\nLINE 0,0 1,1;\nENDPIC;\nENDMF;\n");
    CreateNamedSymbol(u"made");
    EXPECT_EQ(FIsSymbolLoaded(u"made"), 1);
    EXPECT_EQ(FIsSymbolLoaded(u"onfile"), 0);
    // Looked up after the query, to show that asking about a symbol did not load it as a side
    // effect.
    EXPECT_EQ(FindSymbolByName(u"onfile"), nullptr) << "the file is never read";
    EXPECT_EQ(FIsSymbolLoaded(u""), 0);
    EXPECT_EQ(FIsSymbolLoaded(nullptr), 0);
    // This name counts as loaded although the test never creates it.
    EXPECT_EQ(FIsSymbolLoaded(u"NULL"), 1);
}

TEST_F(SymbolQueryTest, AClosedEngineAnswersNothing) {
    // Made before the close, so the zeros below come from the closed engine and not from an
    // unknown name.
    CreateNamedSymbol(u"made");
    FCloseVesk();
    // Neither 0 nor a likely count, so the 0 seen afterwards must have been written by the failed
    // query.
    int count = 7;
    double* points = nullptr;
    EXPECT_EQ(FGetSymbolBoundary(u"made", &count, &points), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(FGetSymbolFrame(u"made", &count, &points), 0);
    EXPECT_EQ(FIsSymbolLoaded(u"made"), 0);
    EXPECT_EQ(FGetSymbolParents(u"made"), nullptr);
    // Cleared so that the 10 checked last is set by the call in between and is not left over from
    // an earlier one.
    FErrorCode = 0;
    EXPECT_EQ(FGetSubsymbolFiles(nullptr, u"x"), nullptr);
    EXPECT_EQ(FErrorCode, 10);
}

} // namespace
} // namespace vesk::testing
