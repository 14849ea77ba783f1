/*
 * Lets the user create or edit a data source of the workspace, backed either by a database file or
 * by a data link. The flag dao_ picks the mode, and each mode keeps its own connection and path,
 * so switching back and forth loses neither. Show starts from source_: null means a new source,
 * otherwise its values are read in. The choosing, browsing and editing methods open connections
 * and keep okEnabled_ in step; Ok then writes name, connection, kind and file name to the model.
 * Failures to open or write are reported through host_ and leave the dialog usable.
 */
#include "designer/query/data_source_dialog.h"

#include "designer/fields/model_calls.h"
#include "designer/fields/query_source.h"
#include "designer/query/dialog_texts.h"
#include "platform/data/data_link.h"
#include "platform/text/utf.h"

#include <filesystem>

namespace vesk::designer::query {
namespace {

using fields::Check;

// Removes only U+0020, not tabs or line ends; a text of blanks alone becomes empty. For "  a b "
// the first kept index is 2 and the last 4, so 3 characters remain: "a b".
std::u16string Trim(std::u16string_view s) {
    const auto first = s.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    return std::u16string(s.substr(first, s.find_last_not_of(u' ') - first + 1));
}

std::u16string ErrorText(const std::exception& e) {
    return text::FromUtf8(e.what());
}

} // namespace

// Makes a source name usable as a single file name of the same length. Separators, colons and
// control characters are replaced first, then the leading dots: "..\a" becomes ".._a" and then
// "___a". Dots after the first other character stay.
std::u16string SafeDataLinkName(std::u16string_view name) {
    std::u16string out(name);
    for (char16_t& c : out)
        if (c == u'/' || c == u'\\' || c == u':' || c < 0x20) c = u'_';
    for (char16_t& c : out) {
        if (c != u'.') break;
        c = u'_';
    }
    return out;
}

// Both connections are dropped before source_ is read, so one left from an earlier showing cannot
// be taken for this source's.
void DataSourceDialog::Show() {
    link_.reset();
    database_.reset();
    readOnly_ = false;
    if (source_)
        InitEdit();
    else
        InitNew();
}

// A new source starts in link mode with OK off; it needs a name and an open connection first.
void DataSourceDialog::InitNew() {
    linkPath_.clear();
    databasePath_.clear();
    caption_ = DialogText(text_id::kNewDataSource);
    fileLabel_ = DialogText(text_id::kUdlFile);
    name_.clear();
    dao_ = false;
    autoOpen_ = true;
    parameterized_ = false;
    connectionStringEnabled_ = false;
    file_.clear();
    fileEnabled_ = false;
    okEnabled_ = false;
}

void DataSourceDialog::InitEdit() {
    caption_ = DialogText(text_id::kEditDataSource);
    Check(source_->GetName(&name_), "Name");
    okEnabled_ = true;
    std::u16string fileName;
    Check(source_->GetFileName(&fileName), "FileName");
    // Whether the source opens by itself is not stored separately: a non-empty file name means
    // yes. Ok writes an empty one when autoOpen_ is off.
    autoOpen_ = !fileName.empty();
    std::int32_t kind = 0;
    Check(source_->GetType(&kind), "Type");
    if (kind == fields::kOdbcDirect) {
        // Its connection is not one the designer opens or changes: shown, never written.
        readOnly_ = true;
        dao_ = true;
        fileLabel_ = DialogText(text_id::kMdbFile);
        file_ = fileName;
        fileEnabled_ = false;
        okEnabled_ = false;
        return;
    }
    // Kinds other than the two link kinds are edited as a database file.
    if (kind != fields::kLinkWithParameters && kind != fields::kLinkWithoutParameters) {
        fileLabel_ = DialogText(text_id::kMdbFile);
        dao_ = true;
        database_ = fields::ConnectionOf(source_.Get());
        databasePath_ = fileName;
        // A source that does not open by itself has no stored file name, yet Ok opens the file
        // from its path. The path is then taken from the open connection: "sqlite:/d/a.db" loses
        // its 7-character prefix and gives "/d/a.db".
        if (databasePath_.empty() && database_) {
            std::string target = database_->Target();
            if (target.starts_with("sqlite:")) target.erase(0, 7);
            databasePath_ = text::FromUtf8(target);
        }
        file_ = databasePath_;
        fileEnabled_ = true;
        return;
    }
    fileLabel_ = DialogText(text_id::kUdlFile);
    linkPath_.clear();
    dao_ = false;
    connectionStringEnabled_ = true;
    parameterized_ = kind != fields::kLinkWithoutParameters;
    link_ = fields::ConnectionOf(source_.Get());
    file_.clear();
    fileEnabled_ = false;
}

bool DataSourceDialog::NameUsable() const {
    return !Trim(name_).empty() && !readOnly_;
}

// OK needs a name that is not blank and the connection of the current mode; one held for the other
// mode does not count.
void DataSourceDialog::UpdateOk() {
    if (!NameUsable())
        okEnabled_ = false;
    else
        okEnabled_ = dao_ ? database_ != nullptr : link_ != nullptr;
}

void DataSourceDialog::NameChanged(std::u16string_view name) {
    name_ = name;
    UpdateOk();
}

void DataSourceDialog::SetAutoOpen(bool on) {
    autoOpen_ = on;
    UpdateOk();
}

void DataSourceDialog::SetParameterized(bool on) {
    parameterized_ = on;
    UpdateOk();
}

// The link and its path are left alone, so ChooseLink can bring them back.
void DataSourceDialog::ChooseDao() {
    if (readOnly_) return;
    dao_ = true;
    fileLabel_ = DialogText(text_id::kMdbFile);
    fileEnabled_ = true;
    file_ = databasePath_;
    if (!database_) okEnabled_ = false;
}

void DataSourceDialog::ChooseLink() {
    if (readOnly_) return;
    dao_ = false;
    fileLabel_ = DialogText(text_id::kUdlFile);
    fileEnabled_ = false;
    file_ = linkPath_;
    if (!link_) {
        okEnabled_ = false;
        connectionStringEnabled_ = false;
    }
}

// In file mode a typed path is enough for OK without an open database, because Ok opens the path
// in file_ itself.
void DataSourceDialog::FileChanged(std::u16string_view file) {
    file_ = file;
    if (dao_ && NameUsable()) okEnabled_ = true;
}

// The result keeps its closing slash, as "/w/a.x" gives "/w/". It is empty without a workspace,
// when the name cannot be read, or when the name has no folder part.
std::u16string DataSourceDialog::SessionFolder() {
    auto workspace = host_.Workspace();
    if (!workspace) return {};
    std::u16string session;
    if (com::Failed(workspace->GetSessionFileName(&session))) {
        // The failure is dealt with here, so its error information is taken and not left for a
        // later call to report.
        com::TakeErrorInfo();
        return {};
    }
    const auto slash = session.find_last_of(u"/\\");
    return slash == std::u16string::npos ? std::u16string() : session.substr(0, slash + 1);
}

std::string DataSourceDialog::Absolute(std::u16string_view path) {
    std::filesystem::path p(text::ToUtf8(path));
    if (p.is_relative()) {
        // Relative to the session's folder, never to whatever the current folder is.
        const std::u16string folder = SessionFolder();
        if (!folder.empty()) p = std::filesystem::path(text::ToUtf8(folder)) / p;
    }
    // Resolves "." and ".." by text alone, so the file need not exist. With the folder "/w/", the
    // path "../d/a.db" becomes "/d/a.db".
    return p.lexically_normal().string();
}

// Ok passes file_ itself, so path may view that string and must not be read once file_ has been
// cleared. After a failure file_ is empty and no database is held, while databasePath_ keeps the
// path that was tried.
bool DataSourceDialog::OpenDatabaseFile(std::u16string_view path) {
    file_ = path;
    databasePath_ = file_;
    database_.reset();
    try {
        // Thrown inside the try so that a blank path is reported and cleaned up like a failed
        // opening.
        if (Trim(path).empty()) throw data::Error("no database file given");
        // The prefix keeps a file name from being read as a server address.
        database_ = data::Connection::Open("sqlite:" + Absolute(path));
    } catch (const std::exception& e) {
        okEnabled_ = false;
        file_.clear();
        database_.reset();
        host_.Message(ErrorText(e));
        return false;
    }
    if (NameUsable()) okEnabled_ = true;
    return true;
}

bool DataSourceDialog::OpenLinkFile(std::u16string_view path) {
    file_ = path;
    linkPath_ = file_;
    // The old link goes before the new one is tried, so after a failure no link is held and Ok
    // cannot store the previous one under the new path.
    link_.reset();
    try {
        // The file's content is the connection string: the path itself never becomes part of
        // one, so no character of it can add settings.
        const auto connection = data::ReadDataLink(Absolute(path));
        if (!connection)
            throw data::Error("the data-link file cannot be read: " + text::ToUtf8(path));
        link_ = data::Connection::Open(*connection);
    } catch (const std::exception& e) {
        okEnabled_ = false;
        file_.clear();
        link_.reset();
        host_.Message(ErrorText(e));
        return false;
    }
    if (NameUsable()) okEnabled_ = true;
    return true;
}

void DataSourceDialog::Browse() {
    if (readOnly_) return;
    const auto chosen = host_.BrowseFile(dao_);
    // Leaving the file chooser without a choice changes nothing.
    if (!chosen) return;
    if (dao_)
        OpenDatabaseFile(*chosen);
    else
        OpenLinkFile(*chosen);
}

void DataSourceDialog::EditConnection() {
    if (readOnly_) return;
    const auto edited = host_.PromptConnection(link_ ? link_->Target() : std::string());
    if (!edited) return;
    file_.clear();
    std::string connection = *edited;
    // A database file named relative to the session's folder.
    const bool server =
        connection.starts_with("postgresql://") || connection.starts_with("postgres://");
    // Whatever is not a PostgreSQL address is taken as a SQLite file, with or without the prefix:
    // in a session folder "/w/", both "a.db" and "sqlite:a.db" become "sqlite:/w/a.db".
    if (!server) {
        std::string path = connection.starts_with("sqlite:") ? connection.substr(7) : connection;
        connection = "sqlite:" + Absolute(text::FromUtf8(path));
    }
    try {
        link_ = data::Connection::Open(connection);
    } catch (const std::exception& e) {
        // Only the new connection is dropped: the one open before and the database file stay.
        okEnabled_ = false;
        connectionStringEnabled_ = false;
        host_.Message(ErrorText(e));
        return;
    }
    if (NameUsable()) okEnabled_ = true;
    connectionStringEnabled_ = true;
}

void DataSourceDialog::ShowConnectionString() {
    if (!link_) return;
    // A text whose password cannot be cut out of it is never shown.
    const std::optional<std::string> shown = data::WithoutPassword(link_->Target());
    host_.Message(shown ? text::FromUtf8(*shown)
                        : u"The connection string is not shown: it names a password that "
                          u"cannot be left out of it.");
}

// Returns null when there is no workspace or the user declines to overwrite. An existing source
// comes back unchanged, and Ok then gives it the dialog's connection and kind.
com::Ptr<cvo::ICvDataSource> DataSourceDialog::Create(const std::u16string& name) {
    auto workspace = host_.Workspace();
    if (!workspace) return nullptr;
    com::Ptr<cvo::ICvDataSource> existing;
    Check(workspace->GetDataSource(name, existing.Put()), "GetDataSource");
    if (existing) {
        if (!host_.Confirm(DialogText(text_id::kAlreadyExists) + u"\r" +
                           DialogText(text_id::kOverwrite)))
            return nullptr;
        // Its connection is replaced by the dialog's.
        return existing;
    }
    const std::int32_t kind = dao_             ? fields::kDatabaseFile
                              : parameterized_ ? fields::kLinkWithParameters
                                               : fields::kLinkWithoutParameters;
    auto object = fields::MakeConnectionObject(dao_ ? database_ : link_);
    Check(workspace->AddDataSource(object.Get(), kind, name), "AddDataSource");
    // The new source is fetched by its name, since the workspace is given only the connection
    // object, kind and name.
    com::Ptr<cvo::ICvDataSource> made;
    Check(workspace->GetDataSource(name, made.Put()), "GetDataSource");
    return made;
}

bool DataSourceDialog::Ok() {
    if (readOnly_) return false;
    name_ = Trim(name_);
    // Tested after trimming and before anything is opened or written, so a refused name leaves the
    // model untouched.
    if (name_.find(u',') != std::u16string::npos) {
        host_.Message(DialogText(text_id::kCommaForbidden));
        return false;
    }
    // Opened anew on each OK, because the path may have been typed since the last opening.
    // OpenDatabaseFile has already shown the error when it returns false.
    if (dao_ && !OpenDatabaseFile(file_)) return false;
    if (!dao_ && !link_) return false;
    bool changed = false;
    try {
        // Once created, the source stays in source_, so another OK after a failure further down
        // edits it and does not create it twice.
        if (!source_) {
            // Every OK that gets this far marks the model, also one whose overwrite question
            // was answered Cancel; a creation the model refuses does not get here.
            source_ = Create(name_);
            changed = true;
            host_.App().SetModified(true);
            if (!source_) return false;
        }
        // The name is the only value the model can refuse: it goes first, so a refusal leaves
        // the source as it was.
        std::u16string current;
        Check(source_->GetName(&current), "Name");
        if (current != name_) {
            Check(source_->PutName(name_), "Name");
            changed = true;
        }
        std::u16string fileName;
        Check(source_->GetFileName(&fileName), "FileName");
        std::int32_t kind = 0;
        Check(source_->GetType(&kind), "Type");
        const std::int32_t newKind = dao_             ? fields::kDatabaseFile
                                     : parameterized_ ? fields::kLinkWithParameters
                                                      : fields::kLinkWithoutParameters;
        // A link source gets a name derived from its own, so "a/b" is stored as "a_b"; a database
        // source gets its path. The empty text is what InitEdit reads back as not opening by
        // itself.
        const std::u16string newFile = !autoOpen_ ? std::u16string()
                                       : dao_     ? databasePath_
                                                  : SafeDataLinkName(name_);
        changed = changed || kind != newKind || fileName.empty() != newFile.empty();
        auto object = fields::MakeConnectionObject(dao_ ? database_ : link_);
        Check(source_->Change(object.Get(), newKind), "Change");
        Check(source_->PutFileName(newFile), "FileName");
    } catch (const std::exception& e) {
        // A step before the failing one may already have altered the model, for example a rename
        // followed by a refused Change, so it is marked even though OK fails.
        if (changed) host_.App().SetModified(true);
        host_.Message(ErrorText(e));
        return false;
    }
    if (changed) host_.App().SetModified(true);
    // The tree is refreshed before the selection, because a new or changed name is not in it until
    // then.
    host_.RefreshTree();
    if (selectInTree_) host_.SelectInTree(name_);
    return true;
}

// Letting go of the source makes the next Show start a new one unless another is set before it.
void DataSourceDialog::Cancel() {
    source_ = nullptr;
}

} // namespace vesk::designer::query
