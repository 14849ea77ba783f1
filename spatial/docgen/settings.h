// The session ini's section of the document database: where the file lies, which workspace
// data source to use and how to connect. Values are read whole, never cut.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vesk::spatial::docgen {

inline constexpr std::u16string_view kSection = u"SCHEMATIC_WORKSPACE";
inline constexpr std::string_view kDefaultDatabaseName = "MySchematic";

// A setting the component refuses; the text names the key, never the value of a connection.
class SettingsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SessionSettings {
    // The session file's folder up to and including its last separator; empty for a bare name.
    std::string folder;
    std::string workspace_file;
    std::string connection_name;
    // Trimmed, every "[Location]" replaced by the folder and the database name.
    std::string connection_string;
};

// A key of an ini file; empty for an empty file name, a missing file or key.
std::string IniValue(std::u16string_view file, std::u16string_view section,
                     std::u16string_view key);

SessionSettings ReadSessionSettings(std::u16string_view session_file);

// The database name: WORKSPACE_FILE, or the default when it is empty. A name holding a
// separator, or "." or "..", is refused: it would put the file outside the session's folder.
std::string DatabaseName(const SessionSettings& settings);
// Folder, name and ".mdb", simply joined.
std::string DatabasePath(const SessionSettings& settings);

// What the data layer opens for the connection string: "sqlite:PATH" as it stands, the
// desktop-database provider string as the SQLite file it names, an empty string as the
// database file. Any other provider is refused.
std::string ConnectionTarget(const SessionSettings& settings);

} // namespace vesk::spatial::docgen
