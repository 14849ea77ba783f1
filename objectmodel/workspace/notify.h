// What the command layer, the view event procedures and the session layer
// tell hosts. Every call goes to the current workspace; with none current
// the events go nowhere and the questions answer their defaults. Documents
// are named by type and name, views by view name and document, engine
// objects by their engine handle. None of these calls reports a failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vesk::objectmodel::notify {

using Text = std::u16string_view;

// A view with the document it shows.
struct ViewName {
    Text view;
    Text documentType;
    Text document;
};

void OnCloseSession();
void OnOpenSession();
void OnInitSession();
void BeforeInitSession();
void OnSaveDocument(Text document, Text documentType);
void OnCloseDocument(Text document, Text documentType, bool fromApi);
void BeforeOpenDocument(Text documentType, Text document);
void OnOpenDocument(Text document, Text documentType);

// Click events take the engine event name ("LeftClick", "RightDblClick",
// "MiddleClick", ...) and the point in view coordinates.
void OnClickOnGraphic(Text eventName, Text graphicType, Text object, const ViewName& view, double x,
                      double y);
void OnClickOnFlag(Text eventName, void* engineObject, void* engineFlag, const ViewName& view,
                   double x, double y);
// A click name raises OnClickOnView; any other name OnKeyDownOnView.
void OnClickOnView(Text eventName, const ViewName& view, double x, double y);
void OnClickOnLegendEntry(Text eventName, const ViewName& view, Text legendGroup, Text property,
                          Text filter);
void OnKeyDownOnView(Text keyEventName, const ViewName& view);
void OnSelectionChange(const ViewName& view);
void OnOpenView(const ViewName& view);
void OnCloseView(const ViewName& view, bool fromApi);
// The moved objects as engine handles; those without an object-layer
// graphic are left out.
void OnMoveObjects(const ViewName& view, std::span<void* const> engineObjects, double dx,
                   double dy);
void OnDropObjects(const ViewName& view, std::span<void* const> engineObjects, double targetX,
                   double targetY, double dx, double dy);
void OnConnectionChange(const ViewName& view, void* engineLink);
void OnAskForSelectFromCorvane();
void OnAskForSelectInCorvane();
void OnRefreshToolbar();
void OnStatusChange(Text text);
// Passes the filter of the current workspace's trace level.
void OnTrace(int level, Text message);

// Questions, with their answers when no host answers.
bool IsGraphicRemoved(void* engineObject, Text documentType, Text document); // false
bool IsRemoveEnabledOnDocument(Text documentType, Text document);            // false
bool IsDigitEnabled();                                                       // false
bool IsDigitTypeEnabled(Text graphicType);                                   // false
bool IsDigitMadeByCorvane();                                                 // true
bool IsDocumentOpenedByCorvane();                                            // true
bool IsSessionSaveByCorvane();                                               // true
bool IsDocumentSaveByCorvane(Text document, Text documentType);              // true
bool IsPrintMadeByCorvane(const ViewName& view);                             // true
// True when the object model may destroy the view's window; false when the
// host keeps it.
bool IsViewDestroyedByCorvane(const ViewName& view, bool fromApi); // true
// The names hosts give digitised objects; empty when none.
std::u16string NameOfDigitNode(Text graphicType, Text documentType, Text document, double x,
                               double y);
std::u16string NameOfDigitDrawing(Text graphicType, Text documentType, Text document, double x,
                                  double y);
// points holds x, y pairs.
std::u16string NameOfDigitLink(Text graphicType, Text documentType, Text document,
                               void* engineNode1, void* engineNode2, int port1, int port2,
                               std::span<const double> points);
// Host windows for a view being made; 0 when none.
std::int32_t GetViewHandle(Text viewTitle, Text viewName);
std::int32_t GetParentViewHandle(Text viewTitle, Text viewName);

} // namespace vesk::objectmodel::notify
