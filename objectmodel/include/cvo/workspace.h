// The workspace: the object model's entry point for hosts. A host creates
// it, initialises it with a session file name, opens the session, reaches
// documents, views, types and models through it, builds the model, connects
// to its events and closes. ICvWorkspaceBuilder builds the model and
// ICvWorkspaceOld keeps the numbered interface of earlier hosts.
//
// Every member answers S_OK or a failure code with the thread's error
// information set; a lookup that finds nothing answers S_OK and leaves its
// out-parameter as it was.
#pragma once

#include "cvo/collections.h"
#include "cvo/command.h"
#include "cvo/values.h"
#include "cvo/workspace_events.h"
#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cvo {

using Text = std::u16string_view;

struct ICvWorkspace : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvWorkspace");

    // Life and session.
    virtual com::HResult Initialize(Text sessionFileName) = 0;
    virtual com::HResult Terminate() = 0;
    // Opens the session file; when selectIfNotSet is -1 and the file cannot
    // be used, the open-file dialog asks for one. Success whether or not a
    // session opened: IsSessionOpen tells.
    virtual com::HResult OpenSession(VariantBool restore, VariantBool selectIfNotSet) = 0;
    virtual com::HResult CloseSession() = 0;
    // An empty name: the session file's name with ".ses".
    virtual com::HResult SaveSession(Text viewStateFile) = 0;
    virtual com::HResult RestoreSession(Text viewStateFile) = 0;
    virtual com::HResult IsSessionOpen(VariantBool* out) = 0;
    virtual com::HResult BeginWaitCursor() = 0;
    virtual com::HResult EndWaitCursor() = 0;
    virtual com::HResult SetTraceLevel(std::int32_t level) = 0;
    virtual com::HResult GetSaveMode(std::int32_t* out) = 0;
    virtual com::HResult PutSaveMode(std::int32_t mode) = 0;
    virtual com::HResult GetSessionFileName(std::u16string* out) = 0;
    virtual com::HResult PutSessionFileName(Text name) = 0;
    virtual com::HResult GetHelpFile(std::u16string* out) = 0;
    virtual com::HResult PutHelpFile(Text name) = 0;

    // Events.
    virtual com::HResult Advise(com::Ptr<ICvWorkspaceEvents> sink, std::uint32_t* cookie) = 0;
    virtual com::HResult Unadvise(std::uint32_t cookie) = 0;
    virtual com::HResult RefreshToolbars() = 0;
    virtual com::HResult SetStatus(Text status) = 0;

    // Documents, views, types and models.
    virtual com::HResult GetActiveView(ICvView** out) = 0;
    virtual com::HResult GetOpenedDocuments(ICvDocuments** out) = 0;
    virtual com::HResult GetOpenedViews(ICvViews** out) = 0;
    virtual com::HResult GetSelectedGraphics(ICvGraphics** out) = 0;
    virtual com::HResult GetSelectedFlags(ICvFlags** out) = 0;
    virtual com::HResult GetDocumentTypes(ICvDocumentTypes** out) = 0;
    virtual com::HResult GetGraphicTypes(ICvGraphicTypes** out) = 0;
    virtual com::HResult GetDocumentType(Text name, ICvDocumentType** out) = 0;
    virtual com::HResult GetGraphicType(Text name, ICvGraphicType** out) = 0;
    virtual com::HResult GetFlagModel(Text name, ICvFlagModel** out) = 0;
    virtual com::HResult GetPatternModel(Text name, ICvPatternModel** out) = 0;
    virtual com::HResult GetFlagModels(ICvFlagModels** out) = 0;
    virtual com::HResult GetPatternModels(ICvPatternModels** out) = 0;
    virtual com::HResult GetSymbol(Text name, ICvSymbol** out) = 0;
    // The document is opened in its view; its net is drawn there only when restore is -1 (the
    // host draws it later with the document's Redraw). Any true restore reads its archive.
    virtual com::HResult OpenDocument(ICvDocumentType* type, Text name, VariantBool restore,
                                      ICvDocument** out) = 0;
    virtual com::HResult OpenFormDocument() = 0;
    virtual com::HResult CreateCommand(ICvCommand** out) = 0;
    // New empty collections, with or without a session.
#define VESK_CVO_FACTORY(Class) virtual com::HResult Create##Class(ICv##Class** out) = 0;
#include "cvo/workspace_factories.def"
#undef VESK_CVO_FACTORY

    // Settings and view-wide operations.
    virtual com::HResult UnselectAll() = 0;
    virtual com::HResult SendDocumentEvent(Text eventName, ICvDocument* document) = 0;
    virtual com::HResult SendGraphicEvent(Text eventName, ICvGraphic* graphic) = 0;
    virtual com::HResult SendViewEvent(Text eventName, ICvView* view) = 0;
    virtual com::HResult SendEvent(Text eventName, std::int32_t metaType, Text objectType,
                                   Text objectName) = 0;
    virtual com::HResult GetInteractorMode(std::int32_t* out) = 0;
    virtual com::HResult SetInteractorMode(std::int32_t mode, ICvGraphicType* typeToDigit,
                                           std::int32_t digitType) = 0;
    virtual com::HResult SetEffect(std::int32_t effect, const com::Variant& value) = 0;
    virtual com::HResult GetEffect(std::int32_t effect, com::Variant* out) = 0;
    virtual com::HResult IsEffectSet(std::int32_t effect, VariantBool* out) = 0;
    virtual com::HResult GetScreenSize(std::int32_t* width, std::int32_t* height) = 0;
    virtual com::HResult GetTileArea(ICvPoint** upperLeft, ICvPoint** lowerRight) = 0;
    virtual com::HResult SetTileArea(ICvPoint* upperLeft, ICvPoint* lowerRight) = 0;
    virtual com::HResult TileViews(std::int32_t mode) = 0;
    virtual com::HResult UnsetTileArea() = 0;
    virtual com::HResult PrintSetup() = 0;
    virtual com::HResult GetPrintableArea(double* width, double* height) = 0;
    virtual com::HResult GetHighlightingEffect(std::int32_t effect, com::Variant* out) = 0;
    virtual com::HResult SetHighlightingEffect(std::int32_t effect, const com::Variant& value) = 0;
    virtual com::HResult RemoveHighlightingEffect(std::int32_t effect) = 0;
    virtual com::HResult IsHighlightingEffectSet(std::int32_t effect, VariantBool* out) = 0;

    // The library's text of a message number; empty when it has none.
    virtual com::HResult LoadString(std::int32_t message, std::u16string* out) = 0;

    // Data sources and the host's own sets, kept for the whole process; none
    // needs a session. dataSource is a connection object (ICvDataConnection):
    // one without that interface gives the entry no connection. kind is a
    // CvDataSourceTypeConstants value; any other kind stores no connection.
    virtual com::HResult AddDataSource(com::IUnknown* dataSource, std::int32_t kind, Text name) = 0;
    // A set given without object is made later, from its name, by the class
    // registry only: such a name must hold "." after its first character.
    virtual com::HResult AddUserProcedures(com::IDispatch* procedures, Text name) = 0;
    virtual com::HResult AddUserAttributes(com::IDispatch* attributes, Text name) = 0;
    virtual com::HResult GetDataSources(ICvDataSources** out) = 0;
    virtual com::HResult GetUserAttributeSets(ICvUserAttributeSets** out) = 0;
    virtual com::HResult GetUserProcedureSets(ICvUserProcedureSets** out) = 0;
    // Exact, case-sensitive name; none of that name: S_OK and no object.
    virtual com::HResult GetDataSource(Text name, ICvDataSource** out) = 0;
};

struct ICvWorkspaceBuilder : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvWorkspaceBuilder");

    // Null arguments (or names not found) match any type.
    virtual com::HResult GetAssociations(ICvDocumentType* documentType, ICvGraphicType* graphicType,
                                         ICvAssociations** out) = 0;
    virtual com::HResult GetBehaviors(ICvBehaviors** out) = 0;
    virtual com::HResult CreateFlagModel(Text name, ICvFlagModel** out) = 0;
    // type 1109 a text pattern, 1021 a symbol pattern.
    virtual com::HResult CreatePatternModel(Text name, std::int32_t type, Text text,
                                            ICvPatternModel** out) = 0;
    // The engine group is made too only when createGroup is -1.
    virtual com::HResult CreateGraphicType(Text name, std::int32_t graphicClass,
                                           ICvGraphicType* father, VariantBool createGroup,
                                           ICvGraphicType** out) = 0;
    virtual com::HResult CreateDocumentType(Text name, ICvDocumentType* father,
                                            ICvDocumentType** out) = 0;
    virtual com::HResult CreateAssociation(ICvDocumentType* documentType,
                                           ICvGraphicType* graphicType, ICvAssociation** out) = 0;
    virtual com::HResult CreateBehavior(Text eventName, std::int32_t metaType, Text objectType,
                                        ICvBehavior** out) = 0;
    virtual com::HResult SaveWorkspace(Text folder, Text name) = 0;
    // An empty type name keeps every type of the meta type.
    virtual com::HResult GetBehaviorsOf(std::int32_t metaType, Text typeName,
                                        ICvBehaviors** out) = 0;
    virtual com::HResult DeleteDataSources() = 0;
    virtual com::HResult DeleteAttributeSets() = 0;
    virtual com::HResult DeleteProcedureSets() = 0;
};

struct ICvWorkspaceOld : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvWorkspaceOld");

    virtual com::HResult Execute(std::int16_t number) = 0;
    virtual com::HResult IsChecked(std::int16_t number, std::int16_t* out) = 0;
    virtual com::HResult IsEnable(std::int16_t number, std::int16_t* out) = 0;
    virtual com::HResult GetPosition(Text objectName, Text objectType, double* x, double* y) = 0;
    virtual com::HResult GetContextAttribute(Text name, std::u16string* out) = 0;
    virtual com::HResult SetContextAttribute(Text name, Text value) = 0;
    virtual com::HResult GetPropertyValue(Text objectName, Text objectType, Text property,
                                          std::u16string* out) = 0;
    virtual com::HResult SetPropertyValue(Text objectName, Text objectType, Text property,
                                          Text value) = 0;
    virtual com::HResult GetUserData(Text objectName, Text objectType, Text name,
                                     std::u16string* out) = 0;
    virtual com::HResult SetUserData(Text objectName, Text objectType, Text name, Text value) = 0;
    virtual com::HResult GetApplication(com::IUnknown** out) = 0;
    virtual com::HResult GetListPoints(Text objectName, Text objectType, std::int32_t endPoints,
                                       std::u16string* out) = 0;
};

inline constexpr com::Guid kCvWorkspaceClass = com::Guid::FromName("CVO.CvWorkspace");

} // namespace vesk::cvo
