/*
 * Runs the designer's main window: it turns menu and toolbar clicks into calls on the workspace
 * objects and keeps texts, check marks and availability in step with the session. The constructor
 * connects the click handlers; Load then creates the application object and fills in the texts.
 * Clicks go through OnMenu or OnButton to RunCommand, OpenSessionFile, the workspace commands or
 * the window layer, and RefreshCommandStates brings the frame up to date. app_ may be null at any
 * time, in which case the shell still runs but has no workspace.
 */
#include "designer/shell/designer.h"

#include <map>
#include <stdexcept>

#include "cvo/document.h"
#include "cvo/graphics.h"
#include "cvo/views.h"
#include "designer/shell/command_line.h"
#include "designer/shell/command_states.h"
#include "designer/shell/pointer_position.h"
#include "designer/shell/recent_list.h"
#include "designer/shell/texts.h"
#include "designer/shell/toolbar_hover.h"
#include "platform/forms/event_guard.h"
#include "platform/win/ui_services.h"

namespace vesk::designer::shell {
namespace {

// The designer constructed last, or null. CurrentApplication reaches the application object
// through it without needing a Designer at hand.
Designer* g_current = nullptr;

constexpr std::u16string_view kOpenSessionCommand = u"CVGCommandOpenSession";
constexpr std::u16string_view kCloseSessionCommand = u"CVGCommandCloseSession";
constexpr std::u16string_view kHelpFile = u"cvdesigner22.chm";

// Load tests a button's tag with this, OnButton its key.
bool IsWorkspaceCommand(std::u16string_view text) {
    return text == u"WorkspaceNew" || text == u"WorkspaceEdit" || text == u"WorkspaceSave";
}

// The view of that name among the workspace's open views; null when it is not open.
com::Ptr<cvo::ICvView> FindView(cvo::ICvWorkspace* workspace, std::u16string_view name) {
    if (workspace == nullptr) return nullptr;
    com::Ptr<cvo::ICvViews> views;
    if (com::Failed(workspace->GetOpenedViews(views.Put())) || !views) return nullptr;
    // Starts at 0 so that a Count that writes nothing leaves the loop without a pass. Items are
    // numbered from 1, so count itself is the last index.
    std::int32_t count = 0;
    views->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvView> view;
        std::u16string viewName;
        if (com::Succeeded(views->GetItem(i, view.Put())) && view &&
            com::Succeeded(view->GetName(&viewName)) && viewName == name)
            return view;
    }
    return nullptr;
}

// The open documents, as "type::name".
std::map<std::u16string, com::Ptr<cvo::ICvDocument>> OpenDocuments(cvo::ICvWorkspace* workspace) {
    std::map<std::u16string, com::Ptr<cvo::ICvDocument>> open;
    com::Ptr<cvo::ICvDocuments> documents;
    if (workspace == nullptr || com::Failed(workspace->GetOpenedDocuments(documents.Put())) ||
        !documents)
        return open;
    std::int32_t count = 0;
    documents->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvDocument> document;
        com::Ptr<cvo::ICvDocumentType> type;
        std::u16string name, typeName;
        if (com::Failed(documents->GetItem(i, document.Put())) || !document ||
            com::Failed(document->GetName(&name)) || com::Failed(document->GetType(type.Put())) ||
            !type || com::Failed(type->GetName(&typeName)))
            continue;
        // A document "A" of type "Map" gets the key "Map::A". A second document with the same type
        // and name would replace the first.
        open[typeName + u"::" + name] = document;
    }
    // Items skipped above may have left error info behind; it is dropped so that TakeFailure does
    // not report it for a later, unrelated call.
    com::TakeErrorInfo();
    return open;
}

// A link is drawn between its two end nodes; a node on a link along a link that is drawn.
bool LinkDrawn(cvo::ICvLink* link) {
    com::Ptr<cvo::ICvNode> from, to;
    return link != nullptr && com::Succeeded(link->GetFromNode(from.Put())) && from &&
           com::Succeeded(link->GetToNode(to.Put())) && to;
}

// Links and nodes on links depend on other graphics and are checked through them. A graphic that
// offers neither interface counts as drawn.
bool Drawn(const com::Ptr<cvo::ICvGraphic>& graphic) {
    if (const auto link = graphic.As<cvo::ICvLink>()) return LinkDrawn(link.Get());
    if (const auto onLink = graphic.As<cvo::ICvNodeOnLink>()) {
        com::Ptr<cvo::ICvLink> along;
        return com::Succeeded(onLink->GetReferenceLink(along.Put())) && LinkDrawn(along.Get());
    }
    return true;
}

// What a document holds to draw.
struct DocumentContent {
    std::int32_t graphics = 0;
    std::int32_t drawn = 0;
};

DocumentContent ContentOf(cvo::ICvDocument* document) {
    DocumentContent content;
    com::Ptr<cvo::ICvGraphics> graphics;
    if (com::Failed(document->GetGraphics(graphics.Put())) || !graphics) return content;
    graphics->Count(&content.graphics);
    // One drawn graphic is enough to say the document shows something, so the loop stops there and
    // drawn ends as 0 or 1, not as a full count.
    for (std::int32_t i = 1; i <= content.graphics && content.drawn == 0; ++i) {
        com::Ptr<cvo::ICvGraphic> graphic;
        if (com::Succeeded(graphics->GetItem(i, graphic.Put())) && graphic && Drawn(graphic))
            ++content.drawn;
    }
    com::TakeErrorInfo();
    return content;
}

// Why a document shows nothing; empty when it draws something.
std::u16string NothingShownReason(const DocumentContent& content) {
    if (content.graphics == 0)
        return u"none of its data is drawn by a graphic type of its document type (one it used "
               u"may have been deleted).";
    if (content.drawn == 0)
        return u"its links cannot be drawn without the nodes at their ends (the graphic type of "
               u"those nodes may have been deleted).";
    return {};
}

// What a person is told of documents a command opened that show nothing; empty when there are
// none.
std::u16string
EmptyDocumentsNotice(const std::map<std::u16string, com::Ptr<cvo::ICvDocument>>& before,
                     const std::map<std::u16string, com::Ptr<cvo::ICvDocument>>& after) {
    std::u16string notice;
    for (const auto& [key, document] : after) {
        // Documents that were open before the command are passed over, even when they are blank,
        // so a person is not told of them again after each command.
        if (before.contains(key)) continue;
        const std::u16string reason = NothingShownReason(ContentOf(document.Get()));
        if (reason.empty()) continue;
        if (!notice.empty()) notice += u"\n";
        notice += u"The document " + key + u" shows nothing: " + reason;
    }
    return notice;
}

// Empty when there is no view or it does not give both corners; ViewPointerMoved passes that on to
// ToUserSpace.
std::optional<DisplayArea> AreaOf(cvo::ICvView* view) {
    if (view == nullptr) return std::nullopt;
    com::Ptr<cvo::ICvPoint> upperLeft, lowerRight;
    if (com::Failed(view->GetDisplayArea(upperLeft.Put(), lowerRight.Put())) || !upperLeft ||
        !lowerRight)
        return std::nullopt;
    DisplayArea a;
    upperLeft->GetX(&a.upperLeftX);
    upperLeft->GetY(&a.upperLeftY);
    lowerRight->GetX(&a.lowerRightX);
    lowerRight->GetY(&a.lowerRightY);
    return a;
}

} // namespace

// Availability and running of the workspace commands as far as the shell goes: saving the
// workspace and the model tree window for editing it.
class Designer::OwnWorkspaceCommands final : public WorkspaceCommands {
  public:
    explicit OwnWorkspaceCommands(Designer& designer) : designer_(designer) {}

    // WorkspaceNew is available even without a workspace; editing and saving need an open session.
    // A failed question is shown in a box and counts as not available.
    bool IsEnabled(std::u16string_view command) override {
        if (command == u"WorkspaceNew") return true;
        if (command != u"WorkspaceEdit" && command != u"WorkspaceSave") return false;
        cvo::ICvWorkspace* workspace = designer_.Workspace();
        if (workspace == nullptr) return false;
        cvo::VariantBool open = 0;
        if (const com::HResult hr = workspace->IsSessionOpen(&open); com::Failed(hr)) {
            designer_.ShowFailure(TakeFailure(hr));
            return false;
        }
        return open != 0;
    }

    // Returns false for a save that was tried and failed, and true otherwise, also for a command
    // it does not know.
    bool Run(std::u16string_view command) override {
        if (command == u"WorkspaceEdit") {
            if (designer_.tree_ != nullptr) designer_.tree_->ShowModal();
            return true;
        }
        if (command != u"WorkspaceSave") return true;
        Application* app = designer_.App();
        cvo::ICvWorkspace* workspace = designer_.Workspace();
        if (app == nullptr || workspace == nullptr) return true;
        auto builder = com::Ptr<cvo::ICvWorkspace>(workspace).As<cvo::ICvWorkspaceBuilder>();
        // A workspace without the builder interface takes the same path as a failed save. With no
        // description pending, the box then reads "Error 80004002".
        const com::HResult hr = builder ? builder->SaveWorkspace(u"", u"") : com::E_NOINTERFACE;
        if (com::Failed(hr)) {
            designer_.ShowFailure(TakeFailure(hr));
            return false;
        }
        // Only a save that happened makes the model unmodified.
        app->SetModified(false);
        return true;
    }

  private:
    Designer& designer_;
};

// commands_ takes its pointer from ownCommands_, so ownCommands_ must be declared before it in the
// class. The handlers set below capture this, so the designer has to stay at its address for as
// long as the frame can raise clicks.
Designer::Designer(ShellUi& ui, SettingsStore& settings, ApplicationParts parts)
    : ui_(ui), settings_(settings), parts_(std::move(parts)),
      ownCommands_(std::make_unique<OwnWorkspaceCommands>(*this)), commands_(ownCommands_.get()) {
    frame_.menus.click = [this](forms::MenuItem& item) { OnMenu(item); };
    frame_.standard.buttonClick = [this](const forms::ToolButton& b) {
        OnButton(ToolbarId::Standard, b);
    };
    frame_.select.buttonClick = [this](const forms::ToolButton& b) {
        OnButton(ToolbarId::Select, b);
    };
    g_current = this;
    // Whatever fails while a click, a key or a menu command is answered is said in a box.
    forms::SetFailureNotice([](std::u16string_view message) { ShowFailure(message); });
}

Designer::~Designer() {
    // The application object was built with a reference to this designer, so it goes first, while
    // the other members still exist.
    app_.reset();
    // If another designer has been constructed since, g_current and the failure notice belong to
    // that one and stay.
    if (g_current == this) {
        g_current = nullptr;
        forms::SetFailureNotice(nullptr);
    }
}

ObjApp* Designer::CurrentApplication() {
    return g_current != nullptr ? g_current->App() : nullptr;
}

// Null brings back the designer's own commands, so commands_ is never null and is called without a
// check. Ownership stays with the caller, who must keep the object alive or pass null before it
// goes.
void Designer::SetWorkspaceCommands(WorkspaceCommands* commands) {
    commands_ = commands != nullptr ? commands : ownCommands_.get();
}

// A non-null result implies that app_ is set. OpenSessionFile and OnButton rely on this when they
// use app_ after testing only the workspace.
cvo::ICvWorkspace* Designer::Workspace() const {
    return app_ ? app_->Workspace() : nullptr;
}

// Takes the wrapper as it stands, without preparing it; Load and RefreshCommandStates call
// PrepareWrapper for that. With no application object the queries give no answers and Execute
// gives a failure text.
CommandCalls Designer::Calls() const {
    return CommandCalls(app_ ? app_->Wrapper() : nullptr);
}

// Empty when there is no workspace or the question fails. Callers choose what that means: Load and
// QueryUnload take it as closed, the recent files menu as open, so that nothing is opened on a
// doubtful state.
std::optional<bool> Designer::SessionOpen() const {
    cvo::ICvWorkspace* workspace = Workspace();
    cvo::VariantBool open = 0;
    if (workspace == nullptr || com::Failed(workspace->IsSessionOpen(&open))) return std::nullopt;
    return open != 0;
}

void Designer::ShowFailure(std::u16string_view description) {
    win::MessageBox(0, description, kProgramTitle, win::MB_OK);
}

void Designer::SetCaptions(std::u16string_view menu, std::int32_t textId) {
    const CommandCalls calls = Calls();
    forms::MenuItem& top = frame_.Item(menu);
    if (!ShellText(textId).empty()) top.caption = ShellText(textId);
    for (forms::MenuItem* item : top.items) {
        // A fixed text wins over the tooltip asked from the wrapper. An item with neither, or
        // whose tooltip gets no answer, keeps the caption it has.
        const MenuEntry* e = Frame::EntryOf(*item);
        if (e == nullptr || e->separator) continue;
        if (e->textId != 0) {
            item->caption = ShellText(e->textId);
        } else if (!e->command.empty()) {
            if (auto tip = calls.ToolTip(e->command)) item->caption = *tip;
        }
    }
}

// Returns false only when the command line named a session that did not open; the main window has
// then been told to close. Without a session path the result is true, even if the application
// object could not be created.
bool Designer::Load(std::u16string_view commandLine) {
    // 1. Placement.
    ui_.Place(ReadPlacement(settings_));
    // 2-3. The application object and the commands wrapper.
    if (!app_) {
        try {
            app_ = std::make_unique<Application>(*this, parts_);
        } catch (const std::exception&) {
            // A failed start of the object model does not stop the shell: app_ stays null and the
            // steps below skip what needs it.
            app_.reset();
        }
    }
    // Has to come before the texts are filled in, since Calls() below only picks up the wrapper
    // that exists by then.
    if (app_) app_->PrepareWrapper();
    // 5, 7. Help files.
    if (cvo::ICvWorkspace* workspace = Workspace()) {
        workspace->PutHelpFile(kHelpFile);
        std::u16string help;
        // The name is read back from the workspace, so the second object gets what the workspace
        // reports and not the constant.
        if (com::Succeeded(workspace->GetHelpFile(&help)) && app_->Algo() != nullptr) {
            const com::Variant arg{help};
            com::Variant ignored;
            com::CallByName(app_->Algo(), u"HelpFile", {&arg, 1}, &ignored);
        }
    }
    // 6.
    frame_.caption = kMainCaption;
    // 8-9. Toolbar texts.
    const CommandCalls calls = Calls();
    for (int i = 1; i <= frame_.standard.Count(); ++i) {
        forms::ToolButton& b = frame_.standard.Button(i);
        if (b.tag.empty() && (b.key == u"WorkspaceSeparator1" || b.key == u"WorkspaceSeparator2")) {
            b.visible = true;
        } else if (IsWorkspaceCommand(b.tag)) {
            // Each command has two texts in a row, the description and then the tooltip:
            // WorkspaceNew uses 109 and 110, WorkspaceEdit 111 and 112, WorkspaceSave 113 and 114.
            const std::int32_t id = b.tag == u"WorkspaceNew"    ? 109
                                    : b.tag == u"WorkspaceEdit" ? 111
                                                                : 113;
            b.visible = true;
            b.description = ShellText(id);
            b.toolTip = ShellText(id + 1);
        } else {
            if (b.key == u"SaveSession" || b.key == u"SaveDocument") b.visible = false;
            if (b.separator) continue;
            // A question without an answer leaves the button's present text in place.
            if (auto status = calls.Status(b.tag)) b.description = *status;
            if (auto tip = calls.ToolTip(b.tag)) b.toolTip = *tip;
        }
    }
    for (int i = 1; i <= frame_.select.Count(); ++i) {
        forms::ToolButton& b = frame_.select.Button(i);
        if (b.tag.empty()) continue;
        if (auto status = calls.Status(b.tag)) b.description = *status;
        if (auto tip = calls.ToolTip(b.tag)) b.toolTip = *tip;
    }
    // 10-14. Menus.
    frame_.Item(u"mnuStandardSaveSession").visible = false;
    frame_.Item(u"mnuDocumentSaveDocument").visible = false;
    SetCaptions(u"mnuDocument", 102);
    SetCaptions(u"mnuSelect", 103);
    SetCaptions(u"mnuStandard", 100);
    const RecentList recent = ReadRecent(settings_);
    // kRecentItems is indexed by the same i, so it needs at least as many names as the list has
    // entries. Empty entries are hidden, not removed, and UpdateSetting can show them again.
    for (std::size_t i = 0; i < recent.size(); ++i) {
        forms::MenuItem& item = frame_.Item(kRecentItems[i]);
        item.caption = recent[i];
        if (item.caption.empty()) item.visible = false;
    }
    // This item follows the first recent file, so it is hidden when that entry is empty.
    frame_.Item(u"mnuStandardVide6").visible = frame_.Item(kRecentItems[0]).visible;
    frame_.Item(u"mnuWorkspace").visible = true;
    SetCaptions(u"mnuWorkspace", 105);
    SetCaptions(u"mnuTools", 104);
    // 15.
    RefreshCommandStates();
    // 16. The session of the command line.
    const std::u16string path = SessionPathOf(commandLine);
    if (path.empty()) return true;
    ui_.ShowMain();
    OpenSessionFile(path);
    // The state of the session decides, not the text OpenSessionFile returns. An unanswered
    // question counts as not open and leads to the message below.
    if (SessionOpen().value_or(false)) {
        locked_ = true;
        // These are positions counted from 1, not keys, so a change in the order of the standard
        // toolbar changes which buttons are hidden.
        for (int position : {1, 3, 4})
            frame_.standard.Button(position).visible = false;
        for (std::u16string_view name : {u"mnuStandardCloseSession", u"mnuStandardOpenSession",
                                         u"mnuStandardVide6", u"mnuStandardVide1"})
            frame_.Item(name).visible = false;
        for (std::u16string_view name : kRecentItems)
            frame_.Item(name).visible = false;
        ui_.FrameChanged();
        return true;
    }
    win::MessageBox(0, std::u16string(kUnableToOpen) + path, kProgramTitle, win::MB_OK);
    ui_.CloseMain();
    return false;
}

// An empty fileName means the name the workspace already holds, which is read and set again before
// opening. Returns nothing on success and otherwise the text to show; showing it is left to the
// caller.
std::optional<std::u16string> Designer::OpenSessionFile(std::u16string_view fileName) {
    if (auto status = Calls().Status(kOpenSessionCommand)) ShowStatus(*status);
    cvo::ICvWorkspace* workspace = Workspace();
    if (workspace == nullptr) return u"The object model is not available";
    com::HResult hr = com::S_OK;
    if (fileName.empty()) {
        std::u16string current;
        hr = workspace->GetSessionFileName(&current);
        if (com::Succeeded(hr)) hr = workspace->PutSessionFileName(current);
    } else {
        hr = workspace->PutSessionFileName(fileName);
    }
    // Each step runs only if the one before succeeded, so hr keeps the first failure. The
    // workspace is fetched again for the save mode, because the opening may have changed what app_
    // returns.
    if (com::Succeeded(hr)) hr = app_->OpenSession(0, -1);
    if (com::Succeeded(hr) && Workspace() != nullptr) hr = Workspace()->PutSaveMode(1);
    // The text is taken before any other call; the refresh below asks many questions, and those
    // drop error info.
    if (com::Failed(hr)) return TakeFailure(hr);
    RefreshCommandStates();
    return std::nullopt;
}

// The menu captions are the working copy of the recent list: they are read, updated with fileName
// and written back. The settings get them only in Unload.
void Designer::UpdateSetting(std::u16string_view fileName) {
    RecentList list = frame_.RecentEntries();
    shell::UpdateRecent(list, fileName);
    for (std::size_t i = 0; i < list.size(); ++i) {
        forms::MenuItem& item = frame_.Item(kRecentItems[i]);
        item.caption = list[i];
        // Entries that have become filled are shown; an empty one keeps the visibility it has.
        if (!item.caption.empty()) item.visible = true;
    }
    frame_.Item(u"mnuStandardVide6").visible = frame_.Item(kRecentItems[0]).visible;
    ui_.FrameChanged();
}

void Designer::RefreshCommandStates() {
    const com::Ptr<com::IDispatch> wrapper = app_ ? app_->PrepareWrapper() : nullptr;
    // The two lambdas below hold this object by reference. That is sound because
    // ComputeCommandStates has finished with them before this method returns.
    const CommandCalls calls(wrapper);
    StateInputs in;
    in.workspace = Workspace() != nullptr;
    in.sessionOpen = [this] { return SessionOpen(); };
    in.enabled = [&calls](std::u16string_view c) { return calls.Enabled(c); };
    in.checked = [&calls](std::u16string_view c) { return calls.Checked(c); };
    in.workspaceCommandEnabled = [this](std::u16string_view c) -> Answer {
        return commands_->IsEnabled(c);
    };
    in.viewWindows = app_ ? static_cast<int>(app_->ViewWindowCount()) : 0;
    ApplyCommandStates(ComputeCommandStates(frame_.standard, frame_.select, in), frame_);
    ui_.FrameChanged();
}

// Runs a command by name, refreshes the frame and only then shows a box: the failure text if there
// is one, otherwise a notice about newly opened documents that show nothing.
void Designer::RunCommand(std::u16string_view command) {
    const CommandCalls calls = Calls();
    if (auto status = calls.Status(command)) ShowStatus(*status);
    // Taken before the command runs, so that the comparison afterwards finds what it opened. With
    // "Map::A" before and "Map::A" and "Map::B" after, only "Map::B" is examined.
    const auto before = OpenDocuments(Workspace());
    // Execute has already turned a failure into text, so the calls that follow cannot change what
    // is reported.
    const std::optional<std::u16string> failure = calls.Execute(command);
    if (app_) app_->AfterWorkspaceCall();
    // The states first, so that the box shows over a window that tells the truth.
    RefreshCommandStates();
    if (failure) ShowFailure(*failure);
    // A document that opened empty says why instead of showing a blank view.
    if (const std::u16string empty = EmptyDocumentsNotice(before, OpenDocuments(Workspace()));
        !failure && !empty.empty())
        ShowFailure(empty);
}

// Closes the session and reports a failure, nothing more; OnMenu and OnButton call Terminate
// themselves afterwards.
void Designer::CloseAndTerminate() {
    if (!app_) return;
    if (const com::HResult hr = app_->CloseSession(); com::Failed(hr)) ShowFailure(TakeFailure(hr));
}

void Designer::OnMenu(forms::MenuItem& item) {
    const MenuEntry* e = Frame::EntryOf(item);
    if (e == nullptr) return;
    switch (e->action) {
    case MenuAction::Run:
        RunCommand(e->command);
        break;
    case MenuAction::OpenSession:
        if (auto failure = OpenSessionFile(u"")) ShowFailure(*failure);
        break;
    case MenuAction::CloseSession:
        if (auto status = Calls().Status(kCloseSessionCommand)) ShowStatus(*status);
        CloseAndTerminate();
        RefreshCommandStates();
        if (app_) app_->Terminate();
        break;
    case MenuAction::Recent:
        // A recent file opens only when the session is known to be closed. The item's caption is
        // the file name itself, as Load and UpdateSetting wrote it.
        if (!SessionOpen().value_or(true)) {
            if (auto failure = OpenSessionFile(item.caption)) ShowFailure(*failure);
        }
        break;
    case MenuAction::Quit:
        // Quit may destroy the application object, so nothing after it in this method may use
        // app_.
        Quit();
        break;
    case MenuAction::Workspace:
        // A save that happened leaves the model unmodified; a failed one leaves it as it was.
        if (commands_->Run(e->command) && e->command == u"WorkspaceSave" && app_)
            app_->SetModified(false);
        break;
    case MenuAction::TileCascade:
    case MenuAction::TileHorizontally:
    case MenuAction::TileVertically:
        ui_.Arrange(e->action);
        break;
    }
}

void Designer::OnButton(ToolbarId toolbar, const forms::ToolButton& button) {
    // The button may change under the command (a refresh); what it ran is kept.
    const std::u16string key = button.key;
    const std::u16string tag = button.tag;
    // The fixed keys of the standard toolbar are tested before the tag, so a button with such a
    // key never reaches RunCommand, whatever its tag.
    if (toolbar == ToolbarId::Standard && key == u"OpenSession") {
        if (cvo::ICvWorkspace* workspace = Workspace()) {
            std::u16string current;
            workspace->GetSessionFileName(&current);
            workspace->PutSessionFileName(current);
            if (const com::HResult hr = app_->OpenSession(0, -1); com::Failed(hr))
                ShowFailure(TakeFailure(hr));
        }
    } else if (toolbar == ToolbarId::Standard && key == u"CloseSession") {
        CloseAndTerminate();
        if (app_) app_->Terminate();
    } else if (toolbar == ToolbarId::Standard && IsWorkspaceCommand(key)) {
        commands_->Run(key);
    } else if (toolbar == ToolbarId::Standard &&
               (key == u"cvTileCascade" || key == u"cvTileHorizontally" ||
                key == u"cvTileVertically")) {
        ui_.Arrange(key == u"cvTileCascade"        ? MenuAction::TileCascade
                    : key == u"cvTileHorizontally" ? MenuAction::TileHorizontally
                                                   : MenuAction::TileVertically);
    } else if (!tag.empty()) {
        RunCommand(tag);
        // RunCommand has refreshed the states already; the other branches rely on the call below.
        return;
    }
    RefreshCommandStates();
}

// False keeps the window open. That happens only when a session is known to be open and
// MayCloseSession refuses; otherwise the session is closed and the window may go.
bool Designer::QueryUnload() {
    if (!app_ || Workspace() == nullptr) return true;
    if (SessionOpen().value_or(false) && !app_->MayCloseSession()) return false;
    app_->CloseSession();
    return true;
}

void Designer::Unload() {
    // The bounds of a minimized window are not worth restoring, so the placement stored earlier
    // stays. The recent files are saved in either case.
    if (!ui_.IsMinimized()) {
        const Bounds b = ui_.CurrentBounds();
        SavePlacement(settings_, b.left, b.top, b.width, b.height);
    }
    SaveRecent(settings_, frame_.RecentEntries());
}

void Designer::Quit() {
    // The work stays when the user kept it.
    if (ui_.CloseMain()) app_.reset();
}

void Designer::ToolbarPointerMoved(ToolbarId toolbar, int x, int y) {
    ShowStatus(HoverText(frame_.Bar(toolbar), x, y));
}

void Designer::ViewPointerMoved(const ViewWindow& window, float x, float y, float w, float h) {
    frame_.status.SetText(kScreenPanel, ScreenText(x, y));
    // The view is looked up by name on each move, so no pointer to a closed view is kept. If it is
    // not found, the area passed on is empty.
    const com::Ptr<cvo::ICvView> view = FindView(Workspace(), window.ViewName());
    frame_.status.SetText(kUserSpacePanel,
                          UserSpaceText(ToUserSpace(x, y, w, h, AreaOf(view.Get()))));
}

// Serves both ways a window can go. If the workspace is closing it, unloadByCvo is already set and
// only the forgetting is left; otherwise the view behind the window has to be closed as well.
void Designer::ViewWindowUnloading(ViewWindow& window) {
    if (!window.unloadByCvo) {
        // Set before Close, because closing the view may unload this window again; the nested call
        // then skips this block and does not close the view a second time.
        window.unloadByCvo = true;
        if (const com::Ptr<cvo::ICvView> view = FindView(Workspace(), window.ViewName()))
            view->Close();
        if (app_) app_->AfterWorkspaceCall();
    }
    if (app_) app_->ForgetViewWindow(window);
}

void Designer::ShowStatus(std::u16string_view text) {
    frame_.status.SetText(kStatusPanel, std::u16string(text));
}

win::Hwnd Designer::CreateViewWindow(const std::shared_ptr<ViewWindow>& window) {
    return ui_.CreateViewWindow(window);
}

void Designer::UnloadViewWindow(ViewWindow& window) {
    ui_.UnloadViewWindow(window);
}

// The tree window is optional: with a null tree_ there is nothing to unload, just as WorkspaceEdit
// then has nothing to show.
void Designer::UnloadModelTree() {
    if (tree_ != nullptr) tree_->Unload();
}

} // namespace vesk::designer::shell
