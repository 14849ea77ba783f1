// The view-state file beside a session file (".ses"): for every open view,
// its document, window placement, visible area and symbol and label scaling.
// UTF-16LE text, six lines per view between a version line and "END".
#pragma once

#include "commands/command_hooks.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel::commands {

inline constexpr int kViewStateVersion = 220;

// The state file of a session file: its extension (of the last path
// component only) replaced by ".ses", or ".ses" appended when it has none;
// empty for an empty name.
std::u16string StateFileName(std::u16string_view sessionFile);

// One view as the file holds it: six lines.
struct ViewStateBlock {
    std::u16string documentType;
    std::u16string documentName;
    std::u16string placement;
    std::u16string area;
    std::u16string symbolScaling;
    std::u16string labelScaling;
};

struct ViewStateText {
    std::u16string firstLine;
    std::vector<ViewStateBlock> views;
    // False when the text ended before "END"; the complete blocks are kept.
    bool ended = false;
};

// Reads the lines: the first, then blocks of six until a line "END" (any
// case) starts a block or the lines run out.
ViewStateText ParseViewState(const std::vector<std::u16string>& lines);

// The values a block restores a view with; a placement line without exactly
// eleven whole numbers or an area line without exactly four numbers is left
// out, and a scaling that is not a positive number stays 1.
ViewRestore RestoreOf(const ViewStateBlock& block);

// The file's text from blocks: version line, blocks, "END" and a line feed.
std::u16string ViewStateFileText(std::u16string_view firstLine,
                                 const std::vector<ViewStateBlock>& views);

// The text of the open views now, in the engine's order of spaces.
std::u16string WriteSessionState();
// The stored text of the file (empty name: the session's state file); the
// version line alone when no name can be formed; empty, with a trace, when
// the file cannot be opened.
std::u16string ReadSessionState(std::u16string_view fileName = {});
// Writes the open views to the file (empty name: the session's state file),
// aside and renamed; false when nothing could be written.
bool SaveSessionState(std::u16string_view fileName = {});
// Opens the views the file names; false when the file cannot be opened.
bool LoadSessionState(std::u16string_view fileName = {});

} // namespace vesk::objectmodel::commands
