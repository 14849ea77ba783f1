// Logical lines of the session and model files: comments after "//" cut,
// blanks trimmed, a line ending in a backslash continued on the next one,
// empty lines skipped and "NULL" read as the empty text.
#pragma once

#include <string>
#include <string_view>

namespace vesk::objectmodel {

class UnicodeFile;

// What a file read shares with the session: the raw lines read so far and
// whether an error was reported.
struct FileReadState {
    int lineNumber = 0;
    bool error = false;
};

// The next logical line into out. At the end of the file the text gathered so
// far is given and the answer is false; when the line was required,
// "Incomplet file" is reported too.
bool ReadLogicalLine(UnicodeFile& file, FileReadState& state, std::u16string& out, bool required);

// Sets the error flag and traces "File Error - line <n> - <message>".
void ReportFileError(FileReadState& state, std::u16string_view message);

} // namespace vesk::objectmodel
