/*
 * Opens the document database a generator works on and supplies the helpers its other methods lean
 * on. Initialize prepares the SQLite file beside the session, then takes a registered data source
 * or opens a new one, and sets the shared connection last. The row and record methods call Ready
 * before they use that connection. Failures go to Report under a prefix that Prefix rewrites for
 * the flavour in use.
 */
#include "generator.h"

#include "report.h"
#include "schema.h"

#include "platform/text/utf.h"

#include <filesystem>

namespace vesk::spatial::docgen {
namespace {

constexpr std::u16string_view kInitPrefix =
    u"Class CvSchematicCGM::InitializeSchematicWorkspace : ";

// Expects a target that begins with the seven characters "sqlite:"; "sqlite:/a/b.db" gives
// "/a/b.db".
std::string SqlitePath(std::string_view target) {
    return std::string(target.substr(7));
}

// Compares resolved paths, so links and ".." do not matter and the files need not exist yet. A
// path that cannot be resolved counts as different.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    const auto ca = std::filesystem::weakly_canonical(a, ec1);
    const auto cb = std::filesystem::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

// A registered connection that answers, and, when the component's own file is wanted, is
// connected to that file.
bool Usable(data::Connection& db, const std::string& wanted_target) {
    try {
        data::Snapshot probe;
        db.Select("SELECT 1", {}, probe);
        // A named connection only has to answer the probe; which database it is on is the user's
        // choice.
        if (wanted_target.empty()) return true;
        if (db.Kind() != data::Backend::Sqlite) return false;
        // Each row holds a sequence number, the schema name and the file path; "main" is the file
        // the connection was opened on.
        db.Select("PRAGMA database_list", {}, probe);
        for (std::size_t r = 0; r < probe.RowCount(); ++r)
            if (probe.Cell(r, 1).bytes == "main")
                return SameFile(std::string(probe.Cell(r, 2).bytes), SqlitePath(wanted_target));
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Commits of a write-ahead log need no flush to disk each: a population or a refresh commits
// in a moment. A file that cannot change its journal keeps the one it has.
void Tune(data::Connection& db) {
    try {
        data::Snapshot ignored;
        db.Select("PRAGMA journal_mode = WAL", {}, ignored);
        db.Execute("PRAGMA synchronous = NORMAL");
    } catch (const data::Error&) {
    }
}

} // namespace

// tools_ is built from the member host_, since the parameter has been moved from; host_ must
// therefore stay declared before tools_.
Generator::Generator(Host host, const Flavour& flavour)
    : host_(std::move(host)), flavour_(flavour), tools_(host_),
      doc_type_name_(flavour.docTypeName) {}

// For kInDbFlavour, "Class CvSchematicCGM::InitializeSchematicWorkspace : " becomes "Class
// CvSchematicInDB::InitializeSchematicWorkspace". A second pass changes nothing, which matters
// because callers hand Ready an already converted prefix.
std::u16string Generator::Prefix(std::u16string_view cgmPrefix) const {
    std::u16string text(cgmPrefix);
    // Returns whether it replaced anything, so the longer name is tried first; the shorter one is
    // part of it and would leave a doubled "Cv".
    const auto swap = [&text](std::u16string_view from, std::u16string_view to) {
        if (to.empty()) return false;
        const std::size_t at = text.find(from);
        if (at == std::u16string::npos) return false;
        text.replace(at, from.size(), to);
        return true;
    };
    // Some messages name the generator without its "Cv".
    swap(u"CvSchematicCGM", flavour_.generatorClass) ||
        swap(u"SchematicCGM", flavour_.generatorClass);
    swap(u"CvDocCGM", flavour_.builderClass);
    if (flavour_.bareOpenAndListMessages) {
        for (std::u16string_view bare :
             {u"::InitializeSchematicWorkspace : ", u"::GetExistingDocuments : "})
            if (text.ends_with(bare)) text.resize(text.size() - 3);
    }
    return text;
}

Generator::~Generator() = default;

void Generator::Initialize(const SessionSettings& settings, const data::Options& options) {
    // Dropped before anything can throw, so a failed attempt leaves no connection from an earlier
    // one.
    db_.reset();
    data_source_name_.clear();
    try {
        const std::string file = DatabasePath(settings);
        const std::string target = ConnectionTarget(settings);
        data::Options create = options;
        // Only the local file is opened with creation forced; another target gets the caller's
        // options unchanged.
        create.create = true;
        // The file beside the session always exists afterwards, with its tables.
        std::shared_ptr<data::Connection> local = data::Connection::Open("sqlite:" + file, create);
        Tune(*local);
        EnsureTables(*local);

        const bool named = !settings.connection_name.empty();
        const std::u16string name =
            named ? text::FromUtf8(settings.connection_name) : std::u16string(kTmpDataSource);
        std::shared_ptr<data::Connection> bound;
        if (host_.data_sources != nullptr && host_.data_sources->Exists(name)) {
            bound = host_.data_sources->Connection(name);
            // A closed source, or the component's own source left on another database, is
            // opened again rather than written through row by row into failure.
            if (bound && !Usable(*bound, named ? std::string() : target)) bound.reset();
        }
        if (!bound) {
            bound =
                SameFile(SqlitePath(target), file) && target.starts_with("sqlite:")
                    ? local
                    : std::shared_ptr<data::Connection>(data::Connection::Open(target, options));
            if (host_.data_sources != nullptr)
                host_.data_sources->Add(
                    name, named ? kConnectionWithParameters : kConnectionWithoutParameters, bound);
        }
        // The bound connection may be on a different database from the local file, so its tables
        // are ensured too.
        EnsureTables(*bound);
        // Members are set only once every step that can throw is done.
        db_ = std::move(bound);
        data_source_name_ = name;
        build_mode_ = kIncludeMissingNodes;
        subtype_mode_ = true;
    } catch (const std::exception& e) {
        Report(Prefix(kInitPrefix), e.what());
    }
}

void Generator::SetCurrentDocName(std::u16string_view name) {
    current_doc_name_ = text::FromUtf8(CutCharacters(text::ToUtf8(name), kDocNameLength));
}

bool Generator::Ready(std::u16string_view prefix) {
    if (db_) return true;
    Report(Prefix(prefix), "the document database is not open");
    return false;
}

// The host's factory wins over the application's tracker; the flags below are set whichever source
// supplied it.
gis::CancelTracker Generator::NewCancelTracker() const {
    gis::CancelTracker t = host_.cancel_tracker ? host_.cancel_tracker()
                           : host_.application  ? host_.application->NewCancelTracker()
                                                : gis::CancelTracker{};
    t.check_messages = true;
    t.progress_dialog = true;
    return t;
}

std::string Generator::Text(std::int32_t message) const {
    return host_.text ? text::ToUtf8(host_.text(message)) : std::string();
}

// Null without an application, so callers must check before using the class.
gis::FeatureClass* Generator::ClassOf(const gis::Feature& f) const {
    if (host_.application == nullptr) return nullptr;
    return host_.application->Document().Data().ClassById(f.class_id);
}

} // namespace vesk::spatial::docgen
