/*
 * Joins the object model's layers at library start and tells the session what to do when it
 * registers classes, opens its engine, lists modified documents and releases its modules.
 * InstallObjectLayers puts the hooks of the layers in place; the callbacks set there and in
 * MakeObjectSessionLayers do their work later, when they are called.
 */
#include "assembly/object_layers.h"

#include "assembly/open_documents.h"
#include "assembly/session_model.h"
#include "commands/documents/document_commands.h"
#include "commands/editing/selection_commands.h"
#include "commands/interactor.h"
#include "commands/layout/register_layout_commands.h"
#include "commands/properties/property_state_commands.h"
#include "commands/session_layers.h"
#include "commands/user/register_user_commands.h"
#include "commands/user/user_libraries.h"
#include "commands/views/view_commands.h"
#include "documents/document.h"
#include "documents/instance_tables.h"
#include "views/document_views.h"
#include "views/view_windows.h"
#include "workspace/selection_dialogs.h"

namespace vesk::objectmodel {
namespace {

// The folder relative plug-in folders are read from: the session file's.
std::u16string SessionFolder(const Session& session) {
    // The engine files' folder wins when it is set. Otherwise the session file's path is cut at
    // its last slash of either kind: data/run/main.txt has it at index 8 and gives data/run, while
    // a bare file name gives an empty folder.
    if (!session.GetEngineFiles().folder.empty()) return session.GetEngineFiles().folder;
    const std::u16string& file = session.GetSessionFileName();
    const std::size_t slash = file.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : file.substr(0, slash);
}

// Each entry's save and clearModified hold a plain pointer to the document, so they may be called
// only while that document is still open.
std::vector<OpenDocument> ModifiedDocuments() {
    std::vector<OpenDocument> open;
    for (documents::Document* document : documents::DocumentTable::Instance().ModifiedDocuments()) {
        OpenDocument entry;
        entry.typeName = document->Type().Name();
        entry.name = document->Name();
        entry.saveMode = document->SaveMode();
        entry.modified = document->IsModified();
        entry.firstViewWindow = GetWindowHandle(document->Net());
        entry.save = [document] { document->Save(); };
        entry.clearModified = [document] { document->SetModified(false); };
        open.push_back(std::move(entry));
    }
    return open;
}

} // namespace

SessionLayers MakeObjectSessionLayers() {
    SessionLayers layers = MakeSessionLayers();
    layers.registerClasses = [](ClassRegistry& registry) {
        commands::RegisterLayoutCommands(registry);
        commands::RegisterUserCommands(registry);
        RegisterPropertyStateCommands(registry);
        RegisterViewWindowClass();
        ResetDigitChoice();
    };
    // The command classes come first, before the classes above.
    commands::FillCommandLayers(layers);
    // This callback and the two after it are set after FillCommandLayers, so they replace whatever
    // it put in the same places.
    layers.engineOpened = [] { commands::InstallInteractorMode(commands::kModeSelect); };
    layers.openDocuments = ModifiedDocuments;
    layers.releaseModules = [] {
        // In this order: the open documents, the types and associations, the
        // view windows, the user command libraries.
        documents::DocumentTable::Instance().CloseAll();
        // Documents refer to their types, so they have to be closed before the types go.
        ReleaseSessionModel();
        DestroyAllViewWindows();
        commands::ReleaseUserLibraries();
    };
    return layers;
}

void InstallObjectLayers(ModelLayerHooks hooks) {
    // The command classes of each layer before the session registers them.
    commands::ProvideDocumentCommands();
    commands::ProvideViewCommandClasses();
    commands::ProvideEditingCommands();
    InstallEditingHooks();
    InstallDocumentLayers();
    InstallDocumentObjectLayers();
    InstallViewObjectLayers();
    InstallGraphicsLayers();
    InstallViewHooks();
    InstallCommandHooks();
    InstallLayoutCommandHooks();
    InstallTypesLayers();
    InstallLateBoundHooks();
    InstallWorkspaceLayers();
    commands::SetPluginFolderSource([] {
        // The session is read when the folders are asked for, not at installation.
        const Session& session = Session::GetInstance();
        return commands::ReadPluginFolders(session.GetOtherSections(), SessionFolder(session));
    });
    // A handler passed in by the caller is kept; the one that forgets rows is only the default.
    // The choice has to come before hooks is moved from.
    if (!hooks.dataSourceChanged) hooks.dataSourceChanged = ForgetRowsOfDataSource;
    InstallSessionLayers(std::move(hooks));
    Session::InstallLayers(MakeObjectSessionLayers());
}

} // namespace vesk::objectmodel
