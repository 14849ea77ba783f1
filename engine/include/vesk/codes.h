/* Attribute codes and the named constants of the engine's C interface. */
#ifndef VESK_CODES_H
#define VESK_CODES_H

/* Every attribute code that has a keyword, in code order:
   X(keyword, code, form, effect)

   form: what follows the code in an attribute list (and how the call journal
   writes it):
     NONE          a marker, no value
     INT           int                  DOUBLE       double
     DOUBLE6       double, journaled with six decimals
     STRING        string, journaled in quotes
     TEXT          string, journaled without quotes
     OBJECT        object handle        CHAR         16-bit character (as int)
     HOST_WINDOW   unsigned int: a host window id
     OBJECT_LIST   FObjectList*
     DETECTABILITY, VISIBILITY, HIGHLIGHTING, SELECTABILITY, MOBILITY,
     RESIZING, COLOR_MODE, ARROW_MODE, RELATER_ARROW_MODE, ORIENTATION,
     DISPLAY_MODE, ZOOM_MODE, LABEL_DISPLAY_MODE, LABEL_PLACEMENT,
     LINK_DRAW_MODE, COMPACTION_DISPLAY_MODE, MOVE_MODE, TEXT_BK_COLOR
                   int, journaled by the name of its value
     POSITION_ON_LINK  int move mode, double
     CLOSED_ARC    seven doubles, int (F_PIE or chord)
     POINT         two doubles          CIRCLE       three doubles
     RECTANGLE     four doubles
     TEXT_ITEM     double, double, string
     SUBSYMBOL     string, four doubles
     LEGEND_SUB_EFFECT  object, string, string
     INT_DOUBLE    int, double          LINE_ATTRIBUTES  int, int, double
     FILL_ATTRIBUTES  int, int, int     WINDOW       four ints
     PORT_POINT    in FSetVeskDefault int, int, double, int; else two doubles
     LABEL_PORT    as PORT_POINT; one int in FCreateProperty and
                   FSetPropertyAttribute
     LINK_POINTS, POINTS  int count, pointer to count (x, y) double pairs
     GRAPHIC_EFFECT     for a direct property an int code; else nothing
     SUB_GRAPHIC_EFFECT string, string, then for a direct property an int
     DISCRETE_FILTER    string, one value of the property's value type
     BOUNDED_FILTER     string, two values of the property's value type

   effect: the value kind of the code as a graphic effect: INTEGER, REAL,
   CHARACTER, SYMBOL (a symbol name), PATTERN_MODEL, or NO_EFFECT.

   Codes 1000 to 1242 that are missing here have no keyword. */
#define VESK_ATTRIBUTE_CODES(X)                                                                    \
    X(FLineColor, 1000, INT, INTEGER)                                                              \
    X(FLineStyle, 1001, INT, INTEGER)                                                              \
    X(FLineWidth, 1002, DOUBLE, REAL)                                                              \
    X(FMarkerColor, 1003, INT, INTEGER)                                                            \
    X(FMarkerStyle, 1004, INT, INTEGER)                                                            \
    X(FMarkerSize, 1005, DOUBLE, REAL)                                                             \
    X(FFillColor, 1006, INT, INTEGER)                                                              \
    X(FFillStyle, 1007, INT, INTEGER)                                                              \
    X(FHatchIndex, 1008, INT, INTEGER)                                                             \
    X(FTextColor, 1009, INT, INTEGER)                                                              \
    X(FTextSize, 1010, DOUBLE, REAL)                                                               \
    X(FTextFont, 1011, INT, INTEGER)                                                               \
    X(FTextAngle, 1012, DOUBLE, REAL)                                                              \
    X(FTextPrecision, 1013, INT, INTEGER)                                                          \
    X(FCharExpansion, 1014, DOUBLE, REAL)                                                          \
    X(FTextAlignment, 1015, INT, INTEGER)                                                          \
    X(FCharSpacing, 1016, DOUBLE, REAL)                                                            \
    X(FTextPath, 1017, INT, INTEGER)                                                               \
    X(FRotation, 1018, DOUBLE, REAL)                                                               \
    X(FSymmetry, 1019, INT, INTEGER)                                                               \
    X(FXYScaling, 1020, DOUBLE, REAL)                                                              \
    X(FSymbol, 1021, STRING, SYMBOL)                                                               \
    X(FDetectability, 1022, DETECTABILITY, INTEGER)                                                \
    X(FVisibility, 1023, VISIBILITY, INTEGER)                                                      \
    X(FHighlighting, 1024, HIGHLIGHTING, INTEGER)                                                  \
    X(FPriority, 1025, INT, INTEGER)                                                               \
    X(FOriginPortNumber, 1026, INT, NO_EFFECT)                                                     \
    X(FExtremityPortNumber, 1027, INT, NO_EFFECT)                                                  \
    X(FLinkPoint, 1028, PORT_POINT, NO_EFFECT)                                                     \
    X(FLinkPointsArray, 1029, LINK_POINTS, NO_EFFECT)                                              \
    X(FPatternModel, 1030, OBJECT, PATTERN_MODEL)                                                  \
    X(FArrowMode, 1031, ARROW_MODE, INTEGER)                                                       \
    X(FSegmentVisibility, 1032, INT, NO_EFFECT)                                                    \
    X(FOrientation, 1033, ORIENTATION, NO_EFFECT)                                                  \
    X(FLinkAttributes, 1034, NONE, NO_EFFECT)                                                      \
    X(FLink1Attributes, 1035, NONE, NO_EFFECT)                                                     \
    X(FLink2Attributes, 1036, NONE, NO_EFFECT)                                                     \
    X(FNode, 1037, OBJECT, NO_EFFECT)                                                              \
    X(FPortNumber, 1038, INT, NO_EFFECT)                                                           \
    X(FPoint, 1039, POINT, NO_EFFECT)                                                              \
    X(FOriginNode, 1040, OBJECT, NO_EFFECT)                                                        \
    X(FExtremityNode, 1041, OBJECT, NO_EFFECT)                                                     \
    X(FDisplayMode, 1042, DISPLAY_MODE, NO_EFFECT)                                                 \
    X(FObjectsList, 1043, OBJECT_LIST, NO_EFFECT)                                                  \
    X(FZoomMode, 1044, ZOOM_MODE, NO_EFFECT)                                                       \
    X(FXYExpansion, 1045, POINT, NO_EFFECT)                                                        \
    X(FStatus, 1046, INT, NO_EFFECT)                                                               \
    X(FLabelDisplayMode, 1047, LABEL_DISPLAY_MODE, NO_EFFECT)                                      \
    X(FDisplayFlagModel, 1050, OBJECT, NO_EFFECT)                                                  \
    X(FXYPosition, 1051, POINT, NO_EFFECT)                                                         \
    X(FStringLength, 1052, INT, NO_EFFECT)                                                         \
    X(FDecimalPrecision, 1053, INT, NO_EFFECT)                                                     \
    X(FLabelPlacement, 1054, LABEL_PLACEMENT, NO_EFFECT)                                           \
    X(FGroup, 1055, OBJECT, NO_EFFECT)                                                             \
    X(FGraphicEffect, 1056, GRAPHIC_EFFECT, NO_EFFECT)                                             \
    X(FSubGraphicEffect, 1057, SUB_GRAPHIC_EFFECT, NO_EFFECT)                                      \
    X(FDiscreteFilter, 1058, DISCRETE_FILTER, NO_EFFECT)                                           \
    X(FBoundedFilter, 1059, BOUNDED_FILTER, NO_EFFECT)                                             \
    X(FLegendGraphicEffect, 1063, OBJECT, NO_EFFECT)                                               \
    X(FLegendSubGraphicEffect, 1064, LEGEND_SUB_EFFECT, NO_EFFECT)                                 \
    X(FSymbolScaling, 1066, DOUBLE, NO_EFFECT)                                                     \
    X(FLinkLabelDistance, 1067, DOUBLE, NO_EFFECT)                                                 \
    X(FRerouterPosition, 1069, DOUBLE, NO_EFFECT)                                                  \
    X(FRerouterLineAttributes, 1070, LINE_ATTRIBUTES, NO_EFFECT)                                   \
    X(FRerouterFillAttributes, 1071, FILL_ATTRIBUTES, NO_EFFECT)                                   \
    X(FSymbolClipping, 1072, INT, NO_EFFECT)                                                       \
    X(FErrorTesting, 1073, INT, NO_EFFECT)                                                         \
    X(FLogRecording, 1074, INT, NO_EFFECT)                                                         \
    X(FMetafilePath, 1075, STRING, NO_EFFECT)                                                      \
    X(FSymbolPath, 1076, STRING, NO_EFFECT)                                                        \
    X(FLinkDrawMode, 1080, LINK_DRAW_MODE, NO_EFFECT)                                              \
    X(FSegmentRelativeSpacing, 1081, INT_DOUBLE, NO_EFFECT)                                        \
    X(FAbsoluteSpacing, 1082, POINT, NO_EFFECT)                                                    \
    X(FSegmentAbsoluteSpacing, 1083, POINT, NO_EFFECT)                                             \
    X(FOrigin, 1084, NONE, NO_EFFECT)                                                              \
    X(FExtremity, 1085, NONE, NO_EFFECT)                                                           \
    X(FColorMode, 1086, COLOR_MODE, NO_EFFECT)                                                     \
    X(FObject, 1090, OBJECT, NO_EFFECT)                                                            \
    X(FPolarShift, 1091, POINT, NO_EFFECT)                                                         \
    X(FXYShift, 1092, POINT, NO_EFFECT)                                                            \
    X(FPositionOnSegment, 1093, DOUBLE, NO_EFFECT)                                                 \
    X(FXShift, 1096, DOUBLE, NO_EFFECT)                                                            \
    X(FYShift, 1097, DOUBLE, NO_EFFECT)                                                            \
    X(FDrawAtOrigin, 1098, DOUBLE6, NO_EFFECT)                                                     \
    X(FDrawAtExtremity, 1099, DOUBLE6, NO_EFFECT)                                                  \
    X(FPolyline, 1100, NONE, NO_EFFECT)                                                            \
    X(FPolymarker, 1101, NONE, NO_EFFECT)                                                          \
    X(FPolygon, 1102, NONE, NO_EFFECT)                                                             \
    X(FClosedCircleArc, 1104, CLOSED_ARC, NO_EFFECT)                                               \
    X(FLabelPort, 1106, LABEL_PORT, NO_EFFECT)                                                     \
    X(FLinkPort, 1107, PORT_POINT, NO_EFFECT)                                                      \
    X(FPolePort, 1108, PORT_POINT, NO_EFFECT)                                                      \
    X(FText, 1109, TEXT_ITEM, NO_EFFECT)                                                           \
    X(FPolygonBoundary, 1110, NONE, NO_EFFECT)                                                     \
    X(FCircleBoundary, 1111, CIRCLE, NO_EFFECT)                                                    \
    X(FSubsymbol, 1112, SUBSYMBOL, NO_EFFECT)                                                      \
    X(FItemBoundary, 1113, INT, NO_EFFECT)                                                         \
    X(FPointsArray, 1114, POINTS, NO_EFFECT)                                                       \
    X(FCircle, 1115, CIRCLE, NO_EFFECT)                                                            \
    X(FRectangle, 1116, RECTANGLE, NO_EFFECT)                                                      \
    X(FBoundNodes, 1117, NONE, NO_EFFECT)                                                          \
    X(FBoundDrawings, 1118, NONE, NO_EFFECT)                                                       \
    X(FConnectedRerouters, 1119, NONE, NO_EFFECT)                                                  \
    X(FConnectedRelaters, 1120, NONE, NO_EFFECT)                                                   \
    X(FConnectedNodes, 1121, NONE, NO_EFFECT)                                                      \
    X(FIncidentLinks, 1122, NONE, NO_EFFECT)                                                       \
    X(FCompactionDisplayMode, 1123, COMPACTION_DISPLAY_MODE, NO_EFFECT)                            \
    X(FSeparator, 1126, CHAR, CHARACTER)                                                           \
    X(FInterlineSpacing, 1127, DOUBLE6, REAL)                                                      \
    X(FTopology, 1128, NONE, NO_EFFECT)                                                            \
    X(FDependency, 1129, NONE, NO_EFFECT)                                                          \
    X(FPropertyValues, 1130, NONE, NO_EFFECT)                                                      \
    X(FProperties, 1131, NONE, NO_EFFECT)                                                          \
    X(FPatternModels, 1132, NONE, NO_EFFECT)                                                       \
    X(FFlagModels, 1133, NONE, NO_EFFECT)                                                          \
    X(FGroups, 1134, NONE, NO_EFFECT)                                                              \
    X(FKeyType, 1135, INT, NO_EFFECT)                                                              \
    X(FDrawings, 1136, NONE, NO_EFFECT)                                                            \
    X(FRerouters, 1137, NONE, NO_EFFECT)                                                           \
    X(FNet, 1138, OBJECT, NO_EFFECT)                                                               \
    X(FMoveMode, 1139, MOVE_MODE, NO_EFFECT)                                                       \
    X(FPositionOnLink, 1140, POSITION_ON_LINK, NO_EFFECT)                                          \
    X(FRelaterArrowMode, 1143, RELATER_ARROW_MODE, NO_EFFECT)                                      \
    X(FRelaterLineAttributes, 1144, LINE_ATTRIBUTES, NO_EFFECT)                                    \
    X(FRelaterFillAttributes, 1145, FILL_ATTRIBUTES, NO_EFFECT)                                    \
    X(FTitle, 1146, TEXT, NO_EFFECT)                                                               \
    X(FPageSize, 1147, TEXT, NO_EFFECT)                                                            \
    X(FFileName, 1148, STRING, NO_EFFECT)                                                          \
    X(FBorder, 1149, NONE, NO_EFFECT)                                                              \
    X(FNoBorder, 1150, NONE, NO_EFFECT)                                                            \
    X(FWindowNumber, 1151, INT, NO_EFFECT)                                                         \
    X(FColor, 1152, INT, NO_EFFECT)                                                                \
    X(FWidth, 1154, DOUBLE, NO_EFFECT)                                                             \
    X(FHeight, 1155, DOUBLE, NO_EFFECT)                                                            \
    X(FVeskWindow, 1156, WINDOW, NO_EFFECT)                                                        \
    X(FExternalWindow, 1157, HOST_WINDOW, NO_EFFECT)                                               \
    X(FWindowProjection, 1158, RECTANGLE, NO_EFFECT)                                               \
    X(FEffectiveDisplayArea, 1159, RECTANGLE, NO_EFFECT)                                           \
    X(FSpaceProjection, 1160, RECTANGLE, NO_EFFECT)                                                \
    X(FLabelScaling, 1161, DOUBLE, NO_EFFECT)                                                      \
    X(FXmax, 1162, DOUBLE, NO_EFFECT)                                                              \
    X(FXmin, 1163, DOUBLE, NO_EFFECT)                                                              \
    X(FYmax, 1164, DOUBLE, NO_EFFECT)                                                              \
    X(FYmin, 1165, DOUBLE, NO_EFFECT)                                                              \
    X(FBackgroundColor, 1166, INT, NO_EFFECT)                                                      \
    X(FDisplaySpace, 1167, OBJECT, NO_EFFECT)                                                      \
    X(FObjectNumber, 1170, INT, NO_EFFECT)                                                         \
    X(FObjectName, 1171, STRING, NO_EFFECT)                                                        \
    X(FSelectability, 1173, SELECTABILITY, INTEGER)                                                \
    X(FMobility, 1174, MOBILITY, INTEGER)                                                          \
    X(FResizing, 1175, RESIZING, INTEGER)                                                          \
    X(FDistanceBetweenLinks, 1176, DOUBLE, NO_EFFECT)                                              \
    X(FLinkPointShift, 1177, DOUBLE, NO_EFFECT)                                                    \
    X(FMouseButton, 1178, INT, NO_EFFECT)                                                          \
    X(FFlagModel, 1179, OBJECT, NO_EFFECT)                                                         \
    X(FSelectionMode, 1180, INT, NO_EFFECT)                                                        \
    X(FDrawing, 1181, OBJECT, NO_EFFECT)                                                           \
    X(FEventProcedureMouseButton, 1182, INT, NO_EFFECT)                                            \
    X(FVeskEventGeneration, 1183, INT, NO_EFFECT)                                                  \
    X(FVeskEventNumber, 1184, INT, NO_EFFECT)                                                      \
    X(FNotes, 1185, STRING, NO_EFFECT)                                                             \
    X(FFrameVisibility, 1186, INT, INTEGER)                                                        \
    X(FFrameFillColor, 1187, INT, INTEGER)                                                         \
    X(FFrameLineColor, 1188, INT, INTEGER)                                                         \
    X(FFrameFillStyle, 1189, INT, INTEGER)                                                         \
    X(FFrameLineStyle, 1190, INT, INTEGER)                                                         \
    X(FFrameLineWidth, 1191, DOUBLE, REAL)                                                         \
    X(FFrameHatchIndex, 1192, INT, INTEGER)                                                        \
    X(FXScaling, 1193, DOUBLE, REAL)                                                               \
    X(FYScaling, 1194, DOUBLE, REAL)                                                               \
    X(FRelativeSpacing, 1197, INT_DOUBLE, NO_EFFECT)                                               \
    X(FPatternWidthSpacing, 1204, POINT, NO_EFFECT)                                                \
    X(FParentWindow, 1225, HOST_WINDOW, NO_EFFECT)                                                 \
    X(FSpace, 1226, OBJECT, NO_EFFECT)                                                             \
    X(FLabelPositionOnLink, 1227, POSITION_ON_LINK, NO_EFFECT)                                     \
    X(FTextBkColor, 1232, TEXT_BK_COLOR, NO_EFFECT)                                                \
    X(FLegendVisibility, 1233, VISIBILITY, NO_EFFECT)                                              \
    X(FZoomRate, 1242, DOUBLE, NO_EFFECT)

#define VESK_ATTRIBUTE_CODE_CONSTANT(keyword, code, form, effect) keyword = code,
enum FAttributeCode { VESK_ATTRIBUTE_CODES(VESK_ATTRIBUTE_CODE_CONSTANT) };
#undef VESK_ATTRIBUTE_CODE_CONSTANT

/* Attribute codes span 1000 to 1242; 0 ends an attribute list. */
#define VESK_FIRST_ATTRIBUTE_CODE 1000
#define VESK_LAST_ATTRIBUTE_CODE 1242

/* Values of attribute codes and of typed arguments. */
enum FConstant {
    F_NO_REDRAW = 0, /* FDisplayMode: draw what changed */
    F_REDRAW = 1,    /* FDisplayMode: clear the space and draw it whole */
    F_PIE = 2035,
    F_HORIZONTAL = 2039,
    F_VERTICAL = 2040,
    F_PROPERTY_VALUE = 2037,
    F_FILTER_NAME = 2038,
    F_NO_ARROW = 2046,
    F_EXTREMITY = 2047,
    F_ORIGIN = 2048,
    F_ENDPOINTS = 2049,
    F_PORTRAIT = 2054,
    F_LANDSCAPE = 2055,
    F_STANDARD = 2056, /* FZoomMode, and the pole and flag move modes */
    F_NO_SCALE = 2057,
    F_DISCRETE = 2060,
    F_BOUNDED = 2061,
    F_TEXTUAL = 2063,
    F_DIRECT = 2064,
    F_BELOW = 2065,
    F_ABOVE = 2066,
    F_DISCONTINUOUS = 2070,
    F_ORIENTED = 2072,
    F_NOT_ORIENTED = 2073,
    F_SHORTEST = 2075,
    F_COMPACTED = 2080,
    F_NAME = 2082,   /* FKeyType: saved files name objects by name */
    F_NUMBER = 2083, /* FKeyType: by number */
    F_RELATIVE = 2084,
    F_ABSOLUTE = 2085,
    F_TRANSPARENT = -2,
    F_OPAQUE = -1
};

/* Kinds of the typed arguments of UJournal. */
enum FJournalKind {
    F_JOURNAL_END = 0,        /* ends the typed arguments */
    F_JOURNAL_INT = 1,        /* int */
    F_JOURNAL_DOUBLE = 2,     /* double */
    F_JOURNAL_STRING = 3,     /* const FChar*, or null */
    F_JOURNAL_OBJECT = 4,     /* object handle, or null */
    F_JOURNAL_CHAR = 5,       /* a 16-bit character, passed as int */
    F_JOURNAL_LIST = 7,       /* const FObjectList*, or null */
    F_JOURNAL_VALUE_TYPE = 9, /* int: 1 int, 2 double, 3 string; not written */
    F_JOURNAL_LONG = 10       /* int32_t */
};

/* Public object types, returned by FGetObjectType and accepted wherever an
   operation takes an object kind. */
enum FObjectType {
    F_FLAG_TYPE = 2000,
    F_FLAG_MODEL_TYPE = 2001,
    F_GROUP_TYPE = 2002,
    F_LEGEND_TYPE = 2003,
    F_LINK_TYPE = 2004,
    F_NET_TYPE = 2005,
    F_NODE_TYPE = 2006,
    F_PATTERN_MODEL_TYPE = 2007,
    F_DRAWING_TYPE = 2008,
    F_POLE_TYPE = 2009,
    F_PORT_TYPE = 2010,
    F_PROPERTY_TYPE = 2011,
    F_RASTER_IMAGE_TYPE = 2012,
    F_RELATER_TYPE = 2013,
    F_REROUTER_TYPE = 2014,
    F_SPACE_TYPE = 2015,
    F_SUBNET_TYPE = 2016,
    F_TRUNK_TYPE = 2017,
    F_VECTOR_IMAGE_TYPE = 2018
};

/* Bits of an object's state mask. */
enum FStateBit {
    F_STATE_SELECTABLE = 1,
    F_STATE_RESIZABLE = 2,
    F_STATE_MOVABLE = 4,
    F_STATE_BEING_DELETED = 8
};

/* Kinds of an engine action's parameters (FEventParameter.kind). */
enum FEventParameterKind {
    F_EVENT_NONE = -1, /* an output that found nothing */
    F_EVENT_INT = 1,
    F_EVENT_DOUBLE = 2,
    F_EVENT_STRING = 3,
    F_EVENT_OBJECT = 4,
    F_EVENT_CHAR = 5, /* a 16-bit value */
    F_EVENT_POINTER = 6,
    F_EVENT_LIST = 7,
    F_EVENT_MARKER = 8 /* no value */
};

/* Event kinds of FEventBlock.kind and of event-procedure masks. */
enum FEventKind {
    F_EVENT_WINDOW_CREATED = 1,
    F_EVENT_CLOSE_REQUESTED = 2,
    F_EVENT_MOVED_OR_SIZED = 4,
    F_EVENT_FOCUS_GAINED = 8,
    F_EVENT_FOCUS_LOST = 16,
    F_EVENT_SHOWN = 32,
    F_EVENT_HIDDEN = 64,
    F_EVENT_PAINTED = 128,
    F_EVENT_BUTTON_PRESSED = 256,
    F_EVENT_BUTTON_RELEASED = 512,
    F_EVENT_DOUBLE_CLICKED = 1024,
    F_EVENT_MOUSE_MOVED = 2048,
    F_EVENT_KEY_PRESSED = 4096,
    F_EVENT_KEY_RELEASED = 8192,
    F_EVENT_TIMER = 16384,
    F_EVENT_ENGINE_ACTION = 32768
};

/* The deletion notification: the deferred deletion of its object. */
#define F_EVENT_OBJECT_DELETED 8193

#endif
