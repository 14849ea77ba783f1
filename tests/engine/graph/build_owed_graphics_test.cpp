// Nodes and links made while nothing has looked at the default space owe their graphics there:
// whatever is then asked or done must give what graphics made at once give, in the same order.
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "build_support.h"
#include "display/interaction/graphic_index.h"
#include "graph/create/node_create.h"
#include "graph/create/owed_graphics.h"
#include "graph/move/move_objects.h"
#include "store/destructors.h"
#include "store/type_order.h"

namespace vesk::testing {
namespace {

// The handles a row acts on.
struct Net {
    Record* net;
    std::vector<void*> nodes, links;
};

class OwedGraphicsTest : public BuildTest {
  protected:
    void TearDown() override {
        SetGraphicsOwing(true);
        BuildTest::TearDown();
    }

    // A fresh engine and net, built by the C interface; graphics owed or made at once.
    Net Build(bool owing) {
        SetGraphicsOwing(owing);
        FCloseVesk();
        EXPECT_EQ(FOpenVesk(nullptr), 610);
        Net n{R(FCreateNet(FObjectName, u"main", 0)), {}, {}};
        FSetCurrentNet(n.net);
        auto node = [&](double x, double y, const char16_t* name, int visible = 1) {
            n.nodes.push_back(FCreateNode(x, y, FObjectName, name, FObjectNumber,
                                          static_cast<int>(n.nodes.size() + 1), FVisibility,
                                          visible, 0));
        };
        auto link = [&](int from, int to, const char16_t* name) {
            n.links.push_back(FCreateLink(FOriginNode, n.nodes[static_cast<std::size_t>(from)],
                                          FExtremityNode, n.nodes[static_cast<std::size_t>(to)],
                                          FObjectName, name, 0));
        };
        node(0, 0, u"n0");
        node(10, 5, u"n1");
        node(20, -5, u"n2", 0);
        node(30, 10, u"n3");
        link(0, 1, u"l0");
        n.links.push_back(FCreateLink(FOriginNode, n.nodes[1], FExtremityNode, n.nodes[2],
                                      FLinkPoint, 15.0, 0.0, FLinkPoint, 18.0, 4.0, FObjectName,
                                      u"l1", 0));
        link(1, 3, u"l2");
        link(0, 1, u"l3"); // beside l0
        node(40, 0, u"n4");
        n.links.push_back(FCreateLink(FOriginNode, n.nodes[4], FObjectName, u"free", 0));
        link(4, 3, u"l5");
        EXPECT_EQ(FErrorCode, 0);
        return n;
    }

    static FObjectList* List(const std::vector<void*>& objects) {
        FObjectList* list = FCreateList();
        for (void* o : objects)
            FInsertObjectInList(o, list, 0);
        return list;
    }

    // Every graphic of the default space in chain order, with what it holds.
    static std::string Graphics() {
        std::ostringstream out;
        out.precision(17);
        Record* space = GetDefaultSpace();
        for (Record* g = RecFirstMember(R_ESPACE_OBJGRAPH, space); g != nullptr && g != space;
             g = RecNextMember(R_ESPACE_OBJGRAPH, g)) {
            Record* common = RecGetOwner(R_OBJAPP_OBJGRAPH, g);
            const char16_t* name = RecGetString(common, A_OBJAPP_NOM);
            out << (name != nullptr ? text::ToUtf8(name) : "-") << " type "
                << RecGetInt(g, A_OBJGRAPH_TYPEGRAPH) << " status "
                << RecGetInt(g, A_OBJGRAPH_STATUT);
            for (int a :
                 {A_OBJGRAPH_XMIN, A_OBJGRAPH_XMAX, A_OBJGRAPH_YMIN, A_OBJGRAPH_YMAX, A_OBJGRAPH_X,
                  A_OBJGRAPH_Y, A_OBJGRAPH_NEWX, A_OBJGRAPH_NEWY, A_OBJGRAPH_COEFCONTOUR})
                out << ' ' << RecGetDouble(g, a);
            out << " points " << RecGetInt(g, A_OBJGRAPH_NBPOINTS);
            Record* symbol = RecGetOwner(R_FIGURINE_OBJGRAPH, g);
            out << " symbol " << (symbol != nullptr ? TypeOrderIndex(symbol) : 0) << '\n';
        }
        return out.str();
    }

    // The three files of a text save at `at` (no extension), one after the other.
    static std::string TextFiles(const std::filesystem::path& at) {
        std::string bytes;
        for (const char* extension : {".RES", ".DEP", ".VAR"})
            bytes.append(FileBytes(at.string() + extension));
        return bytes;
    }

    // The net saved as text, leaving every owed graphic owed.
    static std::string SavedAsTextOwingAsBefore(void* net, const char* stem) {
        const std::size_t before = g_owedGraphicCount;
        const std::filesystem::path at = std::filesystem::current_path() / stem;
        FSaveNet(net, text::FromUtf8(at.string()).c_str(), 0);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(g_owedGraphicCount, before);
        return TextFiles(at);
    }

    // The net's binary image, leaving every owed graphic owed.
    static std::string SavedAsBinaryOwingAsBefore(void* net, const char* stem) {
        const std::size_t before = g_owedGraphicCount;
        const std::filesystem::path at = std::filesystem::current_path() / stem;
        FSaveBinaryNet(net, text::FromUtf8(at.string()).c_str(), 0);
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(g_owedGraphicCount, before);
        return FileBytes(at.string());
    }

    // A chain of plain named nodes and links, built by the C interface.
    static void* BuildPlain(bool owing) {
        SetGraphicsOwing(owing);
        FCloseVesk();
        EXPECT_EQ(FOpenVesk(nullptr), 610);
        void* net = FCreateNet(FObjectName, u"plain", 0);
        FSetCurrentNet(net);
        void* previous = nullptr;
        for (int i = 0; i < 50; ++i) {
            std::string nodeName = "n";
            nodeName.append(std::to_string(i));
            const std::u16string name = text::FromUtf8(nodeName);
            void* node = FCreateNode(i * 2.5, i % 7, FObjectName, name.c_str(), 0);
            if (previous != nullptr) {
                std::string linkName = "l";
                linkName.append(std::to_string(i));
                const std::u16string link = text::FromUtf8(linkName);
                FCreateLink(FOriginNode, previous, FExtremityNode, node, FObjectName, link.c_str(),
                            0);
            }
            previous = node;
        }
        EXPECT_EQ(g_owedGraphicCount, owing ? 99u : 0u);
        return net;
    }

    // The net saved as text and as binary.
    std::string Saved(Record* net) {
        const std::filesystem::path at = std::filesystem::current_path() / "saved";
        const std::u16string name = text::FromUtf8(at.string());
        FSaveNet(net, name.c_str(), 0);
        FSaveBinaryNet(net, (name + u".bin").c_str(), 0);
        EXPECT_EQ(FErrorCode, 0);
        return TextFiles(at) + FileBytes(at.string() + ".bin");
    }

    // What a row's calls answer, then the graphics and the saved net as they stand after it.
    std::string Observe(const std::function<std::string(Net&)>& act, bool owing) {
        Net n = Build(owing);
        if (owing)
            EXPECT_EQ(g_owedGraphicCount, 8u) << "the hidden node made the three before it at once";
        else
            EXPECT_EQ(g_owedGraphicCount, 0u);
        const std::string answered = act(n);
        return answered + "\n" + Graphics() + Saved(n.net);
    }

    struct Row {
        const char* what;
        std::function<std::string(Net&)> act;
    };
    template <std::size_t N> void ExpectAlike(const Row (&rows)[N]) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            const std::string atOnce = Observe(row.act, false);
            const std::string owed = Observe(row.act, true);
            EXPECT_EQ(owed, atOnce);
            EXPECT_EQ(g_owedGraphicCount, 0u);
        }
    }
};

std::string Box(void* space, FObjectList* list) {
    double b[4] = {};
    const int found = FGetObjectsBoundingBox(space, list, &b[0], &b[1], &b[2], &b[3]);
    FDeleteList(list);
    std::ostringstream out;
    out.precision(17);
    out << found << ' ' << b[0] << ' ' << b[1] << ' ' << b[2] << ' ' << b[3];
    return out.str();
}

std::string Count(FObjectList* list) {
    const int count = list != nullptr ? list->count : -1;
    if (list != nullptr) FDeleteList(list);
    return std::to_string(count) + " error " + std::to_string(FErrorCode);
}

TEST_F(OwedGraphicsTest, QuestionsGiveWhatGraphicsMadeAtOnceGive) {
    const Row rows[] = {
        {"walked as they stand", [](Net&) { return std::string(); }},
        {"saved first", [this](Net& n) { return std::to_string(Saved(n.net).size()); }},
        {"measured",
         [](Net& n) {
             return Box(GetDefaultSpace(), List({n.nodes[0], n.nodes[2], n.links[1]})) + " " +
                    Box(GetDefaultSpace(), List({n.links[4]}));
         }},
        {"found in a zone",
         [](Net&) { return Count(FGetObjectsInZone(-1, FRectangle, 5.0, -10.0, 35.0, 20.0, 0)); }},
        {"asked through the display's index",
         [](Net&) {
             std::vector<Record*> out;
             CollectGraphicsInBox(GetDefaultSpace(), {-100, 100, -100, 100}, out);
             return std::to_string(out.size());
         }},
    };
    ExpectAlike(rows);
}

TEST_F(OwedGraphicsTest, EditsGiveWhatGraphicsMadeAtOnceGive) {
    const Row rows[] = {
        {"copied",
         [](Net& n) {
             std::vector<void*> all = n.nodes;
             all.insert(all.end(), n.links.begin(), n.links.end());
             FObjectList* list = List(all);
             const std::string copies = Count(FDuplicateObjects(list, n.net, 2079));
             FDeleteList(list);
             return copies;
         }},
        {"moved",
         [](Net& n) {
             FMoveNode(n.nodes[1], 3, 4, kKeepLinkPoints, 0);
             FObjectList* list = List({n.nodes[3], n.links[2]});
             FMoveObjects(list, 1, 2, kKeepLinkPoints);
             const std::string error = std::to_string(FErrorCode);
             FDeleteList(list);
             return error;
         }},
        {"grouped",
         [](Net& n) {
             void* g = FCreateGroup(F_NODE_TYPE, FObjectName, u"G", 0);
             FInsertObjectInGroup(g, n.nodes[1]);
             FInsertObjectInGroup(g, n.nodes[4]);
             return std::to_string(FIsGroupMember(g, n.nodes[4])) + " " +
                    std::to_string(FErrorCode);
         }},
        {"deleted",
         [](Net& n) {
             FDeleteNode(n.nodes[2]);
             FDeleteLink(n.links[0]);
             FDeleteNode(n.nodes[4]); // owed, as are its two links
             FDeleteLink(n.links[2]);
             return std::to_string(FErrorCode);
         }},
        {"cleared",
         [](Net& n) {
             FClearNet(n.net);
             void* again = FCreateNode(1.0, 2.0, FObjectName, u"again", 0);
             FCreateLink(FOriginNode, again, FExtremityNode, again, 0);
             return std::to_string(FErrorCode);
         }},
        {"refused, left as they were",
         [](Net& n) {
             FMoveNode(n.nodes[1], std::nan(""), 0, kKeepLinkPoints, 0);
             return std::to_string(FErrorCode);
         }},
        {"built on after a query",
         [](Net& n) {
             const std::string found =
                 Count(FGetObjectsInZone(-1, FRectangle, -1.0, -1.0, 1.0, 1.0, 0));
             void* extra = FCreateNode(5.0, 5.0, FObjectName, u"late", 0);
             FCreateLink(FOriginNode, extra, FExtremityNode, n.nodes[0], 0);
             return found;
         }},
    };
    ExpectAlike(rows);
}

// Owed graphics are made in the order they were owed, around graphics made at once in between:
// a node whose line colour is set at its creation, and one that code inside the engine makes
// without any export (as a file load does).
TEST_F(OwedGraphicsTest, GraphicsMadeAtOnceInBetweenKeepTheChainsInOrder) {
    auto act = [](Net& n) {
        void* late = FCreateNode(50.0, 50.0, FObjectName, u"late", FLineColor, 3, 0);
        void* after = FCreateNode(60.0, 50.0, FObjectName, u"after", 0);
        FCreateLink(FOriginNode, late, FExtremityNode, after, 0);
        Record* inside = CreateNodeRecords(n.net, 70.0, 50.0, GetDefaultNodeGroup());
        CreateObjectGraphics(GetObjectCommonRecord(inside), GetGroupSymbol(GetDefaultNodeGroup()));
        FCreateLink(FOriginNode, after, FExtremityNode, n.nodes[0], 0);
        return std::to_string(g_owedGraphicCount != 0) + " " + std::to_string(FErrorCode);
    };
    const std::string atOnce = Observe(act, false);
    const std::string owed = Observe(act, true);
    // The owing run still owed the last ones when the row returned.
    EXPECT_EQ(owed.substr(owed.find('\n')), atOnce.substr(atOnce.find('\n')));
    EXPECT_EQ(owed.substr(0, 1), "1");
}

// A text save of a net of plain nodes and links needs none of their owed graphics (a fresh one
// has nothing to write), so it leaves them owed, and writes what it writes when they were made at
// once.
TEST_F(OwedGraphicsTest, ATextSaveOfPlainNodesAndLinksLeavesTheirGraphicsOwed) {
    const auto saved = [&](bool owing) {
        return SavedAsTextOwingAsBefore(BuildPlain(owing), "text_only");
    };
    const std::string owed = saved(true);
    EXPECT_EQ(owed, saved(false));
}

// The same for the richer net: a hidden node, link points, a link beside another, a free end.
TEST_F(OwedGraphicsTest, ATextSaveOfTheRicherNetLeavesTheRestOwed) {
    const auto saved = [&](bool owing) {
        Net n = Build(owing);
        return SavedAsTextOwingAsBefore(n.net, "rich");
    };
    const std::string owed = saved(true);
    EXPECT_EQ(owed, saved(false));
}

// A binary image needs no owed graphic either (it writes only the entries an object set on its
// graphic, and a fresh one has none): the save leaves them owed and writes the image it writes
// when they were made at once.
TEST_F(OwedGraphicsTest, ABinarySaveLeavesTheGraphicsOwed) {
    const struct {
        const char* what;
        std::function<void*(bool)> build;
    } nets[] = {
        {"plain nodes and links", [](bool owing) { return BuildPlain(owing); }},
        {"the richer net", [this](bool owing) { return static_cast<void*>(Build(owing).net); }},
    };
    for (const auto& net : nets) {
        SCOPED_TRACE(net.what);
        const std::string owed = SavedAsBinaryOwingAsBefore(net.build(true), "owed.bin");
        EXPECT_NE(g_owedGraphicCount, 0u);
        const std::string atOnce = SavedAsBinaryOwingAsBefore(net.build(false), "at_once.bin");
        EXPECT_EQ(owed, atOnce);
        EXPECT_GT(owed.size(), 100u);
    }
}

// A net that is only built keeps its objects without graphics, and closing the engine then
// makes none of them. A node whose records go from inside the engine, with no export around,
// takes its owed graphic with it.
TEST_F(OwedGraphicsTest, ABuiltNetOwesEveryGraphicUntilTheClose) {
    Net n = Build(true);
    const std::size_t owed = g_owedGraphicCount;
    for (int i = 0; i < 2000; ++i)
        FCreateNode(static_cast<double>(i), 1.0, 0);
    EXPECT_EQ(g_owedGraphicCount, owed + 2000);
    EXPECT_GT(OwedGraphicsBytes(), 0u);
    void* going = FCreateNode(-7.25, -7.25, 0);
    RecDeleteNOEUD(R(going));
    EXPECT_EQ(g_owedGraphicCount, owed + 2000);
    EXPECT_EQ(Count(FGetObjectsInZone(-1, FRectangle, -8.0, -8.0, -7.0, -7.0, 0)), "-1 error 0");
    EXPECT_EQ(g_owedGraphicCount, 0u);
    EXPECT_EQ(Graphics().find("-7.25"), std::string::npos) << "a graphic made for a node gone";
    FDeleteNet(n.net);
    FCloseVesk();
    EXPECT_EQ(g_owedGraphicCount, 0u);
    EXPECT_EQ(OwedGraphicsBytes(), 0u);
    ASSERT_EQ(FOpenVesk(nullptr), 610);
}

} // namespace
} // namespace vesk::testing
