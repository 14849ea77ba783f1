// A link's symbol is made when something first needs it. Until then its graphic holds only the
// box and point count the symbol would give it, and no symbol records at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "display/interaction/graphic_index.h"
#include "display/render/graphic_object.h"
#include "display/render/link_graphics.h"
#include "display/render/link_positions.h"
#include "edit_delete_support.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_symbol.h"
#include "graph/open/predefined.h"
#include "platform/text/utf.h"
#include "store/type_list.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

class OwedSymbolTest : public EditTest {
  protected:
    static Record* Master(void* link) { return FindObjectGraphic(Common(link), GetDefaultSpace()); }

    static int SymbolRecords() {
        int n = 0;
        for (Record* s = RecFirstOfType(T_FIGURINE); s != nullptr && s != RecTypeHead(T_FIGURINE);
             s = RecNextOfType(T_FIGURINE, s))
            ++n;
        return n;
    }

    // Every int and double field of the record, as text.
    static void Dump(const Record* r, std::string& out) {
        out += std::to_string(r->tag) + "(";
        const TypeInfo& t = g_types[r->tag];
        for (int a = t.first_attribute; a < t.first_attribute + t.attribute_count; ++a) {
            if (g_attributes[a].kind == kInt) out += std::to_string(RecGetInt(r, a)) + " ";
            if (g_attributes[a].kind == kDouble) out += std::to_string(RecGetDouble(r, a)) + " ";
        }
        out += ")";
    }
    // The graphic's box and point count, then its symbol's items with their parts and points.
    static std::string Shape(Record* g) {
        std::string out;
        Dump(g, out);
        Record* s = BuiltGraphicSymbol(g);
        if (s == nullptr) return out + " no symbol";
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, s); i != nullptr && i != s;
             i = RecPrevMember(R_FIGURINE_ITEM, i)) {
            out += "\n";
            Dump(i, out);
            Record* part = GetItemRecord(i);
            if (part == nullptr) continue;
            Dump(part, out);
            const int rel = part->tag == T_POLYLINE   ? R_POLYLINE_PTPL
                            : part->tag == T_POLYGONE ? R_POLYGONE_PTPG
                                                      : -1;
            if (rel < 0) continue;
            for (Record* q = RecLastMember(rel, part); q != nullptr && q != part;
                 q = RecPrevMember(rel, q))
                Dump(q, out);
        }
        return out;
    }
    // The symbol built as creation used to build it: at once, from the link as it stands.
    static std::string EagerShape(void* link) {
        Record* g = Master(link);
        if (Record* s = BuiltGraphicSymbol(g)) RecDeleteFIGURINE(s);
        BuildLinkSymbol(R(link), nullptr, nullptr, g);
        return Shape(g);
    }

    static std::string Raw(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(OwedSymbolTest, ANewLinkHasNoSymbolRecordsButTheBoxItsSymbolGives) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(40.0, 10.0, 0);
    const int before = SymbolRecords();
    std::vector<void*> links = {
        FCreateLink(FOriginNode, a, FExtremityNode, b, 0),
        FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 10.0, 30.0, FLinkPoint, 20.0,
                    -5.0, FSegmentVisibility, 0, FArrowMode, F_ENDPOINTS, 0),
        FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, -1, FArrowMode,
                    F_EXTREMITY, 0),
        FCreateLink(FOriginNode, a, FLinkPoint, 5.0, 5.0, 0), // one loose end
        FCreateLink(FLinkPoint, 7.0, 8.0, 0),                 // no end at all
    };
    // A parallel link takes its points from the link it follows.
    links.push_back(FCreateParallelLink(links[1], 0.0, 2.0, 0));
    EXPECT_EQ(SymbolRecords(), before);
    for (void* link : links) {
        ASSERT_NE(link, nullptr);
        Record* g = Master(link);
        EXPECT_TRUE(IsLinkSymbolPending(g));
        const std::string owed = Shape(g);
        ASSERT_NE(GraphicSymbol(g), nullptr);
        EXPECT_FALSE(IsLinkSymbolPending(g));
        const std::string built = Shape(g);
        // Building changes neither the box nor the point count, and gives what an eager build
        // of the same link gives.
        EXPECT_EQ(built.substr(0, built.find('\n')), owed.substr(0, owed.find(" no symbol")));
        EXPECT_EQ(built, EagerShape(link));
    }
}

TEST_F(OwedSymbolTest, AnEditBeforeFirstNeedMovesTheBoxAndTheSymbolFollowsTheLinkAsItStands) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(40.0, 0.0, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 20.0, 10.0, FArrowMode,
                             F_EXTREMITY, 0);
    const int before = SymbolRecords();
    FMoveNode(b, 10.0, 30.0, 2059, 0);
    FAddLinkPoint(link, 2, FLinkPoint, 45.0, 25.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    Record* g = Master(link);
    EXPECT_TRUE(IsLinkSymbolPending(g));
    EXPECT_EQ(SymbolRecords(), before);
    // The box waits for its first reader too.
    EXPECT_TRUE(IsLinkShapeOwed(g));
    SettleGraphicShape(g);
    EXPECT_FALSE(IsLinkShapeOwed(g));
    EXPECT_EQ(RecGetDouble(g, A_OBJGRAPH_YMAX), 30.0);
    EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_NBPOINTS), 4);
    const std::string owed = Shape(g);
    GraphicSymbol(g);
    const std::string built = Shape(g);
    EXPECT_EQ(built.substr(0, built.find('\n')), owed.substr(0, owed.find(" no symbol")));
    EXPECT_EQ(built, EagerShape(link));
}

TEST_F(OwedSymbolTest, ASpaceRescaledBeforeFirstNeedLeavesTheSymbolAsCreationWouldHave) {
    // Arrow sizes follow the space's zoom and precision, clipping its symbol size: a symbol
    // built at creation keeps them until the link is rebuilt.
    FSetVeskDefault(FSymbolClipping, 1, 0);
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(40.0, 0.0, 0);
    const int attrs[] = {A_ESPACE_ZOOMP, A_ESPACE_PRECISION, A_ESPACE_TAILLEFIG};
    for (int attr : attrs) {
        void* eager = FCreateLink(FOriginNode, a, FExtremityNode, b, FArrowMode, F_ENDPOINTS, 0);
        void* owed = FCreateLink(FOriginNode, a, FExtremityNode, b, FArrowMode, F_ENDPOINTS, 0);
        GraphicSymbol(Master(eager));
        Record* space = GetDefaultSpace();
        const double was = RecGetDouble(space, attr);
        RecSetDouble(space, attr, 3 * was);
        GraphicSymbol(Master(owed));
        const std::string e = Shape(Master(eager));
        const std::string o = Shape(Master(owed));
        EXPECT_EQ(o.substr(o.find('\n')), e.substr(e.find('\n'))) << attr;
        RecSetDouble(space, attr, was);
    }
}

// A rescale builds first only the owed symbols that the scale shapes; the others stay owed (a
// fit before the first display then builds none) and come out as if built before it. A change
// of clipping may reshape any symbol: it builds them all.
TEST_F(OwedSymbolTest, ARescaleBuildsOnlyTheOwedSymbolsTheScaleShapes) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(40.0, 10.0, 0);
    ASSERT_NE(FCreatePort(b, 1, 2027, FXYPosition, 3.0, 4.0, 0), nullptr);
    struct Case {
        const char* what;
        bool shaped;
        void* (*make)(void* a, void* b);
    };
    const Case cases[] = {
        {"plain", false,
         [](void* a, void* b) { return FCreateLink(FOriginNode, a, FExtremityNode, b, 0); }},
        {"with points", false,
         [](void* a, void* b) {
             return FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 10.0, 30.0, 0);
         }},
        {"one loose end", false,
         [](void* a, void*) { return FCreateLink(FOriginNode, a, FLinkPoint, 5.0, 5.0, 0); }},
        {"arrows", true,
         [](void* a, void* b) {
             return FCreateLink(FOriginNode, a, FExtremityNode, b, FArrowMode, F_EXTREMITY, 0);
         }},
        {"a port", true,
         [](void* a, void* b) {
             return FCreateLink(FOriginNode, a, FExtremityNode, b, FExtremityPortNumber, 1, 0);
         }},
        {"parallel", true,
         [](void* a, void* b) {
             void* followed = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
             GraphicSymbol(Master(followed));
             return FCreateParallelLink(followed, 0.0, 2.0, 0);
         }},
    };
    const int attrs[] = {A_ESPACE_ZOOMP, A_ESPACE_PRECISION, A_ESPACE_TAILLEFIG};
    for (const Case& c : cases)
        for (int attr : attrs) {
            SCOPED_TRACE(::testing::Message() << c.what << ", attribute " << attr);
            void* early = c.make(a, b);
            void* owed = c.make(a, b);
            ASSERT_NE(owed, nullptr);
            GraphicSymbol(Master(early));
            Record* space = GetDefaultSpace();
            const double was = RecGetDouble(space, attr);
            RecSetDouble(space, attr, 3 * was);
            EXPECT_EQ(IsLinkSymbolPending(Master(owed)), !c.shaped);
            GraphicSymbol(Master(owed));
            const std::string e = Shape(Master(early));
            const std::string o = Shape(Master(owed));
            EXPECT_EQ(o.substr(o.find('\n')), e.substr(e.find('\n')));
            RecSetDouble(space, attr, was);
        }
    // Clipping switched on: a plain link owed before is built as it was, unclipped.
    void* early = cases[0].make(a, b);
    void* owed = cases[0].make(a, b);
    GraphicSymbol(Master(early));
    FSetVeskDefault(FSymbolClipping, 1, 0);
    EXPECT_FALSE(IsLinkSymbolPending(Master(owed)));
    const std::string e = Shape(Master(early));
    const std::string o = Shape(Master(owed));
    EXPECT_EQ(o.substr(o.find('\n')), e.substr(e.find('\n')));
    FSetVeskDefault(FSymbolClipping, 0, 0);
}

TEST_F(OwedSymbolTest, QueriesAnswerWhatTheBuiltSymbolWouldWithoutBuildingIt) {
    for (const int clipping : {0, 1}) {
        FSetVeskDefault(FSymbolClipping, clipping, 0);
        void* a = FCreateNode(0.0, 0.0, 0);
        void* b = FCreateNode(40.0, 10.0, 0);
        std::vector<void*> links = {
            FCreateLink(FOriginNode, a, FExtremityNode, b, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 10.0, 30.0, FLinkPoint, 20.0,
                        -5.0, FSegmentVisibility, 0, FArrowMode, F_ENDPOINTS, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, -1, 0),
            FCreateLink(FOriginNode, a, FLinkPoint, 5.0, 5.0, 0), // one loose end
            FCreateLink(FLinkPoint, 7.0, 8.0, 0),                 // no end at all
            FCreateLink(FLinkPoint, 7.0, 8.0, FLinkPoint, 9.0, 1.0, 0),
        };
        links.push_back(FCreateParallelLink(links[1], 0.0, 2.0, 0));
        // Every end and point number the queries take, the invalid ones included.
        const auto answers = [](void* link) {
            std::vector<double> out;
            double p[2];
            for (const int end : {int{F_ORIGIN}, int{F_EXTREMITY}, 0}) {
                p[0] = p[1] = -1;
                out.push_back(FGetLinkEndpointXY(GetDefaultSpace(), link, end, p));
                out.insert(out.end(), {p[0], p[1]});
            }
            for (int n = -1; n <= FGetNumberOfLinkPoints(link) + 1; ++n) {
                p[0] = p[1] = -1;
                out.push_back(FGetLinkPointXY(GetDefaultSpace(), link, n, p));
                out.insert(out.end(), {p[0], p[1]});
            }
            return out;
        };
        for (std::size_t i = 0; i < links.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "clipping " << clipping << ", link " << i);
            ASSERT_NE(links[i], nullptr);
            Record* g = Master(links[i]);
            ASSERT_TRUE(IsLinkSymbolPending(g));
            const std::vector<double> owed = answers(links[i]);
            EXPECT_TRUE(IsLinkSymbolPending(g));
            ASSERT_NE(GraphicSymbol(g), nullptr);
            EXPECT_EQ(answers(links[i]), owed);
        }
    }
}

// Moves and bends leave the box and point count of a link whose symbol is owed to be traced
// when first read. Whoever reads first, an export, the display's index or the symbol's build,
// gets what tracing at once gives.
TEST_F(OwedSymbolTest, AnOwedBoxReadsAsTracingAtOnceWouldHaveMadeIt) {
    const auto box = [](Record* g) {
        return std::vector<double>{
            RecGetDouble(g, A_OBJGRAPH_XMIN), RecGetDouble(g, A_OBJGRAPH_XMAX),
            RecGetDouble(g, A_OBJGRAPH_YMIN), RecGetDouble(g, A_OBJGRAPH_YMAX),
            double(RecGetInt(g, A_OBJGRAPH_NBPOINTS))};
    };
    const auto exported = [](void* link) {
        FObjectList* one = FCreateList();
        FInsertObjectInList(link, one, 0);
        std::vector<double> b(4, 0.0);
        FGetObjectsBoundingBox(GetDefaultSpace(), one, &b[0], &b[1], &b[2], &b[3]);
        FDeleteList(one);
        return b;
    };
    for (const int clipping : {0, 1}) {
        FSetVeskDefault(FSymbolClipping, clipping, 0);
        void* a = FCreateNode(0.0, 0.0, 0);
        void* b = FCreateNode(40.0, 10.0, 0);
        ASSERT_NE(FCreatePort(b, 1, 2027, FXYPosition, 3.0, 4.0, 0), nullptr);
        std::vector<void*> links = {
            FCreateLink(FOriginNode, a, FExtremityNode, b, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 10.0, 30.0, FLinkPoint, 20.0,
                        -5.0, FSegmentVisibility, 0, FArrowMode, F_ENDPOINTS, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, -1,
                        FExtremityPortNumber, 1, 0),
            FCreateLink(FOriginNode, b, FLinkPoint, 5.0, 5.0, 0), // one loose end
        };
        // A parallel link takes its points from the link it follows as it is traced: its box is
        // traced at once.
        links.push_back(FCreateParallelLink(links[1], 0.0, 2.0, 0));
        // Far from where the links were, so that an index left with the old boxes misses them.
        FMoveNode(a, 1000.0, 900.0, 2059, 0);
        FMoveNode(b, 1050.0, 940.0, 2059, FMoveMode, F_ABSOLUTE, 0);
        FAddLinkPoint(links[0], 1, FLinkPoint, 1020.0, 960.0, FLinkPoint, 1030.0, 890.0, 0);
        ASSERT_EQ(FErrorCode, 0);
        for (std::size_t i = 0; i < links.size(); ++i) {
            ASSERT_NE(links[i], nullptr);
            EXPECT_EQ(IsLinkShapeOwed(Master(links[i])), i + 1 < links.size()) << i;
            EXPECT_TRUE(IsLinkSymbolPending(Master(links[i]))) << i;
        }
        // The index finds every link where it is now, tracing those owed.
        std::vector<Record*> near;
        CollectGraphicsInBox(GetDefaultSpace(), {990.0, 1060.0, 880.0, 970.0}, near);
        for (std::size_t i = 0; i < links.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "clipping " << clipping << ", link " << i);
            Record* g = Master(links[i]);
            EXPECT_NE(std::ranges::find(near, g), near.end());
            EXPECT_FALSE(IsLinkShapeOwed(g));
            const std::vector<double> settled = box(g);
            const std::vector<double> asked = exported(links[i]);
            EXPECT_EQ(asked, std::vector<double>(settled.begin(), settled.begin() + 4));
            DeferLinkSymbol(R(links[i]), g); // the trace a rebuild made at once
            EXPECT_EQ(box(g), settled);
        }
        // Read first by the symbol's build, and through the export alone.
        FMoveNode(b, 1060.0, 930.0, 2059, FMoveMode, F_ABSOLUTE, 0);
        Record* g = Master(links[1]);
        ASSERT_TRUE(IsLinkShapeOwed(g));
        ASSERT_NE(GraphicSymbol(g), nullptr);
        EXPECT_FALSE(IsLinkShapeOwed(g));
        const std::string built = Shape(g);
        EXPECT_EQ(built, EagerShape(links[1]));
        g = Master(links[2]);
        ASSERT_TRUE(IsLinkShapeOwed(g));
        const std::vector<double> asked = exported(links[2]);
        EXPECT_FALSE(IsLinkShapeOwed(g));
        const std::vector<double> settled = box(g);
        EXPECT_EQ(asked, std::vector<double>(settled.begin(), settled.begin() + 4));
        DeferLinkSymbol(R(links[2]), g);
        EXPECT_EQ(box(g), settled);
    }
}

// A value label on a link is placed beside the middle segment the link's symbol would have,
// without building the symbol: what the getters answer, and what is saved, are the same as when
// the symbol is built first.
TEST_F(OwedSymbolTest, ValueLabelsOnLinksArePlacedAsTheBuiltSymbolPlacesThem) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vesk_owed_labels_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto save = [&](const std::string& stem) {
        const std::u16string text = text::FromUtf8((dir / stem).string());
        FSaveBinaryNet(net_, text.c_str(), 0);
        EXPECT_EQ(FErrorCode, 0) << stem;
        return Raw((dir / stem).string());
    };
    void* property = FCreateProperty(FDefaultLinkGroup, F_TEXTUAL, 1, 0);
    ASSERT_NE(property, nullptr);
    RecSetInt(R(property), A_VARAPP_TEXTE, F_PROPERTY_VALUE);
    for (const int clipping : {0, 1}) {
        FSetVeskDefault(FSymbolClipping, clipping, 0);
        void* a = FCreateNode(0.0, 0.0, 0);
        void* b = FCreateNode(40.0, 10.0, 0);
        std::vector<void*> links = {
            FCreateLink(FOriginNode, a, FExtremityNode, b, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 30.0, 30.0, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 10.0, 30.0, FLinkPoint, 20.0,
                        -5.0, FSegmentVisibility, 0, FArrowMode, F_ENDPOINTS, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 5.0, 20.0, FLinkPoint, 15.0,
                        25.0, FLinkPoint, 35.0, 25.0, 0),
            FCreateLink(FOriginNode, a, FExtremityNode, b, FOriginPortNumber, -1, 0),
            FCreateLink(FOriginNode, a, FLinkPoint, 5.0, 5.0, 0), // one loose end
            FCreateLink(FLinkPoint, 7.0, 8.0, 0),                 // no end at all
            FCreateLink(FLinkPoint, 7.0, 8.0, FLinkPoint, 9.0, 1.0, 0),
        };
        links.push_back(FCreateParallelLink(links[2], 0.0, 2.0, 0));
        const auto labelAt = [&](void* link) {
            std::vector<double> p(2, -1.0);
            EXPECT_EQ(FGetLabelXY(GetDefaultSpace(), link, property, p.data()), 1);
            return p;
        };
        std::vector<std::vector<double>> owed;
        for (std::size_t i = 0; i < links.size(); ++i) {
            ASSERT_NE(links[i], nullptr) << i;
            ASSERT_TRUE(IsLinkSymbolPending(Master(links[i]))) << i;
            FSetPropertyValue(property, links[i], static_cast<int>(i));
            ASSERT_EQ(FErrorCode, 0) << i;
            owed.push_back(labelAt(links[i]));
        }
        const std::string saved = save("owed" + std::to_string(clipping));
        EXPECT_FALSE(saved.empty());
        for (std::size_t i = 0; i < links.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "clipping " << clipping << ", link " << i);
            Record* g = Master(links[i]);
            EXPECT_TRUE(IsLinkSymbolPending(g));
            const Segment fromPath = GetMiddleSegment(g);
            EXPECT_TRUE(IsLinkSymbolPending(g));
            ASSERT_NE(GraphicSymbol(g), nullptr);
            const Segment fromSymbol = GetMiddleSegment(g);
            EXPECT_EQ(fromPath.a.x, fromSymbol.a.x);
            EXPECT_EQ(fromPath.a.y, fromSymbol.a.y);
            EXPECT_EQ(fromPath.b.x, fromSymbol.b.x);
            EXPECT_EQ(fromPath.b.y, fromSymbol.b.y);
            // Placed again from the built symbol, each label stays where it was.
            ForEachMember(R_OBJGRAPH_TEXTEGRAPH, g, [](Record* label) { PlaceLabelText(label); });
            EXPECT_EQ(labelAt(links[i]), owed[i]);
        }
        EXPECT_EQ(save("built" + std::to_string(clipping)), saved);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(OwedSymbolTest, LinksNeverBuiltAreDeletedDuplicatedAndSavedAlike) {
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(30.0, 20.0, FObjectName, u"b", 0);
    const int before = SymbolRecords();
    void* gone = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* kept = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, 10.0, 15.0, FObjectName,
                             u"ab", FArrowMode, F_ENDPOINTS, 0);
    FDeleteLink(gone);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(SymbolRecords(), before);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vesk_owed_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto save = [&](const std::string& stem) {
        const std::u16string text = text::FromUtf8((dir / stem).string());
        FSaveNet(net_, text.c_str(), 0);
        FSaveBinaryNet(net_, (text + u".bin").c_str(), 0);
        EXPECT_EQ(FErrorCode, 0) << stem;
        return Raw((dir / (stem + ".RES")).string()) + Raw((dir / (stem + ".bin")).string());
    };
    const std::string owed = save("owed");
    EXPECT_TRUE(IsLinkSymbolPending(Master(kept)));

    // A copy of the net draws its links as the source does.
    void* copy = nullptr;
    void* other = FCreateNet(FObjectName, u"other", 0);
    for (void* o : Take(FDuplicateNet(net_, other)))
        if (FGetObjectType(o) == F_LINK_TYPE) copy = o;
    ASSERT_NE(copy, nullptr);
    GraphicSymbol(Master(copy));
    GraphicSymbol(Master(kept));
    const std::string copied = Shape(Master(copy));
    const std::string source = Shape(Master(kept));
    EXPECT_EQ(copied.substr(copied.find('\n')), source.substr(source.find('\n')));

    // The files do not depend on whether the symbols were ever built.
    EXPECT_EQ(save("built"), owed);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::testing
