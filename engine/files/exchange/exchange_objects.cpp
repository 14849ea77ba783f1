// Nets, nodes, links, rerouters and relaters of an exchange file, with the groups and property
// values they name.
#include <vector>

#include "files/exchange/exchange_import.h"
#include "graph/delete/delete_services.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "platform/text/format.h"
#include "store/error_report.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

// Used by PlainError, whose message carries no line number; RecordError builds its own text with
// the line in it.
constexpr std::u16string_view kFunction = u"FLoadExchangeFile";

// The node of that name, or a new one at (x, y).
void* FindOrMakeNode(std::u16string_view name, double x, double y, bool* made = nullptr) {
    // The position matters only for a new node; a found one stays where it is. The flag in made
    // says that the name was unknown, even if the creation then fails, so callers must still test
    // the returned node.
    void* node = Find(F_NODE_TYPE, name);
    if (made != nullptr) *made = node == nullptr;
    if (node != nullptr) return node;
    const std::u16string text = Text(name);
    return FCreateNode(x, y, FObjectName, text.c_str(), 0);
}

void* CommonOf(void* object) {
    return GetObjectCommonRecord(static_cast<Record*>(object));
}

// The node or link joins the group of field 3 (made of its kind when missing); that group, or
// the default group of its kind, takes the property values from the pair field on.
void GroupAndValues(void* object, int kind, const ExchangeLine& line, std::size_t pairs) {
    // With field 3 empty the object joins no group here, and the default group of its kind serves
    // only as the owner of the properties.
    void* group = kind == F_NODE_TYPE ? FDefaultNodeGroup : FDefaultLinkGroup;
    if (line.Given(3)) {
        group = FindOrMakeGroup(line.Field(3), kind);
        JoinGroup(group, object);
    }
    SetPropertyPairs(object, group, line, pairs);
}

} // namespace

void* Find(int type, std::u16string_view name) {
    // A view need not end in a null unit, which the engine's lookup relies on, so the name is
    // copied into a string first.
    const std::u16string text = Text(name);
    return FGetObjectByName(type, text.c_str());
}

void ExchangeImport::RecordError(const ExchangeLine& line, int code) const {
    SetEngineError(text::Format(u"FLoadExchangeFile (ligne %ld)", line.number), code);
}

void ExchangeImport::PlainError(int code) const {
    SetEngineError(kFunction, code);
}

// Call this before making objects: the calls that create nodes and links take no net, so the
// current net must be right by then. A named net is made when missing and stays current
// afterwards, so a following record with an empty net field goes to it. Null means that the record
// must be dropped.
void* ResolveNet(const ExchangeLine& line, std::size_t field, const ExchangeImport& import) {
    if (!line.Given(field)) {
        void* net = FGetCurrentNet();
        if (net == nullptr) import.PlainError(FERR_NO_ACTIVE_NETWORK);
        return net;
    }
    void* net = Find(F_NET_TYPE, line.Field(field));
    if (net == nullptr) {
        const std::u16string name = Text(line.Field(field));
        net = FCreateNet(FObjectName, name.c_str(), 0);
    }
    if (net != nullptr && net != FGetCurrentNet()) FSetCurrentNet(net);
    return net;
}

void* FindOrMakeGroup(std::u16string_view name, int kind) {
    // The lookup goes by name alone; the kind counts only when a group has to be made.
    if (void* group = Find(F_GROUP_TYPE, name)) return group;
    const std::u16string text = Text(name);
    return FCreateGroup(kind, FObjectName, text.c_str(), 0);
}

// Null arguments are let through so that callers can pass on the result of a lookup or creation
// untested. The membership test keeps a repeated record from inserting the object twice.
void JoinGroup(void* group, void* object) {
    if (group != nullptr && object != nullptr && FIsGroupMember(object, group) != 1)
        FInsertObjectInGroup(group, object);
}

void* FindOrMakeFlagModel(std::u16string_view name) {
    if (void* model = Find(F_FLAG_MODEL_TYPE, name)) return model;
    // The new model needs a symbol: that of the default node group, or the text "NULL" when there
    // is none.
    Record* symbol = GetGroupSymbol(GetDefaultNodeGroup());
    const char16_t* symbolName = symbol != nullptr ? RecGetString(symbol, A_FIGURINE_NOM) : nullptr;
    const std::u16string text = Text(name);
    return FCreateFlagModel(FObjectName, text.c_str(), FSymbol,
                            symbolName != nullptr ? symbolName : u"NULL", 0);
}

void SetPropertyPairs(void* object, void* group, const ExchangeLine& line, std::size_t first) {
    if (object == nullptr || group == nullptr) return;
    // Fields are taken two by two as name and value. With first 6 and 9 fields held, 6 and 7 form
    // a pair and field 8, which has no partner, is ignored.
    for (std::size_t i = first; i + 1 < line.count; i += 2) {
        if (!line.Given(i) || !line.Given(i + 1)) continue;
        const std::u16string_view name = line.Field(i);
        const std::u16string_view value = line.Field(i + 1);
        const std::u16string text = Text(value);
        bool set = false;
        // A group holds few properties: they are looked through by name.
        std::vector<Record*> properties;
        // The list is gathered anew for each pair, so a property made by an earlier pair of the
        // line is found by a later one. Values are set after the walk, not during it.
        ForEachMember(R_CLASSE_VARAPP, static_cast<Record*>(group),
                      [&](Record* p) { properties.push_back(p); });
        for (Record* p : properties) {
            const char16_t* pn = RecGetString(p, A_VARAPP_NOM);
            if (pn == nullptr || name != pn || IsObjectAbsent(p)) continue;
            set = true;
            // The value is converted to the property's own type: "12.7" becomes 12 for type 1,
            // 12.7 for type 2 and stays text otherwise.
            switch (RecGetInt(p, A_VARAPP_TYPEVAR)) {
            case 1:
                FSetPropertyValue(p, object, LeadingInt(value), 0);
                break;
            case 2:
                FSetPropertyValue(p, object, LeadingReal(value), 0);
                break;
            default:
                FSetPropertyValue(p, object, text.c_str(), 0);
                break;
            }
        }
        // Reached with no property of that name in the group: a textual one of type 3 is made, so
        // even "12" is kept as text.
        if (set) continue;
        const std::u16string propertyName = Text(name);
        void* p = FCreateProperty(group, F_TEXTUAL, 3, FObjectName, propertyName.c_str(), 0);
        if (p != nullptr) FSetPropertyValue(p, object, text.c_str(), 0);
    }
}

void ImportNet(const ExchangeLine& line, const ExchangeImport&) {
    // A known net is left alone, so repeating the record makes no second net of that name.
    if (Find(F_NET_TYPE, line.Field(1)) != nullptr) return;
    const std::u16string name = Text(line.Field(1));
    FCreateNet(FObjectName, name.c_str(), 0);
}

void ImportNode(const ExchangeLine& line, const ExchangeImport& import) {
    if (ResolveNet(line, 2, import) == nullptr) return;
    // A missing coordinate falls back to 5.0, which is used only to place a new node.
    const double x = line.Given(4) ? LeadingReal(line.Field(4)) : 5.0;
    const double y = line.Given(5) ? LeadingReal(line.Field(5)) : 5.0;
    bool made = false;
    void* node = FindOrMakeNode(line.Field(1), x, y, &made);
    if (node == nullptr) return;
    // A new node already stands at (x, y). A known one moves only when both coordinates are given,
    // or the 5.0 fallback would replace the missing one.
    if (!made && line.Given(4) && line.Given(5))
        FMoveNode(node, x, y, 2059, FMoveMode, F_ABSOLUTE, 0);
    GroupAndValues(node, F_NODE_TYPE, line, 6);
}

void ImportLink(const ExchangeLine& line, const ExchangeImport& import) {
    // Fields 4 to 6 hold the origin's node, group and port, fields 7 to 9 those of the extremity;
    // a missing port reads as 0.
    if (ResolveNet(line, 2, import) == nullptr) return;
    const int originPort = LeadingInt(line.Field(6));
    const int extremityPort = LeadingInt(line.Field(9));
    void* ends[2] = {};
    for (int e = 0; e < 2; ++e) {
        const std::size_t at = e == 0 ? 4 : 7;
        bool made = false;
        ends[e] = FindOrMakeNode(line.Field(at), 5.0, 5.0, &made);
        // The group field applies to nodes made by this record; a node already known keeps the
        // groups it has.
        if (made && line.Given(at + 1))
            JoinGroup(FindOrMakeGroup(line.Field(at + 1), F_NODE_TYPE), ends[e]);
    }
    void* origin = ends[0];
    void* extremity = ends[1];
    if (origin == nullptr || extremity == nullptr) return;

    // The links already joining the two nodes either way: parallel links count, the last
    // other one is the master.
    Record* master = nullptr;
    int parallels = 0;
    // Looks at the links that leave node through rel and keeps those whose other end is other. A
    // link whose common record has an owner in R_OBJAPP_OBJAPP counts as a parallel; any other
    // becomes the master, each one found replacing the one before, also across the two calls.
    const auto examine = [&](int rel, Record* node, Record* other, int otherRel) {
        std::vector<Record*> links = CollectMembers(rel, node);
        for (auto it = links.rbegin(); it != links.rend(); ++it) {
            Record* link = *it;
            Record* common = GetObjectCommonRecord(link);
            // Links on their way out must not count, or they would shift the offset or serve as
            // master.
            if (common == nullptr || IsBeingDeleted(common) || RecGetOwner(otherRel, link) != other)
                continue;
            if (RecGetOwner(R_OBJAPP_OBJAPP, common) != nullptr)
                ++parallels;
            else
                master = link;
        }
    };
    Record* o = static_cast<Record*>(origin);
    Record* x = static_cast<Record*>(extremity);
    examine(R_NOEUD_ARC_ORIG, o, x, R_NOEUD_ARC_EXT);
    // For a loop on one node both directions are the same set of links, and a second pass would
    // count its parallels twice.
    if (o != x) examine(R_NOEUD_ARC_ORIG, x, o, R_NOEUD_ARC_EXT);
    // Parallels fall on alternate sides of the master: with none yet the offset is 1.5, with one
    // -1.5, with two 4.5, with three -3.
    int k = 1 + parallels;
    if (k % 2 == 0) k = -((k + 1) / 2);
    const double offset = 1.5 * k;

    const std::u16string name = Text(line.Field(1));
    // An unnamed link is not looked up, so each such record makes a new link.
    const char16_t* n = name.empty() ? nullptr : name.c_str();
    void* link = n != nullptr ? Find(F_LINK_TYPE, name) : nullptr;
    // A known link is kept and its two ends are moved to the record's nodes and ports; master and
    // offset play no part then.
    if (link != nullptr) {
        FChangeLinkEndpoint(link, F_ORIGIN, FNode, origin, FPortNumber, originPort, 0);
        FChangeLinkEndpoint(link, F_EXTREMITY, FNode, extremity, FPortNumber, extremityPort, 0);
    } else if (master == nullptr) {
        link = n != nullptr
                   ? FCreateLink(FOriginNode, origin, FExtremityNode, extremity, FOriginPortNumber,
                                 originPort, FExtremityPortNumber, extremityPort, FObjectName, n, 0)
                   : FCreateLink(FOriginNode, origin, FExtremityNode, extremity, FOriginPortNumber,
                                 originPort, FExtremityPortNumber, extremityPort, 0);
    } else {
        // Two nodes already joined get a parallel of the master, which is given in place of the
        // end nodes.
        link = n != nullptr ? FCreateParallelLink(master, offset, 1.5, FObjectName, n, 0)
                            : FCreateParallelLink(master, offset, 1.5, 0);
    }
    // Known and new links alike take the group and the values; the pairs start at field 10, after
    // the extremity's port.
    if (link != nullptr) GroupAndValues(link, F_LINK_TYPE, line, 10);
}

void ImportRerouter(const ExchangeLine& line, const ExchangeImport& import) {
    if (ResolveNet(line, 2, import) == nullptr) return;
    void* node = Find(F_NODE_TYPE, line.Field(3));
    void* first = Find(F_LINK_TYPE, line.Field(4));
    void* second = Find(F_LINK_TYPE, line.Field(5));
    // The node and both links must exist already: they are not made here, and the record is
    // dropped without an error.
    if (node == nullptr || first == nullptr || second == nullptr) return;
    const std::u16string name = Text(line.Field(1));
    if (!name.empty()) {
        // The old rerouter of that name goes only once all three parts are found, so an incomplete
        // record leaves it in place.
        if (void* old = Find(F_REROUTER_TYPE, name)) FDeleteRerouter(old);
        FCreateRerouter(first, second, node, FObjectName, name.c_str(), 0);
    } else {
        FCreateRerouter(first, second, node, 0);
    }
}

void ImportRelater(const ExchangeLine& line, const ExchangeImport& import) {
    if (ResolveNet(line, 2, import) == nullptr) return;
    void* objects[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::u16string_view name = line.Field(i == 0 ? 3 : 4);
        // The first type that knows the name wins: a name shared by a node and a link means the
        // node.
        for (int type : {F_NODE_TYPE, F_LINK_TYPE, F_FLAG_TYPE, F_DRAWING_TYPE})
            if ((objects[i] = Find(type, name)) != nullptr) break;
        if (objects[i] == nullptr) return;
        // A relater meets a link at its port 1, in the middle of its first segment.
        Record* common = static_cast<Record*>(CommonOf(objects[i]));
        // The port is made only when the link lacks it, so several relaters can share port 1 of
        // one link.
        if (RecGetInt(common, A_OBJAPP_TYPEAPP) == T_ARC &&
            FindObjectPort(common, 2028, 1) == nullptr)
            FCreatePort(objects[i], 1, 2028, FPositionOnLink, 1, 0.5, 0);
    }
    const std::u16string name = Text(line.Field(1));
    if (!name.empty()) {
        // As with rerouters, a named relater is replaced rather than changed, and only after both
        // objects are found.
        if (void* old = Find(F_RELATER_TYPE, name)) FDeleteRelater(old);
        FCreateRelater(objects[0], objects[1], FObjectName, name.c_str(), 0);
    } else {
        FCreateRelater(objects[0], objects[1], 0);
    }
}

} // namespace vesk
