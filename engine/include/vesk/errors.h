/* Error codes the engine reports in FErrorCode, with the text that
   FGetErrorMessage gives for each. Texts are written exactly as the engine
   has always written them, odd spellings and spaces included. Code 99 has an
   empty text: its whole message travels as the function-name argument. Any
   code missing here reads "Unknown error number...". */
#ifndef VESK_ERRORS_H
#define VESK_ERRORS_H

/* X(name, code, text) */
// clang-format off
#define VESK_ERROR_CODES(X) \
    X(FERR_CGM_FILE_CANNOT_BE_OPENED, 1, "CGM file cannot be opened") \
    X(FERR_CGM_FILE_NOT_VALID, 2, "CGM file not valid") \
    X(FERR_FILE_ALREADY_EXISTS, 3, "file already exists") \
    X(FERR_EMPTY_LIST, 4, "empty list") \
    X(FERR_LINK_PORT_NUMBER, 5, "link port sequence number not valid") \
    X(FERR_POLE_PORT_NUMBER, 6, "pole port sequence number not valid") \
    X(FERR_LINK_POINT_NUMBER, 7, "link point sequence number not valid") \
    X(FERR_LABEL_PORT_NUMBER, 8, "label port sequence number not valid") \
    X(FERR_NO_SUCH_OBJECT, 9, "no such object") \
    X(FERR_NOT_OPEN, 10, "Vesk not open") \
    X(FERR_MOVE_MODE, 11, "move mode unknown") \
    X(FERR_PARAMETER_TYPE, 12, "parameter type unknown") \
    X(FERR_SYMBOL_PATH, 13, "Symbol path not valid") \
    X(FERR_FILE_NAME_NULL, 14, "File name not valid (NULL : reserved name) ") \
    X(FERR_FILE_NAME_EMPTY, 15, "File name not valid (empty string)") \
    X(FERR_CANNOT_OPEN_FILE, 16, "Unable to open file") \
    X(FERR_REFERENCED_OBJECT_NOT_SAVED, 97, "Referenced object not saved") \
    X(FERR_UNLOADED, 98, " unloaded") \
    X(FERR_MESSAGE, 99, "") \
    X(FERR_ALREADY_OPEN, 100, "Vesk already open") \
    X(FERR_CANNOT_OPEN_PARAMETER_FILE, 101, "Unable to open parameter file") \
    X(FERR_PARAMETER_FILE_NOT_VALID, 102, "Parameter file not valid") \
    X(FERR_NO_ACTIVE_NETWORK, 200, "no active network ") \
    X(FERR_NO_SUCH_NETWORK, 201, "no such network") \
    X(FERR_CLEAR_MODE, 202, "no such clear mode") \
    X(FERR_NO_SUCH_SUBNETWORK, 205, "no such subnetwork") \
    X(FERR_NETWORK_SPACE_NOT_ASSOCIATED, 206, "network and space not associated") \
    X(FERR_NETWORK_SPACE_ASSOCIATED, 207, "network and space already associated") \
    X(FERR_SUBNETWORK_SPACE_NOT_ASSOCIATED, 208, "subnetwork and space not associated") \
    X(FERR_SUBNETWORK_SPACE_ASSOCIATED, 209, "subnetwork and space already associated") \
    X(FERR_NOT_IN_PARENT_NETWORK, 210, "object does not belong to the subnetwork's parent network") \
    X(FERR_NOT_IN_SUBNETWORK, 211, "object does not belong to subnetwork") \
    X(FERR_ASSOCIATED_WITH_SUBNETWORK, 212, "object already associated with subnetwork") \
    X(FERR_SUBNETWORK_NOT_ASSOCIATED, 213, "subnetwork not associated with an object") \
    X(FERR_SUBNETWORK_COMPACTED, 214, "subnetwork already compacted") \
    X(FERR_SUBNETWORK_OBJECT_COMPACTED, 215, "unable to perform compaction (a subnetwork object is already compacted))") \
    X(FERR_SUBNETWORK_NOT_COMPACTED, 216, "subnetwork not compacted") \
    X(FERR_NO_SUCH_NETWORK_OR_SUBNETWORK, 217, "no such network or subnetwork") \
    X(FERR_ASSOCIATION_TYPE, 218, "type of object to be associated not valid") \
    X(FERR_ALREADY_IN_SUBNETWORK, 219, "object already belongs to subnetwork") \
    X(FERR_SUBNETWORK_COMPACTION_OVERLAP, 220, "insertion not possible: at a given level subnetworks compaction would be overlapped") \
    X(FERR_REFERENCE_LINK_NOT_IN_SUBNETWORK, 221, "reference link must belong to the subnetwork") \
    X(FERR_COMPACTION_OBJECT_INSERTION, 222, "compaction node or compaction link: insertion not possible") \
    X(FERR_MUTUAL_COMPACTION, 223, "mutual compaction: insertion not possible") \
    X(FERR_NO_SUCH_NODE, 301, "no such node") \
    X(FERR_ALIGNMENT_MODE, 302, "alignment mode unknown") \
    X(FERR_NODE_REPLOTTING_MODE, 303, "node replotting mode unknown") \
    X(FERR_SLAVE_HAS_MASTER, 304, "slave object already has a master") \
    X(FERR_NODE_ALREADY_COMPACTED, 305, "node already compacted") \
    X(FERR_NODES_TO_COMPACT_EQUAL, 306, "nodes to compact equal") \
    X(FERR_ONE_NODE_TO_COMPACT, 307, "only one node to compact") \
    X(FERR_COMPACTION_NODE_DELETION, 309, "compaction node: deletion not possible") \
    X(FERR_NOT_COMPACTION_NODE, 310, "node not a compaction node") \
    X(FERR_NO_SUCH_BOUND_OBJECT, 311, "no such bound object") \
    X(FERR_NO_SUCH_ASSOCIATION, 312, "no such association") \
    X(FERR_COMPACTION_NODE_NOT_DELETABLE, 313, "compaction node: deletion not possible") \
    X(FERR_LINK_ALREADY_COMPACTED, 314, "link already compacted") \
    X(FERR_NODE_COMPACTED, 315, "node compacted") \
    X(FERR_NODE_NOT_COMPACTED, 316, "node not compacted") \
    X(FERR_EXPANDING, 317, "expanding not possible") \
    X(FERR_COMPACTION_NODE_NOT_POSSIBLE, 318, "compaction node not possible") \
    X(FERR_ENDPOINT_NODES, 319, "endpoint nodes not valid") \
    X(FERR_NOT_NODE_ON_LINK, 320, "not a node on link") \
    X(FERR_NODE_NOT_ON_LINK, 321, "a node is not on the specified link") \
    X(FERR_NO_SUCH_LINK, 401, "no such link") \
    X(FERR_NODE_TO_SUPPRESS, 402, "node to be suppressed not valid") \
    X(FERR_NO_SUCH_ENDPOINT, 403, "no such endpoint") \
    X(FERR_PATTERN_MODEL_NOT_ASSIGNED, 404, "pattern model not assigned to link") \
    X(FERR_DIVERSION_MODE, 405, "diversion mode unknown") \
    X(FERR_NO_ENDPOINT, 408, "no endpoint specified") \
    X(FERR_ENDPOINT_CONNECTED, 409, "link endpoint already connected") \
    X(FERR_NO_SUCH_PATTERN_MODEL, 410, "no such pattern model") \
    X(FERR_NO_SUCH_REROUTER, 411, "no such rerouter") \
    X(FERR_PATTERN_MODEL_NUMBER, 412, "pattern model sequence number not valid") \
    X(FERR_SAME_LINK, 413, "link 1 and link 2 are the same link") \
    X(FERR_NODE_NOT_COMMON, 414, "node not common to links") \
    X(FERR_LINK_POINT_SEQUENCE, 415, "link point sequence number not valid") \
    X(FERR_NOT_LINK_GROUP, 416, "group specified not a link group") \
    X(FERR_COMPACTION_NODE_LINK, 417, "compaction node link") \
    X(FERR_NOT_COMPACTION_LINK, 418, "not a compaction link") \
    X(FERR_SINGLE_LINK_COMPACTION, 419, "cannot compact a single link") \
    X(FERR_NODES_IN_DIFFERENT_NETWORKS, 420, "cannot compact nodes belonging to different networks") \
    X(FERR_LINK_COMPACTED, 421, "link compacted") \
    X(FERR_LINK_NOT_COMPACTED, 422, "link not compacted") \
    X(FERR_COMPACTION_LINK, 423, "compaction link") \
    X(FERR_NO_SUCH_LINK_POINT, 424, "no such link point") \
    X(FERR_RATIO, 425, "ratio not valid") \
    X(FERR_SUBLINK, 426, "the link is a sublink") \
    X(FERR_NO_SUCH_FLAG_MODEL, 501, "no such flag model") \
    X(FERR_ENDPOINT_TYPE, 502, "endpoint type unknown") \
    X(FERR_NO_SUCH_FLAG, 503, "no such flag") \
    X(FERR_NO_SUCH_POLE, 504, "no such pole") \
    X(FERR_BINDING_MODE, 505, "binding mode unknown") \
    X(FERR_NO_BINDING_ENDPOINT, 506, "no endpoint specified") \
    X(FERR_NOT_NODE_OR_LINK_GROUP, 507, "group must be a node or link group") \
    X(FERR_NO_SUCH_DRAWING, 601, "no such drawing") \
    X(FERR_DRAWING_ITEM, 602, "drawing item not valid") \
    X(FERR_DRAWING_ITEM_NUMBER, 603, "drawing item sequence number not valid") \
    X(FERR_NO_OBJECT_1, 604, "no object 1") \
    X(FERR_NO_OBJECT_2, 605, "no object 2") \
    X(FERR_NO_PORT_ON_OBJECT_1, 606, "no port on object 1") \
    X(FERR_NO_PORT_ON_OBJECT_2, 607, "no port on object 2") \
    X(FERR_SAME_OBJECTS, 608, "same object specified for object 1 and object 2") \
    X(FERR_NO_SUCH_PROPERTY, 701, "no such property") \
    X(FERR_PROPERTY_TYPE_ATTRIBUTE, 702, "property data type incompatible with attribute setting") \
    X(FERR_NO_SUCH_PROPERTY_TYPE, 703, "no such property type") \
    X(FERR_BOUNDS, 704, "bounds not valid") \
    X(FERR_DISCRETE_FILTERS_EQUAL, 705, "discrete filters cannot be equal in value") \
    X(FERR_BOUNDED_FILTERS_OVERLAP, 706, "bounded filters cannot overlap") \
    X(FERR_NOT_DISCRETE_PROPERTY, 707, "not a discrete property") \
    X(FERR_DISCRETE_FILTER_NUMBER, 708, "discrete filter sequence number not valid") \
    X(FERR_NOT_BOUNDED_PROPERTY, 709, "not a bounded property") \
    X(FERR_BOUNDED_FILTER_NUMBER, 710, "bounded filter sequence number not valid") \
    X(FERR_NO_SUCH_LABEL, 711, "no such label") \
    X(FERR_NO_SUCH_PROPERTY_DATA_TYPE, 712, "no such property data type") \
    X(FERR_NO_SUCH_ATTRIBUTE_SETTING, 713, "no such attribute setting") \
    X(FERR_PROPERTY_DATA_TYPE, 714, "property data type incompatible with property type") \
    X(FERR_VALUE_NOT_ASSIGNED, 715, "value not assigned to property for this object") \
    X(FERR_NO_SUCH_LEGEND, 716, "no such legend") \
    X(FERR_LEGEND_ACTIVE, 717, "legend already active") \
    X(FERR_LEGEND_NOT_ACTIVE, 718, "legend already not active") \
    X(FERR_ATTRIBUTE_WITH_VALUES, 719, "invalid attribute if property has values or filters") \
    X(FERR_NO_SUCH_ATTRIBUTE, 801, "no such attribute") \
    X(FERR_OBJECT_GROUP_TYPE, 803, "object and group not of the same type") \
    X(FERR_PROPERTY_NOT_FOR_GROUP, 804, "property not created for this group") \
    X(FERR_NOT_IN_GROUP, 805, "no such object in this group") \
    X(FERR_NO_SUCH_OBJECT_OR_GROUP, 806, "no such object or no such group") \
    X(FERR_MEMBER_TYPE, 807, "object type not valid") \
    X(FERR_GROUP_ATTRIBUTE, 808, "attribute not valid for this type of group") \
    X(FERR_NO_SUCH_SPACE, 901, "no such space") \
    X(FERR_USER_COORDINATES, 902, "user coordinates not valid") \
    X(FERR_DEFAULT_SPACE, 903, "default space") \
    X(FERR_RESERVED_904, 904, "Unknown error number...") \
    X(FERR_ZOOM_COORDINATES, 905, "coordinates for zoom not valid") \
    X(FERR_ZOOM_MODE, 906, "zoom mode unknown") \
    X(FERR_ZOOM_IN, 907, "zoom in not defined") \
    X(FERR_DISPLAY_MODE, 908, "display mode unknown") \
    X(FERR_COMPACTION_DISPLAY_MODE, 910, "compaction display mode unknown") \
    X(FERR_WINDOW_NUMBER, 911, "window reference number not valid") \
    X(FERR_WINDOW_ASSOCIATED, 912, "window already associated with a space") \
    X(FERR_WINDOW_NOT_IN_SPACE, 913, "window does not belong to space") \
    X(FERR_SPACE_ZOOMED, 914, "space dimensions cannot be modified while it is zoomed") \
    X(FERR_MAXIMUM_ZOOM, 915, "maximum zoom bounds reached") \
    X(FERR_SPACE_HAS_WINDOW, 916, "space already associated with a window") \
    X(FERR_NO_SUCH_GROUP, 1001, "no such group") \
    X(FERR_DEFAULT_GROUP, 1002, "default group") \
    X(FERR_GROUP_TYPE, 1003, "group type not valid") \
    X(FERR_RESERVED_1101, 1101, "Unknown error number...") \
    X(FERR_GROUP_ATTRIBUTE_UNDEFINED, 1102, "attribute not defined for group") \
    X(FERR_FLAG_MODEL_ATTRIBUTE, 1103, "attribute not defined for flag model") \
    X(FERR_PATTERN_MODEL_ATTRIBUTE, 1104, "attribute not defined for pattern model") \
    X(FERR_DISCRETE_FILTER_ATTRIBUTE, 1105, "attribute not defined for discrete filter in legend specified") \
    X(FERR_BOUNDED_FILTER_ATTRIBUTE, 1106, "attribute not defined for bounded filter in legend specified") \
    X(FERR_FLAG_MODEL_NOT_ASSIGNED, 1107, "flag model not assigned to object") \
    X(FERR_MODEL_OBJECT_TYPE, 1108, "object type not valid") \
    X(FERR_ORIENTATION_MODE, 1109, "orientation mode unknown") \
    X(FERR_ZONE, 1110, "zone not valid") \
    X(FERR_NUMBER_OF_POINTS, 1111, "number of points not valid (must be greater than 2)") \
    X(FERR_PORT_OBJECT_TYPE, 1201, "object type not valid") \
    X(FERR_PORT_NUMBER_IN_USE, 1202, "reference number already in use for a port of the same type") \
    X(FERR_NO_SUCH_LINK_SEGMENT, 1203, "no such link segment") \
    X(FERR_POINT_NOT_ON_LINK, 1204, "point not on link") \
    X(FERR_NO_SUCH_POINT, 1205, "no such point") \
    X(FERR_DELETION, 1206, "deletion not possible") \
    X(FERR_POINT_MOVE_MODE, 1207, "move mode not valid") \
    X(FERR_POINT_NUMBER, 1208, "point sequence number not valid") \
    X(FERR_POINT_TYPE, 1209, "point type not valid") \
    X(FERR_POINT_TYPE_OBJECT, 1210, "point type not compatible with object type") \
    X(FERR_POSITION_ON_SEGMENT, 1211, "parameter FPositionOnSegment not appropriate for this object type") \
    X(FERR_NO_SUCH_LIST, 1301, "no such list") \
    X(FERR_POSITION, 1302, "position not valid") \
    X(FERR_NO_SUCH_RELATER, 1401, "no such relater") \
    X(FERR_IO, 1501, "I/O error") \
    X(FERR_NO_IDENTIFIER, 1502, "object without identifier") \
    X(FERR_NO_BOUNDARY, 1503, "drawing without boundary") \
    X(FERR_FILE_NAME_TOO_LONG, 1504, "filename string too long") \
    X(FERR_SAVE_FILES, 1506, "save file(s) not valid") \
    X(FERR_OBJECT_TYPE, 1601, "object type not valid") \
    X(FERR_UNKNOWN_WINDOW, 1701, "unknown window") \
    X(FERR_USER_COORDINATES_CHANGE, 1708, "user coordinates to be modified not valid") \
    X(FERR_PRIORITY, 1709, "forbidden priority") \
    X(FERR_NO_SUCH_EVENT, 1710, "no such event identifier") \
    X(FERR_EVENT_TYPE, 1711, "event type requested") \
    X(FERR_EVENT_RESERVED, 1712, "event constant reserved") \
    X(FERR_DRAWING_NOT_IN_SPACE, 1713, "drawing not in space") \
    X(FERR_NO_SUCH_COLOR, 1750, "no such color index") \
    X(FERR_NO_SUCH_TRUNK, 1801, "no such trunk") \
    X(FERR_NO_SUCH_RASTER_IMAGE, 1901, "no such raster image") \
    X(FERR_IMAGE_WINDOW_NUMBER, 1902, "window reference number not valid") \
    X(FERR_NO_SUCH_IMAGE_FILE, 1903, "no such image file") \
    X(FERR_IMAGE_MOVE_MODE, 1904, "move mode unknown") \
    X(FERR_IMAGE_DECODING, 1905, "image file decoding error") \
    X(FERR_IMAGE_FORMAT, 1906, "file format not supported") \
    X(FERR_RASTER_IMAGE_ATTRIBUTE, 1907, "attribute not defined for raster image") \
    X(FERR_IMAGE_WINDOW_NOT_IN_SPACE, 1908, "window not associated with space") \
    X(FERR_IMAGE_ZONE, 1909, "zone not valid") \
    X(FERR_NO_SUCH_VECTOR_IMAGE, 2001, "no such vector image") \
    X(FERR_VECTOR_IMAGE_ATTRIBUTE, 2002, "attribute not defined for vector image") \
    X(FERR_NO_SUCH_FILE, 2100, "no such file") \
    X(FERR_RECORD_TYPE, 2101, "record type not valid") \
    X(FERR_NUMBER_OF_RECORDS, 2102, "number of records no valid") \
    X(FERR_RECORD_NOT_DEFINED, 2103, "record not defined") \
    X(FERR_MODEL_TYPE, 2104, "model type not valid") \
    X(FERR_EXCHANGE_GROUP, 2105, "group not valid") \
    X(FERR_EXCHANGE_PROPERTY, 2106, "property not valid") \
    X(FERR_SEPARATOR, 2107, "separator not valid")
// clang-format on

#define VESK_ERROR_CODE_CONSTANT(name, code, text) name = code,
// Turns each row of the X-macro list into a named integer constant, so the numbers and their texts
// are kept in one table that other code can expand again with its own macro. Here the text is
// dropped: X(FERR_IO, 1501, "I/O error") becomes FERR_IO = 1501. Values are explicit and have
// gaps, such as 16 to 97, so row order doesn't affect them and they can't serve as array indexes.
// A repeated name fails to compile, but the enum accepts a repeated number. Texts aren't unique:
// 807, 1108, 1201 and 1601 share one, so only the number identifies an error.
enum FError { VESK_ERROR_CODES(VESK_ERROR_CODE_CONSTANT) };
#undef VESK_ERROR_CODE_CONSTANT

#endif
