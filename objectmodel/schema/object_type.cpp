/*
 * Holds the types of a schema as a tree linked by parent pointers, each with its query definition,
 * key fields and named attributes. A query part, parameter list or key list left empty is taken
 * from the nearest ancestor that has one, and attribute lookup can climb the same chain.
 * Attributes sit in a vector in order of creation, with an index from name to position that edits
 * must keep in step. Edits stamp a new revision through Touch, which Revision later combines for
 * readers. Graphic types add lists binding property and user data names to attributes, held as
 * plain pointers that own nothing.
 */
#include "objectmodel/schema/object_type.h"

#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "session/revision.h"

#include <algorithm>

namespace vesk::schema {
namespace {

// One row of a single-inheritance table in which the base is found again by its name, so a base
// that is not empty needs a row of its own for the climb to go on.
struct InstanceClassEntry {
    std::u16string_view name;
    std::u16string_view base; // empty for a root class
};

constexpr InstanceClassEntry kInstanceClasses[] = {
    {u"CVGSchema", u""},
    {u"CVGGraphicObject", u""},
    {u"CVGNode", u"CVGGraphicObject"},
    {u"CVGNodeOnLink", u"CVGNode"},
    {u"CVGLink", u"CVGGraphicObject"},
    {u"CVGSubLink", u"CVGLink"},
    {u"CVGDrawing", u"CVGGraphicObject"},
};

// Names match exactly, case included. No row has an empty name, so looking up the base of a root
// class gives null, and that ends the climb in InstanceClassDerivesFrom.
const InstanceClassEntry* FindClass(std::u16string_view name) {
    for (const InstanceClassEntry& entry : kInstanceClasses)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Climbs until a type has a value of its own. At the root the value is returned even when empty,
// so the reference always refers to a member of a type in the chain and never to a temporary. The
// starting type must not be null.
template <typename T>
const T& Inherited(const ObjectType* type, const T& (ObjectType::*own)() const) {
    const ObjectType* at = type;
    while (at->Parent() && (at->*own)().empty())
        at = at->Parent();
    return (at->*own)();
}

// Matches by pointer, so an attribute bound under several names loses all of those bindings.
void RemoveIf(std::vector<AttributeBinding>& bindings, const Attribute* attribute) {
    std::erase_if(bindings, [&](const AttributeBinding& b) { return b.attribute == attribute; });
}

// Refuses a null attribute, an invalid name and a name already in this list, compared exactly. The
// same attribute may be bound under two names.
bool AddBinding(std::vector<AttributeBinding>& bindings, std::u16string_view name,
                const Attribute* attribute) {
    if (!attribute || name.empty() || !IsValidModelName(name)) return false;
    for (const AttributeBinding& b : bindings)
        if (b.name == name) return false;
    bindings.push_back({std::u16string(name), attribute});
    return true;
}

} // namespace

bool IsKnownInstanceClass(std::u16string_view className) {
    return FindClass(className);
}

// A known class derives from itself, and an unknown one from nothing, not even its own name. For
// CVGSubLink the walk passes CVGSubLink, CVGLink and CVGGraphicObject, then the empty base ends
// it.
bool InstanceClassDerivesFrom(std::u16string_view className, std::u16string_view base) {
    for (const InstanceClassEntry* at = FindClass(className); at; at = FindClass(at->base))
        if (at->name == base) return true;
    return false;
}

// Takes apart what OwnQueryDefinition writes. With a first piece of "Src::a::b" the data source
// becomes "Src" and the query text "a::b"; without any "::" the whole piece is query text and the
// source stays empty, to be inherited.
ObjectType::ObjectType(TypeKind kind, std::u16string name, ObjectType* parent,
                       std::u16string_view keyFieldLine, std::u16string_view queryDefinitionLine,
                       std::u16string instanceClass)
    : kind_(kind), name_(std::move(name)), parent_(parent),
      instanceClass_(std::move(instanceClass)) {
    const std::vector<std::u16string> parts = SplitDefinition(queryDefinitionLine, 2);
    if (!parts.empty()) {
        // Only the first "::" separates the source, so a query text may hold one.
        const std::size_t at = parts.front().find(u"::");
        if (at == std::u16string::npos) {
            queryText_ = parts.front();
        } else {
            dataSourceName_ = parts.front().substr(0, at);
            queryText_ = parts.front().substr(at + 2);
        }
        if (parts.size() > 1) parameters_ = SplitAt(parts[1], u',');
    }
    keyFields_ = SplitAt(keyFieldLine, u',');
    // A new sub-type changes what its parents hold.
    Touch();
}

// The latest change that can affect this type: held_ covers the type and everything below it, and
// own_ of each ancestor covers what it inherits. An ancestor's held_ is left out because it also
// moves for siblings. If A and B share parent P and B is touched at 7, P's held_ becomes 7 but its
// own_ does not, so A's revision stays as it was.
std::int64_t ObjectType::Revision() const {
    std::int64_t revision = held_;
    for (const ObjectType* at = parent_; at; at = at->parent_)
        revision = std::max(revision, at->own_);
    return revision;
}

// Stamps this type as changed and passes the stamp up to the root. held_ is overwritten without a
// comparison, so it stays the latest only as long as NewRevision gives growing numbers.
void ObjectType::Touch() {
    own_ = objectmodel::NewRevision();
    for (ObjectType* at = this; at; at = at->parent_)
        at->held_ = own_;
}

// A null type stands for no restriction and accepts every type; a type is also a kind of itself.
bool ObjectType::IsKindOf(const ObjectType* type) const {
    if (!type) return true;
    for (const ObjectType* at = this; at; at = at->parent_)
        if (at == type) return true;
    return false;
}

// Writes only the type's own parts, so inherited ones stay inherited when the text is read back. A
// query text holding "::" gets a separator even without a source: "a::b" is written as "::a::b",
// which the constructor splits into an empty source and "a::b". Without it, "a" would be read as
// the source.
std::u16string ObjectType::OwnQueryDefinition() const {
    std::u16string text;
    if (!dataSourceName_.empty() || queryText_.find(u"::") != std::u16string::npos)
        text = dataSourceName_ + u"::";
    text.append(EscapePiece(queryText_));
    if (!parameters_.empty()) text.append(u"#").append(Join(parameters_, u","));
    return text;
}

// Each of these four getters climbs on its own, so a type may combine its own query text with the
// data source of its parent and the key fields of a type higher up.
const std::u16string& ObjectType::QueryText() const {
    return Inherited(this, &ObjectType::OwnQueryText);
}
const std::u16string& ObjectType::DataSourceName() const {
    return Inherited(this, &ObjectType::OwnDataSourceName);
}
const std::vector<std::u16string>& ObjectType::Parameters() const {
    return Inherited(this, &ObjectType::OwnParameters);
}
const std::vector<std::u16string>& ObjectType::KeyFields() const {
    return Inherited(this, &ObjectType::OwnKeyFields);
}

// Built from the inherited values, so a sub-type that overrides no part of the query gives the
// same key as its parent. Unlike in OwnQueryDefinition, the query text is not escaped.
std::u16string ObjectType::QueryKey() const {
    std::u16string key = DataSourceName();
    if (!key.empty()) key.append(u"::");
    key.append(QueryText());
    if (!Parameters().empty()) key.append(u"#").append(Join(Parameters(), u","));
    return key;
}

// The line's pieces are the attribute's class, its name and its definition. False does not always
// mean that nothing was added: a bad class or name is refused outright, but an attribute whose
// definition fails to initialize still joins the type. The trace is set here only for too few
// pieces; otherwise it is left to Initialize.
bool ObjectType::AddAttribute(std::u16string_view line, std::u16string* trace) {
    const std::vector<std::u16string> fields = SplitDefinition(line, 3);
    if (fields.size() < 3) {
        if (trace) *trace = u"CVGObjectType::AddAttribute at least 3 parameters are required";
        return false;
    }
    std::unique_ptr<Attribute> attribute = Attribute::Create(fields[0]);
    if (!attribute || fields[1].empty() || !IsValidModelName(fields[1]) ||
        attributeIndex_.contains(fields[1]))
        return false;
    // Runs before the attribute is entered, so a lookup in this type during initialization cannot
    // find the attribute itself.
    bool ok = attribute->Initialize(fields[2], *this, trace);
    // An attribute made but not yet defined is saved with an empty definition; it reads back
    // as it was made, so a session saved while the user was still defining it reopens.
    if (!ok && fields[2].empty() && attribute->Kind() != AttributeKind::ByFunctions) {
        if (trace) trace->clear();
        ok = true;
    }
    // The size before the push is the position the new entry will get, so these two lines must
    // stay in this order.
    attributeIndex_.emplace(fields[1], attributes_.size());
    attributes_.push_back({fields[1], std::move(attribute)});
    Touch();
    return ok;
}

// The type keeps ownership. The returned pointer survives later additions, because the vector
// moves only the owning pointers and not the attributes. Null means an unknown kind or a name that
// is empty, invalid or taken in this type; a parent's attribute of that name is no obstacle.
Attribute* ObjectType::CreateAttribute(std::u16string_view name, int kind) {
    std::unique_ptr<Attribute> attribute = Attribute::CreateOfKind(kind);
    const std::u16string key(name);
    if (!attribute || key.empty() || !IsValidModelName(key) || attributeIndex_.contains(key))
        return nullptr;
    // The result is ignored on purpose of the call: an empty definition may fail, and the
    // attribute is kept to be defined later.
    attribute->Initialize(u"", *this, nullptr);
    attributeIndex_.emplace(key, attributes_.size());
    attributes_.push_back({key, std::move(attribute)});
    Touch();
    return attributes_.back().attribute.get();
}

// The nearest type wins, so an attribute here hides one of the same name in a parent. Without
// searchParents the loop ends after this type.
Attribute* ObjectType::FindAttribute(std::u16string_view name, bool searchParents) const {
    const std::u16string key(name);
    for (const ObjectType* at = this; at; at = searchParents ? at->parent_ : nullptr) {
        const auto found = at->attributeIndex_.find(key);
        if (found != at->attributeIndex_.end())
            return at->attributes_[found->second].attribute.get();
    }
    return nullptr;
}

// Searches by identity through this type and its ancestors; the name is left untouched when the
// attribute belongs to none of them.
bool ObjectType::GetAttributeName(const Attribute* attribute, std::u16string& name) const {
    for (const ObjectType* at = this; at; at = at->parent_)
        for (const Entry& entry : at->attributes_)
            if (entry.attribute.get() == attribute) {
                name = entry.name;
                return true;
            }
    return false;
}

std::vector<std::pair<std::u16string, const Attribute*>> ObjectType::OwnAttributes() const {
    std::vector<std::pair<std::u16string, const Attribute*>> list;
    for (const Entry& entry : attributes_)
        list.emplace_back(entry.name, entry.attribute.get());
    return list;
}

// Hands ownership to the caller. Bindings to the attribute are not touched here; a graphic type
// drops them with RemoveBindingsOf.
std::unique_ptr<Attribute> ObjectType::TakeAttribute(std::u16string_view name) {
    const auto found = attributeIndex_.find(std::u16string(name));
    if (found == attributeIndex_.end()) return nullptr;
    const std::size_t at = found->second;
    // Moved out first, since erasing the entry would otherwise destroy the attribute.
    std::unique_ptr<Attribute> attribute = std::move(attributes_[at].attribute);
    attributes_.erase(attributes_.begin() + static_cast<std::ptrdiff_t>(at));
    attributeIndex_.erase(found);
    // Positions behind the gap slide down by one: with A, B, C at 0, 1, 2, taking B leaves C at 1.
    // A stale index would make FindAttribute return the wrong attribute or read past the end.
    for (auto& [key, index] : attributeIndex_)
        if (index > at) --index;
    Touch();
    return attribute;
}

// The attribute keeps its position and its address, so bindings to it stay good. A name already in
// use is refused, and that includes renaming to the same name.
bool ObjectType::RenameAttribute(std::u16string_view from, std::u16string to) {
    const auto found = attributeIndex_.find(std::u16string(from));
    if (found == attributeIndex_.end() || to.empty() || attributeIndex_.contains(to)) return false;
    // Copied out because erasing the index entry invalidates the iterator.
    const std::size_t at = found->second;
    attributeIndex_.erase(found);
    attributes_[at].name = to;
    attributeIndex_.emplace(std::move(to), at);
    Touch();
    return true;
}

// Covers only the attributes this type owns; sub-types and the binding lists need their own calls.
// The revision moves even if no attribute used the old one.
void ObjectType::ReplaceAttributeUses(const Attribute* from, const Attribute* to) {
    for (Entry& entry : attributes_)
        if (entry.attribute->UsesAttribute(from)) entry.attribute->ReplaceAttribute(from, to);
    Touch();
}

GraphicType::GraphicType(std::u16string name, GraphicType* parent, std::u16string_view keyFieldLine,
                         std::u16string_view queryDefinitionLine, std::u16string instanceClass)
    : ObjectType(TypeKind::Graphic, std::move(name), parent, keyFieldLine, queryDefinitionLine,
                 std::move(instanceClass)) {}

// The more derived classes must come first in the table. A CVGNodeOnLink also derives from
// CVGNode, so testing CVGNode earlier would report it as a plain node. A class that matches no row
// counts as a node.
int GraphicType::GraphicClass() const {
    static constexpr std::pair<std::u16string_view, int> kClasses[] = {
        {u"CVGNodeOnLink", kGraphicNodeOnLink}, {u"CVGNode", kGraphicNode},
        {u"CVGSubLink", kGraphicSubLink},       {u"CVGLink", kGraphicLink},
        {u"CVGDrawing", kGraphicDrawing},
    };
    for (const auto& [base, graphicClass] : kClasses)
        if (InstanceClassDerivesFrom(InstanceClass(), base)) return graphicClass;
    return kGraphicNode;
}

// Folds the two variants into their base kinds: a node on a link is a node to the engine, and a
// sub-link is a link.
int GraphicType::EngineObjectType() const {
    switch (GraphicClass()) {
    case kGraphicNodeOnLink:
        return kGraphicNode;
    case kGraphicSubLink:
        return kGraphicLink;
    default:
        return GraphicClass();
    }
}

bool GraphicType::IsPrimaryGraphicClass() const {
    const int graphicClass = GraphicClass();
    return graphicClass != kGraphicNodeOnLink && graphicClass != kGraphicSubLink;
}

// The revision moves even when the binding is refused. Names are unique within one list only, so a
// property and a user data entry may share a name.
bool GraphicType::AddProperty(std::u16string_view name, const Attribute* attribute) {
    Touch();
    return AddBinding(properties_, name, attribute);
}

bool GraphicType::AddUserData(std::u16string_view name, const Attribute* attribute) {
    Touch();
    return AddBinding(userData_, name, attribute);
}

// The engine property of that name goes or changes its name with the binding: the type's list
// of properties moves even when it binds none of that name.
bool GraphicType::RemoveProperty(std::u16string_view name) {
    Touch();
    return std::erase_if(properties_, [&](const AttributeBinding& b) { return b.name == name; }) >
           0;
}

bool GraphicType::RemoveUserData(std::u16string_view name) {
    Touch();
    return std::erase_if(userData_, [&](const AttributeBinding& b) { return b.name == name; }) > 0;
}

// Does not check whether the new name is already bound, so the caller has to make sure of that. An
// unknown old name changes nothing but the revision.
void GraphicType::RenameProperty(std::u16string_view from, std::u16string_view to) {
    Touch();
    for (AttributeBinding& b : properties_)
        if (b.name == from) b.name = to;
}

// Needed when an attribute is to be destroyed, since the bindings would keep pointing at it. Only
// this type's two lists are cleared; a sub-type that binds the attribute needs its own call.
void GraphicType::RemoveBindingsOf(const Attribute* attribute) {
    Touch();
    RemoveIf(properties_, attribute);
    RemoveIf(userData_, attribute);
}

void GraphicType::ReplaceBindings(const Attribute* from, const Attribute* to) {
    Touch();
    for (auto* list : {&properties_, &userData_})
        for (AttributeBinding& b : *list)
            if (b.attribute == from) b.attribute = to;
}

} // namespace vesk::schema
