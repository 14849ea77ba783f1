/*
 * Turns workspace events and map commands into runs of the document flows. Setup subscribes an
 * Events sink to the workspace and registers the object with the map commands; calls then arrive
 * through Invoke or through the command methods. These load the connection and the schema types
 * when they are missing, run a dialog through the thread's PlugInUi, and pass a Host or a Progress
 * to the flow that does the work. The connection and the types are shared by all these paths and
 * dropped when the session closes. Setup needs the object to be owned by a shared_ptr already.
 */
#include "plug_in.h"

#include "cvo/collections.h"
#include "cvo/document.h"
#include "cvo/enums.h"
#include "cvo/types.h"
#include "cvo/workspace_events.h"
#include "cvo_document.h"
#include "data/data_source_object.h"
#include "om_calls.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/gis/application.h"
#include "platform/win/ui_services.h"
#include "spatial/commands/application.h"
#include "spatial/plugin/builtin_providers.h"
#include "spatial/plugin/document_events.h"
#include "spatial/plugin/document_flows.h"
#include "spatial/plugin/positions.h"

namespace vesk::plugin {
namespace {

using cvo_calls::Check;

constexpr char16_t kTitle[] = u"PallimorSchemaPlugIn";
constexpr char16_t kContainers[] = u"CvToolsComp.CvContainerManagement";
constexpr char16_t kResourceLibrary[] = u"ResPallimorSchemaPlugIn.clsFindResource";

// The resource library's FindString, when the library is installed.
ResourceLibrary MakeResourceLibrary() {
    // The returned function holds its own reference to the finder, so the object lives as long as
    // the library does. Without a finder the function is empty, which the constructor reads as
    // "leave the present library in place".
    com::Ptr<com::IDispatch> finder = com::Create<com::IDispatch>(kResourceLibrary);
    if (!finder) return {};
    return [finder](std::int32_t number) -> std::optional<std::u16string> {
        const com::Variant args[] = {com::Variant(number)};
        com::Variant answer, text;
        if (com::Failed(com::CallByName(finder.Get(), u"FindString", args, &answer)) ||
            com::Failed(com::ChangeType(answer, com::VarType::Bstr, text))) {
            // A number without a string is an ordinary answer here; its error record is taken so
            // that it cannot be read as the description of a later failure.
            com::TakeErrorInfo();
            return std::nullopt;
        }
        return text.Text();
    };
}

// One set of hooks per thread: they must be installed on the thread that runs the dialogs, as
// another thread sees only its own empty set.
PlugInUi& Ui() {
    static thread_local PlugInUi ui;
    return ui;
}

std::function<LocaleInfo()>& DialogLocale() {
    static thread_local std::function<LocaleInfo()> locale = EnvironmentLocale;
    return locale;
}

void Show(const std::string& message, std::uint32_t icon = 0) {
    win::MessageBox(0, text::FromUtf8(message), kTitle, win::MB_OK | icon);
}

std::string Utf8(const std::u16string& text) {
    return text::ToUtf8(text);
}

// The font pointers refer into the dialog and are used only during the call. Without a hook the
// dialog is closed at once, so callers take the same path as after a Cancel by the user.
void RunDocumentDialog(DocumentDialog& dialog) {
    std::vector<DialogFont*> fonts;
    for (DialogFont& f : dialog.control_fonts)
        fonts.push_back(&f);
    SetFormFont(DialogLocale()(), dialog.font, fonts);
    if (Ui().document)
        Ui().document(dialog);
    else
        dialog.Close();
}

// Works as RunDocumentDialog does, but cancels through the Cancel button's handler, so that
// IsCancel answers as after a real click.
void RunChoiceDialog(ChoiceDialog& dialog) {
    std::vector<DialogFont*> fonts;
    for (DialogFont& f : dialog.control_fonts)
        fonts.push_back(&f);
    SetFormFont(DialogLocale()(), dialog.font, fonts);
    if (Ui().choice)
        Ui().choice(dialog);
    else
        dialog.cancel.click();
}

// The result code is not looked at: the text starts empty, so a call that fails without writing
// gives an empty name.
std::u16string NameOf(cvo::ICvDocument& document) {
    std::u16string name;
    document.GetName(&name);
    return name;
}

std::u16string TypeNameOf(cvo::ICvDocument& document) {
    com::Ptr<cvo::ICvDocumentType> type;
    std::u16string name;
    if (!com::Failed(document.GetType(type.Put())) && type) type->GetName(&name);
    return name;
}

} // namespace

// The swap leaves the former hooks in the parameter, so a caller can put them back later by
// passing the returned value in again.
PlugInUi SetPlugInUi(PlugInUi ui) {
    std::swap(ui, Ui());
    return ui;
}

// An empty function selects the environment's locale; stored as it is, it would throw when the
// next dialog asks for its fonts.
void SetDialogLocale(std::function<LocaleInfo()> locale) {
    DialogLocale() = locale ? std::move(locale) : EnvironmentLocale;
}

// The sink is an object apart from the plug-in because the workspace holds references to it and
// may keep it longer. Its pointer to the owner is a plain one, so it does not keep the plug-in
// alive; Detach must therefore come before the owner goes.
class PlugIn::Events final : public com::Object<Events, cvo::ICvWorkspaceEvents> {
  public:
    explicit Events(PlugIn* owner) : owner_(owner) {}
    void Detach() { owner_ = nullptr; }
    com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant> args,
                        com::Variant* result) override {
        if (owner_ == nullptr) return com::S_OK;
        // A missing first argument, or one that is not a document, becomes null; the document
        // handlers return at once on null.
        auto document = [&] {
            return args.empty() ? com::Ptr<cvo::ICvDocument>()
                                : com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvDocument>();
        };
        switch (static_cast<cvo::WorkspaceEvent>(dispId)) {
        // The one event handled here that gives an answer; a caller that passes no result still
        // gets the dialog.
        case cvo::WorkspaceEvent::IsDocumentOpenedByCorvane: {
            const bool answer = owner_->IsDocumentOpenedByCorvane();
            if (result != nullptr) *result = com::Variant::Boolean(answer);
            break;
        }
        case cvo::WorkspaceEvent::OnOpenSession:
            owner_->OnOpenSession();
            break;
        case cvo::WorkspaceEvent::OnCloseSession:
            owner_->OnCloseSession();
            break;
        case cvo::WorkspaceEvent::OnOpenDocument:
            owner_->OnOpenDocument(document().Get());
            break;
        case cvo::WorkspaceEvent::OnSaveDocument:
            owner_->OnSaveDocument(document().Get());
            break;
        default:
            break;
        }
        return com::S_OK;
    }

  private:
    PlugIn* owner_;
};

// What the flows ask of the user and of the workspace.
class PlugIn::Host final : public DocumentHost {
  public:
    explicit Host(PlugIn& owner) : owner_(owner) {}

    // Runs once per attempt. An empty result means that the user cancelled, which is different
    // from a choice with an empty name.
    std::optional<NewDocumentChoice>
    ChooseNewDocument(const std::vector<SchemaType>& offered) override {
        // After a No to the overwrite question the same dialog shows again as it was left.
        if (!dialog_)
            dialog_ = std::make_unique<DocumentDialog>(
                DocumentDialogKind::New, owner_.connection_.get(), offered,
                [](const std::string& m) { plugin::Show(m); });
        else
            dialog_->ShowAgain();
        RunDocumentDialog(*dialog_);
        if (dialog_->IsCancel()) return std::nullopt;
        return NewDocumentChoice{dialog_->DocType(), dialog_->DocName()};
    }
    // Whatever is neither Yes nor No counts as Cancel, including a box that was closed or could
    // not be shown.
    Answer Ask(const std::string& question) override {
        switch (win::MessageBox(0, text::FromUtf8(question), kTitle,
                                win::MB_YESNOCANCEL | win::MB_ICONQUESTION)) {
        case win::IDYES:
            return Answer::Yes;
        case win::IDNO:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    void Show(const std::string& message) override { plugin::Show(message); }
    // A schema's document is named by its id in decimal: schema 42 is shown as the document "42"
    // of its type.
    void Display(const std::string& type_name, int schema_id) override {
        owner_.DisplaySchema(type_name, std::to_string(schema_id));
    }

  private:
    PlugIn& owner_;
    // Made at the first question and kept as long as this host. Each command makes its own Host,
    // so what was typed does not carry over to the next command.
    std::unique_ptr<DocumentDialog> dialog_;
};

// The host's indicator when a map application runs, else the plug-in's own window, for the
// length of one save or restore.
class PlugIn::Progress final : public PositionProgress {
  public:
    // The window is closed here and not at the end of the work, so that an early return or an
    // exception closes it too. The hook must not use the model after this call.
    ~Progress() override {
        if (shown_) Ui().progress(nullptr);
    }
    // Shown at the first phase only: an opening that restores nothing shows nothing.
    void Phase(const std::string& text, std::int32_t count) override {
        // The choice of indicator is made once and then kept: a map application that starts while
        // the window is shown does not take over. With neither available, each later phase looks
        // again, and the steps only change a model that no window shows.
        if (!host_ && !shown_) {
            if (gis::Application* app = gis::Application::Running())
                host_.emplace(app->Progress());
            else if (Ui().progress) {
                Ui().progress(&model_);
                shown_ = true;
            }
        }
        host_ ? host_->Phase(text, count) : window_.Phase(text, count);
    }
    void Step() override { host_ ? host_->Step() : window_.Step(); }

  private:
    // Must stay declared before window_, which is built on it and has to be destroyed first.
    ProgressModel model_;
    WindowProgress window_{model_};
    std::optional<HostProgress> host_;
    bool shown_ = false;
};

// The library is replaced only when the finder can be created; owns_library_ records this, so that
// the destructor puts back only what was really exchanged.
PlugIn::PlugIn() {
    if (ResourceLibrary library = MakeResourceLibrary()) {
        previous_library_ = SetResourceLibrary(std::move(library));
        owns_library_ = true;
    }
}

PlugIn::~PlugIn() {
    Release();
    if (owns_library_) SetResourceLibrary(std::move(previous_library_));
}

// The sink is detached before Unadvise, so an event that arrives meanwhile finds no owner. cookie_
// has a meaning only while events_ is set. A second call finds both pointers empty and does
// nothing, so Setup and the destructor may each call it.
void PlugIn::Release() {
    if (events_) {
        events_->Detach();
        if (workspace_) workspace_->Unadvise(cookie_);
        events_ = nullptr;
    }
    workspace_ = nullptr;
}

// May be called again: the former subscription is released before the new one is made, so no event
// is heard twice. A null workspace leaves the object registered but without events or types.
void PlugIn::Setup(cvo::ICvWorkspace* workspace, std::shared_ptr<spatial::HostApplication> osApp) {
    types_ = SchemaTypes();
    types_loaded_ = false;
    has_select_types_ = has_tracing_types_ = false;
    Release();
    workspace_ = workspace;
    if (workspace_) {
        events_ = com::Ptr<Events>(new Events(this));
        // A sink that was not accepted is dropped at once, or Release would later unsubscribe with
        // a cookie that was never given.
        if (com::Failed(workspace_->Advise(events_, &cookie_))) events_ = nullptr;
    }
    os_app_ = osApp ? osApp : spatial::Application().osApp();
    // shared_from_this throws unless a shared_ptr owns this object, so Setup cannot run from the
    // constructor or on an object on the stack.
    spatial::Application().PutISpatialDocument(shared_from_this());
    registered_ = true;
    // Joining a session already open: prepared as an opening session would be.
    cvo::VariantBool open = 0;
    if (workspace_) workspace_->IsSessionOpen(&open);
    if (open != 0) LoadSchemaTypes();
}

// Works in two stages: first the connection, from the data sources, then the schema types that fit
// the document types of the session. A failure in either ends the load without reaching the
// caller, so callers must test connection_ or the types afterwards.
void PlugIn::LoadSchemaTypes() {
    if (!workspace_) return;
    try {
        com::Ptr<cvo::ICvDataSources> sources;
        Check(workspace_->GetDataSources(sources.Put()), "the data sources cannot be read");
        std::int32_t count = 0;
        sources->Count(&count);
        // The collections of the object model count from 1, so the last valid index is count
        // itself.
        for (std::int32_t k = 1; k <= count; ++k) {
            com::Ptr<cvo::ICvDataSource> source;
            if (com::Failed(sources->GetItem(k, source.Put())) || !source) continue;
            std::u16string name;
            source->GetName(&name);
            // An empty name accepts any source; a given one must match exactly, case included.
            // With "Net" set and the sources "Base" and "Net", the first is passed over and the
            // second is taken.
            if (!connection_name_.empty() && Utf8(name) != connection_name_) continue;
            com::Ptr<com::IUnknown> object;
            source->GetObject(object.Put());
            auto held = object.As<objectmodel::ICvDataConnection>();
            // Anything but a connection leaves the one held before.
            if (held && held->Connection()) connection_ = held->Connection();
            // The search ends at the first source that passes the name test, whether or not it
            // held a connection.
            break;
        }
        com::TakeErrorInfo();
        // types_loaded_ stays as it was, so after a first attempt without a connection GuardTypes
        // tries again.
        if (!connection_) return;
        std::vector<std::string> document_types;
        com::Ptr<cvo::ICvDocumentTypes> types;
        Check(workspace_->GetDocumentTypes(types.Put()), "the document types cannot be read");
        types->Count(&count);
        for (std::int32_t k = 1; k <= count; ++k) {
            com::Ptr<cvo::ICvDocumentType> type;
            std::u16string name;
            if (!com::Failed(types->GetItem(k, type.Put())) && type &&
                !com::Failed(type->GetName(&name)))
                document_types.push_back(Utf8(name));
        }
        types_.Load(*connection_, document_types);
        // Set only after Load has returned: if the first load throws, the flag stays false and the
        // next guard repeats it.
        types_loaded_ = true;
        // These only turn on: a later load that finds no types leaves them set, and Setup clears
        // them. The enabling queries read them without going to the database.
        has_select_types_ = has_select_types_ || !types_.ForSelection().empty();
        has_tracing_types_ = has_tracing_types_ || !types_.ForTracing().empty();
    } catch (const std::exception&) {
        // No schema tables: the dialogs list nothing.
        com::TakeErrorInfo();
    }
}

// Each test sees what the load before it left, so one good load satisfies the remaining ones.
// Types may still be empty afterwards, and the dialogs then have none to offer.
void PlugIn::GuardTypes() {
    if (!connection_) LoadSchemaTypes();
    if (!types_loaded_) LoadSchemaTypes();
    if (types_.Empty()) LoadSchemaTypes();
}

// Finds the first set of that name and returns its object's automation interface; null when there
// is no workspace, no such set, or the object has no such interface.
com::Ptr<com::IDispatch> PlugIn::ProcedureSet(std::u16string_view name) const {
    if (!workspace_) return nullptr;
    // Folds the letters a to z only; other letters must match exactly. Thus "cvtoolscomp" finds
    // "CvToolsComp", independent of the locale.
    auto upper = [](std::u16string text) {
        for (char16_t& c : text)
            if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
        return text;
    };
    const std::u16string wanted = upper(std::u16string(name));
    com::Ptr<cvo::ICvUserProcedureSets> sets;
    if (com::Failed(workspace_->GetUserProcedureSets(sets.Put())) || !sets) return nullptr;
    std::int32_t count = 0;
    sets->Count(&count);
    for (std::int32_t k = 1; k <= count; ++k) {
        com::Ptr<cvo::ICvUserProcedureSet> set;
        std::u16string set_name;
        if (com::Failed(sets->GetItem(k, set.Put())) || !set ||
            com::Failed(set->GetName(&set_name)) || upper(set_name) != wanted)
            continue;
        com::Ptr<com::IUnknown> object;
        set->GetObject(object.Put());
        return object.As<com::IDispatch>();
    }
    return nullptr;
}

// An optional step: without the container tools in the session nothing happens, and a failure of
// theirs is dropped, as the document is usable without it.
void PlugIn::FitContainers(cvo::ICvDocument* document) {
    com::Ptr<com::IDispatch> containers = ProcedureSet(kContainers);
    if (!containers || document == nullptr) return;
    const com::Variant args[] = {com::Variant::Dispatch(com::Ptr<com::IUnknown>(document))};
    com::Variant result;
    com::CallByName(containers.Get(), u"InitPositionContainers", args, &result);
    com::TakeErrorInfo();
}

com::Ptr<cvo::ICvDocument> PlugIn::DisplaySchema(const std::string& type_name,
                                                 const std::string& document_name) {
    if (!workspace_) return nullptr;
    try {
        com::Ptr<cvo::ICvDocumentType> type;
        Check(workspace_->GetDocumentType(text::FromUtf8(type_name), type.Put()),
              "the document type cannot be read");
        if (!type) return nullptr;
        const std::u16string name = text::FromUtf8(document_name);
        com::Ptr<cvo::ICvDocument> document;
        type->GetDocument(name, document.Put());
        // Not finding the document is expected and leads to opening it below, so the error it may
        // have left is cleared first.
        com::TakeErrorInfo();
        if (!document) {
            // A failure throws to the handler below, so callers get null and no exception.
            Check(workspace_->OpenDocument(type.Get(), name, com::kVariantTrue, document.Put()),
                  "the document cannot be opened");
            return document;
        }
        document->Refresh();
        if (com::Ptr<cvo::ICvView> view = FirstView(*document)) {
            view->Restore();
            view->BringToTop(spatial::Application().TopMostCVViews() ? com::kVariantTrue
                                                                     : com::kVariantFalse);
        }
        com::TakeErrorInfo();
        return document;
    } catch (const std::exception&) {
        com::TakeErrorInfo();
        return nullptr;
    }
}

void PlugIn::RestorePosition(cvo::ICvView* view) {
    com::Ptr<cvo::ICvView> v(view);
    if (!v && workspace_) workspace_->GetActiveView(v.Put());
    if (!v) return;
    com::Ptr<cvo::ICvDocument> document;
    if (com::Failed(v->GetDocument(document.Put())) || !document) {
        com::TakeErrorInfo();
        return;
    }
    CvoSchemaDocument schema(document.Get(), v.Get());
    Progress progress;
    RestorePositions(schema, &progress);
}

// The connection is loaded here if an earlier load did not find it; only when that fails too is
// the user told. The result is the flow's own report, not merely that it ran.
bool PlugIn::SavePosition(cvo::ICvDocument* document) {
    if (document == nullptr) return false;
    if (!connection_) LoadSchemaTypes();
    if (!connection_) {
        Show("Error while getting connection.");
        return false;
    }
    CvoSchemaDocument schema(document, FirstView(*document).Get());
    Progress progress;
    return SavePositions(
               *connection_, schema, [](const std::string& m) { Show(m); }, &progress)
        .saved;
}

com::HResult PlugIn::CreateAndDisplayNewDocument(bool fromSelection,
                                                 com::Ptr<cvo::ICvDocument>* out) {
    // Stays null even on success: the flow shows the new document through Host::Display and hands
    // none back.
    if (out != nullptr) *out = nullptr;
    GuardTypes();
    Host host(*this);
    // The context only borrows: the connection, the types and the host must outlive the flow,
    // which holds here as they are members and a local declared earlier.
    FlowContext context{connection_.get(), &types_, gis::Application::Running(), &host};
    CreateNewDocument(context, fromSelection);
    return com::S_OK;
}

// The order of the tests matters: the application is checked for null before its map is asked.
// Types that can be built from a selection must have been loaded once.
com::HResult PlugIn::IsDocumentBySelectionEnabled(bool* out) {
    gis::Application* app = gis::Application::Running();
    *out = has_select_types_ && app != nullptr && app->Document().ActiveMap().SelectionCount() > 0;
    return com::S_OK;
}

com::HResult PlugIn::IsDocumentByTracingEnabled(bool* out) {
    gis::Application* app = gis::Application::Running();
    // The cast gives null when the extension is absent or of another kind, and the command is then
    // disabled.
    const auto* trace =
        app != nullptr
            ? dynamic_cast<gis::TraceExtension*>(app->FindExtension(gis::kTraceExtensionId))
            : nullptr;
    *out = has_tracing_types_ && trace != nullptr && trace->ResultCount() > 0;
    return com::S_OK;
}

com::HResult PlugIn::IsDocumentDeleteEnabled(cvo::ICvDocument*, bool* out) {
    *out = true;
    return com::S_OK;
}

// Each choice that is carried out ends in FitContainers, also when the provider's refresh reports
// false. Cancel and an unknown option leave before it and change nothing.
com::HResult PlugIn::RefreshDocument(cvo::ICvDocument* document) {
    if (document == nullptr) return com::S_OK;
    ChoiceDialog dialog(RefreshDialogForm());
    RunChoiceDialog(dialog);
    if (dialog.IsCancel()) return com::S_OK;
    switch (dialog.GetOption()) {
    case kRefreshLocal:
        document->Refresh();
        break;
    case kRefreshGeo: {
        if (!connection_) LoadSchemaTypes();
        // No view is needed, as only attributes are read here. A missing attribute becomes an
        // empty string, so the provider is asked even for a document with incomplete data.
        CvoSchemaDocument schema(document, nullptr);
        auto attribute = [&](const char* name) {
            return schema.Attribute(name).value_or(std::string());
        };
        StoredDocument stored{Utf8(TypeNameOf(*document)), Utf8(NameOf(*document)),
                              attribute("NAME_DLL_CLASS"), attribute("NAME_SCHEMA"),
                              attribute("NAME_VERSION"),   attribute("SET_SELECTION")};
        Host host(*this);
        FlowContext context{connection_.get(), &types_, gis::Application::Running(), &host};
        if (!RefreshFromProvider(context, stored)) break;
        document->Refresh();
        break;
    }
    case kRefreshInitial:
        document->RestoreInitialPosition(cvo::cvDB, cvo::cvDB);
        break;
    case kRefreshSchema:
        // The document's own view: the active one may show another document.
        RestorePosition(FirstView(*document).Get());
        break;
    default:
        return com::S_OK;
    }
    com::TakeErrorInfo();
    FitContainers(document);
    return com::S_OK;
}

// The order protects the document: the schema's rows go first, and if that step reports false, the
// archive and the open document are left untouched.
com::HResult PlugIn::DeleteDocument(cvo::ICvDocument* document) {
    if (document == nullptr) return com::S_OK;
    if (win::MessageBox(0, u"Delete document?", kTitle, win::MB_YESNO | win::MB_ICONQUESTION) !=
        win::IDYES)
        return com::S_OK;
    if (!connection_) LoadSchemaTypes();
    Host host(*this);
    FlowContext context{connection_.get(), &types_, gis::Application::Running(), &host};
    CvoSchemaDocument schema(document, nullptr);
    if (!DeleteSchema(context, schema.Attribute("ID_SCHEMA").value_or(std::string())))
        return com::S_OK;
    CvoArchive archive(document);
    if (archive.Exists()) archive.Delete();
    // Its rows are gone: closing must not save it again.
    document->PutSaveMode(cvo::cvNotSaveByCorvane);
    document->Close();
    com::TakeErrorInfo();
    return com::S_OK;
}

// The answer is false both after a schema was shown and after a cancel. The types are guarded
// first because the dialog takes its list once, when it is made.
bool PlugIn::IsDocumentOpenedByCorvane() {
    GuardTypes();
    DocumentDialog dialog(DocumentDialogKind::Open, connection_.get(), TypesForOpening(types_),
                          [](const std::string& m) { Show(m); });
    RunDocumentDialog(dialog);
    if (!dialog.IsCancel())
        if (std::optional<StoredSchemaRow> chosen = dialog.Chosen())
            DisplaySchema(dialog.DocType(), std::to_string(chosen->schema_id));
    return false;
}

void PlugIn::OnOpenSession() {
    LoadSchemaTypes();
}

// registered_ makes the removal happen once per Setup. The subscription to the workspace stays, so
// the next session still reaches OnOpenSession and loads its connection and types afresh.
void PlugIn::OnCloseSession() {
    if (registered_) {
        // Whichever builder is registered by now goes with the session.
        spatial::Application().PutISpatialDocument(nullptr);
        registered_ = false;
    }
    os_app_.reset();
    connection_.reset();
    types_ = SchemaTypes();
    types_loaded_ = false;
}

void PlugIn::OnOpenDocument(cvo::ICvDocument* document) {
    if (document == nullptr) return;
    // The document's own view: restoring must not move another document's graphics.
    CvoSchemaDocument schema(document, FirstView(*document).Get());
    CvoArchive archive(document);
    Progress progress;
    // The containers are fitted only when the flow reports true, and after it, so that they follow
    // the positions just put back.
    if (plugin::OnOpenDocument(schema, archive, &progress)) FitContainers(document);
    com::TakeErrorInfo();
}

void PlugIn::OnSaveDocument(cvo::ICvDocument* document) {
    if (document == nullptr) return;
    CvoSchemaDocument schema(document, FirstView(*document).Get());
    // Only a schema's document has rows to keep its positions in.
    if (!ParseSchemaId(schema.Attribute("ID_SCHEMA").value_or(std::string()))) return;
    if (!connection_) LoadSchemaTypes();
    ChoiceDialog dialog(SaveDialogForm());
    RunChoiceDialog(dialog);
    if (dialog.IsCancel()) return;
    // Begun after the dialog, so that the user chooses with the normal cursor; the matching end
    // below must be reached, so do not add a return between them.
    if (workspace_) workspace_->BeginWaitCursor();
    if (dialog.GetOption() == kSaveSchema) {
        CvoArchive archive(document);
        Progress progress;
        plugin::OnSaveDocument(
            connection_.get(), schema, archive, SaveTarget::SchemaDatabase,
            [](const std::string& m) { Show(m); }, &progress);
    }
    if (workspace_) workspace_->EndWaitCursor();
}

namespace {

// What the object model makes for the procedure set: Initialize(workspace[, application]).
class PlugInObject final : public com::DispatchObject<PlugInObject, com::IDispatch> {
  public:
    static const com::DispatchTable<PlugInObject>& Table() {
        // Built once and shared by all objects, which is why each entry receives its object as
        // self. A method has one function; a property has null in its place, then the reader and
        // the writer.
        static const com::DispatchTable<PlugInObject> table{
            {u"Initialize",
             [](PlugInObject& self, std::span<const com::Variant> args, com::Variant*) {
                 com::Ptr<cvo::ICvWorkspace> workspace;
                 if (!args.empty())
                     workspace = com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvWorkspace>();
                 // The null application makes Setup use the one that the map commands already
                 // hold.
                 self.plugin_->Setup(workspace.Get(), nullptr);
                 return com::S_OK;
             }},
            {u"ConnectionName", nullptr,
             [](PlugInObject& self, std::span<const com::Variant>, com::Variant* result) {
                 if (result != nullptr)
                     *result = com::Variant(text::FromUtf8(self.plugin_->ConnectionName()));
                 return com::S_OK;
             },
             [](PlugInObject& self, std::span<const com::Variant> args, com::Variant*) {
                 if (!args.empty()) self.plugin_->SetConnectionName(Utf8(args[0].Text()));
                 return com::S_OK;
             }},
            {u"RestorePosition",
             [](PlugInObject& self, std::span<const com::Variant> args, com::Variant*) {
                 com::Ptr<cvo::ICvView> view;
                 if (!args.empty())
                     view = com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvView>();
                 self.plugin_->RestorePosition(view.Get());
                 return com::S_OK;
             }},
            {u"SavePosition",
             [](PlugInObject& self, std::span<const com::Variant> args, com::Variant*) {
                 com::Ptr<cvo::ICvDocument> document;
                 if (!args.empty())
                     document = com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvDocument>();
                 // The outcome is not passed on: a script gets success even when nothing was
                 // saved.
                 self.plugin_->SavePosition(document.Get());
                 return com::S_OK;
             }},
        };
        return table;
    }

  private:
    // Held by shared_ptr from the start, as Setup requires; the map commands may keep the plug-in
    // after this object is gone.
    std::shared_ptr<PlugIn> plugin_ = std::make_shared<PlugIn>();
};

} // namespace

com::HResult RegisterPlugInClass() {
    // Providers come first: if they cannot be registered, the plug-in class is not offered either.
    const com::HResult hr = RegisterBuiltInProviders();
    if (com::Failed(hr)) return hr;
    com::ClassEntry entry;
    // The class id is derived from the programmatic name, so changing kPlugInProgId changes the id
    // as well. The versioned name is the same text with ".1" added.
    entry.clsid = com::Guid::FromName(text::ToUtf8(kPlugInProgId));
    entry.independentProgId = kPlugInProgId;
    entry.progId = std::u16string(kPlugInProgId) + u".1";
    entry.create = []() -> com::IUnknown* {
        // A failed allocation of the object gives null instead of throwing. The cast to IDispatch
        // settles which base the returned pointer refers to.
        return static_cast<com::IDispatch*>(new (std::nothrow) PlugInObject);
    };
    return com::RegisterClass(std::move(entry));
}

} // namespace vesk::plugin
