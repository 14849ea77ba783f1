/* The engine's flat C interface. */
#ifndef VESK_VESK_H
#define VESK_VESK_H

#include "vesk/codes.h"
#include "vesk/errors.h"
#include "vesk/types.h"

/* ---- Errors and journal ---- */

/* The code of the last reported error (vesk/errors.h); 0 when the last call
   that tested its arguments passed them. */
#ifdef __cplusplus
extern "C" {
#endif
extern VESK_API int FErrorCode;
#ifdef __cplusplus
}
#endif

/* The text of an error code: "Unknown error number..." for a code without
   one. The text belongs to the engine; the caller must not free it. */
VESK_EXTERN_C VESK_API const FChar* FGetErrorMessage(int code);

/* Writes one line to the call journal: the function name, the typed
   arguments, then the attribute list, e.g.
       FCreateNode(12.50,30.00,FLineColor,3,0)
   attributes is null or an array of FAttrSlot closed by a code 0 (see
   vesk/types.h for the slot format). The typed arguments follow as
   (kind, value) pairs closed by kind 0, with the kinds of FJournalKind
   (vesk/codes.h): UJournal(u"FMoveNode", NULL, F_JOURNAL_OBJECT, node,
   F_JOURNAL_DOUBLE, 1.0, F_JOURNAL_DOUBLE, 2.0, F_JOURNAL_END). Pass doubles
   as double and kind 5 characters as int. Does nothing when no journal file
   is open. */
VESK_EXTERN_C VESK_API void UJournal(const FChar* functionName, const FAttrSlot* attributes, ...);

/* ---- Engine open and close ---- */

/* Opens the engine, reading the parameter file when a name is given (null:
   built-in defaults). Returns 610 (VESK_VERSION) when the engine is open;
   -1 with FErrorCode 100 when it already was, 101 when the file cannot be
   opened, 102 when it does not follow its grammar. A failed open leaves the
   engine closed. The open removes the error callback (engine default 1235):
   set it after the open. The parameter file's errors (101, 102, 13) come
   before the error file is open: they reach no file and no callback; read
   FErrorCode. */
VESK_EXTERN_C VESK_API int FOpenVesk(const FChar* parameterFile);

/* Deletes everything the engine holds and closes its files; every handle
   becomes invalid and the default groups below read null. Argument checking
   and the journal are on again afterwards, also after a close of a closed
   engine with checking off (which has nothing else to do). */
VESK_EXTERN_C VESK_API void FCloseVesk(void);

/* The net that creation operations use by default; null when none. */
VESK_EXTERN_C VESK_API void FSetCurrentNet(void* net);
VESK_EXTERN_C VESK_API void* FGetCurrentNet(void);

/* Releases a block the engine allocated for the caller (point arrays and
   the like). */
VESK_EXTERN_C VESK_API void FFree(void* block);

/* Removes the user's groups, flag models, properties, legends (not the
   default one) and pattern models; nets, their objects, the predefined
   groups and trunks stay. Under a non-zero event mask they read as absent
   at once and go when their deletion notifications are dispatched. */
VESK_EXTERN_C VESK_API void FClearContext(void);

/* The predefined groups of the open engine: nodes, links, drawings and the
   default flag model. Null while the engine is closed. */
#ifdef __cplusplus
extern "C" {
#endif
extern VESK_API void* FDefaultNodeGroup;
extern VESK_API void* FDefaultLinkGroup;
extern VESK_API void* FDefaultDrawingGroup;
extern VESK_API void* FDefaultFlagModel;
#ifdef __cplusplus
}
#endif

/* ---- Nets, subnets and nodes ---- */

/* Creates a net from (code, value...) pairs closed by 0: FObjectNumber,
   FObjectName, FNotes. The net is shown in the default space at once. */
VESK_EXTERN_C VESK_API void* FCreateNet(int code, ...);

/* Creates a subnet of the net; codes FObjectNumber, FObjectName, FNotes. */
VESK_EXTERN_C VESK_API void* FCreateSubnet(void* net, ...);

/* Creates a node of the current net at (x, y) with the default node
   group's settings, then the attribute list closed by 0. */
VESK_EXTERN_C VESK_API void* FCreateNode(double x, double y, ...);

/* ---- Links ---- */

/* Creates a link of the current net: FOriginNode and FExtremityNode give
   its ends, FLinkPoint and FLinkPointsArray its points. */
VESK_EXTERN_C VESK_API void* FCreateLink(int code, ...);

/* A link alongside the reference link, bound to it, at distance x with
   point shift y; FOrientation F_NOT_ORIENTED makes it run the other way. */
VESK_EXTERN_C VESK_API void* FCreateParallelLink(void* reference, double x, double y, ...);

/* A link standing for the stretch of the parent between two nodes on it. */
VESK_EXTERN_C VESK_API void* FCreateSublink(void* parent, void* nodeA, void* nodeB, ...);

/* ---- Object lists ---- */

/* Lists hold objects without owning them: FDeleteList frees the header
   and the cells, never the objects. */
VESK_EXTERN_C VESK_API FObjectList* FCreateList(void);
VESK_EXTERN_C VESK_API void FDeleteList(FObjectList* list);
VESK_EXTERN_C VESK_API void FClearList(FObjectList* list);
/* Position 1 in front, p inserts as element p, 0 or beyond the end appends. */
VESK_EXTERN_C VESK_API void FInsertObjectInList(void* object, FObjectList* list, int position);
/* Removes the first cell holding the object. */
VESK_EXTERN_C VESK_API void FRemoveObjectFromList(void* object, FObjectList* list);
/* A new list of the cells of the n lists that follow, in order. */
VESK_EXTERN_C VESK_API FObjectList* FMergeLists(int n, ...);

/* ---- Finding objects ---- */

/* Graph objects are found in the current net, other kinds engine-wide;
   the newest match is answered, lists run oldest first. */
VESK_EXTERN_C VESK_API void* FGetObjectByName(int type, const FChar* name);
VESK_EXTERN_C VESK_API void* FGetObjectByNumber(int type, int number);
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsByName(int type, const FChar* name);
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsByNumber(int type, int number);
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsByType(int type);
/* type -1: every graph object of the net but patterns. */
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsInNetByType(void* net, int type);
/* The objects of the list (null: of the property's group) that compare
   accepts (non-zero). */
typedef int (*FCompareFunction)(void* object, void* property);
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsByCompareFunction(FObjectList* list, void* property,
                                                                 FCompareFunction compare);
VESK_EXTERN_C VESK_API int FGetObjectType(void* object);
VESK_EXTERN_C VESK_API void* FGetObjectNet(void* object);

/* ---- User data ---- */

/* Sets the datum on an object, every object of a list or every member of
   a group. kind 1 int, 2 double, 3 string (copied), 6 pointer (kept as
   is); the value follows as the last argument. */
VESK_EXTERN_C VESK_API void FSetUserData(void* target, const FChar* name, int kind, ...);
/* value->kind is -1 when the object has no datum of that name; a string
   stays the engine's. A pointer comes back in value->pointer. */
VESK_EXTERN_C VESK_API void FGetUserData(void* object, const FChar* name, FEventParameter* value);
VESK_EXTERN_C VESK_API void FDeleteUserData(void* target, const FChar* name);

/* ---- Geometry ---- */

/* The box around the graphics that the listed objects have in the space.
   1 when at least one has a graphic there; else 0 and four zeros (a null
   list too). */
VESK_EXTERN_C VESK_API int FGetObjectsBoundingBox(void* space, FObjectList* list, double* xmin,
                                                  double* xmax, double* ymin, double* ymax);

/* ---- Link points and link ends ---- */

/* Adds a point per FLinkPoint (x, y) of the list closed by 0; number 0
   appends after the last point, n inserts as point n (the following points
   move up). FSegmentVisibility sets the mode of the last point added and of
   those that follow. */
VESK_EXTERN_C VESK_API void FAddLinkPoint(void* link, int number, ...);
/* Deletes point number, or with -1 every point that does not stand for a
   loose end. */
VESK_EXTERN_C VESK_API void FDeleteLinkPoint(void* link, int number);
/* Attaches the loose end (2045 origin, 2044 extremity) to the node at the
   port number (0: the node itself). */
VESK_EXTERN_C VESK_API void FConnectLink(void* link, void* node, int end, int port);
/* Changes the end F_ORIGIN or F_EXTREMITY by the first entry of the list:
   FNode (a node, or null for a loose end), FPortNumber or FPoint (x, y). */
VESK_EXTERN_C VESK_API void FChangeLinkEndpoint(void* link, int end, ...);
/* Swaps the ends of the link and the order of its points. */
VESK_EXTERN_C VESK_API void FReverseLink(void* link);
/* The link this link is bound to (a parallel link's reference); null for
   an unbound link or a link on a trunk. */
VESK_EXTERN_C VESK_API void* FGetReferenceLink(void* link);

/* ---- Ports ---- */

/* A port of a kind (2026 label, 2027 link (nodes only), 2028 pole) and
   number (from 1) on a node, link, flag or drawing, with (code, value...)
   pairs closed by 0: marker effects, FXYPosition, FPositionOnLink (int
   segment from 1, 0 for the middle one, double ratio), FDisplaySpace,
   display states, FObjectNumber, FObjectName. Null when refused; a refused
   call creates nothing. */
VESK_EXTERN_C VESK_API void* FCreatePort(void* object, int number, int kind, ...);

/* ---- Subnet membership ---- */

/* The object is a node, link, rerouter, drawing or relater, a group or an
   object list; (code, value...) pairs closed by 0 follow: the option codes
   FBoundNodes ... FIncidentLinks (no value), and the attributes given to the
   representative links that a folded subnet needs. */
VESK_EXTERN_C VESK_API void FInsertObjectInSubnet(void* subnet, void* object, ...);
VESK_EXTERN_C VESK_API void FRemoveObjectFromSubnet(void* subnet, void* object, ...);
VESK_EXTERN_C VESK_API int FIsSubnetMember(void* object, void* subnet);
/* type -1: every member but ports and patterns; null when none. */
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsInSubnetByType(void* subnet, int type);
/* keyKind 2082 (a name follows) or 2083 (a number follows). */
VESK_EXTERN_C VESK_API void* FGetSubnetObjectByID(void* subnet, int type, int keyKind, ...);
VESK_EXTERN_C VESK_API void FExpandSubnet(void* subnet, ...);

/* ---- Compaction ---- */

/* Folds the nodes of the list (two at least) into a new compaction node at
   (x, y); (code, value...) pairs closed by 0 follow: codes before
   FLinkAttributes describe the compaction node, codes after it the
   representative links made for the links that leave the fold. */
VESK_EXTERN_C VESK_API void* FCreateCompactionNode(double x, double y, void* nodes, ...);
/* Unfolds the compaction node and deletes it; the pairs describe the links
   it makes. */
VESK_EXTERN_C VESK_API void FDeleteCompactionNode(void* node, ...);
/* Folds the chain from a to b through the inner nodes of the list (null for
   none) into one link from a to b. */
VESK_EXTERN_C VESK_API void* FCreateCompactionLink(void* a, void* b, void* nodes, ...);
VESK_EXTERN_C VESK_API void FDeleteCompactionLink(void* link);
VESK_EXTERN_C VESK_API int FIsCompactionObject(void* object);
/* A compaction node's nodes; a compaction link's links, then its nodes. */
VESK_EXTERN_C VESK_API FObjectList* FGetCompactedObjects(void* object);
VESK_EXTERN_C VESK_API void* FGetCompactedLink(void* link);
VESK_EXTERN_C VESK_API void* FGetCompactionLink(void* link);
/* Folds the whole subnet into a new node at (x, y); pairs as for
   FCreateCompactionNode. */
VESK_EXTERN_C VESK_API void* FCreateSubnetCompactionNode(void* subnet, double x, double y, ...);

/* ---- Deleting objects ---- */

/* Each deletes the object with everything that hangs on it: at once while
   the event mask is 0; otherwise the object reads as absent at once and
   goes when the deletion notification is dispatched. FDeleteNode and
   FDeleteLink also take a group of nodes or links. */
VESK_EXTERN_C VESK_API void FDeleteNode(void* object);
VESK_EXTERN_C VESK_API void FDeleteLink(void* object);
VESK_EXTERN_C VESK_API void FDeletePort(void* port);
VESK_EXTERN_C VESK_API void FDeleteTrunk(void* trunkGroup);

/* ---- Engine defaults and the parameter file ---- */

/* Sets engine defaults from (code, value...) pairs closed by 0, e.g.
   FSetVeskDefault(FLineColor, 5, FLineWidth, 2.0, 0). Pass doubles as
   double. Works whether or not the engine is open. */
VESK_EXTERN_C VESK_API void FSetVeskDefault(int code, ...);

/* Reads one engine default into *value (kind 1 int, 2 double, 3 string
   owned by the engine, 5 character; -1 none). 1 when answered, else 0. */
VESK_EXTERN_C VESK_API int FGetVeskDefault(int code, FEventParameter* value);

/* Writes the current settings as a parameter file; with a null name, to
   the parameter file the engine was opened with (nothing without one). */
VESK_EXTERN_C VESK_API void FSaveParameterFile(const FChar* fileName);

/* ---- Engine windows ---- */

/* The window procedure of the engine's windows: turns the engine message
   (1024 unless engine default FVeskEventNumber changed it; first parameter
   the action code, second its serial number) back into the engine action
   and dispatches it to the event procedures. */
VESK_EXTERN_C VESK_API intptr_t VeskWindowProc(uint32_t hwnd, uint32_t message, uintptr_t w,
                                               intptr_t l);

/* ---- Moving nodes and objects ---- */

/* Link-point modes: 2058 drops the intermediate points of the links of a
   moved node, 2059 keeps them. */

/* Moves a node, or every free node of a node group, by (x, y), or to (x, y)
   when the attribute list (closed by 0) starts with FMoveMode, F_ABSOLUTE.
   A node placed on a link bends its link through its new place. */
VESK_EXTERN_C VESK_API void FMoveNode(void* object, double x, double y, int linkPointMode, ...);
/* Puts a node placed on a link at the position along its link (a fraction
   or a distance, by the node's own mode). */
VESK_EXTERN_C VESK_API void FMoveNodeOnLink(void* node, double position, int linkPointMode);
/* Lines a node, or the free nodes of a node group, up on the reference node:
   F_HORIZONTAL gives them its y, F_VERTICAL its x. */
VESK_EXTERN_C VESK_API void FAlignNodes(void* object, void* reference, int direction);
/* Moves the nodes, links, flags and drawings of the list by (dx, dy), each
   once, with what hangs on them. */
VESK_EXTERN_C VESK_API void FMoveObjects(FObjectList* list, double dx, double dy,
                                         int linkPointMode);

/* ---- Topology queries ---- */

/* Lists run oldest first within each part; links being deleted and trunk
   axes are never listed. direction: 2045 the links leaving the node, 2044
   those arriving, -1 both (arriving ones first). */
VESK_EXTERN_C VESK_API FObjectList* FGetIncidentLinks(void* node, int direction);
/* mode F_ORIENTED: the links from a to b; F_NOT_ORIENTED: also from b to a
   (listed first). A port number of -1 matches any port. */
VESK_EXTERN_C VESK_API FObjectList* FGetLinksBetweenNodes(void* a, void* b, int mode);
VESK_EXTERN_C VESK_API FObjectList* FGetLinksBetweenPorts(void* a, int portA, void* b, int portB,
                                                          int mode);
/* A loose end, or an end node being deleted, gives null. */
VESK_EXTERN_C VESK_API void FGetNodesConnectedToLink(void* link, void** origin, void** extremity);
/* -1 for a bad link. */
VESK_EXTERN_C VESK_API int FGetNumberOfLinkPoints(void* link);
/* The link a sublink or a node placed on a link belongs to, or null. */
VESK_EXTERN_C VESK_API void* FGetSuperLink(void* object);
/* code F_NODE_TYPE: nodes placed on the link; F_LINK_TYPE: its sublinks;
   -1 both (sublinks first). */
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsOnLink(void* link, int code);
/* The object a node or drawing is bound to; null for none or a link. */
VESK_EXTERN_C VESK_API void* FGetObjectMaster(void* object);

/* ---- Group membership ---- */

/* Makes the object (a node, link or drawing), or every member of the source
   group, a member of the group; it takes the group's symbol, effects, arrow,
   pattern and flags, and its settings where the group rules. */
VESK_EXTERN_C VESK_API void FInsertObjectInGroup(void* group, void* object);
/* Takes the object, or every member of the source group that belongs to the
   group, out of it; what the remaining groups give comes back. */
VESK_EXTERN_C VESK_API void FRemoveObjectFromGroup(void* group, void* object);
/* The group's members in the current net, oldest first; a trunk's links
   without its axis. */
VESK_EXTERN_C VESK_API FObjectList* FGetGroupMembers(void* group);
VESK_EXTERN_C VESK_API int FIsGroupMember(void* object, void* group);
/* The groups the object joined, oldest first; predefined groups are never
   listed. */
VESK_EXTERN_C VESK_API FObjectList* FGetObjectGroups(void* object);
/* The property of each value the object holds, oldest first. */
VESK_EXTERN_C VESK_API FObjectList* FGetObjectProperties(void* object);

/* ---- Position queries ----
   point receives x and y in the space's world coordinates; 1 when found. */

/* end: F_ORIGIN or F_EXTREMITY. */
VESK_EXTERN_C VESK_API int FGetLinkEndpointXY(void* space, void* link, int end, double* point);
/* number from 1, the point nearest the origin. */
VESK_EXTERN_C VESK_API int FGetLinkPointXY(void* space, void* link, int number, double* point);
/* end: 2042 the flag end, 2043 the object end. */
VESK_EXTERN_C VESK_API int FGetPoleEndpointXY(void* space, void* pole, int end, double* point);
/* kind: 2026 label port, 2027 link port, 2028 pole port. The point is
   written even when the number names no port; the result then is 0. */
VESK_EXTERN_C VESK_API int FGetPortXY(void* space, void* object, int number, int kind,
                                      double* point);
/* The label showing the object's value of the property in the space. */
VESK_EXTERN_C VESK_API int FGetLabelXY(void* space, void* object, void* property, double* point);

/* ---- Drawings and their items ----
   A drawing is a picture in a net: it has a graphic in every space of the
   net and a symbol of its own that its items fill. */

/* A drawing at (x, y) in the current net; the attribute list (closed by 0)
   takes graphic attributes, FSymbol, display and state codes, FObjectNumber
   and FObjectName. */
VESK_EXTERN_C VESK_API void* FCreateDrawing(double x, double y, ...);
VESK_EXTERN_C VESK_API void FDeleteDrawing(void* drawing);
/* By (x, y), or to (x, y) when the list starts with FMoveMode, F_ABSOLUTE. */
VESK_EXTERN_C VESK_API void FMoveDrawing(void* drawing, double x, double y, ...);
/* Scales the boundary of a node, flag or drawing, or of every member of a
   group of those. */
VESK_EXTERN_C VESK_API void FResizeObjectBoundary(void* object, double coefficient);
/* Adds the items of the list (closed by 0) before drawable item `index`
   (from 1; 0 or past the last: at the end). Coordinates are absolute; the
   items of one call stand in the symbol in the reverse of their order in
   the list. */
VESK_EXTERN_C VESK_API void FAddDrawingItem(void* drawing, int index, ...);
/* Removes drawable item `index` (from 1) with the attribute items just
   before it. */
VESK_EXTERN_C VESK_API void FDeleteDrawingItem(void* drawing, int index);
/* The public type of drawable item `index` (from 1); 0 when there is none. */
VESK_EXTERN_C VESK_API int FGetDrawingItemType(void* drawing, int index);
/* The points of drawable item `index`, absolute except the two vectors of
   arcs; shapes give their last point first. The array is the caller's
   (FFree). */
VESK_EXTERN_C VESK_API void FGetDrawingItemPoints(void* drawing, int index, int* count,
                                                  double** points);
/* The distinct instance names of the subsymbols of the symbol of that name,
   in drawing order; null when none. */
VESK_EXTERN_C VESK_API FObjectList* FGetSubsymbols(const FChar* name);
/* The box of the symbol of that name; DBL_MAX four times when none loads. */
VESK_EXTERN_C VESK_API void FGetSymbolBoundingBox(const FChar* name, double* xmin, double* ymin,
                                                  double* xmax, double* ymax);
/* Saves the drawing's symbol as the symbol file "<name>.CGM" of the symbol
   folder; the list may start with 1153 and a reference point (two doubles),
   else the drawing's position is used; it ends with 0. The symbol then goes
   by that name. 1 when saved; 0 on failure, with the old file kept. */
VESK_EXTERN_C VESK_API int FSaveDrawing(void* drawing, const FChar* name, ...);

/* ---- Spaces ----
   A space is a world rectangle (xmin, xmax, ymin, ymax) that shows nets
   and subnets; the default space (number -1) is never listed. */

/* Attribute list closed by 0: FSymbolScaling, FLabelScaling, 1198 (a
   symbol ratio, double), FWindowNumber, FSpaceProjection, FBackgroundColor,
   FObjectNumber, FObjectName, FNotes, 1228-1230 (paper scales, doubles).
   Null when the world has no width or height, or 99 spaces exist. */
VESK_EXTERN_C VESK_API void* FCreateSpace(double xmin, double xmax, double ymin, double ymax, ...);
VESK_EXTERN_C VESK_API int FDeleteSpace(void* space);
/* 1200-1203: the world window shown now (xmax, xmin, ymax, ymin). */
VESK_EXTERN_C VESK_API int FGetSpaceAttribute(void* space, int code, FEventParameter* value);
VESK_EXTERN_C VESK_API void FSetSpaceAttribute(void* space, int code, ...);
VESK_EXTERN_C VESK_API void FAssociateNetWithSpace(void* net, void* space);
VESK_EXTERN_C VESK_API void FDissociateNetFromSpace(void* net, void* space);
VESK_EXTERN_C VESK_API void FAssociateSubnetWithSpace(void* subnet, void* space);
VESK_EXTERN_C VESK_API void FDissociateSubnetFromSpace(void* subnet, void* space);
/* type: 2005 nets, 2016 subnets, 2012 raster images, 2018 vector images. */
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsAssociatedWithSpace(void* space, int type);
VESK_EXTERN_C VESK_API FObjectList* FGetSpacesAssociatedWithNet(void* net);

/* ---- Engine windows and projection ----
   Windows are named by reference numbers 1 to 99. */

/* Number 0 takes the highest free number. List closed by 0: FTitle,
   FVeskWindow (x, y, height, width), FExternalWindow (adopt a host window),
   FWindowProjection, FEffectiveDisplayArea, FBackgroundColor,
   FParentWindow. A title of "X" or "x" and decimal digits only adopts the
   host window of that handle, as FExternalWindow does (its title becomes
   "X<handle>"); a handle that names no host window gives 0 and error 1701.
   The number, 0 when none. */
VESK_EXTERN_C VESK_API int FCreateWindow(int number, int code, ...);
VESK_EXTERN_C VESK_API void FDeleteWindow(int number);
VESK_EXTERN_C VESK_API void FAssociateSpaceWithWindow(void* space, int number);
VESK_EXTERN_C VESK_API void FDissociateSpaceFromWindow(void* space, int number);
VESK_EXTERN_C VESK_API void* FGetSpaceAssociatedWithWindow(int number);
VESK_EXTERN_C VESK_API int FGetWindowAssociatedWithSpace(void* space);
VESK_EXTERN_C VESK_API uint32_t FGetWindowHandle(int number);
/* 2087 made by the engine, 2086 adopted, 0 none. */
VESK_EXTERN_C VESK_API int FGetWindowType(int number);
VESK_EXTERN_C VESK_API int FGetActiveWindow(void);
VESK_EXTERN_C VESK_API void FGetScreenSize(int* width, int* height);
VESK_EXTERN_C VESK_API void FGetEffectiveDisplayArea(int number, int* width, int* height);
/* Valid once the space was drawn on its window (else error 1701). */
VESK_EXTERN_C VESK_API void FConvertPixelToPoint(void* space, int pixelX, int pixelY, double* x,
                                                 double* y);
VESK_EXTERN_C VESK_API void FConvertPointToPixel(void* space, double x, double y, int* pixelX,
                                                 int* pixelY);
/* After the window's client size changed: 1125 alone, or 1124 and a mode
   (32, 34, 12, 14: the corner kept; 2094: the centre), then 0. */
VESK_EXTERN_C VESK_API void FResizeSpace(void* space, int code, ...);
/* A magnifier over the space's window; dragging with the right button pans
   it. */
VESK_EXTERN_C VESK_API void FCreateZoomWindow(void* space);
VESK_EXTERN_C VESK_API int ZoomWindowProcedure(FEventBlock* block, void* datum);
/* Zooms onto the box; the list may start with FZoomMode and 2056 or 2057. */
VESK_EXTERN_C VESK_API void FZoomIn(void* space, double xmin, double xmax, double ymin, double ymax,
                                    ...);
/* Displays the net (null: every net) in the space (null: every space). */
VESK_EXTERN_C VESK_API void FDisplayNet(void* net, void* space, ...);

/* ---- Display cycle and selection ---- */

/* The lists hold FDisplayMode (F_NO_REDRAW 0, F_REDRAW 1), FObjectsList, FGroup, FObject and,
   for subnets, FCompactionDisplayMode (2080, 2081), closed by 0. */
VESK_EXTERN_C VESK_API void FDisplaySubnet(void* subnet, void* space, ...);
VESK_EXTERN_C VESK_API void FEraseNet(void* net, void* space, ...);
VESK_EXTERN_C VESK_API void FEraseSubnet(void* subnet, void* space, ...);
VESK_EXTERN_C VESK_API void FRedrawSpace(void* space);
/* Copies the space's backing into the device context (a platform/gdi DC id). */
VESK_EXTERN_C VESK_API void FPaint(void* space, uint32_t dc);
VESK_EXTERN_C VESK_API int FIsDisplayed(void* space, void* object);
VESK_EXTERN_C VESK_API void FZoomOut(void* space);
VESK_EXTERN_C VESK_API void FResetSpace(void* space);
/* An object, or an object list; a null space means every space. */
VESK_EXTERN_C VESK_API void FSelectObject(void* object, void* space);
VESK_EXTERN_C VESK_API void FUnselectObject(void* object, void* space);
VESK_EXTERN_C VESK_API void FUnselectAll(void* space);
VESK_EXTERN_C VESK_API int FIsSelected(void* space, void* object);
/* Type 2000, 2004, 2006, 2008, 2009, 2013, 2014 or -1 (all); null when none is selected. */
VESK_EXTERN_C VESK_API FObjectList* FGetSelectedObjects(void* space, int type);

/* ---- Colours ---- */

/* The font enumeration callback of the font table: logFont and textMetric
   are the platform's logical font and text metrics; index is the font-table
   entry that takes the first plain face (not italic, underlined, struck out,
   of another character set or heavier than 500). 0 stops the enumeration. */
VESK_EXTERN_C VESK_API int VeskEnumFontFamilyProcedure(const void* logFont, const void* textMetric,
                                                       uint32_t fontType, intptr_t index);
/* Components 0 to 255; displayed backings of that colour are refilled. */
VESK_EXTERN_C VESK_API void FSetRGBColor(int index, const FChar* name, double red, double green,
                                         double blue);
/* The entry's name, null when the index is free; the components always. */
VESK_EXTERN_C VESK_API const FChar* FGetColorValue(int index, double* red, double* green,
                                                   double* blue);
/* ---- window device ---- */
/* Draws (or, drawn a second time, removes) a rubber-band polyline of `count`
   world points (x, y pairs) on the space's window itself, with a grey
   exclusive-or pen of the line style (1 solid, 2 dash, 3 dot, 4 dash-dot,
   5 dash-dot-dot). The backing is not touched. */
VESK_EXTERN_C VESK_API void FDrawPolylineXor(void* space, int style, int count,
                                             const double* points);
/* ---- Flags and poles ----
   A flag is a flag model's symbol beside a node or link, joined to it by a
   pole. Pole modes: 2056 (F_STANDARD) joins the two positions, 2075
   (F_SHORTEST) the nearest pole attachment points of the two symbols.
   Pole ends: 2042 the flag end, 2043 the object end. */

/* A flag of the model with its pole on a node or link, or an assignment of
   the model to a node or link group that gives a flag to every member, now
   and later. The list (closed by 0) sets the poles: FLineColor, FLineStyle,
   FLineWidth, FDetectability, FVisibility, FHighlighting, FPriority,
   FSelectability; FXYPosition (x, y) puts a single flag there. */
VESK_EXTERN_C VESK_API void FCreateFlag(void* model, int poleMode, void* target, ...);
/* Deletes the flags (of the model, or every one for a null model) of a node,
   link or drawing, or of the members of a group, whose assignment of the
   model (or first assignment) goes too. */
VESK_EXTERN_C VESK_API void FDeleteFlag(void* model, void* target);
/* The object's flag of the model: the newest of the default flag model, the
   oldest of any other; null when none. */
VESK_EXTERN_C VESK_API void* FGetObjectFlag(void* object, void* model);
/* Every flag of the object, oldest first; null when none. */
VESK_EXTERN_C VESK_API FObjectList* FGetObjectFlags(void* object);
VESK_EXTERN_C VESK_API void* FGetObjectPole(void* model, void* object);
/* The node or link that carries the flag. */
VESK_EXTERN_C VESK_API void* FGetFlagObject(void* flag);
/* Moves one end of the pole to a pole port (FPortNumber, n) or a fixed point
   (FPoint, x, y); the list is closed by 0. */
VESK_EXTERN_C VESK_API void FChangePoleEndpoint(void* pole, int end, ...);
/* The pole settings of the group's assignment of the model, for poles made
   from now on: FLineColor, FLineStyle, FLineWidth (a double), FDetectability,
   FVisibility, FHighlighting, FPriority, FSelectability. Get returns 1 with
   value->kind -1 for an unset line setting; 0 for an unknown code or when
   the group has no assignment of the model. */
VESK_EXTERN_C VESK_API int FGetPolesAttribute(void* group, void* model, int code,
                                              FEventParameter* value);
VESK_EXTERN_C VESK_API void FSetPolesAttribute(void* group, void* model, int code, ...);
VESK_EXTERN_C VESK_API void FUnsetPolesAttribute(void* group, void* model, int code);
/* The flag models assigned to the group, oldest assignment first. */
VESK_EXTERN_C VESK_API FObjectList* FGetGroupFlagModels(void* group);

/* ---- Relaters, rerouters and binding ---- */

/* A line between two nodes, links, flags or drawings of the current net,
   from their closest points or from the pole ports FOriginPortNumber and
   FExtremityPortNumber; the list (closed by 0) also takes line and fill
   effects, display and state codes, FArrowMode, FObjectNumber and
   FObjectName. A bad port number (606, 607) is replaced by -1 and the
   relater is made all the same. */
VESK_EXTERN_C VESK_API void* FCreateRelater(void* object1, void* object2, ...);
/* end F_ORIGIN or F_EXTREMITY; the list gives FPortNumber. */
VESK_EXTERN_C VESK_API void FChangeRelaterEndpoint(void* relater, int end, ...);
VESK_EXTERN_C VESK_API void FDeleteRelater(void* relater);
VESK_EXTERN_C VESK_API void FGetObjectsConnectedToRelater(void* relater, void** object1,
                                                          void** object2);
/* An arc at the node between two of its links; FPositionOnSegment (or
   FRerouterPosition) in (0, 1] places it along the links. */
VESK_EXTERN_C VESK_API void* FCreateRerouter(void* link1, void* link2, void* node, ...);
VESK_EXTERN_C VESK_API void FDeleteRerouter(void* rerouter);
VESK_EXTERN_C VESK_API void FGetObjectsConnectedToRerouter(void* rerouter, void** node,
                                                           void** link1, void** link2);
/* The node or drawing follows its master node or drawing from now on. */
VESK_EXTERN_C VESK_API void FBindObject(void* master, void* object);
VESK_EXTERN_C VESK_API void FUnbindObject(void* master, void* object);
/* The nodes (F_NODE_TYPE), drawings (F_DRAWING_TYPE) or both (-1) bound to
   a node, drawing or link (for a link: the nodes placed on it), oldest
   first. */
VESK_EXTERN_C VESK_API FObjectList* FGetBoundObjects(void* object, int code);
/* The port of the kind and number on the object, or null. */
VESK_EXTERN_C VESK_API void* FGetObjectPort(void* object, int number, int kind);

/* ---- Moving labels and flags ---- */

/* Moves the labels of the element's value of the property to (x, y), or by
   (x, y) when the list (closed by 0) starts with FMoveMode, F_RELATIVE; the
   labels then stay where they were put. */
VESK_EXTERN_C VESK_API void FMoveLabel(void* element, void* property, double x, double y, ...);
/* Moves the flag by (x, y), or to (x, y) when the list starts with
   FMoveMode, F_ABSOLUTE, with its pole, relaters and ports. */
VESK_EXTERN_C VESK_API void FMoveFlag(void* flag, double x, double y, ...);
/* ---- Clearing and deleting nets, subnets and objects ---- */

/* Deletes every object and subnet of the net; the net, its name, number
   and spaces stay. Under a non-zero event mask each object reads as absent
   at once and goes when its deletion notification is dispatched; event 78
   (mask bit 64) tells the net was cleared. */
VESK_EXTERN_C VESK_API void FClearNet(void* net);
/* Deletes the net with everything it holds; the current net becomes none
   when it was this one. */
VESK_EXTERN_C VESK_API void FDeleteNet(void* net);
/* Takes every object out of the subnet without deleting it; a folded
   subnet keeps its compaction node but loses its links. The list (closed
   by 0) styles the representative links made for links that lead into
   other folded subnets. */
VESK_EXTERN_C VESK_API void FClearSubnet(void* subnet, ...);
/* Deletes the subnet, unfolding it first; its objects stay. */
VESK_EXTERN_C VESK_API void FDeleteSubnet(void* subnet, ...);
/* Mode 2076: the object leaves its groups (a flag keeps its model) and
   loses its property values; 2077 also removes the effects applied to its
   graphics. Reports nothing. */
VESK_EXTERN_C VESK_API void FClearObject(void* object, int mode);

/* ---- Duplicating nets and objects ---- */

/* Copies every node, link (with its points and patterns), drawing, flag
   (with its carrier), rerouter, compaction node and representative link of
   the source net into the target net, which may be the same; names and
   numbers are kept, ports, relaters and subnets are not copied. Returns the
   list of the copies (the caller's), or null when nothing was copied. */
VESK_EXTERN_C VESK_API FObjectList* FDuplicateNet(void* source, void* target);
/* The same for the objects of the list. Mode 2079 copies everything the
   objects carry; 2078 leaves out patterns, property values, group
   memberships and the attribute values that filters set. A link whose end
   is not copied is copied without that end; a flag only with its carrier. */
VESK_EXTERN_C VESK_API FObjectList* FDuplicateObjects(FObjectList* list, void* target, int mode);

/* ---- Associations of objects with nets and subnets ---- */

/* A node, link, flag or drawing associated with another net (not its own:
   error 9999); once per net, keeping the net's name and number. */
VESK_EXTERN_C VESK_API void FAssociateNetWithObject(void* net, void* object);
VESK_EXTERN_C VESK_API void FDissociateNetFromObject(void* net, void* object);
/* Lists run from the newest association to the oldest; null when none. */
VESK_EXTERN_C VESK_API FObjectList* FGetNetsAssociatedWithObject(void* object);
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsAssociatedWithNet(void* net);
/* A node, link or drawing of any net associated with a subnet, once. */
VESK_EXTERN_C VESK_API void FAssociateSubnetWithObject(void* subnet, void* object);
VESK_EXTERN_C VESK_API void FDissociateSubnetFromObject(void* subnet, void* object);
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsAssociatedWithSubnet(void* subnet);
VESK_EXTERN_C VESK_API FObjectList* FGetSubnetsAssociatedWithObject(void* object);
/* ---- Trunks, nodes on links, moving ports and link points ---- */
/* A trunk between the nodes (ports 0 for the nodes themselves): links drawn
   side by side, `distance` apart, around an invisible axis; the list (1000
   to 1008, 1022 to 1025, 1030, 1031, 1098, 1099, 1170, 1171, 1173, 1174,
   1199) ends with 0. The trunk group, or null. */
VESK_EXTERN_C VESK_API void* FCreateTrunk(void* origin, int originPort, void* extremity,
                                          int extremityPort, double distance, double shift, ...);
/* A new link of the trunk; the others are spaced anew. The link, or null. */
VESK_EXTERN_C VESK_API void* FCreateLinkOnTrunk(void* trunk, ...);
/* A node placed on the link at the position (F_RELATIVE: a fraction of its
   length, 0 to 1; F_ABSOLUTE: a distance along it), following the link; the
   list ends with 0. The node, or null. */
VESK_EXTERN_C VESK_API void* FCreateNodeOnLink(void* link, double position, int mode, ...);
/* A free node at (x, y) cutting the link into two new links, written to the
   out arguments; what hung on the cut link moves to them. After
   FLink1Attributes (FLink2Attributes) the list sets the first (second) new
   link; it ends with 0. The node, or null. */
VESK_EXTERN_C VESK_API void* FCreateNodeCuttingLink(double x, double y, void* link, void** first,
                                                    void** second, ...);
/* Moves the port by (x, y), or to (x, y) after FMoveMode F_ABSOLUTE; a port of
   a link goes to a point on the link, or with FPositionOnLink (segment from
   1, 0 for the middle one; fraction) to that place; FDisplaySpace names the
   space whose path is tested. The list ends with 0. */
VESK_EXTERN_C VESK_API void FMovePort(void* port, double x, double y, ...);
/* Moves link point `number` (-1: all of them) by (x, y), or to (x, y) after
   FMoveMode F_ABSOLUTE; the link stops following the element it was bound
   to. The list ends with 0. */
VESK_EXTERN_C VESK_API void FMoveLinkPoint(void* link, int number, double x, double y, ...);

/* ---- Replacing and bypassing nodes ---- */
/* Replaces a node that one link enters and one link leaves by a single new
   link from the node before it to the node after it, taking over their loose
   end points and end settings; the list (1000 to 1002, 1006 to 1008, 1022 to
   1025, 1028 to 1032, 1170, 1171, 1173, 1174) ends with 0. The link, or
   null. */
VESK_EXTERN_C VESK_API void* FReplaceNodeWithLink(void* node, ...);
/* Re-routes the link, or every link of the link group, around the symbols of
   the nodes on its way: 2090 the nodes shown as themselves, 2091 every node.
   The list may begin with FXYExpansion (dx, dy); it ends with 0. */
VESK_EXTERN_C VESK_API void FBypassNodes(void* target, int mode, ...);

/* ---- Overlapping nodes and links ---- */
/* The nodes of the current net within the tolerance of the node's position
   (the larger of the x and y differences), or null. */
VESK_EXTERN_C VESK_API FObjectList* FGetOverlappingNodes(void* node, double tolerance);
/* The links joining the same nodes (F_ORIENTED: in the same direction;
   F_NOT_ORIENTED: in either) through as many points, each within the
   tolerance of the link's point of the same rank, or null. */
VESK_EXTERN_C VESK_API FObjectList* FGetOverlappingLinks(void* link, int mode, double tolerance);
/* The links drawn as parallels of the link (F_ORIENTED: those running its
   way), or null. */
VESK_EXTERN_C VESK_API FObjectList* FGetParallelLinks(void* link, int mode);
/* For each node (or member of the node group), spreads the candidates on it
   along the step: the k-th goes to its position plus k times (dx, dy).
   linkPointMode 2058 drops the points of their links, 2059 keeps them. */
VESK_EXTERN_C VESK_API void FSeparateOverlappingNodes(void* nodes, void* candidates, double dx,
                                                      double dy, int linkPointMode,
                                                      double tolerance);
/* For each link (or member of the link group), makes the candidates that
   overlap it its parallels, at step, -step, 2 step, -2 step ... with the link
   point shift and spacing mode (F_ABSOLUTE, F_RELATIVE). Links that already
   follow another link are left alone. */
VESK_EXTERN_C VESK_API void FParallelOverlappingLinks(void* links, void* candidates, double step,
                                                      double shift, int spacingMode,
                                                      int orientationMode, double tolerance);
/* ---- Drawing boundaries and frames, moving and copying drawing items ---- */
/* The drawing's boundary, where links stop: FPolygonBoundary then FPoint or
   FPointsArray points, FCircleBoundary (cx, cy, radius) or FItemBoundary
   (a polygon, rectangle or circle item). Absolute coordinates; the list ends
   with 0. */
VESK_EXTERN_C VESK_API void FAddDrawingBoundary(void* drawing, ...);
/* The drawing's frame: 1236 (count, points) a polygon, 1237 (cx, cy, radius)
   a circle, 1238 (item number) the outline of a polygon, rectangle or circle
   item. The list ends with 0. */
VESK_EXTERN_C VESK_API void FAddDrawingFrame(void* drawing, ...);
/* Shifts drawable item `index` (from 1) by (dx, dy). */
VESK_EXTERN_C VESK_API void FMoveDrawingItem(void* drawing, int index, double dx, double dy);
/* Copies drawable item `index` of the source, with the attribute items just
   before it, before drawable item `targetIndex` of the target (past the last:
   at the end), shifted by (dx, dy). */
VESK_EXTERN_C VESK_API void FDuplicateDrawingItem(void* source, int index, void* target,
                                                  int targetIndex, double dx, double dy);
/* Slides occurrence `k` (item k of the pattern's symbol) of the model's
   pattern on the link by (x, y), or towards (x, y) after FMoveMode
   F_ABSOLUTE, to the nearest point of the segment holding it; the pattern's
   picture stays within that segment. The list ends with 0. */
VESK_EXTERN_C VESK_API void FMovePatternItem(void* patternModel, void* link, int k, double x,
                                             double y, ...);

/* ---- Symbol, label and highlighting attributes ---- */
/* One subsymbol setting of a group: the symbol and subsymbol it names (the
   engine's texts), its code and its value. */
typedef struct FGraphicEffectEntry {
    const FChar* symbolName;
    const FChar* subsymbolName;
    int32_t code;
    FEventParameter value;
} FGraphicEffectEntry;
/* The symbol's boundary: 1111 (circle: centre and a point one radius above
   it) or 1110 (polygon: its points), 0 for none. The points (x, y pairs) are
   released with FFree. */
VESK_EXTERN_C VESK_API int FGetSymbolBoundary(const FChar* name, int* count, double** points);
/* The symbol's frame: 1236 (polygon: its points) or 1237 (ellipse: the
   centre and the centre moved by the two radii), 0 for none. */
VESK_EXTERN_C VESK_API int FGetSymbolFrame(const FChar* name, int* count, double** points);
/* The value of a graphic attribute code at the drawing's item `number`
   (drawable items from 1); 1 when there is one. */
VESK_EXTERN_C VESK_API int FGetDrawingItemAttribute(void* drawing, int number, int code,
                                                    FEventParameter* value);
/* The group's subsymbol settings, newest first, released with FFree. */
VESK_EXTERN_C VESK_API void FGetGroupSubGraphicEffects(void* group, int* count,
                                                       FGraphicEffectEntry** entries);
VESK_EXTERN_C VESK_API void FUnsetSubsymbolGroupAttribute(void* group, const FChar* symbol,
                                                          const FChar* subsymbol, int code);
/* Highlighting attributes (1000, 1001, 1002, 1006 to 1009, 1186 to 1192);
   an unset one reads as kind -1. The set takes one value, a double for 1002
   and 1191. */
VESK_EXTERN_C VESK_API int FGetHighlightingGraphicEffect(int code, FEventParameter* value);
VESK_EXTERN_C VESK_API void FSetHighlightingGraphicEffect(int code, ...);
VESK_EXTERN_C VESK_API void FUnsetHighlightingGraphicEffect(int code);
/* The object's own value of an attribute (what it sets itself) and the value
   in force (with what its groups and filters give); 1 when there is one. */
VESK_EXTERN_C VESK_API int FGetObjectAttribute(void* object, int code, FEventParameter* value);
VESK_EXTERN_C VESK_API int FGetObjectCurrentAttribute(void* object, int code,
                                                      FEventParameter* value);
/* The attribute of the object's label of the property in the default space. */
VESK_EXTERN_C VESK_API int FGetLabelAttribute(void* object, void* property, int code,
                                              FEventParameter* value);
VESK_EXTERN_C VESK_API void FUnsetLabelAttribute(void* object, void* property, int code);
/* The four corners (x, y pairs) of the label's text in the space; 1 when
   found. */
VESK_EXTERN_C VESK_API int FGetLabelBoundingBox(void* space, void* object, void* property,
                                                double* box);
/* Names of the symbols that draw the symbol, each once. */
VESK_EXTERN_C VESK_API FObjectList* FGetSymbolParents(const FChar* name);
/* 1 when a symbol of that name is loaded; its file is never read. */
VESK_EXTERN_C VESK_API int FIsSymbolLoaded(const FChar* name);
/* Names of the symbols drawn under the subsymbol name: in that symbol, or
   in every loaded symbol when the symbol name is null. */
VESK_EXTERN_C VESK_API FObjectList* FGetSubsymbolFiles(const FChar* symbol, const FChar* subsymbol);

/* ---- Raster and vector images ---- */
/* A BMP file stretched over the rectangle of the space, which must have a
   window; the list (1023, 1025, 1170, 1171) ends with 0. The image, or
   null. */
VESK_EXTERN_C VESK_API void* FCreateRasterImage(const FChar* file, void* space, double x1,
                                                double y1, double x2, double y2, ...);
VESK_EXTERN_C VESK_API void FDeleteRasterImage(void* image);
/* Moves the image by (x, y), or its lower corner to (x, y) after FMoveMode
   F_ABSOLUTE; the list ends with 0. */
VESK_EXTERN_C VESK_API void FMoveRasterImage(void* image, double x, double y, ...);
/* A background plan drawn from the symbol of the file (a DXF file is read
   once and shared); the list of graphic attributes, 1023, 1025, 1092, 1170
   and 1171 ends with 0. The image, or null. */
VESK_EXTERN_C VESK_API void* FCreateVectorImage(const FChar* file, void* space, ...);
VESK_EXTERN_C VESK_API void FDeleteVectorImage(void* image);
VESK_EXTERN_C VESK_API void FMoveVectorImage(void* image, double x, double y, ...);
/* ---- Trunk, image and drawing-item attributes ---- */
/* One attribute of the trunk group (a group of kind 7); the getters set the
   value's kind (-1 when there is none) and answer 1, or 0 after an argument
   error or a code the object does not answer. */
VESK_EXTERN_C VESK_API int FGetTrunkAttribute(void* trunk, int code, FEventParameter* value);
VESK_EXTERN_C VESK_API void FSetTrunkAttribute(void* trunk, int code, ...);
VESK_EXTERN_C VESK_API int FGetRasterImageAttribute(void* image, int code, FEventParameter* value);
/* (code, value) pairs ended by 0: 1023, 1025, 1154, 1155, 1170, 1171. */
VESK_EXTERN_C VESK_API void FSetRasterImageAttribute(void* image, ...);
VESK_EXTERN_C VESK_API int FGetVectorImageAttribute(void* image, int code, FEventParameter* value);
/* (code, value) pairs ended by 0: graphic attributes, 1023, 1025, 1170, 1171. */
VESK_EXTERN_C VESK_API void FSetVectorImageAttribute(void* image, ...);
/* The attribute items, text (1109) or subsymbol name (1112) of the drawing's
   item `number` (drawable items from 1); (code, value) pairs ended by 0. */
VESK_EXTERN_C VESK_API void FSetDrawingItemAttribute(void* drawing, int number, ...);
/* ---- Fonts, printer set-up and metafile export ---- */
/* The name in font slot `index` (1 to 64), or null for an empty slot or an
   index outside the table. */
VESK_EXTERN_C VESK_API const FChar* FGetFontName(int index);
/* The slot holding the name, 0 when absent or null. */
VESK_EXTERN_C VESK_API int FGetFontIndex(const FChar* name);
/* The slot of the name, taking the first free slot when absent; 0 for a null
   name or a full table. */
VESK_EXTERN_C VESK_API int FSetFont(const FChar* name);
/* Shows the printer set-up dialog; a cancel keeps the printer chosen before.
   Always 1. */
VESK_EXTERN_C VESK_API int FPrintSetup(void);
/* The page width and height in millimetres of the printer chosen with
   FPrintSetup, else of the default printer (0 and 0 without one); 1. */
VESK_EXTERN_C VESK_API int FGetPrintableArea(int* width, int* height);
/* Writes the visible area of the space to the file as an enhanced metafile,
   and, when a space named with the space's handle in decimal shows its
   legend, that space to the file name with "_Legend.wmf" in place of its
   extension. Nothing for a space without a window. */
VESK_EXTERN_C VESK_API void FCreateEmfFile(void* space, const FChar* fileName);

/* ---- Saving and loading a net ---- */
/* Options of FSaveNet and FLoadNet beside the attribute codes FTopology,
   FDependency, FPropertyValues, FKeyType, FDrawings, FRerouters, FNet and
   FSpace. */
#define FLabels 1240
#define FCallerName 3001
/* Writes the net to <name>.RES, .DEP and .VAR (in the engine file folder
   unless the name is absolute) as the options (code, value..., closed by 0)
   ask; with none, everything. The files of the set replace the old ones
   together, only when the whole save succeeded. */
VESK_EXTERN_C VESK_API void FSaveNet(void* net, const FChar* name, ...);
/* Reads the set saved under the name into a new net, or into the net given
   with FNet; returns that net, 0 when the load failed (error 1506 with the
   file and line, 1501 for a missing file). */
VESK_EXTERN_C VESK_API void* FLoadNet(const FChar* name, ...);
/* ---- Context and session files ---- */
/* Writes pattern models, groups, flag models, properties and flag creations
   to the file named (as given), or, with FCallerName, to <name>.CTX in the
   engine file folder. Options FProperties, FPatternModels, FFlagModels and
   FGroups choose sections (none: all four), FKeyType and FCallerName take a
   value; closed by 0. The reserved argument is not read. The old file stays
   when the save fails (1501, 1502 for an object without identifier). */
VESK_EXTERN_C VESK_API void FSaveContext(const FChar* name, int reserved, ...);
/* Reads <name>.CTX (or .ctx) of the engine file folder into the engine: 1504
   for a too long name, 1501 when missing, 1506 with the file and line when
   not valid (what was read before stays). Returns 0. */
VESK_EXTERN_C VESK_API int FLoadContext(const FChar* name);
/* Saves every net to <name>.RES, .DEP and .VAR, the context to <name>.CTX and
   the legends but the context's own to <name>.LEG; options FKeyType and its
   value, closed by 0. */
VESK_EXTERN_C VESK_API void FSaveSession(const FChar* name, ...);
/* Reads a session saved under the name; option 1138 and a net loads into that
   net. Closed by 0. */
VESK_EXTERN_C VESK_API void FLoadSession(const FChar* name, ...);

/* ---- Pattern models and flag models ---- */
/* A model of kind FSymbol (a symbol name) or FText (a text), then
   (code, value...) pairs; the list ends with 0. */
VESK_EXTERN_C VESK_API void* FCreatePatternModel(int kind, const FChar* value, ...);
VESK_EXTERN_C VESK_API void FDeletePatternModel(void* model);
/* The models of the link's patterns, the last pattern's first; null for none. */
VESK_EXTERN_C VESK_API FObjectList* FGetLinkPatternModels(void* link);
VESK_EXTERN_C VESK_API int FGetPatternModelAttribute(void* model, int code, FEventParameter* value);
VESK_EXTERN_C VESK_API void FSetPatternModelAttribute(void* model, ...);
VESK_EXTERN_C VESK_API void FUnsetPatternModelAttribute(void* model, int code);
/* Attributes of the model's pattern on that link only. */
VESK_EXTERN_C VESK_API void FSetPatternLinkAttribute(void* model, void* link, ...);
VESK_EXTERN_C VESK_API void* FCreateFlagModel(int code, ...);
VESK_EXTERN_C VESK_API void FDeleteFlagModel(void* model);
VESK_EXTERN_C VESK_API void* FGetFlagModel(void* flag);
VESK_EXTERN_C VESK_API int FGetFlagModelAttribute(void* model, int code, FEventParameter* value);
VESK_EXTERN_C VESK_API void FSetFlagModelAttribute(void* model, ...);
VESK_EXTERN_C VESK_API void FUnsetFlagModelAttribute(void* model, int code);
/* The poles of the members of a node or link group whose flags are of the
   model; null for none. */
VESK_EXTERN_C VESK_API FObjectList* FGetFlagModelPoles(void* model, void* group);

/* ---- Discrete and bounded filters ----
   Entries are numbered from 1; 0 selects none. Lists take FDiscreteFilter
   or FBoundedFilter, FGraphicEffect, FLegendGraphicEffect, FSubGraphicEffect,
   FLegendSubGraphicEffect and FNotes; the set exports also 1060 (value),
   1061 and 1062 (bounds), 1165 (enabled), FObjectName and
   FLegendVisibility. Each list ends with 0. */
VESK_EXTERN_C VESK_API void FAddDiscreteFilter(void* property, int n, ...);
VESK_EXTERN_C VESK_API void FAddBoundedFilter(void* property, int n, ...);
VESK_EXTERN_C VESK_API void FDeleteDiscreteFilter(void* property, int n);
VESK_EXTERN_C VESK_API void FDeleteBoundedFilter(void* property, int n);
VESK_EXTERN_C VESK_API void FEnableDiscreteFilter(void* property, int n);
VESK_EXTERN_C VESK_API void FEnableBoundedFilter(void* property, int n);
VESK_EXTERN_C VESK_API void FDisableDiscreteFilter(void* property, int n);
VESK_EXTERN_C VESK_API void FDisableBoundedFilter(void* property, int n);
VESK_EXTERN_C VESK_API int FGetDiscreteFilterAttribute(void* property, int n,
                                                       FEventParameter* value, int code, ...);
VESK_EXTERN_C VESK_API int FGetBoundedFilterAttribute(void* property, int n, FEventParameter* value,
                                                      int code, ...);
/* Mode 2037 by value (one word of the property's value type, two for a
   double), 2038 by name. The entry number, 0 when none. */
VESK_EXTERN_C VESK_API int FGetDiscreteFilterNumber(void* property, int mode, ...);
VESK_EXTERN_C VESK_API int FGetBoundedFilterNumber(void* property, const FChar* name);
/* The objects of the list (null: of the property's group in the current
   net) whose value entry n selects (mode 2089) or not (2088); objects
   without a value are in neither. */
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsByDiscreteFilter(FObjectList* objects,
                                                                void* property, int n, int mode);
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsByBoundedFilter(FObjectList* objects, void* property,
                                                               int n, int mode);
VESK_EXTERN_C VESK_API void FSetDiscreteFilterAttribute(void* property, int n, ...);
VESK_EXTERN_C VESK_API void FSetBoundedFilterAttribute(void* property, int n, ...);
/* The entries of a discrete or bounded property, 0 for other kinds. */
VESK_EXTERN_C VESK_API int FGetNumberOfFilters(void* property);
/* The effects of entry n: their count and an array released with FFree
   (null when none). */
VESK_EXTERN_C VESK_API void FGetFilterGraphicEffects(void* property, int n, int* count,
                                                     FFilterGraphicEffect** effects);
/* Deletes entry n's effects of the code and subsymbol name (null or empty
   for whole-object effects), in every legend. */
VESK_EXTERN_C VESK_API void FUnsetFilterAttribute(void* property, int n, int code,
                                                  const FChar* subsymbolName);
/* ---- Own attribute values ---- */
/* The object's (net, subnet, element, or every member of a group) own value
   of one attribute: one value, no terminator. */
VESK_EXTERN_C VESK_API void FSetObjectAttribute(void* object, int code, ...);
/* Takes the own value away; the pattern model is read for FPatternModel
   only. */
VESK_EXTERN_C VESK_API void FUnsetObjectAttribute(void* object, int code, void* patternModel);

/* ---- Groups ---- */
/* A node (F_NODE_TYPE), link (F_LINK_TYPE) or drawing (F_DRAWING_TYPE)
   group that outranks the older groups of its kind, with the attributes of
   the list ending with 0. The group, or null. */
VESK_EXTERN_C VESK_API void* FCreateGroup(int kind, ...);
/* Deletes the group and its properties; the members stay. */
VESK_EXTERN_C VESK_API void FDissolveGroup(void* group);
VESK_EXTERN_C VESK_API int FGetGroupAttribute(void* group, int code, FEventParameter* value);
/* The group's properties, newest first; null when none. */
VESK_EXTERN_C VESK_API FObjectList* FGetGroupProperties(void* group);
/* One attribute (one value, no terminator), passed on to the members. */
VESK_EXTERN_C VESK_API void FSetGroupAttribute(void* group, int code, ...);
VESK_EXTERN_C VESK_API void FUnsetGroupAttribute(void* group, int code);

/* ---- Properties ---- */
/* A property of the group: kind F_DISCRETE, F_BOUNDED, F_TEXTUAL or
   F_DIRECT, value type 1 (int), 2 (double) or 3 (string), then label
   settings, filter entries and their effects; the list ends with 0. The
   property, or null. */
VESK_EXTERN_C VESK_API void* FCreateProperty(void* group, int kind, int valueType, ...);
VESK_EXTERN_C VESK_API void FDeleteProperty(void* property);
VESK_EXTERN_C VESK_API void FEnableProperty(void* property);
VESK_EXTERN_C VESK_API void FDisableProperty(void* property);
VESK_EXTERN_C VESK_API int FGetPropertyAttribute(void* property, int code, FEventParameter* value);
/* 1 when the object has a value of the property (kind 1, 2 or 3). */
VESK_EXTERN_C VESK_API int FGetPropertyValue(void* object, void* property, FEventParameter* value);
/* Label settings, number, name, notes; the list ends with 0. */
VESK_EXTERN_C VESK_API void FSetPropertyAttribute(void* property, ...);
VESK_EXTERN_C VESK_API void FUnsetPropertyAttribute(void* property, int code);
/* The value (one argument of the property's value type) on the object, or on
   every member of the group. */
VESK_EXTERN_C VESK_API void FSetPropertyValue(void* property, void* target, ...);

/* ---- Value labels and subsymbol settings ---- */
/* Text attributes, visibility, detectability and highlighting of the
   object's labels of the property; the list ends with 0. */
VESK_EXTERN_C VESK_API void FSetLabelAttribute(void* object, void* property, ...);
/* One integer or double attribute for the named subsymbol of the named
   symbol on a node or drawing, or on every member of a node or drawing
   group. */
VESK_EXTERN_C VESK_API void FSetSubsymbolObjectAttribute(void* object, const FChar* symbol,
                                                         const FChar* subsymbol, int code, ...);
VESK_EXTERN_C VESK_API void FUnsetSubsymbolObjectAttribute(void* object, const FChar* symbol,
                                                           const FChar* subsymbol, int code);
VESK_EXTERN_C VESK_API void FSetSubsymbolGroupAttribute(void* group, const FChar* symbol,
                                                        const FChar* subsymbol, int code, ...);
/* ---- Event procedures, window messages and picking ---- */
/* Registers the procedure on a space, a net (engine actions only) or, for a
   null target, every space and (mask with 32768) every net. Priority 0 is
   refused (1709), a mask of 0 too (1711). */
VESK_EXTERN_C VESK_API void FAddEventProcedure(void* target, int mask, int priority,
                                               FEventProcedure procedure, void* datum);
/* Deletes the procedure (null: every procedure) of the target, or takes the
   mask's bits out of its mask; null target: every space and every net. */
VESK_EXTERN_C VESK_API void FDeleteEventProcedure(void* target, int mask,
                                                  FEventProcedure procedure);
/* Posts an engine action to a space or net; the action needs one of the bits
   8192, 16384, 32768 (else 1712). Nonzero when posted. */
VESK_EXTERN_C VESK_API int FSendEvent(void* target, int action, int count,
                                      const FEventParameter* parameters);
/* The space becomes the first receiver of the net's engine actions. */
VESK_EXTERN_C VESK_API void FSetNetEventsReceiver(void* net, void* space);
/* Parameter index (0 first) of the engine action of that serial number: 1
   when it exists; kind -1 and 0 otherwise. A list parameter comes back as a
   new object list for FDeleteList. */
VESK_EXTERN_C VESK_API int FGetActionParameter(int serial, int index, FEventParameter* out);
/* Timer 1 of the space's first window (null: the engine-wide timer): count
   ticks of period milliseconds, 0 stops, 4294967295 for ever. */
VESK_EXTERN_C VESK_API void FSetTimer(void* space, uint32_t period, uint32_t count);

/* A host window's message as the system hands it over. */
typedef struct FWindowMessage {
    uint32_t window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    uint32_t time;
    int32_t x; /* screen position of the pointer */
    int32_t y;
} FWindowMessage;

/* Analyses a button press of a host window: the space and window number
   under the pointer, its world point, the button (1 left, 3 right, 2
   middle), status 1126 when analysed (1125 otherwise) and what lies there. */
VESK_EXTERN_C VESK_API FPickResult FWAnalyserEvenement(FWindowMessage message, void** space,
                                                       int* window, double* x, double* y,
                                                       int* button, int* status);
/* The same for a client pixel of a window; 1 when an object lies there. */
VESK_EXTERN_C VESK_API int FWAnalyserPoint(uint32_t window, int pixelX, int pixelY, void** space,
                                           int* number, double* x, double* y, FPickResult* pick);
/* What lies at the world point of the space: 1 when an object was found. */
VESK_EXTERN_C VESK_API int FGetObjectAtPoint(void* space, double x, double y, FPickResult* out);

/* ---- The built-in tools ---- */
/* Installs the tools of the mask's bits (0x1 ... 0x8000000) on the space, or
   on every space for null, in place of the tools installed before (every
   procedure of priority 0 goes). A mask holding the pan bit 0x800000 installs
   the pan tool alone, else one holding 0x1000000 zoom-in alone, else one
   holding 0x2000000 zoom-out alone. Returns the mask the space held before
   (the default space's for null); 0 and error 901 for a handle that is no
   space. */
VESK_EXTERN_C VESK_API int FSetDefaultEventProcedure(void* space, int mask);
/* Gives every tool of the mask one preference: the code and one value of its
   kind (int, double, string, object or 16-bit character), replacing the
   tool's earlier value of that code. Error 801 for a code tools do not take. */
VESK_EXTERN_C VESK_API void FSetEventProcedurePreference(int mask, int code, ...);
/* The preference of the code of the tool of one bit: 1 and the value when it
   has one; else 0 (FZoomRate then reads 0.5). */
VESK_EXTERN_C VESK_API int FGetEventProcedurePreference(int bit, int code, FEventParameter* value);
/* Takes the code's preference from every tool of the mask. */
VESK_EXTERN_C VESK_API void FUnsetEventProcedurePreference(int mask, int code);
/* The objects of the current net of the type (2006, 2004, 2000, 2008 or -1
   for all four) that lie inside a zone: FPolygon (points as x, y doubles,
   count) or FRectangle (two opposite corners); with FDisplaySpace, by where
   their graphics stand in that space. Null when none (no empty list). */
VESK_EXTERN_C VESK_API FObjectList* FGetObjectsInZone(int type, ...);
/* Where a world point of the space lies on the link: at one of its points
   (both numbers that point's: 0 for an end, 1..k for the link points; 2045
   at the origin end, 2044 at the extremity end) or on a segment (the numbers
   of its two points and the foot of the perpendicular). Points are x, y
   doubles. -1 otherwise, and error 1204 when the point is on no segment. */
VESK_EXTERN_C VESK_API int FGetLinkSegmentAtPoint(void* space, void* link, const double* point,
                                                  double* projection, int* firstNumber,
                                                  double* firstPoint, int* secondNumber,
                                                  double* secondPoint);

/* ---- Automatic layouts, subtree operations and view commands ---- */
/* Layout rectangles are (xmin, xmax, ymin, ymax). The layouts neither
   journal their calls nor check their arguments beyond what they say. */
/* Lays the tree of the listed links out in the rectangle, growing in the
   direction (0 -x, 1 -y, 2 +x, 3 +y); mode 1 stacks the deepest level; the
   ratio (0 to 1) places the bends between levels. Reorders the list. 0 when
   placed, 1 when refused (bad argument, no single root, cycle). */
VESK_EXTERN_C VESK_API int FTkApplyTreeLayout(double xmin, double xmax, double ymin, double ymax,
                                              FObjectList* links, int direction, int mode,
                                              double ratio);
/* The same grown from the root at (x0, y0) with the given steps. */
VESK_EXTERN_C VESK_API int FTkApplyIncTreeLayout(double x0, double y0, double levelStep,
                                                 double siblingStep, FObjectList* links,
                                                 int direction, double ratio);
/* Puts the link tree on rings around the rectangle's centre and fans each
   node's children out; with ringLineStyle other than -1 also draws the
   rings, and returns that drawing (else 0). 0 and nothing done for a bad
   rectangle, no list or no single root. */
VESK_EXTERN_C VESK_API void* FTkApplyRadialLayout(double xmin, double xmax, double ymin,
                                                  double ymax, FObjectList* links, int ringColor,
                                                  double ringLineWidth, int ringLineStyle);
/* The first node in the centre, the others on rings as many as fit at the
   second node's size (measured in the space) plus the spacing. 0 done, 1
   refused (bad rectangle, no or empty list, a reference node of no size). */
VESK_EXTERN_C VESK_API int FTkApplyHelixLayout(double xmin, double xmax, double ymin, double ymax,
                                               FObjectList* nodes, double spacing,
                                               void* measureSpace);
/* Nodes and drawings of the list on a square grid from the top row down,
   other objects keeping their cell empty. 0 done, 1 refused (bad
   rectangle, no list, a width under one unit). */
VESK_EXTERN_C VESK_API int FTkApplyMatrixLayout(double xmin, double xmax, double ymin, double ymax,
                                                FObjectList* objects);
/* The subtree of a node is everything reachable from it along links from
   origin to extremity. Folds it into nested compaction nodes: the outer one,
   the node itself when it has no outgoing link, 0 for a null node. */
VESK_EXTERN_C VESK_API void* FTkCollapseSubtree(void* node);
/* Unfolds compaction nodes depth levels deep (2147483647: all), selecting
   what comes out when select is not 0; the number of levels unfolded. */
VESK_EXTERN_C VESK_API int FTkExpandNode(void* node, int depth, int select);
/* Turns the subtree about (cx, cy) by the angle (radians, counter-clockwise). */
VESK_EXTERN_C VESK_API void FTkRotateSubtree(void* node, double cx, double cy, double angle);
/* Selects the subtree's nodes and links in the space (every space for 0). */
VESK_EXTERN_C VESK_API void FTkSelectSubtree(void* node, void* space);
/* Leaves of the links' spanning tree in equal slots, parents centred over
   their subtrees; orientation 1 from the top down, else from the left. Does
   nothing without a single root or with a cycle. */
VESK_EXTERN_C VESK_API void FTkApplyComplexTreeLayout(double xmin, double xmax, double ymin,
                                                      double ymax, FObjectList* links,
                                                      int orientation);
/* Force-directed layout of the links' graph scaled into the rectangle; with
   a root (not 0) turned so that it lies straight above the barycentre. Its
   random numbers come from the engine's own generator, restarted when the
   engine opens. */
VESK_EXTERN_C VESK_API void FTkApplyGeneralLayout(double xmin, double xmax, double ymin,
                                                  double ymax, FObjectList* links, void* root);
/* Applies view command 0 to 24 to the space (layouts of the selection or of
   the space's first net, subtree operations, compaction, bypass, alignment,
   printing, redraw, symbol and label scaling, deleting the selection,
   copying it, removing link points), then redisplays every net; any other
   number only redisplays. The current net is kept. */
VESK_EXTERN_C VESK_API void CvApplyOnView(void* space, int command);
/* ---- Printing ---- */
/* Code of FPrint's list, no keyword elsewhere: a position (12, 14, 22, 24,
   32, 34: left, centre, right; top, bottom) and a drawing placed at that
   corner of the printed area for the job. */
enum { FPrintDrawing = 1231 };
/* Prints the space's contents (of the net or subnet when not null) on one
   page (paper scale 0) or on sheets at the space's paper scale; dialog not 0
   shows the print dialog and asks to confirm a split. The list (FRectangle
   xmin, xmax, ymin, ymax; FTitle; FPrintDrawing) ends with 0. */
VESK_EXTERN_C VESK_API void FPrint(void* net, void* space, int dialog, ...);
/* ---- PostScript files, bitmap files and the clipboard ---- */
/* Writes the space as a one-page PostScript file. The list, closed by 0:
   FOrientation (F_LANDSCAPE or portrait), FTitle (empty: none), FPageSize
   ("A3", else A4), FFileName (the name without ".ps"; default "Corvane"),
   FBorder, FNoBorder. Error 16 when the file cannot be written; nothing is
   left at the name then. */
VESK_EXTERN_C VESK_API void FCreatePostscriptFile(void* net, void* space, ...);
/* Puts an enhanced metafile on the clipboard: of the drawn graphics of the
   space shown in window `number` (1..99), over their box with mode 0, over the
   space's world window otherwise (2051: with its background images first);
   or, with a list, of its objects (and their links' patterns) drawn in that
   space, over their box. Errors 911 and 1301. */
VESK_EXTERN_C VESK_API void FCopyToClipboard(int number, FObjectList* list, int mode);
/* Writes what the space's window shows as an 8-bit BMP file; error 1501 when
   the space has no window or the file cannot be written (nothing is left at
   the name then). */
VESK_EXTERN_C VESK_API void FCreateBmpFile(void* space, const FChar* fileName);
/* Writes what the space shows as a vector picture (.CVV): big-endian
   records of objects, lines, polygons, texts, circles and arcs with their
   attributes; 1501 when the file cannot be written. */
VESK_EXTERN_C VESK_API void FCreateCvvFile(void* space, const FChar* fileName);

/* ---- Exchange files ---- */
/* Receives each user record (kind U) of an exchange file: its fields after
   the first, and their number. */
typedef void (*FExchangeRecordProc)(const FChar** fields, int count);
/* Imports a delimited text file (UTF-16 with a byte-order mark, else 8-bit
   text), one record a line, fields split at the separator, a line cut at the
   comment character: nets (W), nodes (N), links (L), rerouters (R),
   relaters (T), models (M), properties (P), bounded ranges (B), discrete
   values (C), spaces (S) and user records (U, handed to the procedure when
   it is not null). Objects are found by name and made when missing. A
   record in error is reported under "FLoadExchangeFile (ligne n)" and
   dropped (2101 to 2106); the file goes on. Errors 2100 (no file) and 2107
   (null separator). */
VESK_EXTERN_C VESK_API void FLoadExchangeFile(const FChar* fileName, FChar separator, FChar comment,
                                              FExchangeRecordProc userRecord);

/* ---- Binary nets ---- */
/* Writes the net as a binary image (little-endian, reals in single
   precision): to the file, written aside and renamed (error 1501 when it
   cannot be written; the old file stays), or, when fileName is null, to a
   block of at least 20000 bytes returned to the caller (FFree). Options,
   closed by 0: FPropertyValues, FLabels (both sections when neither is
   given), FSpace and a space (its display settings). The block, else null. */
VESK_EXTERN_C VESK_API void* FSaveBinaryNet(void* net, const FChar* fileName, ...);
/* Rebuilds a net from a binary image. Options, closed by 0: FFileName and
   the file (required), FNet and a net to load into (default: a new net),
   FSpace and a space that takes the image's display settings; FTopology,
   FPropertyValues and FLabels are accepted. Groups, properties and pattern
   models are found by name. Error 16 when the file cannot be read, 1506 when
   the image is not valid. The net, or null. */
VESK_EXTERN_C VESK_API void* FLoadBinaryNet(int code, ...);

/* ---- Legends ----
   A legend switches a set of filter effects on and off; at most one legend is
   current (active) at a time. Lists take FObjectNumber, FObjectName and
   FNotes and end with 0. */
VESK_EXTERN_C VESK_API void* FCreateLegend(int code, ...);
/* Deletes the legend with its effects; the current legend leaves none current. */
VESK_EXTERN_C VESK_API void FDeleteLegend(void* legend);
VESK_EXTERN_C VESK_API void* FGetCurrentLegend(void);
/* Withdraws the current legend's effects and puts on the legend's (0: none). */
VESK_EXTERN_C VESK_API void FSetCurrentLegend(void* legend);
VESK_EXTERN_C VESK_API int FGetLegendAttribute(void* legend, int code, FEventParameter* value);
VESK_EXTERN_C VESK_API void FSetLegendAttribute(void* legend, ...);
/* Builds the space's legend in a child window of the space's window, each
   row's count appended when showCounts is not 0. Nothing for a space without
   a window. */
VESK_EXTERN_C VESK_API void FDisplayLegend(void* space, int showCounts);
VESK_EXTERN_C VESK_API void FHideLegend(void* space);
/* 1 when the space's legend has a window, else 0. */
VESK_EXTERN_C VESK_API int FIsLegendVisible(void* space);
/* Writes the legend to <name>.LEG in the engine file folder (options, closed
   by 0: FKeyType F_NAME or F_NUMBER; FCallerName, under which another caller
   appends to that file). The file is replaced only when the save succeeded. */
VESK_EXTERN_C VESK_API void FSaveLegend(void* legend, const FChar* name, ...);
/* Reads <name>.LEG (or .leg): one new legend per block, whose effects go to
   filter entries that exist already. The last legend created, 0 on failure
   (error 1506 with the file and line, 1501 for a missing file). */
VESK_EXTERN_C VESK_API void* FLoadLegend(const FChar* name);

#endif
