// Opening the data sources a session file lists, and saving their data-link
// files. A connection that cannot be opened leaves its entry without
// connection and a trace; it never stops the session from opening.
#pragma once

#include "data/data_source_table.h"
#include "session/session_file.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

// How the data-link prompt is asked: the dialog in edit mode, or, when the
// connection the dialog gave does not open, once more for the required
// values it lacks only (a password, a user, a database), as "Prompt" set to
// "complete required" asks.
enum class DataLinkPromptMode { Edit, CompleteRequired };

// Stands in for the data-link properties dialog: given the data-link file and
// the connection string at hand (empty when none), the completed connection
// string, or nothing when the user cancels. The default refuses.
using DataLinkPrompt = std::function<std::optional<std::string>(
    std::u16string_view file, std::string_view connection, DataLinkPromptMode mode)>;
// Installs the prompt (an empty one restores the refusing default); returns the previous one.
DataLinkPrompt SetDataLinkPrompt(DataLinkPrompt prompt);

// Reads the lines of the session file's connections section (each "key = name,
// file, kind"): one entry per new name, opened at once. Relative file names
// are taken from the session's folder.
void ReadConnections(const std::vector<std::u16string>& lines, std::u16string_view folder);

// Opens the entry by its kind; false (with the trace "Invalid connection ")
// when it could not.
bool OpenDataSource(DataSourceEntry& entry, std::u16string_view folder);

// The data sources of the table, as the session file lists them.
std::vector<SessionDataSource> SessionDataSources();

// Writes the connection string of the named source into its data-link file,
// aside and renamed. An entry that never opened has nothing to write: the file
// it names is kept as it is.
bool SaveDataLink(const SessionDataSource& source, std::u16string_view path);

} // namespace vesk::objectmodel
