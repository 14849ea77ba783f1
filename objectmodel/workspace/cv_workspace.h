// The workspace control object. The first workspace made, and then the last
// one initialised, is current: every event, trace, status text and wait
// cursor of the object model goes to it. Terminate of any workspace leaves
// none current.
#pragma once

#include "cvo/host_site.h"
#include "cvo/revision.h"
#include "cvo/workspace.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/events.h"
#include "platform/win/types.h"
#include "session/workspace.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vesk::objectmodel {

// What happens when a host throws while an event is delivered.
enum class OnThrow {
    Trace,  // traced as a warning; the next host is called
    Ignore, // dropped silently; the next host is called
    Answer, // delivery stops and a question answers TRUE
};

// One object with two sides. Hosts reach it through the COM interfaces, the session through the
// Workspace base, and both work on the private fields at the end. The builder and data source
// methods use none of these fields: they act on the session, the model, the engine and tables of
// the process.
class CvWorkspace final
    : public com::Object<CvWorkspace, cvo::ICvWorkspace, cvo::ICvWorkspaceBuilder,
                         cvo::ICvWorkspaceOld, cvo::ICvHostSite, cvo::ICvCollectionRevisions,
                         com::IDispatch, com::ISupportErrorInfo>,
      public Workspace {
  public:
    CvWorkspace();
    ~CvWorkspace() override;

    // The current workspace; nullptr when none is.
    static CvWorkspace* Current();

    // ICvWorkspace: life and session.
    com::HResult Initialize(cvo::Text sessionFileName) override;
    com::HResult Terminate() override;
    com::HResult OpenSession(cvo::VariantBool restore, cvo::VariantBool selectIfNotSet) override;
    // The entry for hosts, with a result code; session commands use RunCloseSession(), which
    // returns nothing.
    com::HResult CloseSession() override;
    com::HResult SaveSession(cvo::Text viewStateFile) override;
    com::HResult RestoreSession(cvo::Text viewStateFile) override;
    // The answer is a COM boolean, where true is -1: test it against 0, not against 1.
    com::HResult IsSessionOpen(cvo::VariantBool* out) override;
    com::HResult BeginWaitCursor() override;
    com::HResult EndWaitCursor() override;
    com::HResult SetTraceLevel(std::int32_t level) override;
    com::HResult GetSaveMode(std::int32_t* out) override;
    // The mode is kept as a plain number in saveMode_, which SaveMode() passes to the session
    // unchanged.
    com::HResult PutSaveMode(std::int32_t mode) override;
    com::HResult GetSessionFileName(std::u16string* out) override;
    com::HResult PutSessionFileName(cvo::Text name) override;
    com::HResult GetHelpFile(std::u16string* out) override;
    com::HResult PutHelpFile(cvo::Text name) override;

    // Events.
    com::HResult Advise(com::Ptr<cvo::ICvWorkspaceEvents> sink, std::uint32_t* cookie) override;
    // Takes the cookie that Advise wrote for the sink, so a host has to keep it for as long as it
    // is connected.
    com::HResult Unadvise(std::uint32_t cookie) override;
    com::HResult RefreshToolbars() override;
    com::HResult SetStatus(cvo::Text status) override;

    // Documents, views, types and models.
    com::HResult GetActiveView(cvo::ICvView** out) override;
    com::HResult GetOpenedDocuments(cvo::ICvDocuments** out) override;
    com::HResult GetOpenedViews(cvo::ICvViews** out) override;
    com::HResult GetSelectedGraphics(cvo::ICvGraphics** out) override;
    com::HResult GetSelectedFlags(cvo::ICvFlags** out) override;
    com::HResult GetDocumentTypes(cvo::ICvDocumentTypes** out) override;
    com::HResult GetGraphicTypes(cvo::ICvGraphicTypes** out) override;
    // ICvCollectionRevisions.
    com::HResult GetCollectionRevision(std::int32_t collection, std::int64_t* out) override;
    com::HResult GetDocumentType(cvo::Text name, cvo::ICvDocumentType** out) override;
    com::HResult GetGraphicType(cvo::Text name, cvo::ICvGraphicType** out) override;
    com::HResult GetFlagModel(cvo::Text name, cvo::ICvFlagModel** out) override;
    com::HResult GetPatternModel(cvo::Text name, cvo::ICvPatternModel** out) override;
    com::HResult GetFlagModels(cvo::ICvFlagModels** out) override;
    com::HResult GetPatternModels(cvo::ICvPatternModels** out) override;
    com::HResult GetSymbol(cvo::Text name, cvo::ICvSymbol** out) override;
    com::HResult OpenDocument(cvo::ICvDocumentType* type, cvo::Text name, cvo::VariantBool restore,
                              cvo::ICvDocument** out) override;
    com::HResult OpenFormDocument() override;
    com::HResult CreateCommand(cvo::ICvCommand** out) override;
// Each entry of the included list becomes one declaration: an entry Point would declare
// CreatePoint(cvo::ICvPoint** out). Because of override, an entry without a matching virtual
// method in a base interface does not compile.
#define VESK_CVO_FACTORY(Class) com::HResult Create##Class(cvo::ICv##Class** out) override;
#include "cvo/workspace_factories.def"
#undef VESK_CVO_FACTORY

    // Settings and view-wide operations.
    com::HResult UnselectAll() override;
    com::HResult SendDocumentEvent(cvo::Text eventName, cvo::ICvDocument* document) override;
    com::HResult SendGraphicEvent(cvo::Text eventName, cvo::ICvGraphic* graphic) override;
    com::HResult SendViewEvent(cvo::Text eventName, cvo::ICvView* view) override;
    // Names its target by meta type, type name and object name, where the three methods above take
    // the object itself.
    com::HResult SendEvent(cvo::Text eventName, std::int32_t metaType, cvo::Text objectType,
                           cvo::Text objectName) override;
    com::HResult GetInteractorMode(std::int32_t* out) override;
    com::HResult SetInteractorMode(std::int32_t mode, cvo::ICvGraphicType* typeToDigit,
                                   std::int32_t digitType) override;
    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override;
    com::HResult GetEffect(std::int32_t effect, com::Variant* out) override;
    com::HResult IsEffectSet(std::int32_t effect, cvo::VariantBool* out) override;
    com::HResult GetScreenSize(std::int32_t* width, std::int32_t* height) override;
    com::HResult GetTileArea(cvo::ICvPoint** upperLeft, cvo::ICvPoint** lowerRight) override;
    com::HResult SetTileArea(cvo::ICvPoint* upperLeft, cvo::ICvPoint* lowerRight) override;
    com::HResult TileViews(std::int32_t mode) override;
    com::HResult UnsetTileArea() override;
    com::HResult PrintSetup() override;
    com::HResult GetPrintableArea(double* width, double* height) override;
    com::HResult GetHighlightingEffect(std::int32_t effect, com::Variant* out) override;
    com::HResult SetHighlightingEffect(std::int32_t effect, const com::Variant& value) override;
    com::HResult RemoveHighlightingEffect(std::int32_t effect) override;
    com::HResult IsHighlightingEffectSet(std::int32_t effect, cvo::VariantBool* out) override;

    // Texts, data sources and user sets.
    com::HResult LoadString(std::int32_t message, std::u16string* out) override;
    // Passes its arguments to the free function of the same name, with the workspace's class in
    // front. Inside the class the member hides that function, so the call there must stay
    // qualified.
    com::HResult AddDataSource(com::IUnknown* dataSource, std::int32_t kind,
                               cvo::Text name) override;
    // The object may be null if the name can stand for a class, which means a dot that is not its
    // first character. Tools.Calc has its dot at 5 and is accepted; Calc has none and .Calc has it
    // at 0, so both fail with 1277.
    com::HResult AddUserProcedures(com::IDispatch* procedures, cvo::Text name) override;
    // Same rule for a null object as for procedures, but the sets go to a table of their own and a
    // refusal gives 1276.
    com::HResult AddUserAttributes(com::IDispatch* attributes, cvo::Text name) override;
    com::HResult GetDataSources(cvo::ICvDataSources** out) override;
    // Builds a new list at each call, with one object made per name in the table. A set added
    // later does not show in a list already handed out.
    com::HResult GetUserAttributeSets(cvo::ICvUserAttributeSets** out) override;
    com::HResult GetUserProcedureSets(cvo::ICvUserProcedureSets** out) override;
    // Overwrites out whatever the result: it is null unless the lookup delivered a data source.
    com::HResult GetDataSource(cvo::Text name, cvo::ICvDataSource** out) override;

    // ICvWorkspaceBuilder.
    com::HResult GetAssociations(cvo::ICvDocumentType* documentType,
                                 cvo::ICvGraphicType* graphicType,
                                 cvo::ICvAssociations** out) override;
    com::HResult GetBehaviors(cvo::ICvBehaviors** out) override;
    // Like CreatePatternModel, writes to the engine and needs an open session; the type,
    // association and behaviour creators below write to the model.
    com::HResult CreateFlagModel(cvo::Text name, cvo::ICvFlagModel** out) override;
    com::HResult CreatePatternModel(cvo::Text name, std::int32_t type, cvo::Text text,
                                    cvo::ICvPatternModel** out) override;
    // Pass -1 in createGroup to get the group. With 1 the type is made without one, and
    // CreateAssociation refuses a graphic type for which it finds no group.
    com::HResult CreateGraphicType(cvo::Text name, std::int32_t graphicClass,
                                   cvo::ICvGraphicType* father, cvo::VariantBool createGroup,
                                   cvo::ICvGraphicType** out) override;
    com::HResult CreateDocumentType(cvo::Text name, cvo::ICvDocumentType* father,
                                    cvo::ICvDocumentType** out) override;
    com::HResult CreateAssociation(cvo::ICvDocumentType* documentType,
                                   cvo::ICvGraphicType* graphicType,
                                   cvo::ICvAssociation** out) override;
    // Writes to two places, the session's event table and the model's behaviour list. The binding
    // has no command yet, and the table is changed even when there is no model.
    com::HResult CreateBehavior(cvo::Text eventName, std::int32_t metaType, cvo::Text objectType,
                                cvo::ICvBehavior** out) override;
    // Needs an open session. A save the session reports as failed comes back as a failure with a
    // text, not a numbered message.
    com::HResult SaveWorkspace(cvo::Text folder, cvo::Text name) override;
    com::HResult GetBehaviorsOf(std::int32_t metaType, cvo::Text typeName,
                                cvo::ICvBehaviors** out) override;
    // This and the next two go through hooks of the workspace layers and answer S_OK even when no
    // hook is set.
    com::HResult DeleteDataSources() override;
    com::HResult DeleteAttributeSets() override;
    com::HResult DeleteProcedureSets() override;

    // ICvWorkspaceOld.
    com::HResult Execute(std::int16_t number) override;
    com::HResult IsChecked(std::int16_t number, std::int16_t* out) override;
    com::HResult IsEnable(std::int16_t number, std::int16_t* out) override;
    // From here the older interface names its objects by text, a name and a type, where the newer
    // methods pass interface pointers.
    com::HResult GetPosition(cvo::Text objectName, cvo::Text objectType, double* x,
                             double* y) override;
    com::HResult GetContextAttribute(cvo::Text name, std::u16string* out) override;
    com::HResult SetContextAttribute(cvo::Text name, cvo::Text value) override;
    com::HResult GetPropertyValue(cvo::Text objectName, cvo::Text objectType, cvo::Text property,
                                  std::u16string* out) override;
    com::HResult SetPropertyValue(cvo::Text objectName, cvo::Text objectType, cvo::Text property,
                                  cvo::Text value) override;
    com::HResult GetUserData(cvo::Text objectName, cvo::Text objectType, cvo::Text name,
                             std::u16string* out) override;
    com::HResult SetUserData(cvo::Text objectName, cvo::Text objectType, cvo::Text name,
                             cvo::Text value) override;
    com::HResult GetApplication(com::IUnknown** out) override;
    com::HResult GetListPoints(cvo::Text objectName, cvo::Text objectType, std::int32_t endPoints,
                               std::u16string* out) override;

    // By COM rule a caller asks this before it relies on the error object that a failed call left
    // behind.
    com::HResult InterfaceSupportsErrorInfo(const com::Guid& iid) override;

    // Calls by name, for scripts and user procedure sets.
    static const com::DispatchTable<CvWorkspace>& Table();
    // First half of a call by name: the id found here is what Invoke expects.
    com::HResult GetIdOfName(std::u16string_view name, com::DispId* id) override;
    com::HResult Invoke(com::DispId id, com::InvokeKind kind, std::span<const com::Variant> args,
                        com::Variant* result) override;
    // The table's address serves as the key, the same for all workspaces because Table() is
    // static. It must return the same object each time, or the key would change between calls.
    const void* DispatchTypeKey() const override {
        return &Table();
    }

    // What the session asks of the current workspace.
    void FireOnStatusChange(std::u16string_view text) override;
    void FireOnCloseSession() override;
    bool FireIsSessionSaveByCorvane() override;
    bool FireIsDocumentSaveByCorvane(std::u16string_view typeName,
                                     std::u16string_view documentName) override;
    // Gives kSaveUndefined until a mode has been set, so the session has to cope with that value.
    int SaveMode() const override {
        return saveMode_;
    }
    // Gives 0 when there is no hidden window, also after ForgetHiddenWindow().
    win::Hwnd HiddenWindow() const override {
        return hidden_;
    }
    win::Hwnd MainWindow() const override;

    // ICvHostSite.
    com::HResult SetHostWindow(win::Hwnd window) override;
    com::HResult GetMainWindow(win::Hwnd* out) override;
    // Copies the text, so the view may end after the call. It checks nothing and reports nothing.
    void SetSessionFileName(std::u16string_view name) override {
        sessionFileName_ = name;
    }

    // Delivers one event to every connected host and answers the question's
    // result (the default when no host departs from it).
    com::Variant Deliver(cvo::WorkspaceEvent event, std::initializer_list<com::Variant> args,
                         OnThrow onThrow = OnThrow::Trace);
    // The same read as a boolean, a window handle or a name.
    bool Ask(cvo::WorkspaceEvent event, std::initializer_list<com::Variant> args,
             OnThrow onThrow = OnThrow::Trace);
    // Fires OnTrace when level is not above the trace level.
    void FireOnTrace(int level, std::u16string_view message);

    int TraceLevel() const {
        return traceLevel_;
    }
    // A reference into the object: copy the text if it must outlast the workspace or the next
    // change of the help file.
    const std::u16string& HelpFile() const {
        return helpFile_;
    }
    // Either sign is enough. With hidden_ at 0 and dialogCreated_ true the answer is still true,
    // so losing the hidden window does not by itself undo initialisation.
    bool IsInitialized() const {
        return hidden_ != 0 || dialogCreated_;
    }
    // Forgets the hidden window when it is destroyed from outside.
    void ForgetHiddenWindow() {
        // Clears the handle only and destroys nothing, as the window is already going. Without
        // this HiddenWindow() would go on handing out a dead handle.
        hidden_ = 0;
    }

    // The open- and close-session sequences, for the session commands.
    void RunOpenSession(bool restore, bool selectIfNotSet);
    // Returns nothing, so a command that runs the sequence learns no outcome from it.
    void RunCloseSession();

  private:
    std::u16string ViewStateFile(cvo::Text name) const;

    // The connected hosts. The list may be empty, and an event question then gets its default
    // answer.
    com::EventSource<cvo::ICvWorkspaceEvents> sinks_;
    std::u16string sessionFileName_;
    std::u16string helpFile_;
    // At the start value 2, messages of level 1 and 2 reach OnTrace and those of level 3 do not.
    std::int32_t traceLevel_ = 2;
    std::int32_t saveMode_ = kSaveUndefined;
    bool dialogCreated_ = false;
    // 0 stands for no window, here and in hostWindow_.
    win::Hwnd hidden_ = 0;
    // IsInitialized() does not look at it: a host window alone does not make the workspace
    // initialised.
    win::Hwnd hostWindow_ = 0;
};

// A new workspace with no reference taken yet; null when memory runs out.
com::IUnknown* NewWorkspace();

} // namespace vesk::objectmodel
