/*
 * Holds the one session of the process and takes it through opening, saving and closing. Opening
 * reads the session file, then starts the engine, then reads the model; a failure at any stage is
 * noted in state_ and everything is reset. Saving writes a complete set of files aside under a
 * lock and commits them together. Work belonging to later layers goes through optional hooks in
 * layers_, with a simpler fallback or nothing at all where a hook is empty.
 */
#include "session/session.h"

#include "platform/file/file_lock.h"
#include "platform/file/safe_save.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "platform/win/styles.h"
#include "platform/win/ui_services.h"
#include "platform/win/window.h"
#include "session/context_store.h"
#include "session/session_backup.h"
#include "session/session_texts.h"
#include "session/trace.h"
#include "session/unicode_file.h"
#include "session/workspace.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace vesk::objectmodel {
namespace {

// Never destroyed at exit: its release would reach the later layers' tables, which exit may
// already have destroyed. Session::Delete ends it; the engine closes itself at exit.
std::unique_ptr<Session>& Instance() {
    static auto* instance = new std::unique_ptr<Session>;
    return *instance;
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

int AskYesNo(win::Hwnd owner, std::u16string_view text, std::uint32_t icon = 0) {
    return win::MessageBox(owner, text, texts::kCaption,
                           win::MB_YESNO | icon | win::MB_SYSTEMMODAL);
}

// Runs a workspace call, tracing what it throws instead of passing it on.
template <typename Call> void Guarded(std::u16string_view failure, Call call) {
    try {
        call();
    } catch (const std::exception& e) {
        std::u16string what = text::FromUtf8(e.what()).substr(0, 100);
        Trace(kTraceCallFailure, std::u16string(failure) + u" : " + what);
    } catch (...) {
        Trace(kTraceCallFailure, failure);
    }
}

} // namespace

// Until the model layer reads the model, the session keeps the file as it
// is, so that a save writes it back unchanged.
void Session::KeepModel(std::u16string_view path) {
    UnicodeFile opened(path, UnicodeFile::Mode::Read); // a missing file throws
    // Binary mode keeps line ends and all other bytes as they are, which writing the model back
    // unchanged depends on.
    std::ifstream in(text::ToOsPath(path), std::ios::binary);
    modelBytes_.assign(std::istreambuf_iterator<char>(in), {});
}

void Session::WriteKeptModel(std::u16string_view path) {
    file::SafeSave out(text::ToOsPath(path));
    // The failure is left in state_.error instead of a return value; SaveWorkspace tests that flag
    // after this call and discards the set.
    if (!out.Write(modelBytes_) || !out.Commit()) {
        const std::u16string message =
            std::u16string(path) + u": " + text::FromUtf8(std::strerror(errno));
        ShowFileError(message);
        state_.error = true;
    }
}

namespace {

// Kept apart from the session so that layers can be installed before one exists; the constructor
// copies them from here.
SessionLayers& DefaultLayers() {
    static SessionLayers layers;
    return layers;
}

} // namespace

// After Delete, the next call makes a new session with the layers installed last.
Session& Session::GetInstance() {
    if (!Instance()) Instance().reset(new Session());
    return *Instance();
}

void Session::InstallLayers(SessionLayers layers) {
    DefaultLayers() = std::move(layers);
    if (Instance()) Instance()->SetLayers(DefaultLayers());
}

void Session::Delete() {
    Instance().reset();
}

Session::Session() : layers_(DefaultLayers()) {
    RegisterClasses();
}

// CloseSession does nothing when no session is open, so the modules are released here as well. For
// an open session Reset has already released them, which means the releaseModules hook must stand
// a second call.
Session::~Session() {
    CloseSession();
    ReleaseModules();
    classes_.Clear();
}

// The event table is kept and only its parent lookup replaced, so existing bindings survive. It
// must already exist, which the constructor ensures through RegisterClasses.
void Session::SetLayers(SessionLayers layers) {
    layers_ = std::move(layers);
    if (layers_.registerClasses) layers_.registerClasses(classes_);
    events_->SetParentLookup(layers_.parentType);
}

// Falls back to the folder of the session file when the engine has none: with "/data/net.ini"
// open, "a.txt" becomes "/data/a.txt". A name that starts with a separator comes back unchanged.
std::u16string Session::ResolvePath(std::u16string_view name) const {
    std::u16string folder = engine_.folder;
    if (folder.empty()) {
        const std::size_t p = sessionFileName_.find_last_of(u"\\/");
        if (p != std::u16string::npos && p > 0) folder = sessionFileName_.substr(0, p);
    }
    if (name.empty() || IsSeparator(name.front()) || folder.empty()) return std::u16string(name);
    return folder + u"/" + std::u16string(name);
}

// Unlike ResolvePath, this looks at the engine folder alone; without one the base is returned as
// given.
std::u16string Session::Resolve(std::u16string_view base) const {
    if (base.empty() || IsSeparator(base.front()) || engine_.folder.empty())
        return std::u16string(base);
    return engine_.folder + u"/" + std::u16string(base);
}

void Session::OpenSession(std::u16string_view name) {
    // A behaviour run while the model is read may ask for an open: the one under way stands.
    if (opening_) return;
    if (open_) {
        // Asking for the session already open, in whatever letter case, keeps it and returns
        // below. Another name closes the present one first, with its questions about saving.
        if (!text::EqualIgnoringCase(sessionFileName_, name)) CloseSession();
        if (open_) return;
    }
    state_ = {};
    opening_ = true;
    try {
        OpenSteps(name);
    } catch (const FileException& e) {
        ReportFileError(state_, e.Error().Message());
    } catch (const std::exception& e) {
        // Whatever went wrong, nothing may stay half open.
        ReportFileError(state_, text::FromUtf8(e.what()));
    }
    opening_ = false;
    if (state_.error) {
        // Reset clears state_.error too, so after a failed open it is open_, still false, that
        // tells the outcome.
        Reset();
        return;
    }
    // Set only after all steps succeeded, so code run during the open still finds the session
    // marked as not open.
    sessionFileName_ = name;
    open_ = true;
}

void Session::OpenSteps(std::u16string_view name) {
    SetStatusText(texts::kReadingConfiguration);
    // Read under the session's lock: a save elsewhere is waited for, or waits, so that the open
    // reads one version of every file. A save killed after it committed is finished first.
    std::unique_ptr<file::FileLock> lock;
    if (!LockSessionForOpen(name, lock)) {
        state_.error = true;
        return;
    }
    SessionFileContent content;
    if (!ReadSessionFile(name, content, state_)) return;
    sessionFileVersion_ = content.version;
    // The engine takes its file bases and folder from engine_, and Resolve needs the folder for
    // the model, so these are set before either step.
    engine_.parameterBase = content.parameterFile;
    engine_.contextBase = content.contextFile;
    engine_.folder = content.folder;
    modelFile_ = content.modelFile;
    otherSections_ = content.otherSections;
    if (layers_.openConnections && !content.connectionLines.empty())
        layers_.openConnections(content.connectionLines, content.folder, state_);
    if (state_.error) return;

    if (!OpenEngine(engine_, [this](std::u16string_view text) { SetStatusText(text); }))
        state_.error = true;
    if (state_.error) return;
    // Runs with the engine up but the model not yet read, and also for a session that names no
    // model.
    if (layers_.engineOpened) layers_.engineOpened();
    if (modelFile_.empty()) return;

    SetStatusText(texts::kReadingModel);
    // With folder "/data" and model "net" the path is "/data/net.mdl". In the fallback, a missing
    // file throws, and OpenSession turns that into a failed open.
    if (layers_.readModel)
        layers_.readModel(*this, Resolve(modelFile_) + u".mdl", state_);
    else
        KeepModel(Resolve(modelFile_) + u".mdl");
}

// The order matters: the workspace hears of the close while everything still stands, then the
// documents are settled, then the session state, and only then does Reset tear things down.
void Session::CloseSession() {
    if (!open_) return;
    Workspace* workspace = CurrentWorkspace();
    if (workspace != nullptr) workspace->FireOnCloseSession();
    if (layers_.askDocumentSaves)
        layers_.askDocumentSaves();
    else
        AskDocumentSaves(workspace);

    // Without the two hooks both texts are empty and therefore equal, so no question is asked.
    const std::u16string now = layers_.writeSessionState ? layers_.writeSessionState() : u"";
    const std::u16string stored = layers_.readSessionState ? layers_.readSessionState() : u"";
    const int saveMode = workspace != nullptr ? workspace->SaveMode() : kSaveByHost;
    // One mode rules the question out, kSaveByHost asks it directly, and any other mode lets the
    // workspace event decide. The event comes last in the test, so it fires only when the state
    // differs. Without a workspace the mode counts as kSaveByHost.
    if (saveMode != kNotSaveByHost && !text::EqualIgnoringCase(now, stored) &&
        (saveMode == kSaveByHost || workspace == nullptr ||
         workspace->FireIsSessionSaveByCorvane())) {
        const win::Hwnd owner = workspace != nullptr ? workspace->HiddenWindow() : 0;
        if (AskYesNo(owner, texts::kSaveSession) == win::IDYES && layers_.saveSessionState)
            layers_.saveSessionState();
    }
    Reset();
}

// Documents are neither closed nor deleted here: releasing the modules does that.
void Session::AskDocumentSaves(Workspace* workspace) {
    if (!layers_.openDocuments) return;
    for (OpenDocument& document : layers_.openDocuments()) {
        // Skipped documents keep their modified flag, since the clearing at the end of the loop is
        // not reached.
        if (document.saveMode == kNotSaveByHost || !document.modified) continue;
        const bool ask = document.saveMode == kSaveByHost || workspace == nullptr ||
                         workspace->FireIsDocumentSaveByCorvane(document.typeName, document.name);
        if (ask) {
            const std::u16string caption = std::u16string(texts::kCaption) + u" - " +
                                           document.typeName + u"::" + document.name;
            const int answer =
                win::MessageBox(document.firstViewWindow, texts::kSaveDocument, caption,
                                win::MB_YESNO | win::MB_ICONQUESTION | win::MB_SYSTEMMODAL);
            if (answer == win::IDYES && document.save) document.save();
        }
        // Reached after a "No" or a refusal by the event as well, so the document no longer counts
        // as modified and is not asked about again.
        if (document.clearModified) document.clearModified();
    }
}

void Session::Reset() {
    // Comes before the engine closes and the classes are cleared, because releasing the event
    // table runs the exit behaviours, whose commands may still need both.
    ReleaseModules();
    CloseEngine();
    state_.error = false;
    open_ = false;
    sessionFileName_.clear();
    folderPath_.clear();
    backupPath_.clear();
    engine_.parameterBase.clear();
    engine_.contextBase.clear();
    engine_.folder.clear();
    modelFile_.clear();
    modelBytes_.clear();
    otherSections_.clear();
    executionMode_ = 0;
    classes_.Clear();
    // Replaces the released event table with an empty one and fills the class registry again,
    // ready for the next open.
    RegisterClasses();
    if (Workspace* workspace = CurrentWorkspace()) workspace->SetSessionFileName(u"");
}

// Answers true when the files were committed, and also when there is no name to save under, in
// which case nothing is written. An empty folder means the folder of the open session.
bool Session::SaveWorkspace(std::u16string_view folderIn, std::u16string_view nameIn) {
    if (!open_) return false;
    std::u16string folder(folderIn);
    std::u16string name(nameIn);
    if (folder.empty()) {
        std::size_t p = sessionFileName_.rfind(u'\\');
        // A backslash is looked for first and a slash only if that fails. "/data/net.ini" gives
        // the folder "/data/" and, if no name was passed, the name "net.ini".
        if (p == std::u16string::npos || p == 0) p = sessionFileName_.rfind(u'/');
        if (p != std::u16string::npos && p > 0) {
            folder = sessionFileName_.substr(0, p + 1);
            if (name.empty()) name = sessionFileName_.substr(p + 1);
        }
    }
    if (!folder.empty() && !IsSeparator(folder.back())) folder += u'/';
    if (name.empty()) return true;
    // The extension goes because each file adds its own: "net.ini" becomes "net" and "a.b.ini"
    // becomes "a.b". A dot in first place is kept as part of the name.
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string::npos && dot > 0)
        name.resize(dot);

    // "Yes" raises both versions, so the files are written in the present one. Any other answer
    // leaves them, and the session file is then written with its old version.
    if (sessionFileVersion_ != kProgramVersion || modelFileVersion_ != kProgramVersion) {
        if (AskYesNo(0, texts::kOlderVersion) == win::IDYES)
            sessionFileVersion_ = modelFileVersion_ = kProgramVersion;
    }
    // An older model the user did not convert is carried over as it stands:
    // the session file names it, and the backups move the old one aside.
    bool carryModel = modelFileVersion_ != kProgramVersion && !modelFile_.empty();
    if (carryModel) {
        try {
            // Read now, before the backups move the file. If it cannot be read, the save goes on
            // without a model and modelFile_ keeps its value.
            KeepModel(Resolve(modelFile_) + u".mdl");
        } catch (const FileException&) {
            carryModel = false;
        }
    }
    state_.error = false;
    SessionFileWrite write;
    if (layers_.dataSources) write.dataSources = layers_.dataSources();
    write.otherSections = otherSections_;
    write.saveDataLink = layers_.saveDataLink;
    // Held until the new files are in place: another process saving this session waits.
    const std::unique_ptr<file::FileLock> lock = PrepareSessionSave(folder, name);
    if (!lock) {
        state_.error = true;
        return false;
    }
    // Every new file is written aside; the set replaces the old one only when all were.
    const bool withModel =
        (modelFileVersion_ == kProgramVersion || carryModel) && !modelFile_.empty();
    if (WriteSessionFileAside(sessionFileVersion_, folder, name, write, state_)) {
        if (!SaveEngineFilesAside(folder, name)) state_.error = true;
    }
    if (!state_.error && withModel) {
        // The model goes to the pending name like the other files, so a failure here leaves the
        // present model in place. The kept bytes come either from the open or from the carry-over
        // above.
        const std::u16string path = PendingFileName(folder + name + u".mdl");
        if (layers_.writeModel && !carryModel)
            layers_.writeModel(*this, path, state_);
        else
            WriteKeptModel(path);
    }
    // The writers above report through state_.error, so this one test covers them all; the pending
    // files are dropped before the lock is released on return.
    if (state_.error) {
        DiscardSessionSave(folder, name);
        return false;
    }
    if (!CommitSessionSave(folder, name)) {
        state_.error = true;
        return false;
    }
    // A save that failed leaves the session on the files it came from.
    engine_.parameterBase = folder + name;
    engine_.contextBase = engine_.parameterBase;
    // The bases now contain the folder. Were it kept, Resolve would put it in front again:
    // "maps/net" under "maps" would become "maps/maps/net".
    engine_.folder.clear();
    if (withModel) modelFile_ = folder + name;
    sessionFileName_ = folder + name + u".ini";
    return true;
}

void Session::SetStatusText(std::u16string_view text) {
    // What a status handler throws is traced and goes no further, so it cannot break off an open.
    if (Workspace* workspace = CurrentWorkspace())
        Guarded(texts::kFailStatus, [&] { workspace->FireOnStatusChange(text); });
}

// Pair each call with EndWaitCursor and do not nest the pairs: there is one slot for the previous
// cursor, and a second call would store the wait cursor in it.
void Session::BeginWaitCursor() {
    Workspace* workspace = CurrentWorkspace();
    if (workspace == nullptr || workspace->HiddenWindow() == 0) return;
    Guarded(texts::kFailWaitCursor,
            [this] { previousCursor_ = win::SetCursor(win::LoadCursor(win::IDC_WAIT)); });
}

void Session::EndWaitCursor() {
    Workspace* workspace = CurrentWorkspace();
    if (workspace == nullptr || workspace->HiddenWindow() == 0) return;
    Guarded(texts::kFailUnsetWaitCursor, [this] { win::SetCursor(previousCursor_); });
}

// The new table refers to classes_ and replaces the one before, so release the old table first, as
// Reset does through ReleaseModules.
void Session::RegisterClasses() {
    if (layers_.registerClasses) layers_.registerClasses(classes_);
    events_ = std::make_unique<EventTable>(classes_);
    events_->SetParentLookup(layers_.parentType);
}

// The events go first: their exit behaviours run while the layers' modules and the context store
// are still there.
void Session::ReleaseModules() {
    if (events_) events_->Release();
    if (layers_.releaseModules) layers_.releaseModules();
    ContextStore::Release();
}

} // namespace vesk::objectmodel
