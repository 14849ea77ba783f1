// The sample session: opens the engine with the sample parameter file (or the one named on the
// command line), shows what the open set up, builds a small named network, finds its objects
// back by name and number, draws a title block item by item and saves it as a symbol file,
// prints it all with the call journal and closes the engine again.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/headless_host.h"
#include "sample_steps.h"

namespace {

using sample::kWhite;
using sample::Narrow;

// One engine default as text, or "-" when the engine gives none.
std::string DefaultText(int code) {
    FEventParameter value{};
    if (FGetVeskDefault(code, &value) == 0) return "-";
    switch (value.kind) {
    case F_EVENT_INT:
        return std::to_string(value.integer);
    case F_EVENT_DOUBLE:
        return std::to_string(value.real);
    case F_EVENT_STRING:
        return std::string("\"").append(Narrow(value.text)).append("\"");
    default:
        return "-";
    }
}

std::string NameOf(void* object) {
    FEventParameter value{};
    FGetUserData(object, u"label", &value);
    return value.kind == F_EVENT_STRING ? Narrow(value.text) : std::string("?");
}

constexpr int kTopCentre = 22;

struct Station {
    const char16_t* name;
    double x, y;
    const char16_t* symbol;
};
const Station kStations[] = {{u"North", 0, 10, u"station"},
                             {u"East", 10, 0, u"station"},
                             {u"South", 0, -10, u"station"},
                             {u"West", -10, 0, u"station"},
                             {u"Depot", 20, 0, u"depot"}};

// A ring of four stations with a spur (bent once, so that it has a second segment for its label
// port), a subnet, user data on every node and the stations' names as labels: the value of a
// textual property of the node group, shown below each station.
void BuildNetwork() {
    void* net = FCreateNet(FObjectName, u"sample", FObjectNumber, 1, FNotes, u"a small ring", 0);
    FSetCurrentNet(net);
    // Each name hangs centred from the symbols' label port 1, its size in world units
    // (precision 2), so that it grows with the zoom.
    void* name = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"name",
                                 FLabelDisplayMode, F_PROPERTY_VALUE, FLabelPort, 1, FTextPrecision,
                                 2, FTextAlignment, kTopCentre, 0);
    std::vector<void*> nodes;
    int number = 101;
    for (const auto& s : kStations) {
        void* node = FCreateNode(s.x, s.y, FObjectName, s.name, FObjectNumber, number++, FLineColor,
                                 2, FSymbol, s.symbol, 0);
        FSetUserData(node, u"label", F_EVENT_STRING, s.name);
        FSetUserData(node, u"capacity", F_EVENT_INT, 10 * number);
        FSetPropertyValue(name, node, s.name);
        nodes.push_back(node);
    }
    const char16_t* linkNames[] = {u"N-E", u"E-S", u"S-W", u"W-N", u"E-Depot"};
    const int ends[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 4}};
    for (int i = 0; i < 4; ++i)
        FCreateLink(FOriginNode, nodes[ends[i][0]], FExtremityNode, nodes[ends[i][1]], FObjectName,
                    linkNames[i], FObjectNumber, 201 + i, 0);
    FCreateLink(FOriginNode, nodes[ends[4][0]], FExtremityNode, nodes[ends[4][1]], FObjectName,
                linkNames[4], FObjectNumber, 205, FLinkPoint, 15.0, 3.0, 0);
    FCreateSubnet(net, FObjectName, u"ring", FObjectNumber, 1, 0);
}

void PrintNetwork() {
    void* net = FGetCurrentNet();
    FObjectList* nodes = FGetObjectsInNetByType(net, F_NODE_TYPE);
    std::printf("  nodes (%d):", nodes ? nodes->count : 0);
    for (FListCell* c = nodes ? nodes->first : nullptr; c; c = c->next) {
        FEventParameter capacity{};
        FGetUserData(c->value, u"capacity", &capacity);
        std::printf(" %s(capacity %d)", NameOf(c->value).c_str(), capacity.integer);
    }
    std::printf("\n");
    FDeleteList(nodes);
    FObjectList* links = FGetObjectsInNetByType(net, F_LINK_TYPE);
    std::printf("  links: %d\n", links ? links->count : 0);
    FDeleteList(links);

    void* west = FGetObjectByName(F_NODE_TYPE, u"West");
    void* third = FGetObjectByNumber(F_NODE_TYPE, 103);
    void* spur = FGetObjectByName(F_LINK_TYPE, u"E-Depot");
    void* ring = FGetObjectByName(F_SUBNET_TYPE, u"ring");
    std::printf("  found by name \"West\": %s; by number 103: %s\n", NameOf(west).c_str(),
                NameOf(third).c_str());
    std::printf("  link \"E-Depot\" %s, number 205 %s; subnet \"ring\" %s\n",
                spur ? "found" : "missing",
                FGetObjectByNumber(F_LINK_TYPE, 205) == spur ? "is the same link" : "differs",
                ring ? "found" : "missing");
}

// The symbols the stations were given by name, read from the symbol folder with their
// subsymbols.
void PrintSymbols() {
    std::printf("  symbols loaded from the symbol folder:\n");
    for (const char16_t* name : {u"station", u"depot", u"lamp"}) {
        double xmin, ymin, xmax, ymax;
        FGetSymbolBoundingBox(name, &xmin, &ymin, &xmax, &ymax);
        std::printf("    %s: box (%g, %g) to (%g, %g)", Narrow(name).c_str(), xmin, ymin, xmax,
                    ymax);
        FObjectList* subsymbols = FGetSubsymbols(name);
        for (FListCell* c = subsymbols ? subsymbols->first : nullptr; c; c = c->next)
            std::printf(", subsymbol %s", Narrow(static_cast<const FChar*>(c->value)).c_str());
        FDeleteList(subsymbols);
        std::printf("\n");
    }
}

// A title block beside the ring, drawn item by item: a frame, a rule under the title, the
// texts, a link port on its left edge and the station symbol as its mark, above the block until
// it is moved in.
void* DrawTitleBlock() {
    void* block = FCreateDrawing(30.0, -20.0, FObjectName, u"title block", 0);
    FAddDrawingItem(block, 0, FLineWidth, 2.0, FRectangle, 30.0, -20.0, 60.0, -8.0, 0);
    FAddDrawingItem(block, 0, FPolyline, FPoint, 30.0, -14.0, FPoint, 60.0, -14.0, 0);
    FAddDrawingItem(block, 0, FTextSize, 2.5, FTextAlignment, 14, FText, 31.0, -13.0,
                    u"vesk sample", FTextSize, 1.5, FText, 31.0, -19.0, u"ring of four stations",
                    0);
    FAddDrawingItem(block, 0, FLinkPort, 30.0, -17.0, FSubsymbol, u"station", 57.0, -7.0, 1.0, 0.0,
                    0);
    return block;
}

// Saves the title block as a symbol file in the symbol folder, under the name its symbol then
// goes by.
int SaveTitleBlock(void* block) {
    const int saved = FSaveDrawing(block, u"title_block", 0);
    FEventParameter folder{};
    FGetVeskDefault(FSymbolPath, &folder);
    const std::filesystem::path path =
        std::filesystem::path(folder.kind == F_EVENT_STRING ? Narrow(folder.text) : "") /
        "title_block.CGM";
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (saved == 1 && !error)
        std::printf("  saved the title block as symbol file title_block.CGM (%ju bytes)\n",
                    static_cast<std::uintmax_t>(size));
    else
        std::printf("  saving the title block failed: error %d\n", FErrorCode);
    return saved;
}

const char* ItemTypeName(int type) {
    switch (type) {
    case 2021:
        return "polyline";
    case 2022:
        return "polymarker";
    case 2023:
        return "polygon";
    case 2025:
        return "arc";
    case 2026:
        return "label port";
    case 2027:
        return "link port";
    case 2028:
        return "pole port";
    case 2032:
        return "rectangle";
    case 2033:
        return "circle";
    case 2034:
        return "subsymbol";
    case 2035:
        return "pie";
    case 2036:
        return "chord";
    case 2074:
        return "text";
    default:
        return "other";
    }
}

void PrintDrawing(void* drawing) {
    for (int index = 1; FGetDrawingItemType(drawing, index) != 0; ++index) {
        int count = 0;
        double* points = nullptr;
        FGetDrawingItemPoints(drawing, index, &count, &points);
        std::printf("    %d %s:", index, ItemTypeName(FGetDrawingItemType(drawing, index)));
        for (int k = 0; k < count; ++k)
            std::printf(" (%g, %g)", points[2 * k], points[2 * k + 1]);
        std::printf("\n");
        FFree(points);
    }
}

int DrawableItems(void* drawing) {
    int items = 0;
    while (drawing != nullptr && FGetDrawingItemType(drawing, items + 1) != 0)
        ++items;
    return items;
}

void PrintSymbolBox(const char* what, int items) {
    double xmin, ymin, xmax, ymax;
    FGetSymbolBoundingBox(u"title_block", &xmin, &ymin, &xmax, &ymax);
    std::printf("  %s: box (%g, %g) to (%g, %g), %d drawable items\n", what, xmin, ymin, xmax, ymax,
                items);
}

// The title block's boundary (its outer rectangle, where links would stop) and a round frame
// about its middle; then its mark moved down and a copy of its rule put under the subtitle.
int OutlineMoveAndCopy(void* block) {
    int mark = 1;
    while (FGetDrawingItemType(block, mark) != 0 && FGetDrawingItemType(block, mark) != 2034)
        ++mark;
    FAddDrawingBoundary(block, FItemBoundary, 1, 0);
    const int bounded = FErrorCode;
    FAddDrawingFrame(block, 1237, 45.0, -14.0, 16.0, 0);
    const int framed = FErrorCode;
    std::printf("  title block: boundary from item 1 (rectangle) %s, circular frame of radius 16 "
                "%s\n",
                bounded == 0 ? "set" : "refused", framed == 0 ? "set" : "refused");
    FMoveDrawingItem(block, mark, 0.0, -4.0);
    const int moved = FErrorCode;
    FDuplicateDrawingItem(block, 2, block, 0, 0.0, -3.0);
    const int copied = FErrorCode;
    std::printf("  item %d (%s) moved by (0, -4), item 2 (%s) copied to the end by (0, -3):\n",
                mark, ItemTypeName(FGetDrawingItemType(block, mark)),
                ItemTypeName(FGetDrawingItemType(block, 2)));
    PrintDrawing(block);
    return bounded | framed | moved | copied;
}

// The saved title block loaded back by name from its file once the drawing that held its
// symbol is gone (the symbol goes with it), shown in a new drawing at the same place.
void LoadTitleBlock(void* block) {
    PrintSymbolBox("symbol title_block as saved", DrawableItems(block));
    FDeleteDrawing(block);
    void* copy = FCreateDrawing(30.0, -20.0, FSymbol, u"title_block", 0);
    PrintSymbolBox("symbol title_block loaded back from its file", DrawableItems(copy));
    if (copy != nullptr) PrintDrawing(copy);
}

// Ports on East and on the spur, then the ring's stations gathered into the subnet "ring" with
// the links between them.
void AddPortsAndSubnet() {
    void* east = FGetObjectByName(F_NODE_TYPE, u"East");
    void* spur = FGetObjectByName(F_LINK_TYPE, u"E-Depot");
    void* linkPort = FCreatePort(east, 1, 2027, FXYPosition, 11.0, 0.5, FObjectName, u"east-1", 0);
    void* labelPort = FCreatePort(spur, 1, 2026, FPositionOnLink, 2, 0.25, 0);
    FObjectList* stations = FCreateList();
    for (const char16_t* name : {u"North", u"East", u"South", u"West"})
        FInsertObjectInList(FGetObjectByName(F_NODE_TYPE, name), stations, 0);
    void* ring = FGetObjectByName(F_SUBNET_TYPE, u"ring");
    FInsertObjectInSubnet(ring, stations, FIncidentLinks, 0);
    FDeleteList(stations);

    std::printf("  link port 1 on East %s, label port 1 on E-Depot (a quarter along its second "
                "segment) %s\n",
                linkPort != nullptr ? "made" : "refused",
                labelPort != nullptr ? "made" : "refused");
    const bool again = FCreatePort(east, 1, 2027, 0) != nullptr;
    std::printf("  a second link port 1 on East: %s, error %d\n", again ? "made" : "refused",
                FErrorCode);
    std::printf("  subnet \"ring\", filled with its stations and their incident links:\n");
    const struct {
        int type;
        const char* what;
    } types[] = {{F_NODE_TYPE, "nodes"}, {F_LINK_TYPE, "links"}, {-1, "all (no ports)"}};
    for (const auto& t : types) {
        FObjectList* members = FGetObjectsInSubnetByType(ring, t.type);
        std::printf("    %s: %d", t.what, members ? members->count : 0);
        if (t.type == F_NODE_TYPE)
            for (FListCell* c = members ? members->first : nullptr; c; c = c->next)
                std::printf(" %s", NameOf(c->value).c_str());
        std::printf("\n");
        FDeleteList(members);
    }
    std::printf("    East's port is a member: %s; the spur is a member: %s\n",
                FIsSubnetMember(linkPort, ring) ? "yes" : "no",
                FIsSubnetMember(spur, ring) ? "yes" : "no");
}

// North and East folded into one compaction node: the links leaving them are represented by
// links of the fold, each in its own direction; unfolding gives them back.
int FoldTwoStations() {
    FObjectList* pair = FCreateList();
    for (const char16_t* name : {u"North", u"East"})
        FInsertObjectInList(FGetObjectByName(F_NODE_TYPE, name), pair, 0);
    void* fold =
        FCreateCompactionNode(5, 5, pair, FLineColor, 4, FLinkAttributes, FLineColor, 4, 0);
    FDeleteList(pair);
    const int folded = FErrorCode;
    FObjectList* inside = FGetCompactedObjects(fold);
    std::printf("  North and East folded (%d nodes inside), representative links:\n",
                inside ? inside->count : 0);
    FDeleteList(inside);
    FObjectList* links = FGetIncidentLinks(fold, -1);
    for (FListCell* c = links ? links->first : nullptr; c; c = c->next) {
        void* from = nullptr;
        void* to = nullptr;
        FGetNodesConnectedToLink(c->value, &from, &to);
        std::printf("    %s -> %s\n", from == fold ? "fold" : NameOf(from).c_str(),
                    to == fold ? "fold" : NameOf(to).c_str());
    }
    FDeleteList(links);
    FDeleteCompactionNode(fold, 0);
    links = FGetObjectsInNetByType(FGetCurrentNet(), F_LINK_TYPE);
    std::printf("  unfolded: %d links in the net again\n", links ? links->count : 0);
    FDeleteList(links);
    return folded;
}

// The first space the engine lists; none while the net shows only in the default space, which
// no export hands out.
void* FirstSpace() {
    FObjectList* spaces = FGetObjectsByType(F_SPACE_TYPE);
    void* space = spaces != nullptr && spaces->first != nullptr ? spaces->first->value : nullptr;
    FDeleteList(spaces);
    return space;
}

// The node's flags, and where its default flag's pole runs when there is a space to ask in.
void PrintPole(void* space, void* node) {
    void* pole = FGetObjectPole(FDefaultFlagModel, node);
    FObjectList* flags = FGetObjectFlags(node);
    std::printf("    %s: %d flag(s), its flag's object %s, pole %s", NameOf(node).c_str(),
                flags != nullptr ? flags->count : 0,
                FGetFlagObject(FGetObjectFlag(node, FDefaultFlagModel)) == node ? "is the node"
                                                                                : "differs",
                pole != nullptr ? "made" : "missing");
    FDeleteList(flags);
    double from[2] = {0, 0}, to[2] = {0, 0};
    if (space != nullptr && FGetPoleEndpointXY(space, pole, 2043, from) == 1 &&
        FGetPoleEndpointXY(space, pole, 2042, to) == 1)
        std::printf(", from (%g, %g) to its flag at (%g, %g)", from[0], from[1], to[0], to[1]);
    std::printf("\n");
}

// A flag and pole on every station through the node group, moved off their stations; a relater
// across the ring and a rerouter at East from N-E onto E-S.
void AddFlagsRelaterAndRerouter() {
    void* space = FirstSpace();
    // The flags show as pennants at the ends of their poles.
    FSetFlagModelAttribute(FDefaultFlagModel, FSymbol, u"flag", 0);
    FCreateFlag(FDefaultFlagModel, 2056, FDefaultNodeGroup, FLineColor, 3, 0);
    std::printf("  flags of the default flag model on the node group, moved by (1.5, 2):\n");
    for (const char16_t* name : {u"North", u"East", u"South", u"West", u"Depot"}) {
        void* node = FGetObjectByName(F_NODE_TYPE, name);
        FMoveFlag(FGetObjectFlag(node, FDefaultFlagModel), 1.5, 2.0, 0);
        PrintPole(space, node);
    }
    void* north = FGetObjectByName(F_NODE_TYPE, u"North");
    FMoveFlag(FGetObjectFlag(north, FDefaultFlagModel), -6.0, 14.0, FMoveMode, F_ABSOLUTE, 0);
    std::printf("  North's flag moved to (-6, 14):\n");
    PrintPole(space, north);

    void* south = FGetObjectByName(F_NODE_TYPE, u"South");
    // Dashed and orange: a relation between two stations, not a line of the net.
    constexpr int kDashed = 2, kOrange = 7;
    void* relater = FCreateRelater(north, south, FArrowMode, F_ENDPOINTS, FLineStyle, kDashed,
                                   FLineColor, kOrange, 0);
    void *first = nullptr, *second = nullptr;
    FGetObjectsConnectedToRelater(relater, &first, &second);
    std::printf("  relater from %s to %s\n", NameOf(first).c_str(), NameOf(second).c_str());
    void* east = FGetObjectByName(F_NODE_TYPE, u"East");
    void* rerouter =
        FCreateRerouter(FGetObjectByName(F_LINK_TYPE, u"N-E"),
                        FGetObjectByName(F_LINK_TYPE, u"E-S"), east, FPositionOnSegment, 0.25, 0);
    void* at = nullptr;
    void* from = nullptr;
    void* onto = nullptr;
    FGetObjectsConnectedToRerouter(rerouter, &at, &from, &onto);
    std::printf("  rerouter at %s from link %s onto link %s\n", NameOf(at).c_str(),
                from == FGetObjectByName(F_LINK_TYPE, u"N-E") ? "N-E" : "?",
                onto == FGetObjectByName(F_LINK_TYPE, u"E-S") ? "E-S" : "?");
}

// The number of objects of a kind in a net.
int CountInNet(void* net, int type) {
    FObjectList* list = FGetObjectsInNetByType(net, type);
    const int count = list != nullptr ? list->count : 0;
    FDeleteList(list);
    return count;
}

// The net copied into a new one, a station associated with the copy, then the copy cleared and
// deleted.
int CopyClearAndDeleteNet() {
    void* net = FGetCurrentNet();
    void* copy = FCreateNet(FObjectName, u"copy", FObjectNumber, 2, 0);
    FObjectList* copies = FDuplicateNet(net, copy);
    std::printf("net \"sample\" copied into net \"copy\": %d copies\n",
                copies != nullptr ? copies->count : 0);
    FDeleteList(copies);
    for (void* n : {net, copy})
        std::printf("  %s: %d nodes, %d links\n", n == net ? "sample" : "copy",
                    CountInNet(n, F_NODE_TYPE), CountInNet(n, F_LINK_TYPE));
    void* north = FGetObjectByName(F_NODE_TYPE, u"North");
    FAssociateNetWithObject(copy, north);
    FObjectList* associated = FGetObjectsAssociatedWithNet(copy);
    std::printf("  associated with \"copy\": %s\n", associated != nullptr && associated->count == 1
                                                        ? NameOf(associated->first->value).c_str()
                                                        : "nothing");
    FDeleteList(associated);
    const int errors = FErrorCode;
    FClearNet(copy);
    FObjectList* kept = FGetNetsAssociatedWithObject(north);
    std::printf("  \"copy\" cleared: %d nodes, %d links; North keeps its association: %s\n",
                CountInNet(copy, F_NODE_TYPE), CountInNet(copy, F_LINK_TYPE),
                kept != nullptr ? "yes" : "no");
    FDeleteList(kept);
    FDeleteNet(copy);
    FObjectList* left = FGetNetsAssociatedWithObject(north);
    std::printf("  \"copy\" deleted; North's associations: %d; \"sample\" still has %d nodes\n",
                left != nullptr ? left->count : 0, CountInNet(net, F_NODE_TYPE));
    FDeleteList(left);
    return errors != 0 ? errors : FErrorCode;
}

// ---- Trunks, nodes on links, cuts and moves ----

std::string EndName(void* node) {
    return node != nullptr ? NameOf(node) : std::string("(loose)");
}

void PrintLinkPath(void* space, const char* what, void* link) {
    void* origin = nullptr;
    void* extremity = nullptr;
    FGetNodesConnectedToLink(link, &origin, &extremity);
    std::printf("    %s: %s to %s, %d link points", what, EndName(origin).c_str(),
                EndName(extremity).c_str(), FGetNumberOfLinkPoints(link));
    double p[2] = {0, 0};
    if (space != nullptr) {
        std::printf(":");
        if (FGetLinkEndpointXY(space, link, F_ORIGIN, p)) std::printf(" (%.2f, %.2f)", p[0], p[1]);
        for (int i = 1; i <= FGetNumberOfLinkPoints(link); ++i)
            if (FGetLinkPointXY(space, link, i, p)) std::printf(" (%.2f, %.2f)", p[0], p[1]);
        if (FGetLinkEndpointXY(space, link, F_EXTREMITY, p))
            std::printf(" (%.2f, %.2f)", p[0], p[1]);
    }
    std::printf("\n");
}

// A trunk of three links between two new stations, a node placed on a link and one cutting
// another, then a port and a link point moved by hand.
int TrunkNodesOnLinksAndMoves() {
    void* space = FirstSpace();
    auto node = [](double x, double y, const char16_t* name) {
        void* n = FCreateNode(x, y, FObjectName, name, 0);
        FSetUserData(n, u"label", F_EVENT_STRING, name);
        return n;
    };
    auto where = [space](void* object, int number, int kind) {
        double p[2] = {0, 0};
        if (space == nullptr || FGetPortXY(space, object, number, kind, p) == 0)
            return std::string();
        char text[64];
        std::snprintf(text, sizeof text, " at (%.2f, %.2f)", p[0], p[1]);
        return std::string(text);
    };
    void* harbour = node(40.0, 10.0, u"Harbour");
    void* mill = node(40.0, -10.0, u"Mill");
    void* trunk = FCreateTrunk(harbour, 0, mill, 0, 1.5, 2.0, FLineColor, 4, 0);
    std::printf("  trunk Harbour-Mill, links 1.5 apart:\n");
    const char* names[] = {"on the axis", "at 1.5", "at -1.5"};
    void* links[3] = {};
    for (void*& link : links)
        link = FCreateLinkOnTrunk(trunk, 0);
    for (int i = 0; i < 3; ++i)
        PrintLinkPath(space, names[i], links[i]);

    void* east = FGetObjectByName(F_NODE_TYPE, u"East");
    void* depot = FGetObjectByName(F_NODE_TYPE, u"Depot");
    void* spur = FCreateLink(FOriginNode, east, FExtremityNode, depot, 0);
    void* halfway = FCreateNodeOnLink(spur, 0.5, F_RELATIVE, FObjectName, u"Halfway", 0);
    std::printf("  node \"Halfway\" placed half way along East-Depot%s\n",
                where(halfway, 0, 2027).c_str());
    FMoveNode(depot, 0.0, 4.0, 2059, 0);
    std::printf("  Depot moved up by 4: \"Halfway\" follows its link%s\n",
                where(halfway, 0, 2027).c_str());

    void* north = FGetObjectByName(F_NODE_TYPE, u"North");
    void* west = FGetObjectByName(F_NODE_TYPE, u"West");
    void* cutLink =
        FCreateLink(FOriginNode, north, FExtremityNode, west, FArrowMode, F_EXTREMITY, 0);
    void* port = FCreatePort(cutLink, 1, 2026, FPositionOnLink, 1, 0.75, 0);
    void* first = nullptr;
    void* second = nullptr;
    void* junction = FCreateNodeCuttingLink(-5.0, 5.0, cutLink, &first, &second, FObjectName,
                                            u"Junction", FLink2Attributes, FLineColor, 3, 0);
    FSetUserData(junction, u"label", F_EVENT_STRING, u"Junction");
    std::printf("  North-West cut at (-5, 5) by \"Junction\": %s\n",
                junction != nullptr ? "done" : "refused");
    PrintLinkPath(space, "first half", first);
    PrintLinkPath(space, "second half", second);
    // The port sat at three quarters of North-West: it now hangs on the second half.
    FMovePort(port, 0.0, 0.0, FPositionOnLink, 1, 0.5, 0);
    std::printf("  its port, moved to the middle of the second half: %s\n",
                FErrorCode == 0 ? "done" : "refused");
    void* bent = FCreateLink(FOriginNode, harbour, FExtremityNode, mill, FLinkPoint, 45.0, 0.0, 0);
    FMoveLinkPoint(bent, 1, 2.0, 0.0, 0);
    PrintLinkPath(space, "Harbour-Mill bent, its point moved by (2, 0)", bent);
    return FErrorCode;
}

// A pass-through station replaced by one link, a link routed around the stations on its way,
// and two stations sitting on one point spread apart.
int ReplaceBypassAndSeparate() {
    void* space = FirstSpace();
    auto node = [](double x, double y, const char16_t* name) {
        void* n = FCreateNode(x, y, FObjectName, name, 0);
        FSetUserData(n, u"label", F_EVENT_STRING, name);
        return n;
    };
    auto position = [space](void* n) {
        double p[2] = {0, 0};
        if (space != nullptr) FGetPortXY(space, n, 0, 2027, p);
        char text[64];
        std::snprintf(text, sizeof text, "(%.2f, %.2f)", p[0], p[1]);
        return std::string(text);
    };
    void* upper = node(60.0, 0.0, u"Upper");
    void* ford = node(70.0, 5.0, u"Ford");
    void* lower = node(80.0, 0.0, u"Lower");
    FCreateLink(FOriginNode, upper, FExtremityNode, ford, 0);
    FCreateLink(FOriginNode, ford, FExtremityNode, lower, 0);
    void* joined = FReplaceNodeWithLink(ford, FLineColor, 2, 0);
    std::printf("  pass-through station \"Ford\" replaced by one link: %s\n",
                joined != nullptr ? "done" : "refused");
    PrintLinkPath(space, "Upper-Lower", joined);

    void* spring = node(60.0, 30.0, u"Spring");
    void* mouth = node(100.0, 30.0, u"Mouth");
    node(73.0, 30.0, u"Bridge");
    node(87.0, 31.0, u"Lock");
    void* river = FCreateLink(FOriginNode, spring, FExtremityNode, mouth, 0);
    PrintLinkPath(space, "Spring-Mouth, straight through Bridge and Lock", river);
    FBypassNodes(river, 2090, FXYExpansion, 1.0, 1.0, 0);
    PrintLinkPath(space, "Spring-Mouth, routed around them", river);

    void* quay = node(60.0, -20.0, u"Quay");
    void* dock = node(60.0, -20.0, u"Dock");
    FObjectList* on = FGetOverlappingNodes(quay, 0.0);
    std::printf("  \"Quay\" and \"Dock\" both at %s: %d station(s) on \"Quay\"\n",
                position(quay).c_str(), on != nullptr ? on->count : 0);
    FDeleteList(on);
    FSeparateOverlappingNodes(quay, FDefaultNodeGroup, 5.0, 0.0, 2059, 0.0);
    std::printf("    separated by (5, 0): Quay at %s, Dock at %s\n", position(quay).c_str(),
                position(dock).c_str());
    return FErrorCode;
}

// The net shown in an engine window on the headless host: a space over the stations bound to
// a window and drawn once, then each station's pixel in the window and the point it stands for.
void ShowInWindow() {
    void* space = FCreateSpace(-15.0, 25.0, -15.0, 15.0, FObjectName, u"overview", FBackgroundColor,
                               kWhite, 0);
    const int window = FCreateWindow(0, FTitle, u"overview", FVeskWindow, 0, 0, 300, 400, 0);
    FAssociateSpaceWithWindow(space, window);
    FAssociateNetWithSpace(FGetCurrentNet(), space);
    FDisplayNet(nullptr, space, 0);
    int width = 0, height = 0;
    FGetEffectiveDisplayArea(window, &width, &height);
    std::printf("space \"overview\" (-15..25 x -15..15) on engine window %d, client %d x %d:\n",
                window, width, height);
    for (const Station& s : kStations) {
        int px = 0, py = 0;
        double x = 0, y = 0;
        FConvertPointToPixel(space, s.x, s.y, &px, &py);
        FConvertPixelToPoint(space, px, py, &x, &y);
        std::printf("  %-5s (%g, %g) -> pixel (%d, %d) -> (%.2f, %.2f)\n", Narrow(s.name).c_str(),
                    s.x, s.y, px, py, x, y);
    }
}

// The background plan samples/plan.dxf, read from the symbol folder for the query only, and its
// extent (from the plan's header).
int PrintPlanExtent() {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    FErrorCode = 0;
    FGetSymbolBoundingBox(u"plan.dxf", &xmin, &ymin, &xmax, &ymax);
    std::printf("background plan plan.dxf: extent (%g, %g) to (%g, %g)\n", xmin, ymin, xmax, ymax);
    return FErrorCode;
}

// The font slots in use, the printable area of the default printer (no dialog is shown), and
// the "overview" space exported as an enhanced metafile into the current folder.
int FontsPrinterAndMetafile() {
    std::printf("fonts, printer and metafile:\n");
    for (int i = 1; i <= 64; ++i)
        if (const FChar* font = FGetFontName(i))
            std::printf("  font %d: %s\n", i, Narrow(font).c_str());
    const int added = FSetFont(u"Liberation Mono");
    std::printf("  \"Liberation Mono\" in slot %d, found again in slot %d\n", added,
                FGetFontIndex(u"Liberation Mono"));
    int width = 0, height = 0;
    FGetPrintableArea(&width, &height);
    std::printf("  printable area %d x %d mm\n", width, height);
    void* space = FGetObjectByName(F_SPACE_TYPE, u"overview");
    FCreateEmfFile(space, u"overview.emf");
    std::error_code error;
    const auto size = std::filesystem::file_size("overview.emf", error);
    std::printf("  \"overview\" exported to %s, %llu bytes\n",
                (std::filesystem::current_path() / "overview.emf").string().c_str(),
                error ? 0ULL : static_cast<unsigned long long>(size));
    return error ? 1 : FErrorCode;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::filesystem::file_time_type::clock::now();
    // Engine windows live on a host without a display.
    vesk::win::HeadlessHost host;
    const std::string file = argc > 1 ? argv[1] : sample::SampleDir() + "/vesk.par";
    const std::u16string name = vesk::text::FromUtf8(file);

    const int version = FOpenVesk(name.c_str());
    if (version < 0) {
        std::fprintf(stderr, "cannot open the engine with %s: error %d, %s\n", file.c_str(),
                     FErrorCode, Narrow(FGetErrorMessage(FErrorCode)).c_str());
        return 1;
    }
    std::printf("vesk engine %d.%d, parameter file %s\n", version / 100, version % 100 / 10,
                file.c_str());
    std::printf("  line colour %s, fill colour %s, text size %s, symbol folder %s\n",
                DefaultText(FLineColor).c_str(), DefaultText(FFillColor).c_str(),
                DefaultText(FTextSize).c_str(), DefaultText(FSymbolPath).c_str());
    std::printf("  predefined groups: node %s, link %s, drawing %s, flag model %s\n",
                FDefaultNodeGroup ? "ready" : "missing", FDefaultLinkGroup ? "ready" : "missing",
                FDefaultDrawingGroup ? "ready" : "missing",
                FDefaultFlagModel ? "ready" : "missing");
    std::printf("  current net: %s\n", FGetCurrentNet() ? "set" : "none yet");

    BuildNetwork();
    const int built = FErrorCode;
    std::printf("built net \"sample\":\n");
    PrintNetwork();
    const int reloaded = sample::SaveAndLoadNet();
    PrintSymbols();
    ShowInWindow();
    const int shown = FErrorCode;
    const int clicked = sample::ClickOnAStation();
    const int tooled = sample::UseTheMouseTools(host);
    AddPortsAndSubnet();
    const int added = FErrorCode;
    const int folded = FoldTwoStations();
    AddFlagsRelaterAndRerouter();
    const int flagged = FErrorCode;
    void* block = DrawTitleBlock();
    const int drawn = FErrorCode;
    std::printf("  drawing \"title block\", items in drawing order:\n");
    PrintDrawing(block);
    const int outlined = OutlineMoveAndCopy(block);
    const int saved = SaveTitleBlock(block);
    LoadTitleBlock(block);
    const int exported = FontsPrinterAndMetafile();
    const int pictured = sample::SaveWindowPicture(host, "vesk_sample.png");
    const int printed = sample::WritePostscriptAndBitmap();
    const int vectored = sample::PrintAndWriteVectorPicture();
    const int copied = CopyClearAndDeleteNet();
    std::printf("trunks, nodes on links and moves:\n");
    const int linked = TrunkNodesOnLinksAndMoves();
    const int planned = PrintPlanExtent();
    std::printf("replacing, bypassing and separating stations:\n");
    const int bypassed = ReplaceBypassAndSeparate();
    const int coloured = sample::ColourStationsByLoad();
    std::printf("automatic layout:\n");
    const int laidOut = sample::LayOutSampleTree();
    const int legend = sample::ShowLegend(host, "vesk_legend.png");

    FCloseVesk();
    std::printf("engine closed\n");
    sample::PrintJournal("vesk.log");
    const int closed = FErrorCode;
    const int session = sample::SaveAndReloadSession(file.c_str());
    const int exchanged = sample::ImportExchangeAndSaveBinaryNet();
    sample::ListFilesWritten(started);
    return session == 0 && exchanged == 0 && closed == 0 && built == 0 && added == 0 &&
                   folded == 0 && flagged == 0 && drawn == 0 && saved == 1 && shown == 0 &&
                   copied == 0 && linked == 0 && planned == 0 && bypassed == 0 && outlined == 0 &&
                   exported == 0 && reloaded == 0 && clicked == 0 && pictured == 0 &&
                   coloured == 0 && laidOut == 0 && printed == 0 && vectored == 0 && legend == 0 &&
                   tooled == 0
               ? 0
               : 1;
}
