/*
 * Carries out opening, saving, closing, refreshing and adding views for documents. Commands on the
 * current document share OnDocumentCommand, which for an event writes the named document into the
 * context and then calls Execute, where CurrentDocument finds it again. The two opening commands
 * check the document type and the view limit, then go through OpenNamedDocument, which also clears
 * up after a failed open. ProvideDocumentCommands ties the classes to their table names and has to
 * run before they can be created by name.
 */
#include "document_commands.h"

#include "commands/command_registry.h"
#include "commands/context_keys.h"
#include "commands/engine_view.h"
#include "document_command_hooks.h"
#include "documents/archive.h"
#include "documents/document.h"
#include "documents/document_layers.h"
#include "documents/document_texts.h"
#include "documents/instance_tables.h"
#include "object_commands.h"
#include "open_documents.h"
#include "session/context_store.h"

#include <algorithm>

namespace vesk::objectmodel::commands {
namespace {

// The limit itself is refused: with 47 windows one more is allowed, with 48 none.
constexpr int kMaxViewWindows = 48;

bool BelowViewLimit() {
    return DocumentHooks().viewWindowCount() < kMaxViewWindows;
}

// Opens the document of that type and name (made on first use). An open document only has
// its views brought back. A document that could not open, or not read all its data, leaves
// no trace in the tables; the answer is then why it could not read its data (empty when it
// did, or when something else stopped the open).
std::u16string OpenNamedDocument(schema::Model& model, schema::ObjectType& type,
                                 std::u16string_view name, bool display, bool restore = true) {
    documents::DocumentTable& table = documents::DocumentTable::Instance();
    documents::Document& document = table.GetOrCreate(model, type, name);
    // Runs before Open, so the hook sees the document in its unopened state; a document that is
    // already open is not announced again.
    if (!document.IsOpen()) DocumentHooks().documentCreated(document);
    // A saved document takes its positions from its archive.
    const bool archived = restore && !document.IsOpen() && documents::ArchiveExists(document);
    if (document.Open(display, archived)) return {};
    // The reason is copied first because the document may be gone after Close or Remove.
    std::u16string failure = document.LoadFailed() ? document.LoadFailure() : std::u16string();
    // A failed Open can still leave the document open, for instance with part of its data read;
    // that one has to be closed, while one that did not open is just taken out of the table.
    if (document.IsOpen())
        document.Close(true);
    else
        table.Remove(document);
    return failure;
}

} // namespace

bool OnDocumentCommand::IsEnabled() {
    return OpenModel() != nullptr && CurrentDocument() != nullptr;
}

void OnDocumentCommand::ExecuteEvent(int, std::u16string_view typeName,
                                     std::u16string_view objectName, std::u16string_view) {
    ContextStore& context = ContextStore::GetInstance();
    // Saving and refreshing put the caller's context back afterwards; closing and adding a view
    // leave the new context in place. Restore below stands outside the document test so that it
    // matches this Save even when no document was found.
    if (keepsContext_) context.Save();
    // The object name is tried as a document key first, then together with the type name among the
    // open documents.
    documents::Document* document = FindDocumentByKey(objectName);
    if (document == nullptr) document = FindOpenDocument(typeName, objectName);
    // Without a net and a first space there are no net and view names to put in the context, so
    // Execute is not run.
    if (document != nullptr && document->Net() != nullptr && document->FirstSpace() != nullptr) {
        const std::u16string netName = document->NetName();
        const std::u16string viewName = SpaceName(document->FirstSpace());
        // Clearing first keeps keys of an earlier event, such as an object name, from mixing with
        // the four set below.
        context.Clear();
        context.SetValue(keys::kNetName, netName);
        context.SetValue(keys::kViewName, viewName);
        context.SetValue(keys::kDocumentName, document->Name());
        context.SetValue(keys::kDocumentType, document->Type().Name());
        Execute();
    }
    if (keepsContext_) context.Restore();
}

void OpenDocumentCommand::ExecuteEvent(int metaType, std::u16string_view typeName,
                                       std::u16string_view objectName, std::u16string_view) {
    WaitCursor wait;
    // Reset before any early return, so a run that opens nothing does not report the failure of an
    // earlier one.
    failure_.clear();
    if (metaType != kMetaTypeDocument) return;
    schema::Model* model = OpenModel();
    schema::ObjectType* type = model ? model->FindDocumentType(typeName) : nullptr;
    if (type == nullptr) return;
    // An already open document and a full set of view windows both end the run quietly, with
    // Failure() empty.
    if (FindOpenDocument(typeName, objectName) != nullptr || !BelowViewLimit()) return;
    failure_ = OpenNamedDocument(*model, *type, objectName, display_, restore_);
}

void OpenFormDocumentCommand::Execute() {
    // The host's permission is asked before the dialog appears, and the wait cursor starts after
    // it, so it does not show while the user is choosing.
    const DocumentCommandHooks& hooks = DocumentHooks();
    if (!hooks.isDocumentOpenedByHost()) return;
    const auto choice = hooks.chooseDocument();
    if (!choice) return;
    WaitCursor wait;
    schema::Model* model = OpenModel();
    schema::ObjectType* type = model ? model->FindDocumentType(choice->first) : nullptr;
    if (type == nullptr || !BelowViewLimit()) return;
    // The person who chose the document is told why it did not open.
    const std::u16string failure = OpenNamedDocument(*model, *type, choice->second, true);
    // Empty also covers an open stopped for a reason other than unreadable data, so no message
    // appears in that case.
    if (failure.empty()) return;
    std::u16string message(documents::texts::kFailLoadDocument);
    message.append(u" ").append(choice->second).append(u" : ").append(failure);
    documents::Layers().showMessage(message);
}

void SaveDocumentCommand::Execute() {
    WaitCursor wait;
    if (documents::Document* document = CurrentDocument()) document->Save();
}

void CloseDocumentCommand::Execute() {
    {
        // The inner block ends the wait cursor before the toolbar hook runs.
        WaitCursor wait;
        documents::Document* document = CurrentDocument();
        // Returning here skips the toolbar refresh as well, since nothing was closed.
        if (document == nullptr) return;
        // Asks its save question as the save mode says, then destroys itself.
        document->Close(false);
    }
    DocumentHooks().onRefreshToolbar();
}

bool RefreshDocumentCommand::Initialize(std::u16string_view parameters) {
    std::u16string upper(parameters);
    // Folds just the letters a to z, whatever the locale, so "no_display" and "No_Display" both
    // match. The comparison is with the whole text: a trailing space would count as other text and
    // redisplay.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; });
    display_ = upper != u"NO_DISPLAY";
    return true;
}

void RefreshDocumentCommand::Execute() {
    WaitCursor wait;
    failed_ = false;
    // Failed() needs both a refused Refresh and a load failure. No current document, or a refresh
    // refused for another reason, leaves it false.
    if (documents::Document* document = CurrentDocument())
        failed_ = !document->Refresh(display_) && document->LoadFailed();
}

void NewViewCommand::Execute() {
    WaitCursor wait;
    documents::Document* document = CurrentDocument();
    if (document != nullptr && BelowViewLimit()) DocumentHooks().newView(*document);
}

// The names must match the table rows exactly, because a row without a creator is registered but
// cannot be created. Calling this again merely replaces the creators.
void ProvideDocumentCommands() {
    ProvideCommandClass<OpenFormDocumentCommand>(u"CVGCommandOpenFormDocument");
    ProvideCommandClass<SaveDocumentCommand>(u"CVGCommandSaveDocument");
    ProvideCommandClass<CloseDocumentCommand>(u"CVGCommandCloseDocument");
    ProvideCommandClass<RefreshDocumentCommand>(u"CVGCommandRefreshDocument");
    ProvideCommandClass<OpenDocumentCommand>(u"CVGCommandOpenDocument");
    ProvideCommandClass<NewViewCommand>(u"CVGCommandNewView");
    ProvideObjectCommands();
}

} // namespace vesk::objectmodel::commands
