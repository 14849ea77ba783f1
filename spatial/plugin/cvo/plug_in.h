// The plug-in object: the document builder that the map commands drive. It finds the schema
// connection among the workspace's data sources, the schema types the session's model can
// show, and builds, shows, refreshes and deletes schema documents through the flows; it hears
// the workspace's events to open schemas through its own dialog, put saved positions back and
// ask where a save keeps them. Dialogs run through PlugInUi (Qt windows on the desktop, scripts
// in tests); messages through the platform's message boxes.
#pragma once

#include "cvo/workspace.h"
#include "spatial/commands/spatial_document.h"
#include "spatial/plugin/choice_dialog.h"
#include "spatial/plugin/document_dialog.h"
#include "spatial/plugin/plugin_strings.h"
#include "spatial/plugin/progress.h"
#include "spatial/plugin/provider.h"
#include "spatial/plugin/schema_types.h"

#include <functional>
#include <memory>
#include <string>

namespace vesk::plugin {

inline constexpr char16_t kPlugInProgId[] = u"PallimorSchemaPlugIn.PlugIn";

// How the dialogs show: each call returns once the dialog is hidden. By default nothing shows
// and every dialog is cancelled.
struct PlugInUi {
    std::function<void(DocumentDialog&)> document;
    std::function<void(ChoiceDialog&)> choice;
    // The progress window, shown without waiting with its model and closed with null; used
    // when no map application offers its own indicator.
    std::function<void(ProgressModel*)> progress;
};
// Returns the previous one.
PlugInUi SetPlugInUi(PlugInUi ui);
// The locale whose character set the dialogs' fonts follow; the environment's by default.
void SetDialogLocale(std::function<LocaleInfo()> locale);

class PlugIn final : public spatial::ICvSpatialDocument,
                     public std::enable_shared_from_this<PlugIn> {
  public:
    PlugIn();
    ~PlugIn() override;

    // Sets the plug-in up on a workspace and registers it with the map commands.
    void Setup(cvo::ICvWorkspace* workspace, std::shared_ptr<spatial::HostApplication> osApp);
    const std::string& ConnectionName() const { return connection_name_; }
    void SetConnectionName(std::string name) { connection_name_ = std::move(name); }
    std::shared_ptr<spatial::HostApplication> QuibApp() const { return os_app_; }
    void SetQuibApp(std::shared_ptr<spatial::HostApplication> app) { os_app_ = std::move(app); }
    // The saved layout back onto a view's document (the active view when none is given).
    void RestorePosition(cvo::ICvView* view);
    // The document's layout into its schema's rows; false when it was not saved.
    bool SavePosition(cvo::ICvDocument* document);

    // The map commands' contract. Its Initialize does nothing: Setup sets the plug-in up.
    com::HResult CreateAndDisplayNewDocument(bool fromSelection,
                                             com::Ptr<cvo::ICvDocument>* out) override;
    com::HResult IsDocumentBySelectionEnabled(bool* out) override;
    com::HResult IsDocumentByTracingEnabled(bool* out) override;
    com::HResult IsDocumentDeleteEnabled(cvo::ICvDocument* document, bool* out) override;
    com::HResult RefreshDocument(cvo::ICvDocument* document) override;
    com::HResult DeleteDocument(cvo::ICvDocument* document) override;

    // The workspace's events.
    bool IsDocumentOpenedByCorvane();
    void OnOpenSession();
    void OnCloseSession();
    void OnOpenDocument(cvo::ICvDocument* document);
    void OnSaveDocument(cvo::ICvDocument* document);

    const SchemaTypes& Types() const { return types_; }
    data::Connection* Connection() const { return connection_.get(); }

    // Opens the document of a stored schema, or refreshes and brings forward the open one.
    com::Ptr<cvo::ICvDocument> DisplaySchema(const std::string& type_name,
                                             const std::string& document_name);

  private:
    class Events;
    class Host;
    class Progress;
    void LoadSchemaTypes();
    void GuardTypes();
    void Release();
    com::Ptr<com::IDispatch> ProcedureSet(std::u16string_view name) const;
    void FitContainers(cvo::ICvDocument* document);

    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<Events> events_;
    std::uint32_t cookie_ = 0;
    std::shared_ptr<spatial::HostApplication> os_app_;
    std::shared_ptr<data::Connection> connection_;
    std::string connection_name_;
    SchemaTypes types_;
    bool types_loaded_ = false;
    bool has_select_types_ = false;
    bool has_tracing_types_ = false;
    bool registered_ = false;
    // The resource library this object set up for the thread, and the one it replaced.
    bool owns_library_ = false;
    ResourceLibrary previous_library_;
};

// The automation class "PallimorSchemaPlugIn.PlugIn", which the object model makes for a
// session's procedure set of that name: Initialize(workspace) sets it up. The plug-in's
// provider classes are registered with it.
com::HResult RegisterPlugInClass();

} // namespace vesk::plugin
