/*
 * Checks how value labels and flags are moved, and what new labels show. Labels come from a text
 * record that joins an object and a property, so tests fill that record first and then create the
 * graphics. Label positions are stored relative to a node but in space coordinates on a link,
 * while flag positions are compared in space coordinates. Moving a flag also has to carry the end
 * of its pole and post an event.
 */
#include <gtest/gtest.h>

#include <functional>

#include "display/render/graphic_object.h"
#include "flag_support.h"
#include "graph/graphic_status.h"
#include "vesk/vesk.h"

namespace vesk::testing {
namespace {

// Adds to FlagTest the means to give an object labels by filling the records directly.
class MoveLabelTest : public FlagTest {
  protected:
    // A property shown by value, with the object's value "42" and its labels.
    Record* Show(void* object, Record* property = nullptr) {
        // Passing an existing property lets a second object show the same one, as the link does
        // below; otherwise a new property is made on a new group.
        if (property == nullptr) {
            property = RecCreateVARAPP(Group(T_NOEUD));
            RecSetInt(property, A_VARAPP_TEXTE, F_PROPERTY_VALUE);
        }
        Record* text = RecCreateTEXTEVAR(Common(object), property);
        // The value must be stored before the graphics are created, because the labels take their
        // text from it.
        RecSetString(text, A_TEXTEVAR_VALEUR, u"42");
        CreateValueLabelGraphics(text);
        return property;
    }
    static std::vector<Record*> Labels(void* object) {
        std::vector<Record*> out;
        // An object has a graphic for each space, so labels are collected over all of them.
        for (Record* g : Graphics(object))
            ForEachMember(R_OBJGRAPH_TEXTEGRAPH, g, [&](Record* l) { out.push_back(l); });
        return out;
    }
    static Point LabelAt(Record* label) {
        return {RecGetDouble(label, A_TEXTEGRAPH_X), RecGetDouble(label, A_TEXTEGRAPH_Y)};
    }
    static Record* Text(void* object) {
        return FirstMemberOrNull(R_OBJAPP_TEXTEVAR, Common(object));
    }
};

TEST_F(MoveLabelTest, LabelsShowTheValueAndMoveToOrByAPoint) {
    void* node = Node(u"n", 10, 20);
    Record* property = Show(node);
    ASSERT_EQ(Labels(node).size(), 1u);
    Record* label = Labels(node)[0];
    EXPECT_EQ(std::u16string(RecGetString(label, A_TEXTEGRAPH_VALTEXTE)), u"42");
    EXPECT_POINT(LabelAt(label), 0, 0); // the node's own origin

    // The move is absolute by default: (15, 22) less the node's position (10, 20) gives the stored
    // (5, 2). The relative move that follows adds (1, -1) to that and gives (6, 1).
    FMoveLabel(node, property, 15.0, 22.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(RecGetInt(Text(node), A_TEXTEVAR_DEPLACE), 1);
    EXPECT_POINT(LabelAt(label), 5, 2); // absolute, in the node's coordinates
    FMoveLabel(node, property, 1.0, -1.0, FMoveMode, F_RELATIVE, 0);
    EXPECT_POINT(LabelAt(label), 6, 1);

    // A label on screen stays to be erased; a copy takes the new place.
    RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
    SetStatuses(node, kGraphicDisplayed);
    FMoveLabel(node, property, 10.0, 20.0, 0);
    const std::vector<Record*> labels = Labels(node);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(RecGetInt(label, A_TEXTEGRAPH_STATUT), kLabelDelete);
    EXPECT_POINT(LabelAt(label), 6, 1);
    Record* copy = labels[0] == label ? labels[1] : labels[0];
    EXPECT_EQ(RecGetInt(copy, A_TEXTEGRAPH_STATUT), kLabelNew);
    EXPECT_POINT(LabelAt(copy), 0, 0);
    EXPECT_EQ(std::u16string(RecGetString(copy, A_TEXTEGRAPH_VALTEXTE)), u"42");
    EXPECT_EQ(GetGraphicStatus(Graphics(node).front()), kGraphicModified);

    // On a link the point stays in space coordinates.
    void* other = Node(u"o", 30, 20);
    void* link = Link(node, other);
    Show(link, property);
    FMoveLabel(link, property, 20.0, 25.0, 0);
    EXPECT_POINT(LabelAt(Labels(link)[0]), 20, 25);
}

TEST_F(MoveLabelTest, RefusedLabelMovesChangeNothing) {
    void* node = Node(u"n", 10, 20);
    // A valid node without a label for this property, hence 711 below and not 9 or 701.
    void* bare = Node(u"b");
    Record* property = Show(node);
    struct Row {
        const char* what;
        std::function<void()> call;
        int error;
    };
    const Row rows[] = {
        {"not an element", [&] { FMoveLabel(property, property, 1.0, 1.0, 0); }, 9},
        {"not a property", [&] { FMoveLabel(node, node, 1.0, 1.0, 0); }, 701},
        {"not shown", [&] { FMoveLabel(bare, property, 1.0, 1.0, 0); }, 711},
        {"not a flag", [&] { FMoveFlag(node, 1.0, 1.0, 0); }, 503},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t before = Live();
        row.call();
        EXPECT_EQ(FErrorCode, row.error);
        EXPECT_EQ(Live(), before);
        EXPECT_EQ(RecGetInt(Text(node), A_TEXTEVAR_DEPLACE), 0);
        EXPECT_POINT(LabelAt(Labels(node)[0]), 0, 0);
    }
}

TEST_F(FlagTest, FlagsMoveByAndToAPointWithTheirPoles) {
    Record* model = Model(3, 4);
    void* node = Node(u"n", 10, 20);
    FCreateFlag(model, 2056, node, 0);
    void* flag = FGetObjectFlag(node, model);
    SetEventMask(0x200);
    const auto mark = Mark();
    // Without a move mode the values are added, unlike in FMoveLabel: the model's offset puts the
    // flag at (13, 24), and (1, 2) more makes (14, 26).
    FMoveFlag(flag, 1.0, 2.0, 0);
    EXPECT_EQ(Pos(flag), (XY{14, 26}));
    EXPECT_EQ(RecGetDouble(R(flag), A_DRAPEAU_DX), 1.0);
    // The absolute move covers (6, 4) from (14, 26), and that distance is added to the stored
    // offset: 1 + 6 = 7 and 2 + 4 = 6.
    FMoveFlag(flag, 20.0, 30.0, FMoveMode, F_ABSOLUTE, 0);
    EXPECT_EQ(Pos(flag), (XY{20, 30}));
    EXPECT_EQ(RecGetDouble(R(flag), A_DRAPEAU_DX), 7.0) << "grown by the distance moved";
    EXPECT_EQ(RecGetDouble(R(flag), A_DRAPEAU_DY), 6.0);
    EXPECT_POINT(At(GraphicIn(flag, GetDefaultSpace())), 20, 30);
    EXPECT_POINT(Line(Pole(flag), GetDefaultSpace()).flagEnd, 20, 30);
    const auto events = EventsSince(mark);
    // One event for each move, as the flag is in a single space; its creation came before the mask
    // and the mark.
    ASSERT_EQ(Codes(events), (std::vector<int>{514, 514}));
    EXPECT_EQ(ObjectParam(events[1], 1), flag);
    EXPECT_EQ(IntParam(events[1], 4), 1139);
    EXPECT_EQ(IntParam(events[1], 5), 2085);
}

TEST_F(FlagTest, AFlagOnALinkFollowsTheLinkWhenItIsRedrawn) {
    Record* model = Model(0, 5, 0.5);
    void* a = Node(u"a", 0, 0);
    void* b = Node(u"b", 100, 0);
    void* link = Link(a, b);
    FCreateFlag(model, 2056, link, 0);
    void* flag = FGetObjectFlag(link, model);
    EXPECT_POINT(At(GraphicIn(flag, GetDefaultSpace())), 50, 5);
    // Moves the end from (100, 0) to (100, 40), so the middle of the link goes to (50, 20) and the
    // flag, keeping its offset of 5, to (50, 25). Nothing is called on the flag itself.
    FMoveNode(b, 0.0, 40.0, 2059, 0);
    EXPECT_POINT(At(GraphicIn(flag, GetDefaultSpace())), 50, 25);
    const PoleSegment line = Line(Pole(flag), GetDefaultSpace());
    EXPECT_POINT(line.objectEnd, 50, 20);
    EXPECT_POINT(line.flagEnd, 50, 25);
}

} // namespace
} // namespace vesk::testing

namespace vesk::testing {
namespace {

TEST_F(MoveLabelTest, NewLabelsShowWhatTheirPropertyModeAsks) {
    struct Row {
        int mode;
        const char16_t* text;
        int status;
    };
    for (const Row& row :
         {Row{F_PROPERTY_VALUE, u"42", kLabelNew}, Row{F_FILTER_NAME, u"high", kLabelNew},
          Row{0, u"", kLabelHiddenOffScreen}}) {
        SCOPED_TRACE(row.mode);
        void* node = Node(u"n");
        Record* property = RecCreateVARAPP(Group(T_NOEUD));
        RecSetInt(property, A_VARAPP_TEXTE, row.mode);
        Record* text = RecCreateTEXTEVAR(Common(node), property);
        // Both fields are filled, so the label's text shows which one the mode selected. Mode 0
        // selects neither: the label exists, but empty and hidden.
        RecSetString(text, A_TEXTEVAR_VALEUR, u"42");
        RecSetString(text, A_TEXTEVAR_NOM, u"high");
        CreateValueLabelGraphics(text);
        ASSERT_EQ(Labels(node).size(), 1u);
        Record* label = Labels(node)[0];
        EXPECT_EQ(std::u16string(RecGetString(label, A_TEXTEGRAPH_VALTEXTE)), row.text);
        EXPECT_EQ(RecGetInt(label, A_TEXTEGRAPH_STATUT), row.status);
        // In mode 0 the new label differs from the one it is made from: the first is empty, the
        // second carries the name.
        Record* copy = CreateLabelGraphic(label, Graphics(node).front());
        EXPECT_EQ(std::u16string(RecGetString(copy, A_TEXTEGRAPH_VALTEXTE)),
                  row.mode == F_PROPERTY_VALUE ? u"42" : u"high");
    }
}

// A property whose labels a flag model hosts shows them on the object's flag of that model,
// made with the flag.
TEST_F(MoveLabelTest, HostedLabelsComeWithTheFlag) {
    Record* model = Model();
    void* node = Node(u"n");
    Record* property = RecCreateVARAPP(Group(T_NOEUD));
    RecSetInt(property, A_VARAPP_TEXTE, F_PROPERTY_VALUE);
    RecInsertMember(R_CLASSE_VARAPP_REF, model, property);
    Record* text = RecCreateTEXTEVAR(Common(node), property);
    RecSetString(text, A_TEXTEVAR_VALEUR, u"7");
    // The model hosts the property, so this call makes no label on the node either; the text
    // record stays, and FCreateFlag creates the label from it.
    CreateValueLabelGraphics(text);
    EXPECT_TRUE(Labels(node).empty()) << "no flag to host them yet";
    FCreateFlag(model, 2056, node, 0);
    void* flag = FGetObjectFlag(node, model);
    ASSERT_EQ(Labels(flag).size(), 1u);
    EXPECT_EQ(std::u16string(RecGetString(Labels(flag)[0], A_TEXTEGRAPH_VALTEXTE)), u"7");
    EXPECT_TRUE(Labels(node).empty());
}

} // namespace
} // namespace vesk::testing
