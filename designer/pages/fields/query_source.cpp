/*
 * Connects query texts to the data sources of the object model. A connection is wrapped in a
 * ConnectionObject, handed to a source, and unwrapped again by ConnectionOf. StatementOf turns a
 * query text into SQL, which Describe then checks for its fields and ParameterCount for its
 * markers. BindValues makes the values for those markers from the parameters. Failed model calls
 * surface as CallError and query problems as data::Error, except in CountQueryParameters, which
 * answers -1 instead.
 */
#include "designer/fields/query_source.h"

// The connection object a data source holds is declared with the object model's data sources.
#include "data/data_source_object.h"

#include "designer/fields/model_calls.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vesk::designer::fields {
namespace {

// Only the space character is removed; tabs and line breaks stay part of the text.
std::u16string_view Trimmed(std::u16string_view s) {
    while (!s.empty() && s.front() == u' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == u' ')
        s.remove_suffix(1);
    return s;
}

// The number a text starts with, read in the C locale; nothing when it starts with none.
std::optional<double> LeadingNumber(const std::string& text) {
    // from_chars skips no blanks and accepts no plus sign, so both are passed over here. It stops
    // at the first character that does not fit: "12 rue" gives 12 and "+7" gives 7. "abc", "inf"
    // and an out-of-range "1e999" give nothing.
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (end == first || ec != std::errc() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Shares ownership of the connection, so it stays open to use for as long as a data source holds
// this object. ConnectionOf asks for the ICvDataConnection interface to get it back.
class ConnectionObject final
    : public com::Object<ConnectionObject, objectmodel::ICvDataConnection> {
  public:
    explicit ConnectionObject(std::shared_ptr<data::Connection> c) : connection_(std::move(c)) {}
    std::shared_ptr<data::Connection> Connection() override { return connection_; }

  private:
    std::shared_ptr<data::Connection> connection_;
};

} // namespace

com::Ptr<com::IUnknown> MakeConnectionObject(std::shared_ptr<data::Connection> connection) {
    auto object = com::Make<ConnectionObject>(std::move(connection));
    return object.As<com::IUnknown>();
}

std::vector<QueryParameter> ReadParameters(cvo::ICvParameters* parameters) {
    std::vector<QueryParameter> out;
    if (parameters == nullptr) return out;
    std::int32_t count = 0;
    Check(parameters->Count(&count), "Count");
    // The collection counts from 1. An empty item is skipped, so the result can be shorter than
    // count.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvParameter> p;
        Check(parameters->GetItem(i, p.Put()), "Item");
        if (!p) continue;
        QueryParameter q;
        Check(p->GetName(&q.name), "Name");
        cvo::VariantBool textual = 0;
        Check(p->GetTextual(&textual), "Textual");
        q.textual = textual != 0;
        out.push_back(std::move(q));
    }
    return out;
}

com::Ptr<cvo::ICvParameters> MakeParameters(const std::vector<QueryParameter>& parameters) {
    auto out = com::Create<cvo::ICvParameters>(u"CVO.CvParameters");
    if (!out) throw CallError("CvParameters cannot be made");
    for (const QueryParameter& q : parameters) {
        auto p = com::Create<cvo::ICvParameter>(u"CVO.CvParameter");
        if (!p) throw CallError("CvParameter cannot be made");
        Check(p->PutName(q.name), "Name");
        // True is -1 in a COM boolean, not 1; ReadParameters accepts any nonzero value.
        Check(p->PutTextual(q.textual ? -1 : 0), "Textual");
        Check(out->Add(p.Get()), "Add");
    }
    return out;
}

std::int32_t SourceKind(cvo::ICvDataSource* source) {
    if (source == nullptr) return -1;
    std::int32_t kind = -1;
    Check(source->GetType(&kind), "Type");
    return kind;
}

std::shared_ptr<data::Connection> ConnectionOf(cvo::ICvDataSource* source) {
    // The kind is tested before GetObject, so a source of kind 1 is not asked for its object. A
    // null source has kind -1 and leaves here too, before source is dereferenced.
    const std::int32_t kind = SourceKind(source);
    if (kind != kDatabaseFile && kind != kLinkWithParameters && kind != kLinkWithoutParameters)
        return nullptr;
    com::Ptr<com::IUnknown> object;
    if (com::Failed(source->GetObject(object.Put())) || !object) {
        // A source whose connection did not open has none to give.
        com::TakeErrorInfo();
        return nullptr;
    }
    // An object that does not offer this interface was not made by MakeConnectionObject and counts
    // as no connection.
    auto connection = object.As<objectmodel::ICvDataConnection>();
    return connection ? connection->Connection() : nullptr;
}

bool IsSqlText(std::u16string_view query) {
    const std::u16string_view t = Trimmed(query);
    if (t.size() < 6) return false;
    constexpr std::u16string_view kSelect = u"SELECT";
    for (std::size_t i = 0; i < kSelect.size(); ++i) {
        char16_t c = t[i];
        // Only ASCII letters are folded, which is enough to compare with SELECT and does not
        // depend on the locale.
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        if (c != kSelect[i]) return false;
    }
    // A table named "Selections" is a name, not SQL.
    if (t.size() == kSelect.size()) return true;
    // A letter, digit, underscore or non-ASCII character continues the word: "SELECT*" and "select
    // 1" are SQL, while "Select_2" is a name.
    const char16_t next = t[kSelect.size()];
    return !(next == u'_' || (next >= u'0' && next <= u'9') || (next >= u'a' && next <= u'z') ||
             (next >= u'A' && next <= u'Z') || next > 0x7F);
}

std::string StatementOf(data::Connection& db, std::u16string_view query) {
    if (IsSqlText(query)) return text::ToUtf8(query);
    const std::string name = text::ToUtf8(Trimmed(query));
    // The name as the database spells it is what gets quoted, not the typed one, since a quoted
    // identifier may be matched by exact case. Tables are searched first, so a table hides a
    // stored query of the same name.
    std::optional<std::string> found = db.FindTable(name);
    if (!found) found = db.FindStoredQuery(name);
    if (!found) throw data::Error("no table or stored query is named " + name);
    return "SELECT * FROM " + data::QuoteIdentifier(*found);
}

int CountQueryParameters(std::u16string_view query, cvo::ICvDataSource* source) {
    // Callers get -1 for every failure, whether the model, the lookup of the name or the database
    // raised it.
    try {
        if (Trimmed(query).empty()) return 0;
        const auto db = ConnectionOf(source);
        if (!db) return SourceKind(source) == kOdbcDirect || source == nullptr ? 0 : -1;
        // The database checks the text (prepared only, nothing runs) before it is counted.
        const std::string sql = StatementOf(*db, query);
        // Called only for the exception it raises on a text the database refuses; the fields it
        // returns are dropped.
        db->Describe(sql);
        return db->ParameterCount(sql);
    } catch (const std::exception&) {
        return -1;
    }
}

std::vector<std::u16string> DataSourceFields(std::u16string_view query,
                                             cvo::ICvDataSource* source) {
    std::vector<std::u16string> names;
    if (Trimmed(query).empty()) return names;
    const auto db = ConnectionOf(source);
    // A missing connection is an error only when the source should have had one; no source, or
    // kind 1, simply has no fields.
    if (!db) {
        if (source == nullptr || SourceKind(source) == kOdbcDirect) return names;
        throw data::Error("the data source is not connected");
    }
    for (const data::Column& c : db->Describe(StatementOf(*db, query)))
        names.push_back(text::FromUtf8(c.name));
    return names;
}

std::vector<data::OwnedValue> BindValues(const std::vector<QueryParameter>& parameters,
                                         int markers) {
    // A negative count is taken as 0. Parameters beyond the number of markers are ignored, so
    // three parameters for two markers bind the first two.
    const auto wanted = static_cast<std::size_t>(std::max(markers, 0));
    if (parameters.size() < wanted)
        throw data::Error("the query takes " + std::to_string(wanted) + " parameter values, " +
                          std::to_string(parameters.size()) + " given");
    std::vector<data::OwnedValue> values;
    for (std::size_t i = 0; i < wanted; ++i) {
        const QueryParameter& p = parameters[i];
        const std::string text = text::ToUtf8(p.name);
        if (p.textual) {
            values.push_back(data::OwnedValue::Text(text));
            continue;
        }
        const std::optional<double> number = LeadingNumber(text);
        data::OwnedValue v;
        // Rounded half to even (the default rounding mode); 64 bits wide, so a large id
        // keeps its value.
        const double whole = number ? std::nearbyint(*number) : 0;
        // The limit lies just under 2^63 (about 9.223e18), so the cast to 64 bits cannot overflow;
        // larger numbers are bound as reals. "2.5" binds 2, "3.5" binds 4, "abc" binds 0 and
        // "1e19" binds the real 1e19.
        if (std::fabs(whole) < 9.2e18) {
            v.kind = data::ValueKind::Int;
            v.i = static_cast<std::int64_t>(whole);
        } else {
            v.kind = data::ValueKind::Real;
            v.r = whole;
        }
        values.push_back(std::move(v));
    }
    return values;
}

} // namespace vesk::designer::fields
