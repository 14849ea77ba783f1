// CvAssociation: names the association of one graphic type with one document type.
#include "cvo/errors.h"
#include "layers.h"
#include "objects.h"
#include "registration.h"

namespace vesk::cvo {
namespace {

com::HResult Fail(std::int32_t number) {
    return ReportError(kCvAssociationClass, number);
}

// Keeps only the two type names and looks both up again on every call, so it holds no pointers
// that a change of the model could leave dangling. Once either type or the association is gone,
// its methods report an error.
class CvAssociation final
    : public com::Object<CvAssociation, ICvAssociation, com::SupportsErrorInfoFor<ICvAssociation>> {
  public:
    CvAssociation(std::u16string graphicType, std::u16string documentType)
        : graphicType_(std::move(graphicType)), documentType_(std::move(documentType)) {}

    com::HResult Delete() override {
        schema::GraphicType* graphic = nullptr;
        schema::ObjectType* document = nullptr;
        // Types gone: nothing of other types may be touched.
        if (!Find(graphic, document)) return Fail(1227);
        RemoveGraphicsOfType(*graphic, document);
        // The model needs no check here, because Find succeeds only when there is one.
        CurrentModel()->RemoveAssociations(graphic, document);
        return com::S_OK;
    }
    com::HResult GetGraphicType(ICvGraphicType** out) override {
        if (!out) return com::E_POINTER;
        schema::GraphicType* graphic = nullptr;
        schema::ObjectType* document = nullptr;
        // This getter reports a text, while the other methods answer a missing association with
        // error 1227.
        if (!Find(graphic, document))
            return ReportErrorText(kCvAssociationClass, u"Association not found");
        return HandOut<ICvGraphicType>(NewGraphicTypeObject(graphic->Name()), out);
    }
    com::HResult PutGraphicType(ICvGraphicType* type) override {
        schema::GraphicType* graphic = nullptr;
        schema::ObjectType* document = nullptr;
        if (!Find(graphic, document)) return Fail(1227);
        schema::GraphicType* to = ResolveGraphicType(type);
        // Checked before the model is touched, so a type that cannot be resolved leaves the
        // association unchanged.
        if (!to) return Fail(1229);
        CurrentModel()->RepointAssociation(graphic, document, to, document);
        // The stored name has to follow the model. With the old name kept, the next Find would
        // look for a pair that is no longer associated, and this object would stop working.
        graphicType_ = to->Name();
        return com::S_OK;
    }
    com::HResult GetDocumentType(ICvDocumentType** out) override {
        if (!out) return com::E_POINTER;
        schema::GraphicType* graphic = nullptr;
        schema::ObjectType* document = nullptr;
        if (!Find(graphic, document)) return Fail(1227);
        return HandOut<ICvDocumentType>(NewDocumentTypeObject(document->Name()), out);
    }
    com::HResult PutDocumentType(ICvDocumentType* type) override {
        schema::GraphicType* graphic = nullptr;
        schema::ObjectType* document = nullptr;
        if (!Find(graphic, document)) return Fail(1227);
        schema::ObjectType* to = ResolveDocumentType(type);
        if (!to) return Fail(1228);
        // Only the document end moves; the graphic type is passed as both old and new.
        CurrentModel()->RepointAssociation(graphic, document, graphic, to);
        documentType_ = to->Name();
        return com::S_OK;
    }

  private:
    // Looks up both types by name and then the association between them. The out parameters may be
    // filled even when the result is false, for example when both types exist but are not
    // associated, so callers may use them only after true.
    bool Find(schema::GraphicType*& graphic, schema::ObjectType*& document) const {
        schema::Model* model = CurrentModel();
        if (!model) return false;
        graphic = model->FindGraphicType(graphicType_);
        document = model->FindDocumentType(documentType_);
        return graphic && document && model->FindAssociation(graphic, document);
    }

    std::u16string graphicType_;
    std::u16string documentType_;
};

} // namespace

// Allocation failure gives null here instead of an exception.
com::IUnknown* NewEmptyAssociation() {
    return static_cast<ICvAssociation*>(new (std::nothrow) CvAssociation(u"", u""));
}

com::Ptr<ICvAssociation> NewAssociationObject(std::u16string graphicType,
                                              std::u16string documentType) {
    return com::Make<CvAssociation>(std::move(graphicType), std::move(documentType));
}

} // namespace vesk::cvo
