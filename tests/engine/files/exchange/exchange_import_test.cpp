/*
 * Loads short texts of separated records through FLoadExchangeFile and checks the objects, windows
 * and error lines that come out. Import rewrites import.txt and reads it into the engine that the
 * fixture opened with net "main" current; Errors then reads back the log, so most tests check both
 * what was made and what was refused. Several tests import twice into the same engine, because the
 * later records must find and change what the earlier ones made. Records of kind U go to a
 * callback instead, which leaves them in a global for the test to compare.
 */
#include "display/devices/window/window_table.h"
#include "exchange_support.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "store/registry.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer brings its own allocator, whose blocks mallinfo2 does not count, so HeldBytes
// needs the counter that belongs to the allocator in use.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using namespace vesk;
using namespace vesk::testing;

// A global, because the callback gets only the fields and their count and has no argument for a
// test's own state. The test that uses it clears it first, so a repeated run in one process starts
// empty.
std::vector<std::vector<std::string>> g_userRecords;

// Copies each field into a string of its own, so the record can be compared after the import has
// returned. The kind letter is not among the fields: "U;hello;world" arrives as "hello" and
// "world".
void KeepUserRecord(const FChar** fields, int count) {
    std::vector<std::string> record;
    for (int i = 0; i < count; ++i)
        record.push_back(text::ToUtf8(fields[i]));
    g_userRecords.push_back(record);
}

using ExchangeImport = ExchangeTest;

// Later records lean on earlier ones, so their order in the text matters: the N records make alpha
// and beta before link ab joins them, the R and T records name links ab and bg, and the NODE model
// is given to the group that alpha's record named.
TEST_F(ExchangeImport, AFileOfEveryRecordKind) {
    g_userRecords.clear();
    Import("# a net of stations\n"
           "W;grid\n"
           "N;alpha;grid;stations;10;20;load;7\n"
           "N;beta;;;30;20\n"
           "\n"
           "L;ab;;lines;alpha;;;beta;;;capacity;big\n"
           "L;bg;;;beta;;;gamma;towns;\n"
           "R;turn;;beta;ab;bg\n"
           "T;tie;;alpha;bg\n"
           "M;NODE;stations;NULL;2.0;0;5;marker\n"
           "M;LINK;lines;3;1;2.5;;stripes;\n"
           "M;FLAG;marker;NULL;1.5;4;0;10\n"
           "M;PATTERN;dots;NULL;1.0;1;6;0;12.5\n"
           "P;speed;stations;FLOAT;;;2;1;3.5;CENTER_HALF\n"
           "B;band;stations;0;10;low;COLOR;2;WIDTH;1.5\n"
           "C;kind;stations;pump;Pump;SYMBOL;NULL\n"
           "S;view;0;100;0;100;grid;Plan;7;0.5;0.5;0.1;0.1;1.2;0.8;;;;\n"
           "U;hello;world\n",
           KeepUserRecord);
    // Checked before the objects, so that a refused record shows its line and code ahead of the
    // failed lookups it causes further down.
    EXPECT_EQ(Errors(), std::vector<std::string>{});

    void* grid = FGetObjectByName(F_NET_TYPE, u"grid");
    ASSERT_NE(grid, nullptr);
    // The fixture had made "main" current, so this shows that the import changes the current net.
    EXPECT_EQ(FGetCurrentNet(), grid);
    void* alpha = Node(u"alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(X(alpha), 10.0);
    EXPECT_EQ(Y(alpha), 20.0);
    void* stations = FGetObjectByName(F_GROUP_TYPE, u"stations");
    ASSERT_NE(stations, nullptr);
    EXPECT_EQ(FIsGroupMember(alpha, stations), 1);
    // A value without a property makes a textual string property on the group.
    FEventParameter v{};
    void* load = FGetObjectByName(F_PROPERTY_TYPE, u"load");
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(FGetPropertyValue(alpha, load, &v), 1);
    EXPECT_EQ(text::ToUtf8(v.text), "7");

    void* ab = Link(u"ab");
    ASSERT_NE(ab, nullptr);
    // The owner of the link in each of the two relations is the node at that end, so these two
    // lines check that ab runs from alpha to beta and not the other way round.
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(ab)), R(alpha));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(ab)), R(Node(u"beta")));
    EXPECT_EQ(FIsGroupMember(ab, FGetObjectByName(F_GROUP_TYPE, u"lines")), 1);
    // An end node made by a link record sits at (5, 5) in the group named for it.
    void* gamma = Node(u"gamma");
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ(X(gamma), 5.0);
    EXPECT_EQ(FIsGroupMember(gamma, FGetObjectByName(F_GROUP_TYPE, u"towns")), 1);

    void* turn = FGetObjectByName(F_REROUTER_TYPE, u"turn");
    ASSERT_NE(turn, nullptr);
    void* tie = FGetObjectByName(F_RELATER_TYPE, u"tie");
    ASSERT_NE(tie, nullptr);
    void *first = nullptr, *second = nullptr;
    // A relater may join objects of different types: here the first end is a node and the second a
    // link, handed back in the order of the record.
    FGetObjectsConnectedToRelater(tie, &first, &second);
    EXPECT_EQ(first, alpha);
    EXPECT_EQ(second, Link(u"bg"));

    // The one v takes every answer below, and the member to read depends on the attribute: real
    // for scalings, widths and sizes, integer for the text alignment.
    FGetGroupAttribute(stations, FXYScaling, &v);
    EXPECT_EQ(v.real, 2.0);
    FGetGroupAttribute(FGetObjectByName(F_GROUP_TYPE, u"lines"), FLineWidth, &v);
    EXPECT_EQ(v.real, 2.5);
    // The NODE record names marker two lines before the FLAG record gives it its scaling, so a
    // reference may come ahead of the definition. The model found by name must have the 1.5, and
    // alpha must carry its flag.
    void* marker = FGetObjectByName(F_FLAG_MODEL_TYPE, u"marker");
    ASSERT_NE(marker, nullptr);
    FGetFlagModelAttribute(marker, FXYScaling, &v);
    EXPECT_EQ(v.real, 1.5);
    // The node model's flag model put a flag on the group's members.
    EXPECT_NE(FGetObjectFlag(alpha, marker), nullptr);
    // Only the LINK record mentions stripes, so the reference alone has to create the pattern
    // model.
    EXPECT_NE(FGetObjectByName(F_PATTERN_MODEL_TYPE, u"stripes"), nullptr);
    void* dots = FGetObjectByName(F_PATTERN_MODEL_TYPE, u"dots");
    ASSERT_NE(dots, nullptr);
    FGetPatternModelAttribute(dots, FXYScaling, &v);
    EXPECT_EQ(v.real, 1.0);

    void* speed = FGetObjectByName(F_PROPERTY_TYPE, u"speed");
    ASSERT_NE(speed, nullptr);
    FGetPropertyAttribute(speed, FTextSize, &v);
    EXPECT_EQ(v.real, 3.5);
    FGetPropertyAttribute(speed, FTextAlignment, &v);
    // The word CENTER_HALF of the P record reads back as the code 23.
    EXPECT_EQ(v.integer, 23);
    // The first B and C records for a property make it and add their entry with its effects.
    void* band = FGetObjectByName(F_PROPERTY_TYPE, u"band");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(FGetNumberOfFilters(band), 1);
    int count = 0;
    FFilterGraphicEffect* effects = nullptr;
    // Entries are numbered from 1. The call hands over an array that the caller must release with
    // FFree.
    FGetFilterGraphicEffects(band, 1, &count, &effects);
    EXPECT_EQ(count, 3); // fill and line colour, line width
    FFree(effects);
    void* kind = FGetObjectByName(F_PROPERTY_TYPE, u"kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(FGetNumberOfFilters(kind), 1);

    void* view = FGetObjectByName(F_SPACE_TYPE, u"view");
    ASSERT_NE(view, nullptr);
    FGetSpaceAttribute(view, FSymbolScaling, &v);
    EXPECT_EQ(v.real, 1.2);

    EXPECT_EQ(g_userRecords, (std::vector<std::vector<std::string>>{{"hello", "world"}}));
}

TEST_F(ExchangeImport, ABadRecordIsReportedWithItsLineAndTheNextIsRead) {
    // One code can stand for opposite mistakes: 2102 answers both the N record of two fields and
    // the one with too many.
    const struct {
        const char* record;
        const char* error;
    } cases[] = {
        {"N;alpha", "2102"},                              // too few fields
        {"X;1;2;3", "2101"},                              // unknown kind
        {"N;;;;1;1", "2103"},                             // node without a name
        {"L;;;;a;;;;;", "2103"},                          // link without an extremity
        {"M;CIRCLE;c;;;;;", "2104"},                      // unknown model kind
        {"M;FLAG;f;;;;;", "2103"},                        // flag model without a symbol
        {"P;speed;Nobody;INT;;;;;;", "2105"},             // unknown owner
        {"P;speed;FDefaultNodeGroup;REAL;;;;;;", "2106"}, // unknown type
        {"B;band;Nobody;1;2;", "2105"},
        {"N;a;;;1;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p", "2102"}, // 33 fields
    };
    for (const auto& c : cases) {
        // Every case gets a new engine and a new log. The log is removed while the engine is
        // closed; Errors reads the whole file and would otherwise return the lines of the earlier
        // cases too.
        FCloseVesk();
        std::filesystem::remove("vesk.log");
        ASSERT_EQ(FOpenVesk(PutParameters("").c_str()), 610);
        // Closing the engine took the fixture's net with it, and the N records here name no net,
        // so a current one has to be set again before the import.
        FSetCurrentNet(FCreateNet(FObjectName, u"main", 0));
        Import(std::string("# before\n\nN;ok;;;1;1\n") + c.record + "\nN;after;;;2;2\n");
        // The whole list is compared, so a record reported twice, or an error from one of the good
        // lines around it, fails as well.
        EXPECT_EQ(Errors(),
                  std::vector<std::string>{std::string("FLoadExchangeFile (ligne 4) ") + c.error})
            << c.record;
        EXPECT_NE(Node(u"after"), nullptr) << c.record;
    }
}

TEST_F(ExchangeImport, ANodeIsMadeThenMoved) {
    Import("N;alpha;;;10;20\n");
    void* alpha = Node(u"alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(X(alpha), 10.0);
    EXPECT_EQ(Y(alpha), 20.0);
    Import("N;alpha;;;30;-4.5\n"
           "N;alpha;;;;7 # one coordinate alone moves nothing\n");
    // The same pointer shows that a known name moves the node instead of making a second one. The
    // last record leaves x empty and gives y as 7, so 30 and -4.5 from the record before it must
    // stand.
    EXPECT_EQ(Node(u"alpha"), alpha);
    EXPECT_EQ(X(alpha), 30.0);
    EXPECT_EQ(Y(alpha), -4.5);
    // A named link is made, then given new ends.
    Import("L;ab;;;a;;;b;;\n");
    void* ab = Link(u"ab");
    ASSERT_NE(ab, nullptr);
    // Both ends change at once: the origin goes from a to b and the other end from b to alpha,
    // while ab stays the same object.
    Import("L;ab;;;b;;;alpha;;\n");
    EXPECT_EQ(Link(u"ab"), ab);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, R(ab)), R(Node(u"b")));
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, R(ab)), R(alpha));
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// A space's window is placed and sized by fractions of the screen; a fraction whose product no
// integer holds places the window as if it were not given.
TEST_F(ExchangeImport, AScreenFractionPastAnyIntegerCountsAsNotGiven) {
    // Imports a space whose screen fractions are 0.5, 0.5, 0.1 and 0.1 except for the one under
    // test, and returns the x, y, width and height of its window. Fields are counted with the
    // letter S as 0, so the fractions are fields 9 to 12 and field - 9 is the index into the
    // array.
    const auto window = [](int field, const std::string& fraction) {
        std::string fields[4] = {"0.5", "0.5", "0.1", "0.1"};
        fields[field - 9] = fraction;
        std::string name(1, 'v');
        // The name holds the field and the kind of fraction, such as v9h for a huge one and v9e
        // for an empty one, so the two windows being compared belong to different spaces.
        name.append(std::to_string(field)).append(1, fraction.empty() ? 'e' : 'h');
        Import("S;" + name + ";0;10;0;10;;;;" + fields[0] + ";" + fields[1] + ";" + fields[2] +
               ";" + fields[3] + ";;;;;;;;;;;;\n");
        void* space = FGetObjectByName(F_SPACE_TYPE, text::FromUtf8(name).c_str());
        EXPECT_NE(space, nullptr) << name;
        const WindowEntry* w = FindWindowEntry(FGetWindowAssociatedWithSpace(space));
        // ASSERT_NE cannot be used in a lambda that returns a value, so a missing entry is
        // recorded here and then gives an empty vector instead of a null dereference.
        EXPECT_NE(w, nullptr) << name;
        return w != nullptr ? std::vector<int>{w->x, w->y, w->width, w->height}
                            : std::vector<int>{};
    };
    // Both signs are tried. The first value is 1e20 before it is even multiplied by the screen
    // size, while a signed 64-bit integer ends near 9.2e18. Converting a double that the integer
    // type cannot hold is undefined in C++, so the range has to be tested before the conversion.
    for (int field = 9; field <= 12; ++field) {
        for (const char* huge : {"99999999999999999999", "-1e300"})
            EXPECT_EQ(window(field, huge), window(field, "")) << field << " " << huge;
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The procedure of a window made by the host program and not by the engine. It adds nothing to the
// default handling; what counts is that the window has a known procedure, which the test compares
// before and after the import.
static win::LResult FileHostProcedure(win::Hwnd h, std::uint32_t m, win::WParam w, win::LParam l) {
    return win::DefWindowProc(h, m, w, l);
}

// A title that would name a host window by its handle stays a title when a file gives it: the
// file's space gets a window of the engine's own.
TEST_F(ExchangeImport, ATitleFromTheFileNeverAdoptsAHostWindow) {
    win::WndClass cls;
    cls.proc = &FileHostProcedure;
    cls.name = u"FileHost";
    win::RegisterClass(cls);
    const win::Hwnd host =
        win::CreateWindowEx(0, u"FileHost", u"host", win::WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0);
    ASSERT_NE(host, 0u);
    // Kept from before the import, to show afterwards that the host window still has its own
    // procedure.
    const win::WndProc own = win::GetWindowProc(host);
    // The title is X followed by the handle in decimal, exactly the spelling with which
    // FCreateWindow adopts the window further down. The only difference is that here it comes out
    // of a file.
    Import("S;taken;0;10;0;10;;X" + std::to_string(host) + ";;0.5;0.5;0.1;0.1;;;;;;;;;;;;\n");
    void* space = FGetObjectByName(F_SPACE_TYPE, u"taken");
    ASSERT_NE(space, nullptr);
    const int number = FGetWindowAssociatedWithSpace(space);
    EXPECT_EQ(FGetWindowType(number), 2087);
    EXPECT_NE(FGetWindowHandle(number), host);
    EXPECT_EQ(win::GetWindowProc(host), own);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    // The caller's own call still adopts by title.
    const std::u16string title = u"X" + text::FromUtf8(std::to_string(host));
    EXPECT_EQ(FCreateWindow(50, FTitle, title.c_str(), 0), 50);
    EXPECT_EQ(FGetWindowHandle(50), host);
    // The engine's window 50 goes first, while the host window whose handle it holds still exists.
    FDeleteWindow(50);
    win::DestroyWindow(host);
}

// The links have no name, so each record makes a new one, unlike the named link ab above. The
// third runs from b to a and must still be counted with the others, since they all join the same
// two nodes.
TEST_F(ExchangeImport, LinksBetweenTheSameNodesSpreadAroundTheFirst) {
    Import("L;;;;a;;;b;;\n"
           "L;;;;a;;;b;;\n"
           "L;;;;b;;;a;;\n"
           "L;;;;a;;;b;;\n");
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    std::vector<double> offsets;
    Record* master = nullptr;
    for (void* link : Take(FGetObjectsInNetByType(net_, F_LINK_TYPE))) {
        // The link without a reference link is the one the others are placed from. If two links
        // had none, only two offsets would be left and the comparison below would fail.
        if (FGetReferenceLink(link) == nullptr) {
            master = R(link);
            continue;
        }
        offsets.push_back(X(link));
    }
    ASSERT_NE(master, nullptr);
    // Sorting frees the comparison from the order in which the net lists its links. The offsets
    // lie 3 apart, -1.5, 1.5 and 4.5, so no two of these links share a place.
    std::sort(offsets.begin(), offsets.end());
    EXPECT_EQ(offsets, (std::vector<double>{-1.5, 1.5, 4.5}));
}

TEST_F(ExchangeImport, LinesAreNumberedWithTheSkippedOnesAndCutAtTheComment) {
    Import("\n   \n# all comment\n\t N;lead;;;1;1 # after the comment: ;;;\n"
           "N;short # ;;;1;1\n");
    EXPECT_NE(Node(u"lead"), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"FLoadExchangeFile (ligne 5) 2102"});
}

TEST_F(ExchangeImport, LongLinesAndFieldsCostBoundedMemory) {
    // A field is cut to 123 units; a line of any length is one line.
    const std::string longName(500, 'n');
    // The number is cut like the name: its first 123 digits make a value of about 1e122, which a
    // double holds, whereas all 100,000 digits would overflow. The rest of the long field must be
    // skipped up to the separator, or the 2 would not be read as y.
    Import("N;" + longName + ";;;1;1\nN;x;;;" + std::string(100000, '1') + ";2\n");
    EXPECT_NE(Node(text::FromUtf8(longName.substr(0, 123)).c_str()), nullptr);
    void* x = Node(u"x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(Y(x), 2.0);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The property starts with one entry, for 1.0. The first record adds an entry for 5.0, the second
// finds the one for 1.0 and adds none, and the third finds 5.0 again although it is spelled "5",
// because values are compared as numbers. That leaves two entries.
TEST_F(ExchangeImport, DiscreteValuesMatchEqualValuesOnly) {
    void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"G", 0);
    FCreateProperty(group, F_DISCRETE, 2, FObjectName, u"level", FDiscreteFilter, u"one", 1.0, 0);
    Import("C;level;G;5.0;five\n"
           "C;level;G;1.0;again\n"
           "C;level;G;5;;COLOR;4\n");
    void* level = FGetObjectByName(F_PROPERTY_TYPE, u"level");
    ASSERT_EQ(FGetNumberOfFilters(level), 2);
    FEventParameter v{};
    FGetDiscreteFilterAttribute(level, 2, &v, 1060);
    EXPECT_EQ(v.real, 5.0);
    int count = 0;
    FFilterGraphicEffect* effects = nullptr;
    FGetFilterGraphicEffects(level, 2, &count, &effects);
    // COLOR alone brings two effects, and they must land on the second entry, which the record
    // reached by its value without giving a name.
    EXPECT_EQ(count, 2);
    FFree(effects);
}

// The B record meets a property of the same name that is textual and so has no entries. The
// property has to become bounded without losing the 42 already stored on node a. The second record
// repeats the bounds 0 and 100 and must not add another entry.
TEST_F(ExchangeImport, ATextualPropertyBecomesBoundedWithItsValues) {
    void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"G", 0);
    void* old = FCreateProperty(group, F_TEXTUAL, 1, FObjectName, u"load", 0);
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    FInsertObjectInGroup(group, a);
    FSetPropertyValue(old, a, 42, 0);
    Import("B;load;G;0;100;all;STYLE;2\n"
           "B;load;G;0;100;again\n");
    // Looked up again by name, because the property may be another object after the change of
    // type; the pointer in old is not used from here on.
    void* load = FGetObjectByName(F_PROPERTY_TYPE, u"load");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(FGetNumberOfFilters(load), 1);
    FEventParameter v{};
    ASSERT_EQ(FGetPropertyValue(a, load, &v), 1);
    EXPECT_EQ(v.integer, 42);
}

// The N record stores 12 between two equal P records, so the second of them has to find the
// existing property and leave its value alone.
TEST_F(ExchangeImport, APropertyIsReusedOrRetypedWithItsValues) {
    Import("P;speed;FDefaultNodeGroup;INT;;;;;;\n"
           "N;a;;;1;1;speed;12\n"
           "P;speed;FDefaultNodeGroup;INT;;;;;;\n");
    FObjectList* list = FGetObjectsByName(F_PROPERTY_TYPE, u"speed");
    EXPECT_EQ(Take(list).size(), 1U);
    void* speed = FGetObjectByName(F_PROPERTY_TYPE, u"speed");
    FEventParameter v{};
    ASSERT_EQ(FGetPropertyValue(Node(u"a"), speed, &v), 1);
    EXPECT_EQ(v.integer, 12);
    // Another type replaces the property; the value goes over through its text.
    Import("P;speed;FDefaultNodeGroup;STRING;;;;;;\n");
    EXPECT_EQ(Take(FGetObjectsByName(F_PROPERTY_TYPE, u"speed")).size(), 1U);
    // The earlier pointer belongs to the property that was replaced, so it must be fetched again
    // before it is asked for a value.
    speed = FGetObjectByName(F_PROPERTY_TYPE, u"speed");
    ASSERT_EQ(FGetPropertyValue(Node(u"a"), speed, &v), 1);
    EXPECT_EQ(text::ToUtf8(v.text), "12");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// The file exists and holds a good record, so the missing node shows that a separator of 0 stops
// the call before any record is read.
TEST_F(ExchangeImport, ANullSeparatorOrAMissingFileEndsTheCall) {
    Put("import.txt", "N;a;;;1;1\n");
    FLoadExchangeFile(u"import.txt", 0, u'#', nullptr);
    EXPECT_EQ(FErrorCode, FERR_SEPARATOR);
    EXPECT_EQ(Node(u"a"), nullptr);
    FLoadExchangeFile(u"absent.txt", u';', u'#', nullptr);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_FILE);
}

TEST_F(ExchangeImport, ARecordNeedingTheCurrentNetWithoutOneIsDropped) {
    FDeleteNet(net_);
    ASSERT_EQ(FGetCurrentNet(), nullptr);
    // The first node has no net to go to, as its record names none and there is no current one.
    // The second names its own and goes through. Error 200 is logged without a line number, unlike
    // the refusals of bad records.
    Import("N;a;;;1;1\nN;b;elsewhere;;1;1\n");
    EXPECT_EQ(Errors(), std::vector<std::string>{"FLoadExchangeFile 200"});
    EXPECT_NE(Node(u"b"), nullptr);
}

// Bytes the program holds from the heap now.
std::size_t HeldBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // The fields of mallinfo2 are of type size_t, so the count does not wrap at 2 GB as the int
    // fields of mallinfo do.
    return mallinfo2().uordblks;
#endif
}

TEST_F(ExchangeImport, RefusedRecordsKeepNothing) {
    // Every way a record is refused, many times over: what stays held must not grow with the
    // count of refused lines.
    const std::string refused = "N;alpha\nX;1;2;3\nN;;;;1;1\nL;;;;a;;;;;\nM;CIRCLE;c;;;;;\n"
                                "M;FLAG;f;;;;;\nP;speed;Nobody;INT;;;;;;\n"
                                "P;speed;FDefaultNodeGroup;REAL;;;;;;\nB;band;Nobody;1;2;\n"
                                "C;v;Nobody;1;\nN;a;;;1;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p;1;p;"
                                "1;p;1;p;1;p;1;p;1;p\n";
    // The text is local to the lambda, so its storage has been given back before the bytes are
    // counted.
    auto importTimes = [&](int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += refused;
        Put("import.txt", text);
        FLoadExchangeFile(u"import.txt", u';', u'#', nullptr);
    };
    importTimes(200); // what the first import sets up once
    // Two measures are taken: live records of the store, which must match exactly, and bytes of
    // the heap, which get some slack.
    const std::size_t records = GetStoreMemory().live_records;
    const std::size_t held = HeldBytes();
    importTimes(2000); // 22,000 refused lines
    EXPECT_EQ(GetStoreMemory().live_records, records);
    // A few kilobytes of slack for buffers that grow once; 0.85 kB a line would be 18 MB.
    EXPECT_LT(HeldBytes(), held + 64 * 1024);
    // The last line of the text is the N record with too many fields, so its code is the one left
    // in FErrorCode.
    EXPECT_EQ(FErrorCode, 2102);
}

} // namespace
