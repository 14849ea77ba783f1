/*
 * Connects the UI-free dialog classes to Qt forms and to the platform's message and file boxes.
 * Each Run function builds a dialog object on a host, gives it the object to edit, prepares its
 * state and then blocks in a modal form until the user closes it. The hosts forward the dialogs'
 * requests to callbacks supplied by the caller. Host, dialog and form live on the stack or with
 * the caller, so nothing outlives the call.
 */
#include "designer/query/qt/data_forms.h"

#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QString>

namespace vesk::designer::query::qt {
namespace {

// app has no initial value and must be set before the editor uses the host. The callbacks may be
// left empty: each is tested first, because calling an empty std::function throws.
class EditorHost final : public QueryEditorHost {
  public:
    panel::Application* app;
    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace;
    std::function<com::Ptr<cvo::ICvDataSource>(cvo::ICvDataSource*)> editSource;
    std::function<void(bool)> closed;

    panel::Application& App() override { return *app; }
    com::Ptr<cvo::ICvWorkspace> Workspace() override { return workspace ? workspace() : nullptr; }
    void Message(std::u16string_view text) override { win::MessageBox(0, text, u"", win::MB_OK); }
    com::Ptr<cvo::ICvDataSource> EditDataSource(cvo::ICvDataSource* source) override {
        // Without a callback the answer is a null source, which the editor's host contract defines
        // as a cancelled dialog.
        return editSource ? editSource(source) : nullptr;
    }
    void Closed(bool written) override {
        if (closed) closed(written);
    }
};

// Follows the same rule as EditorHost: app is required, the callbacks are optional. Without
// shownList the editor compares its list with an empty text.
class IdentifierHost final : public IdentifierEditorHost {
  public:
    panel::Application* app;
    std::function<std::u16string()> shownList;
    std::function<void()> redisplay;

    panel::Application& App() override { return *app; }
    void Message(std::u16string_view text) override { win::MessageBox(0, text, u"", win::MB_OK); }
    std::u16string ShownList() override { return shownList ? shownList() : std::u16string(); }
    void Redisplay() override {
        if (redisplay) redisplay();
    }
};

} // namespace

UiDataSourceHost::UiDataSourceHost(panel::Application& app,
                                   std::function<com::Ptr<cvo::ICvWorkspace>()> workspace,
                                   std::function<void()> refreshTree,
                                   std::function<void(std::u16string_view)> selectInTree,
                                   QWidget* parent)
    : app_(app), workspace_(std::move(workspace)), refreshTree_(std::move(refreshTree)),
      selectInTree_(std::move(selectInTree)), parent_(parent) {}

void UiDataSourceHost::Message(std::u16string_view text) {
    win::MessageBox(0, text, u"", win::MB_OK);
}

bool UiDataSourceHost::Confirm(std::u16string_view text) {
    // Any answer other than OK counts as a refusal.
    return win::MessageBox(0, text, u"", win::MB_OKCANCEL) == win::IDOK;
}

std::optional<std::u16string> UiDataSourceHost::BrowseFile(bool dao) {
    win::FileDialogRequest request;
    request.title.assign(dao ? std::u16string_view(u"DAO") : std::u16string_view(u"ADO"));
    // The filter alternates descriptions and patterns, separated by "|"; patterns within one entry
    // are separated by ";".
    request.filter = dao ? u"Database Files (*.db;*.sqlite)|*.db;*.sqlite|All Files (*.*)|*.*"
                         : u"Udl Files (*.udl)|*.udl";
    const auto chosen = win::GetOpenFileName(request);
    if (!chosen) return std::nullopt;
    return chosen->path;
}

std::optional<std::string> UiDataSourceHost::PromptConnection(std::string_view current) {
    bool ok = false;
    // The length is passed along with the data because a string_view need not end in a null
    // character.
    const QString text = QInputDialog::getText(
        parent_, QStringLiteral("Data Link"),
        QStringLiteral("Connection (a database file, sqlite:FILE or postgresql://...):"),
        QLineEdit::Normal,
        QString::fromUtf8(current.data(), static_cast<qsizetype>(current.size())), &ok);
    // Cancel gives nullopt, whereas confirming an empty box gives an empty string; callers can
    // tell the two apart.
    if (!ok) return std::nullopt;
    return text.trimmed().toStdString();
}

// Source and selection flag are set before Show, which sets up the controls from them. The
// returned pointer is read only after the form has closed, so it reflects OK or Cancel: the source
// created or edited, or none.
com::Ptr<cvo::ICvDataSource> RunDataSourceDialog(DataSourceDialogHost& host,
                                                 com::Ptr<cvo::ICvDataSource> source,
                                                 bool selectInTree, QWidget* parent) {
    DataSourceDialog dialog(host);
    dialog.SetDataSource(std::move(source));
    dialog.SetSelectInTree(selectInTree);
    dialog.Show();
    DataSourceForm form(dialog, parent);
    // The close box cancels too.
    if (form.exec() != QDialog::Accepted) dialog.Cancel();
    return dialog.DataSource();
}

void RunQueryEditor(panel::Application& app, std::function<com::Ptr<cvo::ICvWorkspace>()> workspace,
                    std::function<com::Ptr<cvo::ICvDataSource>(cvo::ICvDataSource*)> editSource,
                    std::function<void(bool written)> closed, com::Ptr<cvo::ICvElementType> type,
                    com::Ptr<cvo::ICvAttributeQuery> query, QWidget* parent) {
    // Declared first because the editor keeps a reference to the host and the form is built on the
    // editor; destruction runs in reverse, so neither is left with a dangling reference.
    EditorHost host;
    host.app = &app;
    host.workspace = std::move(workspace);
    host.editSource = std::move(editSource);
    host.closed = std::move(closed);
    QueryEditor editor(host);
    // The attribute query takes precedence: when both objects are passed, type is ignored.
    if (query)
        editor.SetAttributeQuery(std::move(query));
    else
        editor.SetElementType(std::move(type));
    QueryEditorForm form(editor, parent);
    // Open fills the editor's state after the form has been built, so Sync has to follow it before
    // the form is shown.
    editor.Open();
    form.Sync();
    if (form.exec() != QDialog::Accepted) editor.Cancel();
}

void RunIdentifierEditor(panel::Application& app, std::function<std::u16string()> shownList,
                         std::function<void()> redisplay, com::Ptr<cvo::ICvElementType> type,
                         com::Ptr<cvo::ICvAttributeField> field, QWidget* parent) {
    IdentifierHost host;
    host.app = &app;
    host.shownList = std::move(shownList);
    host.redisplay = std::move(redisplay);
    IdentifierEditor editor(host);
    editor.SetElementType(std::move(type));
    // The type is set in either case, since Load reads the query and data source from it even when
    // a field's list is edited.
    if (field) editor.SetAttributeField(std::move(field));
    editor.Load();
    IdentifierForm form(editor, parent);
    // The result is not needed: edits stay in the editor's own lists until its Ok stores them, so
    // closing the form any other way simply drops them with the editor.
    form.exec();
}

} // namespace vesk::designer::query::qt
