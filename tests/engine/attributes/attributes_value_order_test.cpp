// Property values set on a net's nodes and links in either order, and link points added before or
// after the links' values, leave the same net: every link's value label beside the path its ends
// and points finally give it, the same answers to the getters right after the values are set,
// and the same bytes saved. A builder may set its nodes' values first and add a link's points
// before its value, so that the link's label is placed once instead of again as an end node takes
// a symbol or a size from its value, or as a point is added.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "../graph/build_support.h"
#include "platform/text/utf.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

using ValueOrderTest = BuildTest;

// What a net built with one order of values answers and saves.
struct Outcome {
    std::vector<std::vector<double>> answers;
    std::string binary, text;
};

enum class Order { LinksFirst, NodesFirst };

TEST_F(ValueOrderTest, NodesOrLinksFirstGiveTheSameLabelsAnswersAndFiles) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vesk_value_order_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    struct Case {
        const char* what;
        int clipping;
        int labelMode;
    };
    const Case cases[] = {
        {"unclipped, values shown", 0, F_PROPERTY_VALUE},
        {"clipped at the node symbols, values shown", 1, F_PROPERTY_VALUE},
        {"clipped, labels off", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto build = [&](Order order, const std::string& stem) {
            // A fresh engine each time: the same handles' numbers, the same net.
            FCloseVesk();
            EXPECT_EQ(FOpenVesk(nullptr), 610);
            void* net = FCreateNet(FObjectName, u"main", 0);
            FSetCurrentNet(net);
            FSetVeskDefault(FSymbolClipping, c.clipping, 0);
            // Nodes change symbol or size by value, links their line.
            void* kind = FCreateProperty(FDefaultNodeGroup, F_DISCRETE, 1, FObjectName, u"kind",
                                         FLabelDisplayMode, c.labelMode, 0);
            FAddDiscreteFilter(kind, 1, FDiscreteFilter, u"letter", 1, FGraphicEffect, FSymbol,
                               u"#65", FDiscreteFilter, u"big", 2, FGraphicEffect, FXYScaling, 3.0,
                               0);
            void* load = FCreateProperty(FDefaultLinkGroup, F_DISCRETE, 1, FObjectName, u"load",
                                         FLabelDisplayMode, c.labelMode, 0);
            FAddDiscreteFilter(load, 1, FDiscreteFilter, u"light", 1, FGraphicEffect, FLineColor, 3,
                               FGraphicEffect, FLineWidth, 4, FDiscreteFilter, u"busy", 2,
                               FGraphicEffect, FLineColor, 5, 0);
            EXPECT_EQ(FErrorCode, 0);
            const std::vector<void*> nodes = {
                FCreateNode(0.0, 0.0, FObjectName, u"a", 0),
                FCreateNode(40.0, 10.0, FObjectName, u"b", 0),
                FCreateNode(80.0, -20.0, FObjectName, u"c", 0),
            };
            const std::vector<void*> links = {
                FCreateLink(FOriginNode, nodes[0], FExtremityNode, nodes[1], FObjectName, u"ab", 0),
                FCreateLink(FOriginNode, nodes[1], FExtremityNode, nodes[2], FObjectName, u"bc", 0),
                FCreateLink(FOriginNode, nodes[2], FExtremityNode, nodes[0], FObjectName, u"ca", 0),
            };
            const auto addPoints = [&] {
                FAddLinkPoint(links[1], 0, FLinkPoint, 60.0, 20.0, 0);
                FAddLinkPoint(links[2], 0, FLinkPoint, 60.0, -40.0, 0);
                FAddLinkPoint(links[2], 0, FLinkPoint, 10.0, -30.0, 0);
            };
            const int nodeValues[] = {1, 2, 1};
            const int linkValues[] = {1, 2, 1};
            const auto setNodes = [&] {
                for (std::size_t i = 0; i < nodes.size(); ++i)
                    FSetPropertyValue(kind, nodes[i], nodeValues[i]);
            };
            const auto setLinks = [&] {
                for (std::size_t i = 0; i < links.size(); ++i)
                    FSetPropertyValue(load, links[i], linkValues[i]);
            };
            // Nodes first and the links' points before their values; or the links' values
            // first, their points after them, the nodes' values last.
            if (order == Order::NodesFirst) {
                setNodes();
                addPoints();
                setLinks();
            } else {
                setLinks();
                addPoints();
                setNodes();
            }
            EXPECT_EQ(FErrorCode, 0);
            // Read at once, before anything is displayed.
            Outcome out;
            const auto point = [&](auto get) {
                std::vector<double> p(2, -1.0);
                get(p.data());
                out.answers.push_back(p);
            };
            void* space = GetDefaultSpace();
            for (void* link : links) {
                point([&](double* p) { FGetLabelXY(space, link, load, p); });
                for (const int end : {F_ORIGIN, F_EXTREMITY})
                    point([&](double* p) { FGetLinkEndpointXY(space, link, end, p); });
                for (const int code : {FLineColor, FLineWidth}) {
                    FEventParameter v{};
                    FGetObjectAttribute(link, code, &v);
                    out.answers.push_back(
                        {static_cast<double>(v.kind), v.real, static_cast<double>(v.integer)});
                }
            }
            for (void* node : nodes) {
                point([&](double* p) { FGetLabelXY(space, node, kind, p); });
                FEventParameter v{};
                FGetObjectAttribute(node, FXYScaling, &v);
                out.answers.push_back(
                    {static_cast<double>(v.kind), v.real, static_cast<double>(v.integer)});
            }
            FSaveBinaryNet(net, text::FromUtf8((dir / (stem + ".bin")).string()).c_str(), 0);
            FSaveNet(net, text::FromUtf8(stem).c_str(), 0);
            EXPECT_EQ(FErrorCode, 0);
            out.binary = FileBytes(dir / (stem + ".bin"));
            for (const char* extension : {".RES", ".DEP", ".VAR"})
                out.text += FileBytes(dir / (stem + extension));
            return out;
        };
        const Outcome linksFirst = build(Order::LinksFirst, "links");
        const Outcome nodesFirst = build(Order::NodesFirst, "nodes");
        EXPECT_FALSE(linksFirst.binary.empty());
        EXPECT_FALSE(linksFirst.text.empty());
        ASSERT_EQ(linksFirst.answers.size(), nodesFirst.answers.size());
        for (std::size_t i = 0; i < linksFirst.answers.size(); ++i)
            EXPECT_EQ(linksFirst.answers[i], nodesFirst.answers[i]) << "answer " << i;
        EXPECT_TRUE(linksFirst.binary == nodesFirst.binary) << "the binary saves differ";
        EXPECT_TRUE(linksFirst.text == nodesFirst.text) << "the net files differ";
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::testing
