/*
 * Makes, places, renews and removes the engine nodes behind document objects, both free nodes and
 * nodes carried by a link. For a free node the type's predefined attributes become optional x, y
 * and rotation values, which are then put on the node and kept in its user data. A node on a link
 * takes a place along its reference link instead, and is not made without that link. Both kinds
 * clear the shared UnplacedMarkers::Nodes() flag and leave setting it to others.
 */
#include "documents/document.h"
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/user_data_batch.h"
#include "objectmodel/schema/engine_group.h"

namespace vesk::documents {

int NodeObject::EngineTypeCode() const {
    return F_NODE_TYPE;
}

int NodeObject::GraphicClass() const {
    return schema::kGraphicNode;
}

void NodeObject::Reinitialize(void* node) {
    UnplacedMarkers::Nodes() = false;
    InitializeFromData(node, false);
}

void* NodeObject::CreateEngineObject() {
    // A new node has no links to keep points of: it is made where the data place it.
    const Placement place = PlacementFromData();
    void* node =
        FCreateNode(place.x.value_or(0.0), place.y.value_or(0.0), FObjectName, Name().c_str(), 0);
    if (node != nullptr) ApplyPlacement(node, place, true);
    return node;
}

void* NodeObject::RenewEngineObject(void* node) {
    // A node made anew stands where the data place it (the origin when they do not).
    const Placement place = PlacementFromData();
    const std::pair target{place.x.value_or(0.0), place.y.value_or(0.0)};
    const std::pair at{DoubleAttribute(node, kXAttribute).value_or(0.0),
                       DoubleAttribute(node, kYAttribute).value_or(0.0)};
    // The move is skipped when the node already stands there: with x = 3 and no y in the data, a
    // node at (3, 0) stays untouched.
    if (at != target)
        FMoveNode(node, target.first, target.second, kKeepLinkPoints, FMoveMode, F_ABSOLUTE, 0);
    if (place.x || place.y) UnplacedMarkers::Nodes() = false;
    RenewDoubleData(node, kXPositionKey, place.x);
    RenewDoubleData(node, kYPositionKey, place.y);
    // Only types with a rotation write one.
    if (place.rotation) {
        RenewDoubleData(node, kRotationKey, place.rotation);
        // A node that has no rotation attribute compares unequal to any number, so it is given one
        // too.
        if (DoubleAttribute(node, FRotation) != place.rotation)
            FSetObjectAttribute(node, FRotation, *place.rotation, 0);
    }
    return node;
}

// An empty x or y means the data hold no number. An empty rotation means the type has none at all:
// a type with one but no number gets 0.
NodeObject::Placement NodeObject::PlacementFromData() const {
    const PredefinedAttributes& predefined = Predefined(Type());
    Placement place;
    place.x = NumberValue(predefined.initialX);
    place.y = NumberValue(predefined.initialY);
    if (predefined.initialRotation != nullptr)
        place.rotation = NumberValue(predefined.initialRotation).value_or(0.0);
    return place;
}

void NodeObject::ApplyPlacement(void* node, const Placement& place, bool created) {
    UserDataBatch data(node);
    if (place.x) {
        UnplacedMarkers::Nodes() = false;
        data.Double(kXPositionKey, *place.x);
    }
    if (place.y) {
        UnplacedMarkers::Nodes() = false;
        data.Double(kYPositionKey, *place.y);
    }
    if (place.rotation) {
        data.Double(kRotationKey, *place.rotation);
        // Left to the destructor, the data would reach the node only after the rotation call
        // below.
        data.Flush();
        if (created) FSetObjectAttribute(node, FRotation, *place.rotation, 0);
    }
}

// Without move the node keeps its position and rotation, and only its user data are written. With
// it, a missing coordinate counts as 0.
void NodeObject::InitializeFromData(void* node, bool move) {
    const Placement place = PlacementFromData();
    if (move)
        FMoveNode(node, place.x.value_or(0.0), place.y.value_or(0.0), kKeepLinkPoints, FMoveMode,
                  F_ABSOLUTE, 0);
    ApplyPlacement(node, place, move);
}

void NodeObject::Delete(bool redisplay) {
    if (LeaveSharedEngineObject()) {
        // Another type still shows it.
    } else if (void* node = EngineObject()) {
        if (!TakeList(FGetIncidentLinks(node, -1)).empty()) {
            // The links still need their end: the node stays, anonymous.
            if (void* group = schema::FindGroup(Type(), false)) FRemoveObjectFromGroup(group, node);
            DeleteData(node, kGraphicObjectKey);
        } else {
            FDeleteNode(node);
        }
        // Needed in both cases: the node is either deleted or no longer this object's.
        ForgetEngineObject();
    }
    Redisplay(redisplay);
    Release();
}

// Turns by the angle from the current rotation, a missing one counting as 0. The sum is not
// wrapped: 350 and 20 give 370.
void NodeObject::Rotate(double angle) const {
    if (void* node = EngineObject())
        FSetObjectAttribute(node, FRotation, DoubleAttribute(node, FRotation).value_or(0.0) + angle,
                            0);
}

std::optional<std::pair<double, double>> NodeObject::Position() const {
    void* node = EngineObject();
    if (node == nullptr) return std::nullopt;
    return std::pair{DoubleAttribute(node, kXAttribute).value_or(0.0),
                     DoubleAttribute(node, kYAttribute).value_or(0.0)};
}

int NodeOnLinkObject::GraphicClass() const {
    return schema::kGraphicNodeOnLink;
}

// A link named by the data wins; with no name, or no link of that name, referenceLink_ is used,
// which callers must expect to be null.
void* NodeOnLinkObject::ReferenceLink() const {
    if (const std::optional<std::u16string> name = AttributeValue(Predefined(Type()).referenceLink))
        if (void* link = FindByName(F_LINK_TYPE, *name)) return link;
    return referenceLink_;
}

void* NodeOnLinkObject::CheckExisting(void* node) {
    if (node == nullptr) return nullptr;
    void* carrying = FGetSuperLink(node);
    // The null test matters: without it, a node on no link would match a missing reference link
    // and be kept.
    if (carrying != nullptr && carrying == ReferenceLink()) return node;
    FDeleteNode(node);
    return nullptr;
}

void* NodeOnLinkObject::CreateEngineObject() {
    void* link = ReferenceLink();
    if (link == nullptr) return nullptr;
    // Value and mode are chosen together: a relative 0.25 goes with F_RELATIVE, while 0.5 and
    // defaultMode_ stand when the data give neither number.
    double position = 0.5;
    int mode = defaultMode_;
    const PredefinedAttributes& predefined = Predefined(Type());
    if (const std::optional<double> relative = NumberValue(predefined.relativePosition)) {
        position = *relative;
        mode = F_RELATIVE;
    } else if (const std::optional<double> absolute = NumberValue(predefined.absolutePosition)) {
        position = *absolute;
        mode = F_ABSOLUTE;
    }
    void* node = FCreateNodeOnLink(link, position, mode, FObjectName, Name().c_str(), 0);
    if (node == nullptr) return nullptr;
    SetDoubleData(node, kPositionOnLinkKey, position);
    // The data give only a place along the link, so x and y are read back from the node made.
    SetDoubleData(node, kXPositionKey, DoubleAttribute(node, kXAttribute).value_or(0.0));
    SetDoubleData(node, kYPositionKey, DoubleAttribute(node, kYAttribute).value_or(0.0));
    InitializeFromData(node, true);
    return node;
}

void NodeOnLinkObject::InitializeFromData(void* node, bool move) {
    UnplacedMarkers::Nodes() = false;
    const PredefinedAttributes& predefined = Predefined(Type());
    // A negative value stands for no position: 0 still moves the node, -1 leaves it where it is.
    double position = -1.0;
    if (const std::optional<double> relative = NumberValue(predefined.relativePosition))
        position = *relative;
    if (const std::optional<double> absolute = NumberValue(predefined.absolutePosition))
        position = *absolute;
    if (move && position >= 0.0) FMoveNodeOnLink(node, position, kKeepLinkPoints);
    if (predefined.initialRotation != nullptr) {
        const double angle = NumberValue(predefined.initialRotation).value_or(0.0);
        SetDoubleData(node, kRotationKey, angle);
        if (move) FSetObjectAttribute(node, FRotation, angle, 0);
    }
}

} // namespace vesk::documents
