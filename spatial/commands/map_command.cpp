/*
 * Carries out the map commands with one class whose behaviour depends on its table row: row_.own
 * picks the branch for the enabled state, the texts and the click, and rows without a branch go to
 * the framework with their command text. The workspace is fetched through the thread's session on
 * each use, while the host, the builder, the help file and the host-tool switch are read from
 * State(). OnCreate puts the host there, so it has to run before a command that needs the host,
 * such as tiling. Failures mostly travel back as results; a session that did not open or a
 * workspace that was not saved is shown to the user instead.
 */
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/win/ui_services.h"
#include "spatial/commands/command.h"
#include "spatial/commands/folder_tree.h"
#include "spatial/commands/framework.h"
#include "state.h"

#include <filesystem>

namespace vesk::spatial {
namespace {

constexpr char16_t kSource[] = u"CvSpatial";
constexpr char16_t kCloseSession[] = u"CVGCommandCloseSession";

// Object-model string numbers of the builder commands' texts.
struct BuilderTexts {
    // The status number stands first. The order matters because the pairs do not run the same way:
    // selection has status 192 and tip 193, but delete has status 1315 and tip 1314.
    std::int32_t status;
    std::int32_t tip;
};

// The default branch serves DocDelete, so callers test IsBuilderCommand first; another command
// would get the delete texts without an error.
BuilderTexts TextsOf(Own own) {
    switch (own) {
    case Own::DocFromSelection:
        return {192, 193};
    case Own::DocFromTrace:
        return {194, 195};
    default:
        return {1315, 1314};
    }
}

bool IsBuilderCommand(Own own) {
    return own == Own::DocFromSelection || own == Own::DocFromTrace || own == Own::DocDelete;
}

// Looks the session up afresh, so a workspace exchanged through Session::PutWorkspace is seen by
// the next call. When there is no session the result is null and the failure of GetCVO is
// returned.
com::HResult Workspace(com::Ptr<cvo::ICvWorkspace>* out) {
    Session* session = nullptr;
    const com::HResult hr = framework::GetCVO(&session);
    *out = session != nullptr ? session->Workspace() : nullptr;
    return hr;
}

com::HResult SessionOpen(bool* out) {
    *out = false;
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::HResult hr = Workspace(&workspace);
    if (com::Failed(hr)) return hr;
    cvo::VariantBool open = 0;
    hr = workspace->IsSessionOpen(&open);
    *out = open != 0;
    return hr;
}

// The document of the workspace's active view; null when there is no active view.
com::HResult ActiveDocument(com::Ptr<cvo::ICvDocument>* out) {
    *out = nullptr;
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::HResult hr = Workspace(&workspace);
    com::Ptr<cvo::ICvView> view;
    if (com::Succeeded(hr)) hr = workspace->GetActiveView(view.Put());
    // A missing view returns a success with a null document, so callers check both the result and
    // the pointer.
    if (com::Failed(hr) || !view) return hr;
    return view->GetDocument(out->Put());
}

} // namespace

MapCommand::MapCommand(const CommandRow& row) : row_(row) {
    // Pictures come from the resource library when it is installed, else from our own; a
    // running instance of it is never asked.
    resources_ = com::Create<com::IDispatch>(kResourceFinderProgId);
    if (resources_) {
        const com::Variant args[] = {com::Variant::Integer(com::VarType::I2, row_.bitmapId)};
        com::Variant picture, handle;
        if (com::Succeeded(com::CallByName(resources_.Get(), u"FindBMP", args, &picture)) &&
            com::Succeeded(com::ChangeType(picture, com::VarType::I4, handle)))
            picture_ = static_cast<std::int32_t>(handle.IntegerValue());
    }
    // The row's own id stands in when the library gave no picture or 0, provided there is a PNG
    // for it. Thus picture_ holds either a handle from the library or one of our ids, and 0 means
    // neither, which Bitmap reports as a failure.
    if (picture_ == 0 && !BitmapPng(row_.bitmapId).empty()) picture_ = row_.bitmapId;
    // A constructor returns no result, so error information left by a failed lookup is taken off
    // here; otherwise it could be read later as belonging to another call.
    com::TakeErrorInfo();
}

// The answer is False before anything is asked, so an early return leaves the command disabled,
// whether it carries a failure or a success.
com::HResult MapCommand::Enabled(bool* out) {
    *out = false;
    switch (row_.own) {
    case Own::OpenSession: {
        bool open = false;
        const com::HResult hr = SessionOpen(&open);
        // Inverted only on success: SessionOpen also leaves False when it fails, and inverting
        // that would enable the command.
        if (com::Succeeded(hr)) *out = !open;
        return hr;
    }
    case Own::SaveWorkspace:
        return SessionOpen(out);
    case Own::ExportShapeFile: {
        // A workspace, an open session and an active view, asked in that order.
        com::Ptr<cvo::ICvWorkspace> workspace;
        com::HResult hr = Workspace(&workspace);
        if (com::Failed(hr) || !workspace) return hr;
        cvo::VariantBool open = 0;
        hr = workspace->IsSessionOpen(&open);
        if (com::Failed(hr) || open == 0) return hr;
        com::Ptr<cvo::ICvView> view;
        hr = workspace->GetActiveView(view.Put());
        *out = com::Succeeded(hr) && view;
        return hr;
    }
    case Own::HostTool:
        // With host tools in use the wrapper is not asked here. OnClick does ask it, but only to
        // decide whether the row's command text runs before the host's tool.
        if (State().useHostTools) {
            *out = true;
            return com::S_OK;
        }
        return framework::IsCommandEnabled(row_.commandText, out);
    case Own::SelectInMap: {
        bool enabled = false;
        const com::HResult hr = framework::IsCommandEnabled(row_.commandText, &enabled);
        if (com::Failed(hr) || !enabled) return hr;
        const std::shared_ptr<HostApplication> app = State().osApp;
        HostDocument* document = app ? app->Document() : nullptr;
        // Only a document that exists and is no map document is an error. Without a host or an
        // open document, the selection count stays empty and the command is merely disabled.
        if (document != nullptr && !document->IsMapDocument())
            return com::ReportError(kSource, u"Type mismatch", com::DISP_E_TYPEMISMATCH);
        const std::optional<std::size_t> selected =
            document != nullptr ? document->FocusMapSelectionCount() : std::nullopt;
        *out = selected && *selected > 0;
        return com::S_OK;
    }
    case Own::DocFromSelection:
    case Own::DocFromTrace:
    case Own::DocDelete: {
        const std::shared_ptr<ICvSpatialDocument> builder = State().builder;
        bool open = false;
        // The enabled state of the close command serves as the test for an open session. Without
        // an open session or a builder the three commands are disabled, with a success as the
        // result.
        com::HResult hr = framework::IsCommandEnabled(kCloseSession, &open);
        if (com::Failed(hr) || !open || !builder) return hr;
        if (row_.own == Own::DocFromSelection) return builder->IsDocumentBySelectionEnabled(out);
        if (row_.own == Own::DocFromTrace) return builder->IsDocumentByTracingEnabled(out);
        com::Ptr<cvo::ICvDocument> document;
        hr = ActiveDocument(&document);
        if (com::Failed(hr) || !document) return hr;
        return builder->IsDocumentDeleteEnabled(document.Get(), out);
    }
    default:
        return framework::IsCommandEnabled(row_.commandText, out);
    }
}

com::HResult MapCommand::Checked(bool* out) {
    *out = false;
    // Rows that do not ask report unchecked without touching the session.
    return row_.checkedAsks ? framework::IsCommandChecked(row_.commandText, out) : com::S_OK;
}

com::HResult MapCommand::Name(std::u16string* out) {
    const com::HResult hr = Category(out);
    // Category has already written its text to out, so the row's literal is appended: a literal
    // "Save" gives the category followed by "_Save".
    if (com::Succeeded(hr)) *out += u"_" + std::u16string(row_.nameLiteral);
    return hr;
}

com::HResult MapCommand::Caption(std::u16string* out) {
    return Tooltip(out);
}

// Serves just two rows; anything but SaveWorkspace gets the export text, so callers test the row
// first. Once the resource library is there its failure is returned, with no fallback to our own
// string, unlike the pictures.
com::HResult MapCommand::OwnText(std::u16string* out) {
    const std::int16_t id =
        row_.own == Own::SaveWorkspace ? kSaveWorkspaceString : kExportShapeFileString;
    if (resources_) {
        const com::Variant args[] = {com::Variant::Integer(com::VarType::I2, id)};
        com::Variant text;
        const com::HResult hr = com::CallByName(resources_.Get(), u"FindString", args, &text);
        if (com::Succeeded(hr)) *out = text.Text();
        return hr;
    }
    *out = ComponentString(id);
    return com::S_OK;
}

// The text has three sources: the component's strings for the save and export rows, the object
// model's strings for the builder rows, and the wrapper for the rest. Message takes the same path
// with the status number, so a new kind of row needs both changed.
com::HResult MapCommand::Tooltip(std::u16string* out) {
    out->clear();
    if (row_.own == Own::SaveWorkspace || row_.own == Own::ExportShapeFile) return OwnText(out);
    if (IsBuilderCommand(row_.own)) {
        com::Ptr<cvo::ICvWorkspace> workspace;
        const com::HResult hr = Workspace(&workspace);
        return com::Failed(hr) ? hr : workspace->LoadString(TextsOf(row_.own).tip, out);
    }
    return framework::GetCommandToolTip(row_.commandText, out);
}

com::HResult MapCommand::Message(std::u16string* out) {
    out->clear();
    if (row_.own == Own::SaveWorkspace || row_.own == Own::ExportShapeFile) return OwnText(out);
    if (IsBuilderCommand(row_.own)) {
        com::Ptr<cvo::ICvWorkspace> workspace;
        const com::HResult hr = Workspace(&workspace);
        return com::Failed(hr) ? hr : workspace->LoadString(TextsOf(row_.own).status, out);
    }
    return framework::GetCommandStatus(row_.commandText, out);
}

com::HResult MapCommand::HelpFile(std::u16string* out) {
    *out = State().helpFile;
    return com::S_OK;
}

com::HResult MapCommand::HelpContextID(std::int32_t* out) {
    *out = row_.helpContextId;
    return com::S_OK;
}

com::HResult MapCommand::Bitmap(std::int32_t* out) {
    *out = picture_;
    if (picture_ == 0) return com::ReportError(kSource, u"No picture", com::E_FAIL);
    return com::S_OK;
}

com::HResult MapCommand::Category(std::u16string* out) {
    *out = kCategory;
    return com::S_OK;
}

// The host is kept in State(), not in the command, so commands reading it there use the host
// handed over last. A null hook is refused and leaves the earlier host in place.
com::HResult MapCommand::OnCreate(std::shared_ptr<HostApplication> hook) {
    if (!hook) return com::ReportError(kSource, u"No map application", com::E_NOINTERFACE);
    State().osApp = std::move(hook);
    return com::S_OK;
}

com::HResult MapCommand::OpenSession() {
    Session* session = nullptr;
    com::HResult hr = framework::GetCVO(&session);
    if (com::Failed(hr)) return hr;
    // Has to come before the command, since it settles the session file and hands it to the
    // workspace that the command then opens.
    session->Initialize();
    hr = framework::ExecuteCommand(row_.commandText);
    if (com::Failed(hr)) return hr;
    // The object model opens nothing, and says nothing, when the file is missing or unreadable.
    cvo::VariantBool open = 0;
    // The result is not needed: a failed call leaves open at 0 and leads on to the message below.
    session->Workspace()->IsSessionOpen(&open);
    if (open != 0) return com::S_OK;
    std::u16string file;
    session->Workspace()->GetSessionFileName(&file);
    com::TakeErrorInfo();
    if (file.empty()) return com::S_OK; // no file named and none chosen
    // The overloads taking an error code are used so that a failing file query does not throw out
    // of the click.
    std::error_code error;
    const std::filesystem::path path(file);
    std::u16string text = u"The schematic session was not opened from \"" + file + u"\": ";
    if (!std::filesystem::exists(path, error))
        text += u"the file does not exist.";
    else if (!std::filesystem::is_regular_file(path, error))
        text += u"it is not a file.";
    else
        text += u"the file could not be read as a session.";
    win::MessageBox(0, text, u"Open Schematic Session", win::MB_OK | win::MB_ICONEXCLAMATION);
    return com::S_OK;
}

com::HResult MapCommand::SaveWorkspace() {
    // The workspace in use now, not the one there was when the command was made.
    com::Ptr<cvo::ICvWorkspace> workspace;
    const com::HResult hr = Workspace(&workspace);
    if (com::Failed(hr)) return hr;
    // Saving belongs to a separate interface, so the workspace is asked for it before the user is
    // bothered with a dialog.
    const auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
    if (!builder) return com::ReportError(kSource, u"The workspace cannot be saved", com::E_FAIL);
    win::FileDialogRequest request;
    request.title = u"Save Workspace";
    request.filter = u"Texte(*.ini)|*.ini";
    request.defaultExt = u"ini";
    request.flags = win::OFN_OVERWRITEPROMPT;
    const std::optional<win::FileDialogResult> chosen = win::GetSaveFileName(request);
    if (!chosen) return com::S_OK; // cancelled
    // The builder takes folder and name apart: "/maps/net.ini" is passed as "/maps" and "net.ini".
    const std::filesystem::path path(chosen->path);
    if (com::Failed(
            builder->SaveWorkspace(path.parent_path().u16string(), path.filename().u16string())))
        ShowFailure(u"Save Workspace",
                    u"The workspace was not saved to \"" + chosen->path + u"\".");
    return com::S_OK;
}

// The relation the workspace's procedure sets offer: the selection manager's, else a relation
// kept in user data; null when there is neither.
static com::HResult FindRelation(cvo::ICvWorkspace& workspace, com::Variant* out) {
    *out = com::Variant::Dispatch(nullptr);
    com::Ptr<cvo::ICvUserProcedureSets> sets;
    com::HResult hr = workspace.GetUserProcedureSets(sets.Put());
    std::int32_t count = 0;
    if (com::Succeeded(hr) && sets) hr = sets->Count(&count);
    // Items count from 1. A failure inside the body reaches the loop condition through continue
    // and ends the search, while a null set with a success is just skipped. The first set that
    // yields an object wins, in index order.
    for (std::int32_t i = 1; com::Succeeded(hr) && i <= count; ++i) {
        com::Ptr<cvo::ICvUserProcedureSet> set;
        std::u16string name;
        com::Ptr<com::IUnknown> object;
        hr = sets->GetItem(i, set.Put());
        if (com::Succeeded(hr) && set) hr = set->GetName(&name);
        if (com::Failed(hr) || !set) continue;
        if (name == u"CvSpatialTools.CvMendrelSelectionMgmt") {
            hr = set->GetObject(object.Put());
            const auto manager = object ? object.As<com::IDispatch>() : nullptr;
            if (com::Failed(hr) || !manager) continue;
            com::Variant relation;
            hr = com::CallByName(manager.Get(), u"ICvOSCVRelation", {}, &relation);
            // A manager without a relation does not end the search; a later set may still supply
            // one.
            if (com::Succeeded(hr) && relation.Object() != nullptr) {
                *out = relation;
                return hr;
            }
        } else if (name == u"CvSpatialTools.CvRelationByUserData") {
            hr = set->GetObject(object.Put());
            if (com::Succeeded(hr) && object) {
                *out = com::Variant::Dispatch(object);
                return hr;
            }
        }
    }
    // With no match this is a success and out still holds the null object it was given at the
    // start.
    return hr;
}

com::HResult MapCommand::ExportShapeFile() {
    com::Ptr<cvo::ICvWorkspace> workspace;
    com::HResult hr = Workspace(&workspace);
    if (com::Failed(hr)) return hr;
    // Made on the first export and kept for later clicks; when making it fails the pointer stays
    // null, so the next click tries again.
    if (!exporter_) exporter_ = com::Create<com::IDispatch>(u"CvSpatialTools.CvExport");
    if (!exporter_)
        return com::ReportError(kSource, u"The shapefile export is not installed",
                                com::REGDB_E_CLASSNOTREG);
    com::Variant ignored;
    if (workspace) {
        // The exporter outlives a single click, so it is given the current workspace and relation
        // each time. The relation is put even when it is null.
        const com::Variant args[] = {
            com::Variant::Dispatch(com::Ptr<com::IUnknown>(workspace.Get()))};
        hr = com::CallByName(exporter_.Get(), u"Initialize", args, &ignored);
        com::Variant relation;
        if (com::Succeeded(hr)) hr = FindRelation(*workspace, &relation);
        if (com::Succeeded(hr)) {
            const com::Variant put[] = {relation};
            hr = com::CallByName(exporter_.Get(), u"ICvOSCVRelation", put, &ignored);
        }
        if (com::Failed(hr)) return hr;
    }
    // The folder the user picks, the session's folder's ShapeFile proposed; the export makes it
    // when missing.
    std::optional<std::u16string> folder;
    if (const FolderDialog& dialog = ShapefileFolderDialog()) {
        std::u16string session;
        if (workspace) workspace->GetSessionFileName(&session);
        // The file name is only a proposal for the start folder, so a failure to get it is dropped
        // and the tree loads with an empty path.
        com::TakeErrorInfo();
        FolderTree tree;
        tree.Load(std::filesystem::path(session));
        folder = dialog(tree);
    } else {
        win::FolderRequest request;
        request.title = u"Shapefile Folder";
        folder = win::GetUiServices().BrowseForFolder(request);
    }
    if (!folder) return com::S_OK; // cancelled
    com::Ptr<cvo::ICvDocument> document;
    hr = ActiveDocument(&document);
    if (com::Failed(hr)) return hr;
    const com::Variant args[] = {com::Variant::Dispatch(com::Ptr<com::IUnknown>(document.Get())),
                                 com::Variant(*folder)};
    return com::CallByName(exporter_.Get(), u"ExportShapeFile", args, &ignored);
}

com::HResult MapCommand::OnClick() {
    // This copy shares ownership, so the builder lives until the click is done even if another is
    // registered meanwhile.
    const std::shared_ptr<ICvSpatialDocument> builder = State().builder;
    switch (row_.own) {
    case Own::OpenSession:
        return OpenSession();
    case Own::CloseSession: {
        // The session object is terminated only after the close command succeeded; a failure
        // leaves it as it is.
        com::HResult hr = framework::ExecuteCommand(row_.commandText);
        if (com::Failed(hr)) return hr;
        Session* session = nullptr;
        hr = framework::GetCVO(&session);
        return com::Failed(hr) ? hr : session->Terminate();
    }
    case Own::SaveWorkspace:
        return SaveWorkspace();
    case Own::ExportShapeFile:
        return ExportShapeFile();
    case Own::HostTool: {
        bool enabled = false;
        com::HResult hr = framework::IsCommandEnabled(row_.commandText, &enabled);
        if (com::Succeeded(hr) && enabled) hr = framework::ExecuteCommand(row_.commandText);
        if (com::Failed(hr)) return hr;
        // Runs even when the wrapper's command was disabled and skipped, but not when asking or
        // running it failed.
        if (State().useHostTools)
            framework::ExecuteHostCommand(Uid{std::u16string(HostToolId(row_.tool))});
        return com::S_OK;
    }
    case Own::Tile: {
        const std::shared_ptr<HostApplication> app = State().osApp;
        if (!app) return com::ReportError(kSource, u"No map application", com::E_FAIL);
        // A failure here stops the click before anything is tiled.
        const com::HResult hr = app->SetTileSetting(true);
        return com::Failed(hr) ? hr : framework::ExecuteCommand(row_.commandText);
    }
    case Own::DocFromSelection:
    case Own::DocFromTrace: {
        if (!builder) return com::S_OK;
        // Receives the new document only because the call needs a place for it; showing it is the
        // builder's task.
        com::Ptr<cvo::ICvDocument> document;
        return builder->CreateAndDisplayNewDocument(row_.own == Own::DocFromSelection, &document);
    }
    case Own::DocDelete:
    case Own::ReloadDocument: {
        // Without a builder, reload goes to the wrapper by its text, while delete continues below.
        if (!builder && row_.own == Own::ReloadDocument)
            return framework::ExecuteCommand(row_.commandText);
        // The active view is asked even without a builder, so that outside a session the
        // delete fails with the workspace's "Session not open".
        com::Ptr<cvo::ICvDocument> document;
        const com::HResult hr = ActiveDocument(&document);
        if (com::Failed(hr) || !document || !builder) return hr;
        return row_.own == Own::DocDelete ? builder->DeleteDocument(document.Get())
                                          : builder->RefreshDocument(document.Get());
    }
    default:
        return framework::ExecuteCommand(row_.commandText);
    }
}

} // namespace vesk::spatial
