#include "data/connections.h"

#include "platform/data/data_link.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"
#include "session/constant_names.h"
#include "session/session_file.h"
#include "session/split.h"
#include "session/trace.h"

#include <cstdio>
#include <memory>
#include <unordered_map>

namespace vesk::objectmodel {
namespace {

DataLinkPrompt& Prompt() {
    static DataLinkPrompt prompt;
    return prompt;
}

std::filesystem::path PathOf(std::u16string_view name) {
    return std::filesystem::path(text::ToUtf8(name));
}

// The name as it is opened: relative names from the session folder.
std::u16string Resolve(std::u16string_view folder, std::u16string_view name) {
    if (folder.empty() || name.empty() || PathOf(name).is_absolute()) return std::u16string(name);
    return text::FromUtf8((PathOf(folder) / PathOf(name)).string());
}

bool Readable(std::u16string_view name) {
    std::FILE* f = std::fopen(text::ToUtf8(name).c_str(), "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

bool EndsWithIgnoringCase(std::u16string_view text, std::u16string_view end) {
    return text.size() >= end.size() &&
           text::EqualIgnoringCase(text.substr(text.size() - end.size()), end);
}

// A missing file: a warning, then a file dialog; the chosen file, or empty on cancel.
std::u16string Locate(const std::u16string& file, const DataSourceEntry& entry,
                      std::u16string_view filter) {
    if (Readable(file)) return file;
    win::MessageBox(0,
                    u"File " + file + u" not found during opening connection " + entry.name + u"\n",
                    u"", win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL);
    win::FileDialogRequest request;
    request.filter = std::u16string(filter);
    request.fileName = file;
    request.flags = win::OFN_PATHMUSTEXIST | win::OFN_FILEMUSTEXIST;
    auto chosen = win::GetOpenFileName(request);
    return chosen ? chosen->path : std::u16string();
}

// The file to open, found or chosen; empty when the user cancelled. The entry
// names it as the session file did (relative names stay relative, so a saved
// session keeps working where it is copied), or as chosen.
std::u16string LocateAndName(DataSourceEntry& entry, const std::u16string& file,
                             std::u16string_view folder, std::u16string_view filter) {
    const std::u16string resolved = Resolve(folder, file);
    const std::u16string path = Locate(resolved, entry, filter);
    if (!path.empty()) entry.fileName = path == resolved ? file : path;
    return path;
}

// The databases open by connection string: the sources that name one database share its
// connection, so a session listing it many times opens it once. It closes with the last
// source holding it.
std::shared_ptr<data::Connection> OpenShared(const std::string& connection) {
    static std::unordered_map<std::string, std::weak_ptr<data::Connection>> open;
    std::weak_ptr<data::Connection>& slot = open[connection];
    if (std::shared_ptr<data::Connection> live = slot.lock()) return live;
    std::shared_ptr<data::Connection> made = data::Connection::Open(connection);
    slot = made;
    return made;
}

bool TryOpen(DataSourceEntry& entry, const std::string& connection) {
    try {
        entry.connection = OpenShared(connection);
        entry.connectionString = connection;
        return true;
    } catch (const data::Error&) {
        return false;
    }
}

bool OpenDatabase(DataSourceEntry& entry, std::u16string_view folder) {
    entry.dao = true;
    std::u16string file = entry.fileName;
    if (file.find(u'.') == std::u16string::npos) file += u".mdb";
    const std::u16string path = LocateAndName(
        entry, file, folder,
        u"Database Files (*.db;*.sqlite;*.sqlite3;*.mdb)|*.db;*.sqlite;*.sqlite3;*.mdb|"
        u"All Files (*.*)|*.*||");
    if (path.empty()) return false;
    // The prefix keeps a file name from being read as a server address.
    return TryOpen(entry, "sqlite:" + text::ToUtf8(path));
}

// The second attempt: the user completes the connection in the data-link
// dialog; when that does not open, the values still required are asked for.
bool OpenWithPrompt(DataSourceEntry& entry, std::u16string_view file,
                    const std::optional<std::string>& stored) {
    if (!Prompt()) return false;
    auto completed = Prompt()(file, stored.value_or(std::string()), DataLinkPromptMode::Edit);
    if (!completed) return false;
    if (TryOpen(entry, *completed)) return true;
    completed = Prompt()(file, *completed, DataLinkPromptMode::CompleteRequired);
    return completed && TryOpen(entry, *completed);
}

bool OpenDataLink(DataSourceEntry& entry, std::u16string_view folder) {
    entry.dao = false;
    std::u16string file = entry.fileName;
    if (!EndsWithIgnoringCase(file, u".udl")) file += u".udl";
    const std::u16string path =
        LocateAndName(entry, file, folder, u"Data Link Files (*.udl)|*.udl|All Files (*.*)|*.*||");
    if (path.empty()) return false;
    auto stored = data::ReadDataLink(PathOf(path));
    if (stored && TryOpen(entry, *stored)) return true;
    return OpenWithPrompt(entry, path, stored);
}

} // namespace

DataLinkPrompt SetDataLinkPrompt(DataLinkPrompt prompt) {
    std::swap(Prompt(), prompt);
    return prompt;
}

bool OpenDataSource(DataSourceEntry& entry, std::u16string_view folder) {
    bool opened = true;
    if (entry.kind == kDaoDatabase)
        opened = OpenDatabase(entry, folder);
    else if (entry.kind == kDaoOdbcDirect)
        entry.dao = true; // connected only by a host
    else
        opened = OpenDataLink(entry, folder);
    if (!opened) Trace(kTraceError, u"Invalid connection " + entry.name);
    return opened;
}

void ReadConnections(const std::vector<std::u16string>& lines, std::u16string_view folder) {
    auto& table = DataSourceTable::Instance();
    for (const auto& line : lines) {
        std::u16string_view rest = line;
        if (auto eq = rest.find(u'='); eq != std::u16string_view::npos) rest = rest.substr(eq + 1);
        StringList fields;
        SplitStringBySeparator(fields, rest, u",", 0);
        TrimStrings(fields);
        if (fields.size() != 3 || table.Find(fields[0]) != nullptr) continue;
        DataSourceEntry entry;
        entry.name = fields[0];
        entry.fileName = fields[1];
        entry.kind = DataSourceKindFromName(fields[2]);
        OpenDataSource(table.Insert(fields[0], std::move(entry)), folder);
    }
}

std::vector<SessionDataSource> SessionDataSources() {
    auto& table = DataSourceTable::Instance();
    std::vector<SessionDataSource> out;
    for (const auto& key : table.Keys()) {
        const DataSourceEntry* entry = table.Find(key);
        out.push_back({entry->name, entry->fileName, entry->kind});
    }
    return out;
}

bool SaveDataLink(const SessionDataSource& source, std::u16string_view path) {
    const DataSourceEntry* entry = DataSourceTable::Instance().Find(source.name);
    if (entry == nullptr || entry->connectionString.empty()) return true;
    // The file never holds a password: one that cannot be cut out keeps the file from being
    // written.
    if (!data::WithoutPassword(entry->connectionString)) {
        win::MessageBox(0,
                        u"File " + std::u16string(path) + u" not written: the connection of " +
                            entry->name + u" names a password that cannot be left out of it",
                        u"", win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL);
        return false;
    }
    return data::WriteDataLink(PathOf(path), entry->connectionString);
}

} // namespace vesk::objectmodel
