// The session's symbols: the clear-text symbol files "<name>.CGM" of the engine's symbol folder,
// by name. Names are keys, never paths: one holding "/", "\", ".." or a NUL is refused, and
// names starting with "#" are the engine's built-in symbols, which have no file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::designer {

class SymbolStore {
  public:
    explicit SymbolStore(std::filesystem::path folder);
    // The engine's symbol folder (FSymbolPath), "." when it has none.
    static SymbolStore OfEngine();

    // FormsErrorCode::BadData naming the fault for a name that is no key.
    static void CheckName(std::u16string_view name);
    static bool IsBuiltIn(std::u16string_view name) { return name.starts_with(u'#'); }

    // Reads the folder again.
    void Refresh();
    const std::filesystem::path& Folder() const { return folder_; }
    // The symbols' names, ignoring case in order.
    const std::vector<std::u16string>& Names() const { return names_; }
    // Ignoring letter case, as the engine finds symbol files.
    bool Contains(std::u16string_view name) const;
    // The symbol's file: the one found, else "<name>.CGM" in the folder.
    std::filesystem::path PathOf(std::u16string_view name) const;
    // The file's text; nullopt when it has none or cannot be read.
    std::optional<std::string> Read(std::u16string_view name) const;
    // Writes aside and renames, so a failed save keeps the old file; false on failure.
    bool Save(std::u16string_view name, std::string_view text);

  private:
    std::filesystem::path folder_;
    std::vector<std::u16string> names_;
    std::unordered_map<std::u16string, std::filesystem::path> files_; // by folded name
};

// Whether a clear-text symbol reads: nullopt when it does, else why not, with its line.
std::optional<std::string> CheckSymbolText(std::string_view text);

} // namespace vesk::designer
