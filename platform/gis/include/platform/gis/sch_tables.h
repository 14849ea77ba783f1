// The extension tables that hold what a vector format cannot: the classes' platform
// descriptions, subtypes and domains, the network, the maps with their layers, and the
// symbology. Their layout is versioned in sch_meta; docs/gis.md describes every column.
#pragma once

namespace vesk::gis::sch {

inline constexpr int kVersion = 1;

// name, value ("version" → kVersion)
inline constexpr const char* kMeta = "sch_meta";
// class_id, table_name, alias_name, model_name, feature_type, subtype_field
inline constexpr const char* kFeatureClass = "sch_feature_class";
// class_id, code, name
inline constexpr const char* kSubtype = "sch_subtype";
// class_id, field_name, alias_name, domain_name
inline constexpr const char* kField = "sch_field";
// domain_name, seq, code, name
inline constexpr const char* kCodedValue = "sch_coded_value";
// network_id, name
inline constexpr const char* kNetwork = "sch_network";
// network_id, eid, element_type, class_id, feature_oid, sub_id, x, y
inline constexpr const char* kNetElement = "sch_net_element";
// network_id, eid, from_eid, to_eid
inline constexpr const char* kNetEdge = "sch_net_edge";
// map_id, name, position
inline constexpr const char* kMap = "sch_map";
// layer_id, map_id, parent_layer_id, position, kind, name, class_id, visible, renderer_id
inline constexpr const char* kLayer = "sch_layer";
// renderer_id, kind, fields, delimiter, default_symbol_id, use_default, symbol_id
inline constexpr const char* kRenderer = "sch_renderer";
// renderer_id, seq, value, label, heading, symbol_id
inline constexpr const char* kRendererValue = "sch_renderer_value";
// renderer_id, seq, upper, label, symbol_id
inline constexpr const char* kClassBreak = "sch_class_break";
// symbol_id, kind, color, has_color, size, angle, x_offset, y_offset, font, code, style, length,
// width
inline constexpr const char* kSymbol = "sch_symbol";
// symbol_id, seq, layer_symbol_id
inline constexpr const char* kSymbolLayer = "sch_symbol_layer";

} // namespace vesk::gis::sch
