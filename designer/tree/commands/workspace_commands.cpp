/*
 * Tells whether the workspace commands are available and runs them. Run drops old error
 * information, dispatches by name, turns a thrown ModelError into pending error information and
 * finally shows whatever is pending. Creating a workspace writes two starter files, opens a
 * session on them, adds the default behaviours, saves, and reopens the result before showing the
 * tree. The workspace, the modified flag and the tree window come from the host, and each is
 * tested before use.
 */
#include "workspace_commands.h"

#include "designer/tree/model/object_model.h"
#include "designer/tree/window/tree_window.h"
#include "platform/com/error_info.h"
#include "platform/text/utf.h"
#include "platform/win/box_watch.h"
#include "platform/win/ui_services.h"

#include <filesystem>
#include <fstream>

namespace vesk::designer::tree {

namespace {

// NewWorkspace creates these in table order. An empty parameter means PutParameter is not called,
// as for CVGCommandFit.
constexpr DefaultBehavior kDefaults[] = {
    {u"LeftDblClick", 2, u"CVGCommandOnLegendEntry", u"cvSelect"},
    {u"LeftDblClick", 5, u"CVGCommandOnLegendEntry", u"cvSelect"},
    {u"Key0/1/27", 3, u"CVGCommandSetSelectMode", u""},
    {u"Key0/25/0", 3, u"CVGCommandFitAll", u""},
    {u"Key0/26/0", 3, u"CVGCommandFit", u""},
    {u"Key0/28/0", 3, u"CVGCommandRotate", u"45"},
    {u"Key1/28/0", 3, u"CVGCommandRotate", u"1"},
    {u"Key1/27/0", 3, u"CVGCommandRotate", u"-1"},
    {u"Key0/27/0", 3, u"CVGCommandRotate", u"-45"},
};

constexpr std::u16string_view kFileExists =
    u"This File already exists! Do you still want to create the workspace with this name?";

// True when a failure was pending.
bool ShowPendingFailure() {
    const auto info = com::TakeErrorInfo();
    if (!info) return false;
    // A failure without a description shows no box but still counts, so Run returns false for it.
    if (!info->description.empty()) win::MessageBox(0, info->description, kAppTitle, win::MB_OK);
    return true;
}

// Turns a caught exception back into pending error information, which ShowPendingFailure picks up
// at the end of Run.
void Pending(const ModelError& e) {
    com::ReportError(std::u16string(kAppTitle), e.description, e.hr);
}

// A session file naming a model of the same name, and that empty model, each written aside
// and renamed into place.
bool WriteEmptySession(const std::u16string& folder, const std::u16string& fileName) {
    namespace fs = std::filesystem;
    std::u16string base = fileName;
    // Only the last extension goes: "plant.v2.ini" gives "plant.v2". A name whose only dot comes
    // first, such as ".ini", stays whole.
    if (const auto dot = base.rfind(u'.'); dot != std::u16string::npos && dot > 0) base.resize(dot);
    const fs::path dir(text::ToUtf8(folder.empty() ? u"." : folder));
    const std::string name = text::ToUtf8(base);
    // For "plant.ini" the session file says MDL = plant, and the model beside it is plant.mdl; the
    // two names must stay in step.
    const std::pair<fs::path, std::string> files[] = {
        {dir / text::ToUtf8(fileName), "VERSION = 220\r\n[FILES]\r\nMDL = " + name + "\r\nEND\r\n"},
        {dir / (name + ".mdl"), "VERSION = 220\r\nEND\r\n"},
    };
    for (const auto& [path, content] : files) {
        // The temporary file lies in the target's own folder, so the rename need not cross
        // volumes.
        const fs::path aside = path.string() + ".new";
        {
            // The inner block closes the stream before the rename, since Windows does not normally
            // rename a file that is still open.
            std::ofstream out(aside, std::ios::binary | std::ios::trunc);
            // The flush is checked as well, because buffered bytes may fail only when they are
            // written out.
            if (!(out << content) || !out.flush()) return false;
        }
        std::error_code ec;
        fs::rename(aside, path, ec);
        if (ec) {
            fs::remove(aside, ec);
            return false;
        }
    }
    return true;
}

// Throws ModelError when the query fails. VARIANT_TRUE is -1, hence the test against zero rather
// than for 1.
bool SessionOpen(cvo::ICvWorkspace* w) {
    cvo::VariantBool open = 0;
    Check(w->IsSessionOpen(&open));
    return open != 0;
}

} // namespace

std::span<const DefaultBehavior> DefaultBehaviors() {
    return kDefaults;
}

// WorkspaceNew needs no workspace; the other two need an open session, and an unknown name is
// disabled. This does not pass through Run, so a failure is shown here directly.
bool WorkspaceCommands::IsEnabled(std::u16string_view command) {
    if (command == u"WorkspaceNew") return true;
    if (command != u"WorkspaceEdit" && command != u"WorkspaceSave") return false;
    const auto w = host_.workspace ? host_.workspace() : nullptr;
    if (!w) return false;
    try {
        return SessionOpen(w.Get());
    } catch (const ModelError& e) {
        win::MessageBox(0, e.description, kAppTitle, win::MB_OK);
        return false;
    }
}

bool WorkspaceCommands::Save() {
    const auto w = host_.workspace ? host_.workspace() : nullptr;
    // Having no workspace counts as success, as there is nothing to save.
    if (!w) return true;
    const auto builder = w.As<cvo::ICvWorkspaceBuilder>();
    if (!builder) return false;
    // Must exist before SaveWorkspace is called, so that it can count the boxes shown during the
    // call.
    win::BoxWatch watch;
    if (const com::HResult hr = builder->SaveWorkspace(u"", u""); com::Failed(hr)) {
        // Said once: by the object model's own box, else here.
        if (watch.Shown() == 0) Check(hr);
        return false;
    }
    // Only a save that happened clears the mark.
    if (host_.app) host_.app->SetModified(false);
    return true;
}

bool WorkspaceCommands::Run(std::u16string_view command) {
    // Without this, a failure left from earlier would be shown as this command's own.
    com::TakeErrorInfo();
    bool done = true;
    try {
        if (command == u"WorkspaceEdit") {
            if (host_.showTree) host_.showTree(true);
        } else if (command == u"WorkspaceNew") {
            NewWorkspace();
        } else if (command == u"WorkspaceSave") {
            done = Save();
        }
    } catch (const ModelError& e) {
        Pending(e);
    }
    // A false from Save survives even when nothing is pending. A name that matches no branch
    // leaves done true.
    return ShowPendingFailure() ? false : done;
}

void WorkspaceCommands::NewWorkspace() {
    namespace fs = std::filesystem;
    win::FileDialogRequest request;
    request.filter = u"Pallimor Varoroviro ini file|*.ini";
    const auto chosen = win::GetSaveFileName(request);
    if (!chosen) return;
    // Drops what the dialog may have left pending, so that Run does not show it.
    com::TakeErrorInfo();
    // Folder and name split at the last "\" or "/".
    const std::u16string& path = chosen->path;
    const auto slash = path.find_last_of(u"\\/");
    // The folder keeps its separator, so folder + fileName gives back the chosen path:
    // "C:\a\b.ini" splits into "C:\a\" and "b.ini".
    const std::u16string folder =
        slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
    const std::u16string fileName = slash == std::u16string::npos ? path : path.substr(slash + 1);
    // A file counts as existing when it can be opened for reading; only then is the question
    // asked.
    if (std::ifstream(fs::path(text::ToUtf8(folder + fileName))).is_open() &&
        win::MessageBox(0, kFileExists, kAppTitle, win::MB_YESNO) != win::IDYES)
        return;
    const auto w = host_.workspace ? host_.workspace() : nullptr;
    if (!w) return;
    // From here a failing step is skipped and the next one runs.
    auto step = [](com::HResult hr) {
        if (com::Failed(hr)) return false;
        return true;
    };
    cvo::VariantBool open = 0;
    // An open session is closed before the files on disk are replaced.
    if (step(w->IsSessionOpen(&open)) && open) step(w->CloseSession());
    // The new session is built on its own file from the start: a session opened without a
    // file has no model file to save its behaviours into.
    if (!WriteEmptySession(folder, fileName)) {
        com::ReportError(std::u16string(kAppTitle), u"Unable to write the session file",
                         com::E_FAIL);
        return;
    }
    step(w->Initialize(folder + fileName));
    step(w->OpenSession(0, 0));
    // Reset because the result of the next call is not checked: after a failed query, an old value
    // must not pass for an open session.
    open = 0;
    w->IsSessionOpen(&open);
    if (!open) return;
    const auto builder = w.As<cvo::ICvWorkspaceBuilder>();
    if (!builder) return;
    for (const DefaultBehavior& d : kDefaults) {
        com::Ptr<cvo::ICvBehavior> behavior;
        // A behaviour that cannot be created is passed over, and the remaining defaults are still
        // tried.
        if (!step(builder->CreateBehavior(d.event, d.metaType, u"", behavior.Put())) || !behavior)
            continue;
        com::Ptr<cvo::ICvCommand> command;
        if (!step(w->CreateCommand(command.Put())) || !command) continue;
        step(command->PutName(d.command));
        if (!d.parameter.empty()) step(command->PutParameter(d.parameter));
        // The command is attached after its name and parameter have been put.
        step(behavior->PutCommand(command.Get()));
    }
    step(builder->DeleteAttributeSets());
    step(builder->DeleteProcedureSets());
    step(builder->DeleteDataSources());
    const bool saved = step(builder->SaveWorkspace(folder, fileName));
    if (!saved) return; // the failure stays pending and is shown
    // The save succeeded, so errors left by skipped steps are dropped. Only failures from here on
    // can still be shown.
    com::TakeErrorInfo();
    step(w->CloseSession());
    step(w->Initialize(folder + fileName));
    step(w->OpenSession(-1, -1));
    // Reset again for the same reason; the tree is shown, not modally, only if the reopened
    // session reports itself open.
    open = 0;
    w->IsSessionOpen(&open);
    if (open && host_.showTree) host_.showTree(false);
}

} // namespace vesk::designer::tree
