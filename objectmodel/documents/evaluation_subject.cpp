/*
 * Serves one attribute evaluation with the name, type and field values of its subject, a graphic
 * object or a document. Each field read first asks Row() for the row, then treats a missing row
 * and one at its end alike, as no value. Typed values pass through ToVariant on their way out,
 * while texts and numbers come straight from the row.
 */
#include "documents/evaluation_subject.h"

#include "data/query_request.h"
#include "documents/document.h"
#include "documents/document_layers.h"
#include "documents/graphic_object.h"
#include "documents/object_row.h"
#include "platform/text/utf.h"

#include <cstdint>
#include <limits>

namespace vesk::documents {
namespace {

com::Variant ToVariant(const data::OwnedValue& value) {
    switch (value.kind) {
    case data::ValueKind::Null:
        return com::Variant::Null();
    case data::ValueKind::Int:
        // An integer outside 32 bits goes on as a double: 3000000000 becomes 3000000000.0, and
        // beyond 2^53 the low digits may be rounded.
        if (value.i >= std::numeric_limits<std::int32_t>::min() &&
            value.i <= std::numeric_limits<std::int32_t>::max())
            return com::Variant(static_cast<std::int32_t>(value.i));
        return com::Variant(static_cast<double>(value.i));
    case data::ValueKind::Real:
        return com::Variant(value.r);
    case data::ValueKind::Text:
        return com::Variant(text::FromUtf8(value.bytes));
    case data::ValueKind::Blob: {
        // Automation has no byte array here: a binary string, one byte per code unit.
        std::u16string bytes;
        bytes.reserve(value.bytes.size());
        // Going through unsigned char keeps byte 0xFF as 0x00FF; a signed char would widen to
        // 0xFFFF.
        for (char c : value.bytes)
            bytes.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        return com::Variant(std::move(bytes));
    }
    }
    return {};
}

} // namespace

// The type is held by reference and the name as a view, so the subject must not outlive them.
EvaluationSubject::EvaluationSubject(const GraphicObject& object, objectmodel::QueryRequest* row)
    : type_(object.Type()), name_(object.Name()), document_(object.Owner()), object_(&object),
      row_(row) {}

EvaluationSubject::EvaluationSubject(Document& document, objectmodel::QueryRequest* row)
    : type_(document.Type()), name_(document.Name()), document_(&document), object_(nullptr),
      row_(row) {}

objectmodel::QueryRequest* EvaluationSubject::Row() const {
    // A document has no row to fall back on, so its null row is returned as it is.
    if (row_ != nullptr || object_ == nullptr) return row_;
    // Found for each field: evaluating one attribute may read another object's row.
    return ObjectRows::Instance().Find(*object_);
}

std::optional<std::u16string> EvaluationSubject::FieldText(std::u16string_view field) {
    objectmodel::QueryRequest* row = Row();
    if (row == nullptr || row->IsEOF()) return std::nullopt;
    return row->GetFieldText(field);
}

schema::FieldNumber EvaluationSubject::FieldNumberOf(std::u16string_view field) {
    objectmodel::QueryRequest* row = Row();
    // Without a row the field's text is empty.
    if (row == nullptr || row->IsEOF()) return {true, std::nullopt};
    return {true, row->GetFieldNumber(field)};
}

std::optional<schema::FieldVariant> EvaluationSubject::FieldValue(std::u16string_view field) {
    objectmodel::QueryRequest* row = Row();
    if (row == nullptr || row->IsEOF()) return std::nullopt;
    objectmodel::RequestFieldValue read = row->GetFieldValue(field);
    // No value at all gives nullopt, whereas a value of kind Null still yields a FieldVariant,
    // holding a Null variant.
    if (!read.value) return std::nullopt;
    return schema::FieldVariant{ToVariant(*read.value), read.typeCode};
}

com::Ptr<com::IDispatch> EvaluationSubject::AutomationObject() {
    return Layers().automationObject(*this);
}

} // namespace vesk::documents
