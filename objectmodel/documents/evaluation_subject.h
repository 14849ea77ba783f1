// What an attribute's value is computed for in a document: one of its graphic objects, or the
// document itself for the document type's attributes. Its fields are those of the row being
// read; a graphic object read outside a load finds its own row (object_row.h). The layers above
// give it the automation object that procedures receive.
#pragma once

#include "objectmodel/schema/evaluated_object.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk::objectmodel {
class QueryRequest;
}

namespace vesk::documents {

class Document;
class GraphicObject;

class EvaluationSubject final : public schema::EvaluatedObject {
  public:
    // The graphic object (of its own type and name) in its document, over row while it is
    // current, over its own row without one.
    EvaluationSubject(const GraphicObject& object, objectmodel::QueryRequest* row);
    // The document, with the document type's row of its name (or none).
    EvaluationSubject(Document& document, objectmodel::QueryRequest* row);

    const schema::ObjectType& Type() const override { return type_; }
    std::u16string Name() const override { return std::u16string(name_); }
    std::optional<std::u16string> FieldText(std::u16string_view field) override;
    schema::FieldNumber FieldNumberOf(std::u16string_view field) override;
    std::optional<schema::FieldVariant> FieldValue(std::u16string_view field) override;
    com::Ptr<com::IDispatch> AutomationObject() override;

    // The document (null for an object outside every document) and the graphic object (null
    // for the document's own attributes).
    Document* Owner() const { return document_; }
    const GraphicObject* Object() const { return object_; }

  private:
    objectmodel::QueryRequest* Row() const;

    const schema::ObjectType& type_;
    std::u16string_view name_;
    Document* document_;
    const GraphicObject* object_;
    objectmodel::QueryRequest* row_;
};

} // namespace vesk::documents
