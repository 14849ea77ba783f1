// The query text as the query editor reads it: joined to one line, and the table it reads from.
#pragma once

#include <string>
#include <string_view>

namespace vesk::designer::query {

// Each line break (CR LF, a lone CR or a lone LF) becomes one blank.
std::u16string JoinQueryLines(std::u16string_view text);

// The table a query text reads from: for a SELECT with " FROM ", the upper-cased text after the
// first " FROM " up to the first " WHERE " or "," after it, whichever comes first (or to the end),
// without blanks around it and without identifier quotes; any other text is the name itself,
// without blanks around it.
std::u16string TableNameOfQuery(std::u16string_view text);

// The query that reads every row of a catalogue entry, the name quoted as an identifier.
std::u16string AllRecordsQuery(std::u16string_view table);

} // namespace vesk::designer::query
