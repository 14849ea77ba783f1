/*
 * Looks up, opens and describes the session's documents on top of the session's model and the
 * document table. Lookups go through FindOpenDocument, which resolves the type in the model first
 * and then the document in the table. A saved view travels through one shared map:
 * OpenSessionDocument stores it under the document's net name before opening, ViewStateOf takes it
 * out for the first view that asks, and OpenSessionDocument erases what is left once the opening
 * is over.
 */
#include "assembly/open_documents.h"

#include "assembly/session_model.h"
#include "documents/archive.h"
#include "documents/document_layers.h"
#include "documents/instance_tables.h"
#include "session/session.h"
#include "session/trace.h"
#include "views/view_windows.h"

#include "platform/text/path.h"

#include <filesystem>
#include <map>
#include <system_error>

namespace vesk::objectmodel {
namespace {

// Ends the type name in a net name. The views' own suffix "::2" also starts with "::", so the type
// has to be cut off at the first whole separator before any suffix is looked for.
constexpr std::u16string_view kNetSeparator = u"::#::";
constexpr std::u16string_view kDefaultGraphicFolder = u"GraphicFolder";
constexpr std::u16string_view kDefaultGraphicBackup = u"GraphicBackup";

// How a document being restored shows its first view, by net name, until it shows it.
std::map<std::u16string, commands::ViewRestore, std::less<>>& PendingRestores() {
    static std::map<std::u16string, commands::ViewRestore, std::less<>> pending;
    return pending;
}

void ApplyRestore(DocumentViewState& state, const commands::ViewRestore& restore) {
    state.restoring = true;
    state.savedPlacement = restore.placement;
    // A restore without an area leaves the one already in the state, which ViewStateOf took from
    // the document; both scalings are overwritten in either case.
    if (restore.area)
        state.area = {(*restore.area)[0], (*restore.area)[1], (*restore.area)[2],
                      (*restore.area)[3]};
    state.symbolScaling = restore.symbolScaling;
    state.labelScaling = restore.labelScaling;
}

} // namespace

// Only resolves the path and creates nothing; SessionFolders is the one that also makes the
// folders on disk.
std::u16string SessionGraphicFolder() {
    const Session& session = Session::GetInstance();
    const std::u16string& path = session.GetFolderPath();
    return session.ResolvePath(path.empty() ? kDefaultGraphicFolder : std::u16string_view(path));
}

documents::ArchiveFolders SessionFolders() {
    const Session& session = Session::GetInstance();
    const auto resolve = [&](const std::u16string& path, std::u16string_view fallback) {
        std::u16string folder = session.ResolvePath(path.empty() ? std::u16string(fallback) : path);
        std::error_code ignored; // an archive that cannot be written says so when saved
        std::filesystem::create_directories(text::ToOsPath(folder), ignored);
        return folder;
    };
    // The graphic folder comes first and the backup folder second; both are strings, so swapping
    // them would still compile.
    return {resolve(session.GetFolderPath(), kDefaultGraphicFolder),
            resolve(session.GetBackupPath(), kDefaultGraphicBackup)};
}

// A document that is in the table but not open counts as not found, so callers need no IsOpen
// check of their own.
documents::Document* FindOpenDocument(std::u16string_view typeName, std::u16string_view name) {
    const schema::ObjectType* type = SessionModel().FindDocumentType(typeName);
    if (type == nullptr) return nullptr;
    documents::Document* document = documents::DocumentTable::Instance().Find(*type, name);
    return document != nullptr && document->IsOpen() ? document : nullptr;
}

// The full name is tried before a suffix is dropped, so a document really named "Plan::2" wins
// over the second view of "Plan". For "T::#::Plan::2" the separator is at 1 and the name is
// "Plan::2"; if no such document is open, the last "::" at 4 leaves "Plan". Only one suffix is
// removed, and what follows it is not checked to be a number.
documents::Document* FindDocumentByNet(std::u16string_view netName) {
    const std::size_t at = netName.find(kNetSeparator);
    if (at == std::u16string_view::npos) return nullptr;
    std::u16string_view name = netName.substr(at + kNetSeparator.size());
    if (documents::Document* document = FindOpenDocument(netName.substr(0, at), name))
        return document;
    // A further view's name ends in "::k".
    const std::size_t suffix = name.rfind(u"::");
    if (suffix == std::u16string_view::npos) return nullptr;
    return FindOpenDocument(netName.substr(0, at), name.substr(0, suffix));
}

std::vector<documents::Document*> OpenDocuments() {
    std::vector<documents::Document*> open;
    for (documents::Document* document : documents::DocumentTable::Instance().Documents())
        if (document->IsOpen()) open.push_back(document);
    return open;
}

// Taking the state has a side effect: a pending restore is applied over the document's own values
// and removed, so a second call for the same document gets the plain values again.
DocumentViewState ViewStateOf(documents::Document& document, std::u16string_view title) {
    DocumentViewState state;
    state.key = {document.Type().Name(), document.Name()};
    state.net = document.Net();
    state.restoring = document.IsRestoring();
    const documents::Area& area = document.GetArea();
    state.area = {area.xmin, area.ymin, area.xmax, area.ymax};
    state.symbolScaling = document.SymbolScaling();
    state.labelScaling = document.LabelScaling();
    const auto pending = PendingRestores().find(document.NetName());
    if (pending != PendingRestores().end()) {
        ApplyRestore(state, pending->second);
        PendingRestores().erase(pending);
    }
    // The view attributes are the document type's, computed without a row.
    documents::Document* owner = &document;
    // The title is copied because the function below is kept in the state and may run after the
    // caller's text is gone. The document is held by bare pointer, so it must outlive the state.
    const std::u16string ownTitle(title);
    state.attributes = [owner,
                        ownTitle](std::u16string_view name) -> std::optional<std::u16string> {
        // A title given by the caller replaces the type's attribute of that name; with an empty
        // title the attribute is evaluated like the others.
        if (name == u"CVG_ViewTitle" && !ownTitle.empty()) return ownTitle;
        const schema::Attribute* attribute = owner->Type().FindAttribute(name, true);
        if (attribute == nullptr) return std::nullopt;
        documents::EvaluationSubject subject(*owner, nullptr);
        return documents::Layers().evaluate(*attribute, subject);
    };
    return state;
}

documents::Document* OpenSessionDocument(std::u16string_view typeName, std::u16string_view name,
                                         bool display, const commands::ViewRestore* restore,
                                         bool fromArchive, std::u16string* failure) {
    if (!Session::GetInstance().IsOpen()) return nullptr;
    schema::Model& model = SessionModel();
    schema::ObjectType* type = model.FindDocumentType(typeName);
    if (type == nullptr) {
        Trace(kTraceError, u"Document type not found : " + std::u16string(typeName));
        return nullptr;
    }
    documents::DocumentTable& table = documents::DocumentTable::Instance();
    if (documents::Document* open = FindOpenDocument(typeName, name)) {
        // For a document already open, fromArchive plays no part: it is opened again with false,
        // so its archive is not asked for.
        if (restore == nullptr) {
            open->Open(display, false);
            return open;
        }
        // The saved placement, area and scalings go into the new view's state only; the document
        // keeps its own.
        DocumentViewState state = ViewStateOf(*open);
        ApplyRestore(state, *restore);
        NewView(state);
        return open;
    }
    // Checked before GetOrCreate, so that a refused opening adds no entry to the table.
    if (ViewWindowLimitReached()) {
        Trace(kTraceError, u"Too many views to open " + std::u16string(name));
        return nullptr;
    }
    documents::Document& document = table.GetOrCreate(model, *type, name);
    document.SetFolders(SessionFolders());
    // All of this has to be in place before Open, because ViewStateOf reads the restoring flag,
    // the area, the scalings and the pending entry when a view is made during the opening.
    if (restore != nullptr) {
        document.SetRestoring(true);
        if (restore->area)
            document.SetArea({(*restore->area)[0], (*restore->area)[1], (*restore->area)[2],
                              (*restore->area)[3]});
        document.SetSymbolScaling(restore->symbolScaling);
        document.SetLabelScaling(restore->labelScaling);
        PendingRestores().insert_or_assign(document.NetName(), *restore);
    }
    // A restore asks for the archive without checking that there is one; fromArchive alone asks
    // for it only when it exists, and otherwise the document opens without it.
    const bool opened = document.Open(
        display, restore != nullptr || (fromArchive && documents::ArchiveExists(document)));
    // Needed when no view took the entry, for instance after a failed opening: a later view of the
    // same net would otherwise appear with this old placement.
    PendingRestores().erase(document.NetName());
    document.SetRestoring(false);
    if (opened) return &document;
    // Read while the document is still in the table, before the lines below close or remove it.
    if (failure != nullptr && document.LoadFailed()) *failure = document.LoadFailure();
    // Nothing of a document that did not open stays behind.
    if (document.IsOpen())
        document.Close(true);
    else
        table.Remove(document);
    return nullptr;
}

std::vector<std::u16string> ViewsOfDocument(const documents::Document& document) {
    const std::u16string net = document.NetName();
    std::vector<std::u16string> names;
    for (ViewWindow* window : ViewWindowsInOrder()) {
        const std::u16string& name = window->Name();
        // The rest must start with "::" so that names sharing a beginning stay apart: for net
        // "T::#::A", "T::#::A::2" belongs to it, while "T::#::AB" leaves "B" and does not.
        if (name == net || (name.starts_with(net) && name.substr(net.size()).starts_with(u"::")))
            names.push_back(name);
    }
    return names;
}

std::optional<std::u16string> GraphicTypeOfGroup(std::u16string_view documentType,
                                                 std::u16string_view groupName) {
    const schema::Model& model = SessionModel();
    const schema::ObjectType* type = model.FindDocumentType(documentType);
    if (type == nullptr) return std::nullopt;
    // Holds the first associated type with an ancestor of that name, while the loop goes on
    // looking for an exact match. With group "Line" and associations "Cable" (child of "Line")
    // then "Line", "Cable" is noted first but "Line" is returned; without the second association
    // the answer is "Cable".
    std::optional<std::u16string> inheriting;
    for (const schema::Association& association : model.CollectAssociations(nullptr, type)) {
        const schema::GraphicType* graphic = association.graphicType;
        if (graphic == nullptr) continue;
        if (graphic->Name() == groupName) return graphic->Name();
        for (const schema::ObjectType* p = graphic->Parent(); p != nullptr && !inheriting;
             p = p->Parent())
            if (p->Name() == groupName) inheriting = graphic->Name();
    }
    return inheriting;
}

} // namespace vesk::objectmodel
