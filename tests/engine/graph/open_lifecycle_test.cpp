// What an open engine holds (predefined groups and symbols), closing and reopening without
// leaks or stale handles, the current net and the default symbols the parameter file names.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "open_support.h"
#include "store/constructors.h"
#include "store/object_index.h"
#include "store/object_state.h"
#include "store/store.h"

namespace vesk::testing {
namespace {

using LifecycleTest = EngineTest;

// The items of a symbol in drawing order (the oldest first).
std::vector<Record*> Items(const Record* symbol) {
    std::vector<Record*> items;
    // Members are counted from 1, and a null result marks the end, so a symbol without items gives
    // an empty vector.
    for (int n = 1; Record* item = RecGetNthMember(R_FIGURINE_ITEM, n, symbol); ++n)
        items.push_back(item);
    return items;
}

std::vector<int> ItemCodes(const Record* symbol) {
    std::vector<int> codes;
    for (Record* item : Items(symbol))
        codes.push_back(RecGetInt(item, A_ITEM_CODE));
    return codes;
}

// Turns a null string into an empty one, since a std::u16string must not be built from null.
// Returning a string also makes the tests compare text and not pointers.
std::u16string Name(const Record* r, int attr) {
    const char16_t* s = RecGetString(r, attr);
    return s != nullptr ? s : u"";
}

// Compares the groups with a table while walking the type list in step with it, so a wrong value,
// a wrong order and a surplus group are each noticed.
TEST_F(LifecycleTest, PredefinedGroupsMatchTheirTable) {
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    struct Row {
        Record* group;
        const char16_t* name;
        int kind, priority, state, legend, arrow;
        double percent;
    };
    const int all = kStateSelectable | kStateMovable | kStateResizable;
    // The order of the rows matters: it is the creation order, and the loop below relies on it. A
    // new predefined group needs its row at the matching position.
    const Row rows[] = {
        {static_cast<Record*>(FDefaultNodeGroup), u"FDefaultNodeGroup", 12, 200, all, 1, 0, 0},
        {static_cast<Record*>(FDefaultLinkGroup), u"FDefaultLinkGroup", 13, 100, all, 1, 2046, 0},
        {static_cast<Record*>(FDefaultFlagModel), u"FDefaultFlagModel", 19, 300, all, 0, 0, 0.5},
        {GetDefaultPoleGroup(), u"VeskClasseHampesDef", 18, 50, kStateSelectable, 0, 0, 0},
        {static_cast<Record*>(FDefaultDrawingGroup), u"FDefaultDrawingGroup", 20, 0, all, 1, 0, 0},
        {GetDefaultRerouterGroup(), u"VeskClasseIndicDef", 17, 150, kStateSelectable, 0, 0, 0},
        {GetDefaultRelaterGroup(), u"VeskClasseTraitsDef", 17, 150,
         kStateSelectable | kStateMovable, 0, 0, 0},
    };
    // The type list runs newest first: the reverse of the creation order.
    Record* listed = RecFirstOfType(T_CLASSE);
    // Runs from index 6 down to 0. The index is a signed int because an unsigned one would never
    // fall below zero and the loop would not end.
    for (int i = static_cast<int>(std::size(rows)) - 1; i >= 0; --i) {
        const Row& r = rows[i];
        // The trace needs a narrow string. The names are plain ASCII, so copying one char16_t into
        // one char loses nothing.
        SCOPED_TRACE(std::string(r.name, r.name + std::char_traits<char16_t>::length(r.name)));
        ASSERT_TRUE(IsRecordOfType(T_CLASSE, r.group));
        EXPECT_EQ(listed, r.group);
        // Steps the list after the comparison. On the first pass listed is the newest group,
        // VeskClasseTraitsDef, and on the last it is FDefaultNodeGroup.
        listed = RecNextOfType(T_CLASSE, listed);
        EXPECT_EQ(Name(r.group, A_CLASSE_NOM), r.name);
        EXPECT_EQ(RecGetInt(r.group, A_CLASSE_TYPECL), r.kind);
        EXPECT_EQ(RecGetInt(r.group, A_CLASSE_PRIOR), r.priority);
        EXPECT_EQ(RecGetInt(r.group, A_CLASSE_MASQUEETAT), r.state);
        EXPECT_EQ(RecGetInt(r.group, A_CLASSE_VISILEG), r.legend);
        EXPECT_EQ(RecGetInt(r.group, A_CLASSE_TYPEFLECHE), r.arrow);
        EXPECT_DOUBLE_EQ(RecGetDouble(r.group, A_CLASSE_POURCENTARC), r.percent);
        EXPECT_EQ(RecGetInt(r.group, A_CLASSE_PREDEF), 1);
        EXPECT_EQ(RecGetInt(r.group, A_CLASSE_DETEC), 1);
        EXPECT_EQ(RecGetInt(r.group, A_CLASSE_VISIB), 1);
        EXPECT_EQ(RecGetInt(r.group, A_CLASSE_EVID), 0);
    }
    // The list ends at its head record and not at null, so after seven steps the walk must be back
    // at the head.
    EXPECT_EQ(listed, RecTypeHead(T_CLASSE)) << "exactly seven groups";
    // Without symbols named by a parameter file both symbol-bearing groups draw "NULL".
    EXPECT_EQ(GetGroupSymbol(GetDefaultNodeGroup()), GetEngineDefaultSymbol());
    EXPECT_EQ(GetGroupSymbol(GetDefaultFlagModel()), GetEngineDefaultSymbol());
}

// Checks the built-in symbols by their extents, by the codes of their items in drawing order, and
// by sample points of the records under those items.
TEST_F(LifecycleTest, DefaultAndCharacterSymbolsHaveTheirShapes) {
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    Record* null = FindSymbolByName(u"NULL");
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null, GetEngineDefaultSymbol());
    // A null or empty name asks for the default symbol and gives the same record as a search for
    // "NULL".
    EXPECT_EQ(LoadSymbol(nullptr), null);
    EXPECT_EQ(LoadSymbol(u""), null);
    EXPECT_DOUBLE_EQ(RecGetDouble(null, A_FIGURINE_XMIN), -0.1);
    EXPECT_DOUBLE_EQ(RecGetDouble(null, A_FIGURINE_YMAX), 0.1);
    Record* contour = RecFirstMember(R_FIGURINE_CTCL, null);
    ASSERT_NE(contour, nullptr);
    ASSERT_EQ(contour->tag, T_CTCL);
    EXPECT_DOUBLE_EQ(RecGetDouble(contour, A_CTCL_X2), 0.1);
    EXPECT_DOUBLE_EQ(RecGetDouble(contour, A_CTCL_Y2), 0.1);
    // The default symbol consists of its contour alone. The contour hangs on a relation of its own
    // and is not counted as an item.
    EXPECT_TRUE(Items(null).empty());

    // Takes both ends of the code range and one letter. The name is "#" and the decimal code, as
    // in "#65".
    for (int code : {0, 65, 255}) {
        std::u16string name(u"#");
        name.append(text::FromUtf8(std::to_string(code)));
        Record* symbol = FindSymbolByName(name);
        ASSERT_NE(symbol, nullptr) << code;
        EXPECT_DOUBLE_EQ(RecGetDouble(symbol, A_FIGURINE_XMIN), -0.4);
        EXPECT_DOUBLE_EQ(RecGetDouble(symbol, A_FIGURINE_YMAX), 0.4);
        // Six items come first and then eight with code 901. The indexes used below depend on this
        // order: 5 is the text item, and 6 to 13 are the ports.
        EXPECT_EQ(ItemCodes(symbol), (std::vector<int>{651, 654, 655, 656, 658, 516, 901, 901, 901,
                                                       901, 901, 901, 901, 901}));
        const std::vector<Record*> items = Items(symbol);
        Record* text = RecFirstMember(R_ITEM_TEXTE, items[5]);
        // Code 0 gives an empty text, because a string that starts with the terminator has no
        // length. Code 65 gives "A".
        const std::u16string expected =
            code == 0 ? u"" : std::u16string(1, static_cast<char16_t>(code));
        EXPECT_EQ(Name(text, A_TEXTE_MEMO), expected) << code;
        // The ports go round a square from (-0.8, 0.8), alternating corners and middles of sides.
        // They lie at twice the symbol's own extent of 0.4.
        const double ports[8][2] = {{-0.8, 0.8}, {0, 0.8},  {0.8, 0.8},   {0.8, 0},
                                    {0.8, -0.8}, {0, -0.8}, {-0.8, -0.8}, {-0.8, 0}};
        for (int i = 0; i < 8; ++i) {
            Record* port = RecFirstMember(R_ITEM_PTATT, items[6 + static_cast<std::size_t>(i)]);
            EXPECT_DOUBLE_EQ(RecGetDouble(port, A_PTATT_X), ports[i][0]);
            EXPECT_DOUBLE_EQ(RecGetDouble(port, A_PTATT_Y), ports[i][1]);
        }
    }
    EXPECT_EQ(FindSymbolByName(u"#256"), nullptr);

    Record* arrow = FindSymbolByName(u"VeskArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_DOUBLE_EQ(RecGetDouble(arrow, A_FIGURINE_XMIN), -0.55);
    EXPECT_DOUBLE_EQ(RecGetDouble(arrow, A_FIGURINE_XMAX), 0.55);
    EXPECT_DOUBLE_EQ(RecGetDouble(arrow, A_FIGURINE_YMIN), -0.75);
    EXPECT_DOUBLE_EQ(RecGetDouble(arrow, A_FIGURINE_YMAX), 0.9);
    EXPECT_EQ(ItemCodes(arrow), (std::vector<int>{662, 663, 519, 642, 644, 643, 513}));
    // Index 2 is the item with code 519, which carries the polygon; index 6, with code 513,
    // carries the polyline.
    Record* polygon = RecFirstMember(R_ITEM_POLYGONE, Items(arrow)[2]);
    EXPECT_EQ(RecGetInt(polygon, A_POLYGONE_NBPOINT), 7);
    // The fifth of the seven points is the tip. Its 0.9 equals the upper bound of the symbol
    // checked above, so the two must change together.
    Record* tip = RecGetNthMember(R_POLYGONE_PTPG, 5, polygon);
    EXPECT_DOUBLE_EQ(RecGetDouble(tip, A_PTPG_Y), 0.9);
    Record* polyline = RecFirstMember(R_ITEM_POLYLINE, Items(arrow)[6]);
    EXPECT_EQ(RecGetInt(polyline, A_POLYLINE_NBPOINT), 8);
    Record* last = RecGetNthMember(R_POLYLINE_PTPL, 8, polyline);
    EXPECT_DOUBLE_EQ(RecGetDouble(last, A_PTPL_X), -0.15);
    EXPECT_DOUBLE_EQ(RecGetDouble(last, A_PTPL_Y), -0.75);
}

// A net with two named, numbered nodes and a link, a user group and a user symbol: what a
// session adds to the store, for the close to take away.
struct Session {
    Record* net;
    Record* node;
    Record* link;
    Record* group;
};

// Builds the records by hand in the order they depend on each other: the net, then an OBJAPP in
// it, then the node or link made from that OBJAPP. Names and numbers are set on the OBJAPP, not on
// the node or link.
Session Populate() {
    Session s{};
    s.net = RecCreateRESEAU();
    Record* a = RecCreateOBJAPP(s.net);
    s.node = RecCreateNOEUD(a);
    RecSetInt(a, A_OBJAPP_TYPEAPP, T_NOEUD);
    SetNodeName(a, u"A");
    SetNodeNumber(a, 7);
    Record* b = RecCreateOBJAPP(s.net);
    Record* nodeB = RecCreateNOEUD(b);
    SetNodeName(b, u"B");
    Record* l = RecCreateOBJAPP(s.net);
    s.link = RecCreateARC(l);
    // The link becomes a member of both nodes, through one relation for its origin and another for
    // its other end. The close therefore meets a record that is reachable from two owners.
    RecInsertMember(R_NOEUD_ARC_ORIG, s.node, s.link);
    RecInsertMember(R_NOEUD_ARC_EXT, nodeB, s.link);
    RecInsertMember(R_ARC_POINTARC, s.link, RecCreatePOINTARC());
    // Names and numbers on the nodes and the link put entries into the name and number indexes,
    // which gives the check for empty indexes after the close something to prove.
    SetLinkName(l, u"L");
    SetLinkNumber(l, 3);
    s.group = RecCreateCLASSE();
    // This symbol has no field in Session; the test looks for it by name after the reopen.
    CreateNamedSymbol(u"user");
    return s;
}

// Fills an open engine, closes it and checks that records, globals and index entries are gone,
// then reopens it and compares the record count with that of the first open.
TEST_F(LifecycleTest, CloseAndReopenTwiceLeaksNothingAndLeavesNoHandleValid) {
    ASSERT_EQ(Live(), 0U);
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    const std::size_t baseline = Live();
    // A lower bound, not an exact count: 257 symbols with at least one further record each make
    // 514, and groups, space and legend come on top.
    EXPECT_GT(baseline, 257U * 2) << "groups, 257 symbols with their items, space, legend";

    // The second round starts from the engine the first one reopened, so it also covers what a
    // reopen might leave different from a first open.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Session s = Populate();
        // The handles are copied while the engine is open, since the close sets the globals to
        // null and the old addresses could not be asked for afterwards.
        void* node_group = FDefaultNodeGroup;
        Record* null_symbol = GetEngineDefaultSymbol();
        Record* space = GetDefaultSpace();
        FSetCurrentNet(s.net);
        ASSERT_EQ(FGetCurrentNet(), s.net);

        FCloseVesk();
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_FALSE(IsEngineOpen());
        EXPECT_EQ(Live(), 0U) << "close releases every record";
        // The old pointers are used here as addresses to look up and are not read through. A
        // registered type of 0 means that no live record has this address.
        for (const void* stale :
             {static_cast<void*>(s.net), static_cast<void*>(s.node), static_cast<void*>(s.link),
              static_cast<void*>(s.group), node_group, static_cast<void*>(null_symbol),
              static_cast<void*>(space)})
            EXPECT_EQ(RecRegisteredType(stale), 0);
        EXPECT_EQ(FDefaultNodeGroup, nullptr);
        EXPECT_EQ(FDefaultLinkGroup, nullptr);
        EXPECT_EQ(FDefaultDrawingGroup, nullptr);
        EXPECT_EQ(FDefaultFlagModel, nullptr);
        EXPECT_EQ(GetCurrentNet(), nullptr);
        EXPECT_EQ(GetDefaultSpace(), nullptr);
        for (ObjectIndex index :
             {ObjectIndex::NodeName, ObjectIndex::NodeNumber, ObjectIndex::LinkName,
              ObjectIndex::LinkNumber, ObjectIndex::GroupName})
            EXPECT_EQ(GetObjectIndexStats(index).entries, 0U);

        ASSERT_EQ(FOpenVesk(nullptr), 610);
        EXPECT_EQ(Live(), baseline) << "a reopen makes exactly one fresh set";
        EXPECT_EQ(FindNameEntry(ObjectIndex::NodeName, u"A"), nullptr);
        EXPECT_EQ(FindSymbolByName(u"user"), nullptr);
        EXPECT_EQ(FGetCurrentNet(), nullptr);
        // An old net handle is refused, not used.
        if (RecRegisteredType(s.net) == 0) {
            // Reached only if no record of the reopened engine has been placed at the old address.
            // If one has, the old pointer names a live record again and says nothing about stale
            // handles.
            FSetCurrentNet(s.net);
            EXPECT_EQ(FErrorCode, 201);
        }
    }
}

// With checks off a close of a closed engine still runs: it releases nothing twice but turns
// checking and the journal back on.
TEST_F(LifecycleTest, CloseOfAClosedEngineReleasesNothingTwiceAndRestoresTheFlags) {
    FCloseVesk();
    EXPECT_EQ(FErrorCode, 10);

    ASSERT_EQ(FOpenVesk(nullptr), 610);
    FCloseVesk();
    // Counted after the first close, so the unchecked second close can be compared with it.
    const std::size_t live = Live();
    // Two pairs, argument checking to 0 and journal recording to 0, followed by the 0 that ends
    // the list.
    FSetVeskDefault(FErrorTesting, 0, FLogRecording, 0, 0);
    // Cleared by hand, so the 0 after the close shows that the unchecked close reported nothing,
    // unlike the first one, which gave 10.
    FErrorCode = 0;
    FCloseVesk();
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_FALSE(IsEngineOpen());
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(GetJournalRecording(), 1);
    // A value that differs from both 0 and 10, so the 10 below must have been set by
    // FGetCurrentNet.
    FErrorCode = 55;
    EXPECT_EQ(FGetCurrentNet(), nullptr);
    EXPECT_EQ(FErrorCode, 10) << "checking is on again";
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    EXPECT_EQ(GetArgumentChecking(), 1);
}

TEST_F(LifecycleTest, CurrentNetIsSetOnlyToALiveNet) {
    EXPECT_EQ(FGetCurrentNet(), nullptr);
    EXPECT_EQ(FErrorCode, 10);
    // A null net gives 10 here but 201 on an open engine: the open state is tested before the
    // argument.
    FSetCurrentNet(nullptr);
    EXPECT_EQ(FErrorCode, 10);

    ASSERT_EQ(FOpenVesk(nullptr), 610);
    Record* net = RecCreateRESEAU();
    FSetCurrentNet(net);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FGetCurrentNet(), net);
    // One null and two live records of other types, so being registered is not enough; the record
    // must be a net.
    for (void* wrong :
         {static_cast<void*>(nullptr), FDefaultNodeGroup, static_cast<void*>(GetDefaultSpace())}) {
        FSetCurrentNet(wrong);
        EXPECT_EQ(FErrorCode, 201);
        EXPECT_EQ(FGetCurrentNet(), net) << "a refused net changes nothing";
    }
    // A net being deleted may still be made current.
    SetBeingDeleted(net, 1);
    // A second net makes the change visible: setting the first one again would leave the current
    // net as it was.
    Record* other = RecCreateRESEAU();
    SetBeingDeleted(other, 1);
    FSetCurrentNet(other);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(FGetCurrentNet(), other);
}

// The symbols are named in the parameter file but loaded once the open has an error file to report
// to. Both loads fail in different ways, and the open still succeeds.
TEST_F(LifecycleTest, ParameterFileNamesTheDefaultSymbols) {
    fs::create_directories("sym");
    // The symbol is named "box" and found as box.CGM, so the upper-case extension is tried too.
    // For a symbol found under neither, the log names the lower-case file.
    Put("sym/box.CGM", "no CGM file");
    Put("vesk.par", "FVERSION 610\nFSymbolPath \"sym\"\nFErrorFile \"vesk.log\"\n"
                    "FLogFile \"vesk.log\"\n"
                    "FDefaultNodeSymbol \"missing\"\n"
                    "FDefaultFlagModel \"box\" 2.00 90.0 0.25\n");
    ASSERT_EQ(FOpenVesk(u"vesk.par"), 610);
    // Both fall back on "NULL"; the failures are reported now that the error file is open.
    EXPECT_EQ(GetGroupSymbol(GetDefaultNodeGroup()), GetEngineDefaultSymbol());
    EXPECT_EQ(GetGroupSymbol(GetDefaultFlagModel()), GetEngineDefaultSymbol());
    Record* model = GetDefaultFlagModel();
    // The model line gives distance 2.00, angle 90.0 and fraction 0.25. The offset is 2 times the
    // cosine and sine of 90 degrees, thus (0, 2). The tolerance is needed because the cosine of a
    // rounded right angle is not exactly zero.
    EXPECT_NEAR(RecGetDouble(model, A_CLASSE_DELTAX), 0.0, 1e-12);
    EXPECT_NEAR(RecGetDouble(model, A_CLASSE_DELTAY), 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(RecGetDouble(model, A_CLASSE_POURCENTARC), 0.25);
    // The log is read after the close, when the engine has finished with the file.
    FCloseVesk();
    std::ifstream in("vesk.log", std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string ascii;
    // The log is UTF-16LE: skipping the two bytes of the mark and then taking every second byte
    // keeps the low halves, which are the ASCII characters.
    for (std::size_t i = 2; i < log.size(); i += 2)
        ascii.push_back(log[i]);
    EXPECT_NE(ascii.find("sym/missing.cgm\t1\tCGM file cannot be opened"), std::string::npos)
        << ascii;
    EXPECT_NE(ascii.find("sym/box.CGM : CGM file not valid"), std::string::npos) << ascii;
}

TEST_F(LifecycleTest, SymbolNamesNeverLeaveTheSymbolFolder) {
    fs::create_directories("sym/sub");
    Put("sym/sub/part.cgm", "x");
    // This file does exist next to the symbol folder, so "../outside" would find it if names could
    // leave the folder. The result would then be 2, not valid, in place of the expected 1.
    Put("outside.CGM", "x");
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    FSetVeskDefault(FSymbolPath, u"sym", 0);
    ASSERT_EQ(DefaultString(FSymbolPath), u"sym");
    struct Case {
        const char16_t* name;
        int error;
    };
    // A file that is no CGM file is not valid (2); a name that is not found, or that would
    // leave the folder, opens nothing (1). Either way the default symbol comes back.
    for (const Case& c : {Case{u"sub\\part", 2}, Case{u"sub/part", 2}, Case{u"../outside", 1},
                          Case{u"/etc/passwd", 1}, Case{u"nothing", 1}}) {
        // Reset for each name, so the code compared below comes from this load and not from the
        // one before.
        FErrorCode = 0;
        EXPECT_EQ(LoadSymbol(c.name), GetEngineDefaultSymbol());
        EXPECT_EQ(FErrorCode, c.error)
            << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    }
    FErrorCode = 0;
    EXPECT_EQ(LoadSymbol(u"#65"), FindSymbolByName(u"#65")) << "a symbol in memory is not read";
    EXPECT_EQ(FErrorCode, 0);
    // With checks off a missing file is not reported.
    SetArgumentChecking(0);
    // The fallback to the default symbol does not depend on checking; just the report does.
    EXPECT_EQ(LoadSymbol(u"nothing"), GetEngineDefaultSymbol());
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(LifecycleTest, FreeReleasesWhatTheEngineAllocated) {
    // Freeing null must do nothing, as with free.
    FFree(nullptr);
    FFree(std::malloc(16)); // the sanitizer catches a mismatched allocator
}

} // namespace
} // namespace vesk::testing
