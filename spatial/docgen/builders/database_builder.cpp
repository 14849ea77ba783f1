/*
 * Creates, refreshes and deletes documents whose rows are generated from map features, for two
 * kinds of builder told apart by kind_. Initialize ties a DatabaseBuilder to a workspace, makes
 * its data sources, symbology and generator, and registers it with Application(). The generator
 * does the work on rows, while the builder adds type checks, dialogs and error reports. Workspace
 * events come through a sink: an opening session prepares the document type, an opening document
 * gets its features' values. BuilderObject offers all this to automation clients, who must call
 * Initialize first.
 */
#include "builders/database_builder.h"

#include "builders/dynamic_builder.h"
#include "builders/new_document_dialog.h"
#include "cvo_calls.h"
#include "docgen_messages.h"
#include "element_key.h"
#include "feature_batch.h"
#include "report.h"
#include "settings.h"

#include "cvo/enums.h"
#include "platform/com/collection.h"
#include "platform/com/dispatch.h"
#include "platform/win/ui_services.h"
#include "spatial/commands/application.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vesk::spatial::docgen {
namespace {

// These prefixes name the CGM class; Prefix() swaps the name for the other kind of builder, so
// they must keep the text CvDocCGM.
constexpr std::u16string_view kInitialize = u"Class CvDocCGM::Initialize() : ";
constexpr std::u16string_view kCreate = u"Class CvDocCGM::CreateAndDisplayNewDocument : ";
constexpr std::u16string_view kDelete = u"Class CvDocCGM::DeleteDocument : ";
constexpr std::u16string_view kGetDocumentId = u"Class CvDocCGM::GetDocumentId : ";
constexpr std::u16string_view kCreateDocType = u"Class CvDocCGM::CreateDocType : ";
constexpr std::u16string_view kOnOpenDocument = u"Class CvDocCGM::m_cvoWorkspace_OnOpenDocument : ";

constexpr std::uint32_t kNone = UINT32_MAX; // the end of a chain of graphics of one feature

// The CGM builder's Initialize and DeleteDocument reports carry no icon.
void ReportPlain(std::u16string_view prefix, std::string_view description) {
    // An in-database prefix has had the name replaced by Prefix() and therefore takes the ordinary
    // report.
    if (prefix.find(u"CvDocCGM") == std::u16string_view::npos) return Report(prefix, description);
    win::MessageBox(0, std::u16string(prefix) + text::FromUtf8(description), kTitle, win::MB_OK);
}

// A document without a type gives an empty name; a failed call throws.
std::u16string TypeNameOf(cvo::ICvDocument& document) {
    com::Ptr<cvo::ICvDocumentType> type;
    Check(document.GetType(type.Put()), "the document's type cannot be read");
    std::u16string name;
    if (type) Check(type->GetName(&name), "the document type's name cannot be read");
    return name;
}

// A polyline feature's interior vertices: what its link takes as points. None for a point or a
// line of one segment.
std::vector<gis::Point> InteriorPoints(const gis::Feature& feature) {
    const gis::Geometry& shape = feature.shape;
    std::vector<gis::Point> points;
    // The test for three points also keeps the subtraction below from going under zero.
    if (shape.Type() != gis::GeometryType::Polyline || shape.PointCount() < 3) return points;
    points.reserve(shape.PointCount() - 2);
    // Leaves out both ends: of five vertices, those at 1, 2 and 3 are taken.
    for (std::size_t k = 1; k + 1 < shape.PointCount(); ++k)
        points.push_back(shape.PointAt(k));
    return points;
}

// The feature's interior vertices as the link's points, and as its initial points.
void AddFeatureLinkPoints(cvo::ICvLink& link, const std::vector<gis::Point>& interior) {
    com::Ptr<cvo::ICvPoints> points(new com::Collection<cvo::ICvPoints>);
    for (std::size_t k = 0; k < interior.size(); ++k) {
        auto point = New<cvo::ICvPoint>(cvo::kCvPointClass);
        point->PutX(interior[k].x);
        point->PutY(interior[k].y);
        Check(points->Add(point.Get()), "a point cannot be listed");
        // Link positions count from 1, so the vertex at k = 0 becomes point 1.
        Check(link.AddPoint(static_cast<std::int32_t>(k + 1), point.Get()),
              "a link point cannot be added");
    }
    // Set last, when the list holds all the points.
    Check(link.PutRefInitialPoints(points.Get()), "the initial points cannot be set");
}

// A range's value: the field's number as it is, in any locale; a text field's text. None when
// the feature has no value of the field.
std::optional<com::Variant> RangeValue(const gis::Feature& feature,
                                       const symbols::RendererFields& fields) {
    if (fields.fields.empty()) return std::nullopt;
    // Only the first of the renderer's fields counts for a range.
    const auto index = static_cast<std::size_t>(fields.fields.front());
    // A negative field number becomes a huge index through the cast and is turned away here too.
    if (index >= feature.values.size()) return std::nullopt;
    const gis::Value& v = feature.values[index];
    if (const double* d = std::get_if<double>(&v)) return com::Variant(*d);
    // Integers are passed as doubles, so numbers of either kind reach the property as one type.
    // Beyond 2^53 the conversion rounds.
    if (const std::int64_t* i = std::get_if<std::int64_t>(&v))
        return com::Variant(static_cast<double>(*i));
    if (const std::string* t = std::get_if<std::string>(&v))
        return com::Variant(text::FromUtf8(*t));
    return std::nullopt;
}

} // namespace

// Refers to the builder by a bare pointer, so ReleaseReferences must call Detach before the
// builder goes. It only listens: the result parameter is left alone and each event is answered
// with S_OK.
class DatabaseBuilder::Events final : public com::Object<Events, cvo::ICvWorkspaceEvents> {
  public:
    explicit Events(DatabaseBuilder* owner) : owner_(owner) {}
    void Detach() { owner_ = nullptr; }
    com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant> args,
                        com::Variant*) override {
        if (owner_ == nullptr) return com::S_OK;
        switch (static_cast<cvo::WorkspaceEvent>(dispId)) {
        case cvo::WorkspaceEvent::OnOpenSession:
            // Only the CGM kind prepares a document type and fills documents on opening; the
            // closing of a session concerns both kinds.
            if (owner_->kind_ == BuilderKind::Cgm) owner_->OnOpenSession();
            break;
        case cvo::WorkspaceEvent::OnCloseSession:
            owner_->OnCloseSession();
            break;
        case cvo::WorkspaceEvent::OnOpenDocument:
            if (!args.empty() && owner_->kind_ == BuilderKind::Cgm) {
                // An argument that is no document leaves this null, which OnOpenDocument ignores.
                auto document = com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvDocument>();
                owner_->OnOpenDocument(document.Get());
            }
            break;
        default:
            break;
        }
        return com::S_OK;
    }

  private:
    DatabaseBuilder* owner_;
};

DatabaseBuilder::DatabaseBuilder(BuilderKind kind) : kind_(kind) {}

std::u16string DatabaseBuilder::Prefix(std::u16string_view cgmPrefix) const {
    std::u16string text(cgmPrefix);
    if (kind_ == BuilderKind::InDatabase)
        if (const std::size_t at = text.find(u"CvDocCGM"); at != std::u16string::npos)
            text.replace(at, 8, u"CvDocInDB");
    return text;
}

DatabaseBuilder::~DatabaseBuilder() {
    ReleaseReferences();
}

// Runs in the destructor and at the start of Initialize, so it must cope with members that were
// not set. The generator and the symbology go first, because they were built over the sources and
// the workspace released further down.
void DatabaseBuilder::ReleaseReferences() {
    generator_.reset();
    symbology_.reset();
    if (events_) {
        // Cut off before Unadvise, so that an event arriving meanwhile finds no builder.
        events_->Detach();
        if (workspace_) workspace_->Unadvise(cookie_);
        events_ = nullptr;
    }
    documentType_ = nullptr;
    sources_.reset();
    builder_ = nullptr;
    workspace_ = nullptr;
    osApp_.reset();
}

// Works in two ways. Given a workspace, it makes everything the builder needs; given none, it
// makes a workspace, hands it to Application() and stops before the generator, so the operations
// that need one do nothing. Failures are shown to the user and the result is S_OK all the same, so
// callers cannot tell from it whether the setup was completed.
com::HResult DatabaseBuilder::Initialize(cvo::ICvWorkspace* workspace,
                                         std::shared_ptr<HostApplication> osApp) {
    try {
        // A repeated call starts afresh, with the old sink taken off its workspace before
        // workspace_ changes.
        ReleaseReferences();
        if (workspace == nullptr) {
            Check(com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                                      reinterpret_cast<void**>(workspace_.Put())),
                  "the workspace cannot be made");
            Check(workspace_->PutSessionFileName(u""), "the workspace cannot be initialised");
            Application().PutCvWorkspace(workspace_);
        } else {
            workspace_ = workspace;
        }
        builder_ = workspace_.As<cvo::ICvWorkspaceBuilder>();
        // Keeps this as a bare pointer; the destructor detaches it through ReleaseReferences.
        events_ = com::Ptr<Events>(new Events(this));
        Check(workspace_->Advise(events_, &cookie_), "the workspace's events cannot be heard");

        application_ = gis::Application::Running();
        // The caller's host wins over the one Application() holds.
        osApp_ = osApp ? osApp : Application().osApp();
        // Outside a map application there is nothing to build from.
        if (application_ == nullptr && !osApp_) return com::S_OK;
        // Requires the builder to be owned by a shared_ptr, as BuilderObject does; otherwise
        // shared_from_this throws and the setup ends in the report below.
        Application().PutISpatialDocument(shared_from_this());

        // From here on the workspace is the caller's.
        if (workspace == nullptr) return com::S_OK;
        // Made before the generator, whose host is built over these sources.
        sources_ = std::make_unique<CvoDataSources>(workspace_);
        // The CGM folder is looked for under the working directory of the moment, so changing that
        // directory later does not move it.
        symbology_ = std::make_unique<symbols::Symbology>(workspace_, application_,
                                                          std::filesystem::current_path() / "CGM");
        generator_ =
            std::make_unique<Generator>(CvoHost(workspace_, *sources_, application_),
                                        kind_ == BuilderKind::Cgm ? kCgmFlavour : kInDbFlavour);
        // The settings come from the session file the workspace names now; a later change of that
        // name does not reach the generator from here.
        std::u16string session;
        Check(workspace_->GetSessionFileName(&session), "the session file cannot be read");
        generator_->Initialize(ReadSessionSettings(session));
        // Joining a session already open: prepared as an opening session would be.
        cvo::VariantBool open = 0;
        // The result is not checked: if a failed call leaves open at 0, the session counts as
        // closed.
        workspace_->IsSessionOpen(&open);
        if (open != 0 && kind_ == BuilderKind::Cgm) OnOpenSession();
    } catch (const std::exception& e) {
        ReportPlain(Prefix(kInitialize), e.what());
    }
    return com::S_OK;
}

// Empty until Initialize has made a generator.
std::u16string DatabaseBuilder::DocTypeName() const {
    return generator_ ? generator_->GetDocTypeName() : std::u16string();
}

// The name lives in the generator, so one given before there is a generator is dropped.
void DatabaseBuilder::SetDocTypeName(std::u16string name) {
    if (generator_) generator_->SetDocTypeName(std::move(name));
}

// Throws when the document's type cannot be read, so callers keep it inside a try block. Without a
// generator no document counts as the builder's own.
bool DatabaseBuilder::OwnType(cvo::ICvDocument& document) const {
    // Exact: a type whose name differs in case only is another type.
    return generator_ && TypeNameOf(document) == generator_->GetDocTypeName();
}

// Asks the user for a document and prepares its record, returning the record's id and name.
// Nothing is returned when there is no workspace, when the user gives up or when something fails.
// An exception is reported here, so the caller only has to stop.
std::optional<DatabaseBuilder::DocumentName> DatabaseBuilder::GetDocumentId() {
    if (!workspace_) return std::nullopt;
    try {
        if (!generator_) throw std::runtime_error("the builder has no generator");
        Generator& gen = *generator_;
        // Only a declined record comes round again, with a fresh dialog; the other outcomes leave
        // the loop.
        for (;;) {
            NewDocumentDialog dialog([this](std::int32_t n) {
                std::u16string text;
                workspace_->LoadString(n, &text);
                return text;
            });
            // The user's choices go straight to the generator while the dialog runs, so only the
            // name has to be read back from it. The callbacks refer to locals of this function,
            // which outlive the dialog.
            dialog.SetGenerator({[&] { return gen.GetExistingDocuments(); },
                                 [&](std::int16_t mode) { gen.SetBuildMode(mode); },
                                 [&](bool on) { gen.SetCurrentSubType(on); },
                                 [&](std::u16string_view name) { gen.SetCurrentDocName(name); }});
            dialog.InitDoc(kind_ == BuilderKind::Cgm ? DocumentKind::Cgm
                                                     : DocumentKind::InDatabase);
            RunDialog(dialog);
            // An empty name is taken as giving up.
            if (dialog.DocumentName().empty()) return std::nullopt;
            // Cut once; the record is found by this name, picked or typed.
            const Record r = gen.PrepareRecord(dialog.DocumentName());
            switch (r.outcome) {
            case Record::Outcome::Created:
            case Record::Outcome::Overwritten:
                // Returns the record's name and not the dialog's, because the record's may have
                // been cut and the document is looked up by it.
                return DocumentName{r.id, r.name};
            case Record::Outcome::Declined:
                continue;
            case Record::Outcome::Cancelled:
            case Record::Outcome::Failed:
                return std::nullopt;
            }
        }
    } catch (const std::exception& e) {
        Report(Prefix(kGetDocumentId), e.what());
    }
    return std::nullopt;
}

// Goes from the record to its rows and then to the screen: GetDocumentId prepares the record, the
// generator fills it, and the document is then opened or refreshed. Errors are reported to the
// user here and the result is S_OK.
com::HResult DatabaseBuilder::CreateAndDisplayNewDocument(bool fromSelection,
                                                          com::Ptr<cvo::ICvDocument>* out) {
    if (out != nullptr) *out = nullptr;
    try {
        const std::optional<DocumentName> doc = GetDocumentId();
        if (!doc) return com::S_OK;
        // Shown only after the dialog has closed, around the walk that fills the document.
        workspace_->BeginWaitCursor();
        // A cancelled or failed walk keeps what it wrote: the document opens with it.
        if (fromSelection)
            generator_->PopulateDocumentFromSelection(doc->id);
        else
            generator_->PopulateDocumentFromLastTraceTask(doc->id);
        workspace_->EndWaitCursor();
        com::Ptr<cvo::ICvDocumentType> type;
        Check(workspace_->GetDocumentType(generator_->GetDocTypeName(), type.Put()),
              "the document type cannot be read");
        // Without the type there is nothing to open the document with; the rows already written
        // stay.
        if (!type) return com::S_OK;
        com::Ptr<cvo::ICvDocument> document;
        Check(type->GetDocument(doc->name, document.Put()), "the document cannot be found");
        // A document the type does not hold yet is opened. One it already holds, as may happen
        // when a record is overwritten, is refreshed to show the new rows.
        if (!document) {
            Check(
                workspace_->OpenDocument(type.Get(), doc->name, com::kVariantTrue, document.Put()),
                "the document cannot be opened");
        } else {
            Check(document->Refresh(), "the document cannot be refreshed");
        }
    } catch (const std::exception& e) {
        Report(Prefix(kCreate), e.what());
    }
    return com::S_OK;
}

// No before Initialize has made a generator; afterwards the generator's tools decide.
com::HResult DatabaseBuilder::IsDocumentBySelectionEnabled(bool* out) {
    *out = generator_ && generator_->Tools().IsDocumentBySelectionEnabled();
    return com::S_OK;
}

// Decided in the same way, for a document made from a trace.
com::HResult DatabaseBuilder::IsDocumentByTracingEnabled(bool* out) {
    *out = generator_ && generator_->Tools().IsDocumentByTracingEnabled();
    return com::S_OK;
}

// Says yes for any document, even one of another type; DeleteDocument does the check and leaves
// such a document alone.
com::HResult DatabaseBuilder::IsDocumentDeleteEnabled(cvo::ICvDocument*, bool* out) {
    *out = true;
    return com::S_OK;
}

com::HResult DatabaseBuilder::RefreshDocument(cvo::ICvDocument* document) {
    if (!generator_ || document == nullptr) return com::S_OK;
    CvoDocument handle(document);
    // A failed refresh changed no row: the document keeps what it shows.
    if (!generator_->RefreshDocument(handle)) return com::S_OK;
    // Comes after the rows were renewed, so that the document shows the new ones.
    return document->Refresh();
}

com::HResult DatabaseBuilder::DeleteDocument(cvo::ICvDocument* document) {
    if (!workspace_ || document == nullptr || !generator_) return com::S_OK;
    try {
        // Only the builder's own documents: another document keeps its archive and rows.
        if (!OwnType(*document)) return com::S_OK;
        std::u16string question;
        workspace_->LoadString(kAskDeleteDocument, &question);
        // Any answer but yes ends here, before anything has been changed.
        if (Ask(question + u" ? ", win::MB_YESNO) != win::IDYES) return com::S_OK;
        // Comes before the rows: if the archive cannot be deleted, the exception leaves them in
        // place.
        Check(document->DeleteArchive(), "the archive cannot be deleted");
        CvoDocument handle(document);
        generator_->DeleteDocument(handle);
        // Set before Close, so that closing does not save the document that was just deleted.
        Check(document->PutSaveMode(cvo::cvNotSaveByCorvane), "the save mode cannot be set");
        Check(document->Close(), "the document cannot be closed");
    } catch (const std::exception& e) {
        ReportPlain(Prefix(kDelete), e.what());
    }
    return com::S_OK;
}

// A failure is returned as an automation error and not shown in a box, because the caller is a
// workspace event whose handler passes the result on.
com::HResult DatabaseBuilder::IsRemoveObjectsEnabled(cvo::ICvDocument* document, bool* out) {
    *out = false;
    if (document == nullptr) return com::S_OK;
    try {
        *out = OwnType(*document);
    } catch (const std::exception& e) {
        return com::ReportInvokeException(e.what());
    }
    return com::S_OK;
}

// The answer tells whether something was removed. It stays false without a generator and for
// graphics of other document types; otherwise the generator gives it, by a different call for each
// kind of builder.
com::HResult DatabaseBuilder::RemoveObject(cvo::ICvGraphic* graphic, bool* out) {
    *out = false;
    if (!generator_ || graphic == nullptr) return com::S_OK;
    try {
        com::Ptr<cvo::ICvDocument> document;
        Check(graphic->GetDocument(document.Put()), "the graphic's document cannot be read");
        if (!document || !OwnType(*document)) return com::S_OK;
        CvoGraphic handle(graphic);
        *out = kind_ == BuilderKind::Cgm ? generator_->DeleteGraphicObject(handle)
                                         : generator_->DeleteGraphicRows(handle);
    } catch (const std::exception& e) {
        return com::ReportInvokeException(e.what());
    }
    return com::S_OK;
}

com::HResult DatabaseBuilder::AddObjects(bool fromSelection, cvo::ICvDocument* document) {
    if (!generator_ || document == nullptr) return com::S_OK;
    CvoDocument handle(document);
    // The generator's outcome is not passed on: the result is S_OK either way.
    generator_->AddGraphicObjects(fromSelection, handle);
    return com::S_OK;
}

// Can be run again: an existing type is fetched and kept, and only a missing one is made. The
// DOCID attribute is tested apart from the type, so a type that exists without it still gets it.
// Leaves the type in documentType_, where CreateDocumentSymbols takes it from.
void DatabaseBuilder::CreateDocType() {
    if (!generator_) return;
    try {
        const std::u16string name = generator_->GetDocTypeName();
        documentType_ = nullptr;
        Check(workspace_->GetDocumentType(name, documentType_.Put()),
              "the document type cannot be read");
        if (!documentType_) {
            Check(builder_->CreateDocumentType(name, nullptr, documentType_.Put()),
                  "the document type cannot be made");
            // The call may succeed without giving an object, so the pointer is tested as well.
            if (!documentType_) throw std::runtime_error("the document type was not made");
            com::Ptr<cvo::ICvDataSource> source;
            Check(workspace_->GetDataSource(generator_->DataSourceName(), source.Put()),
                  "the data source cannot be read");
            // A missing data source is tolerated; the type is then made without one.
            if (source)
                Check(documentType_->PutDataSource(source.Get()), "the data source cannot be set");
            Check(documentType_->PutQueryString(u"Select * from CVIT_DOC"),
                  "the query cannot be set");
            // DOCNAME is the type's single key field. The list is filled before it is handed over.
            com::Ptr<cvo::ICvNames> keys(new com::Collection<cvo::ICvNames>);
            auto key = New<cvo::ICvName>(cvo::kCvNameClass);
            key->PutName(u"DOCNAME");
            keys->Add(key.Get());
            Check(documentType_->PutFieldNames(keys.Get()), "the keys cannot be set");
        }
        com::Ptr<cvo::ICvAttribute> docId;
        // The result is not checked: whatever leaves docId null leads to the attribute being made.
        documentType_->GetAttribute(u"DOCID", docId.Put());
        if (!docId) {
            Check(documentType_->CreateAttribute(u"DOCID", cvo::cvFieldAttribute, docId.Put()),
                  "the attribute DOCID cannot be made");
            com::Ptr<cvo::ICvNames> fields(new com::Collection<cvo::ICvNames>);
            auto field = New<cvo::ICvName>(cvo::kCvNameClass);
            field->PutName(u"DOCID");
            fields->Add(field.Get());
            auto asField = docId.As<cvo::ICvAttributeField>();
            // Ties the attribute to the column of the same name; skipped if the attribute does not
            // offer the field interface.
            if (asField) Check(asField->PutFieldNames(fields.Get()), "DOCID cannot be bound");
        }
    } catch (const std::exception& e) {
        Report(Prefix(kCreateDocType), e.what());
    }
}

void DatabaseBuilder::CreateDocumentSymbols() {
    if (symbology_)
        symbology_->CreateAllSymbols(documentType_.Get(), generator_->DataSourceName(), true);
}

// The type comes first, because the symbols are made for the documentType_ it sets.
void DatabaseBuilder::OnOpenSession() {
    CreateDocType();
    CreateDocumentSymbols();
}

void DatabaseBuilder::OnCloseSession() {
    // The session every builder served is closed: whichever builder is registered goes.
    Application().PutISpatialDocument(nullptr);
}

// Gives the graphics of an opened document what they take of their features: interior points for
// links, and values for the properties their renderers use. It works in three passes. The first
// lists the graphics concerned and the features they want, the second reads the features and
// stores what each graphic takes, and the third writes it to the graphics. Keeping the passes
// apart lets each feature be read once, however many graphics draw it.
void DatabaseBuilder::OnOpenDocument(cvo::ICvDocument* document) {
    if (!generator_ || document == nullptr) return;
    try {
        if (!OwnType(*document)) return;
        CreateDocumentSymbols();
        com::Ptr<cvo::ICvDocumentType> type;
        Check(document->GetType(type.Put()), "the document's type cannot be read");
        com::Ptr<cvo::ICvGraphicTypes> types;
        Check(type->GetGraphicTypes(types.Put()), "the graphic types cannot be read");
        cvo::VariantBool archived = 0;
        Check(document->IsArchiveExist(&archived), "the archive cannot be asked for");

        // The graphics that take something of their feature, gathered first so that each
        // feature is read once, with its class's others.
        struct Wanted {
            com::Ptr<cvo::ICvGraphic> graphic;
            ElementKey key;
            const symbols::RendererFields* fields;
            cvo::ICvProperty* property;
            bool bounded, linkPoints, link;
        };
        // Keeps the properties alive: the entries of wanted hold them as bare pointers that are
        // still used in the last loop.
        std::vector<com::Ptr<cvo::ICvProperty>> properties;
        std::vector<Wanted> wanted;
        FeatureBatch features(symbology_ ? symbology_->MapData() : nullptr);
        std::int32_t count = 0;
        types->Count(&count);
        for (std::int32_t i = 1; i <= count; ++i) {
            com::Ptr<cvo::ICvGraphicType> gt;
            Check(types->GetItem(i, gt.Put()), "a graphic type cannot be read");
            std::int32_t graphicClass = 0;
            gt->GetGraphicClass(&graphicClass);
            // Points are added only to links, only when addLinkPoints is set, and only while the
            // document has no archive; links of an archived document keep the points they have.
            const bool linkPoints = graphicClass == kGraphicLink && addLinkPoints && archived == 0;
            std::u16string name;
            gt->GetName(&name);
            const symbols::RendererFields* fields =
                symbology_ ? symbology_->IsUniqueRenderer(name) : nullptr;
            // Types that need neither a value nor points are passed over before their graphics are
            // read.
            if (fields == nullptr && !linkPoints) continue;
            com::Ptr<cvo::ICvProperty> property;
            // The property is found by the type's name: a type called Pipe has Pipe_Property.
            if (fields != nullptr) gt->GetProperty(name + u"_Property", property.Put());
            std::int32_t propertyType = 0;
            if (property) property->GetType(&propertyType);
            // A type whose property is missing is still kept when its links want points; its
            // entries then carry a null property.
            if (!property && !linkPoints) continue;
            properties.push_back(property);
            com::Ptr<cvo::ICvGraphics> graphics;
            Check(document->GetGraphicsByType(gt.Get(), graphics.Put()),
                  "the graphics cannot be read");
            std::int32_t n = 0;
            graphics->Count(&n);
            for (std::int32_t k = 1; k <= n; ++k) {
                com::Ptr<cvo::ICvGraphic> graphic;
                Check(graphics->GetItem(k, graphic.Put()), "a graphic cannot be read");
                const std::optional<ElementKey> key =
                    symbology_ ? symbology_->GetFeatureKey(*graphic) : std::nullopt;
                // A graphic that leads to no feature takes nothing. Without a symbology that is so
                // for each of them.
                if (!key) continue;
                features.Want(key->class_id, key->oid);
                wanted.push_back({std::move(graphic), *key, fields, property.Get(),
                                  propertyType == cvo::cvBoundedPropertyType, linkPoints,
                                  graphicClass == kGraphicLink});
            }
        }

        // Nodes first, then links, each link's points before its value: a link's value label is
        // placed once, where its ends and points already are, not again as a node takes its
        // symbol or a point is added.
        std::stable_partition(wanted.begin(), wanted.end(),
                              [](const Wanted& w) { return !w.link; });

        // What each graphic takes of its feature, made as the features stream past: a map's
        // features are not all kept at once. A feature may be drawn by several graphics.
        struct Taken {
            std::vector<gis::Point> points;
            std::optional<com::Variant> value;
        };
        // Entry i of taken and of next belongs to entry i of wanted, so the order of wanted must
        // not change from here on.
        std::vector<Taken> taken(wanted.size());
        // Maps a feature to the first graphic that wants it; next leads from there to the others,
        // up to kNone.
        std::unordered_map<ElementKey, std::uint32_t, ElementKeyHash> first;
        std::vector<std::uint32_t> next(wanted.size(), kNone);
        first.reserve(wanted.size());
        // Runs from the back so that each chain ends up in ascending order. If entries 0 and 2
        // share a feature, 2 is entered first; then 0 gets next[0] = 2 and becomes the head, so
        // the chain reads 0, 2, kNone. With no entries the body does not run.
        for (std::uint32_t i = static_cast<std::uint32_t>(wanted.size()); i-- > 0;) {
            auto [at, added] = first.try_emplace(wanted[i].key, i);
            if (!added) {
                next[i] = at->second;
                at->second = i;
            }
        }
        features.Visit([&](const gis::Feature& feature) {
            const auto at = first.find(ElementKey{feature.class_id, feature.oid});
            // A visited feature that no graphic asked for is passed over.
            if (at == first.end()) return;
            for (std::uint32_t i = at->second; i != kNone; i = next[i]) {
                const Wanted& w = wanted[i];
                Taken& t = taken[i];
                if (w.linkPoints) t.points = InteriorPoints(feature);
                // A property is looked up only where fields is set, so past this line w.fields can
                // be dereferenced.
                if (w.property == nullptr) continue;
                // A bounded property compares by range and takes the field's value itself; other
                // properties take the filter text built from the renderer's fields.
                if (w.bounded)
                    t.value = RangeValue(feature, *w.fields);
                else
                    t.value =
                        com::Variant(symbols::Symbology::InsertValueFilters(feature, *w.fields));
            }
        });
        // The index has served its purpose; it is emptied before the graphics are changed.
        first.clear();

        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const Wanted& w = wanted[i];
            Taken& t = taken[i];
            if (!t.points.empty())
                if (auto link = w.graphic.As<cvo::ICvLink>()) AddFeatureLinkPoints(*link, t.points);
            if (t.value)
                Check(w.graphic->SetPropertyValue(w.property, *t.value),
                      "the property value cannot be set");
            // Frees the points and value of each graphic once they are applied, so memory shrinks
            // as the loop goes on.
            t = Taken();
        }
        // Done once at the end, when all the values that the counts depend on are set.
        Check(document->RefreshLegend(cvo::cvLegendCountMode), "the legend cannot be refreshed");
    } catch (const std::exception& e) {
        Report(Prefix(kOnOpenDocument), e.what());
    }
}

namespace {

// What the object model creates for a builder's procedure set: Initialize(workspace) makes
// the builder and registers it.
template <BuilderKind Kind>
class BuilderObject final : public com::DispatchObject<BuilderObject<Kind>, com::IDispatch> {
  public:
    // Built on first use and shared by all objects of the same Kind. An entry gives a name and
    // then a method, or nullptr followed by a getter and a setter for a property.
    static const com::DispatchTable<BuilderObject>& Table() {
        static const com::DispatchTable<BuilderObject> table{
            {u"Initialize", [](BuilderObject& self, std::span<const com::Variant> args,
                               com::Variant*) { return self.Initialize(args); }},
            {u"DocTypeName", nullptr,
             [](BuilderObject& self, std::span<const com::Variant>, com::Variant* result) {
                 if (result != nullptr) *result = com::Variant(self.builder_->DocTypeName());
                 return com::S_OK;
             },
             [](BuilderObject& self, std::span<const com::Variant> args, com::Variant*) {
                 // A put without a value is accepted and changes nothing.
                 if (!args.empty()) self.builder_->SetDocTypeName(args[0].Text());
                 return com::S_OK;
             }},
            // The graphic-feature relation its documents' values are read through.
            {u"InitOSCVRelation",
             [](BuilderObject& self, std::span<const com::Variant> args, com::Variant* result) {
                 if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                 if (result != nullptr) *result = com::Variant();
                 // Symbology() throws before a successful Initialize, so it is called inside
                 // RunMember, as in the members below.
                 return RunMember([&] { self.Symbology().InitOSCVRelation(TextOf(args[0])); });
             }},
            {u"ICvOSCVRelation", nullptr,
             [](BuilderObject& self, std::span<const com::Variant>, com::Variant* result) {
                 return RunMember([&] {
                     com::Ptr<com::IDispatch> relation = self.Symbology().Relation();
                     if (result != nullptr)
                         *result = com::Variant::Dispatch(
                             com::Ptr<com::IUnknown>(static_cast<com::IUnknown*>(relation.Get())));
                 });
             },
             [](BuilderObject& self, std::span<const com::Variant> args, com::Variant*) {
                 if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                 return RunMember([&] {
                     com::Ptr<com::IUnknown> object(args[0].Object());
                     com::Ptr<com::IDispatch> relation = object.As<com::IDispatch>();
                     // Refuses an object that has no automation interface. An empty argument
                     // passes this test and is handed on as a null relation.
                     if (object && !relation) throw NotARelation();
                     self.Symbology().SetRelation(std::move(relation));
                 });
             }},
            {u"CreateSymbolsByGraphic",
             [](BuilderObject& self, std::span<const com::Variant> args, com::Variant*) {
                 if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
                 return RunMember([&] {
                     const auto graphic =
                         com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvGraphic>();
                     com::Variant replace;
                     Check(com::ChangeType(args[1], com::VarType::Bool, replace),
                           "replace is no Boolean");
                     // An argument that is no graphic is ignored without an error.
                     if (graphic)
                         self.Symbology().CreateSymbolsByGraphic(*graphic,
                                                                 replace.IntegerValue() != 0);
                 });
             }},
        };
        return table;
    }

  private:
    // The builder's symbology; it has one once it was initialised over a workspace.
    symbols::Symbology& Symbology() {
        symbols::Symbology* symbology = builder_->GetSymbology();
        // The builder has no symbology before Initialize, nor after an Initialize that was given
        // no workspace.
        if (symbology == nullptr) throw ComponentError(kNoWorkspace);
        return *symbology;
    }
    static std::u16string TextOf(const com::Variant& v) {
        com::Variant text;
        Check(com::ChangeType(v, com::VarType::Bstr, text), "the name is no text");
        return text.Text();
    }
    // A call with no argument, or with one that is no workspace, passes null, and the builder then
    // makes a workspace of its own. The null host makes it take the one Application() holds.
    com::HResult Initialize(std::span<const com::Variant> args) {
        com::Ptr<cvo::ICvWorkspace> workspace;
        if (!args.empty())
            workspace = com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvWorkspace>();
        return builder_->Initialize(workspace.Get(), nullptr);
    }
    // Shared ownership is needed because Initialize registers the builder through
    // shared_from_this; the builder can thus outlive this object.
    std::shared_ptr<DatabaseBuilder> builder_ = std::make_shared<DatabaseBuilder>(Kind);
};

template <BuilderKind Kind> com::HResult Register(std::u16string_view progId) {
    com::ClassEntry entry;
    // Derived from the identifier, so changing the identifier changes the class id too.
    entry.clsid = com::Guid::FromName(text::ToUtf8(progId));
    entry.independentProgId = progId;
    // The full identifier carries the version; the plain one above stands for the class whatever
    // its version.
    entry.progId = std::u16string(progId) + u".2.2";
    entry.create = []() -> com::IUnknown* {
        // If there is no memory for the object, the caller gets null and not an exception.
        return static_cast<com::IDispatch*>(new (std::nothrow) BuilderObject<Kind>);
    };
    return com::RegisterClass(std::move(entry));
}

} // namespace

// Stops at the first failure; classes registered before it stay registered.
com::HResult RegisterBuilderClasses() {
    const com::HResult hr = Register<BuilderKind::Cgm>(kCgmBuilderProgId);
    if (com::Failed(hr)) return hr;
    const com::HResult indb = Register<BuilderKind::InDatabase>(kInDbBuilderProgId);
    if (com::Failed(indb)) return indb;
    return RegisterDynamicBuilderClass();
}

} // namespace vesk::spatial::docgen
