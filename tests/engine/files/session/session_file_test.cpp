#include "net_support.h"

#include <filesystem>
#include <fstream>

#include "faulty_disk.h"
#include "store/constructors.h"
#include "temp_folder.h"

namespace {

using namespace vesk;
using namespace vesk::testing;
namespace fs = std::filesystem;

class SessionFile : public NetFileTest {
  protected:
    // Two nets, each with two nodes and a link, a node group with a member and a discrete
    // property of the group.
    void BuildSession() {
        void* pumps = FCreateGroup(F_NODE_TYPE, FObjectName, u"pumps", FFillColor, 3, 0);
        void* state = FCreateProperty(pumps, F_DISCRETE, 1, FObjectName, u"state", 0);
        FAddDiscreteFilter(state, 1, FDiscreteFilter, u"on", 1, 0);
        void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
        void* b = FCreateNode(10.0, 5.0, FObjectName, u"b", 0);
        FCreateLink(FOriginNode, a, FExtremityNode, b, FObjectName, u"ab", 0);
        FInsertObjectInGroup(pumps, a);
        void* second = FCreateNet(FObjectName, u"second", 0);
        FSetCurrentNet(second);
        void* c = FCreateNode(1.0, 2.0, FObjectName, u"c", 0);
        void* d = FCreateNode(3.0, 4.0, FObjectName, u"d", 0);
        FCreateLink(FOriginNode, c, FExtremityNode, d, FObjectName, u"cd", 0);
        FSetCurrentNet(net_);
    }
    void Reopen() {
        FCloseVesk();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
    }
    // A drawing of two items in the first net, one of one item in the second.
    void DrawInBothNets() {
        void* plan = FCreateDrawing(40.0, 40.0, FObjectName, u"plan", 0);
        const double xy[] = {0.0, 0.0, 8.0, 0.0, 8.0, 4.0};
        FAddDrawingItem(plan, 0, FPolyline, FPointsArray, 3, xy, 0);
        FAddDrawingItem(plan, 0, FRectangle, 1.0, 1.0, 3.0, 2.0, 0);
        FSetCurrentNet(FGetObjectByName(F_NET_TYPE, u"second"));
        void* sketch = FCreateDrawing(5.0, 5.0, FObjectName, u"sketch", 0);
        FAddDrawingItem(sketch, 0, FRectangle, 0.0, 0.0, 2.0, 2.0, 0);
        FSetCurrentNet(net_);
        ASSERT_EQ(FErrorCode, 0);
    }
    // The item kinds of a named drawing of a named net.
    static std::vector<int> Items(const char16_t* net, const char16_t* drawing) {
        FSetCurrentNet(FGetObjectByName(F_NET_TYPE, net));
        void* d = FGetObjectByName(F_DRAWING_TYPE, drawing);
        std::vector<int> kinds;
        for (int i = 1; d != nullptr && FGetDrawingItemType(d, i) != 0; ++i)
            kinds.push_back(FGetDrawingItemType(d, i));
        return kinds;
    }
    static std::size_t Count(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(SessionFile, TwoNetsAndAUserLegendMakeOneSet) {
    BuildSession();
    Record* legend = RecCreateLEGENDE();
    RecSetInt(legend, A_LEGENDE_NUM, 3);
    RecSetString(legend, A_LEGENDE_NOM, u"pressure");
    FSaveSession(u"B", 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    const std::string res = Saved("B.RES");
    EXPECT_EQ(Count(res, "BEGIN_NET\t"), 2u);
    EXPECT_NE(res.find("NET (\"main\")"), std::string::npos);
    EXPECT_NE(res.find("NET (\"second\")"), std::string::npos);
    EXPECT_EQ(Count(Saved("B.DEP"), "BEGIN_NET_DEPENDENCIES"), 2u);
    EXPECT_EQ(Count(Saved("B.VAR"), "BEGIN_NET_PROPERTIES"), 2u);
    EXPECT_NE(Saved("B.CTX").find("BEGIN_GROUP"), std::string::npos);
    // The user's legend only: the context's own legend (number -1) is not a legend of its own.
    const std::string leg = Saved("B.LEG");
    EXPECT_EQ(Count(leg, "BEGIN_LEGEND"), 1u);
    EXPECT_NE(leg.find("\"pressure\""), std::string::npos);
    EXPECT_EQ(leg.find("-1"), std::string::npos);
}

TEST_F(SessionFile, SaveLoadSaveGivesTheSameFiles) {
    BuildSession();
    // A value of the property and a legend with an effect on its entry go round too.
    void* state = FGetObjectByName(F_PROPERTY_TYPE, u"state");
    ASSERT_NE(state, nullptr);
    FSetPropertyValue(state, FGetObjectByName(F_NODE_TYPE, u"a"), 1, 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    void* legend = FCreateLegend(FObjectName, u"pressure", FObjectNumber, 3, 0);
    FSetDiscreteFilterAttribute(state, 1, FLegendGraphicEffect, legend, FLineColor, 5, 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    FSaveSession(u"first", FKeyType, 2082, 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    Reopen();
    FLoadSession(u"first", 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    FSaveSession(u"again", FKeyType, 2082, 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    for (const char* extension : {".RES", ".DEP", ".VAR", ".CTX", ".LEG"})
        EXPECT_EQ(Saved(std::string("again") + extension), Saved(std::string("first") + extension))
            << extension;
    // What came back is usable: the member of the group.
    FSetCurrentNet(FGetObjectByName(F_NET_TYPE, u"main"));
    void* a = FGetObjectByName(F_NODE_TYPE, u"a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(FIsGroupMember(a, FGetObjectByName(F_GROUP_TYPE, u"pumps")), 1);
    FEventParameter value{};
    EXPECT_EQ(FGetPropertyValue(a, FGetObjectByName(F_PROPERTY_TYPE, u"state"), &value), 1);
    EXPECT_EQ(value.integer, 1);
    EXPECT_NE(Saved("first.LEG").find("FLineColor"), std::string::npos);
}

// The drawings' pictures travel in the session's pictures file: written with the set, the same
// at every save, kept whole when a save fails, read back by the load.
TEST_F(SessionFile, DrawingsKeepTheirPictures) {
    BuildSession();
    DrawInBothNets();
    const std::vector<int> plan = Items(u"main", u"plan"), sketch = Items(u"second", u"sketch");
    ASSERT_EQ(plan.size(), 2u);
    ASSERT_EQ(sketch.size(), 1u);
    FSaveSession(u"first", 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    const std::string cgm = Raw("first.CGM");
    EXPECT_EQ(Count(Saved("first.CGM"), "BEGPIC '"), 2u);
    for (int again = 0; again < 2; ++again) {
        FSaveSession(u"first", 0);
        ASSERT_EQ(FErrorCode, 0);
        EXPECT_EQ(Raw("first.CGM"), cgm);
    }
    {
        const FaultyDisk full(0);
        FSaveSession(u"first", 0);
    }
    EXPECT_EQ(FErrorCode, 1501);
    EXPECT_EQ(Raw("first.CGM"), cgm);

    Reopen();
    FLoadSession(u"first", 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    EXPECT_EQ(Items(u"main", u"plan"), plan);
    EXPECT_EQ(Items(u"second", u"sketch"), sketch);
    FSaveSession(u"again", 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    for (const char* extension : {".RES", ".DEP", ".VAR", ".CTX", ".LEG"})
        EXPECT_EQ(Saved(std::string("again") + extension), Saved(std::string("first") + extension))
            << extension;
    std::string pictures = Saved("again.CGM");
    pictures.replace(pictures.find("'again.CGM'"), 11, "'first.CGM'");
    EXPECT_EQ(pictures, Saved("first.CGM"));
}

// A session without pictures writes an empty pictures file over an old one, and loads.
TEST_F(SessionFile, ASessionWithoutPicturesEmptiesThePicturesFile) {
    BuildSession();
    DrawInBothNets();
    FSaveSession(u"B", 0);
    ASSERT_EQ(FErrorCode, 0);
    Reopen();
    BuildSession();
    FSaveSession(u"B", 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(Count(Saved("B.CGM"), "BEGPIC '"), 0u);
    Reopen();
    FLoadSession(u"B", 0);
    EXPECT_EQ(FErrorCode, 0) << ErrorFile();
    EXPECT_EQ(FGetObjectByName(F_DRAWING_TYPE, u"plan"), nullptr);
}

// Why the pictures of all nets share one metafile: the reader takes nothing after the first end
// of metafile, so a second one, as a metafile per net would give, makes the set unreadable.
TEST_F(SessionFile, APicturesFileOfTwoMetafilesDoesNotLoad) {
    BuildSession();
    DrawInBothNets();
    FSaveSession(u"B", 0);
    ASSERT_EQ(FErrorCode, 0) << ErrorFile();
    const std::string cgm = Raw("B.CGM");
    ASSERT_GT(cgm.size(), 2u);
    std::ofstream(std::string("B.CGM"), std::ios::binary | std::ios::app) << cgm.substr(2);
    Reopen();
    FLoadSession(u"B", 0);
    EXPECT_EQ(FErrorCode, 1506);
    EXPECT_NE(ErrorFile().find("B.CGM"), std::string::npos) << ErrorFile();
}

TEST_F(SessionFile, AFailedReadNamesItsFileAndLine) {
    BuildSession();
    FSaveSession(u"B", 0);
    ASSERT_EQ(FErrorCode, 0);
    // The dependency file broken on line 7.
    std::ofstream(fs::path("B.DEP"), std::ios::binary)
        << kMark
        << Le("FKeyType\tF_NAME\n\nBEGIN_NET_DEPENDENCIES\tNET (\"main\")\n\n"
              "BEGIN_OBJECTS_INTO_GROUP\n\tGROUP (\"pumps\")\tNODE (\"a\")\n"
              "\tGROUP 12\nEND_OBJECTS_INTO_GROUP\n");
    Reopen();
    FLoadSession(u"B", 0);
    EXPECT_EQ(FErrorCode, 1506);
    EXPECT_NE(ErrorFile().find("FLoadSession, B.DEP: 7\t1506"), std::string::npos) << ErrorFile();
    // The context and the nets read before stay.
    EXPECT_NE(FGetObjectByName(F_GROUP_TYPE, u"pumps"), nullptr);
    EXPECT_NE(FGetObjectByName(F_NET_TYPE, u"second"), nullptr);
}

TEST_F(SessionFile, AMissingLegendFileStopsTheLoadBeforeAnyRead) {
    BuildSession();
    FSaveSession(u"B", 0);
    ASSERT_EQ(FErrorCode, 0);
    fs::remove("B.LEG");
    Reopen();
    FLoadSession(u"B", 0);
    EXPECT_EQ(FErrorCode, 1501);
    EXPECT_EQ(FGetObjectByName(F_GROUP_TYPE, u"pumps"), nullptr);
    EXPECT_EQ(FGetObjectByName(F_NET_TYPE, u"main"), nullptr);
    // Lower-case extensions are found.
    std::ofstream(fs::path("B.leg"), std::ios::binary) << kMark;
    FLoadSession(u"B", 0);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_NE(FGetObjectByName(F_NET_TYPE, u"main"), nullptr);
}

TEST_F(SessionFile, AGivenNetTakesTheNetsAndTheCurrentNetComesBack) {
    BuildSession();
    FSaveSession(u"B", 0);
    ASSERT_EQ(FErrorCode, 0);
    void* target = FCreateNet(FObjectName, u"target", 0);
    void* other = FCreateNet(FObjectName, u"other", 0);
    FSetCurrentNet(other);
    FLoadSession(u"B", 1138, target, 0);
    EXPECT_EQ(FErrorCode, 0) << ErrorFile();
    EXPECT_EQ(FGetCurrentNet(), other);
    FSetCurrentNet(target);
    EXPECT_NE(FGetObjectByName(F_NODE_TYPE, u"c"), nullptr);
    FLoadSession(u"B", 1138, nullptr, 0);
    EXPECT_EQ(FErrorCode, 201);
}

TEST_F(SessionFile, AFailedSaveKeepsTheOldSet) {
    BuildSession();
    FSaveSession(u"B", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string res = Raw("B.RES"), ctx = Raw("B.CTX"), leg = Raw("B.LEG");
    // A node without a number cannot be written by number.
    FSaveSession(u"B", FKeyType, 2083, 0);
    EXPECT_EQ(FErrorCode, 1502);
    EXPECT_EQ(Raw("B.RES"), res);
    EXPECT_EQ(Raw("B.CTX"), ctx);
    EXPECT_EQ(Raw("B.LEG"), leg);
}

} // namespace
