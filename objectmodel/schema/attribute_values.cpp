#include "objectmodel/schema/attribute_values.h"

#include "data/query_request.h"
#include "objectmodel/schema/attribute_definitions.h"
#include "objectmodel/schema/evaluate.h"
#include "objectmodel/schema/geometry_values.h"
#include "objectmodel/schema/late_bound.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/user_sets.h"
#include "session/trace.h"

namespace vesk::schema {
namespace {

using objectmodel::QueryRequest;

// Formats and query parameters name other attributes; a chain this deep can only be a cycle.
constexpr int kMaxDepth = 64;
thread_local int depth = 0;

class DepthGuard {
  public:
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    bool TooDeep() const { return depth > kMaxDepth; }
};

const std::u16string& TextOf(const Attribute& attribute) {
    static const std::u16string none;
    const auto* text = dynamic_cast<const TextAttribute*>(&attribute);
    return text ? text->Text() : none;
}

std::u16string QueryValue(const QueryCall& call, EvaluatedObject& object) {
    if (call.query.empty()) return {};
    std::vector<std::u16string> values;
    for (const std::u16string& spec : call.parameters)
        values.push_back(AttributeValueByName(object, ParameterName(spec)));
    QueryRequest request(call.RequestDefinition(), nullptr);
    if (!call.parameters.empty()) request.SetParameters(Join(values, u"#"));
    std::u16string value;
    if (!request.Open()) return value;
    if (!call.resultField.empty() && !request.IsEOF())
        value = request.GetFieldText(call.resultField);
    request.Close();
    return value;
}

std::u16string ProcedureValue(const ProcedureCall& call, EvaluatedObject& object,
                              const Attribute& attribute) {
    if (call.procedure.empty()) return {};
    UserSetTable& sets = UserSetTable::AttributeSets();
    std::u16string setName = call.setName;
    if (setName.empty()) {
        setName = sets.FirstName();
    } else {
        sets.RegisterName(setName);
    }
    const com::Ptr<com::IDispatch> set = setName.empty() ? nullptr : sets.Object(setName);
    if (!set) {
        objectmodel::Trace(objectmodel::kTraceCallFailure, u"Unknown userAttributes " + setName);
        return {};
    }
    return InvokeUserProcedure(*set, call.procedure, call.parameters, &object, &attribute);
}

// Parameters of a point-list request: the object's key values, one per key field.
std::u16string KeyParameters(const PointListRows& rows, const EvaluatedObject& object) {
    if (rows.keyFields.size() < 2) return object.Name();
    return Join(SplitAt(object.Name(), u'-'), u"#");
}

std::u16string PointListValue(const PointListRows& rows, EvaluatedObject& object) {
    QueryRequest request(rows.request, &rows.keyFields);
    request.SetParameters(KeyParameters(rows, object));
    std::vector<std::pair<std::u16string, std::u16string>> points;
    if (request.Open()) {
        for (; !request.IsEOF(); request.MoveNext())
            points.emplace_back(request.GetFieldText(rows.xField),
                                request.GetFieldText(rows.yField));
        request.Close();
    }
    return FormatPointList(points);
}

std::u16string Number(std::size_t n) {
    std::u16string text;
    for (char c : std::to_string(n))
        text.push_back(static_cast<char16_t>(c));
    return text;
}

bool WritePoint(QueryRequest& request, const PointListRows& rows,
                const std::pair<std::u16string, std::u16string>& point, std::size_t index) {
    return request.SetField(rows.xField, point.first) &&
           request.SetField(rows.yField, point.second) &&
           request.SetField(rows.sequenceField, Number(index + 1)) && request.Update();
}

bool SetPointList(const PointListRows& rows, EvaluatedObject& object, std::u16string_view value) {
    // A count larger than the coordinates given stops at the last complete pair.
    const auto points = ParsePointList(value);
    QueryRequest request(rows.request, &rows.keyFields);
    request.SetParameters(KeyParameters(rows, object));
    if (!request.Open()) return false;
    bool written = true;
    std::size_t i = 0;
    for (; !request.IsEOF(); ++i) {
        if (i < points.size()) {
            written = WritePoint(request, rows, points[i], i) && written;
            request.MoveNext();
        } else {
            request.Delete();
            request.MoveNext();
        }
    }
    for (; i < points.size(); ++i) {
        request.AddNew();
        written = request.SetFields(rows.keyFields, object.Name()) && written;
        written = WritePoint(request, rows, points[i], i) && written;
    }
    request.Close();
    return written;
}

} // namespace

std::u16string AttributeValue(const Attribute& attribute, EvaluatedObject& object) {
    DepthGuard guard;
    if (guard.TooDeep()) return {};
    switch (attribute.Kind()) {
    case AttributeKind::Constant:
    case AttributeKind::Field:
        return EvaluateAttribute(
            attribute, [&](std::u16string_view field) { return object.FieldText(field); });
    case AttributeKind::Formatted:
        return static_cast<const FormattedAttribute&>(attribute).Value(
            [&](const Attribute& used) { return AttributeValue(used, object); });
    case AttributeKind::Query:
        return QueryValue(ParseQueryCall(TextOf(attribute)), object);
    case AttributeKind::Function:
        return ProcedureValue(ParseProcedureCall(TextOf(attribute)), object, attribute);
    case AttributeKind::Geometry:
        return GeometryValue(TextOf(attribute), object);
    case AttributeKind::ListPoints:
        if (const auto rows = ParsePointListRows(TextOf(attribute))) {
            return PointListValue(*rows, object);
        }
        return {};
    default:
        return {};
    }
}

std::u16string AttributeValueByName(EvaluatedObject& object, std::u16string_view name) {
    const Attribute* attribute = object.Type().FindAttribute(name, true);
    return attribute ? AttributeValue(*attribute, object) : std::u16string();
}

bool SetAttributeValue(const Attribute& attribute, EvaluatedObject& object,
                       std::u16string_view value) {
    switch (attribute.Kind()) {
    case AttributeKind::Field:
        return object.WriteFields(SplitAt(TextOf(attribute), u','), SplitAt(value, u'-'));
    case AttributeKind::Formatted:
        return true;
    case AttributeKind::ListPoints:
        if (const auto rows = ParsePointListRows(TextOf(attribute))) {
            return SetPointList(*rows, object, value);
        }
        return false;
    default:
        return false;
    }
}

} // namespace vesk::schema
