// Opens a session folder with its model and data source, prints what it read,
// saves it over itself and closes it, printing what the session tells its host
// on the way. The folder's database is built from its SQL text when missing.
#include "assembly/object_layers.h"
#include "assembly/session_model.h"
#include "data/data_source_table.h"
#include "data/query_request.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "session/session.h"
#include "session/trace.h"
#include "session/workspace.h"
#include "vesk/vesk.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace vesk::objectmodel;

void Print(const char* what, std::u16string_view text) {
    std::printf("session: %s%s\n", what, vesk::text::ToUtf8(text).c_str());
}

// The host side: shows status texts and traces. It saves the session itself before closing it,
// so the close asks nothing (no one is there to answer).
class PrintingWorkspace final : public Workspace {
  public:
    void FireOnStatusChange(std::u16string_view text) override { Print("status  ", text); }
    void FireOnCloseSession() override { Print("event   ", u"OnCloseSession"); }
    int SaveMode() const override { return kNotSaveByHost; }
};

const char* YesNo(bool value) {
    return value ? "yes" : "no";
}

// Runs the statements of an SQL text, each ending with ";" at a line's end.
void BuildDatabase(const fs::path& sql, const fs::path& database) {
    std::ifstream in(sql, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    vesk::data::Options options;
    options.create = true;
    auto db = vesk::data::Connection::Open("sqlite:" + database.string(), options);
    std::size_t at = 0;
    for (std::size_t end; (end = text.find(";\n", at)) != std::string::npos; at = end + 2)
        db->Execute(text.substr(at, end - at));
    std::printf("session: built %s from %s\n", database.filename().c_str(), sql.filename().c_str());
}

void PrintDataSources() {
    auto& table = DataSourceTable::Instance();
    for (const auto& key : table.Keys()) {
        const DataSourceEntry* entry = table.Find(key);
        std::string tables;
        if (entry->connection)
            for (const std::string& name : entry->connection->Tables())
                tables += (tables.empty() ? "" : ", ") + name;
        std::printf("session: data source %s (%s), open %s, tables: %s\n",
                    vesk::text::ToUtf8(entry->name).c_str(),
                    fs::path(vesk::text::ToUtf8(entry->fileName)).filename().c_str(),
                    YesNo(entry->connection != nullptr), tables.c_str());
    }
}

// The rows a type reads, by their keys.
void PrintRows(const vesk::schema::ObjectType& type) {
    const std::u16string query = type.QueryKey();
    if (query.empty()) return;
    QueryRequest request(query, &type.KeyFields());
    std::string keys;
    int rows = 0;
    if (request.Open())
        for (; !request.IsEOF(); request.MoveNext(), ++rows)
            keys += (keys.empty() ? "" : ", ") + vesk::text::ToUtf8(request.GetRowKey());
    std::printf("session:   %s reads %s: %d rows (%s)\n", vesk::text::ToUtf8(type.Name()).c_str(),
                vesk::text::ToUtf8(query).c_str(), rows, keys.c_str());
}

void PrintModel(const Session& session) {
    const vesk::schema::Model& model = SessionModel();
    std::printf("session: model version %d, %zu document and %zu graphic types, %zu "
                "associations, graphic folder \"%s\"\n",
                session.GetModelFileVersion(), model.DocumentTypes().size(),
                model.GraphicTypes().size(), model.Associations().size(),
                vesk::text::ToUtf8(session.GetFolderPath()).c_str());
    for (const auto* type : model.DocumentTypes())
        PrintRows(*type);
    for (const auto* type : model.GraphicTypes())
        PrintRows(*type);
}

} // namespace

int main(int argc, char** argv) try {
    const std::string file = argc > 1 ? argv[1] : "session/plant.ini";
    const fs::path folder = fs::absolute(file).parent_path();
    if (!fs::exists(folder / "plant.db") && fs::exists(folder / "plant.sql"))
        BuildDatabase(folder / "plant.sql", folder / "plant.db");

    InstallObjectLayers();
    PrintingWorkspace workspace;
    SetCurrentWorkspace(&workspace);
    // Errors and failed calls are shown; notes are left out, as the other samples do: they are
    // the system's account of ordinary events, such as a first open finding no saved view
    // state ("Can't open file ....ses"), not failures.
    SetTraceSink([](int level, std::u16string_view text) {
        if (level < kTraceNote) Print(level == kTraceError ? "trace 0 " : "trace   ", text);
    });

    Session& session = Session::GetInstance();
    const std::u16string name = vesk::text::FromUtf8(fs::absolute(file).string());
    Print("opening ", name);
    session.OpenSession(name);
    std::printf("session: open %s, engine groups \"stations\" %s, \"mains\" %s\n",
                YesNo(session.IsOpen()),
                YesNo(FGetObjectByName(F_GROUP_TYPE, u"stations") != nullptr),
                YesNo(FGetObjectByName(F_GROUP_TYPE, u"mains") != nullptr));
    if (!session.IsOpen()) return 1;
    PrintDataSources();
    PrintModel(session);

    session.SaveWorkspace(u"", u"");
    Print("saved   ", session.GetSessionFileName());
    for (const char* backup : {".ini.bak", ".par.bak", ".ctx.bak", ".mdl.bak"}) {
        const fs::path kept = fs::path(file).replace_extension(backup);
        std::printf("session: backup %s %s\n", kept.filename().c_str(), YesNo(fs::exists(kept)));
    }
    session.CloseSession();
    std::printf("session: open %s after closing\n", YesNo(session.IsOpen()));
    Session::Delete();
    DataSourceTable::Instance().Clear();
    SetCurrentWorkspace(nullptr);
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "session: %s\n", e.what());
    return 1;
}
