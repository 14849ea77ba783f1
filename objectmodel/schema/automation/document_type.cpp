// CvDocumentType and the plain CvElementType; the lookups every type object makes.
#include "cvo/revision.h"
#include "element_type.h"
#include "layers.h"
#include "registration.h"

namespace vesk::cvo {
namespace {

com::HResult FailDocumentType(std::int32_t number) {
    return ReportError(kCvDocumentTypeClass, number);
}

// Adds nothing to its base; the name and meta type passed to the inherited constructor decide
// which type it stands for.
class CvElementType final : public ElementTypeObject<CvElementType, ICvElementType> {
  public:
    using ElementTypeObject::ElementTypeObject;
};

// Holds a name, and its own methods look the type up again through Type(), so a type that has gone
// from the model shows up as error 1228 and not as a stale pointer.
class CvDocumentType final
    : public ElementTypeObject<CvDocumentType, ICvDocumentType, ICvRevision> {
  public:
    explicit CvDocumentType(std::u16string name)
        : ElementTypeObject(std::move(name), kMetaTypeDocument) {}

    com::HResult GetRevision(std::int64_t* out) override {
        if (!out) return com::E_POINTER;
        // The model is tested before the type because Type() is null without a model too; in the
        // other order a missing model would be reported as 1228 instead of 1237.
        if (!CurrentModel()) return FailDocumentType(1237);
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        *out = CurrentModel()->RevisionOf(*type);
        return com::S_OK;
    }

    com::HResult GetGraphicTypes(ICvGraphicTypes** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailDocumentType(1237);
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        auto list = com::Make<com::Collection<ICvGraphicTypes>>();
        // One entry is added per association. If two associations name the same graphic type, it
        // is listed twice, as nothing here removes duplicates.
        for (const schema::Association& a : CurrentModel()->CollectAssociations(nullptr, type))
            list->Add(NewGraphicTypeObject(a.graphicType->Name()).Get());
        return HandOut<ICvGraphicTypes>(list, out);
    }
    com::HResult GetFather(ICvDocumentType** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailDocumentType(1237);
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        *out = nullptr;
        // A type without a parent is no failure: the caller gets S_OK and the null stored above.
        if (!type->Parent()) return com::S_OK;
        return HandOut<ICvDocumentType>(NewDocumentTypeObject(type->Parent()->Name()), out);
    }
    com::HResult GetAncestors(ICvDocumentTypes** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailDocumentType(1237);
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        auto list = com::Make<com::Collection<ICvDocumentTypes>>();
        // Nearest first: for C under B under A, the list for C is B, A. The type itself is not in
        // it.
        for (schema::ObjectType* at = type->Parent(); at; at = at->Parent())
            list->Add(NewDocumentTypeObject(at->Name()).Get());
        return HandOut<ICvDocumentTypes>(list, out);
    }
    com::HResult GetChildren(ICvDocumentTypes** out) override {
        if (!out) return com::E_POINTER;
        // ResolveType returns null without a model, so once the next check has passed,
        // CurrentModel() can be dereferenced.
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        auto list = com::Make<com::Collection<ICvDocumentTypes>>();
        for (const schema::ObjectType* t : CurrentModel()->SubTypes(*type))
            list->Add(NewDocumentTypeObject(t->Name()).Get());
        return HandOut<ICvDocumentTypes>(list, out);
    }
    // Tests each document type of the model, so all depths are covered, where GetChildren asks for
    // the direct subtypes. The address comparison keeps the type itself out whatever IsKindOf
    // answers for it.
    com::HResult GetDescendants(ICvDocumentTypes** out) override {
        return Collect(out, [](schema::ObjectType& self, schema::ObjectType& t) {
            return &t != &self && t.IsKindOf(&self);
        });
    }

    com::HResult GetDocuments(ICvDocuments** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailDocumentType(1237);
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        auto list = com::Make<com::Collection<ICvDocuments>>();
        // Names that yield no document object are skipped, so the list can be shorter than the
        // list of open names.
        for (const std::u16string& name : OpenDocumentsOf(*type))
            if (auto document = DocumentObjectOf(this, name)) list->Add(document.Get());
        return HandOut<ICvDocuments>(list, out);
    }
    com::HResult GetDocument(std::u16string_view name, ICvDocument** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailDocumentType(1237);
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        *out = nullptr;
        // A document that is not open gives S_OK with a null result; this method never opens one,
        // unlike OpenDocument.
        if (!IsOpen(*type, name)) return com::S_OK;
        return HandOut<ICvDocument>(DocumentObjectOf(this, name), out);
    }
    com::HResult OpenDocument(std::u16string_view name, std::int16_t restore,
                              ICvDocument** out) override {
        if (!out) return com::E_POINTER;
        if (!CurrentModel()) return FailDocumentType(1237);
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        // A document that is already open is handed out as it is, and restore then has no effect.
        // Any non-zero restore counts as true, -1 as well as 1.
        if (!IsOpen(*type, name)) OpenDocumentOf(*type, name, restore != 0);
        // The command may have closed the session or the type with it.
        type = Type();
        if (!type) return FailDocumentType(1228);
        // Success is judged by asking the list of open documents again, not by a result of the
        // opening call. A name that is still not open, or has no object, ends in 1238.
        auto document = IsOpen(*type, name) ? DocumentObjectOf(this, name) : nullptr;
        if (!document) return FailDocumentType(1238);
        return HandOut<ICvDocument>(document, out);
    }
    com::HResult DeleteDocuments() override {
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        CloseDocumentsOfType(*type);
        return com::S_OK;
    }

  private:
    schema::ObjectType* Type() const { return ResolveType(Name(), kMetaTypeDocument); }
    // A linear search that compares code unit by code unit, so names that differ only in case are
    // different documents.
    static bool IsOpen(const schema::ObjectType& type, std::u16string_view name) {
        for (const std::u16string& open : OpenDocumentsOf(type))
            if (open == name) return true;
        return false;
    }

    // Filters the model's document types in the model's own order. keep receives this object's
    // type first and the candidate second; swapping them would turn descendants into ancestors.
    template <typename Keep> com::HResult Collect(ICvDocumentTypes** out, Keep keep) {
        if (!out) return com::E_POINTER;
        schema::ObjectType* type = Type();
        if (!type) return FailDocumentType(1228);
        auto list = com::Make<com::Collection<ICvDocumentTypes>>();
        for (schema::ObjectType* t : CurrentModel()->DocumentTypes())
            if (keep(*type, *t)) list->Add(NewDocumentTypeObject(t->Name()).Get());
        return HandOut<ICvDocumentTypes>(list, out);
    }
};

} // namespace

// The object starts with an empty name and the graphic meta type. The result is null if memory
// runs out, since new (std::nothrow) does not throw.
com::IUnknown* NewEmptyElementType() {
    return static_cast<ICvElementType*>(new (std::nothrow) CvElementType(u"", kMetaTypeGraphic));
}

com::IUnknown* NewEmptyDocumentType() {
    return static_cast<ICvDocumentType*>(new (std::nothrow) CvDocumentType(u""));
}

com::Ptr<ICvElementType> NewElementTypeObject(std::u16string name, std::int32_t metaType) {
    return com::Make<CvElementType>(std::move(name), metaType);
}

com::Ptr<ICvDocumentType> NewDocumentTypeObject(std::u16string name) {
    return com::Make<CvDocumentType>(std::move(name));
}

// The concrete object matches the kind of the type, although the caller receives it as
// ICvElementType in both cases.
com::Ptr<ICvElementType> NewTypeObjectOf(const schema::ObjectType& type) {
    if (type.IsDocumentType()) return NewDocumentTypeObject(type.Name());
    return NewGraphicTypeObject(type.Name());
}

// Searches the model that is current at the time of the call. The meta type picks the lookup, and
// any value other than the two handled gives null, as does a missing model.
schema::ObjectType* ResolveType(std::u16string_view name, std::int32_t metaType) {
    schema::Model* model = CurrentModel();
    if (!model) return nullptr;
    if (metaType == kMetaTypeGraphic) return model->FindGraphicType(name);
    if (metaType == kMetaTypeDocument) return model->FindDocumentType(name);
    return nullptr;
}

// Needs no meta type and returns the GraphicType itself, which spares callers a downcast from
// ObjectType.
schema::GraphicType* ResolveGraphicType(std::u16string_view name) {
    schema::Model* model = CurrentModel();
    return model ? model->FindGraphicType(name) : nullptr;
}

// Goes by the name read through the interface and does not cast the object, so any implementation
// of ICvGraphicType will do. The result is the type of that name in the model current now, even if
// the object was made under another.
schema::GraphicType* ResolveGraphicType(ICvGraphicType* object) {
    std::u16string name;
    if (!object || com::Failed(object->GetName(&name))) return nullptr;
    return ResolveGraphicType(name);
}

// The same route for document types. A null object and a failed GetName both give null, so callers
// need to test only the result.
schema::ObjectType* ResolveDocumentType(ICvDocumentType* object) {
    std::u16string name;
    if (!object || com::Failed(object->GetName(&name))) return nullptr;
    return ResolveType(name, kMetaTypeDocument);
}

} // namespace vesk::cvo
