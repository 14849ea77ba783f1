// CvAttribute: one attribute of an element type, found by its type's name and its own name on
// every call.
#include "cvo/errors.h"
#include "layers.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/names.h"
#include "objects.h"
#include "registration.h"

#include <functional>

namespace vesk::cvo {
namespace {

com::HResult Fail(std::int32_t number) {
    return ReportError(kCvAttributeClass, number);
}

// Every type at or below root (of root's kind) is told that from is now to.
void Replace(schema::Model& model, schema::ObjectType& root, const schema::Attribute* from,
             const schema::Attribute* to) {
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

class CvAttribute final
    : public com::Object<CvAttribute, ICvAttribute, com::SupportsErrorInfoFor<ICvAttribute>> {
  public:
    CvAttribute(std::u16string name, com::Ptr<ICvElementType> owner)
        : name_(std::move(name)), owner_(std::move(owner)) {}

    com::HResult GetName(std::u16string* out) override {
        if (!out) return com::E_POINTER;
        *out = name_;
        return com::S_OK;
    }
    com::HResult PutName(std::u16string_view newName) override {
        schema::ObjectType* type = nullptr;
        schema::Attribute* attribute = nullptr;
        if (const com::HResult hr = Find(type, attribute); com::Failed(hr)) return hr;
        if (newName == name_) return com::S_OK;
        if (type->FindAttribute(newName, false)) return Fail(1232);
        if (!schema::IsValidModelName(newName) || newName.empty()) return Fail(1321);
        schema::Model& model = *CurrentModel();
        const schema::Attribute* oldReaches =
            type->Parent() ? type->Parent()->FindAttribute(name_, true) : nullptr;
        const schema::Attribute* hidden = type->FindAttribute(newName, true);
        if (hidden) {
            if (oldReaches) Replace(model, *type, attribute, oldReaches);
            Replace(model, *type, hidden, attribute);
        }
        type->RenameAttribute(name_, std::u16string(newName));
        name_ = newName;
        // A child's own attribute of the new name hides the renamed one below that child.
        std::function<void(schema::ObjectType&, const schema::Attribute*)> walk =
            [&](schema::ObjectType& at, const schema::Attribute* handed) {
                for (schema::ObjectType* child : ChildrenOf(model, at)) {
                    const schema::Attribute* seen = child->FindAttribute(name_, true);
                    if (seen && seen != handed) {
                        for (schema::ObjectType* below : ChildrenOf(model, *child))
                            Replace(model, *below, handed, seen);
                        walk(*child, seen);
                    } else {
                        walk(*child, handed);
                    }
                }
            };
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
        const std::u16string before = schema::Join(attribute->DefinitionPieces(*type), u"#");
        if (definition.find_first_of(u"\r\n") == std::u16string_view::npos &&
            attribute->Initialize(definition, *type, nullptr))
            return com::S_OK;
        // A refused definition leaves the previous one in force.
        attribute->Initialize(before, *type, nullptr);
        return Fail(1225);
    }

  private:
    com::HResult Find(schema::ObjectType*& type, schema::Attribute*& attribute) const {
        std::u16string typeName;
        std::int32_t metaType = -1;
        if (!owner_ || com::Failed(owner_->GetName(&typeName)) ||
            com::Failed(owner_->GetMetaType(&metaType)))
            return Fail(1230);
        type = ResolveType(typeName, metaType);
        if (!type) return Fail(1230);
        attribute = type->FindAttribute(name_, false);
        return attribute ? com::S_OK : Fail(1231);
    }

    std::u16string name_;
    com::Ptr<ICvElementType> owner_;
};

} // namespace

com::IUnknown* NewEmptyAttribute() {
    return static_cast<ICvAttribute*>(new (std::nothrow) CvAttribute(u"", nullptr));
}

com::Ptr<ICvAttribute> AttributeObjectOf(schema::ObjectType& type,
                                         const schema::Attribute* attribute) {
    for (schema::ObjectType* at = &type; at; at = at->Parent())
        for (const auto& [name, own] : at->OwnAttributes())
            if (own == attribute)
                return NewAttributeObject(name, NewTypeObjectOf(*at),
                                          static_cast<int>(attribute->Kind()));
    return nullptr;
}

com::Ptr<ICvAttribute> NewAttributeObject(std::u16string name, com::Ptr<ICvElementType> owner,
                                          int kind) {
    if (kind < 0 || kind > 5) return nullptr;
    return com::Make<CvAttribute>(std::move(name), std::move(owner));
}

} // namespace vesk::cvo
