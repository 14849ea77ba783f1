// The queries of element types and attributes against their data sources: the connection a
// source holds, the one statement a query text stands for, its parameters and its fields.
// Nothing here runs a statement that changes data: fields come from preparing the statement,
// and values are always bound to the markers, never pasted into the text.
#pragma once

#include "cvo/collections.h"
#include "platform/data/connection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::designer::fields {

// The data source kinds.
inline constexpr std::int32_t kDatabaseFile = 0;
inline constexpr std::int32_t kOdbcDirect = 1;
inline constexpr std::int32_t kLinkWithParameters = 2;
inline constexpr std::int32_t kLinkWithoutParameters = 3;

// A parameter of a query: the attribute (or, for a preview, the test value) that feeds its
// marker, and whether the value is text.
struct QueryParameter {
    std::u16string name;
    bool textual = true;
    bool operator==(const QueryParameter&) const = default;
};

std::vector<QueryParameter> ReadParameters(cvo::ICvParameters* parameters);
// A new collection of the object model holding the parameters in order.
com::Ptr<cvo::ICvParameters> MakeParameters(const std::vector<QueryParameter>& parameters);

// The source's kind; -1 for none.
std::int32_t SourceKind(cvo::ICvDataSource* source);
// The open connection a source holds; nullptr for none, for kind 1 (which the designer reads
// nothing from) and for a source whose connection did not open.
std::shared_ptr<data::Connection> ConnectionOf(cvo::ICvDataSource* source);

// The object a data source is given its connection with (AddDataSource, Change).
com::Ptr<com::IUnknown> MakeConnectionObject(std::shared_ptr<data::Connection> connection);

// Whether the text is SQL (it starts with SELECT, ignoring case and blanks around it) rather
// than the name of a table, view or stored query; "SELECT" must end a word there.
bool IsSqlText(std::u16string_view query);

// The statement a query text runs: SQL as it stands; a name reads every row of the table or
// view of that name (matched ignoring case; a table first), quoted as an identifier. A name
// that is neither is an Error naming it.
std::string StatementOf(data::Connection& db, std::u16string_view query);

// How many markers the query takes, as the database counts them (a "?" inside a literal is
// none): 0 without a source, for kind 1 and for an empty text; -1 when it cannot be told (a
// name that is no table or view, a text the database does not accept or that reads nothing).
int CountQueryParameters(std::u16string_view query, cvo::ICvDataSource* source);

// The names of the fields the query returns, in order, from preparing it: nothing runs. Empty
// without a source, for kind 1 and for an empty text. A statement that is not a single read, or
// that the database refuses, is an Error.
std::vector<std::u16string> DataSourceFields(std::u16string_view query, cvo::ICvDataSource* source);

// The values bound to the markers, one a parameter in order: a textual one as its text, any
// other as the whole number it starts with (rounded half to even; 0 when it starts with none).
// Fewer values than markers is an Error: a marker never gets a value made up for it.
std::vector<data::OwnedValue> BindValues(const std::vector<QueryParameter>& parameters,
                                         int markers);

} // namespace vesk::designer::fields
