// The object layer's side of one engine object of a document: an instance of a graphic type,
// named like its engine object, made from one data row (or one member of the type's engine
// group). It finds or creates its engine object, places it from its type's position attributes,
// puts it in the type's group and writes the type's property values and user data onto it.
// The engine object points back at it through the user data "CVG_GRO".
#pragma once

#include "documents/object_pool.h"
#include "objectmodel/schema/object_type.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {
class QueryRequest;
}

namespace vesk::documents {

class Document;
class EngineText;

// The user data keys the objects keep on their engine objects.
inline constexpr std::u16string_view kGraphicObjectKey = u"CVG_GRO";
inline constexpr std::u16string_view kTagKey = u"CVG_TAG";
inline constexpr std::u16string_view kXPositionKey = u"CVG_XPOS";
inline constexpr std::u16string_view kYPositionKey = u"CVG_YPOS";
inline constexpr std::u16string_view kRotationKey = u"CVG_ROTA";
inline constexpr std::u16string_view kPositionOnLinkKey = u"CVG_PKVAL";
inline constexpr std::u16string_view kDigitizedKey = u"CVG_DIGIT";
inline constexpr std::u16string_view kPointsKey = u"CVG_PTS";

// Raised while a load runs; lowered as soon as a node (drawing) of the load takes a position
// from its data or an archive is read. Both raised after the first pass: the matrix layout runs.
struct UnplacedMarkers {
    static bool& Nodes();
    static bool& Drawings();
};

// The predefined attributes a graphic type (or a parent) defines, found once per load.
struct PredefinedAttributes {
    const schema::Attribute* initialX = nullptr;
    const schema::Attribute* initialY = nullptr;
    const schema::Attribute* initialRotation = nullptr;
    const schema::Attribute* referenceLink = nullptr;
    const schema::Attribute* relativePosition = nullptr;
    const schema::Attribute* absolutePosition = nullptr;
    const schema::Attribute* originNode = nullptr;
    const schema::Attribute* extremityNode = nullptr;
    const schema::Attribute* originPort = nullptr;
    const schema::Attribute* extremityPort = nullptr;
    const schema::Attribute* listPoints = nullptr;
};
const PredefinedAttributes& Predefined(const schema::GraphicType& type);
// Forgets what Predefined found, and the engine properties of the types' groups: the model
// and the context may have changed since.
void ForgetPredefinedAttributes();

// While it lives, each graphic type's engine group is looked for once (a load's rows add
// objects to the same few groups); outside, on every use.
class GroupsFoundOnce {
  public:
    GroupsFoundOnce();
    ~GroupsFoundOnce();
    GroupsFoundOnce(const GroupsFoundOnce&) = delete;
    GroupsFoundOnce& operator=(const GroupsFoundOnce&) = delete;
};

class GraphicObject : public pool::Pooled {
  public:
    GraphicObject(schema::GraphicType& type, std::u16string name);
    virtual ~GraphicObject() = default;
    GraphicObject(const GraphicObject&) = delete;
    GraphicObject& operator=(const GraphicObject&) = delete;

    const std::u16string& Name() const { return name_; }
    schema::GraphicType& Type() const { return type_; }
    Document* Owner() const { return document_; }
    // The engine object while the engine still holds it (the engine may have deleted it with
    // what it hung on); null otherwise.
    void* EngineObject() const;
    // The handle last adopted, without asking the engine whether it still stands for an
    // object of this kind (EngineObject does).
    void* AdoptedHandle() const { return engine_; }
    virtual int EngineTypeCode() const = 0;
    virtual int GraphicClass() const = 0;

    // Joins the document; an object of another document stays there, with a trace. fresh: the
    // object was just made by the instance table, so the document holds none of its name and
    // type.
    void AttachTo(Document& document, bool fresh = false);
    // Finds or makes the engine object and brings it in line with the data; false when no
    // engine object could be found or made. With knownNew the caller knows the net holds no
    // engine object of this name and kind: none is looked for.
    bool CreateOrUpdate(bool redisplay, bool knownNew = false);
    // Deletes the engine object (as the kind requires) and releases this object.
    virtual void Delete(bool redisplay) = 0;
    // Deletes the engine object with everything on it, as clearing the net would, and
    // releases this object.
    void Drop();
    // Brings a held object in line with its row as if it were made anew in a cleared net:
    // an engine object that already matches is kept (and only what differs is written),
    // any other is made again. False when no engine object could be made.
    bool Renew();
    // Forgets an engine object the engine deleted with what it hung on: its handle must not
    // be taken for whatever the engine makes next at that address.
    void ForgetGoneEngineObject() {
        if (engine_ != nullptr && EngineObject() == nullptr) engine_ = nullptr;
    }
    // The load that last made, updated or renewed the object.
    unsigned Mark() const { return mark_; }
    void SetMark(unsigned mark) { mark_ = mark; }
    // Where the document keeps the object among its type's rows of the last load.
    static constexpr std::uint32_t kNoSlot = 0x7fffffff;
    std::uint32_t RowSlot() const { return rowSlot_; }
    void SetRowSlot(std::uint32_t slot) { rowSlot_ = slot & kNoSlot; }
    // Leaves the document and the type's instances; destroys this object. With engineGoes (the
    // net is about to be cleared or deleted) the engine object is left as it is.
    void Release(bool engineGoes = false);

    // True when the type reads rows and the user did not draw the engine object.
    bool IsDataObject(void* engineObject) const;
    // Whether the engine object still bears this object's name.
    bool HasOwnName(void* engineObject) const;
    void* Net() const;

    // The attribute's value for this object; none when neither the type nor a parent has one.
    std::optional<std::u16string> AttributeValue(std::u16string_view name) const;
    std::optional<std::u16string> AttributeValue(const schema::Attribute* attribute) const;
    // The same put into text (its storage reused); false, text left as it was, when there is no
    // attribute.
    bool ReadAttribute(const schema::Attribute* attribute, std::u16string& text) const;
    bool ReadAttribute(const schema::Attribute* attribute, EngineText& text) const;
    // The value of a position attribute: none when absent or empty.
    std::optional<double> NumberValue(const schema::Attribute* attribute) const;

    std::u16string GetPropertyValue(std::u16string_view name) const;
    void SetPropertyValue(std::u16string_view name, std::u16string_view value);
    std::u16string GetUserData(std::u16string_view key) const;
    void SetUserData(std::u16string_view key, std::u16string_view value);

  protected:
    // What each kind does in create-or-update: checks an engine object found by name (and may
    // delete it, answering null), makes a new one, or brings a found one in line with the data.
    virtual void* CheckExisting(void* found) { return found; }
    virtual void* CreateEngineObject() = 0;
    virtual void Reinitialize(void* found) = 0;
    // Renew's part for each kind: the engine object kept in line, one made in its place, or
    // null when it must be made through create-or-update.
    virtual void* RenewEngineObject(void*) { return nullptr; }
    bool IsRenewing() const { return renewing_ != 0; }
    // Before a renew deletes the engine object it began with: the user data read from it
    // at once are no longer asked, since an engine object made next may take its address.
    static void DropHeld();
    void DeleteEngine(void* engine) const;
    // The rest of create-or-update once the engine object is found or made: group, the
    // replaced engine object, tag, user data, property values, redisplay.
    // made: found was just created, so it is in no group yet.
    void Adopt(void* found, bool redisplay, bool made = false);
    void Redisplay(bool redisplay) const;
    void ForgetEngineObject() { engine_ = nullptr; }
    // Leaves an engine object that another graphic of the document (of another type over the
    // same rows) also holds to that graphic: out of this type's group, the pointer back handed
    // over, nothing deleted. False when no other graphic holds it.
    bool LeaveSharedEngineObject();
    void ClearTag() const;
    void ApplyUserData() const;
    void ApplyPropertyValues() const;

  private:
    // The row the document is loading or reloading the object from; null outside.
    objectmodel::QueryRequest* LoadRow() const;

    schema::GraphicType& type_;
    std::u16string name_;
    Document* document_ = nullptr;
    void* engine_ = nullptr;
    unsigned mark_ = 0;
    // Beside the flag, so that the slot costs the object no room.
    std::uint32_t rowSlot_ : 31 = kNoSlot;
    // While renewing, user data already holding their value are not written again.
    std::uint32_t renewing_ : 1 = 0;
};

class NodeObject : public GraphicObject {
  public:
    using GraphicObject::GraphicObject;
    int EngineTypeCode() const override;
    int GraphicClass() const override;
    void Delete(bool redisplay) override;
    void Rotate(double angle) const;
    std::optional<std::pair<double, double>> Position() const;

  protected:
    struct Placement {
        std::optional<double> x, y, rotation;
    };
    Placement PlacementFromData() const;
    // Records the data's placement on the node; turns a node just made.
    void ApplyPlacement(void* node, const Placement& place, bool created);
    virtual void InitializeFromData(void* node, bool move);
    void* CreateEngineObject() override;
    void Reinitialize(void* node) override;
    void* RenewEngineObject(void* node) override;
};

class NodeOnLinkObject final : public NodeObject {
  public:
    using NodeObject::NodeObject;
    int GraphicClass() const override;
    void SetReferenceLink(void* link) { referenceLink_ = link; }
    void SetDefaultMode(int mode) { defaultMode_ = mode; }

  protected:
    void InitializeFromData(void* node, bool move) override;
    void* CreateEngineObject() override;
    void* CheckExisting(void* node) override;
    void* RenewEngineObject(void*) override { return nullptr; }

  private:
    void* ReferenceLink() const;
    // Relative until a caller or an attribute says otherwise: the engine needs a mode.
    int defaultMode_ = 2084;
    void* referenceLink_ = nullptr;
};

struct LinkEnds {
    void* origin = nullptr;
    void* extremity = nullptr;
    int originPort = 0;
    int extremityPort = 0;
};

class LinkObject : public GraphicObject {
  public:
    using GraphicObject::GraphicObject;
    int EngineTypeCode() const override;
    int GraphicClass() const override;
    void Delete(bool redisplay) override;
    // "n;x;y;..." of the engine link's points, with the end points when asked.
    std::u16string PointsText(bool withEnds) const;

  protected:
    void Reinitialize(void* link) override;
    void* CreateEngineObject() override;
    void* RenewEngineObject(void* link) override;
    std::vector<double> InitialPoints() const;
    void StorePoints(void* link, const LinkEnds& ends, const std::vector<double>& points) const;

  private:
    LinkEnds ResolveEnds(const std::vector<double>& points) const;
    void* CreateWith(const LinkEnds& ends, const std::vector<double>& points) const;
    bool Matches(void* link, const LinkEnds& ends, const std::vector<double>& points) const;
};

class SubLinkObject final : public LinkObject {
  public:
    using LinkObject::LinkObject;
    int GraphicClass() const override;
    void SetCarryingLink(void* link) { carrying_ = link; }
    void SetOriginNode(void* node) { origin_ = node; }
    void SetExtremityNode(void* node) { extremity_ = node; }

  protected:
    void Reinitialize(void* link) override;
    void* CreateEngineObject() override;
    void* CheckExisting(void* link) override;
    void* RenewEngineObject(void*) override { return nullptr; }

  private:
    LinkEnds ResolveSubLinkEnds(void** carrying) const;
    void* carrying_ = nullptr;
    void* origin_ = nullptr;
    void* extremity_ = nullptr;
};

class DrawingObject final : public GraphicObject {
  public:
    using GraphicObject::GraphicObject;
    int EngineTypeCode() const override;
    int GraphicClass() const override;
    void Delete(bool redisplay) override;

  protected:
    void* CreateEngineObject() override;
    void Reinitialize(void* drawing) override;

  private:
    void InitializeFromData(void* drawing, bool move);
};

// The graphic object an engine object points at, or null.
GraphicObject* GraphicObjectOf(void* engineObject);

} // namespace vesk::documents
