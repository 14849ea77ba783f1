/*
 * Presents the user attribute sets and user procedure sets as objects, with one template serving
 * both and a flag choosing the table, the errors and the class id. An object keeps only the name
 * of its set and looks the entry up in the shared table on each call, so one whose entry is gone
 * answers "not found". A rename goes through the table first, then the object, then whatever
 * refers to the set by name.
 */
#include "user_sets.h"
#include "registration.h"

#include "cvo/errors.h"
#include "layers.h"
#include "objectmodel/schema/model_text.h"

#include <utility>

namespace vesk::cvo {

namespace {

// Function attributes name their set before "::" in their first piece: they follow a rename.
void RenameSetInFunctionAttributes(std::u16string_view from, std::u16string_view to) {
    schema::Model* model = CurrentModel();
    if (!model) return;
    auto each = [&](schema::ObjectType& type) {
        // Only a type's own attributes are visited, so an inherited one is rewritten once, at the
        // type that defines it.
        for (const auto& [name, attribute] : type.OwnAttributes()) {
            if (attribute->Kind() != schema::AttributeKind::Function) continue;
            const std::u16string definition = schema::Join(attribute->DefinitionPieces(type), u"#");
            std::vector<std::u16string> pieces = schema::SplitDefinition(definition);
            const std::size_t colons =
                pieces.empty() ? std::u16string::npos : pieces[0].find(u"::");
            if (colons == std::u16string::npos || pieces[0].substr(0, colons) != from) continue;
            // The rest is kept from the colons on: renaming "Old" to "New" turns "Old::Calc" into
            // "New::Calc".
            pieces[0] = std::u16string(to) + pieces[0].substr(colons);
            // The split pieces are escaped again before joining, so that their text is not read as
            // separators.
            for (std::u16string& piece : pieces)
                piece = schema::EscapePiece(piece);
            // The attribute is set up again in place, so the entry being walked is not replaced.
            const_cast<schema::Attribute*>(attribute)->Initialize(schema::Join(pieces, u"#"), type,
                                                                  nullptr);
        }
    };
    for (schema::ObjectType* t : model->DocumentTypes())
        each(*t);
    for (schema::GraphicType* t : model->GraphicTypes())
        each(*t);
}

template <typename Iface>
class UserSet final : public com::Object<UserSet<Iface>, Iface, com::SupportsErrorInfoFor<Iface>> {
  public:
    UserSet(bool attributes, std::u16string name)
        : attributes_(attributes), name_(std::move(name)) {}

    com::HResult GetName(std::u16string* out) override {
        if (!Entry()) return Fail(NotFound());
        if (!out) return com::E_POINTER;
        *out = name_;
        return com::S_OK;
    }
    com::HResult PutName(std::u16string_view name) override {
        if (!Entry()) return Fail(NotFound());
        // Setting the same name succeeds early, before the table is asked to rename an entry to
        // itself.
        if (name == name_) return com::S_OK;
        if (!Table().Rename(name_, name)) return Fail(attributes_ ? 1310 : 1311);
        // Reached only once the table has accepted the name; a refusal above leaves the object on
        // its old entry.
        const std::u16string old = std::exchange(name_, std::u16string(name));
        if (attributes_)
            RenameSetInFunctionAttributes(old, name_);
        else
            NotifyProcedureSetRenamed(old, name_);
        return com::S_OK;
    }
    com::HResult GetObject(com::IUnknown** out) override {
        if (!Entry()) return Fail(NotFound());
        if (!out) return com::E_POINTER;
        *out = com::Ptr<com::IUnknown>(Table().HeldObject(name_)).Detach();
        return com::S_OK;
    }

    com::HResult PutObject(com::IUnknown* object) override {
        if (!Entry()) return Fail(NotFound());
        com::Ptr<com::IDispatch> dispatch;
        // A null object is allowed and stores an empty pointer for the set.
        if (object) {
            void* found = nullptr;
            // Sets are called by name: an object that cannot be is refused, not stored.
            if (const com::HResult hr = object->QueryInterface(com::IDispatch::kIid, &found);
                com::Failed(hr))
                return hr;
            // QueryInterface already took a reference, so the pointer adopts it instead of adding
            // another.
            dispatch = com::Ptr<com::IDispatch>::Adopt(static_cast<com::IDispatch*>(found));
        }
        Table().SetObject(name_, std::move(dispatch));
        return com::S_OK;
    }

  private:
    UserSetTable& Table() const { return attributes_ ? UserAttributeSets() : UserProcedureSets(); }
    bool Entry() const { return Table().Contains(name_); }
    std::int32_t NotFound() const { return attributes_ ? 1276 : 1277; }
    com::HResult Fail(std::int32_t number) const {
        return ReportError(attributes_ ? kCvUserAttributeSetClass : kCvUserProcedureSetClass,
                           number);
    }

    bool attributes_;
    // The key into the table, and the object's only link to its entry.
    std::u16string name_;
};

} // namespace

com::IUnknown* NewEmptyUserSet(bool attributes) {
    if (attributes)
        return static_cast<ICvUserAttributeSet*>(new (std::nothrow)
                                                     UserSet<ICvUserAttributeSet>(true, u""));
    return static_cast<ICvUserProcedureSet*>(new (std::nothrow)
                                                 UserSet<ICvUserProcedureSet>(false, u""));
}

com::Ptr<ICvUserAttributeSet> NewUserAttributeSetObject(std::u16string name) {
    return com::Make<UserSet<ICvUserAttributeSet>>(true, std::move(name));
}

com::Ptr<ICvUserProcedureSet> NewUserProcedureSetObject(std::u16string name) {
    return com::Make<UserSet<ICvUserProcedureSet>>(false, std::move(name));
}

} // namespace vesk::cvo
