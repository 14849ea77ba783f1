/*
 * Turns the attribute values of graphic objects into links, sub-links and drawings of the graph
 * engine, and renews, reads back and deletes them. For a link, the parsed point list comes first,
 * because the end nodes are resolved from it: an end whose name finds no node is created at the
 * first or last point. Ends and points then go to creation, or to a comparison that decides
 * whether an existing link can stay. Sub-links instead need a carrying link and two existing
 * nodes, and are not made without them. What was applied is also kept as user data on the links,
 * nodes and drawings.
 */
#include "documents/document.h"
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/point_list.h"
#include "documents/scratch_text.h"
#include "session/trace.h"

#include <charconv>

namespace vesk::documents {
namespace {

// Absent text gives 0, and so does text that does not start with a number or overflows an int,
// because from_chars then leaves port untouched. Parsing stops at the first other character, so
// "12a" gives 12 while " 3" gives 0. Non-ASCII characters become '?' so that narrowing cannot turn
// them into digits.
int PortValue(const std::optional<std::u16string>& text) {
    if (!text) return 0;
    std::string digits;
    for (char16_t c : *text)
        digits.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    int port = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return port;
}

// FCreateLink with the ends the link has and the tail (points, then 0) after them.
template <class... Tail>
void* CreateLink(const std::u16string& name, const LinkEnds& ends, Tail... tail) {
    // One port other than 0 is enough to pass the port of each end present; the other may then go
    // in as an explicit 0.
    const bool ports = ends.originPort != 0 || ends.extremityPort != 0;
    const char16_t* n = name.c_str();
    if (ends.origin != nullptr && ends.extremity != nullptr)
        return ports ? FCreateLink(FObjectName, n, FOriginNode, ends.origin, FOriginPortNumber,
                                   ends.originPort, FExtremityNode, ends.extremity,
                                   FExtremityPortNumber, ends.extremityPort, tail...)
                     : FCreateLink(FObjectName, n, FOriginNode, ends.origin, FExtremityNode,
                                   ends.extremity, tail...);
    if (ends.origin != nullptr)
        return ports ? FCreateLink(FObjectName, n, FOriginNode, ends.origin, FOriginPortNumber,
                                   ends.originPort, tail...)
                     : FCreateLink(FObjectName, n, FOriginNode, ends.origin, tail...);
    if (ends.extremity != nullptr)
        return ports ? FCreateLink(FObjectName, n, FExtremityNode, ends.extremity,
                                   FExtremityPortNumber, ends.extremityPort, tail...)
                     : FCreateLink(FObjectName, n, FExtremityNode, ends.extremity, tail...);
    return FCreateLink(FObjectName, n, tail...);
}

// Ports of 0 are written too, so a port the link had before does not outlive the change.
void SetEnds(void* link, const LinkEnds& ends) {
    FChangeLinkEndpoint(link, F_ORIGIN, FNode, ends.origin, 0);
    FChangeLinkEndpoint(link, F_ORIGIN, FPortNumber, ends.originPort, 0);
    FChangeLinkEndpoint(link, F_EXTREMITY, FNode, ends.extremity, 0);
    FChangeLinkEndpoint(link, F_EXTREMITY, FPortNumber, ends.extremityPort, 0);
}

// Deletes, through their own objects, the sub-links and then the nodes placed on the link.
void DeleteObjectsOnLink(void* link) {
    // The nodes are asked for only after the sub-links are gone, since deleting a sub-link can
    // delete its end nodes as well. Objects without a graphic object are passed over.
    for (int type : {F_LINK_TYPE, F_NODE_TYPE})
        for (void* object : TakeList(FGetObjectsOnLink(link, type)))
            if (GraphicObject* graphic = GraphicObjectOf(object)) graphic->Delete(false);
}

// The end nodes are read while the link still exists, and their remaining links are counted after
// it is deleted, so that the link itself does not keep its nodes alive.
void DeleteEngineLink(void* link) {
    DeleteObjectsOnLink(link);
    void* origin = nullptr;
    void* extremity = nullptr;
    FGetNodesConnectedToLink(link, &origin, &extremity);
    FDeleteLink(link);
    // Anonymous end nodes live only as long as their links.
    for (void* node : {origin, extremity})
        if (node != nullptr && GraphicObjectOf(node) == nullptr &&
            TakeList(FGetIncidentLinks(node, -1)).empty())
            FDeleteNode(node);
}

} // namespace

int LinkObject::EngineTypeCode() const {
    return F_LINK_TYPE;
}

int LinkObject::GraphicClass() const {
    return schema::kGraphicLink;
}

// Absent, empty and invalid text all give an empty vector, which callers treat as a link without
// points; only invalid text is traced. Coordinates lie flat as x, y pairs.
std::vector<double> LinkObject::InitialPoints() const {
    const std::optional<std::u16string> text = AttributeValue(Predefined(Type()).listPoints);
    if (!text || text->empty()) return {};
    std::optional<std::vector<double>> points = ParseLinkPoints(*text);
    if (!points) {
        objectmodel::Trace(objectmodel::kTraceError,
                           u"Invalid list of points for " + Name() + u" : " + *text);
        return {};
    }
    return std::move(*points);
}

// Although const, this can create nodes in the engine. An end whose attribute is missing or empty
// stays null, and the link is then made without it.
LinkEnds LinkObject::ResolveEnds(const std::vector<double>& points) const {
    LinkEnds ends;
    const PredefinedAttributes& predefined = Predefined(Type());
    EngineText origin;
    EngineText extremity;
    const bool hasOrigin = ReadAttribute(predefined.originNode, origin);
    const bool hasExtremity = ReadAttribute(predefined.extremityNode, extremity);
    // Ports the type does not define are 0 without an evaluation.
    if (predefined.originPort != nullptr)
        ends.originPort = PortValue(AttributeValue(predefined.originPort));
    if (predefined.extremityPort != nullptr)
        ends.extremityPort = PortValue(AttributeValue(predefined.extremityPort));
    // The name is looked up first, so links naming the same missing node share the one the first
    // of them created.
    const auto endNode = [&](const EngineText& name, bool first) -> void* {
        if (void* node = FGetObjectByName(F_NODE_TYPE, name.c_str())) return node;
        // An end the data do not provide appears as an anonymous node at the link's end point.
        const std::size_t at = points.empty() ? 0 : (first ? 0 : points.size() - 2);
        // With three points the vector holds six values: the origin takes indexes 0 and 1, the
        // extremity 4 and 5. Without points the node goes to (0, 0).
        const double x = points.empty() ? 0.0 : points[at];
        const double y = points.empty() ? 0.0 : points[at + 1];
        return FCreateNode(x, y, FObjectName, name.c_str(), 0);
    };
    if (hasOrigin && !origin.empty()) ends.origin = endNode(origin, true);
    if (hasExtremity && !extremity.empty()) ends.extremity = endNode(extremity, false);
    if (Owner() == nullptr || Owner()->HasTags())
        for (void* node : {ends.origin, ends.extremity})
            if (node != nullptr) DeleteData(node, kTagKey);
    return ends;
}

void* LinkObject::CreateEngineObject() {
    const std::vector<double> points = InitialPoints();
    return CreateWith(ResolveEnds(points), points);
}

// The engine counts points, not coordinates, so the size is halved. The trailing 0 ends the
// variable argument list in both calls. A null link is returned as it is, with nothing stored.
void* LinkObject::CreateWith(const LinkEnds& ends, const std::vector<double>& points) const {
    const int count = static_cast<int>(points.size() / 2);
    void* link = count > 0 ? CreateLink(Name(), ends, FLinkPointsArray, count, points.data(), 0)
                           : CreateLink(Name(), ends, 0);
    if (link != nullptr) StorePoints(link, ends, points);
    return link;
}

// Keeps the link when its ends, ports and points still equal the data, and otherwise replaces it.
// The pointer passed in must not be used afterwards, only the one returned.
void* LinkObject::RenewEngineObject(void* link) {
    const std::vector<double> points = InitialPoints();
    const LinkEnds ends = ResolveEnds(points);
    if (Matches(link, ends, points)) {
        if (points.size() >= 2) StorePoints(link, ends, points);
        // Only types with point lists write them.
        else if (Predefined(Type()).listPoints != nullptr &&
                 UserData(link, kPointsKey, CurrentHeld()).kind != -1)
            DeleteData(link, kPointsKey);
        return link;
    }
    // Other ends or points: the link is made again, as a cleared net would have it.
    DropHeld();
    // Only the link is deleted, not its end nodes as DeleteEngineLink would do: ends may point at
    // an anonymous node that has no other link, and CreateWith is about to use it.
    FDeleteLink(link);
    ForgetEngineObject();
    return CreateWith(ends, points);
}

// Ends are compared as node pointers, so they must be resolved before the call. Coordinates must
// be exactly equal; a small difference is enough to have the link made again.
bool LinkObject::Matches(void* link, const LinkEnds& ends,
                         const std::vector<double>& points) const {
    void* origin = nullptr;
    void* extremity = nullptr;
    FGetNodesConnectedToLink(link, &origin, &extremity);
    if (origin != ends.origin || extremity != ends.extremity) return false;
    // A port that does not come back as an integer reads as -1, which differs from the 0
    // ResolveEnds gives an undefined port.
    const auto port = [link](int code) {
        FEventParameter value{};
        value.kind = -1;
        FGetObjectAttribute(link, code, &value);
        return value.kind == 1 ? value.integer : -1;
    };
    if (port(FOriginPortNumber) != ends.originPort ||
        port(FExtremityPortNumber) != ends.extremityPort)
        return false;
    // Equal counts are required before the loop, so each point asked for below exists. Engine
    // points are numbered from 1: i = 2 asks for point 2.
    if (FGetNumberOfLinkPoints(link) != static_cast<int>(points.size() / 2)) return false;
    void* space = Owner() != nullptr ? Owner()->FirstSpace() : nullptr;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        double point[2] = {0.0, 0.0};
        if (FGetLinkPointXY(space, link, static_cast<int>(i / 2 + 1), point) == 0 ||
            point[0] != points[i] || point[1] != points[i + 1])
            return false;
    }
    return true;
}

// Keeps the link and changes its ends in place. Missing end nodes are placed by the points the
// link has now, while the points stored come from the attribute; when that gives none, the stored
// text is left alone.
void LinkObject::Reinitialize(void* link) {
    std::vector<double> current;
    const int count = FGetNumberOfLinkPoints(link);
    void* space = Owner() != nullptr ? Owner()->FirstSpace() : nullptr;
    for (int i = 1; i <= count; ++i) {
        double point[2] = {0.0, 0.0};
        // A point that cannot be read stays in the list as (0, 0), whereas PointsText leaves it
        // out.
        FGetLinkPointXY(space, link, i, point);
        current.insert(current.end(), {point[0], point[1]});
    }
    const LinkEnds ends = ResolveEnds(current);
    SetEnds(link, ends);
    StorePoints(link, ends, InitialPoints());
}

void LinkObject::StorePoints(void* link, const LinkEnds& ends,
                             const std::vector<double>& points) const {
    // With no complete point there is no position to give the ends and no text to store, so
    // existing data remain; RenewEngineObject removes outdated text itself.
    if (points.size() < 2) return;
    const auto place = [](void* node, double x, double y) {
        if (node == nullptr) return;
        // Kind -1 means the node has no such value. x and y are tested separately, and existing
        // values are kept, so among links sharing a node the first to store sets its position.
        if (UserData(node, kXPositionKey).kind == -1) SetDoubleData(node, kXPositionKey, x);
        if (UserData(node, kYPositionKey).kind == -1) SetDoubleData(node, kYPositionKey, y);
    };
    place(ends.origin, points[0], points[1]);
    // For the values 1, 2, 3, 4, 5, 6 the origin gets (1, 2) and the extremity (5, 6). A single
    // point serves both ends.
    place(ends.extremity, points[points.size() - 2], points[points.size() - 1]);
    if (IsRenewing())
        RenewTextData(link, kPointsKey, FormatLinkPoints(points));
    else
        SetTextData(link, kPointsKey, FormatLinkPoints(points));
}

// Gives empty text without an engine object. With withEnds, a link of two points yields up to four
// pairs, origin first and extremity last.
std::u16string LinkObject::PointsText(bool withEnds) const {
    void* link = EngineObject();
    if (link == nullptr) return {};
    void* space = Owner() != nullptr ? Owner()->FirstSpace() : nullptr;
    std::vector<double> points;
    // The buffer is reused by each query, so it is added only after a call that reports success;
    // otherwise the previous point would appear twice.
    double point[2] = {0.0, 0.0};
    if (withEnds && FGetLinkEndpointXY(space, link, F_ORIGIN, point) != 0)
        points.insert(points.end(), {point[0], point[1]});
    const int count = FGetNumberOfLinkPoints(link);
    for (int i = 1; i <= count; ++i)
        if (FGetLinkPointXY(space, link, i, point) != 0)
            points.insert(points.end(), {point[0], point[1]});
    if (withEnds && FGetLinkEndpointXY(space, link, F_EXTREMITY, point) != 0)
        points.insert(points.end(), {point[0], point[1]});
    return FormatLinkPoints(points);
}

// When LeaveSharedEngineObject returns true the engine link stays, and only this object is
// released.
void LinkObject::Delete(bool redisplay) {
    if (LeaveSharedEngineObject()) {
        // Another type still shows it.
    } else if (void* link = EngineObject()) {
        DeleteData(link, kGraphicObjectKey);
        // The local pointer carries the link from here on, so this object has let go of it before
        // the deletion runs through other objects on the link.
        ForgetEngineObject();
        DeleteEngineLink(link);
    }
    Redisplay(redisplay);
    Release();
}

int SubLinkObject::GraphicClass() const {
    return schema::kGraphicSubLink;
}

// Starts from the stored ends and carrying link, and lets an attribute replace one only when its
// name finds an object. Unlike ResolveEnds it creates no nodes, so an end can remain null.
// carrying must not be null, as it is written unconditionally.
LinkEnds SubLinkObject::ResolveSubLinkEnds(void** carrying) const {
    LinkEnds ends{origin_, extremity_, 0, 0};
    const PredefinedAttributes& predefined = Predefined(Type());
    const auto named = [this](const schema::Attribute* attribute, int type) -> void* {
        const std::optional<std::u16string> name = AttributeValue(attribute);
        return name ? FindByName(type, *name) : nullptr;
    };
    if (void* node = named(predefined.originNode, F_NODE_TYPE)) ends.origin = node;
    if (void* node = named(predefined.extremityNode, F_NODE_TYPE)) ends.extremity = node;
    ends.originPort = PortValue(AttributeValue(predefined.originPort));
    ends.extremityPort = PortValue(AttributeValue(predefined.extremityPort));
    *carrying = carrying_;
    if (void* link = named(predefined.referenceLink, F_LINK_TYPE)) *carrying = link;
    return ends;
}

// Returns the link only if it still lies on the resolved carrying link; otherwise the link is
// deleted and null returned. Changed ends or ports do not count here.
void* SubLinkObject::CheckExisting(void* link) {
    if (link == nullptr) return nullptr;
    void* carrying = nullptr;
    ResolveSubLinkEnds(&carrying);
    void* super = FGetSuperLink(link);
    // The null test keeps a link with no super-link from matching a carrying link that was not
    // found either.
    if (super != nullptr && super == carrying) return link;
    FDeleteLink(link);
    return nullptr;
}

void* SubLinkObject::CreateEngineObject() {
    void* carrying = nullptr;
    const LinkEnds ends = ResolveSubLinkEnds(&carrying);
    if (carrying == nullptr || ends.origin == nullptr || ends.extremity == nullptr) return nullptr;
    if (ends.originPort != 0 || ends.extremityPort != 0)
        return FCreateSublink(carrying, ends.origin, ends.extremity, FObjectName, Name().c_str(),
                              FOriginPortNumber, ends.originPort, FExtremityPortNumber,
                              ends.extremityPort, 0);
    return FCreateSublink(carrying, ends.origin, ends.extremity, FObjectName, Name().c_str(), 0);
}

// Only ends and ports are updated; the carrying link is resolved but not used.
void SubLinkObject::Reinitialize(void* link) {
    void* carrying = nullptr;
    SetEnds(link, ResolveSubLinkEnds(&carrying));
}

int DrawingObject::EngineTypeCode() const {
    return F_DRAWING_TYPE;
}

int DrawingObject::GraphicClass() const {
    return schema::kGraphicDrawing;
}

// The drawing is made at the origin and then moved, so that position and rotation are applied in
// one place for new and existing drawings.
void* DrawingObject::CreateEngineObject() {
    void* drawing = FCreateDrawing(0.0, 0.0, FObjectName, Name().c_str(), 0);
    if (drawing != nullptr) InitializeFromData(drawing, true);
    return drawing;
}

// Passing false refreshes the stored position and rotation but leaves the drawing where it stands.
void DrawingObject::Reinitialize(void* drawing) {
    UnplacedMarkers::Drawings() = false;
    InitializeFromData(drawing, false);
}

// Each coordinate is optional: with only an initial x of 50, a new drawing moves to (50, 0) and
// only its x is stored.
void DrawingObject::InitializeFromData(void* drawing, bool move) {
    const PredefinedAttributes& predefined = Predefined(Type());
    double x = 0.0, y = 0.0;
    if (const std::optional<double> value = NumberValue(predefined.initialX)) {
        UnplacedMarkers::Drawings() = false;
        x = *value;
        SetDoubleData(drawing, kXPositionKey, x);
    }
    if (const std::optional<double> value = NumberValue(predefined.initialY)) {
        UnplacedMarkers::Drawings() = false;
        y = *value;
        SetDoubleData(drawing, kYPositionKey, y);
    }
    if (move) FMoveDrawing(drawing, x, y, FMoveMode, F_ABSOLUTE, 0);
    // A type that defines a rotation but yields no number stores 0, replacing an older angle; a
    // type that defines none leaves the data alone.
    if (predefined.initialRotation != nullptr) {
        const double angle = NumberValue(predefined.initialRotation).value_or(0.0);
        SetDoubleData(drawing, kRotationKey, angle);
        if (move) FSetObjectAttribute(drawing, FRotation, angle, 0);
    }
}

void DrawingObject::Delete(bool redisplay) {
    if (LeaveSharedEngineObject()) {
        // Another type still shows it.
    } else if (void* drawing = EngineObject()) {
        // The object forgets the drawing before it is deleted, so no pointer to a deleted drawing
        // is held during the redisplay.
        ForgetEngineObject();
        FDeleteDrawing(drawing);
    }
    Redisplay(redisplay);
    Release();
}

} // namespace vesk::documents
