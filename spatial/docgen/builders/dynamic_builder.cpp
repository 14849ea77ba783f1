/*
 * Builds, refills and deletes documents of one document type, whose name and contents come from a
 * generator that draws from the selection or the last trace. Initialize must run first: it ties
 * the builder to a workspace, subscribes to its events, publishes the builder on the application
 * and makes the generator the other calls lean on. Creation goes from dialog to document type, to
 * document, to clearing old graphics, to filling. Deletion and removal first compare the
 * document's type name with the generator's, so documents of other types are left alone. A
 * registered automation class makes the builder and forwards Initialize to it.
 */
#include "builders/dynamic_builder.h"

#include "builders/new_document_dialog.h"
#include "cvo_calls.h"
#include "host.h"
#include "report.h"

#include "cvo/enums.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/win/ui_services.h"
#include "spatial/commands/application.h"

namespace vesk::spatial::docgen {
namespace {

constexpr std::u16string_view kDynamicCreate =
    u"Class CvDocDynamic::CreateAndDisplayNewDocument : ";
constexpr std::u16string_view kDynamicDelete = u"Class CvDocDynamic::DeleteDocument : ";
constexpr std::u16string_view kDynamicGetDocumentId = u"Class CvDocDynamic::GetDocumentId : ";
constexpr std::u16string_view kDynamicInitialize = u"Class CvDocDynamic::Initialize() : ";

// A document with no type gives an empty name instead of an error; only a failed read goes through
// Check.
std::u16string DynamicTypeNameOf(cvo::ICvDocument& document) {
    com::Ptr<cvo::ICvDocumentType> type;
    Check(document.GetType(type.Put()), "the document's type cannot be read");
    std::u16string name;
    if (type) Check(type->GetName(&name), "the document type's name cannot be read");
    return name;
}

} // namespace

// Sink for workspace events that forwards the closing of the session to the builder and answers
// S_OK to everything else.
class DynamicBuilder::Events final : public com::Object<Events, cvo::ICvWorkspaceEvents> {
  public:
    explicit Events(DynamicBuilder* owner) : owner_(owner) {}
    // After this the sink ignores events, so one that outlives the builder never calls into a
    // destroyed object.
    void Detach() { owner_ = nullptr; }
    com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant>,
                        com::Variant*) override {
        if (owner_ != nullptr &&
            dispId == static_cast<std::int32_t>(cvo::WorkspaceEvent::OnCloseSession))
            owner_->OnCloseSession();
        return com::S_OK;
    }

  private:
    // Not owning: the builder already holds the sink through events_, and an owning pointer back
    // would keep both alive forever.
    DynamicBuilder* owner_;
};

DynamicBuilder::DynamicBuilder() = default;

// Detaching comes before Unadvise, so an event arriving during the unsubscription finds no owner.
DynamicBuilder::~DynamicBuilder() {
    if (events_) {
        events_->Detach();
        if (workspace_) workspace_->Unadvise(cookie_);
    }
}

// With a null workspace the builder makes its own and publishes it on the application; otherwise
// it adopts the caller's. Failures are reported to the user and S_OK is still returned, so the
// result does not tell whether the setup finished.
com::HResult DynamicBuilder::Initialize(cvo::ICvWorkspace* workspace,
                                        std::shared_ptr<HostApplication> osApp) {
    try {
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
        events_ = com::Ptr<Events>(new Events(this));
        // The cookie identifies this subscription and is what the destructor hands to Unadvise.
        workspace_->Advise(events_, &cookie_);
        application_ = gis::Application::Running();
        // This only warns. Initialization goes on, and with application_ null both the selection
        // and tracing queries answer false.
        if (application_ == nullptr && !osApp)
            win::MessageBox(0, u"Error : Mendrel not initialized", kTitle, win::MB_OK);
        // shared_from_this requires that a shared_ptr already owns the builder; on a plain stack
        // or raw object it throws and the generator below is never made.
        Application().PutISpatialDocument(shared_from_this());
        // The generator exists only for a workspace passed in by the caller. The other methods
        // test for it, directly or through OwnType or GetDocumentId.
        if (workspace != nullptr)
            generator_ = std::make_unique<DynamicGenerator>(workspace_, application_);
    } catch (const std::exception& e) {
        Report(kDynamicInitialize, e.what());
    }
    return com::S_OK;
}

// Without a generator no document counts as the builder's own, so deletion and removal are
// refused.
bool DynamicBuilder::OwnType(cvo::ICvDocument& document) const {
    return generator_ && DynamicTypeNameOf(document) == generator_->GetDocTypeName();
}

// Empty result means there is nothing to create: no workspace, a dialog left without a name, or a
// failure that was already reported.
std::optional<std::u16string> DynamicBuilder::GetDocumentId() {
    if (!workspace_) return std::nullopt;
    try {
        if (!generator_) throw std::runtime_error("the builder has no generator");
        DynamicGenerator& gen = *generator_;
        NewDocumentDialog dialog([this](std::int32_t n) {
            std::u16string text;
            workspace_->LoadString(n, &text);
            return text;
        });
        // The dialog writes the build mode, subtype flag and name straight into the generator, so
        // these choices are in place before the document is filled. The reference captures are
        // sound because the dialog dies before this function returns.
        dialog.SetGenerator({nullptr, [&](std::int16_t mode) { gen.SetBuildMode(mode); },
                             [&](bool on) { gen.SetCurrentSubType(on); },
                             [&](std::u16string_view name) { gen.SetCurrentDocName(name); }});
        dialog.InitDoc(DocumentKind::Dynamic);
        RunDialog(dialog);
        if (dialog.DocumentName().empty()) return std::nullopt;
        // Names are cut to 50 UTF-16 units: one of 60 keeps its first 50, and two names differing
        // only after that point address the same document.
        return dialog.DocumentName().substr(0, 50);
    } catch (const std::exception& e) {
        Report(kDynamicGetDocumentId, e.what());
    }
    return std::nullopt;
}

com::HResult DynamicBuilder::CreateAndDisplayNewDocument(bool fromSelection,
                                                         com::Ptr<cvo::ICvDocument>* out) {
    if (out != nullptr) *out = nullptr;
    // A name here also proves that workspace_ and generator_ are set, since GetDocumentId returns
    // none without them; the block uses both unchecked.
    if (const std::optional<std::u16string> name = GetDocumentId()) {
        try {
            com::Ptr<cvo::ICvDocumentType> type;
            Check(workspace_->GetDocumentType(generator_->GetDocTypeName(), type.Put()),
                  "the document type cannot be read");
            // A successful lookup with a null type means the type does not exist yet, so it is
            // made on first use.
            if (!type) {
                Check(
                    builder_->CreateDocumentType(generator_->GetDocTypeName(), nullptr, type.Put()),
                    "the document type cannot be made");
                if (!type) throw std::runtime_error("the document type was not made");
            }
            com::Ptr<cvo::ICvDocument> document;
            Check(type->GetDocument(*name, document.Put()), "the document cannot be found");
            if (!document) {
                Check(type->OpenDocument(*name, com::kVariantTrue, document.Put()),
                      "the document cannot be opened");
                if (!document) throw std::runtime_error("the document was not opened");
            } else {
                const std::u16string question =
                    u"the document : " + *name + u" exist. Do you want to overwrite it ?";
                // Declining leaves the existing document untouched and also skips the fit at the
                // end.
                if (Ask(question, win::MB_YESNO) != win::IDYES) return com::S_OK;
                Check(document->Refresh(), "the document cannot be refreshed");
            }
            com::Ptr<cvo::ICvGraphics> graphics;
            Check(document->GetGraphics(graphics.Put()), "the graphics cannot be read");
            // Stays 0 when the document has no graphics collection, which skips the clearing
            // below.
            std::int32_t count = 0;
            if (graphics) graphics->Count(&count);
            if (count > 0) {
                Check(document->DeleteArchive(), "the archive cannot be deleted");
                // Indexes start at 1 and run downwards, so removing one graphic cannot shift those
                // still to come: with 3 graphics the order is 3, 2, 1, whereas counting up could
                // skip some if the collection renumbers.
                for (std::int32_t i = count; i >= 1; --i) {
                    com::Ptr<cvo::ICvGraphic> g;
                    Check(graphics->GetItem(i, g.Put()), "a graphic cannot be read");
                    Check(g->Remove(com::kVariantTrue), "a graphic cannot be removed");
                }
            }
            workspace_->BeginWaitCursor();
            if (fromSelection)
                generator_->PopulateDocumentFromSelection(document.Get());
            else
                generator_->PopulateDocumentFromLastTraceTask(document.Get());
            workspace_->EndWaitCursor();
        } catch (const std::exception& e) {
            Report(kDynamicCreate, e.what());
            return com::S_OK;
        }
    }
    // A cancelled dialog fits the view as well.
    com::Ptr<cvo::ICvCommand> fit;
    // A missing fit command is not an error, as the document is already complete; only Execute's
    // own result is passed on.
    if (com::Failed(workspace_->CreateCommand(fit.Put())) || !fit) return com::S_OK;
    fit->PutName(u"CVGCommandFitAll");
    return fit->Execute();
}

com::HResult DynamicBuilder::IsDocumentBySelectionEnabled(bool* out) {
    *out = application_ != nullptr && application_->Document().ActiveMap().SelectionCount() > 0;
    return com::S_OK;
}

// dynamic_cast of a null pointer gives null, so no application, no extension and an extension of
// another class all end as false, as does a trace without a result.
com::HResult DynamicBuilder::IsDocumentByTracingEnabled(bool* out) {
    auto* ext = application_ == nullptr ? nullptr
                                        : dynamic_cast<gis::TraceExtension*>(
                                              application_->FindExtension(gis::kTraceExtensionId));
    *out = ext != nullptr && ext->LastResult() != nullptr;
    return com::S_OK;
}

com::HResult DynamicBuilder::IsDocumentDeleteEnabled(cvo::ICvDocument*, bool* out) {
    *out = true;
    return com::S_OK;
}

// Returns S_OK whether the document was deleted, refused, declined by the user or failed, with
// failures reported on the way.
com::HResult DynamicBuilder::DeleteDocument(cvo::ICvDocument* document) {
    try {
        if (!workspace_ || document == nullptr) throw std::runtime_error("");
        // Only its own documents: another keeps its archive and its graphics on view.
        if (!OwnType(*document)) return com::S_OK;
        std::u16string question;
        workspace_->LoadString(kAskDeleteDocument, &question);
        if (Ask(question + u" ? ", win::MB_YESNO) != win::IDYES) return com::S_OK;
        Check(document->DeleteArchive(), "the archive cannot be deleted");
        generator_->DeleteDocument(document);
        // Set before Close so that the mode is already in force when the document closes.
        Check(document->PutSaveMode(cvo::cvNotSaveByCorvane), "the save mode cannot be set");
        Check(document->Close(), "the document cannot be closed");
    } catch (const std::exception& e) {
        Report(kDynamicDelete, e.what());
    }
    return com::S_OK;
}

com::HResult DynamicBuilder::IsRemoveObjectsEnabled(cvo::ICvDocument* document, bool* out) {
    *out = false;
    try {
        if (document != nullptr) *out = OwnType(*document);
    } catch (const std::exception& e) {
        return com::ReportInvokeException(e.what());
    }
    return com::S_OK;
}

// The answer is false unless the graphic's document can be read and is of the builder's type; only
// then does the generator decide.
com::HResult DynamicBuilder::RemoveObject(cvo::ICvGraphic* graphic, bool* out) {
    *out = false;
    if (!generator_ || graphic == nullptr) return com::S_OK;
    com::Ptr<cvo::ICvDocument> document;
    if (com::Failed(graphic->GetDocument(document.Put())) || !document) return com::S_OK;
    if (!OwnType(*document)) return com::S_OK;
    *out = generator_->DeleteGraphicObject(graphic);
    return com::S_OK;
}

com::HResult DynamicBuilder::AddObjects(bool fromSelection, cvo::ICvDocument* document) {
    if (generator_) generator_->AddGraphicObjects(fromSelection, document);
    return com::S_OK;
}

namespace {

// What the object model creates for the builder's procedure set.
class DynamicObject final : public com::DispatchObject<DynamicObject, com::IDispatch> {
  public:
    static const com::DispatchTable<DynamicObject>& Table() {
        static const com::DispatchTable<DynamicObject> table{
            {u"Initialize",
             [](DynamicObject& self, std::span<const com::Variant> args, com::Variant*) {
                 com::Ptr<cvo::ICvWorkspace> workspace;
                 // Called without arguments, the workspace stays null and the builder makes its
                 // own.
                 if (!args.empty())
                     workspace = com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvWorkspace>();
                 return self.builder_->Initialize(workspace.Get(), nullptr);
             }},
        };
        return table;
    }

  private:
    // Held by shared_ptr because Initialize calls shared_from_this.
    std::shared_ptr<DynamicBuilder> builder_ = std::make_shared<DynamicBuilder>();
};

} // namespace

com::HResult RegisterDynamicBuilderClass() {
    com::ClassEntry entry;
    entry.clsid = com::Guid::FromName("CvSpatialDocument.CvDocDynamic");
    entry.independentProgId = kDynamicBuilderProgId;
    entry.progId = std::u16string(kDynamicBuilderProgId) + u".2.2";
    entry.create = []() -> com::IUnknown* {
        // A failed allocation yields null, and the cast keeps it null, so no exception crosses the
        // factory.
        return static_cast<com::IDispatch*>(new (std::nothrow) DynamicObject);
    };
    return com::RegisterClass(std::move(entry));
}

// Undoes the publication made in Initialize, so the application no longer offers this builder once
// the session closes.
void DynamicBuilder::OnCloseSession() {
    Application().PutISpatialDocument(nullptr);
}

} // namespace vesk::spatial::docgen
