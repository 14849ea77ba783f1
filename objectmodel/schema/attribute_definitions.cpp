/*
 * Converts between the stored text of attribute definitions and small structs, in which "#"
 * separates pieces, the first "::" separates a source or set from a name, and "," separates list
 * items. The query and procedure halves are pairs, so text written by a Definition method is meant
 * to be read back by the matching parser. Those two parsers accept any text and leave missing
 * parts empty, while the point-list and geometry parsers answer nullopt for text with too few
 * parts. Nothing here keeps state between calls.
 */
#include "objectmodel/schema/attribute_definitions.h"

#include "objectmodel/schema/model_text.h"

#include <array>
#include <tuple>

namespace vesk::schema {
namespace {

// Every piece, empty ones included; an empty text is one empty piece.
std::vector<std::u16string> Pieces(std::u16string_view text, char16_t separator,
                                   std::size_t maxPieces = 0) {
    std::vector<std::u16string> pieces;
    std::size_t start = 0;
    for (;;) {
        // The last allowed piece takes the rest of the text, separators included: "p#a#b" with a
        // limit of 2 gives "p" and "a#b". A limit of 0 means no limit.
        const std::size_t at = maxPieces != 0 && pieces.size() + 1 == maxPieces
                                   ? std::u16string_view::npos
                                   : text.find(separator, start);
        // When no separator is left, at is npos and the length reaches past the end, so substr
        // cuts it to the rest of the text.
        pieces.emplace_back(text.substr(start, at - start));
        if (at == std::u16string_view::npos) return pieces;
        start = at + 1;
    }
}

// A name holding "::" keeps an empty prefix, so that it reads back as the same name.
std::u16string Qualified(const std::u16string& prefix, const std::u16string& name) {
    // With no prefix, "a::b" is written as "::a::b", which SourceAndName splits into an empty
    // prefix and "a::b"; written bare, it would come back as prefix "a" and name "b".
    if (prefix.empty() && name.find(u"::") == std::u16string::npos) return name;
    return prefix + u"::" + name;
}

// Splits at the first "::" only.
std::pair<std::u16string, std::u16string> SourceAndName(std::u16string_view text) {
    const std::size_t at = text.find(u"::");
    if (at == std::u16string_view::npos) return {u"", std::u16string(text)};
    return {std::u16string(text.substr(0, at)), std::u16string(text.substr(at + 2))};
}

struct PartName {
    GeometryPart part;
    std::u16string_view shortName;
    std::u16string_view constant;
};
// Parsing accepts either spelling without regard to case; GeometryDefinition writes the constant.
constexpr std::array kPartNames{
    PartName{GeometryPart::X, u"X", u"cvXCoordinate"},
    PartName{GeometryPart::Y, u"Y", u"cvYCoordinate"},
    PartName{GeometryPart::Points, u"PTS", u"cvPointsCoordinates"},
};

} // namespace

std::u16string QueryCall::RequestDefinition() const {
    std::u16string definition = Qualified(dataSource, query);
    if (!parameters.empty()) definition.append(u"#").append(Join(parameters, u","));
    return definition;
}

std::u16string QueryCall::Definition() const {
    // Both "#" are written even when there are no parameters, so "q##f" keeps the result field in
    // third place, where ParseQueryCall looks for it.
    return Qualified(dataSource, query) + u"#" + Join(parameters, u",") + u"#" + resultField;
}

QueryCall ParseQueryCall(std::u16string_view definition) {
    QueryCall call;
    const std::vector<std::u16string> pieces = Pieces(definition, u'#');
    std::tie(call.dataSource, call.query) = SourceAndName(pieces[0]);
    if (pieces.size() >= 2) {
        // A second piece with no third serves as both result field and parameter list: "q#a" gives
        // the field "a" and the parameter "a". A third piece replaces the field only.
        call.resultField = pieces[1];
        call.parameters = SplitAt(pieces[1], u',');
    }
    if (pieces.size() >= 3) call.resultField = pieces[2];
    return call;
}

std::u16string ParameterName(std::u16string_view parameter) {
    // The search starts at index 1, so a leading colon stays in the name. A ":T" wins over an
    // earlier plain colon: "a:b:T1" gives "a:b", while "a:b" gives "a".
    std::size_t at = parameter.find(u":T", 1);
    if (at == std::u16string_view::npos) at = parameter.find(u':', 1);
    return std::u16string(parameter.substr(0, at));
}

std::u16string ProcedureCall::Definition() const {
    std::u16string definition = Qualified(setName, procedure);
    for (const std::u16string& parameter : parameters)
        definition.append(u"#").append(parameter);
    return definition;
}

ProcedureCall ParseProcedureCall(std::u16string_view definition) {
    ProcedureCall call;
    // Cutting once first tells "p", which has no parameters, from "p#", which has one empty
    // parameter.
    const std::vector<std::u16string> pieces = Pieces(definition, u'#', 2);
    std::tie(call.setName, call.procedure) = SourceAndName(pieces[0]);
    if (pieces.size() == 2) call.parameters = Pieces(pieces[1], u'#');
    return call;
}

std::optional<PointListRows> ParsePointListRows(std::u16string_view definition) {
    const std::vector<std::u16string> pieces = Pieces(definition, u'#');
    if (pieces.size() < 5) return std::nullopt;
    return PointListRows{pieces[0], pieces[1], pieces[2], pieces[3], SplitAt(pieces[4], u',')};
}

std::optional<GeometryCall> ParseGeometryCall(std::u16string_view definition, std::u16string* why) {
    const std::vector<std::u16string> parts = SplitAt(definition, u',');
    // Parts after the second are ignored, and why is written only on failure.
    if (parts.size() < 2) {
        if (why)
            *why = u"CVGAttributeFunctionGetGeometry : Invalid number of arguments " +
                   std::u16string(definition);
        return std::nullopt;
    }
    for (const PartName& name : kPartNames)
        if (EqualsNoCase(parts[1], name.shortName) || EqualsNoCase(parts[1], name.constant))
            return GeometryCall{parts[0], name.part};
    if (why)
        *why = u"CVGAttributeFunctionGetGeometry : Invalid arguments " + std::u16string(definition);
    return std::nullopt;
}

std::u16string GeometryDefinition(const GeometryCall& call) {
    for (const PartName& name : kPartNames)
        if (name.part == call.part) return call.field + u"," + std::u16string(name.constant);
    return call.field;
}

} // namespace vesk::schema
