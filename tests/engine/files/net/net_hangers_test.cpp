// What hangs on a net's objects round-trips through the dependency and property files and the
// net file's relater and rerouter sections: flags with their poles and ports, relaters,
// rerouters, property values and moved or restyled labels.
#include "net_support.h"

#include "attributes/properties/label_attributes.h"
#include "graph/create/flag_create.h"

namespace {

using namespace vesk;
using namespace vesk::testing;

// The mode FCreateFlag takes for the pole; the dependency file writes it as F_STANDARD.
constexpr int kStandardPoles = 2056;
// Selects the pole's end at the object, written as F_OBJECT_ENDPOINT; kFlagEnd selects the other
// one, written as F_FLAG_ENDPOINT.
constexpr int kHangersObjectEnd = 2043;
constexpr int kFlagEnd = 2042;
constexpr int kPolePort = 2028;

// The node members point into the net that Build fills, even after another net becomes current.
// Tests that load a copy find its nodes with Node(), and keep using property_, which belongs to no
// single net.
class NetHangers : public NetFileTest {
  protected:
    // Three stations and two links; a flag placed by hand on a and moved, with a port its pole
    // ends on and a free object end; relaters from the flag and between two stations; a
    // rerouter at b; values of a property, one label moved, one recoloured.
    void Build() {
        a_ = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
        b_ = FCreateNode(100.0, 0.0, FObjectName, u"b", 0);
        c_ = FCreateNode(50.0, 80.0, FObjectName, u"c", 0);
        void* ab = FCreateLink(FOriginNode, a_, FExtremityNode, b_, FObjectName, u"ab", 0);
        void* bc = FCreateLink(FOriginNode, b_, FExtremityNode, c_, FObjectName, u"bc", 0);
        // The place given here and the move below are saved apart: 10, 20 in the creation section
        // and 1, 2 in the flag section.
        FCreateFlag(FDefaultFlagModel, kStandardPoles, a_, FXYPosition, 10.0, 20.0, 0);
        void* flag = FGetObjectFlag(a_, FDefaultFlagModel);
        ASSERT_NE(flag, nullptr);
        FSetObjectAttribute(flag, FObjectName, u"fa", 0);
        FMoveFlag(flag, 1.0, 2.0, 0);
        // The port has to exist before the pole's flag end is tied to port number 1 below.
        FCreatePort(flag, 1, kPolePort, FObjectName, u"pf", 0);
        void* pole = FGetObjectPole(FDefaultFlagModel, a_);
        ASSERT_NE(pole, nullptr);
        FChangePoleEndpoint(pole, kFlagEnd, FPortNumber, 1, 0);
        FChangePoleEndpoint(pole, kHangersObjectEnd, FPoint, 3.0, 4.0, 0);
        FSetObjectAttribute(pole, FLineStyle, 2, 0);
        // A relater that starts at a flag is saved in the dependency file, and the one between two
        // stations below goes into the net file.
        FCreateRelater(flag, c_, FObjectName, u"rf", 0);
        FCreateRelater(a_, b_, FObjectName, u"rab", FArrowMode, F_ORIGIN, 0);
        // The two links meet at b, the node the rerouter is given. The 0.25 set as
        // FPositionOnSegment is written under the key FPositionOnLink.
        FCreateRerouter(ab, bc, b_, FObjectName, u"rr", FPositionOnSegment, 0.25, 0);
        ASSERT_EQ(FErrorCode, 0);

        // The property is shown as text but holds integers, which is why 42 and 7 are written
        // without quotes and a real is refused in a later test.
        property_ = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 1, 0);
        FSetPropertyAttribute(property_, FObjectName, u"load", 0);
        FSetPropertyValue(property_, a_, 42);
        FSetPropertyValue(property_, c_, 7);
        // The two labels are changed in different ways, a by place and c by look, so that each
        // label section shows only one sort of change.
        FMoveLabel(a_, property_, 5.0, 6.0, 0);
        FSetLabelAttribute(c_, property_, FTextColor, 5, FVisibility, 0, 0);
        ASSERT_EQ(FErrorCode, 0);
    }
    // Gives -1 when the node has no value for the property, so a test that uses it must not store
    // -1 as a real value.
    static std::int32_t ValueOf(void* node, void* property) {
        FEventParameter v{};
        return FGetPropertyValue(node, property, &v) == 1 ? v.integer : -1;
    }
    // Looks in the default space for the label of this property on this node. It goes by the
    // handle, so it works on nodes of either net.
    static Record* LabelOf(void* node, void* property) {
        return FindLabelInSpace(GetDefaultSpace(), Common(node), R(property));
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
    void* c_ = nullptr;
    void* property_ = nullptr;
};

TEST_F(NetHangers, TheFilesOfFlagsRelatersAndLabels) {
    Build();
    FSaveNet(net_, u"h", 0);
    ASSERT_EQ(FErrorCode, 0);
    // The group section is written even with no membership to list. The port section stands before
    // the pole section, whose flag end refers to port 1, and the port has a position of zero
    // though none was set.
    EXPECT_EQ(Saved("h.DEP"), "FKeyType\tF_NAME\n\n"
                              "BEGIN_NET_DEPENDENCIES\tNET (\"main\")\n\n"
                              "BEGIN_OBJECTS_INTO_GROUP\n"
                              "END_OBJECTS_INTO_GROUP\n\n"
                              "BEGIN_FLAG_CREATION\n"
                              "\tFDefaultFlagModel \tNODE (\"a\")\n"
                              "\tFPoleCreationMode\tF_STANDARD\n"
                              "\tFXYPosition\t10.000000\t20.000000\n"
                              "END_FLAG_CREATION\n\n"
                              "BEGIN_FLAG\n"
                              "\tFDefaultFlagModel \tNODE (\"a\")\n"
                              "\tFXYPosition\t1.000000\t2.000000\n"
                              "\tFObjectName\t\"fa\"\n"
                              "END_FLAG\n\n"
                              "BEGIN_PORT\n"
                              "\tFObject\tFDefaultFlagModel \tNODE (\"a\")\n"
                              "\tFPortNumber\t1\n"
                              "\tFPortType\tF_POLE_PORT\n"
                              "\tFXYPosition\t0.000000\t0.000000\n"
                              "\tFObjectName\t\"pf\"\n"
                              "END_PORT\n\n"
                              "BEGIN_POLE\n"
                              "\tFDefaultFlagModel \tNODE (\"a\")\n"
                              "\tF_OBJECT_ENDPOINT\tFPoint\t3.000000\t4.000000\n"
                              "\tF_FLAG_ENDPOINT\tFPortNumber\t1\n"
                              "\tFLineStyle\t2\n"
                              "END_POLE\n\n"
                              "BEGIN_RELATER\n"
                              "\tFOrigin\tFDefaultFlagModel \tNODE (\"a\")\n"
                              "\tFExtremity\tNODE (\"c\")\n"
                              "\tFObjectName\t\"rf\"\n"
                              "END_RELATER\n\n"
                              "END_NET_DEPENDENCIES\n\n");
    // Searching for one unbroken text also checks the order: the relater, then the rerouter, then
    // the end of the net with nothing between them.
    const std::string res = Saved("h.RES");
    EXPECT_NE(res.find("BEGIN_RELATER\n"
                       "\tFOrigin\tNODE (\"a\")\n"
                       "\tFExtremity\tNODE (\"b\")\n"
                       "\tFArrowMode\tF_ORIGIN\n"
                       "\tFObjectName\t\"rab\"\n"
                       "END_RELATER\n\n"
                       "BEGIN_REROUTER\n"
                       "\tFOriginLink\tLINK (\"ab\")\n"
                       "\tFExtremityLink\tLINK (\"bc\")\n"
                       "\tFNode\t\tNODE (\"b\")\n"
                       "\tFPositionOnLink\t0.250000\n"
                       "\tFObjectName\t\"rr\"\n"
                       "END_REROUTER\n\n"
                       "END_NET\n\n"),
              std::string::npos)
        << res;
    // The node b has neither a value nor a changed label, so it does not appear. The visibility
    // set as 0 is written as the word F_INVISIBLE.
    EXPECT_EQ(Saved("h.VAR"), "FKeyType\tF_NAME\n\n"
                              "BEGIN_NET_PROPERTIES\tNET (\"main\")\n\n"
                              "BEGIN_PROPERTY_VALUES\n"
                              "\tPROPERTY (\"load\")\t\tNODE (\"a\")\t42\n"
                              "\tPROPERTY (\"load\")\t\tNODE (\"c\")\t7\n"
                              "END_PROPERTY_VALUES\n\n"
                              "BEGIN_LABELS\n"
                              "\tNODE (\"a\")\n"
                              "\tPROPERTY (\"load\")\t\n"
                              "\tFXYPosition\t5.000000\t6.000000\n"
                              "END_LABELS\n\n"
                              "BEGIN_LABELS\n"
                              "\tNODE (\"c\")\n"
                              "\tPROPERTY (\"load\")\t\n"
                              "\tFTextColor\t5\n"
                              "\tFVisibility\tF_INVISIBLE\n"
                              "END_LABELS\n\n"
                              "END_NET_PROPERTIES\n\n");
}

TEST_F(NetHangers, ALoadGivesThemBackAndSavesTheSameFiles) {
    Build();
    FSaveNet(net_, u"h", 0);
    ASSERT_EQ(FErrorCode, 0);
    // Without FNet the load makes a net of its own, so the objects from Build remain beside the
    // loaded ones for comparison.
    void* loaded =
        FLoadNet(u"h", FTopology, FDependency, FPropertyValues, FDrawings, FRerouters, FLabels, 0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);
    void* a = Node(u"a");
    void* c = Node(u"c");
    ASSERT_NE(a, nullptr);
    void* flag = FGetObjectFlag(a, FDefaultFlagModel);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(NameOf(flag), u"fa");
    // The station is at 0, 0, so creation place and move add up: 10 + 1 = 11 across and 20 + 2 =
    // 22 up. Losing either section would show here.
    EXPECT_NEAR(X(flag), 11.0, 1e-6);
    EXPECT_NEAR(Y(flag), 22.0, 1e-6);
    Record* pole = GetFlagPole(Common(flag));
    ASSERT_NE(pole, nullptr);
    // The flag end holds the port's number, while the object end holds -2, the mark of a free
    // point whose place is kept in its own fields.
    EXPECT_EQ(RecGetInt(pole, A_HAMPE_PDRAPEAU), 1);
    EXPECT_EQ(RecGetInt(pole, A_HAMPE_POBJET), -2);
    EXPECT_NEAR(RecGetDouble(pole, A_HAMPE_XOBJET), 3.0, 1e-6);
    void* port = FGetObjectByName(F_PORT_TYPE, u"pf");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(RecGetOwner(R_OBJAPP_OBJAPP, Common(port)), Common(flag));
    void* rf = FGetObjectByName(F_RELATER_TYPE, u"rf");
    ASSERT_NE(rf, nullptr);
    // The relater's two ends hang on different relations, one for flags and one for nodes, so each
    // end is checked through the relation of its kind.
    EXPECT_EQ(RecGetOwner(R_DRAPEAU_TRAITUNION_1, R(rf)), R(flag));
    EXPECT_EQ(RecGetOwner(R_NOEUD_TRAITUNION_2, R(rf)), R(c));
    void* rab = FGetObjectByName(F_RELATER_TYPE, u"rab");
    ASSERT_NE(rab, nullptr);
    EXPECT_EQ(RecGetInt(R(rab), A_TRAITUNION_TYPEFLECHE), F_ORIGIN);
    void* rr = FGetObjectByName(F_REROUTER_TYPE, u"rr");
    ASSERT_NE(rr, nullptr);
    EXPECT_NEAR(RecGetDouble(R(rr), A_INDIC_DISTANCE), 0.25, 1e-9);
    EXPECT_EQ(RecGetOwner(R_NOEUD_INDIC, R(rr)), R(Node(u"b")));

    EXPECT_EQ(ValueOf(a, property_), 42);
    EXPECT_EQ(ValueOf(c, property_), 7);
    Record* moved = LabelOf(a, property_);
    ASSERT_NE(moved, nullptr);
    // The label of the first net is still there under a_, so the loaded place is compared with the
    // stored one.
    Record* original = LabelOf(a_, property_);
    EXPECT_NEAR(RecGetDouble(moved, A_TEXTEGRAPH_X), RecGetDouble(original, A_TEXTEGRAPH_X), 1e-6);
    EXPECT_NEAR(RecGetDouble(moved, A_TEXTEGRAPH_Y), RecGetDouble(original, A_TEXTEGRAPH_Y), 1e-6);
    FEventParameter v{};
    ASSERT_EQ(FGetLabelAttribute(c, property_, FTextColor, &v), 1);
    EXPECT_EQ(v.integer, 5);

    // A second save compares everything the single checks above leave out, such as the pole's line
    // style and the hidden label of c.
    FSaveNet(loaded, u"again", 0);
    ASSERT_EQ(FErrorCode, 0);
    for (const char* ext : {".RES", ".DEP", ".VAR"})
        EXPECT_EQ(Saved(std::string("again") + ext), Saved(std::string("h") + ext)) << ext;
}

// Without FLabels a label is still moved but keeps its look, and without FPropertyValues no
// value is set; a value of another kind than the property's is skipped.
TEST_F(NetHangers, LabelsMoveWhateverTheOptionsButTakeTheirLookOnlyWithFLabels) {
    Build();
    FSaveNet(net_, u"h", 0);
    ASSERT_EQ(FErrorCode, 0);
    // The target is a second net with its own name, so its nodes a and c are separate from those
    // Build made, which keep their values 42 and 7.
    void* target = FCreateNet(FObjectName, u"t", 0);
    ASSERT_NE(FLoadNet(u"h", FTopology, FDependency, FNet, target, 0), nullptr);
    FSetCurrentNet(target);
    void* c = Node(u"c");
    EXPECT_EQ(ValueOf(c, property_), -1);

    // Both nodes start at 1, so the load below can be told apart on each: a stays at 1 because 3.5
    // is a real, and c goes to 9.
    FSetPropertyValue(property_, c, 1);
    FSetPropertyValue(property_, Node(u"a"), 1);
    Put("l.VAR", "BEGIN_NET_PROPERTIES NET (\"t\")\n"
                 "BEGIN_PROPERTY_VALUES\n"
                 " PROPERTY (\"load\") NODE (\"a\") 3.5\n"
                 " PROPERTY (\"load\") NODE (\"c\") 9\n"
                 "END_PROPERTY_VALUES\n"
                 "BEGIN_LABELS NODE (\"a\") PROPERTY (\"load\") FXYPosition 7.0 8.0 END_LABELS\n"
                 "BEGIN_LABELS NODE (\"c\") PROPERTY (\"load\") FTextColor 6 END_LABELS\n"
                 "END_NET_PROPERTIES\n");
    // The topology is not asked for, so the lines apply to the nodes already in the target.
    // FLabels is left out too, which is what keeps the colour 6 from c.
    ASSERT_EQ(FLoadNet(u"l", FPropertyValues, FNet, target, 0), target);
    EXPECT_EQ(ValueOf(Node(u"a"), property_), 1);
    EXPECT_EQ(ValueOf(c, property_), 9);
    FEventParameter v{};
    // The parameter starts zeroed, so the check also holds if the call fills in nothing.
    FGetLabelAttribute(c, property_, FTextColor, &v);
    EXPECT_NE(v.integer, 6);
    Record* label = LabelOf(Node(u"a"), property_);
    ASSERT_NE(label, nullptr);
    // This reads the mark that the label was moved by hand, not the coordinates 7 and 8.
    EXPECT_EQ(RecGetInt(FindObjectLabelText(Common(Node(u"a")), R(property_)), A_TEXTEVAR_DEPLACE),
              1);
}

} // namespace

namespace {

using namespace vesk;
using namespace vesk::testing;

// A pattern model set on a link travels as a pattern line, the settings of that one pattern as a
// pattern section after it.
TEST_F(NetHangers, PatternsOnLinksAndTheirOwnSettings) {
    void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    void* b = FCreateNode(100.0, 0.0, FObjectName, u"b", 0);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
    void* model = FCreatePatternModel(FSymbol, u"NULL", FObjectName, u"dots", 0);
    ASSERT_NE(model, nullptr);
    // The model must be on the link before the next call, which changes the settings of that one
    // pattern and not of the model.
    FSetObjectAttribute(ab, FPatternModel, model, 0);
    FSetPatternLinkAttribute(model, ab, FLineColor, 4, FXYScaling, 2.0, 0);
    ASSERT_EQ(FErrorCode, 0);
    FSaveNet(net_, u"p", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string dep = Saved("p.DEP");
    EXPECT_NE(dep.find("PATTERN\tPATTERN_MODEL (\"dots\")\tLINK (\"ab\")\n"
                       "BEGIN_PATTERN\n"
                       "\tPATTERN_MODEL (\"dots\")\tLINK (\"ab\")\n"
                       "\tFLineColor\t4\n"
                       "\tFXYScaling\t2.000000\n"
                       "END_PATTERN\n\n"),
              std::string::npos)
        << dep;
    void* loaded = FLoadNet(u"p", FTopology, FDependency, 0);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(FErrorCode, 0);
    FSetCurrentNet(loaded);
    FObjectList* models = FGetLinkPatternModels(Link(u"ab"));
    ASSERT_NE(models, nullptr);
    EXPECT_EQ(models->count, 1);
    // The file holds only the model's name, so the loaded link must lead back to the same model
    // made above, not to a copy.
    EXPECT_EQ(models->first->value, model);
    // The caller owns the list it was given and frees it; the models in it stay.
    FDeleteList(models);
    // The colour and scaling are not read from the loaded link, so this second save is what proves
    // that they came back.
    FSaveNet(loaded, u"again", 0);
    EXPECT_EQ(Saved("again.DEP"), dep);
}

} // namespace
