/*
 * Joins the raw lines of a UnicodeFile into logical lines and reports read errors through the
 * shared FileReadState and the trace.
 */
#include "session/session_lines.h"

#include "platform/text/format.h"
#include "platform/text/path.h"
#include "session/split.h"
#include "session/trace.h"
#include "session/unicode_file.h"

namespace vesk::objectmodel {
namespace {

void EmptyWhenNull(std::u16string& text) {
    if (text::EqualIgnoringCase(text, u"NULL")) text.clear();
}

} // namespace

bool ReadLogicalLine(UnicodeFile& file, FileReadState& state, std::u16string& out, bool required) {
    out.clear();
    for (std::u16string raw; file.ReadString(raw);) {
        ++state.lineNumber;
        std::u16string_view line = raw;
        if (const std::size_t comment = line.find(u"//"); comment != line.npos)
            line = line.substr(0, comment);
        line = TrimBlanks(line);
        if (line.ends_with(u'\\')) {
            out.append(line.substr(0, line.size() - 1));
            continue;
        }
        out.append(line);
        if (out.empty()) continue;
        // Tested on the joined text, so an empty result with true can only mean a "NULL" line.
        EmptyWhenNull(out);
        return true;
    }
    if (required) ReportFileError(state, u"Incomplet file");
    EmptyWhenNull(out);
    return false;
}

void ReportFileError(FileReadState& state, std::u16string_view message) {
    state.error = true;
    Trace(kTraceError, text::Format(u"File Error - line %d - %s", state.lineNumber, message));
}

} // namespace vesk::objectmodel
