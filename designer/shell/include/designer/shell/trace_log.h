// The trace log beside a session file: its name, its lines, and the writing that never fails
// the designer. Lines are masked before they are written: a connection's password never
// reaches the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vesk::designer::shell {

// The log of a session file: its last four characters become ".log", whatever they are. A
// name shorter than that, or one ending in ".log" (any letter case), gets ".log" added so that
// the log is never the session file itself. Empty for no session file.
std::u16string LogFileName(std::u16string_view sessionFile);

// Creates the log empty, or empties the one there. Anything at that path that is not a plain
// file (a folder, a link, a device) is left alone; false then, and on any failure.
bool StartLog(std::u16string_view path);

// Appends the line and CR LF, opening and closing the file; every failure is ignored. Nothing for
// an empty path.
void AppendLogLine(std::u16string_view path, std::u16string_view line);

// The line of a trace message: its level's prefix (0 error, 1 warning, 2 information) and the
// message; an empty line for any other level.
std::u16string TraceLine(int level, std::u16string_view message);
// A status text without its line feeds (carriage returns stay).
std::u16string StatusText(std::u16string_view status);

// Passwords and the secret of a URI's user part replaced by "***": "password=…", "pwd=…",
// "passwd=…" (any letter case, quoted or not, up to ";" or a blank) and "scheme://user:…@".
std::u16string MaskSecrets(std::u16string_view line);

// Drops a trace message equal in level and text to the one before it.
class TraceFilter {
  public:
    // True when the message is new; it then becomes the one to compare with.
    bool Accept(int level, std::u16string_view message);

  private:
    std::optional<int> level_;
    std::u16string message_;
};

} // namespace vesk::designer::shell
