/*
 * Computes attribute values as text from a field reader, and converts point lists to and from
 * their text form. Constants give their text, fields are read by name, and formatted attributes
 * call back into Evaluate for each attribute they refer to, one level deeper. Kinds that need more
 * than a field reader give an empty text.
 */
#include "objectmodel/schema/evaluate.h"

#include "objectmodel/schema/evaluated_object.h"
#include "objectmodel/schema/model_text.h"
#include "session/locale_number.h"

#include <charconv>

namespace vesk::schema {
namespace {

// Formats may refer to formats; a chain this deep can only be a cycle.
constexpr int kMaxDepth = 64;

std::u16string Evaluate(const Attribute& attribute, const FieldReader& fields, int depth) {
    // Ends a cycle of formats with an empty text instead of endless recursion; the outermost call
    // has depth 0.
    if (depth > kMaxDepth) return {};
    switch (attribute.Kind()) {
    case AttributeKind::Constant:
        return static_cast<const TextAttribute&>(attribute).Text();
    case AttributeKind::Field: {
        const std::u16string& names = static_cast<const TextAttribute&>(attribute).Text();
        // Most attributes of a load name one field: read it without splitting and joining.
        if (!names.empty() && names.find(u',') == std::u16string::npos)
            return fields(names).value_or(u"");
        std::vector<std::u16string> values;
        // For "A,B" with values 1 and 2 the result is "1-2". A field without a value adds an empty
        // entry, so the others keep their places.
        for (const std::u16string& field : SplitAt(names, u','))
            values.push_back(fields(field).value_or(u""));
        return Join(values, u"-");
    }
    case AttributeKind::Formatted:
        return static_cast<const FormattedAttribute&>(attribute).Value(
            [&](const Attribute& used) { return Evaluate(used, fields, depth + 1); });
    default:
        return {};
    }
}

} // namespace

// Defined here, not beside the evaluators that need data sources: layers that evaluate only
// their own kinds make such objects too.
std::vector<std::u16string> EvaluatedObject::KeyValues(std::size_t keyCount) const {
    // With a single key the name is the key, so a hyphen inside it must not split it.
    if (keyCount < 2) return {Name()};
    return SplitAt(Name(), u'-');
}

std::u16string EvaluateAttribute(const Attribute& attribute, const FieldReader& fields) {
    return Evaluate(attribute, fields, 0);
}

std::optional<double> EvaluateNumber(const Attribute& attribute, EvaluatedObject& object,
                                     const std::function<std::u16string()>& text) {
    if (attribute.Kind() == AttributeKind::Field) {
        const std::u16string& names = static_cast<const TextAttribute&>(attribute).Text();
        if (!names.empty() && names.find(u',') == std::u16string::npos) {
            // Takes the number straight from the object when it knows one; the text callback runs
            // only if this shortcut fails.
            const FieldNumber number = object.FieldNumberOf(names);
            if (number.known) return number.value;
        }
    }
    return objectmodel::NumberOfText(text());
}

std::u16string
FormatPointList(const std::vector<std::pair<std::u16string, std::u16string>>& points) {
    std::u16string text;
    for (char c : std::to_string(points.size()))
        text.push_back(static_cast<char16_t>(c));
    text.push_back(u';');
    for (const auto& [x, y] : points)
        text.append(x).append(u";").append(y).append(u";");
    // Points (1,2) and (3,4) give "2;1;2;3;4;", and an empty list gives "0;".
    return text;
}

std::vector<std::pair<std::u16string, std::u16string>> ParsePointList(std::u16string_view text) {
    std::vector<std::pair<std::u16string, std::u16string>> points;
    const std::size_t semicolon = text.find(u';');
    std::string digits;
    for (char16_t c : text.substr(0, semicolon)) {
        if (c < u'0' || c > u'9') return points;
        digits.push_back(static_cast<char>(c));
    }
    std::size_t count = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    // A count that is empty, too large for size_t or not followed by a semicolon yields no points.
    if (error != std::errc() || digits.empty() || semicolon == std::u16string_view::npos)
        return points;
    const std::vector<std::u16string> values = SplitAt(text.substr(semicolon + 1), u';');
    // Stops at the stated count or at the last whole pair, whichever comes first: "3;1;2;5" gives
    // only (1,2).
    for (std::size_t i = 0; i + 1 < values.size() && points.size() < count; i += 2)
        points.emplace_back(values[i], values[i + 1]);
    return points;
}

} // namespace vesk::schema
