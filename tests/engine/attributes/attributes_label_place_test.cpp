// Where a property's labels sit: at the label port of the property's attachment number on a
// node, beside the link at the property's label position on a link.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "attributes_support.h"
#include "display/render/link_positions.h"
#include "graph/open/predefined.h"
#include "graph/query/port_position.h"

namespace vesk::testing {
namespace {

class LabelPlaceTest : public AttributesTest {
  protected:
    // A label text of a new property of the kind's group on the object, with its labels made.
    Record* Label(void* object, int kind, int port, int placement) {
        Record* property = RecCreateVARAPP(Group(kind));
        RecSetInt(property, A_VARAPP_TEXTE, F_PROPERTY_VALUE);
        RecSetInt(property, A_VARAPP_PTATT, port);
        RecSetInt(property, A_VARAPP_POSITION, placement);
        RecSetDouble(property, A_VARAPP_DISTANCE, std::numeric_limits<double>::max());
        RecSetDouble(property, A_VARAPP_TYPEDISTANCE, F_RELATIVE);
        Record* text = RecCreateTEXTEVAR(Common(object), property);
        RecSetString(text, A_TEXTEVAR_VALEUR, u"7");
        CreateValueLabelGraphics(text);
        Record* graphic = FindObjectGraphic(Common(object), GetDefaultSpace());
        Record* label = nullptr;
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, graphic, [&](Record* l) {
            if (RecGetOwner(R_VARAPP_TEXTEGRAPH, l) == property) label = l;
        });
        return label;
    }
    static Point At(Record* label) {
        return {RecGetDouble(label, A_TEXTEGRAPH_X), RecGetDouble(label, A_TEXTEGRAPH_Y)};
    }
    static Point Orientation(Record* label) {
        return {RecGetDouble(label, A_TEXTEGRAPH_XORIENT),
                RecGetDouble(label, A_TEXTEGRAPH_YORIENT)};
    }
};

TEST_F(LabelPlaceTest, NodeLabelsSitAtTheirAttachmentPort) {
    Record* symbol = RecCreateFIGURINE();
    ItemPlace place{symbol, nullptr, nullptr};
    AddPortItem(place, kItemLabelPort, 0.5, 0.25);
    AddPortItem(place, kItemLabelPort, -1, 2);
    SetGroupSymbol(GetDefaultNodeGroup(), symbol);
    void* node = FCreateNode(10.0, 20.0, 0);
    struct Row {
        int port;
        Point at;
    };
    // In the symbol's own coordinates; a port the symbol lacks, and 0, at its origin.
    const Row rows[] = {{1, {0.5, 0.25}}, {2, {-1, 2}}, {3, {0, 0}}, {0, {0, 0}}};
    for (const Row& r : rows) {
        Record* label = Label(node, T_NOEUD, r.port, F_ABOVE);
        ASSERT_NE(label, nullptr) << r.port;
        EXPECT_DOUBLE_EQ(At(label).x, r.at.x) << r.port;
        EXPECT_DOUBLE_EQ(At(label).y, r.at.y) << r.port;
        EXPECT_EQ(Orientation(label).x, 1.0);
        EXPECT_EQ(Orientation(label).y, 0.0);
    }
    // A label port object of that number takes the place of the symbol's point.
    void* port = FCreatePort(node, 1, kLabelPortKind, FXYPosition, 13.0, 24.0, 0);
    ASSERT_NE(port, nullptr);
    Record* label = Label(node, T_NOEUD, 1, F_ABOVE);
    EXPECT_DOUBLE_EQ(At(label).x, 3.0);
    EXPECT_DOUBLE_EQ(At(label).y, 4.0);
}

TEST_F(LabelPlaceTest, LinkLabelsSitAtTheLinkLabelPosition) {
    void* a = FCreateNode(10.0, 0.0, 0);
    void* b = FCreateNode(0.0, 0.0, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    Record* graphic = FindObjectGraphic(Common(link), GetDefaultSpace());
    for (int placement : {F_ABOVE, F_BELOW}) {
        Record* label = Label(link, T_ARC, 0, placement);
        ASSERT_NE(label, nullptr);
        const LabelAnchor anchor = ComputeLinkLabelPosition(
            graphic, {std::numeric_limits<double>::max(), F_RELATIVE, placement});
        EXPECT_DOUBLE_EQ(At(label).x, anchor.at.x);
        EXPECT_DOUBLE_EQ(At(label).y, anchor.at.y);
        EXPECT_DOUBLE_EQ(Orientation(label).x, anchor.direction.x);
        // Above a link drawn right to left is still above: positive y.
        EXPECT_EQ(At(label).y > 0, placement == F_ABOVE);
    }
}

} // namespace
} // namespace vesk::testing
