/*
 * Reads, writes and describes the text of one attribute for one evaluated object, choosing the
 * route by the attribute's kind: stored text, fields, a format, a query, a user procedure,
 * geometry or a list of points. Reading is recursive, because formats and query parameters name
 * other attributes that are evaluated through the same entry point; a counter per thread stops
 * endless chains. Writing goes to fields, to point rows, or through a writer function that finds
 * the new text in the attribute itself. A read that meets a missing definition, row or attribute
 * set gives empty text, so an empty result does not tell a failure from an empty value.
 */
#include "objectmodel/schema/attribute_values.h"

#include "data/query_definition.h"
#include "data/query_request.h"
#include "objectmodel/schema/attribute_definitions.h"
#include "objectmodel/schema/evaluate.h"
#include "objectmodel/schema/geometry_values.h"
#include "objectmodel/schema/late_bound.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/user_sets.h"
#include "platform/text/utf.h"
#include "session/trace.h"

#include <exception>

namespace vesk::schema {
namespace {

using objectmodel::QueryRequest;

// Formats and query parameters name other attributes; a chain this deep can only be a cycle.
constexpr int kMaxDepth = 64;
// Counted per thread, so evaluations running at once on different threads do not use up each
// other's allowance.
thread_local int depth = 0;

// Counts one level of AttributeValue for as long as it is in scope. The destructor takes the level
// back on early returns and exceptions too; a missed decrement would shorten the allowed chain for
// all later calls on the thread.
class DepthGuard {
  public:
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    // The 64th nested level still runs and the 65th is refused.
    bool TooDeep() const { return depth > kMaxDepth; }
};

const std::u16string& TextOf(const Attribute& attribute) {
    // Static, so that the returned reference stays valid for attributes that carry no text.
    static const std::u16string none;
    const auto* text = dynamic_cast<const TextAttribute*>(&attribute);
    return text ? text->Text() : none;
}

std::u16string QueryValue(const QueryCall& call, EvaluatedObject& object) {
    if (call.query.empty()) return {};
    std::vector<std::u16string> values;
    // Values are gathered in the order of the parameters, which is how they are matched to the
    // request. Only the name part is looked up here, while the request definition keeps each
    // parameter in full. Each lookup may itself run another query, and all of them finish before
    // this request is opened.
    for (const std::u16string& parameter : call.parameters)
        values.push_back(AttributeValueByName(object, ParameterName(parameter)));
    QueryRequest request(call.RequestDefinition(), nullptr);
    if (!call.parameters.empty()) request.SetParameterValues(values);
    std::u16string value;
    if (!request.Open()) return value;
    // Only the row the request stands on after opening is read; further rows are ignored, and no
    // rows give empty text.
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
    // A call without a set name uses the first set of the table. A named set is registered before
    // the lookup below asks for its object.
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

// Accepts ASCII letters, digits and "_", not starting with a digit. ReadDefinition pastes accepted
// names straight into query text, so widening this set changes what can end up in that query.
bool IsPlainName(std::u16string_view name) {
    if (name.empty() || (name[0] >= u'0' && name[0] <= u'9')) return false;
    for (char16_t c : name)
        if (!(c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
              (c >= u'A' && c <= u'Z')))
            return false;
    return true;
}

// A request naming a table is read through a query of the object's rows only, in sequence
// order, so that reading one link's points never walks every link's. Only plain names are put
// into that query; anything else is read from the table as it is.
std::u16string ReadDefinition(const PointListRows& rows) {
    const objectmodel::QueryDefinition request = objectmodel::ParseQueryDefinition(rows.request);
    // One name that is not plain, an empty key list or a request that already has parameters is
    // enough to leave the request as it stands. A request that is itself a query fails here too,
    // because its text contains spaces.
    bool plain = IsPlainName(request.query) && IsPlainName(rows.xField) &&
                 IsPlainName(rows.yField) && IsPlainName(rows.sequenceField) &&
                 !rows.keyFields.empty() && request.parameters.empty();
    for (const std::u16string& key : rows.keyFields)
        plain = plain && IsPlainName(key);
    if (!plain) return rows.request;
    std::vector<std::u16string> conditions;
    for (const std::u16string& key : rows.keyFields)
        conditions.push_back(key + u" = ?");
    // For table T, key K, coordinates X and Y and sequence S this builds "SELECT K, X, Y FROM T
    // WHERE K = ? ORDER BY S#K". The keys are selected as well because PointRows compares them on
    // every row, and the list after "#" names one parameter for each "?".
    std::u16string definition = request.source ? *request.source + u"::" : u"";
    definition += u"SELECT " + Join(rows.keyFields, u", ") + u", " + rows.xField + u", " +
                  rows.yField + u" FROM " + request.query + u" WHERE " +
                  Join(conditions, u" AND ") + u" ORDER BY " + rows.sequenceField + u"#" +
                  Join(rows.keyFields, u",");
    return definition;
}

// The object's point rows. A query with "?" markers gets the object's key values as parameters,
// one per key field; over a table, or a query without markers, rows of other objects are
// skipped.
class PointRows {
  public:
    // Writing uses the request as given, because SetPointList updates, deletes and adds rows
    // through it; only reading may switch to the narrower query.
    PointRows(const PointListRows& rows, const EvaluatedObject& object, bool forWriting)
        : rows_(rows), keys_(object.KeyValues(rows.keyFields.size())),
          definition_(forWriting ? rows.request : ReadDefinition(rows)),
          request_(definition_, &rows.keyFields) {
        // The query built by ReadDefinition contains markers, so it gets its key values here too.
        // They have to be set before Open.
        if (objectmodel::ParseQueryDefinition(definition_).query.find(u'?') == std::u16string::npos)
            return;
        request_.SetParameterValues(keys_);
    }
    bool Open() {
        if (!request_.Open()) return false;
        SkipOthers();
        return true;
    }
    bool AtEnd() { return request_.IsEOF(); }
    void Next() {
        request_.MoveNext();
        SkipOthers();
    }
    QueryRequest& Request() { return request_; }
    // Writes the object's key values into the key fields of a new row.
    bool WriteKeys() {
        // An object with fewer key values than there are key fields makes this false, although the
        // values it does have are still written.
        bool written = keys_.size() >= rows_.keyFields.size();
        // SetField stands first in the condition, so the remaining fields are still tried after
        // one fails.
        for (std::size_t i = 0; i < rows_.keyFields.size() && i < keys_.size(); ++i)
            written = request_.SetField(rows_.keyFields[i], keys_[i]) && written;
        return written;
    }

  private:
    // Keeps the rule that after Open and after each Next the cursor stands on one of the object's
    // own rows or at the end. SetPointList relies on it, since it overwrites or deletes whatever
    // row the cursor is on.
    void SkipOthers() {
        while (!request_.IsEOF() && !OwnRow())
            request_.MoveNext();
    }
    bool OwnRow() {
        // Keys are compared as text. A key field for which the object has no value never matches,
        // so such a row counts as foreign; with no key fields at all, every row counts as the
        // object's own.
        for (std::size_t i = 0; i < rows_.keyFields.size(); ++i)
            if (i >= keys_.size() || request_.GetFieldText(rows_.keyFields[i]) != keys_[i])
                return false;
        return true;
    }

    // Held by reference, so the parsed rows must outlive this object.
    const PointListRows& rows_;
    std::vector<std::u16string> keys_;
    // Must stay declared before request_: members are initialised in declaration order, and
    // request_ is built from this text.
    std::u16string definition_;
    QueryRequest request_;
};

// A request that does not open is formatted as a list of no points.
std::u16string PointListValue(const PointListRows& rows, EvaluatedObject& object) {
    PointRows request(rows, object, false);
    std::vector<std::pair<std::u16string, std::u16string>> points;
    if (request.Open()) {
        for (; !request.AtEnd(); request.Next())
            points.emplace_back(request.Request().GetFieldText(rows.xField),
                                request.Request().GetFieldText(rows.yField));
        request.Request().Close();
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
    // The chain stops at the first refused field, but Update below still runs, and the point then
    // counts as not written. Sequence numbers start at 1, so index 0 is stored as "1".
    const bool set = request.SetField(rows.xField, point.first) &&
                     request.SetField(rows.yField, point.second) &&
                     request.SetField(rows.sequenceField, Number(index + 1));
    return request.Update() && set;
}

// Fits the object's rows to the new points: existing rows are overwritten in the order the request
// returns them, surplus rows are deleted and missing ones added. Three rows and five points give
// three updates and two additions; three rows and two points give two updates and one deletion. A
// row that fails does not stop the others, it only makes the result false.
bool SetPointList(const PointListRows& rows, EvaluatedObject& object, std::u16string_view value) {
    // A count larger than the coordinates given stops at the last complete pair.
    const auto points = ParsePointList(value);
    PointRows request(rows, object, true);
    if (!request.Open()) return false;
    QueryRequest& cursor = request.Request();
    bool written = true;
    // Shared by both loops, so the second one starts at the first point that found no existing
    // row.
    std::size_t i = 0;
    for (; !request.AtEnd(); ++i, request.Next()) {
        if (i < points.size()) {
            written = WritePoint(cursor, rows, points[i], i) && written;
        } else {
            cursor.Delete();
        }
    }
    for (; i < points.size(); ++i) {
        cursor.AddNew();
        // The keys go in before the coordinates because WritePoint ends with Update, which
        // completes the row. Without them the new row would not be recognised as the object's own
        // on the next read.
        written = request.WriteKeys() && written;
        written = WritePoint(cursor, rows, points[i], i) && written;
    }
    cursor.Close();
    return written;
}

enum class FunctionClass { GetField, SetField, Identity, LastValue, Query, Procedure, Geometry };

// Names are matched exactly, case included. An unknown name counts as Identity, so running it
// gives back its arguments unchanged.
FunctionClass ClassOf(const AttributeFunction& function) {
    static constexpr std::pair<std::u16string_view, FunctionClass> kClasses[] = {
        {u"CVGAttributeFunctionGetField", FunctionClass::GetField},
        {u"CVGAttributeFunctionSetField", FunctionClass::SetField},
        {u"CVGAttributeFunctionIdentity", FunctionClass::Identity},
        {u"CVGAttributeFunctionLastValue", FunctionClass::LastValue},
        {u"CVGAttributeFunctionExecuteQuery", FunctionClass::Query},
        {u"CVGAttributeFunctionExecuteFunction", FunctionClass::Procedure},
        {u"CVGAttributeFunctionGetGeometry", FunctionClass::Geometry},
    };
    for (const auto& [name, kind] : kClasses)
        if (name == function.className) return kind;
    return FunctionClass::Identity;
}

std::u16string FieldValues(std::u16string_view fieldNames, EvaluatedObject& object) {
    std::vector<std::u16string> values;
    // A field without a value adds an empty part, which keeps positions fixed: fields "A,B" with
    // only A set to 1 give "1-".
    for (const std::u16string& field : SplitAt(fieldNames, u','))
        values.push_back(object.FieldText(field).value_or(u""));
    return Join(values, u"-");
}

// A function's result for the object; written is set by the field writer to the write's result.
std::u16string RunFunction(const AttributeFunction& function, const ByFunctionAttribute& attribute,
                           EvaluatedObject& object, bool* written = nullptr) {
    switch (ClassOf(function)) {
    case FunctionClass::GetField:
        return FieldValues(function.arguments, object);
    case FunctionClass::SetField: {
        // The reverse of FieldValues: the arguments "A,B" and the text "1-2" pass the fields A and
        // B with the values 1 and 2. The values come from the attribute's own text, so the caller
        // has to store it first.
        const bool ok =
            object.WriteFields(SplitAt(function.arguments, u','), SplitAt(attribute.Text(), u'-'));
        if (written) *written = ok;
        return {};
    }
    case FunctionClass::Identity:
        return function.arguments;
    // The text last kept in the attribute, which SetByFunction replaces on a successful write.
    case FunctionClass::LastValue:
        return attribute.Text();
    case FunctionClass::Query:
        return QueryValue(ParseQueryCall(function.arguments), object);
    case FunctionClass::Procedure:
        return ProcedureValue(ParseProcedureCall(function.arguments), object, attribute);
    case FunctionClass::Geometry:
        return GeometryValue(function.arguments, object);
    }
    return {};
}

bool SetByFunction(ByFunctionAttribute& attribute, EvaluatedObject& object,
                   std::u16string_view value) {
    if (!attribute.Writer()) return false;
    // The new text goes into the attribute before the writer runs, because that is where a field
    // writer, a last-value writer and a user procedure can find it. The previous text is kept so
    // that a refused write leaves the attribute as it was.
    std::u16string previous = attribute.Text();
    attribute.SetText(std::u16string(value));
    bool written = false;
    const std::u16string result = RunFunction(*attribute.Writer(), attribute, object, &written);
    // A field write answers whether the fields took the value; other writers answer the value.
    if (ClassOf(*attribute.Writer()) != FunctionClass::SetField)
        written = EqualsNoCase(result, value);
    if (written) return true;
    attribute.SetText(std::move(previous));
    return false;
}

} // namespace

std::u16string AttributeValue(const Attribute& attribute, EvaluatedObject& object) {
    DepthGuard guard;
    // Breaks a cycle such as two formats naming each other: the innermost call gives empty text,
    // and the outer ones finish with that.
    if (guard.TooDeep()) return {};
    switch (attribute.Kind()) {
    case AttributeKind::Constant:
    case AttributeKind::Field:
        return EvaluateAttribute(
            attribute, [&](std::u16string_view field) { return object.FieldText(field); });
    case AttributeKind::ByFunctions: {
        const auto& byFunction = static_cast<const ByFunctionAttribute&>(attribute);
        return byFunction.Reader() ? RunFunction(*byFunction.Reader(), byFunction, object)
                                   : std::u16string();
    }
    case AttributeKind::Formatted:
        // Each attribute the format uses is evaluated for the same object, one level deeper in the
        // guard.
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

// An unknown name gives the same empty text as an attribute without a value.
std::u16string AttributeValueByName(EvaluatedObject& object, std::u16string_view name) {
    const Attribute* attribute = object.Type().FindAttribute(name, true);
    return attribute ? AttributeValue(*attribute, object) : std::u16string();
}

// Tells whether the value was taken. Kinds without a case of their own, such as constants and
// queries, refuse every write.
bool SetAttributeValue(Attribute& attribute, EvaluatedObject& object, std::u16string_view value) {
    switch (attribute.Kind()) {
    case AttributeKind::ByFunctions:
        return SetByFunction(static_cast<ByFunctionAttribute&>(attribute), object, value);
    case AttributeKind::Field:
        // Fields are separated by "," and values by "-", as for a SetField function.
        return object.WriteFields(SplitAt(TextOf(attribute), u','), SplitAt(value, u'-'));
    case AttributeKind::Formatted:
        return true;
    case AttributeKind::ListPoints:
        if (const auto rows = ParsePointListRows(TextOf(attribute))) {
            // A request whose rows cannot be written (a query, not a table) refuses the write.
            try {
                // An exception is traced and becomes false, so callers see it as an ordinary
                // refused write.
                return SetPointList(*rows, object, value);
            } catch (const std::exception& e) {
                objectmodel::Trace(objectmodel::kTraceError,
                                   u"Failed to write points : " + text::FromUtf8(e.what()));
            }
        }
        return false;
    default:
        return false;
    }
}

// For the kinds that store a definition this returns the definition itself without evaluating it.
// Attributes made of functions run their describer instead, and the remaining kinds have no
// description.
std::u16string DescribeAttribute(const Attribute& attribute, EvaluatedObject& object) {
    switch (attribute.Kind()) {
    case AttributeKind::Constant:
    case AttributeKind::Field:
    case AttributeKind::Query:
    case AttributeKind::Function:
        return TextOf(attribute);
    case AttributeKind::ByFunctions: {
        const auto& byFunction = static_cast<const ByFunctionAttribute&>(attribute);
        return byFunction.Describer() ? RunFunction(*byFunction.Describer(), byFunction, object)
                                      : std::u16string();
    }
    default:
        return {};
    }
}

} // namespace vesk::schema
