// The parts of the definition texts of the query, procedure and point-list attributes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::schema {

// "source::query#parameters#field": with only two pieces the second names both the single
// parameter and the result field.
struct QueryCall {
    std::u16string dataSource;
    std::u16string query;
    std::vector<std::u16string> parameters; // each a name with an optional ":" type
    std::u16string resultField;
    // The definition of the request: [source "::"] query ["#" parameters joined by ","].
    std::u16string RequestDefinition() const;
    // The attribute's definition: [source "::"] query "#" parameters joined by "," "#" field.
    std::u16string Definition() const;
};
QueryCall ParseQueryCall(std::u16string_view definition);
// The attribute a query parameter names: the text before its ":" type, when the
// type follows the first character.
std::u16string ParameterName(std::u16string_view parameter);

// "set::procedure#parameter#parameter...": without "::" the whole first piece is the procedure.
struct ProcedureCall {
    std::u16string setName;
    std::u16string procedure;
    std::vector<std::u16string> parameters;
    // [set "::"] procedure, then "#" before each parameter.
    std::u16string Definition() const;
};
ProcedureCall ParseProcedureCall(std::u16string_view definition);

// "request#X field#Y field#sequence field#key fields": the rows of a link's points.
struct PointListRows {
    std::u16string request;
    std::u16string xField;
    std::u16string yField;
    std::u16string sequenceField;
    std::vector<std::u16string> keyFields;
};
// None when the definition has fewer than five pieces.
std::optional<PointListRows> ParsePointListRows(std::u16string_view definition);

// "field,type", the type X (cvXCoordinate), Y (cvYCoordinate) or PTS (cvPointsCoordinates) in
// any case.
enum class GeometryPart { X = 0, Y = 1, Points = 2 };
struct GeometryCall {
    std::u16string field;
    GeometryPart part = GeometryPart::X;
};
// None, with why set to the trace text, when the definition is unusable.
std::optional<GeometryCall> ParseGeometryCall(std::u16string_view definition, std::u16string* why);
// field "," and the part's constant name.
std::u16string GeometryDefinition(const GeometryCall& call);

} // namespace vesk::schema
