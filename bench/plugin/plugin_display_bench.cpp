// Opening a stored schema of 5*10^4 nodes and 5*10^4 links whose positions were saved: as the
// object model opens the document from its rows, and with the plug-in restoring the saved
// positions as it opens. The sample session of the plug-in is taken from VESK_SOURCE_DIR.
#include <benchmark/benchmark.h>

#include "cvo/collections.h"
#include "cvo/document.h"
#include "cvo/enums.h"
#include "cvo/types.h"
#include "cvo/workspace.h"
#include "platform/com/registry.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "plug_in.h"
#include "spatial/commands/application.h"
#include "spatial/plugin/recordsets.h"
#include "spatial/plugin/schema_store.h"
#include "spatial/plugin/schema_tables.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vesk::plugin {
namespace {

// Size of both tables: link k leaves node k, so there are as many links as nodes.
constexpr int kHalf = 50'000;

std::string Named(char kind, int k) {
    std::string name(1, kind);
    name += std::to_string(k);
    return name;
}

// The session folder with a schema of kHalf nodes and links, every position saved.
std::filesystem::path Session() {
    // Built on the first call and kept for the whole process, so both benchmarks open the same
    // database and neither times its creation. An unset variable leaves an empty path here for
    // good, which Open turns into a skipped benchmark.
    static const std::filesystem::path folder = []() -> std::filesystem::path {
        const char* source = std::getenv("VESK_SOURCE_DIR");
        if (source == nullptr) return {};
        // The process id keeps two runs at the same time out of each other's folder.
        auto dir = std::filesystem::temp_directory_path() /
                   ("vesk_bench_display_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const auto samples = std::filesystem::path(source) / "samples/spatial";
        for (const char* f : {"plugin.ini", "plugin.mdl", "water.par", "water.ctx"})
            std::filesystem::copy_file(samples / f, dir / f,
                                       std::filesystem::copy_options::overwrite_existing);
        data::Options create;
        create.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir / "schema.db").string(), create);
        CreateSchemaTables(*db);
        db->Execute("INSERT INTO KVR_SCHEMA_TYPE VALUES ('WaterSchema', 'none', '', 'T', 'T')");
        data::MemoryRecordset nodes, links;
        CreateNodesRecordset(nodes);
        CreateLinksRecordset(links);
        for (int k = 0; k < kHalf; ++k) {
            nodes.AddNew();
            nodes.SetText("EXTERNAL_ID", Named('N', k));
            // A grid 250 nodes wide with a spacing of 10: k = 1234 falls in column 234 of row 4,
            // at (2340, 40).
            nodes.SetReal("X_GEO", (k % 250) * 10.0);
            nodes.SetReal("Y_GEO", (k / 250) * 10.0);
            links.AddNew();
            links.SetText("EXTERNAL_ID", Named('L', k));
            links.SetText("FROM_EID", Named('N', k));
            // The modulo closes the chain into a ring: the last link runs from N49999 back to N0,
            // so no link names a node that does not exist.
            links.SetText("TO_EID", Named('N', (k + 1) % kHalf));
        }
        // Has to come before the updates below, which rework the rows it stores.
        StoreSchema(db.get(), &nodes, &links, {"WaterSchema", "Bench", "", ""}, -1,
                    [](const std::string&) {});
        // The saved position is shifted by 5 from the geographic one, so the two can be told
        // apart: node 1234 at (2340, 40) is saved at (2345, 45). This must precede the update of
        // the links, whose points are computed from X_ALGO and Y_ALGO.
        db->Execute(
            "UPDATE KVR_NODES SET X_ALGO = X_GEO + 5, Y_ALGO = Y_GEO + 5, INITIALIZE = 'T'");
        // One vertex near each link's first end, as a layout leaves it.
        db->Execute("UPDATE KVR_LINKS SET INITIALIZE = 'T', SAVE_POINTS = (SELECT '1;' || "
                    "(n.X_ALGO + 2) || ';' || (n.Y_ALGO + 3) FROM KVR_NODES n WHERE "
                    "n.SCHEMA_ID = KVR_LINKS.SCHEMA_ID AND n.EXTERNAL_ID = KVR_LINKS.FROM_EID)");
        db->Execute(
            "UPDATE KVR_SCHEMA SET INITIALIZE = 'T', LABEL_SCALING = 1, SYMBOL_SCALING = 1");
        return dir;
    }();
    return folder;
}

// Shared body of both benchmarks. The flag decides only whether a plug-in is attached before the
// session opens; all else is equal, so the difference in time is the plug-in's share.
void Open(benchmark::State& state, bool restore) {
    const auto dir = Session();
    if (dir.empty()) return state.SkipWithError("VESK_SOURCE_DIR is not set");
    const auto previous = std::filesystem::current_path();
    // The working directory belongs to the whole process, so the previous one is put back at the
    // end, before another benchmark runs.
    std::filesystem::current_path(dir);
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                        reinterpret_cast<void**>(workspace.Put()));
    workspace->Initialize(text::FromUtf8((dir / "plugin.ini").string()));
    std::shared_ptr<PlugIn> plugin;
    if (restore) {
        plugin = std::make_shared<PlugIn>();
        // Set up after the workspace is initialized but before OpenSession, so the plug-in is in
        // place when the session and its documents open.
        plugin->Setup(workspace.Get(), nullptr);
    }
    workspace->OpenSession(0, 0);
    com::Ptr<cvo::ICvDocumentType> type;
    workspace->GetDocumentType(u"WaterSchema", type.Put());
    std::int32_t graphics = 0;
    for (auto _ : state) {
        com::Ptr<cvo::ICvDocument> document;
        workspace->OpenDocument(type.Get(), u"1", com::kVariantTrue, document.Put());
        // Only OpenDocument is timed. Counting the graphics and closing the document happen with
        // the clock stopped, and closing each time makes the next iteration open it afresh.
        state.PauseTiming();
        if (!document) {
            state.SkipWithError("the document did not open");
            break;
        }
        com::Ptr<cvo::ICvGraphics> all;
        document->GetGraphics(all.Put());
        all->Count(&graphics);
        document->PutSaveMode(cvo::cvNotSaveByCorvane);
        document->Close();
        state.ResumeTiming();
    }
    // The count from the last document opened; comparing it between the two benchmarks shows
    // whether they opened the same amount of content.
    state.counters["graphics"] = graphics;
    workspace->PutSaveMode(1);
    workspace->CloseSession();
    workspace->Terminate();
    // The plug-in was given a plain pointer to the workspace, so it is released while the
    // workspace pointer still holds the object.
    plugin.reset();
    spatial::Application::Reset();
    std::filesystem::current_path(previous);
}

void BM_OpenSchemaDocument(benchmark::State& state) {
    Open(state, false);
}
void BM_OpenSchemaDocumentWithRestore(benchmark::State& state) {
    Open(state, true);
}
// A fixed count keeps the run short at this size and gives both variants the same number of
// openings.
BENCHMARK(BM_OpenSchemaDocument)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenSchemaDocumentWithRestore)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
} // namespace vesk::plugin
