// The object layer's one session: the session file that is open, the engine
// opened with its parameter and context files, the model, the class registry
// and the behaviours; the open, close, reset and save sequences.
#pragma once

#include "session/class_registry.h"
#include "session/engine_session.h"
#include "session/event_table.h"
#include "session/session_file.h"
#include "session/workspace.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

class Session;

// An open document as the close sequence sees it.
struct OpenDocument {
    std::u16string typeName;
    std::u16string name;
    int saveMode = kSaveByHost; // kSaveByHost, kNotSaveByHost or kSaveUndefined
    bool modified = false;
    // The document's first view window, which owns the question; 0 when none.
    win::Hwnd firstViewWindow = 0;
    std::function<void()> save;
    std::function<void()> clearModified;
};

// What later layers hand the session. Every member may be left empty.
struct SessionLayers {
    // The [CONNECTIONS] lines to open; a failure sets state.error.
    std::function<void(const std::vector<std::u16string>& lines, std::u16string_view folder,
                       FileReadState& state)>
        openConnections;
    // The data sources to write back, in table order.
    std::function<std::vector<SessionDataSource>()> dataSources;
    DataLinkSaver saveDataLink;
    // Reads the model file at path (".mdl" included) and sets the model
    // version; by default the file is kept as it is, and a missing one fails.
    std::function<void(Session&, std::u16string_view path, FileReadState& state)> readModel;
    // Writes the model file at path; by default the kept file is written back.
    std::function<void(Session&, std::u16string_view path, FileReadState& state)> writeModel;
    // The open documents, by document type in table order.
    std::function<std::vector<OpenDocument>()> openDocuments;
    // Replaces the session's own save questions over openDocuments on close.
    std::function<void()> askDocumentSaves;
    // The view state now and as stored beside the session file, and its save.
    std::function<std::u16string()> writeSessionState;
    std::function<std::u16string()> readSessionState;
    std::function<void()> saveSessionState;
    // Runs each time the engine opened, before the model is read.
    std::function<void()> engineOpened;
    // Enters the later layers' classes; releases their modules.
    std::function<void(ClassRegistry&)> registerClasses;
    std::function<void()> releaseModules;
    // The parent of a graphic or document type, for behaviours.
    ParentTypeLookup parentType;
};

class Session {
  public:
    // The version this program writes.
    static constexpr int kProgramVersion = kSessionFileVersion;

    // The session, created (closed, classes registered) on first use.
    static Session& GetInstance();
    // Closes and deletes the session; the next GetInstance makes a new one.
    static void Delete();

    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The layers every session starts with, from now on; the session there
    // is takes them at once.
    static void InstallLayers(SessionLayers layers);
    // Installs what the later layers hand in; takes effect at once.
    void SetLayers(SessionLayers layers);

    bool IsOpen() const { return open_; }
    // Opens the session file; a session open under another name is closed
    // first. Every failure leaves the session closed with the engine closed.
    void OpenSession(std::u16string_view name);
    void CloseSession();
    void Reset();
    // Writes the session's files under folder and name (either may be empty:
    // the open session's). The session takes the new name only when every
    // file was written.
    // False when the session is not open or its files could not all be written; the old
    // files then stay as they were.
    bool SaveWorkspace(std::u16string_view folder, std::u16string_view name);

    void SetStatusText(std::u16string_view text);
    void BeginWaitCursor();
    void EndWaitCursor();

    const std::u16string& GetSessionFileName() const { return sessionFileName_; }
    // A name of the session's files as it is opened: relative names from the
    // session file's folder.
    std::u16string ResolvePath(std::u16string_view name) const;
    const std::u16string& GetFolderPath() const { return folderPath_; }
    void SetFolderPath(std::u16string_view path) { folderPath_ = path; }
    const std::u16string& GetBackupPath() const { return backupPath_; }
    void SetBackupPath(std::u16string_view path) { backupPath_ = path; }
    const EngineFiles& GetEngineFiles() const { return engine_; }
    const std::u16string& GetModelFile() const { return modelFile_; }
    int GetSessionFileVersion() const { return sessionFileVersion_; }
    int GetModelFileVersion() const { return modelFileVersion_; }
    void SetModelFileVersion(int version) { modelFileVersion_ = version; }
    int GetExecutionMode() const { return executionMode_; }
    // The sections of the session file the session keeps without reading them.
    const std::u16string& GetOtherSections() const { return otherSections_; }
    void SetExecutionMode(int mode) { executionMode_ = mode; }

    ClassRegistry& Classes() { return classes_; }
    EventTable& Events() { return *events_; }

  private:
    Session();
    void OpenSteps(std::u16string_view name);
    void RegisterClasses();
    void ReleaseModules();
    std::u16string Resolve(std::u16string_view base) const;
    void AskDocumentSaves(Workspace* workspace);
    void KeepModel(std::u16string_view path);
    void WriteKeptModel(std::u16string_view path);

    std::u16string sessionFileName_;
    std::u16string folderPath_;
    std::u16string backupPath_;
    EngineFiles engine_;
    std::u16string modelFile_;
    std::u16string otherSections_;
    std::string modelBytes_;
    int sessionFileVersion_ = kProgramVersion;
    int modelFileVersion_ = kProgramVersion;
    int executionMode_ = 0;
    FileReadState state_;
    bool open_ = false;
    bool opening_ = false;
    int previousCursor_ = 0;
    ClassRegistry classes_;
    std::unique_ptr<EventTable> events_;
    SessionLayers layers_;
};

} // namespace vesk::objectmodel
