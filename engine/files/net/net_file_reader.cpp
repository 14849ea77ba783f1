// The net file reader: net blocks, the space block and every section, each object made as soon
// as its section's head is read, then its lines applied to it.
#include <string>
#include <vector>

#include "attributes/entries/object_attribute_work.h"
#include "files/net/net_parser.h"
#include "files/net/net_readers.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

// Spelling to keyword code for the words of the net file grammar. A new section needs its begin
// and end words here as well as its case in Section, and a new line word needs its case in
// ObjectLine or in the section head that takes it.
constexpr std::pair<std::u16string_view, int> kNetFileWords[] = {
    {u"FKeyType", kwFKeyType},
    {u"BEGIN_NET", kwBEGIN_NET},
    {u"END_NET", kwEND_NET},
    {u"NET", kwNET},
    {u"NODE", kwNODE},
    {u"LINK", kwLINK},
    {u"DRAWING", kwDRAWING},
    {u"TRUNK", kwTRUNK},
    {u"FCompactedLink", kwFCompactedLink},
    {u"BEGIN_LIST", kwBEGIN_LIST},
    {u"END_LIST", kwEND_LIST},
    {u"BEGIN_SPACE", kwBEGIN_SPACE},
    {u"END_SPACE", kwEND_SPACE},
    {u"FSymbolScaling", kwFSymbolScaling},
    {u"FLabelScaling", kwFLabelScaling},
    {u"FBackgroundColor", kwFBackgroundColor},
    {u"FObjectName", kwFObjectName},
    {u"FObjectNumber", kwFObjectNumber},
    {u"FXPosition", kwFXPosition},
    {u"FYPosition", kwFYPosition},
    {u"FBoundaryResizing", kwFBoundaryResizing},
    {u"FSubGraphicEffect", kwFSubGraphicEffect},
    {u"FOriginNode", kwFOriginNode},
    {u"FOriginPortNumber", kwFOriginPortNumber},
    {u"FOriginPoint", kwFOriginPoint},
    {u"FExtremityNode", kwFExtremityNode},
    {u"FExtremityPortNumber", kwFExtremityPortNumber},
    {u"FExtremityPoint", kwFExtremityPoint},
    {u"FLinkPoint", kwFLinkPoint},
    {u"FSegmentVisibility", kwFSegmentVisibility},
    {u"FArrowMode", kwFArrowMode},
    {u"FDrawAtOrigin", kwFDrawAtOrigin},
    {u"FDrawAtExtremity", kwFDrawAtExtremity},
    {u"FDistanceBetweenLinks", kwFDistanceBetweenLinks},
    {u"FLinkPointShift", kwFLinkPointShift},
    {u"FXYPosition", kwFXYPosition},
    {u"FPositionOnLink", kwFPositionOnLink},
    {u"DISTANCE", kwDISTANCE},
    {u"FObject", kwFObject},
    {u"FPortNumber", kwFPortNumber},
    {u"FPortType", kwFPortType},
    {u"FOrigin", kwFOrigin},
    {u"FExtremity", kwFExtremity},
    {u"FOriginLink", kwFOriginLink},
    {u"FExtremityLink", kwFExtremityLink},
    {u"FNode", kwFNode},
    {u"BEGIN_DRAWING", kwBEGIN_DRAWING},
    {u"END_DRAWING", kwEND_DRAWING},
    {u"BEGIN_NODE", kwBEGIN_NODE},
    {u"END_NODE", kwEND_NODE},
    {u"BEGIN_NODE_ON_LINK", kwBEGIN_NODE_ON_LINK},
    {u"END_NODE_ON_LINK", kwEND_NODE_ON_LINK},
    {u"BEGIN_LINK", kwBEGIN_LINK},
    {u"END_LINK", kwEND_LINK},
    {u"BEGIN_SUBLINK", kwBEGIN_SUBLINK},
    {u"END_SUBLINK", kwEND_SUBLINK},
    {u"BEGIN_PARALLEL_LINK", kwBEGIN_PARALLEL_LINK},
    {u"END_PARALLEL_LINK", kwEND_PARALLEL_LINK},
    {u"BEGIN_TRUNK_LINK", kwBEGIN_TRUNK_LINK},
    {u"END_TRUNK_LINK", kwEND_TRUNK_LINK},
    {u"BEGIN_TRUNK", kwBEGIN_TRUNK},
    {u"END_TRUNK", kwEND_TRUNK},
    {u"BEGIN_COMPACTION_NODE", kwBEGIN_COMPACTION_NODE},
    {u"END_COMPACTION_NODE", kwEND_COMPACTION_NODE},
    {u"BEGIN_COMPACTION_LINK", kwBEGIN_COMPACTION_LINK},
    {u"END_COMPACTION_LINK", kwEND_COMPACTION_LINK},
    {u"BEGIN_COMPACTION_NODE_LINK", kwBEGIN_COMPACTION_NODE_LINK},
    {u"END_COMPACTION_NODE_LINK", kwEND_COMPACTION_NODE_LINK},
    {u"BEGIN_PORT", kwBEGIN_PORT},
    {u"END_PORT", kwEND_PORT},
    {u"BEGIN_RELATER", kwBEGIN_RELATER},
    {u"END_RELATER", kwEND_RELATER},
    {u"BEGIN_REROUTER", kwBEGIN_REROUTER},
    {u"END_REROUTER", kwEND_REROUTER},
    {u"BEGIN_BOUND_OBJECTS", kwBEGIN_BOUND_OBJECTS},
    {u"END_BOUND_OBJECTS", kwEND_BOUND_OBJECTS},
};

// The table is built on the first call and shared by every later parser, so reading many files
// does not build it again.
const KeywordTable& NetFileKeywords() {
    static const KeywordTable table = MakeNetKeywordTable(kNetFileWords);
    return table;
}

// What the current object is, for the lines that only some kinds take.
enum class Kind { None, Node, Link, Drawing, Trunk, Port, Relater, Rerouter };

// A recursive descent parser in which each method returns false on text it cannot accept, and that
// false climbs through File to ReadNetFile. The options decide what is made, not what is parsed: a
// section that is not wanted is read to its end with a null object, so the position in the file
// stays right and its grammar is still checked.
class NetFileParser : public NetParser {
  public:
    // The options are held by reference and must outlive the parser; ReadNetFile keeps both within
    // one call.
    NetFileParser(TextFile& file, const NetReadOptions& options)
        : NetParser(file, NetFileKeywords()), o_(options) {}

    // Takes key type declarations and net blocks in any order and number until the text ends; a
    // file with neither gives success with nothing made. KeyTypeDeclaration returns whether it
    // found a declaration and sets ok to whether that was well formed, so both results are needed.
    bool File() {
        while (!AtEnd()) {
            bool ok = true;
            if (KeyTypeDeclaration(ok)) {
                if (!ok) return false;
            } else if (!NetBlock()) {
                return false;
            }
        }
        return true;
    }

  private:
    bool NetBlock();
    bool SpaceBlock();
    bool Section();
    bool Lines(void* object, Kind kind, int end);
    bool ObjectLine(void* object, Kind kind, bool& ok);
    bool NodeList(FObjectList*& list);
    bool LinkSection();

    const NetReadOptions& o_;
};

// Reads the head, then the net's own lines and space blocks in any order, then sections up to
// END_NET. The key after NET has to be present but does not choose the net: that comes from the
// options, or is created.
bool NetFileParser::NetBlock() {
    ObjectKey key;
    if (!Expect(kwBEGIN_NET) || !Expect(kwNET) || !ReadKey(key)) return false;
    void* net = o_.net;
    // With a net given, the block's contents are added to it. Without one, a new net is made
    // current, because the creation calls in Section name no net, and FLoadNet later picks the
    // result up as the current net.
    const bool created = net == nullptr;
    if (created) {
        net = FCreateNet(0);
        if (net != nullptr) FSetCurrentNet(net);
    }
    for (;;) {
        if (Accept(kwFObjectNumber)) {
            std::int32_t number = 0;
            if (!ReadInt(number)) return false;
            // The saved number goes only to a net made here; a net the caller gave keeps its own.
            if (created && net != nullptr) FSetObjectAttribute(net, FObjectNumber, number, 0);
        } else if (Accept(kwFObjectName)) {
            std::u16string name;
            if (!ReadString(name)) return false;
            // A net that has a name keeps it.
            const char16_t* old =
                net != nullptr ? RecGetString(static_cast<Record*>(net), A_RESEAU_NOM) : nullptr;
            if (net != nullptr && (old == nullptr || old[0] == 0))
                FSetObjectAttribute(net, FObjectName, name.c_str(), 0);
        } else if (IsWord(kwBEGIN_SPACE)) {
            if (!SpaceBlock()) return false;
        } else {
            break;
        }
    }
    // The net's own lines are over once the first section starts: a net name or number found after
    // it is refused by Section and fails the load.
    while (!Accept(kwEND_NET))
        if (!Section()) return false;
    return true;
}

// The caller has only looked at BEGIN_SPACE, so it is consumed here first. Without a space in the
// options the values are read and dropped, but a word other than the three handled below still
// fails the load.
bool NetFileParser::SpaceBlock() {
    Advance();
    while (!Accept(kwEND_SPACE)) {
        // FSymbolScaling is consumed by this test while FLabelScaling is only looked at. The
        // Accept that follows then consumes the latter and tells the two apart: after
        // FSymbolScaling the next token should be the number, so label stays false.
        if (Accept(kwFSymbolScaling) || IsWord(kwFLabelScaling)) {
            const bool label = Accept(kwFLabelScaling);
            double d = 0;
            if (!ReadReal(d)) return false;
            if (o_.space != nullptr)
                FSetSpaceAttribute(o_.space, label ? FLabelScaling : FSymbolScaling, d, 0);
        } else if (Accept(kwFBackgroundColor)) {
            std::int32_t colour = 0;
            if (!ReadInt(colour)) return false;
            if (o_.space != nullptr) FSetSpaceAttribute(o_.space, FBackgroundColor, colour, 0);
        } else {
            return false;
        }
    }
    return true;
}

// Reads node keys between BEGIN_LIST and END_LIST into a new list that the caller must delete. On
// failure the list is already deleted and set to null, so a caller can simply return. Keys that
// match no node are passed over: three keys with one unknown give a list of two nodes.
bool NetFileParser::NodeList(FObjectList*& list) {
    if (!Expect(kwBEGIN_LIST)) return false;
    list = FCreateList();
    while (Peek().kind == TokenKind::Int || Peek().kind == TokenKind::String) {
        // The key object is a member reused from one entry to the next. Only the half that byName
        // selects is written, so the other half may still hold the value of an earlier key.
        ObjectKey& key = key_;
        key.byName = Peek().kind == TokenKind::String;
        if (key.byName)
            key.name = Peek().s;
        else
            key.number = Peek().i;
        // The key has been taken from the token by now; after this call Peek shows the next one.
        Advance();
        if (void* node = FindObjectByKey(F_NODE_TYPE, key)) FInsertObjectInList(node, list, 0);
    }
    if (Expect(kwEND_LIST)) return true;
    FDeleteList(list);
    list = nullptr;
    return false;
}

// Handles one section: its keyword selects the fixed head to read, the object is created from that
// head if the options want its kind, and Lines applies the rest. References in a head are looked
// up among existing objects, so a section must come after those that make the objects it names.
bool NetFileParser::Section() {
    if (Peek().kind != TokenKind::Keyword) return false;
    const int word = Peek().keyword;
    Advance();
    const bool topology = o_.topology;
    switch (word) {
    // Lines runs without an end keyword for these two kinds and stops in front of this word, so it
    // arrives here as a section of its own. This also lets other sections stand between the begin
    // and end words.
    case kwEND_COMPACTION_NODE:
    case kwEND_COMPACTION_NODE_LINK:
        return true;
    case kwBEGIN_DRAWING: {
        double x = 0, y = 0;
        std::u16string symbol;
        if (!Expect(kwFXPosition) || !ReadReal(x) || !Expect(kwFYPosition) || !ReadReal(y) ||
            !Expect(FSymbol) || !ReadString(symbol))
            return false;
        void* d = o_.drawings ? FCreateDrawing(x, y, FSymbol, symbol.c_str(), 0) : nullptr;
        return Lines(d, Kind::Drawing, kwEND_DRAWING);
    }
    case kwBEGIN_NODE: {
        double x = 0, y = 0;
        if (!Expect(kwFXPosition) || !ReadReal(x) || !Expect(kwFYPosition) || !ReadReal(y))
            return false;
        // The key lines the writer puts first go into the creation call.
        std::u16string& name = name_;
        std::int32_t number = 0;
        bool named = false, numbered = false;
        // Each key is taken once, in either order. A second name or number ends the loop and is
        // left for Lines to deal with.
        for (;;) {
            if (!named && Accept(kwFObjectName)) {
                if (!ReadString(name)) return false;
                named = true;
            } else if (!numbered && Accept(kwFObjectNumber)) {
                if (!ReadInt(number)) return false;
                numbered = true;
            } else {
                break;
            }
        }
        void* node = nullptr;
        // The calls are spelled out for each combination because the argument list ends at the
        // first zero in a code's place, so an absent key cannot be skipped in the middle of a
        // single call.
        if (topology && named && numbered)
            node = FCreateNode(x, y, FObjectName, name.c_str(), FObjectNumber, number, 0);
        else if (topology && named)
            node = FCreateNode(x, y, FObjectName, name.c_str(), 0);
        else if (topology && numbered)
            node = FCreateNode(x, y, FObjectNumber, number, 0);
        else if (topology)
            node = FCreateNode(x, y, 0);
        return Lines(node, Kind::Node, kwEND_NODE);
    }
    case kwBEGIN_NODE_ON_LINK: {
        void* link = nullptr;
        double position = 0;
        int mode = 0;
        if (!ReadLinkReference(link) || !ReadReal(position) ||
            !ReadValueWord(ValueWords::Placement, mode))
            return false;
        // The head has been read in full by now, so leaving the node out does not disturb the
        // lines after it.
        void* node = topology ? FCreateNodeOnLink(link, position, mode, 0) : nullptr;
        return Lines(node, Kind::Node, kwEND_NODE_ON_LINK);
    }
    case kwBEGIN_LINK:
        return LinkSection();
    case kwBEGIN_SUBLINK: {
        void *parent = nullptr, *a = nullptr, *b = nullptr;
        if (!ReadLinkReference(parent) || !ReadReference(kwNODE, F_NODE_TYPE, a) ||
            !ReadReference(kwNODE, F_NODE_TYPE, b))
            return false;
        void* link = topology ? FCreateSublink(parent, a, b, 0) : nullptr;
        return Lines(link, Kind::Link, kwEND_SUBLINK);
    }
    case kwBEGIN_PARALLEL_LINK: {
        void* reference = nullptr;
        double d = 0, s = 0;
        if (!ReadLinkReference(reference) || !Expect(kwFDistanceBetweenLinks) || !ReadReal(d) ||
            !Expect(kwFLinkPointShift) || !ReadReal(s))
            return false;
        void* link = topology ? FCreateParallelLink(reference, d, s, 0) : nullptr;
        return Lines(link, Kind::Link, kwEND_PARALLEL_LINK);
    }
    case kwBEGIN_TRUNK_LINK: {
        void* trunk = nullptr;
        // Trunks are looked up as groups, since F_GROUP_TYPE is the type their keys belong to.
        if (!ReadReference(kwTRUNK, F_GROUP_TYPE, trunk)) return false;
        void* link = topology ? FCreateLinkOnTrunk(trunk, 0) : nullptr;
        return Lines(link, Kind::Link, kwEND_TRUNK_LINK);
    }
    case kwBEGIN_TRUNK: {
        void *a = nullptr, *b = nullptr;
        std::int32_t pa = 0, pb = 0;
        double d = 0, s = 0;
        if (!Expect(kwFOriginNode) || !ReadReference(kwNODE, F_NODE_TYPE, a) ||
            !Expect(kwFOriginPortNumber) || !ReadInt(pa) || !Expect(kwFExtremityNode) ||
            !ReadReference(kwNODE, F_NODE_TYPE, b) || !Expect(kwFExtremityPortNumber) ||
            !ReadInt(pb) || !Expect(kwFDistanceBetweenLinks) || !ReadReal(d) ||
            !Expect(kwFLinkPointShift) || !ReadReal(s))
            return false;
        void* trunk = topology ? FCreateTrunk(a, pa, b, pb, d, s, 0) : nullptr;
        return Lines(trunk, Kind::Trunk, kwEND_TRUNK);
    }
    // The nodes to fold come in the head, so they must already have been made by earlier sections.
    case kwBEGIN_COMPACTION_NODE: {
        double x = 0, y = 0;
        FObjectList* list = nullptr;
        if (!Expect(kwFXPosition) || !ReadReal(x) || !Expect(kwFYPosition) || !ReadReal(y) ||
            !NodeList(list))
            return false;
        void* node = topology ? FCreateCompactionNode(x, y, list, 0) : nullptr;
        // The list serves only the creation call and is deleted whether or not that call was made.
        FDeleteList(list);
        // The -1 makes Lines stop quietly at the first word it does not know, which is normally
        // the next section or the end word handled at the top of the switch.
        return Lines(node, Kind::Node, -1);
    }
    case kwBEGIN_COMPACTION_LINK: {
        void *a = nullptr, *b = nullptr;
        FObjectList* list = nullptr;
        if (!Expect(kwFOriginNode) || !ReadReference(kwNODE, F_NODE_TYPE, a) ||
            !Expect(kwFExtremityNode) || !ReadReference(kwNODE, F_NODE_TYPE, b) || !NodeList(list))
            return false;
        // An empty list is passed on as null, which also covers a list whose keys all matched
        // nothing. The deletion below must use list and not nodes, or the empty list would be left
        // behind.
        void* nodes = list != nullptr && list->count > 0 ? list : nullptr;
        void* link = topology ? FCreateCompactionLink(a, b, nodes, 0) : nullptr;
        FDeleteList(list);
        return Lines(link, Kind::Link, kwEND_COMPACTION_LINK);
    }
    // Creates nothing: the link already exists because folding made it, and ReadCompactedLink
    // finds it so that the saved lines can be applied. Without topology it is treated as null and
    // left as it is.
    case kwBEGIN_COMPACTION_NODE_LINK: {
        void* link = nullptr;
        if (!ReadCompactedLink(link)) return false;
        return Lines(topology ? link : nullptr, Kind::Link, -1);
    }
    case kwBEGIN_PORT: {
        void* owner = nullptr;
        std::int32_t number = 0;
        int type = 0;
        if (!Expect(kwFObject) || !ReadObjectReference(owner) || !Expect(kwFPortNumber) ||
            !ReadInt(number) || !Expect(kwFPortType) || !ReadValueWord(ValueWords::PortType, type))
            return false;
        // Which option governs a port depends on its owner: with FDrawings alone, ports on
        // drawings are made and ports on nodes are read and dropped. An owner that was not found
        // has type 0 and falls under topology.
        const int ownerType = owner != nullptr ? FGetObjectType(owner) : 0;
        const bool made = ownerType == F_DRAWING_TYPE ? o_.drawings : topology;
        void* port = made ? FCreatePort(owner, number, type, 0) : nullptr;
        return Lines(port, Kind::Port, kwEND_PORT);
    }
    case kwBEGIN_RELATER: {
        void *a = nullptr, *b = nullptr;
        if (!Expect(kwFOrigin) || !ReadObjectReference(a) || !Expect(kwFExtremity) ||
            !ReadObjectReference(b))
            return false;
        // One end on a drawing is enough to put the relater under the drawings option instead of
        // topology.
        const bool drawing = (a != nullptr && FGetObjectType(a) == F_DRAWING_TYPE) ||
                             (b != nullptr && FGetObjectType(b) == F_DRAWING_TYPE);
        void* relater = (drawing ? o_.drawings : topology) ? FCreateRelater(a, b, 0) : nullptr;
        return Lines(relater, Kind::Relater, kwEND_RELATER);
    }
    case kwBEGIN_REROUTER: {
        void *l1 = nullptr, *l2 = nullptr, *node = nullptr;
        if (!Expect(kwFOriginLink) || !ReadLinkReference(l1) || !Expect(kwFExtremityLink) ||
            !ReadLinkReference(l2) || !Expect(kwFNode) || !ReadReference(kwNODE, F_NODE_TYPE, node))
            return false;
        void* rerouter = nullptr;
        // The position is optional and may be introduced by either word. It is read even when
        // rerouters are not wanted, since the number would otherwise be left in front of Lines.
        if (Accept(kwFPositionOnLink) || Accept(kwDISTANCE)) {
            double p = 0;
            if (!ReadReal(p)) return false;
            if (o_.rerouters) rerouter = FCreateRerouter(l1, l2, node, FPositionOnSegment, p, 0);
        } else if (o_.rerouters) {
            rerouter = FCreateRerouter(l1, l2, node, 0);
        }
        return Lines(rerouter, Kind::Rerouter, kwEND_REROUTER);
    }
    // Holds bare pairs of references, parent first, and has no object of its own, so it does not
    // go through Lines. Binding follows the topology option even when an end is a drawing.
    case kwBEGIN_BOUND_OBJECTS:
        while (!Accept(kwEND_BOUND_OBJECTS)) {
            void *parent = nullptr, *child = nullptr;
            if (!ReadObjectReference(parent) || !ReadObjectReference(child)) return false;
            if (topology) FBindObject(parent, child);
        }
        return true;
    // An unknown word fails the load here instead of being skipped, so a new kind of section
    // cannot be read until it has a case above.
    default:
        return false;
    }
}

// The lines a link section starts with (its key, its ends and its visible points) are gathered
// and the link is made with them in one call, drawn once; the lines after them apply to it one
// by one as in any section.
bool NetFileParser::LinkSection() {
    // The opening lines may come in any order. A repeated key, end or port replaces the earlier
    // one, while points add up.
    std::u16string& name = name_;
    std::int32_t number = 0, originPort = 0, extremityPort = 0;
    bool named = false, numbered = false;
    void *origin = nullptr, *extremity = nullptr;
    std::vector<double> points; // in the file's order: last point first
    for (;;) {
        if (Accept(kwFObjectName)) {
            if (!ReadString(name)) return false;
            named = true;
        } else if (Accept(kwFObjectNumber)) {
            if (!ReadInt(number)) return false;
            numbered = true;
        } else if (Accept(kwFOriginNode)) {
            if (!ReadReference(kwNODE, F_NODE_TYPE, origin)) return false;
        } else if (Accept(kwFExtremityNode)) {
            if (!ReadReference(kwNODE, F_NODE_TYPE, extremity)) return false;
        } else if (Accept(kwFOriginPortNumber)) {
            if (!ReadInt(originPort)) return false;
        } else if (Accept(kwFExtremityPortNumber)) {
            if (!ReadInt(extremityPort)) return false;
        } else if (Accept(kwFLinkPoint)) {
            double x = 0, y = 0;
            if (!ReadReal(x) || !ReadReal(y)) return false;
            points.push_back(x);
            points.push_back(y);
        } else {
            // Also reached at FSegmentVisibility, which leaves the rest to Lines. The order still
            // holds: for P4, P3, hidden P2, P1 in the file, the link is made with P3 and P4, then
            // P2 and P1 are each put in front, giving P1 to P4.
            break;
        }
    }
    // The lines gathered so far are dropped and the rest of the section is read without an object.
    if (!o_.topology) return Lines(nullptr, Kind::Link, kwEND_LINK);
    // First to last, as each point read goes in front of those read before it.
    std::vector<double> ordered;
    ordered.reserve(points.size());
    // Walks back by pairs, keeping x before y. With three points there are six numbers: i = 6
    // copies entries 4 and 5, i = 4 copies 2 and 3, i = 2 copies 0 and 1. Testing i >= 2 ends the
    // loop at 0, before an index could wrap below zero.
    for (std::size_t i = points.size(); i >= 2; i -= 2) {
        ordered.push_back(points[i - 2]);
        ordered.push_back(points[i - 1]);
    }
    // Counts points and not numbers: six values give 3. With none, the call below leaves the
    // points array out altogether.
    const int count = static_cast<int>(ordered.size() / 2);
    void* link =
        count > 0 ? FCreateLink(FOriginNode, origin, FOriginPortNumber, originPort, FExtremityNode,
                                extremity, FExtremityPortNumber, extremityPort, FLinkPointsArray,
                                count, ordered.data(), 0)
                  : FCreateLink(FOriginNode, origin, FOriginPortNumber, originPort, FExtremityNode,
                                extremity, FExtremityPortNumber, extremityPort, 0);
    // The loop above has consumed the key lines, so Lines will not see them again; the name and
    // number have to be set here or they would be lost.
    if (link != nullptr && named) {
        AttrListValue value{AttrValueType::String, {}};
        value.s = name.c_str();
        SetObjectAttribute(link, FObjectName, value);
    }
    if (link != nullptr && numbered) {
        AttrListValue value{AttrValueType::Int, {}};
        value.i = number;
        SetObjectAttribute(link, FObjectNumber, value);
    }
    return Lines(link, Kind::Link, kwEND_LINK);
}

// Applies lines to the object until the end keyword, or, when end is negative, until a word that
// is not a line. The object may be null, in which case the lines are still read. With an end
// keyword expected, an unknown word is an error.
bool NetFileParser::Lines(void* object, Kind kind, int end) {
    for (;;) {
        if (end >= 0 && Accept(end)) return true;
        bool ok = true;
        // A trunk is a group and has its own attribute call; the other kinds share one.
        const AttributeSetter set = kind == Kind::Trunk ? FSetTrunkAttribute : FSetObjectAttribute;
        // Both readers return whether the line was theirs and report bad text through ok. The
        // attribute reader goes first, and when it claims a line ObjectLine must not run, because
        // it starts by setting ok back to true and would hide the failure.
        if (ReadAttributeLine(object, ok, set) || ObjectLine(object, kind, ok)) {
            if (!ok) return false;
            continue;
        }
        // A section without an end keyword ends where its lines do.
        return end < 0;
    }
}

// Handles the lines with a call of their own. The result says whether the word was recognised, and
// ok whether its values could be read. A known line that does not suit the kind, such as
// FXYPosition in a link section, is read in full and has no effect.
bool NetFileParser::ObjectLine(void* object, Kind kind, bool& ok) {
    ok = true;
    if (Peek().kind != TokenKind::Keyword) return false;
    const int word = Peek().keyword;
    // Folds the null test and the kind test into one, for the cases below that change a link.
    const bool link = object != nullptr && kind == Kind::Link;
    switch (word) {
    case kwFOriginNode:
    case kwFExtremityNode: {
        Advance();
        void* node = nullptr;
        ok = ReadReference(kwNODE, F_NODE_TYPE, node);
        if (ok && link)
            FChangeLinkEndpoint(object, word == kwFOriginNode ? F_ORIGIN : F_EXTREMITY, FNode, node,
                                0);
        return true;
    }
    // Serves two kinds: links and relaters both have numbered ports at their ends, each changed by
    // its own call. For other kinds the number is dropped.
    case kwFOriginPortNumber:
    case kwFExtremityPortNumber: {
        Advance();
        std::int32_t n = 0;
        ok = ReadInt(n);
        const int end = word == kwFOriginPortNumber ? F_ORIGIN : F_EXTREMITY;
        if (ok && link) FChangeLinkEndpoint(object, end, FPortNumber, n, 0);
        if (ok && object != nullptr && kind == Kind::Relater)
            FChangeRelaterEndpoint(object, end, FPortNumber, n, 0);
        return true;
    }
    case kwFOriginPoint:
    case kwFExtremityPoint: {
        Advance();
        double x = 0, y = 0;
        ok = ReadReal(x) && ReadReal(y);
        if (ok && link)
            FChangeLinkEndpoint(object, word == kwFOriginPoint ? F_ORIGIN : F_EXTREMITY, FPoint, x,
                                y, 0);
        return true;
    }
    case kwFSegmentVisibility:
    case kwFLinkPoint: {
        // Written from the last point to the first: each goes in front.
        int visibility = 1;
        // FSegmentVisibility is a prefix: a visibility word and then FLinkPoint follow it before
        // the coordinates. A plain FLinkPoint is followed by the coordinates directly.
        const bool hidden = word == kwFSegmentVisibility;
        Advance();
        // The assignment takes the result of both reads joined, so ok is false if either fails.
        // Returning true then means the line was recognised but malformed, and Lines ends the
        // load.
        if (hidden &&
            !(ok = ReadValueWord(ValueWords::Visibility, visibility) && Expect(kwFLinkPoint)))
            return true;
        double x = 0, y = 0;
        ok = ReadReal(x) && ReadReal(y);
        if (ok && link) {
            // Position 1 puts the point at the head of the link, so the points must be applied
            // strictly in file order.
            if (hidden)
                FAddLinkPoint(object, 1, FSegmentVisibility, visibility, FLinkPoint, x, y, 0);
            else
                FAddLinkPoint(object, 1, FLinkPoint, x, y, 0);
        }
        return true;
    }
    case kwFArrowMode: {
        Advance();
        int mode = 0;
        ok = ReadValueWord(ValueWords::Arrow, mode);
        if (ok && object != nullptr)
            (kind == Kind::Trunk ? FSetTrunkAttribute : FSetObjectAttribute)(object, FArrowMode,
                                                                             mode, 0);
        return true;
    }
    case kwFDrawAtOrigin:
    case kwFDrawAtExtremity: {
        Advance();
        double d = 0;
        ok = ReadReal(d);
        if (ok && object != nullptr && kind == Kind::Trunk)
            FSetTrunkAttribute(object, word == kwFDrawAtOrigin ? FDrawAtOrigin : FDrawAtExtremity,
                               d);
        return true;
    }
    case kwFXYPosition: {
        Advance();
        double x = 0, y = 0;
        ok = ReadReal(x) && ReadReal(y);
        if (ok && object != nullptr && kind == Kind::Port)
            FMovePort(object, x, y, FMoveMode, F_ABSOLUTE, 0);
        return true;
    }
    // On a port this word takes a segment number and a fraction along it, whereas in a rerouter's
    // head the same word takes a single real.
    case kwFPositionOnLink: {
        Advance();
        std::int32_t segment = 0;
        double fraction = 0;
        ok = ReadInt(segment) && ReadReal(fraction);
        // The two 0.0 fill the coordinate places while the position itself comes from the option.
        // They are written as doubles, like the coordinates in the FXYPosition case.
        if (ok && object != nullptr && kind == Kind::Port)
            FMovePort(object, 0.0, 0.0, FPositionOnLink, segment, fraction, 0);
        return true;
    }
    // Returns without consuming the word, so Lines can decide whether it ends the section or is an
    // error.
    default:
        return false;
    }
}

} // namespace

// Returns 0 on success and 1 when the text could not be parsed. The line is set in both cases, and
// after a failure FLoadNet puts it in the error location. Objects made before a failure are not
// removed here.
int ReadNetFile(TextFile& file, const NetReadOptions& options, long& line) {
    NetFileParser parser(file, options);
    const bool ok = parser.File();
    line = parser.Line();
    return ok ? 0 : 1;
}

} // namespace vesk
