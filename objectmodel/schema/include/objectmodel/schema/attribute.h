// Attribute definitions of an object type: what each kind keeps of its definition text, how
// it is written back, and which other attributes it refers to.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::schema {

class ObjectType;

enum class AttributeKind {
    Constant = 0,
    Field = 1,
    Formatted = 2,
    Function = 3,
    Geometry = 4,
    Query = 5,
    ByFunctions = 6,
    ListPoints = 7,
};

class Attribute {
  public:
    virtual ~Attribute() = default;

    // The kind stored under a class name of the model file, or null for any other name.
    static std::unique_ptr<Attribute> Create(std::u16string_view className);
    // The kind of a type code; null for the by-function kind and unknown codes.
    static std::unique_ptr<Attribute> CreateOfKind(int kind);

    virtual AttributeKind Kind() const = 0;
    virtual std::u16string_view ClassName() const = 0;
    // Takes the definition text; owner is the type the attribute belongs to. False when the
    // definition is unusable (the attribute keeps what it could take). trace receives why.
    virtual bool Initialize(std::u16string_view definition, const ObjectType& owner,
                            std::u16string* trace) = 0;
    // The pieces written after the class name and the attribute name.
    virtual std::vector<std::u16string> DefinitionPieces(const ObjectType& owner) const = 0;

    virtual bool UsesAttribute(const Attribute*) const { return false; }
    virtual void ReplaceAttribute(const Attribute*, const Attribute*) {}

    // The model file's attribute line: class name, "#", name, then "#" before each piece.
    std::u16string Definition(std::u16string_view name, const ObjectType& owner) const;

    // True for a field attribute naming one field (its text): a load reads those from the row.
    bool NamesOneField() const { return namesOneField_; }

  protected:
    bool namesOneField_ = false;
};

// An attribute whose definition is a text kept as given (constants, fields, queries,
// procedures, geometry, point lists).
class TextAttribute final : public Attribute {
  public:
    explicit TextAttribute(AttributeKind kind) : kind_(kind) {}
    AttributeKind Kind() const override { return kind_; }
    std::u16string_view ClassName() const override;
    bool Initialize(std::u16string_view definition, const ObjectType& owner,
                    std::u16string* trace) override;
    std::vector<std::u16string> DefinitionPieces(const ObjectType& owner) const override;
    const std::u16string& Text() const { return text_; }

  private:
    AttributeKind kind_;
    std::u16string text_;
};

// A text made of a format whose "%s" placeholders take the values of other attributes.
class FormattedAttribute final : public Attribute {
  public:
    AttributeKind Kind() const override { return AttributeKind::Formatted; }
    std::u16string_view ClassName() const override { return u"CVGAttributeFormatted"; }
    bool Initialize(std::u16string_view definition, const ObjectType& owner,
                    std::u16string* trace) override;
    std::vector<std::u16string> DefinitionPieces(const ObjectType& owner) const override;
    bool UsesAttribute(const Attribute* attribute) const override;
    void ReplaceAttribute(const Attribute* from, const Attribute* to) override;

    const std::u16string& Format() const { return format_; }
    const std::vector<const Attribute*>& Referred() const { return referred_; }
    // The format with its placeholders filled by the referred attributes' values.
    std::u16string Value(const std::function<std::u16string(const Attribute&)>& valueOf) const;

  private:
    std::u16string format_;
    std::vector<const Attribute*> referred_;
};

// A function of a by-function attribute: one of the closed set of function classes, with its
// arguments.
struct AttributeFunction {
    std::u16string className;
    std::u16string arguments;
    bool operator==(const AttributeFunction&) const = default;
};
// True for the function classes a model may name.
bool IsAttributeFunctionClass(std::u16string_view className);

// An attribute whose value, change and description are each left to a named function; its
// definition is text#reader@writer@describer, each function ClassName#arguments.
class ByFunctionAttribute final : public Attribute {
  public:
    AttributeKind Kind() const override { return AttributeKind::ByFunctions; }
    std::u16string_view ClassName() const override { return u"CVGAttributeByFunction"; }
    bool Initialize(std::u16string_view definition, const ObjectType& owner,
                    std::u16string* trace) override;
    std::vector<std::u16string> DefinitionPieces(const ObjectType& owner) const override;

    // The stored text: what the last accepted change left, read by the last-value function.
    const std::u16string& Text() const { return text_; }
    void SetText(std::u16string text) { text_ = std::move(text); }
    const std::optional<AttributeFunction>& Reader() const { return reader_; }
    const std::optional<AttributeFunction>& Writer() const { return writer_; }
    const std::optional<AttributeFunction>& Describer() const { return describer_; }

  private:
    std::u16string text_;
    std::optional<AttributeFunction> reader_, writer_, describer_;
};

// Fills each "%s" of the format, left to right, with the next value; placeholders beyond the
// values stay as they are, values beyond the placeholders are dropped. Nothing else in the
// format, and nothing in the values, is interpreted.
std::u16string SubstituteValues(std::u16string_view format,
                                const std::vector<std::u16string>& values);

} // namespace vesk::schema
