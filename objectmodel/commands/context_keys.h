// The command context keys the event procedures fill and commands read.
#pragma once

#include <string_view>

namespace vesk::objectmodel::commands::keys {

// Names the context store entries that carry an event's circumstances to a command. A document
// command run for an event clears the context and fills the net, view, document name and document
// type keys before it executes.
inline constexpr std::u16string_view kX = u"CVG_X";
inline constexpr std::u16string_view kY = u"CVG_Y";
inline constexpr std::u16string_view kXScreen = u"CVG_XScreen";
inline constexpr std::u16string_view kYScreen = u"CVG_YScreen";
// Delegation from a legend entry finds its document through this key. The object commands need it
// together with kViewName: the net gives the document, the view gives the selection.
inline constexpr std::u16string_view kNetName = u"CVG_NetName";
inline constexpr std::u16string_view kViewName = u"CVG_ViewName";
inline constexpr std::u16string_view kDocumentName = u"CVG_DocumentName";
inline constexpr std::u16string_view kDocumentType = u"CVG_DocumentType";
inline constexpr std::u16string_view kTypeName = u"CVG_TypeName";
inline constexpr std::u16string_view kGroupName = u"CVG_GroupName";
inline constexpr std::u16string_view kObjectName = u"CVG_ObjectName";
inline constexpr std::u16string_view kLegendTypeName = u"CVG_LegendTypeName";
inline constexpr std::u16string_view kLegendGroupName = u"CVG_LegendGroupName";
inline constexpr std::u16string_view kLegendPropName = u"CVG_LegendPropName";
inline constexpr std::u16string_view kLegendPropFilterName = u"CVG_LegendPropFilterName";

} // namespace vesk::objectmodel::commands::keys
