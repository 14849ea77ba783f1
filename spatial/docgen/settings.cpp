/*
 * Reads one session ini into a SessionSettings value and works out from it which SQLite file to
 * open. Reading refuses nothing; the functions that derive the name, path and target throw
 * SettingsError once a value is needed and cannot be used. An empty connection string leads to the
 * database file beside the session file, while a filled one is either taken as a sqlite path or
 * searched for its data source.
 */
#include "settings.h"

#include "platform/text/utf.h"
#include "platform/win/ini_file.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace vesk::spatial::docgen {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // The prefix must be given in lower case, since just the text's side is lowered.
    return s.size() >= prefix.size() && Lower(s.substr(0, prefix.size())) == prefix;
}

std::string ReplaceAll(std::string s, std::string_view what, std::string_view with) {
    // The search goes on behind the inserted text, so a replacement that itself holds the searched
    // text is not expanded again. The searched text must not be empty, as it would match at each
    // position.
    for (std::size_t at = s.find(what); at != std::string::npos;
         at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
    return s;
}

// "key=value;key=value" pairs of a provider string; keys lower case.
std::vector<std::pair<std::string, std::string>> ProviderPairs(std::string_view s) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t at = 0;
    // With "a=1;" the last round starts at the end of the text, sees an empty item and skips it;
    // the step to end + 1 then ends the loop.
    while (at <= s.size()) {
        std::size_t end = s.find(';', at);
        if (end == std::string_view::npos) end = s.size();
        std::string_view item = s.substr(at, end - at);
        // Split at the first "=", so a value may hold further ones. An item without "=" becomes a
        // key with an empty value.
        std::size_t eq = item.find('=');
        if (eq != std::string_view::npos)
            pairs.emplace_back(Lower(Trim(item.substr(0, eq))), Trim(item.substr(eq + 1)));
        else if (!Trim(item).empty())
            pairs.emplace_back(Lower(Trim(item)), std::string());
        at = end + 1;
    }
    return pairs;
}

} // namespace

std::string IniValue(std::u16string_view file, std::u16string_view section,
                     std::u16string_view key) {
    if (file.empty()) return {};
    return text::ToUtf8(win::GetPrivateProfileString(section, key, u"", file));
}

SessionSettings ReadSessionSettings(std::u16string_view session_file) {
    SessionSettings s;
    if (session_file.empty()) return s;
    const std::string path = text::ToUtf8(session_file);
    const std::size_t sep = path.find_last_of("/\\");
    s.folder = sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
    s.workspace_file = IniValue(session_file, kSection, u"WORKSPACE_FILE");
    s.connection_name = IniValue(session_file, kSection, u"CONNECTION_NAME");
    // Checked when the database is opened: reading the settings refuses nothing.
    const std::string location =
        s.folder +
        (s.workspace_file.empty() ? std::string(kDefaultDatabaseName) : s.workspace_file);
    // Trimmed before the replacement, so blanks in the folder stay. With folder "C:\jobs\" and
    // workspace "Plan", "Data Source=[Location].mdb" becomes "Data Source=C:\jobs\Plan.mdb"; the
    // extension has to come from the ini text.
    s.connection_string = ReplaceAll(Trim(IniValue(session_file, kSection, u"CONNECTION_STRING")),
                                     "[Location]", location);
    return s;
}

std::string DatabaseName(const SessionSettings& settings) {
    const std::string& name = settings.workspace_file;
    if (name.empty()) return std::string(kDefaultDatabaseName);
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw SettingsError("WORKSPACE_FILE must be a plain file name without a folder");
    return name;
}

std::string DatabasePath(const SessionSettings& settings) {
    return settings.folder + DatabaseName(settings) + ".mdb";
}

std::string ConnectionTarget(const SessionSettings& settings) {
    const std::string& cs = settings.connection_string;
    if (cs.empty()) return "sqlite:" + DatabasePath(settings);
    // Skips the seven characters of the prefix and writes it back in lower case; the path keeps
    // its case.
    if (StartsWithNoCase(cs, "sqlite:")) return "sqlite:" + cs.substr(7);
    std::string provider, source;
    bool has_source = false;
    // A key given twice counts with its last value.
    for (const auto& [key, value] : ProviderPairs(cs)) {
        if (key == "provider") provider = Lower(value);
        if (key == "data source") {
            source = value;
            has_source = true;
        }
    }
    if (provider != "microsoft.jet.oledb.4.0" || !has_source || source.empty())
        throw SettingsError(
            "CONNECTION_STRING names a provider that is not supported; use sqlite:PATH");
    return "sqlite:" + source;
}

} // namespace vesk::spatial::docgen
