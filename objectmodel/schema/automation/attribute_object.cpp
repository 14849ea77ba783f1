// CvAttribute: one attribute of an element type, found by its type's name and its own name on
// every call.
#include "cvo/errors.h"
#include "layers.h"
#include "name_lists.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "objects.h"
#include "registration.h"
#include "user_sets.h"

#include <functional>

namespace vesk::cvo {
namespace {

com::HResult FailAttribute(std::int32_t number) {
    return ReportError(kCvAttributeClass, number);
}

// Every type at or below root (of root's kind) is told that from is now to.
void Replace(schema::Model& model, schema::ObjectType& root, const schema::Attribute* from,
             const schema::Attribute* to) {
    // Document types and graphic types are kept in separate lists. Graphic types also have
    // bindings to attributes, and these must be moved together with the other uses.
    if (root.IsDocumentType()) {
        for (schema::ObjectType* t : model.DocumentTypes())
            if (t->IsKindOf(&root)) t->ReplaceAttributeUses(from, to);
        return;
    }
    for (schema::GraphicType* t : model.GraphicTypes())
        if (t->IsKindOf(&root)) {
            t->ReplaceAttributeUses(from, to);
            t->ReplaceBindings(from, to);
        }
}

// Direct children only, found by comparing parent addresses; PutName goes deeper by calling this
// again for each child.
std::vector<schema::ObjectType*> ChildrenOf(schema::Model& model, schema::ObjectType& type) {
    std::vector<schema::ObjectType*> out;
    if (type.IsDocumentType()) {
        for (schema::ObjectType* t : model.DocumentTypes())
            if (t->Parent() == &type) out.push_back(t);
    } else {
        for (schema::GraphicType* t : model.GraphicTypes())
            if (t->Parent() == &type) out.push_back(t);
    }
    return out;
}

// Shared base of the attribute objects. It holds the attribute's name and its owning type object
// rather than pointers into the model, and Find resolves them anew for each operation on the
// model. The definition text is the only state behind the derived properties: getters cut it into
// parts, and setters change one part, rebuild the whole text and pass it to PutDefinition, which
// alone decides whether it is accepted.
template <typename Derived, typename... Kind>
class AttributeObject : public com::Object<Derived, ICvAttribute, Kind...,
                                           com::SupportsErrorInfoFor<ICvAttribute, Kind...>> {
  public:
    AttributeObject(std::u16string name, com::Ptr<ICvElementType> owner)
        : name_(std::move(name)), owner_(std::move(owner)) {}

    com::HResult GetName(std::u16string* out) override {
        if (!out) return com::E_POINTER;
        *out = name_;
        return com::S_OK;
    }
    // Renames the attribute and then repairs uses in this type and the types below it, so that
    // each refers to the attribute its name reaches afterwards. All checks come before the first
    // change, so a refused name leaves the model as it was.
    com::HResult PutName(std::u16string_view newName) override {
        schema::ObjectType* type = nullptr;
        schema::Attribute* attribute = nullptr;
        if (const com::HResult hr = Find(type, attribute); com::Failed(hr)) return hr;
        // Has to precede the duplicate check, where the attribute would find itself and be refused
        // with 1232.
        if (newName == name_) return com::S_OK;
        // Only the type's own attributes count as duplicates. An inherited attribute may have the
        // new name; it is then hidden by the renamed one.
        if (type->FindAttribute(newName, false)) return FailAttribute(1232);
        if (!schema::IsValidModelName(newName) || newName.empty()) return FailAttribute(1321);
        schema::Model& model = *CurrentModel();
        // The inherited attribute, if there is one, that the old name will reach once this one no
        // longer hides it.
        const schema::Attribute* oldReaches =
            type->Parent() ? type->Parent()->FindAttribute(name_, true) : nullptr;
        const schema::Attribute* hidden = type->FindAttribute(newName, true);
        if (hidden) {
            // The order of the two replacements matters. Say the parent has A and B, and this
            // type's own A is renamed to B: uses of the own A first go to the parent's A, then
            // uses of the parent's B go to the renamed attribute. The other way round, the uses
            // just taken from the parent's B would be carried on to the parent's A.
            if (oldReaches) Replace(model, *type, attribute, oldReaches);
            Replace(model, *type, hidden, attribute);
        }
        type->RenameAttribute(name_, std::u16string(newName));
        // Later calls find the attribute by this name. Other objects made earlier for the same
        // attribute keep their own copy of the old name.
        name_ = newName;
        // A child's own attribute of the new name hides the renamed one below that child.
        std::function<void(schema::ObjectType&, const schema::Attribute*)> walk =
            [&](schema::ObjectType& at, const schema::Attribute* handed) {
                // The parameter handed is the attribute that the new name reaches just above this
                // child.
                for (schema::ObjectType* child : ChildrenOf(model, at)) {
                    const schema::Attribute* seen = child->FindAttribute(name_, true);
                    if (seen && seen != handed) {
                        // The replacement starts below the child, not at the child itself. If this
                        // type's attribute becomes B and a child has its own B, the child's
                        // descendants move to the child's B, and the walk goes on from there with
                        // that attribute as the one handed down.
                        for (schema::ObjectType* below : ChildrenOf(model, *child))
                            Replace(model, *below, handed, seen);
                        walk(*child, seen);
                    } else {
                        walk(*child, handed);
                    }
                }
            };
        // Runs after the rename, because the lookups inside search for the new name and must
        // already find the renamed attribute under it.
        walk(*type, attribute);
        return com::S_OK;
    }
    com::HResult GetType(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        schema::ObjectType* type = nullptr;
        schema::Attribute* attribute = nullptr;
        if (const com::HResult hr = Find(type, attribute); com::Failed(hr)) return hr;
        *out = static_cast<std::int32_t>(attribute->Kind());
        return com::S_OK;
    }
    com::HResult GetElementType(ICvElementType** out) override {
        if (!out) return com::E_POINTER;
        return HandOut<ICvElementType>(owner_, out);
    }
    com::HResult Delete() override {
        schema::ObjectType* type = nullptr;
        schema::Attribute* attribute = nullptr;
        if (const com::HResult hr = Find(type, attribute); com::Failed(hr)) return hr;
        CurrentModel()->RemoveAttribute(*type, name_);
        // With the owner gone, every later Find fails with 1230, so this object cannot come to act
        // on another attribute that is later given the same name.
        owner_.Reset();
        return com::S_OK;
    }
    com::HResult GetDefinition(std::u16string* out) override {
        if (!out) return com::E_POINTER;
        schema::ObjectType* type = nullptr;
        schema::Attribute* attribute = nullptr;
        if (const com::HResult hr = Find(type, attribute); com::Failed(hr)) return hr;
        *out = schema::Join(attribute->DefinitionPieces(*type), u"#");
        return com::S_OK;
    }
    com::HResult PutDefinition(std::u16string_view definition) override {
        schema::ObjectType* type = nullptr;
        schema::Attribute* attribute = nullptr;
        if (const com::HResult hr = Find(type, attribute); com::Failed(hr)) return hr;
        // Taken before Initialize runs, because a failed attempt may already have altered the
        // attribute.
        const std::u16string before = schema::Join(attribute->DefinitionPieces(*type), u"#");
        // What the attribute shows may change with its definition.
        type->Touch();
        // A definition with a line break is refused without being tried and takes the same way out
        // as one that Initialize rejects.
        if (definition.find_first_of(u"\r\n") == std::u16string_view::npos &&
            attribute->Initialize(definition, *type, nullptr))
            return com::S_OK;
        // A refused definition leaves the previous one in force.
        attribute->Initialize(before, *type, nullptr);
        return FailAttribute(1225);
    }

  protected:
    static com::HResult Refuse() { return FailAttribute(1225); }

    // The definition as pieces (unescaped), and its replacement by new pieces; a refused one
    // leaves the previous definition in force (1225).
    com::HResult Pieces(std::vector<std::u16string>& pieces) const {
        schema::ObjectType* type = nullptr;
        schema::Attribute* attribute = nullptr;
        if (const com::HResult hr = Find(type, attribute); com::Failed(hr)) return hr;
        // The pieces come out without their escapes, so callers edit plain text and SetPieces has
        // to put the escapes back.
        pieces = schema::SplitDefinition(schema::Join(attribute->DefinitionPieces(*type), u"#"));
        return com::S_OK;
    }
    com::HResult SetPieces(std::vector<std::u16string> pieces) {
        // Without this, a "#" inside a piece would act as a separator and shift all the pieces
        // after it.
        for (std::u16string& piece : pieces)
            piece = schema::EscapePiece(piece);
        return PutDefinition(schema::Join(pieces, u"#"));
    }
    // Piece i, or empty.
    com::HResult Piece(std::size_t i, std::u16string* out) const {
        if (!out) return com::E_POINTER;
        std::vector<std::u16string> pieces;
        if (const com::HResult hr = Pieces(pieces); com::Failed(hr)) return hr;
        *out = i < pieces.size() ? pieces[i] : std::u16string();
        return com::S_OK;
    }
    com::HResult SetPiece(std::size_t i, std::u16string_view value) {
        std::vector<std::u16string> pieces;
        if (const com::HResult hr = Pieces(pieces); com::Failed(hr)) return hr;
        // Pieces missing in between are filled with empty ones: setting piece 2 of "q" to "f"
        // gives "q##f", so the field still lands in third place.
        if (pieces.size() <= i) pieces.resize(i + 1);
        pieces[i] = value;
        return SetPieces(std::move(pieces));
    }

    // The first piece as "scope::name": either part (no "::": no scope), and its change; an
    // empty scope drops the "::" only when keepScope is false.
    com::HResult ScopedPart(bool scope, std::u16string* out) const {
        if (!out) return com::E_POINTER;
        std::u16string first;
        if (const com::HResult hr = Piece(0, &first); com::Failed(hr)) return hr;
        // Only the first "::" divides, so "s::a::b" has the scope "s" and the name "a::b".
        const std::size_t colons = first.find(u"::");
        if (colons == std::u16string::npos)
            *out = scope ? std::u16string() : first;
        else
            *out = scope ? first.substr(0, colons) : first.substr(colons + 2);
        return com::S_OK;
    }
    com::HResult SetScopedPart(bool scope, std::u16string_view value, bool keepScope) {
        std::u16string scopeName, name;
        if (const com::HResult hr = ScopedPart(true, &scopeName); com::Failed(hr)) return hr;
        // Reads the same piece as the call above, which has just succeeded, so the result is not
        // checked again.
        ScopedPart(false, &name);
        (scope ? scopeName : name) = value;
        // With an empty scope and the name "p", the result is "::p" when keepScope is true and "p"
        // when it is false. Both read back as no scope and the name "p".
        return SetPiece(0, scopeName.empty() && !keepScope ? name : scopeName + u"::" + name);
    }

    // Resolves the owner and then the attribute, failing with 1230 when the owning type is missing
    // and 1231 when only the attribute is. The pointers are meant for the current call and are not
    // kept.
    com::HResult Find(schema::ObjectType*& type, schema::Attribute*& attribute) const {
        std::u16string typeName;
        std::int32_t metaType = -1;
        // The owner is asked for its name and meta type each time, so the lookup uses what it
        // answers now and not what it was when this object was made.
        if (!owner_ || com::Failed(owner_->GetName(&typeName)) ||
            com::Failed(owner_->GetMetaType(&metaType)))
            return FailAttribute(1230);
        type = ResolveType(typeName, metaType);
        if (!type) return FailAttribute(1230);
        // Only the type's own attributes are searched. An inherited attribute has to be reached
        // through an object whose owner is the type that defines it, and AttributeObjectOf
        // arranges that.
        attribute = type->FindAttribute(name_, false);
        return attribute ? com::S_OK : FailAttribute(1231);
    }

    std::u16string name_;
    com::Ptr<ICvElementType> owner_;
};

// A plain attribute object, as hosts make it by class.
class CvAttribute final : public AttributeObject<CvAttribute> {
  public:
    using AttributeObject::AttributeObject;
};

// The whole definition is the value, so it is passed through without being split into pieces or
// escaped.
class CvAttributeConstant final
    : public AttributeObject<CvAttributeConstant, ICvAttributeConstant> {
  public:
    using AttributeObject::AttributeObject;
    com::HResult GetConstantValue(std::u16string* out) override { return GetDefinition(out); }
    com::HResult PutConstantValue(std::u16string_view value) override {
        return PutDefinition(value);
    }
};

class CvAttributeField final : public AttributeObject<CvAttributeField, ICvAttributeField> {
  public:
    using AttributeObject::AttributeObject;
    com::HResult GetFieldNames(ICvNames** out) override {
        if (!out) return com::E_POINTER;
        std::u16string fields;
        if (const com::HResult hr = GetDefinition(&fields); com::Failed(hr)) return hr;
        // One leading "#" is dropped before splitting, so "#A,B" gives the names A and B.
        if (!fields.empty() && fields.front() == u'#') fields.erase(0, 1);
        auto list = NamesCollection(schema::SplitAt(fields, u','));
        return list ? HandOut<ICvNames>(list, out) : com::E_OUTOFMEMORY;
    }
    com::HResult PutFieldNames(ICvNames* names) override {
        std::vector<std::u16string> fields;
        // These characters have a meaning in the text being built or are refused by it: the comma
        // separates names, "#" separates pieces, and PutDefinition rejects line breaks. A null
        // collection is refused as well.
        if (!names || !NamesOfCollection(names, u",#\"\r\n", fields)) return Refuse();
        return PutDefinition(schema::Join(fields, u","));
    }
};

// The first piece is the format, and each further piece names one attribute that it uses.
class CvAttributeFormatted final
    : public AttributeObject<CvAttributeFormatted, ICvAttributeFormatted> {
  public:
    using AttributeObject::AttributeObject;
    com::HResult GetFormat(std::u16string* out) override { return Piece(0, out); }
    com::HResult PutFormat(std::u16string_view format) override { return SetPiece(0, format); }
    com::HResult GetAttributes(ICvAttributes** out) override {
        if (!out) return com::E_POINTER;
        std::vector<std::u16string> pieces;
        if (const com::HResult hr = Pieces(pieces); com::Failed(hr)) return hr;
        schema::ObjectType* type = nullptr;
        schema::Attribute* self = nullptr;
        // Pieces has just succeeded through the same lookup, so type is set and the result needs
        // no check.
        Find(type, self);
        auto list = com::Make<com::Collection<ICvAttributes>>();
        // Names are looked up through the parents too. A name that reaches nothing, or an
        // attribute of a kind without an automation object, is left out, so the collection can be
        // shorter than the stored list.
        for (std::size_t i = 1; i < pieces.size(); ++i)
            if (const schema::Attribute* used = type->FindAttribute(pieces[i], true))
                if (auto object = AttributeObjectOf(*type, used)) list->Add(object.Get());
        return HandOut<ICvAttributes>(list, out);
    }
    com::HResult PutAttributes(ICvAttributes* attributes) override {
        std::vector<std::u16string> pieces;
        if (const com::HResult hr = Pieces(pieces); com::Failed(hr)) return hr;
        // Keeps the format and drops the old names; a null or empty collection therefore clears
        // the list.
        pieces.resize(1);
        std::int32_t count = 0;
        if (attributes) attributes->Count(&count);
        // Automation collections count from 1. An item that cannot be read refuses the whole
        // change, and nothing has been stored by then.
        for (std::int32_t i = 1; i <= count; ++i) {
            ICvAttribute* raw = nullptr;
            if (com::Failed(attributes->GetItem(i, &raw)) || !raw) return Refuse();
            std::u16string name;
            // Adopt takes over the reference returned by GetItem and releases it at the end of the
            // statement. Only the name is stored, so the format later finds the attribute by name
            // and not through this object.
            com::Ptr<ICvAttribute>::Adopt(raw)->GetName(&name);
            pieces.push_back(std::move(name));
        }
        return SetPieces(std::move(pieces));
    }
};

// "set::procedure" then one piece per parameter name.
class CvAttributeFunction final
    : public AttributeObject<CvAttributeFunction, ICvAttributeFunction> {
  public:
    using AttributeObject::AttributeObject;
    com::HResult GetUserAttributeSet(ICvUserAttributeSet** out) override {
        if (!out) return com::E_POINTER;
        std::u16string set;
        if (const com::HResult hr = GetUserAttributeSetName(&set); com::Failed(hr)) return hr;
        *out = nullptr;
        // A missing or unknown set is not an error: the call succeeds and hands out null. The name
        // itself can still be read with GetUserAttributeSetName.
        if (set.empty() || !UserAttributeSets().Contains(set)) return com::S_OK;
        return HandOut<ICvUserAttributeSet>(NewUserAttributeSetObject(set), out);
    }
    com::HResult PutUserAttributeSet(ICvUserAttributeSet* set) override {
        std::u16string name;
        // A null set leaves the name empty, which removes the set from the definition and keeps
        // the procedure.
        if (set) set->GetName(&name);
        return PutUserAttributeSetName(name);
    }
    com::HResult GetProcedureName(std::u16string* out) override { return ScopedPart(false, out); }
    com::HResult PutProcedureName(std::u16string_view name) override {
        // The scope is kept even when empty, so a procedure without a set is stored as "::p".
        return SetScopedPart(false, name, true);
    }
    com::HResult GetUserAttributeSetName(std::u16string* out) override {
        return ScopedPart(true, out);
    }
    com::HResult PutUserAttributeSetName(std::u16string_view name) override {
        return SetScopedPart(true, name, true);
    }
    com::HResult GetParameterNames(ICvNames** out) override {
        if (!out) return com::E_POINTER;
        std::vector<std::u16string> pieces;
        if (const com::HResult hr = Pieces(pieces); com::Failed(hr)) return hr;
        // The first piece names the set and procedure; what remains are the parameters.
        if (!pieces.empty()) pieces.erase(pieces.begin());
        auto list = NamesCollection(pieces);
        return list ? HandOut<ICvNames>(list, out) : com::E_OUTOFMEMORY;
    }
    com::HResult PutParameterNames(ICvNames* names) override {
        std::vector<std::u16string> pieces, parameters;
        if (const com::HResult hr = Pieces(pieces); com::Failed(hr)) return hr;
        // Unlike field names, parameter names may contain "#" or a comma: each one is a piece of
        // its own, and SetPieces escapes it.
        if (!NamesOfCollection(names, u"\"\r\n", parameters)) return Refuse();
        // Keeps the procedure piece, or creates an empty one, so the parameters always start at
        // the second piece.
        pieces.resize(1);
        pieces.insert(pieces.end(), parameters.begin(), parameters.end());
        return SetPieces(std::move(pieces));
    }
};

// The position in this array is the number used by GetGeometryType and PutGeometryType, from 0 for
// cvXCoordinate to 2 for cvPointsCoordinates. Reordering it would change the meaning of the
// numbers callers pass.
constexpr std::u16string_view kGeometryTypes[] = {u"cvXCoordinate", u"cvYCoordinate",
                                                  u"cvPointsCoordinates"};

// "field,type name".
class CvAttributeGeometry final
    : public AttributeObject<CvAttributeGeometry, ICvAttributeGeometry> {
  public:
    using AttributeObject::AttributeObject;
    com::HResult GetFieldName(std::u16string* out) override {
        if (!out) return com::E_POINTER;
        std::u16string field, type;
        if (const com::HResult hr = Parts(field, type); com::Failed(hr)) return hr;
        *out = field;
        return com::S_OK;
    }
    com::HResult PutFieldName(std::u16string_view name) override {
        std::u16string field, type;
        if (const com::HResult hr = Parts(field, type); com::Failed(hr)) return hr;
        // A comma in the field name would move its tail into the type, and "#" would start a new
        // piece. The check is needed here because this setter builds the text directly, without
        // the escaping done by SetPieces.
        if (name.find_first_of(u",#\r\n") != std::u16string_view::npos) return Refuse();
        return PutDefinition(std::u16string(name) + u"," + type);
    }
    com::HResult GetGeometryType(std::int32_t* out) override {
        if (!out) return com::E_POINTER;
        std::u16string field, type;
        if (const com::HResult hr = Parts(field, type); com::Failed(hr)) return hr;
        *out = 0;
        for (std::size_t i = 0; i < std::size(kGeometryTypes); ++i)
            if (schema::EqualsNoCase(kGeometryTypes[i], type)) *out = static_cast<std::int32_t>(i);
        return com::S_OK;
    }
    com::HResult PutGeometryType(std::int32_t value) override {
        std::u16string field, type;
        if (const com::HResult hr = Parts(field, type); com::Failed(hr)) return hr;
        // The value indexes the array below, so anything outside 0 to 2 is refused first.
        if (value < 0 || value >= static_cast<std::int32_t>(std::size(kGeometryTypes)))
            return Refuse();
        return PutDefinition(field + u"," + std::u16string(kGeometryTypes[value]));
    }

  private:
    com::HResult Parts(std::u16string& field, std::u16string& type) const {
        std::u16string text;
        // GetDefinition is not const in the interface, but it only reads, so the cast changes
        // nothing in this object.
        if (const com::HResult hr = const_cast<CvAttributeGeometry*>(this)->GetDefinition(&text);
            com::Failed(hr))
            return hr;
        const std::size_t comma = text.find(u',');
        // Without a comma the whole text is the field and the type is empty. Only the first comma
        // divides, so later ones stay in the type.
        field = text.substr(0, comma);
        type = comma == std::u16string::npos ? std::u16string() : text.substr(comma + 1);
        return com::S_OK;
    }
};

// "source::query", the parameters joined by ",", the result field.
class CvAttributeQuery final : public AttributeObject<CvAttributeQuery, ICvAttributeQuery> {
  public:
    using AttributeObject::AttributeObject;
    com::HResult GetFieldName(std::u16string* out) override { return Piece(2, out); }
    // When the query has no parameters yet, SetPiece adds the empty second piece that keeps the
    // field in third place.
    com::HResult PutFieldName(std::u16string_view name) override { return SetPiece(2, name); }
    com::HResult GetDataSource(ICvDataSource** out) override {
        if (!out) return com::E_POINTER;
        std::u16string key;
        if (const com::HResult hr = ScopedPart(true, &key); com::Failed(hr)) return hr;
        return HandOut<ICvDataSource>(DataSourceOf(key), out);
    }
    com::HResult PutDataSource(ICvDataSource* dataSource) override {
        schema::ObjectType* type = nullptr;
        schema::Attribute* attribute = nullptr;
        // Makes a missing type or attribute fail with its own error before the data source is
        // judged with 1243.
        if (const com::HResult hr = Find(type, attribute); com::Failed(hr)) return hr;
        std::u16string key;
        if (!HeldDataSourceKey(dataSource, key)) return FailAttribute(1243);
        // An empty key drops the "::" too, so a query without a source is stored as plain "q".
        return SetScopedPart(true, key, false);
    }
    com::HResult GetQueryString(std::u16string* out) override { return ScopedPart(false, out); }
    com::HResult PutQueryString(std::u16string_view query) override {
        return SetScopedPart(false, query, false);
    }
    com::HResult GetParameters(ICvParameters** out) override {
        if (!out) return com::E_POINTER;
        std::u16string joined;
        if (const com::HResult hr = Piece(1, &joined); com::Failed(hr)) return hr;
        // All parameters share the second piece, separated by commas, whereas a function attribute
        // gives each parameter its own piece.
        auto list = ParametersCollection(schema::SplitAt(joined, u','));
        return list ? HandOut<ICvParameters>(list, out) : com::E_OUTOFMEMORY;
    }
    com::HResult PutParameters(ICvParameters* parameters) override {
        std::vector<std::u16string> stored;
        // A collection that cannot be converted is refused before the definition is read or
        // changed.
        if (!StoredParameters(parameters, stored)) return Refuse();
        return SetPiece(1, schema::Join(stored, u","));
    }
};

} // namespace

// Made without an owner, so operations that look up the attribute fail with 1230. Allocation
// failure gives null.
com::IUnknown* NewEmptyAttribute() {
    return static_cast<ICvAttribute*>(new (std::nothrow) CvAttribute(u"", nullptr));
}

com::Ptr<ICvAttribute> AttributeObjectOf(schema::ObjectType& type,
                                         const schema::Attribute* attribute) {
    // Climbs from the given type to the one that holds this very attribute, compared by address,
    // and makes that type the owner. With the starting type as owner, an inherited attribute would
    // fail in Find with 1231. The result is null when no type on the way holds it.
    for (schema::ObjectType* at = &type; at; at = at->Parent())
        for (const auto& [name, own] : at->OwnAttributes())
            if (own == attribute)
                return NewAttributeObject(name, NewTypeObjectOf(*at),
                                          static_cast<int>(attribute->Kind()));
    return nullptr;
}

com::Ptr<ICvAttribute> NewAttributeObject(std::u16string name, com::Ptr<ICvElementType> owner,
                                          int kind) {
    switch (static_cast<schema::AttributeKind>(kind)) {
    case schema::AttributeKind::Constant:
        return com::Make<CvAttributeConstant>(std::move(name), std::move(owner));
    case schema::AttributeKind::Field:
        return com::Make<CvAttributeField>(std::move(name), std::move(owner));
    case schema::AttributeKind::Formatted:
        return com::Make<CvAttributeFormatted>(std::move(name), std::move(owner));
    case schema::AttributeKind::Function:
        return com::Make<CvAttributeFunction>(std::move(name), std::move(owner));
    case schema::AttributeKind::Geometry:
        return com::Make<CvAttributeGeometry>(std::move(name), std::move(owner));
    case schema::AttributeKind::Query:
        return com::Make<CvAttributeQuery>(std::move(name), std::move(owner));
    // Kinds without a specific object, such as ByFunctions and ListPoints, give null, so callers
    // have to check the result.
    default:
        return nullptr;
    }
}

} // namespace vesk::cvo
