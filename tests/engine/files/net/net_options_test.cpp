#include "net_support.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file/safe_save.h"
#include "store/call_frame.h"
#include "store/error_report.h"

namespace {

using namespace vesk;
using namespace vesk::testing;
namespace fs = std::filesystem;

class NetOptions : public NetFileTest {
  protected:
    void TwoNodes() {
        a_ = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
        b_ = FCreateNode(5.0, 5.0, FObjectName, u"b", 0);
        FCreateLink(FOriginNode, a_, FExtremityNode, b_, FObjectName, u"ab", 0);
    }
    // The names in the current folder, sorted: no temporary may be left beside a set.
    static std::vector<std::string> Folder() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename() != "vesk.log") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
};

TEST_F(NetOptions, WhatEachOptionWritesAndReads) {
    TwoNodes();
    const struct {
        const char* what;
        std::vector<std::string> files;
    } cases[] = {{"none", {"s.DEP", "s.RES", "s.VAR"}}, {"labels", {"s.VAR"}}};
    for (const auto& c : cases) {
        for (const auto& f : fs::directory_iterator("."))
            if (f.path().filename() != "vesk.log") fs::remove(f.path());
        if (std::string(c.what) == "none")
            FSaveNet(net_, u"s", 0);
        else
            FSaveNet(net_, u"s", FLabels, 0);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        EXPECT_EQ(Folder(), c.files) << c.what;
    }
    // Only the labels: the property file and its empty block.
    EXPECT_EQ(Saved("s.VAR"), "FKeyType\tF_NAME\n\nBEGIN_NET_PROPERTIES\tNET (\"main\")\n\n"
                              "BEGIN_PROPERTY_VALUES\nEND_PROPERTY_VALUES\n\n"
                              "END_NET_PROPERTIES\n\n");
}

TEST_F(NetOptions, ACallerAppendsAndTheLoadReadsEveryNetBlock) {
    TwoNodes();
    FSaveNet(net_, u"s", FTopology, 0);
    void* other = FCreateNet(FObjectName, u"other", 0);
    FSetCurrentNet(other);
    FCreateNode(1.0, 1.0, FObjectName, u"lone", 0);
    FSetCurrentNet(net_);
    // A caller's name: the value is skipped, nothing journaled, the files appended to.
    FSaveNet(other, u"s", FCallerName, u"FSaveSession", FTopology, 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string res = Saved("s.RES");
    EXPECT_NE(res.find("BEGIN_NET\tNET (\"main\")"), std::string::npos);
    EXPECT_NE(res.find("BEGIN_NET\tNET (\"other\")"), std::string::npos);

    void* loaded = FLoadNet(u"s", FTopology, FKeyType, 2082 /* by name */, FCallerName, u"x", 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    // The second block's net is the one returned; the first is made too.
    EXPECT_EQ(RecGetString(R(loaded), A_RESEAU_NOM), std::u16string(u"other"));
    FSetCurrentNet(loaded);
    EXPECT_NE(Node(u"lone"), nullptr);
    EXPECT_EQ(Node(u"a"), nullptr);
}

TEST_F(NetOptions, LoadingIntoAGivenNetKeepsItsName) {
    TwoNodes();
    FSaveNet(net_, u"s", FTopology, 0);
    void* target = FCreateNet(FObjectName, u"kept", 0);
    void* loaded = FLoadNet(u"s", FTopology, FNet, target, 0);
    EXPECT_EQ(loaded, target);
    EXPECT_EQ(RecGetString(R(target), A_RESEAU_NOM), std::u16string(u"kept"));
    EXPECT_EQ(FGetCurrentNet(), net_);
    FSetCurrentNet(target);
    EXPECT_NE(Node(u"a"), nullptr);
}

TEST_F(NetOptions, TheSpaceBlockTravelsWithFSpace) {
    TwoNodes();
    void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, FObjectName, u"v", 0);
    FSetSpaceAttribute(space, FSymbolScaling, 2.5, FBackgroundColor, 3, 0);
    FSaveNet(net_, u"s", FTopology, FSpace, space, 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_NE(Saved("s.RES").find("BEGIN_SPACE\nFSymbolScaling     2.500000\n"), std::string::npos);
    void* target = FCreateSpace(0.0, 10.0, 0.0, 10.0, FObjectName, u"w", 0);
    ASSERT_NE(FLoadNet(u"s", FTopology, FSpace, target, 0), nullptr);
    FEventParameter v{};
    FGetSpaceAttribute(target, FSymbolScaling, &v);
    EXPECT_DOUBLE_EQ(v.real, 2.5);
    FGetSpaceAttribute(target, FBackgroundColor, &v);
    EXPECT_EQ(v.integer, 3);
}

TEST_F(NetOptions, FailuresAndTheirCodes) {
    TwoNodes();
    FSaveNet(net_, u"s", 0);
    ASSERT_EQ(FErrorCode, 0);
    // Not a net.
    FSaveNet(a_, u"t", 0);
    EXPECT_EQ(FErrorCode, 201);
    // A name too long for its extension.
    FSaveNet(net_, std::u16string(252, u'n').c_str(), 0);
    EXPECT_EQ(FErrorCode, 1501);
    // A folder that does not exist.
    FSaveNet(net_, text::FromUtf8((fs::current_path() / "missing/s").string()).c_str(), 0);
    EXPECT_EQ(FErrorCode, 1501);
    // A missing dependency file fails before anything is read.
    fs::remove("s.DEP");
    EXPECT_EQ(FLoadNet(u"s", FTopology, FDependency, 0), nullptr);
    EXPECT_EQ(FErrorCode, 1501);
    // Lower-case extensions are found.
    fs::rename("s.RES", "s.res");
    EXPECT_NE(FLoadNet(u"s", FTopology, 0), nullptr);
    EXPECT_EQ(FErrorCode, 0);
    // A bad line: the error names the file as given, the upper-case extension and the line;
    // what came before stays, and the current net is the one before the load.
    Put("bad.RES", "BEGIN_NET NET (\"x\")\n"
                   "BEGIN_NODE FXPosition 1.0 FYPosition 2.0 FObjectName \"first\" END_NODE\n"
                   "\n"
                   "BEGIN_NODE FXPosition 1 FYPosition 2.0 END_NODE\n"
                   "END_NET\n");
    EXPECT_EQ(FLoadNet(u"bad", FTopology, 0), nullptr);
    EXPECT_EQ(FErrorCode, 1506);
    EXPECT_NE(ErrorFile().find("FLoadNet, bad.RES: 4\t1506\tsave file(s) not valid"),
              std::string::npos);
    EXPECT_EQ(FGetCurrentNet(), net_);
    // Checks off: the failure is still reported.
    FSetVeskDefault(FErrorTesting, 0, 0);
    EXPECT_EQ(FLoadNet(u"bad", FTopology, 0), nullptr);
    EXPECT_EQ(FErrorCode, 1506);
    FSetVeskDefault(FErrorTesting, 1, 0);
    // A token over 200 units is refused with its line, never a silent end.
    Put("long.RES", "BEGIN_NET NET (\"x\")\n" + std::string(201, '7') + "\nEND_NET\n");
    EXPECT_EQ(FLoadNet(u"long", FTopology, 0), nullptr);
    EXPECT_NE(ErrorFile().find("FLoadNet, long.RES: 2\t1506"), std::string::npos);
    // A closed engine.
    FCloseVesk();
    FSaveNet(net_, u"s", 0);
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(FLoadNet(u"s", FTopology, 0), nullptr);
    EXPECT_EQ(FErrorCode, 10);
    ASSERT_EQ(FOpenVesk(nullptr), 610);
}

TEST_F(NetOptions, TopologyOffMakesNothing) {
    TwoNodes();
    FSaveNet(net_, u"s", 0);
    void* target = FCreateNet(FObjectName, u"empty", 0);
    EXPECT_EQ(FLoadNet(u"s", FDrawings, FNet, target, 0), target);
    FObjectList* objects = FGetObjectsInNetByType(target, F_NODE_TYPE);
    EXPECT_TRUE(objects == nullptr || objects->count == 0);
    FDeleteList(objects);
}

TEST_F(NetOptions, AFailedSaveKeepsThePreviousSetAndLeavesNoTemporary) {
    TwoNodes();
    FSaveNet(net_, u"s", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string res = Raw("s.RES"), dep = Raw("s.DEP"), var = Raw("s.VAR");
    const std::vector<std::string> before = Folder();

    // An object without a name, late in the walk.
    FCreateNode(9.0, 9.0, 0);
    FSaveNet(net_, u"s", 0);
    EXPECT_EQ(FErrorCode, 1502);
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(Raw("s.RES"), res);

    // Writes that fail when the files are finished.
    FSaveNet(net_, u"s", FKeyType, 2083 /* by number */, 0);
    EXPECT_EQ(FErrorCode, 1502); // numbers are missing too
    file::FileOps ops = file::SystemFileOps();
    ops.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    file::SetFileOpsForTesting(&ops);
    FSaveNet(net_, u"s", FKeyType, 0, 0);
    file::SetFileOpsForTesting(nullptr);
    EXPECT_EQ(FErrorCode, 1501);
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(Raw("s.RES"), res);
    EXPECT_EQ(Raw("s.DEP"), dep);
    EXPECT_EQ(Raw("s.VAR"), var);
}

// A string has no escape: a name holding a double quote cannot be written so that it reads back.
TEST_F(NetOptions, ANameHoldingADoubleQuoteRefusesTheSaveAndKeepsThePreviousSet) {
    TwoNodes();
    FSaveNet(net_, u"s", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string res = Raw("s.RES");
    const std::vector<std::string> before = Folder();

    void* quoted = FCreateNode(9.0, 9.0, FObjectName, u"say \"hi\"", 0);
    for (int checking : {1, 0}) {
        SetArgumentChecking(checking);
        FErrorCode = 0;
        FSaveNet(net_, u"s", 0);
        EXPECT_EQ(FErrorCode, 1502) << checking;
        EXPECT_EQ(Folder(), before);
        EXPECT_EQ(Raw("s.RES"), res);
    }
    SetArgumentChecking(1);

    // By number the name is still written as the object's name line.
    FSetObjectAttribute(quoted, FObjectNumber, 9, 0);
    FSaveNet(net_, u"s", FKeyType, 2083, 0);
    EXPECT_EQ(FErrorCode, 1502);
    EXPECT_EQ(Raw("s.RES"), res);
}

} // namespace

namespace {

using namespace vesk;
using namespace vesk::testing;

// The label scaling written holds the space's label zoom; a load gives the space the scaling and
// sets its zoom back to 1, so labels keep their size on screen.
TEST_F(NetOptions, TheLabelZoomGoesIntoTheLabelScaling) {
    TwoNodes();
    void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, FObjectName, u"v", 0);
    FSetSpaceAttribute(space, FLabelScaling, 1.5, 0);
    RecSetDouble(R(space), A_ESPACE_ZOOMP, 2.0);
    FSaveNet(net_, u"s", FTopology, FSpace, space, 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_NE(Saved("s.RES").find("FLabelScaling      3.000000\n"), std::string::npos);
    ASSERT_NE(FLoadNet(u"s", FTopology, FSpace, space, 0), nullptr);
    FEventParameter v{};
    FGetSpaceAttribute(space, FLabelScaling, &v);
    EXPECT_DOUBLE_EQ(v.real, 3.0);
    EXPECT_DOUBLE_EQ(RecGetDouble(R(space), A_ESPACE_ZOOMP), 1.0);
}

// A pictures file is read whatever the options; a bad one fails the load with its own line.
TEST_F(NetOptions, ABadPicturesFileFailsTheLoadWithItsLine) {
    TwoNodes();
    FSaveNet(net_, u"s", FTopology, 0);
    Put("s.CGM", "BEGMF 's.CGM';\nMFVERSION 1 ;\nBEGPIC 'p';\nNOT A CGM LINE\n");
    EXPECT_EQ(FLoadNet(u"s", FTopology, 0), nullptr);
    EXPECT_EQ(FErrorCode, 1506);
    EXPECT_NE(ErrorFile().find("FLoadNet, s.CGM: 4\t1506"), std::string::npos) << ErrorFile();
    EXPECT_EQ(FGetCurrentNet(), net_);
}

} // namespace
