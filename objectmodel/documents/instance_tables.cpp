/*
 * Keeps the program's two registries, one of graphic objects and one of documents, each keyed
 * first by the address of the type and then by name. Asking for a name already held returns the
 * same object, and a new one is made only on a miss. The C++ class of a new graphic object follows
 * from its type's instance class. The graphic table owns its objects through plain pointers and
 * deletes them itself, while documents are held by unique_ptr.
 */
#include "documents/instance_tables.h"

#include "documents/document.h"
#include "documents/graphic_object.h"

#include <algorithm>
#include <utility>

namespace vesk::documents {
namespace {

enum class Kind { SubLink, Link, NodeOnLink, Node, Drawing, None };

Kind KindOf(const std::u16string& cls) {
    // Most derived first: a sub-link is a link, a node on link a node.
    static constexpr std::pair<std::u16string_view, Kind> kBases[] = {
        {u"CVGSubLink", Kind::SubLink},
        {u"CVGLink", Kind::Link},
        {u"CVGNodeOnLink", Kind::NodeOnLink},
        {u"CVGNode", Kind::Node},
        {u"CVGDrawing", Kind::Drawing}};
    for (const auto& [base, kind] : kBases)
        if (schema::InstanceClassDerivesFrom(cls, base)) return kind;
    return Kind::None;
}

// Null when the instance class derives from none of the known bases; GetOrCreate handles that
// case.
std::unique_ptr<GraphicObject> MakeObject(schema::GraphicType& type, std::u16string name) {
    // A load makes the objects of one type one after another: its class is read once.
    static std::u16string lastClass;
    static Kind lastKind = Kind::None;
    // The class text is compared, not the type, so types sharing a class share the result and a
    // type given another class is looked at again. An empty class is never taken from the cache.
    if (lastClass.empty() || lastClass != type.InstanceClass()) {
        lastClass = type.InstanceClass();
        lastKind = KindOf(lastClass);
    }
    switch (lastKind) {
    case Kind::SubLink:
        return std::make_unique<SubLinkObject>(type, std::move(name));
    case Kind::Link:
        return std::make_unique<LinkObject>(type, std::move(name));
    case Kind::NodeOnLink:
        return std::make_unique<NodeOnLinkObject>(type, std::move(name));
    case Kind::Node:
        return std::make_unique<NodeObject>(type, std::move(name));
    case Kind::Drawing:
        return std::make_unique<DrawingObject>(type, std::move(name));
    case Kind::None:
        break;
    }
    return nullptr;
}

} // namespace

GraphicTable& GraphicTable::Instance() {
    static GraphicTable table;
    return table;
}

GraphicObject* GraphicTable::Find(const schema::GraphicType& type, std::u16string_view name) const {
    const auto objects = types_.find(&type);
    if (objects == types_.end()) return nullptr;
    return objects->second.Find(name);
}

// The type itself goes first. If several sub-types hold the name, the first one met in the table's
// own order is returned.
GraphicObject* GraphicTable::FindInTypeOrSubTypes(const schema::GraphicType& type,
                                                  std::u16string_view name) const {
    if (GraphicObject* object = Find(type, name)) return object;
    // One hash lookup per type that holds objects: types are few, objects many.
    const std::size_t hash = NameIndex::Hash(name);
    for (const auto& [held, objects] : types_) {
        if (held == &type || !held->IsKindOf(&type)) continue;
        if (GraphicObject* found = objects.Find(name, hash)) return found;
    }
    return nullptr;
}

// likelyNew only skips the first search. A wrong guess costs an object made for nothing, since
// Insert still detects a name already held.
GraphicObject* GraphicTable::GetOrCreate(schema::GraphicType& type, std::u16string_view name,
                                         bool* made, bool likelyNew) {
    // This may add an empty entry for the type; the branch below takes it out again if no object
    // can be made.
    NameIndex& objects = types_[&type];
    const std::size_t hash = NameIndex::Hash(name);
    if (!likelyNew) {
        if (GraphicObject* found = objects.Find(name, hash)) {
            if (made != nullptr) *made = false;
            return found;
        }
    } else {
        // The name's slot is fetched while the object is made.
        objects.Prefetch(hash);
    }
    std::unique_ptr<GraphicObject> fresh = MakeObject(type, std::u16string(name));
    if (!fresh) {
        if (made != nullptr) *made = false;
        // Erasing the entry ends the life of the objects reference, so the function must return at
        // once.
        if (objects.empty()) {
            types_.erase(&type);
            return nullptr;
        }
        // A class that names no graphic object still finds what the table holds.
        return objects.Find(name);
    }
    // Insert answers the object now held under the name. If that is an older one, fresh still owns
    // the duplicate and destroys it on return, made is false and the count stays as it was.
    GraphicObject* held = objects.Insert(*fresh, hash);
    const bool inserted = held == fresh.get();
    if (made != nullptr) *made = inserted;
    if (inserted) {
        ++count_;
        // The table owns the object from here on, so the unique_ptr must let go of it without
        // deleting it.
        fresh.release();
    }
    return held;
}

// Does nothing for an object the table does not hold. Otherwise the object is destroyed, last of
// all because the lookup and Erase still need it, and the caller's reference is dead afterwards.
void GraphicTable::Remove(GraphicObject& object) {
    const auto objects = types_.find(&object.Type());
    if (objects == types_.end() || !objects->second.Erase(object)) return;
    --count_;
    // No entry outlives its last object: a type deleted from the model leaves no key here.
    if (objects->second.empty()) types_.erase(objects);
    delete &object;
}

void GraphicTable::Reserve(schema::GraphicType& type, std::size_t n) {
    const auto objects = types_.find(&type);
    // An entry is made only for objects: none outlives its last one.
    if (objects != types_.end())
        objects->second.Reserve(n);
    else if (n > 0)
        types_[&type].Reserve(n);
}

void GraphicTable::Prefetch(const schema::GraphicType& type, std::u16string_view name) const {
    const auto objects = types_.find(&type);
    if (objects != types_.end()) objects->second.Prefetch(NameIndex::Hash(name));
}

std::size_t GraphicTable::Count(const schema::GraphicType& type) const {
    const auto objects = types_.find(&type);
    return objects == types_.end() ? 0 : objects->second.size();
}

// A running total kept by GetOrCreate, Remove and Clear, so no walk over the types is needed.
std::size_t GraphicTable::Count() const {
    return count_;
}

// The pointer is only compared, never followed, so it may belong to an object already destroyed.
// That is why the name comes separately and every type is searched.
bool GraphicTable::Holds(const GraphicObject* object, std::u16string_view name) const {
    const std::size_t hash = NameIndex::Hash(name);
    for (const auto& [type, objects] : types_)
        if (objects.Find(name, hash) == object) return true;
    return false;
}

void GraphicTable::Clear(const schema::GraphicType& type) {
    const auto objects = types_.find(&type);
    if (objects == types_.end()) return;
    // A copy is needed because Release takes the object out of this table, which changes the index
    // being walked and, with the last object, erases the type's entry.
    std::vector<GraphicObject*> held(objects->second.begin(), objects->second.end());
    // Each leaves its document and its engine object first.
    for (GraphicObject* object : held)
        object->Release();
}

// Deletes the objects directly, without Release, so their documents and engine objects are not
// dealt with here. The map is emptied first, so a lookup made during a deletion finds nothing.
void GraphicTable::Clear() {
    count_ = 0;
    auto types = std::exchange(types_, {});
    for (const auto& [type, objects] : types)
        for (GraphicObject* object : objects)
            delete object;
}

GraphicTable::~GraphicTable() {
    Clear();
}

DocumentTable& DocumentTable::Instance() {
    static DocumentTable table;
    return table;
}

Document* DocumentTable::Find(const schema::ObjectType& type, std::u16string_view name) const {
    const auto documents = types_.find(&type);
    if (documents == types_.end()) return nullptr;
    const auto found = documents->second.find(std::u16string(name));
    return found == documents->second.end() ? nullptr : found->second.get();
}

// The model is used only when the document is made; one already held is returned unchanged.
Document& DocumentTable::GetOrCreate(const schema::Model& model, schema::ObjectType& type,
                                     std::u16string_view name) {
    auto& documents = types_[&type];
    std::u16string key(name);
    auto found = documents.find(key);
    if (found == documents.end())
        found = documents.emplace(key, std::make_unique<Document>(model, type, key)).first;
    return *found->second;
}

// The address is checked as well as the name, so another document held under the same name stays.
// Erasing the entry destroys the document.
void DocumentTable::Remove(Document& document) {
    const auto documents = types_.find(&document.Type());
    if (documents == types_.end()) return;
    const auto found = documents->second.find(document.Name());
    if (found != documents->second.end() && found->second.get() == &document)
        documents->second.erase(found);
}

std::vector<Document*> DocumentTable::Documents() const {
    std::vector<Document*> all;
    for (const auto& [type, documents] : types_)
        for (const auto& [name, document] : documents)
            all.push_back(document.get());
    // Sorted by type name, then by document name, so the result does not depend on the order of
    // the maps: A/z comes before B/a.
    std::sort(all.begin(), all.end(), [](const Document* a, const Document* b) {
        if (a->Type().Name() != b->Type().Name()) return a->Type().Name() < b->Type().Name();
        return a->Name() < b->Name();
    });
    return all;
}

std::vector<Document*> DocumentTable::ModifiedDocuments() const {
    std::vector<Document*> modified;
    for (Document* document : Documents())
        if (document->IsOpen() && document->IsModified()) modified.push_back(document);
    return modified;
}

// Walks the vector that Documents built rather than the maps, so a Close that removes its own
// document does not upset the loop.
void DocumentTable::CloseAll() {
    for (Document* document : Documents())
        if (document->IsOpen()) document->Close(false);
}

} // namespace vesk::documents
