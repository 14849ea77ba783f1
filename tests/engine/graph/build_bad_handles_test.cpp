// Every export that takes an object handle refuses one that is not from the engine, freed, or
// of the wrong kind: it reports an error, changes nothing and never reads through the pointer
// (the sanitizers would catch a read). A null handle is refused or, where that is the rule,
// quietly ignored; either way nothing changes.
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "build_support.h"
#include "store/constructors.h"

namespace vesk::testing {
namespace {

struct HandleCall {
    const char* name;
    std::function<void(void*)> call;
};

// Releases a list a query returned without disturbing the error the query reported.
void Drop(FObjectList* list) {
    const int error = FErrorCode;
    FDeleteList(list);
    FErrorCode = error;
}

const std::vector<HandleCall>& Calls() {
    static const std::vector<HandleCall> calls = {
        {"FGetObjectNet", [](void* h) { FGetObjectNet(h); }},
        {"FDeleteNode", [](void* h) { FDeleteNode(h); }},
        {"FDeleteLink", [](void* h) { FDeleteLink(h); }},
        {"FDeletePort", [](void* h) { FDeletePort(h); }},
        {"FDeleteTrunk", [](void* h) { FDeleteTrunk(h); }},
        {"FReverseLink", [](void* h) { FReverseLink(h); }},
        {"FGetReferenceLink", [](void* h) { FGetReferenceLink(h); }},
        {"FDeleteLinkPoint", [](void* h) { FDeleteLinkPoint(h, 1); }},
        {"FGetNumberOfLinkPoints", [](void* h) { FGetNumberOfLinkPoints(h); }},
        {"FGetSuperLink", [](void* h) { FGetSuperLink(h); }},
        {"FGetObjectMaster", [](void* h) { FGetObjectMaster(h); }},
        {"FMoveNode", [](void* h) { FMoveNode(h, 1.0, 2.0, 0, 0); }},
        {"FGetIncidentLinks", [](void* h) { Drop(FGetIncidentLinks(h, 0)); }},
        {"FGetObjectsOnLink", [](void* h) { Drop(FGetObjectsOnLink(h, 0)); }},
        {"FGetGroupMembers", [](void* h) { Drop(FGetGroupMembers(h)); }},
        {"FGetObjectGroups", [](void* h) { Drop(FGetObjectGroups(h)); }},
        {"FGetObjectProperties", [](void* h) { Drop(FGetObjectProperties(h)); }},
        {"FDeleteUserData", [](void* h) { FDeleteUserData(h, u"k"); }},
        {"FGetNodesConnectedToLink",
         [](void* h) {
             void* a = nullptr;
             void* b = nullptr;
             FGetNodesConnectedToLink(h, &a, &b);
         }},
        {"FDeleteList", [](void* h) { FDeleteList(static_cast<FObjectList*>(h)); }},
        {"FClearList", [](void* h) { FClearList(static_cast<FObjectList*>(h)); }},
    };
    return calls;
}

class BadHandleTest : public BuildTest {};

TEST_F(BadHandleTest, EveryHandleExportRefusesWhatIsNotALiveObjectOfItsKind) {
    void* node = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    ASSERT_NE(node, nullptr);
    void* freed = FCreateNode(5.0, 5.0, FObjectName, u"gone", 0);
    FDeleteNode(freed);
    ASSERT_EQ(FErrorCode, 0);
    alignas(16) unsigned char foreign[512] = {};
    foreign[0] = T_NOEUD; // a forged tag must not make it a node
    struct Case {
        const char* what;
        void* handle;
    };
    const Case cases[] = {
        {"null", nullptr},
        {"foreign memory", foreign},
        {"freed node", freed},
        {"the current net", net_},
    };
    const int records = static_cast<int>(GetStoreMemory().live_records);
    for (const HandleCall& c : Calls()) {
        for (const Case& k : cases) {
            FErrorCode = 0;
            c.call(k.handle);
            const std::string name = c.name;
            const bool mayIgnore =
                k.handle == nullptr ||
                (k.handle == net_ && (name == "FGetObjectNet" || name == "FGetObjectGroups" ||
                                      name == "FGetObjectProperties" || name == "FDeleteUserData"));
            if (!mayIgnore) {
                EXPECT_NE(FErrorCode, 0) << c.name << " with " << k.what;
            }
            EXPECT_EQ(static_cast<int>(GetStoreMemory().live_records), records)
                << c.name << " with " << k.what;
        }
    }
    EXPECT_EQ(FGetObjectByName(2006, u"a"), node) << "the live node is untouched";
    // The type query checks nothing by design, but only a live object has a type.
    for (const Case& k : cases) {
        if (k.handle != net_) {
            EXPECT_EQ(FGetObjectType(k.handle), 0) << k.what;
        }
    }
    EXPECT_EQ(FGetObjectType(node), 2006);
}

// Lists are handles too: one freed by FDeleteList or a block the engine never made is refused
// where the export checks its arguments and journaled as "NULL", never walked.
TEST_F(BadHandleTest, ListArgumentsMustBeLiveLists) {
    void* node = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
    Record* property = RecCreateVARAPP(GetDefaultNodeGroup());
    FObjectList* freed = FCreateList();
    FInsertObjectInList(node, freed, 0);
    FDeleteList(freed);
    FListCell cell{node, nullptr};
    FObjectList forged{3005, 1, &cell, &cell}; // the right tag in memory the engine never made
    auto all = [](void*, void*) { return 1; };
    for (FObjectList* list : {freed, &forged}) {
        SCOPED_TRACE(list == freed ? "freed" : "forged");
        EXPECT_EQ(FGetObjectsByCompareFunction(list, property, all), nullptr);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_LIST);
    }
    // Without checks nothing is reported, but the list is still neither walked nor journaled.
    FSetVeskDefault(FErrorTesting, 0, 0);
    FObjectList* none = FGetObjectsByCompareFunction(freed, property, all);
    EXPECT_TRUE(none == nullptr || none->count == 0);
    FDeleteList(none);
    FSetVeskDefault(FErrorTesting, 1, 0);
    EXPECT_EQ(cell.value, node);
    FCloseVesk();
    std::ifstream in("vesk.log", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string ascii;
    for (std::size_t i = 2; i < bytes.size(); i += 2)
        ascii.push_back(bytes[i]);
    EXPECT_NE(ascii.find("FInterrogerObjetsVar(NULL,"), std::string::npos) << ascii;
    EXPECT_EQ(ascii.find("LIST(NOEUD"), std::string::npos) << ascii;
}

} // namespace
} // namespace vesk::testing
