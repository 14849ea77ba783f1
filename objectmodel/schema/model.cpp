/*
 * Keeps the document types and the graphic types, each kind in a table that owns them in creation
 * order and finds them by exact name, and the associations pairing a graphic type with a document
 * type. The sub-type lists and the association index are derived from these and must be brought up
 * to date when a parent or the association list changes. Removing an attribute or a type first
 * redirects or removes what refers to it and frees it last. Changes move revision stamps, and the
 * revision queries answer the highest stamp among what they cover.
 */
#include "objectmodel/schema/model.h"

#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "platform/text/utf.h"
#include "session/revision.h"

#include <algorithm>
#include <unordered_set>

namespace vesk::schema {
namespace {

template <typename T, typename Table>
T* Insert(Table& table, std::unique_ptr<T> type, std::u16string_view what, std::u16string* trace) {
    // When the name is taken, the new type is destroyed on return and the table stays as it was.
    if (table.index.contains(type->Name())) {
        if (trace) *trace = std::u16string(what) + type->Name() + u" already exist";
        return nullptr;
    }
    T* raw = type.get();
    // The index holds plain pointers; ownership is with items. Both must lose a type together, as
    // DeleteType does.
    table.index.emplace(raw->Name(), raw);
    table.items.push_back(std::move(type));
    return raw;
}

template <typename Table> auto* Find(const Table& table, std::u16string_view name) {
    const auto found = table.index.find(std::u16string(name));
    return found == table.index.end() ? nullptr : found->second;
}

// The meta types whose behaviours name a type of that kind.
bool BindsTypeOf(const ObjectType& type, int metaType) {
    // The two sets do not overlap. A document type and a graphic type may share a name, as their
    // tables are separate, and this test keeps a rename or deletion of one from reaching the
    // behaviours of the other.
    if (type.IsDocumentType()) return metaType == 1 || metaType == 3;
    return metaType == 0 || metaType == 2 || metaType == 4 || metaType == 5;
}

} // namespace

template <typename T> T* Model::AddSubType(T* type) {
    // Null, from a refused insertion, passes straight through. A type without parent is in no
    // sub-type list.
    if (type && type->Parent()) subTypes_[type->Parent()].push_back(type);
    return type;
}

const std::vector<ObjectType*>& Model::SubTypes(const ObjectType& type) const {
    // Types without sub-types have no map entry, so they share this empty list. Only direct
    // sub-types are listed.
    static const std::vector<ObjectType*> none;
    const auto found = subTypes_.find(&type);
    return found == subTypes_.end() ? none : found->second;
}

template <typename T> std::vector<T*> Model::Items(const Table<T>& table) {
    // The answer is a separate list, so callers may change the types while walking it, but its
    // pointers do not keep a type alive.
    std::vector<T*> list;
    for (const auto& item : table.items)
        list.push_back(item.get());
    return list;
}

ObjectType* Model::AddDocumentType(std::u16string name, ObjectType* parent,
                                   std::u16string_view keyFieldLine,
                                   std::u16string_view queryDefinitionLine,
                                   std::u16string instanceClass, std::u16string* trace) {
    // The stamp moves even when the name turns out to be taken, which at worst makes a reader
    // refresh once for nothing.
    documentTypesRevision_ = objectmodel::NewRevision();
    return AddSubType(Insert(documentTypes_,
                             std::make_unique<ObjectType>(TypeKind::Document, std::move(name),
                                                          parent, keyFieldLine, queryDefinitionLine,
                                                          std::move(instanceClass)),
                             u"Document type ", trace));
}

GraphicType* Model::AddGraphicType(std::u16string name, GraphicType* parent,
                                   std::u16string_view keyFieldLine,
                                   std::u16string_view queryDefinitionLine,
                                   std::u16string instanceClass, std::u16string* trace) {
    graphicTypesRevision_ = objectmodel::NewRevision();
    return AddSubType(
        Insert(graphicTypes_,
               std::make_unique<GraphicType>(std::move(name), parent, keyFieldLine,
                                             queryDefinitionLine, std::move(instanceClass)),
               u"Graphic type ", trace));
}

ObjectType* Model::FindDocumentType(std::u16string_view name) const {
    return Find(documentTypes_, name);
}
GraphicType* Model::FindGraphicType(std::u16string_view name) const {
    return Find(graphicTypes_, name);
}
std::vector<ObjectType*> Model::DocumentTypes() const {
    return Items(documentTypes_);
}
std::vector<GraphicType*> Model::GraphicTypes() const {
    return Items(graphicTypes_);
}

bool Model::RenameType(ObjectType& type, std::u16string newName) {
    if (!IsValidModelName(newName) || newName.empty()) return false;
    auto rename = [&](auto& table, auto* self) {
        // This also refuses the type's present name, since that is in the index.
        if (table.index.contains(newName)) return false;
        // Behaviours refer to types by name, so they are renamed while the type still has the old
        // one. The index entry is likewise erased under the old name before SetName replaces it.
        behaviors_.RenameType(type.Name(), newName,
                              [&](int metaType) { return BindsTypeOf(type, metaType); });
        table.index.erase(type.Name());
        table.index.emplace(newName, self);
        type.SetName(std::move(newName));
        return true;
    };
    if (type.IsDocumentType()) return rename(documentTypes_, &type);
    return rename(graphicTypes_, static_cast<GraphicType*>(&type));
}

void Model::RemoveUsersEverywhere(const Attribute* attribute) {
    // Each pass finds one user, removes it and starts again from the beginning, because
    // RemoveAttribute calls back here for the users of that user and may remove attributes from
    // several types. If B uses A and C uses B, with nothing inherited to stand in, removing A
    // takes C first, then B.
    for (;;) {
        ObjectType* owner = nullptr;
        std::u16string userName;
        auto scan = [&](ObjectType* type) {
            for (const auto& [name, user] : type->OwnAttributes())
                if (user->UsesAttribute(attribute)) {
                    owner = type;
                    userName = name;
                    return true;
                }
            return false;
        };
        bool found = false;
        for (ObjectType* type : DocumentTypes())
            if ((found = scan(type))) break;
        if (!found)
            for (GraphicType* type : GraphicTypes())
                if ((found = scan(type))) break;
        if (!found) return;
        RemoveAttribute(*owner, userName);
    }
}

bool Model::RemoveAttribute(ObjectType& type, std::u16string_view name) {
    Attribute* attribute = type.FindAttribute(name, false);
    if (!attribute) return false;
    // The search starts at the parent and goes up, so it finds the attribute that will show
    // through once the own one is gone.
    const Attribute* inherited = type.Parent() ? type.Parent()->FindAttribute(name, true) : nullptr;
    if (inherited) {
        // The type and those below it would inherit that attribute, so their uses are redirected
        // to it and survive the removal.
        for (ObjectType* t : DocumentTypes())
            if (t->IsKindOf(&type)) t->ReplaceAttributeUses(attribute, inherited);
        for (GraphicType* t : GraphicTypes())
            if (t->IsKindOf(&type)) {
                t->ReplaceAttributeUses(attribute, inherited);
                t->ReplaceBindings(attribute, inherited);
            }
    }
    // What still uses the attribute now could not be redirected: it is in a type outside this
    // branch, or nothing is inherited under the name.
    RemoveUsersEverywhere(attribute);
    for (GraphicType* t : GraphicTypes())
        t->RemoveBindingsOf(attribute);
    // The attribute is destroyed here, as the returned owner is dropped. This comes last because
    // the steps above compare against its address.
    type.TakeAttribute(name);
    return true;
}

void Model::DeleteType(ObjectType& type) {
    // The types above it hold one type less; the list loses an entry.
    type.Touch();
    (type.IsDocumentType() ? documentTypesRevision_ : graphicTypesRevision_) =
        objectmodel::NewRevision();
    // The loop walks a copy of the list. An attribute already removed as the user of an earlier
    // one is not found again, and RemoveAttribute then just returns false.
    for (const auto& [name, attribute] : type.OwnAttributes())
        RemoveAttribute(type, name);
    auto drop = [&](auto& table) {
        ObjectType* parent = type.Parent();
        // The sub-types move up to the deleted type's parent, or become root types when it has
        // none.
        for (ObjectType* item : SubTypes(type))
            item->SetParent(parent);
        subTypes_.erase(&type);
        table.index.erase(type.Name());
        // This destroys the type, so its name and parent have been read before, and nothing after
        // this line may use it.
        std::erase_if(table.items, [&](const auto& item) { return item.get() == &type; });
        // The parent's list takes the moved types in creation order.
        if (parent) {
            // The list is rebuilt from the table, which drops the deleted type and puts the moved
            // ones in their place. With types created in the order P, A, B, C, where A and C are
            // under P and B is under A, deleting A leaves B, C.
            std::vector<ObjectType*>& list = subTypes_[parent];
            list.clear();
            for (const auto& item : table.items)
                if (item->Parent() == parent) list.push_back(item.get());
            if (list.empty()) subTypes_.erase(parent);
        }
    };
    // Behaviours and associations are cleared before the type is dropped, since both steps still
    // read it.
    behaviors_.EraseIf([&](const Behavior& b) {
        return b.typeName == type.Name() && BindsTypeOf(type, b.metaType);
    });
    if (type.IsDocumentType()) {
        RemoveAssociations(nullptr, &type);
        drop(documentTypes_);
    } else {
        RemoveAssociations(static_cast<GraphicType*>(&type), nullptr);
        drop(graphicTypes_);
    }
}

std::size_t Model::AssociationKeyHash::operator()(const AssociationKey& key) const {
    // The two hashes are mixed unequally, so swapping the two pointers normally gives another
    // value, where a plain exclusive or would give the same.
    const std::size_t g = std::hash<const void*>()(key.graphicType);
    return g ^
           (std::hash<const void*>()(key.documentType) + 0x9e3779b97f4a7c15u + (g << 6) + (g >> 2));
}

void Model::IndexAssociations() {
    // The index holds positions in associations_, which shift when an entry is erased, so it is
    // built anew.
    associationIndex_.clear();
    for (std::size_t i = 0; i < associations_.size(); ++i)
        associationIndex_.emplace(
            AssociationKey{associations_[i].graphicType, associations_[i].documentType}, i);
}

bool Model::RepointAssociation(const GraphicType* graphicType, const ObjectType* documentType,
                               GraphicType* newGraphicType, ObjectType* newDocumentType) {
    const auto found = associationIndex_.find({graphicType, documentType});
    if (found == associationIndex_.end()) return false;
    Association& a = associations_[found->second];
    // Both the former and the new document type are touched, as each one's set of associations
    // changes.
    a.documentType->Touch();
    if (newDocumentType) newDocumentType->Touch();
    a.graphicType = newGraphicType;
    a.documentType = newDocumentType;
    IndexAssociations();
    return true;
}

bool Model::Associate(ObjectType* documentType, GraphicType* graphicType) {
    if (!documentType || !graphicType) return false;
    // The position entered is the one push_back fills next: 0 for the first association. A pair
    // already present leaves index and list unchanged.
    if (!associationIndex_.emplace(AssociationKey{graphicType, documentType}, associations_.size())
             .second)
        return false;
    associations_.push_back({graphicType, documentType});
    documentType->Touch();
    return true;
}

const Association* Model::FindAssociation(const GraphicType* graphicType,
                                          const ObjectType* documentType) const {
    const auto found = associationIndex_.find({graphicType, documentType});
    // The pointer goes into the vector, so it holds only until associations are next added or
    // removed.
    return found == associationIndex_.end() ? nullptr : &associations_[found->second];
}

std::vector<Association> Model::CollectAssociations(const GraphicType* graphicType,
                                                    const ObjectType* documentType) const {
    std::vector<Association> list;
    // A null argument matches every type on that side; two nulls give the whole list.
    for (const Association& a : associations_)
        if ((!graphicType || a.graphicType == graphicType) &&
            (!documentType || a.documentType == documentType))
            list.push_back(a);
    return list;
}

void Model::RemoveAssociations(const GraphicType* graphicType, const ObjectType* documentType) {
    const auto removed = std::erase_if(associations_, [&](const Association& a) {
        const bool match = (!graphicType || a.graphicType == graphicType) &&
                           (!documentType || a.documentType == documentType);
        // The document type is touched here, so it must still exist when its associations are
        // removed. DeleteType therefore calls this before dropping the type.
        if (match) a.documentType->Touch();
        return match;
    });
    // Without a removal no position has moved, and the index stays valid.
    if (removed != 0) IndexAssociations();
}

std::int64_t Model::RevisionOf(const ObjectType& type) const {
    // A document type also answers for the graphic types associated with it or with any type below
    // it, so a change to one of those graphic types shows here.
    std::int64_t revision = type.Revision();
    if (type.IsDocumentType())
        for (const Association& a : associations_)
            if (a.documentType->IsKindOf(&type))
                revision = std::max(revision, a.graphicType->Revision());
    return revision;
}

std::int64_t Model::DocumentTypesRevision() const {
    // The table's own stamp covers a type added or deleted; deleting a root type might otherwise
    // leave no trace among those remaining.
    std::int64_t revision = documentTypesRevision_;
    for (const auto& type : documentTypes_.items)
        revision = std::max(revision, type->Revision());
    for (const Association& a : associations_)
        revision = std::max(revision, a.graphicType->Revision());
    return revision;
}

std::int64_t Model::GraphicTypesRevision() const {
    // Associations are not looked at: adding or removing one touches its document type, not its
    // graphic type.
    std::int64_t revision = graphicTypesRevision_;
    for (const auto& type : graphicTypes_.items)
        revision = std::max(revision, type->Revision());
    return revision;
}

} // namespace vesk::schema

namespace vesk::schema {
namespace {

// Appends the name unless already listed.
void AddOnce(std::vector<std::u16string>& names, std::unordered_set<std::u16string>& seen,
             const std::u16string& name) {
    if (seen.insert(name).second) names.push_back(name);
}

} // namespace

std::vector<std::u16string>
Model::CollectGraphicTypeNames(std::u16string_view instanceClass) const {
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> seen;
    // Only associated graphic types are listed, in the order of their first association, and once
    // even when paired with several document types.
    for (const Association& a : associations_)
        if (InstanceClassDerivesFrom(a.graphicType->InstanceClass(), instanceClass))
            AddOnce(names, seen, a.graphicType->Name());
    return names;
}

std::vector<std::u16string> Model::CollectAssociatedDocumentTypeNames() const {
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> seen;
    for (const Association& a : associations_)
        AddOnce(names, seen, a.documentType->Name());
    return names;
}

std::vector<std::u16string> CollectArchivedDocumentNames(const std::filesystem::path& folder,
                                                         std::u16string_view typeName) {
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> seen;
    // Archive files are named type name, underscore, document name, .RES. For the type Line the
    // prefix is "Line_", 5 characters long.
    const std::u16string prefix = std::u16string(typeName) + u"_";
    std::error_code error;
    std::vector<std::u16string> found;
    // A folder that cannot be read ends the loop without an exception; names found so far are
    // kept, and the type name is still added below.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::u16string file = text::FromUtf8(it->path().filename().string());
        // The size must exceed prefix and extension together, so "Line_.RES", 9 characters, is
        // skipped. "Line_A1.RES" has 11, and 11 - 5 - 4 = 2 characters give "A1". The extension
        // may be in either case, the prefix must match exactly.
        if (file.size() > prefix.size() + 4 && file.starts_with(prefix) &&
            EqualsNoCase(std::u16string_view(file).substr(file.size() - 4), u".RES"))
            found.push_back(file.substr(prefix.size(), file.size() - prefix.size() - 4));
    }
    // The folder's own order is arbitrary; the list is not.
    std::sort(found.begin(), found.end());
    // A document named like the type is left out here, since the type name itself closes the list.
    for (const std::u16string& name : found)
        if (name != typeName) AddOnce(names, seen, name);
    names.emplace_back(typeName);
    return names;
}

} // namespace vesk::schema
