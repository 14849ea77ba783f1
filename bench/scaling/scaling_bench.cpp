// Whether any export costs more on a large net than on a small one. The engine is opened with
// its defaults (the journal on, writing to its file in the scratch folder), a binary tree of
// nodes and links is built to 10^4 and to 10^6 objects, and each export is called on the same
// number of targets at both sizes: the newest nodes and links, so that the two sizes differ in
// how much else the net holds, not in where the targets lie. The table gives the time of one
// call at each size (the fastest of three nets) and the ratio; a ratio well above 1 is work that
// grows with the net.
//
// The exports that answer every object of a kind are marked: their walk is what they do.
#include "bench_main.h"
#include "bench_names.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/record_attribute.h"
#include "store/store.h"
#include "vesk/vesk.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kSmall = 10'000;
constexpr long kLarge = 1'000'000;
constexpr int kCalls = 1000; // targets per export
constexpr int kWalkCalls = 3;
constexpr int kRounds = 3; // nets built per size
constexpr int kKeepLinkPoints = 2059;

using vesk::bench::ObjectName;

// A net of n nodes and n - 1 links: link i runs from node (i - 1) / 2 to node i.
struct Net {
    void* net = nullptr;
    void* group = nullptr;
    void* space = nullptr; // the default space, which shows the net
    std::vector<void*> nodes, links;
    long n = 0;
    // The k-th of the newest nodes, and the link arriving at it.
    void* Node(int k) const { return nodes[static_cast<std::size_t>(n - kCalls + k)]; }
    void* Link(int k) const { return links[static_cast<std::size_t>(n - kCalls + k)]; }
    void* Parent(int k) const { return nodes[static_cast<std::size_t>((n - kCalls + k - 1) / 2)]; }
    // Older ones, for the link deletions that must not take the newest nodes' links.
    void* OlderLink(int k) const { return links[static_cast<std::size_t>(n - 2 * kCalls + k)]; }
};

bool Build(Net& net, long objects) {
    if (FOpenVesk(nullptr) < 0) return false;
    net.n = (objects + 1) / 2;
    net.net = FCreateNet(FObjectName, u"scaling", 0);
    FSetCurrentNet(net.net);
    net.nodes.assign(static_cast<std::size_t>(net.n), nullptr);
    net.links.assign(static_cast<std::size_t>(net.n), nullptr);
    for (long i = 0; i < net.n; ++i)
        net.nodes[static_cast<std::size_t>(i)] =
            FCreateNode(static_cast<double>(i % 1000), static_cast<double>(i / 1000), FObjectName,
                        ObjectName('N', i).c_str(), FObjectNumber, static_cast<int>(i + 1), 0);
    for (long i = 1; i < net.n; ++i)
        net.links[static_cast<std::size_t>(i)] =
            FCreateLink(FOriginNode, net.nodes[static_cast<std::size_t>((i - 1) / 2)],
                        FExtremityNode, net.nodes[static_cast<std::size_t>(i)], FObjectName,
                        ObjectName('L', i).c_str(), FObjectNumber, static_cast<int>(i), 0);
    // No export creates groups yet.
    vesk::Record* group = vesk::RecCreateCLASSE();
    vesk::RecSetInt(group, vesk::A_CLASSE_TYPECL, vesk::T_NOEUD);
    vesk::RecSetInt(group, vesk::A_CLASSE_VISIB, 1);
    vesk::RecSetInt(group, vesk::A_CLASSE_DETEC, 1);
    net.group = group;
    net.space = vesk::GetDefaultSpace();
    return FErrorCode == 0;
}

int AcceptAll(void*, void*) {
    return 1;
}

FObjectList* ListOf(void* object) {
    FObjectList* list = FCreateList();
    FInsertObjectInList(object, list, 0);
    return list;
}

struct Case {
    const char* name;
    std::function<void(const Net&, int)> call;
    bool walks = false; // answers every object of a kind
    int calls = kCalls;
};

// In the order run: queries, then changes, then creations, then deletions.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"FGetObjectByName",
         [](const Net& t, int k) {
             FGetObjectByName(F_NODE_TYPE, ObjectName('N', t.n - kCalls + k).c_str());
         }},
        {"FGetObjectByNumber",
         [](const Net& t, int k) {
             FGetObjectByNumber(F_LINK_TYPE, static_cast<int>(t.n - kCalls + k));
         }},
        {"FGetObjectsByName",
         [](const Net& t, int k) {
             FDeleteList(FGetObjectsByName(F_NODE_TYPE, ObjectName('N', t.n - kCalls + k).c_str()));
         }},
        {"FGetObjectsByNumber",
         [](const Net& t, int k) {
             FDeleteList(FGetObjectsByNumber(F_NODE_TYPE, static_cast<int>(t.n - kCalls + k + 1)));
         }},
        {"FGetObjectType", [](const Net& t, int k) { FGetObjectType(t.Link(k)); }},
        {"FGetObjectNet", [](const Net& t, int k) { FGetObjectNet(t.Node(k)); }},
        {"FGetIncidentLinks",
         [](const Net& t, int k) { FDeleteList(FGetIncidentLinks(t.Parent(k), -1)); }},
        {"FGetLinksBetweenNodes",
         [](const Net& t, int k) {
             FDeleteList(FGetLinksBetweenNodes(t.Parent(k), t.Node(k), F_NOT_ORIENTED));
         }},
        {"FGetLinksBetweenPorts",
         [](const Net& t, int k) {
             FDeleteList(FGetLinksBetweenPorts(t.Parent(k), -1, t.Node(k), -1, F_NOT_ORIENTED));
         }},
        {"FGetNodesConnectedToLink",
         [](const Net& t, int k) {
             void *a, *b;
             FGetNodesConnectedToLink(t.Link(k), &a, &b);
         }},
        {"FGetNumberOfLinkPoints", [](const Net& t, int k) { FGetNumberOfLinkPoints(t.Link(k)); }},
        {"FGetSuperLink", [](const Net& t, int k) { FGetSuperLink(t.Link(k)); }},
        {"FGetObjectsOnLink",
         [](const Net& t, int k) { FDeleteList(FGetObjectsOnLink(t.Link(k), -1)); }},
        {"FGetObjectMaster", [](const Net& t, int k) { FGetObjectMaster(t.Node(k)); }},
        {"FGetReferenceLink", [](const Net& t, int k) { FGetReferenceLink(t.Link(k)); }},
        {"FIsGroupMember",
         [](const Net& t, int k) { FIsGroupMember(t.Node(k), FDefaultNodeGroup); }},
        {"FGetObjectGroups", [](const Net& t, int k) { FDeleteList(FGetObjectGroups(t.Node(k))); }},
        {"FGetObjectProperties",
         [](const Net& t, int k) { FDeleteList(FGetObjectProperties(t.Node(k))); }},
        {"FGetLinkEndpointXY",
         [](const Net& t, int k) {
             double p[2];
             FGetLinkEndpointXY(t.space, t.Link(k), F_ORIGIN, p);
         }},
        {"FGetPortXY",
         [](const Net& t, int k) {
             double p[2];
             FGetPortXY(t.space, t.Node(k), 1, 2026, p);
         }},
        {"FGetObjectsBoundingBox",
         [](const Net& t, int k) {
             FObjectList* list = ListOf(t.Node(k));
             double box[4];
             FGetObjectsBoundingBox(t.space, list, &box[0], &box[1], &box[2], &box[3]);
             FDeleteList(list);
         }},
        {"FGetObjectsByCompareFunction",
         [](const Net& t, int k) {
             FObjectList* list = ListOf(t.Node(k));
             FDeleteList(FGetObjectsByCompareFunction(list, nullptr, AcceptAll));
             FDeleteList(list);
         }},
        {"FGetCurrentNet", [](const Net&, int) { FGetCurrentNet(); }},
        {"FGetVeskDefault",
         [](const Net&, int) {
             FEventParameter v{};
             FGetVeskDefault(FLineColor, &v);
         }},
        {"FGetErrorMessage", [](const Net&, int) { FGetErrorMessage(401); }},
        {"lists: create, insert, merge, remove, clear, delete",
         [](const Net& t, int k) {
             FObjectList* a = ListOf(t.Node(k));
             FObjectList* b = FMergeLists(1, a);
             FRemoveObjectFromList(t.Node(k), a);
             FClearList(b);
             FDeleteList(a);
             FDeleteList(b);
         }},
        {"UJournal",
         [](const Net& t, int k) {
             UJournal(u"FUser", nullptr, F_JOURNAL_OBJECT, t.Link(k), F_JOURNAL_END);
         }},
        {"FSetUserData", [](const Net& t, int k) { FSetUserData(t.Node(k), u"d", 1, k); }},
        {"FGetUserData",
         [](const Net& t, int k) {
             FEventParameter v{};
             FGetUserData(t.Node(k), u"d", &v);
         }},
        {"FDeleteUserData", [](const Net& t, int k) { FDeleteUserData(t.Node(k), u"d"); }},
        {"FInsertObjectInGroup",
         [](const Net& t, int k) { FInsertObjectInGroup(t.group, t.Node(k)); }},
        {"FGetGroupMembers (1000 members)",
         [](const Net& t, int) { FDeleteList(FGetGroupMembers(t.group)); }},
        {"FRemoveObjectFromGroup",
         [](const Net& t, int k) { FRemoveObjectFromGroup(t.group, t.Node(k)); }},
        {"FMoveNode",
         [](const Net& t, int k) { FMoveNode(t.Node(k), 1.0, 2.0, kKeepLinkPoints, 0); }},
        {"FAlignNodes",
         [](const Net& t, int k) { FAlignNodes(t.Node(k), t.Parent(k), F_HORIZONTAL); }},
        {"FMoveObjects",
         [](const Net& t, int k) {
             FObjectList* list = ListOf(t.Link(k));
             FMoveObjects(list, 1.0, 0.0, kKeepLinkPoints);
             FDeleteList(list);
         }},
        {"FAddLinkPoint",
         [](const Net& t, int k) { FAddLinkPoint(t.Link(k), 0, FLinkPoint, 5.0, 5.0, 0); }},
        {"FGetLinkPointXY",
         [](const Net& t, int k) {
             double p[2];
             FGetLinkPointXY(t.space, t.Link(k), 1, p);
         }},
        {"FDeleteLinkPoint", [](const Net& t, int k) { FDeleteLinkPoint(t.Link(k), 1); }},
        {"FReverseLink", [](const Net& t, int k) { FReverseLink(t.Link(k)); }},
        {"FChangeLinkEndpoint",
         [](const Net& t, int k) { FChangeLinkEndpoint(t.Link(k), F_ORIGIN, FNode, nullptr, 0); }},
        {"FConnectLink",
         [](const Net& t, int k) { FConnectLink(t.Link(k), t.Parent(k), 2045, 0); }},
        {"FSetVeskDefault", [](const Net&, int k) { FSetVeskDefault(FLineColor, k % 8, 0); }},
        {"FSetCurrentNet", [](const Net& t, int) { FSetCurrentNet(t.net); }},
        {"FCreateNode",
         [](const Net&, int k) {
             FCreateNode(1.0, 1.0, FObjectName, ObjectName('M', k).c_str(), 0);
         }},
        {"FCreateLink",
         [](const Net& t, int k) {
             FCreateLink(FOriginNode, t.Parent(k), FExtremityNode, t.Node(k), 0);
         }},
        {"FCreateParallelLink",
         [](const Net& t, int k) { FCreateParallelLink(t.Link(k), 2.0, 0.0, 0); }},
        {"FCreateSubnet", [](const Net& t, int) { FCreateSubnet(t.net, 0); }},
        {"FCreateNet",
         [](const Net& t, int) {
             FCreateNet(0);
             FSetCurrentNet(t.net);
         }},
        {"FDeleteLink", [](const Net& t, int k) { FDeleteLink(t.OlderLink(k)); }},
        {"FDeleteNode (with its links)", [](const Net& t, int k) { FDeleteNode(t.Node(k)); }},
        {"FSaveParameterFile", [](const Net&, int) { FSaveParameterFile(u"saved.par"); }, false,
         20},
        // Takes the user's group, emptied by now; the nets stay.
        {"FClearContext", [](const Net&, int) { FClearContext(); }, false, 1},
        {"FGetObjectsByType", [](const Net&, int) { FDeleteList(FGetObjectsByType(F_NODE_TYPE)); },
         true},
        {"FGetObjectsInNetByType",
         [](const Net& t, int) { FDeleteList(FGetObjectsInNetByType(t.net, F_LINK_TYPE)); }, true},
        {"FGetGroupMembers (predefined)",
         [](const Net&, int) { FDeleteList(FGetGroupMembers(FDefaultNodeGroup)); }, true},
    };
    return cases;
}

struct Result {
    double ns = 0;
    int error = 0; // the first error code met
};
std::map<long, std::vector<Result>> g_results;

// Every case on a freshly built net, once.
bool RunCases(long objects, std::vector<Result>& results) {
    Net net;
    const bool built = Build(net, objects);
    for (std::size_t i = 0; built && i < Cases().size(); ++i) {
        const Case& c = Cases()[i];
        const int calls = c.walks ? kWalkCalls : c.calls;
        Result r;
        FErrorCode = 0;
        const auto start = Clock::now();
        for (int k = 0; k < calls; ++k) {
            c.call(net, k);
            if (FErrorCode != 0 && r.error == 0) r.error = FErrorCode;
        }
        r.ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / calls;
        // The fastest of the rounds: the one the rest of the machine disturbed least.
        if (results.size() <= i) results.push_back(r);
        if (r.ns < results[i].ns) results[i].ns = r.ns;
        if (results[i].error == 0) results[i].error = r.error;
    }
    FCloseVesk();
    return built;
}

void BM_Scaling(benchmark::State& state) {
    const long objects = state.range(0);
    for (auto _ : state) {
        std::vector<Result>& results = g_results[objects];
        results.clear();
        for (int round = 0; round < kRounds; ++round)
            if (!RunCases(objects, results)) {
                state.SkipWithError("the net was not built");
                return;
            }
    }
}

void PrintTable() {
    const auto& small = g_results[kSmall];
    const auto& large = g_results[kLarge];
    if (small.size() != Cases().size() || large.size() != Cases().size()) return;
    std::printf("\n%-52s %12s %12s %7s\n", "export (one call; the journal on)", "ns at 10^4",
                "ns at 10^6", "ratio");
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        const Case& c = Cases()[i];
        const double ratio = large[i].ns / small[i].ns;
        std::string note = c.walks ? "  answers every object" : "";
        if (ratio > 2 && !c.walks) note += "  OVER 2";
        if (small[i].error != 0 || large[i].error != 0)
            note +=
                "  error " + std::to_string(small[i].error) + "/" + std::to_string(large[i].error);
        std::printf("%-52s %12.0f %12.0f %7.2f%s\n", c.name, small[i].ns, large[i].ns, ratio,
                    note.c_str());
    }
}

BENCHMARK(BM_Scaling)->Arg(kSmall)->Arg(kLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return vesk::bench::RunInScratchFolder(argc, argv, "vesk_scaling", PrintTable);
}
