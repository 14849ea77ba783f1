/*
 * Creates attributes from a class name or a kind number and converts the text-based ones from and
 * to their definitions. Both ways of creating search kKinds and leave the choice of the C++ class
 * to Make. A new text attribute gets its content from Initialize, and Definition later builds the
 * line that describes it.
 */
#include "objectmodel/schema/attribute.h"
#include "objectmodel/schema/model_text.h"

namespace vesk::schema {
namespace {

// Read in both directions: Create goes from name to kind, TextAttribute::ClassName from kind to
// name. A kind without an entry can be neither created nor named.
struct KindEntry {
    AttributeKind kind;
    std::u16string_view className;
};

// The attribute classes a model file may name.
constexpr KindEntry kKinds[] = {
    {AttributeKind::Constant, u"CVGAttributeConstant"},
    {AttributeKind::Field, u"CVGAttributeField"},
    {AttributeKind::Formatted, u"CVGAttributeFormatted"},
    {AttributeKind::Function, u"CVGAttributeExecuteFunction"},
    {AttributeKind::Geometry, u"CVGAttributeGeometry"},
    {AttributeKind::Query, u"CVGAttributeExecuteQuery"},
    {AttributeKind::ListPoints, u"CVGAttributeListPoints"},
    {AttributeKind::ByFunctions, u"CVGAttributeByFunction"},
};

// Six of the eight kinds share TextAttribute, which keeps its kind because Initialize and
// ClassName depend on it.
std::unique_ptr<Attribute> Make(AttributeKind kind) {
    if (kind == AttributeKind::Formatted) return std::make_unique<FormattedAttribute>();
    if (kind == AttributeKind::ByFunctions) return std::make_unique<ByFunctionAttribute>();
    return std::make_unique<TextAttribute>(kind);
}

} // namespace

// The name must match exactly, case included; an unknown one gives null.
std::unique_ptr<Attribute> Attribute::Create(std::u16string_view className) {
    for (const KindEntry& entry : kKinds)
        if (entry.className == className) return Make(entry.kind);
    return nullptr;
}

std::unique_ptr<Attribute> Attribute::CreateOfKind(int kind) {
    // A by-function attribute is only ever made from its full definition.
    if (kind == static_cast<int>(AttributeKind::ByFunctions)) return nullptr;
    // Searching the table instead of casting the number means that a number which is no kind gives
    // null.
    for (const KindEntry& entry : kKinds)
        if (static_cast<int>(entry.kind) == kind) return Make(entry.kind);
    return nullptr;
}

// The parts are joined by "#": a constant named LABEL with the text "A,B" gives
// "CVGAttributeConstant#LABEL#A,B".
std::u16string Attribute::Definition(std::u16string_view name, const ObjectType& owner) const {
    std::u16string line(ClassName());
    line.append(u"#").append(name);
    for (const std::u16string& piece : DefinitionPieces(owner))
        line.append(u"#").append(piece);
    return line;
}

std::u16string_view TextAttribute::ClassName() const {
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind_) return entry.className;
    return u"CVGAttribute";
}

// The return value tells whether the definition is accepted, and a trace text may be set even when
// it is. The trace pointer may be null; a refusal then shows in the return value alone.
bool TextAttribute::Initialize(std::u16string_view definition, const ObjectType&,
                               std::u16string* trace) {
    switch (kind_) {
    case AttributeKind::Field: {
        // "#ID,SUB" names its fields after an empty first piece.
        const std::vector<std::u16string> pieces = SplitDefinition(definition, 2);
        text_ = pieces.empty() ? std::u16string() : pieces.front();
        if (text_.empty() && pieces.size() > 1) text_ = pieces[1];
        // "ID" names one field; "ID,SUB" holds a comma and does not.
        namesOneField_ = !text_.empty() && text_.find(u',') == std::u16string::npos;
        if (text_.empty() && trace)
            *trace = u"CVGAttributeField::Initialize at least 1 parameters is required";
        return true;
    }
    case AttributeKind::ListPoints:
        // The text is stored before the pieces are counted, so a refused definition stays in the
        // attribute.
        text_ = definition;
        if (SplitDefinition(definition).size() < 5) {
            if (trace)
                *trace = u"CVGAttributeListPoints : initialize at least 5 parameters are required";
            return false;
        }
        return true;
    default:
        text_ = definition;
        // Geometry may be empty without a word. Of the other kinds that get here, an empty
        // constant or query is refused, while an empty function is traced and still accepted.
        if (!text_.empty() || kind_ == AttributeKind::Geometry) return true;
        if (kind_ == AttributeKind::Constant) {
            if (trace)
                *trace = u"CVGAttributeConstant::Initialize at least 1 parameter is required";
            return false;
        }
        if (kind_ == AttributeKind::Query) {
            if (trace)
                *trace = u"CVGAttributeExecuteQuery::Initialize at least 1 parameters is required";
            return false;
        }
        if (trace)
            *trace = u"CVGAttributeExecuteFunction::Initialize at least 1 parameters is required";
        return true;
    }
}

std::vector<std::u16string> TextAttribute::DefinitionPieces(const ObjectType&) const {
    // The text goes out as one piece, so any "#" inside it is written back unchanged. A field read
    // from "#ID,SUB" comes back as "ID,SUB", since Initialize kept only the piece that names the
    // fields.
    return {text_};
}

} // namespace vesk::schema
