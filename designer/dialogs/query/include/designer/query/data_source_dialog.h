// The data source dialog: creates a data source of the workspace or edits one. The user names
// it, chooses its kind (a database file, or a connection from a data-link file or the
// connection prompt), whether it allows parameterized queries and whether it opens with the
// session. Only a connection that opened reaches the object model.
//
// UI-free: the form shows the state below and forwards the user's gestures.
#pragma once

#include "cvo/workspace.h"
#include "designer/panel/application.h"
#include "platform/data/connection.h"

#include <memory>
#include <optional>
#include <string>

namespace vesk::designer::query {

class DataSourceDialogHost {
  public:
    virtual ~DataSourceDialogHost() = default;
    virtual panel::Application& App() = 0;
    virtual com::Ptr<cvo::ICvWorkspace> Workspace() = 0;
    // A message box with the OK button; a question with OK and Cancel (true for OK).
    virtual void Message(std::u16string_view text) = 0;
    virtual bool Confirm(std::u16string_view text) = 0;
    // The open-file dialog for a database file (dao) or a data-link file; nothing on cancel.
    // It leaves the process's current folder as it was.
    virtual std::optional<std::u16string> BrowseFile(bool dao) = 0;
    // The connection prompt, opened on the connection string at hand (empty when none): the
    // string the user confirmed, or nothing.
    virtual std::optional<std::string> PromptConnection(std::string_view current) = 0;
    // After OK: the model tree is rebuilt, and shows the data source when asked to.
    virtual void RefreshTree() = 0;
    virtual void SelectInTree(std::u16string_view name) = 0;
};

class DataSourceDialog {
  public:
    explicit DataSourceDialog(DataSourceDialogHost& host) : host_(host) {}

    // Set before Show: the source to edit (none: a new one), and whether OK selects it in the
    // model tree.
    void SetDataSource(com::Ptr<cvo::ICvDataSource> source) { source_ = std::move(source); }
    void SetSelectInTree(bool select) { selectInTree_ = select; }
    // The source created or edited after OK; none after Cancel.
    com::Ptr<cvo::ICvDataSource> DataSource() const { return source_; }

    // Sets the controls up for creating or editing; the connections of an earlier showing go.
    void Show();

    // The controls.
    const std::u16string& Caption() const { return caption_; }
    const std::u16string& Name() const { return name_; }
    bool Dao() const { return dao_; }
    bool AutoOpen() const { return autoOpen_; }
    bool Parameterized() const { return parameterized_; }
    const std::u16string& FileLabel() const { return fileLabel_; }
    const std::u16string& File() const { return file_; }
    bool FileEnabled() const { return fileEnabled_; }
    bool LinkControlsVisible() const { return !dao_; } // parameters, connection string, edit
    bool ConnectionStringEnabled() const { return connectionStringEnabled_; }
    bool OkEnabled() const { return okEnabled_; }
    // A source of kind 1 is shown, never changed.
    bool ReadOnly() const { return readOnly_; }

    // The user's gestures.
    void NameChanged(std::u16string_view name);
    void ChooseDao();
    void ChooseLink();
    void SetAutoOpen(bool on);
    void SetParameterized(bool on);
    void FileChanged(std::u16string_view file);
    void Browse();
    void EditConnection();
    // The open connection's string with any password taken out, shown in a box.
    void ShowConnectionString();
    // Creates or updates the source; false when it stays open (a message was shown).
    bool Ok();
    void Cancel();

  private:
    void InitNew();
    void InitEdit();
    void UpdateOk();
    bool OpenDatabaseFile(std::u16string_view path);
    bool OpenLinkFile(std::u16string_view path);
    std::u16string SessionFolder();
    std::string Absolute(std::u16string_view path);
    com::Ptr<cvo::ICvDataSource> Create(const std::u16string& name);
    bool NameUsable() const;

    DataSourceDialogHost& host_;
    com::Ptr<cvo::ICvDataSource> source_;
    bool selectInTree_ = false;

    std::u16string caption_, name_, fileLabel_, file_;
    bool dao_ = false, autoOpen_ = true, parameterized_ = false;
    bool fileEnabled_ = false, connectionStringEnabled_ = false, okEnabled_ = false;
    bool readOnly_ = false;
    std::u16string linkPath_, databasePath_;
    std::shared_ptr<data::Connection> link_, database_;
};

// The file name a data source is saved under beside the session: its name with every
// character that could leave the session folder or name another file ("/", "\", ":", a
// leading ".") made "_".
std::u16string SafeDataLinkName(std::u16string_view name);

} // namespace vesk::designer::query
