// The scanner of clear-text CGM files: a cursor over the whole text with the token rules of the
// format (keywords without case, underscores or dollar signs; numbers; quoted strings; comments
// between percent signs; separators). Keywords are at most kCgmTokenLimit units long, numbers at
// most kCgmNumberLimit (room for any double the writer writes in fixed notation, so a saved file
// always reads back); a string may be as long as the file, since texts are saved whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

inline constexpr std::size_t kCgmTokenLimit = 200;
inline constexpr std::size_t kCgmNumberLimit = 400;

struct CgmScan {
    std::u16string text;
    std::size_t pos = 0;
    // Set by the first error; every later call then fails.
    bool failed = false;
    std::size_t errorPos = 0;
};

// Marks the scan failed at the current position (the first failure stays).
bool CgmFail(CgmScan& s);

// Skips whitespace and comments; an unterminated comment fails.
void CgmSkipBlanks(CgmScan& s);
// At least one whitespace unit at the cursor, then any blanks.
bool CgmRequireBlank(CgmScan& s);
// The keyword at the cursor, upper-cased without underscores and dollar signs; empty when none.
std::u16string CgmKeyword(CgmScan& s);
// A separator between two parameters: blanks, a comma, or a comma with blanks round it. Blanks
// before a terminator, a closing parenthesis or the end are no separator; nothing is consumed
// then.
bool CgmSeparator(CgmScan& s);
// The terminator ";" or "/" after optional blanks, and the blanks after it.
bool CgmTerminator(CgmScan& s);

// Numbers: an integer has no decimal point; a number may have one. Parameters the format
// gives as reals are read as numbers.
bool CgmInteger(CgmScan& s, int& value);
bool CgmNumber(CgmScan& s, double& value);
bool CgmStartsNumber(const CgmScan& s);

// A string between single or double quotes, without them.
bool CgmString(CgmScan& s, std::u16string& value);
bool CgmStartsString(const CgmScan& s);

// The unit at the cursor, 0 at the end.
char16_t CgmPeek(const CgmScan& s);

// The 1-based line of a position, and the text of the token there (for messages).
int CgmLineAt(const CgmScan& s, std::size_t pos);
std::u16string CgmTokenAt(const CgmScan& s, std::size_t pos);

} // namespace vesk
