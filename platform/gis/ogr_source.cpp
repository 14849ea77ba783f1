/*
 * Opens a GeoPackage, a PostGIS database or a folder of shapefiles through GDAL and runs edit
 * sessions on it. Open tells the kind from the target, builds a Source, whose constructor opens
 * the data through Reopen, and then has LoadSource fill in the classes. Reopen replaces the GDAL
 * handle, so it also empties the layer cache and raises the generation; layer pointers taken
 * earlier are dead after it. A session switches to update access when it begins and, unless the
 * source was built for update, back to read-only when it ends. GDAL reports failures through a
 * handler, which ErrorTrap catches so that they can be thrown as Error.
 */
#include "ogr_source.h"

#include "platform/data/connection_text.h"
#include "platform/gis/ogr.h"

#include <cctype>
#include <filesystem>
#include <set>
#include <vector>

namespace vesk::gis::ogr {
namespace {

// GDAL takes these as null-terminated lists. Naming a single driver keeps it from trying the
// others, so a file of another format fails to open as a GeoPackage instead of being read by its
// own driver.
const char* const kGpkgDrivers[] = {"GPKG", nullptr};
const char* const kPgDrivers[] = {"PostgreSQL", nullptr};
const char* const kShapeDrivers[] = {"ESRI Shapefile", nullptr};

void RegisterOnce() {
    static const bool done = [] {
        GDALAllRegister();
        return true;
    }();
    (void)done;
}

// Lets ROADS.SHP find roads.shx. The cast matters because tolower is undefined for a negative
// char.
std::string ShapefileKey(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// What the shapefile driver would open in the folder, checked before it opens anything: a
// companion that is no regular file (a pipe would block the reading for ever) and a shapefile
// without its index (the driver would leave it out without a word) are told instead.
void CheckShapefileFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    static const std::set<std::string> kShapefileParts = {".shp", ".shx", ".dbf", ".prj",
                                                          ".cpg", ".qix", ".sbn", ".sbx"};
    // Stems are gathered over the whole folder and compared afterwards, since the listing has no
    // set order and a .shx may come after its .shp.
    std::set<std::string> indexed;
    std::vector<std::string> shapes;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string ext = ShapefileKey(entry.path().extension().string());
        if (!kShapefileParts.contains(ext)) continue;
        if (!entry.is_regular_file(ec))
            throw Error(folder.string() + ": \"" + entry.path().filename().string() +
                        "\" is not a regular file");
        const std::string stem = ShapefileKey(entry.path().stem().string());
        if (ext == ".shx") indexed.insert(stem);
        if (ext == ".shp") shapes.push_back(entry.path().stem().string());
    }
    for (const std::string& shape : shapes)
        if (!indexed.contains(ShapefileKey(shape)))
            throw Error(folder.string() + ": shapefile \"" + shape + "\" has no index file (" +
                        shape + ".shx)");
}

} // namespace

// Handlers form a stack for each thread, and the newest gets the errors. A trap must therefore end
// on the thread it began on and before older ones, as a local variable does.
ErrorTrap::ErrorTrap() {
    CPLPushErrorHandlerEx(&ErrorTrap::Handle, this);
}
ErrorTrap::~ErrorTrap() {
    CPLPopErrorHandler();
}

// Warnings are dropped and the first failure is kept, so later ones that follow from it do not
// hide it. A null message is stored as "failure" to make Failed() true.
void CPL_STDCALL ErrorTrap::Handle(CPLErr kind, CPLErrorNum, const char* message) {
    auto* self = static_cast<ErrorTrap*>(CPLGetErrorHandlerUserData());
    if (kind >= CE_Failure && self->message_.empty())
        self->message_ = message ? message : "failure";
}

Source::Source(std::string target, Kind kind, bool update)
    : Dataset(""), target_(std::move(target)), kind_(kind), stay_updating_(update) {
    RegisterOnce();
    if (kind_ == Kind::Postgis) {
        // Shown by its database and host only: the rest of the text may hold a secret.
        const std::string_view text = std::string_view(target_).substr(3);
        describe_ = "PostGIS " + data::DescribeConnectionText(text);
        const auto parts = data::ParseConnectionText(text);
        SetName(parts && !parts->database.empty() ? parts->database : "postgis");
    } else {
        // A folder keeps its full name, a file loses its extension: folder roads.v2 stays
        // "roads.v2", roads.gpkg becomes "roads".
        describe_ = target_;
        std::filesystem::path p(target_);
        SetName((kind_ == Kind::Shapefiles ? p.filename() : p.stem()).string());
    }
    Reopen(update);
}

void Source::Reopen(bool update) {
    // The cached layers belong to ds_ and die with it, so both go together. The old handle is
    // closed before the same target is opened again.
    layers_.clear();
    ds_.reset();
    ++generation_;
    const char* const* drivers = kind_ == Kind::GeoPackage ? kGpkgDrivers
                                 : kind_ == Kind::Postgis  ? kPgDrivers
                                                           : kShapeDrivers;
    // Without the verbose flag a failed open can return null silently, and the trap would have no
    // text for the tests and messages below.
    unsigned flags =
        GDAL_OF_VECTOR | GDAL_OF_VERBOSE_ERROR | (update ? GDAL_OF_UPDATE : GDAL_OF_READONLY);
    if (kind_ == Kind::Shapefiles) CheckShapefileFolder(target_);
    ErrorTrap trap;
    // PostGIS lists its tables without geometry (the sch_ tables) only when asked.
    const char* const pg_options[] = {"LIST_ALL_TABLES=YES", nullptr};
    ds_.reset(GDALDataset::Open(target_.c_str(), flags, drivers,
                                kind_ == Kind::Postgis ? pg_options : nullptr, nullptr));
    if (!ds_ && kind_ == Kind::Shapefiles &&
        trap.Message().find("Is a directory") != std::string::npos) {
        // A folder without shapefiles yet: the driver opens it only as a new data source, which
        // writes nothing until a class is made.
        if (GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile"))
            ds_.reset(driver->Create(target_.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    }
    if (!ds_) {
        const char* what = kind_ == Kind::GeoPackage ? "not a GeoPackage that can be read"
                           : kind_ == Kind::Postgis  ? "cannot be opened"
                                                     : "not a shapefile folder that can be read";
        // GDAL's own text may repeat the connection text; it is left out for PostGIS.
        throw Error(describe_ + ": " + what +
                    (trap.Failed() && kind_ != Kind::Postgis ? " (" + trap.Message() + ")" : ""));
    }
    // Set only after a successful open: if switching to update fails, OpenForUpdate still sees
    // false and tries again.
    update_ = update;
}

OGRLayer* Source::Layer(const std::string& table) {
    auto it = layers_.find(table);
    if (it != layers_.end()) return it->second;
    OGRLayer* layer = nullptr;
    // Looked up among the listed layers only: a PostGIS source would otherwise take the name as
    // SQL of its own.
    for (int i = 0; i < ds_->GetLayerCount() && !layer; ++i)
        if (ds_->GetLayer(i)->GetName() == table) layer = ds_->GetLayer(i);
    // A miss is stored too, as nullptr, so whoever adds or removes a layer must call ForgetLayers.
    layers_.emplace(table, layer);
    return layer;
}

FeatureClass& Source::AddOgrClass(ClassInfo info, std::vector<Field> fields) {
    return AddClass(MakeOgrClass(*this, std::move(info), std::move(fields)));
}

void Source::OpenForUpdate() {
    if (!update_) Reopen(true);
}

void Source::Sql(const char* statement) {
    ErrorTrap trap;
    // Null comes back both for a failure and for a statement without rows, so the trap decides. A
    // result set has to be handed back to the dataset that made it.
    OGRLayer* result = ds_->ExecuteSQL(statement, nullptr, nullptr);
    if (result) ds_->ReleaseResultSet(result);
    if (trap.Failed()) throw Error(describe_ + ": " + statement + " failed: " + trap.Message());
}

void Source::BeginTransaction() {
    // Comes before the transaction starts, because reopening afterwards would close the handle
    // that carries it.
    OpenForUpdate();
    if (kind_ == Kind::Shapefiles) return; // no transactions: every store is final
    ErrorTrap trap;
    // FALSE accepts only a transaction the driver supports natively, not one GDAL emulates.
    if (ds_->StartTransaction(FALSE) != OGRERR_NONE)
        throw Error(describe_ + ": an edit session cannot start" +
                    (trap.Failed() ? " (" + trap.Message() + ")" : ""));
    transaction_ = true;
}

void Source::EndTransaction(bool commit) {
    if (transaction_) {
        transaction_ = false;
        ErrorTrap trap;
        OGRErr err = commit ? ds_->CommitTransaction() : ds_->RollbackTransaction();
        if (err != OGRERR_NONE) {
            // The old handle's transaction is in doubt, so a fresh one takes its place. Reopen
            // catches errors in a trap of its own, which leaves this one holding the commit or
            // rollback failure for the message.
            Reopen(stay_updating_);
            throw Error(describe_ + ": the edit session could not be " +
                        (commit ? "saved" : "undone") +
                        (trap.Failed() ? " (" + trap.Message() + ")" : ""));
        }
    }
    if (kind_ == Kind::Shapefiles) {
        ds_->FlushCache();
        if (!commit)
            throw Error(describe_ + ": shapefile edits are written at once and cannot be undone");
    }
    if (!stay_updating_) Reopen(false);
}

void Source::Savepoint() {
    if (kind_ != Kind::Shapefiles) Sql("SAVEPOINT vesk_operation");
}

void Source::ReleaseSavepoint() {
    if (kind_ != Kind::Shapefiles) Sql("RELEASE SAVEPOINT vesk_operation");
}

void Source::RollbackToSavepoint() {
    if (kind_ == Kind::Shapefiles) throw Error(describe_ + ": a shapefile edit cannot be undone");
    Sql("ROLLBACK TO SAVEPOINT vesk_operation");
    // Rolling back to a savepoint leaves it standing; without the release, savepoints of the same
    // name would pile up during the session.
    Sql("RELEASE SAVEPOINT vesk_operation");
}

std::unique_ptr<Dataset> Open(const std::string& target) {
    // The prefix is tested first, so a connection text is not looked up as a path. What is neither
    // that nor a folder counts as a GeoPackage and must be a regular file.
    Source::Kind kind = target.rfind("PG:", 0) == 0             ? Source::Kind::Postgis
                        : std::filesystem::is_directory(target) ? Source::Kind::Shapefiles
                                                                : Source::Kind::GeoPackage;
    if (kind == Source::Kind::GeoPackage && !std::filesystem::is_regular_file(target))
        throw Error(target + ": no such file");
    auto source = std::make_unique<Source>(target, kind, false);
    LoadSource(*source);
    return source;
}

} // namespace vesk::gis::ogr
