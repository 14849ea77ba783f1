// The object an attribute is computed for (a document or a graphic object), as the layer that
// owns such objects presents it to the evaluators: its type, its name, the fields of its row
// and the automation object procedures receive for it.
#pragma once

#include "objectmodel/schema/object_type.h"
#include "platform/com/dispatch.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::schema {

// A field's value as the database gave it, with the source's type code (204 is binary).
struct FieldVariant {
    com::Variant value;
    int typeCode = 0;
};

// A field's value as the number its text reads as, when the object can tell without the text.
struct FieldNumber {
    bool known = false;          // false: only the text can tell
    std::optional<double> value; // none for the empty text
};

class EvaluatedObject {
  public:
    virtual ~EvaluatedObject() = default;
    virtual const ObjectType& Type() const = 0;
    // The key values joined by "-".
    virtual std::u16string Name() const = 0;
    // The key values, one per key field of a request over keyCount fields. The default reads
    // them from the name: all of it for one field, else its parts between "-"; an object whose
    // key values may hold "-" gives them itself.
    virtual std::vector<std::u16string> KeyValues(std::size_t keyCount) const;
    // The text of a field of the object's row; none when the row or the field is missing.
    virtual std::optional<std::u16string> FieldText(std::u16string_view field) = 0;
    // The number the field's text reads as, found without the text; unknown by default.
    virtual FieldNumber FieldNumberOf(std::u16string_view field) {
        (void)field;
        return {};
    }
    virtual std::optional<FieldVariant> FieldValue(std::u16string_view field) {
        (void)field;
        return std::nullopt;
    }
    // Writes one value per field into the object's row; false when the row is missing or a
    // value could not be written.
    virtual bool WriteFields(const std::vector<std::u16string>& fields,
                             const std::vector<std::u16string>& values) {
        (void)fields;
        (void)values;
        return false;
    }
    // What a procedure receives for the parameter "CVG_Object"; null when there is none.
    virtual com::Ptr<com::IDispatch> AutomationObject() { return nullptr; }
};

} // namespace vesk::schema
