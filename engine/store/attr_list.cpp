/*
 * Turns a run of attribute codes and their values, ended by code 0, into a list of typed entries.
 * The run comes from a va_list or an array of slots, and one shared loop decodes both. For each
 * code the loop finds its form, resolves the form to a layout under the caller's rules, then reads
 * as many values as the layout holds, each with its stated type. The layout alone says where the
 * next code begins, so a wrong one shifts everything read after it. Layouts also carry the formats
 * and value names used when entries are written out.
 */
#include "store/attr_list.h"

#include "vesk/codes.h"

#include <algorithm>

namespace vesk {
namespace {

using Type = AttrValueType;
using Format = AttrFormat;

// Names of mode values, as the journal writes them.
constexpr AttrNamedValue kDetectabilityValues[] = {{1, u"F_DETECTABLE"}, {0, u"F_UNDETECTABLE"}};
constexpr AttrNamedValue kVisibilityValues[] = {{1, u"F_VISIBLE"}, {0, u"F_INVISIBLE"}};
constexpr AttrNamedValue kHighlightingValues[] = {{1, u"F_HIGHLIGHTED"}, {0, u"F_NOT_HIGHLIGHTED"}};
constexpr AttrNamedValue kSelectabilityValues[] = {{1, u"F_SELECTABLE"}, {0, u"F_UNSELECTABLE"}};
constexpr AttrNamedValue kMobilityValues[] = {{1, u"F_MOVABLE"}, {0, u"F_UNMOVABLE"}};
constexpr AttrNamedValue kResizingValues[] = {{1, u"F_RESIZABLE"}, {0, u"F_UNRESIZABLE"}};
constexpr AttrNamedValue kColorModeValues[] = {{1, u"F_SLAVE"}, {0, u"F_NOT_SLAVE"}};
constexpr AttrNamedValue kArrowModeValues[] = {{F_NO_ARROW, u"F_NO_ARROW"},
                                               {F_EXTREMITY, u"F_EXTREMITY"},
                                               {F_ORIGIN, u"F_ORIGIN"},
                                               {F_ENDPOINTS, u"F_ENDPOINTS"}};
// Unlike the table above, this one has no entry for F_NO_ARROW.
constexpr AttrNamedValue kRelaterArrowModeValues[] = {
    {F_EXTREMITY, u"F_EXTREMITY"}, {F_ORIGIN, u"F_ORIGIN"}, {F_ENDPOINTS, u"F_ENDPOINTS"}};
// Two pairs share this table, so the four constants need distinct values; otherwise a number could
// not be tied to one name.
constexpr AttrNamedValue kOrientationValues[] = {{F_ORIENTED, u"F_ORIENTED"},
                                                 {F_NOT_ORIENTED, u"F_NOT_ORIENTED"},
                                                 {F_PORTRAIT, u"F_PORTRAIT"},
                                                 {F_LANDSCAPE, u"F_LANDSCAPE"}};
constexpr AttrNamedValue kDisplayModeValues[] = {{0, u"F_NO_REDRAW"}};
constexpr AttrNamedValue kZoomModeValues[] = {{F_NO_SCALE, u"F_NO_SCALE"}};
constexpr AttrNamedValue kLabelDisplayModeValues[] = {
    {0, u"F_DISABLED"}, {F_PROPERTY_VALUE, u"F_PROPERTY_VALUE"}, {F_FILTER_NAME, u"F_FILTER_NAME"}};
constexpr AttrNamedValue kLabelPlacementValues[] = {{F_BELOW, u"F_BELOW"}, {F_ABOVE, u"F_ABOVE"}};
constexpr AttrNamedValue kLinkDrawModeValues[] = {{F_DISCONTINUOUS, u"F_DISCONTINUOUS"}};
constexpr AttrNamedValue kCompactionDisplayModeValues[] = {{F_COMPACTED, u"F_COMPACTED"}};
constexpr AttrNamedValue kMoveModeValues[] = {{F_RELATIVE, u"F_RELATIVE"},
                                              {F_ABSOLUTE, u"F_ABSOLUTE"}};
constexpr AttrNamedValue kArcClosureValues[] = {{F_PIE, u"F_PIE"}};
constexpr AttrNamedValue kTextBkColorValues[] = {{F_TRANSPARENT, u"F_TRANSPARENT"},
                                                 {F_OPAQUE, u"F_OPAQUE"}};

constexpr std::u16string_view kUnknown = u"UNKNOWN";

constexpr AttrNames kDetectability{kDetectabilityValues, kUnknown};
constexpr AttrNames kVisibility{kVisibilityValues, kUnknown};
constexpr AttrNames kHighlighting{kHighlightingValues, kUnknown};
constexpr AttrNames kSelectability{kSelectabilityValues, kUnknown};
constexpr AttrNames kMobility{kMobilityValues, kUnknown};
constexpr AttrNames kResizing{kResizingValues, kUnknown};
constexpr AttrNames kColorMode{kColorModeValues, kUnknown};
constexpr AttrNames kArrowMode{kArrowModeValues, {}};
constexpr AttrNames kRelaterArrowMode{kRelaterArrowModeValues, {}};
constexpr AttrNames kOrientation{kOrientationValues, kUnknown};
// Only 0 is listed in the table, and F_REDRAW is the text for other values. The zoom, link
// drawing, compaction and arc closure modes are built the same way: one listed value and a name
// for the rest.
constexpr AttrNames kDisplayMode{kDisplayModeValues, u"F_REDRAW"};
constexpr AttrNames kZoomMode{kZoomModeValues, u"F_STANDARD"};
constexpr AttrNames kLabelDisplayMode{kLabelDisplayModeValues, kUnknown};
constexpr AttrNames kLabelPlacement{kLabelPlacementValues, kUnknown};
constexpr AttrNames kLinkDrawMode{kLinkDrawModeValues, u"F_CONTINUOUS"};
constexpr AttrNames kCompactionDisplayMode{kCompactionDisplayModeValues, u"F_EXPANDED"};
constexpr AttrNames kMoveMode{kMoveModeValues, kUnknown};
constexpr AttrNames kArcClosure{kArcClosureValues, u"F_CHORD"};
constexpr AttrNames kTextBkColor{kTextBkColorValues, {}, true};

constexpr AttrValueShape I{Type::Int, Format::Decimal};
constexpr AttrValueShape D{Type::Double, Format::Fixed2};
constexpr AttrValueShape D6{Type::Double, Format::Fixed6};
constexpr AttrValueShape S{Type::String, Format::Quoted};
constexpr AttrValueShape T{Type::String, Format::Plain};
constexpr AttrValueShape O{Type::Pointer, Format::Object};
constexpr AttrValueShape C{Type::Int, Format::Character};
constexpr AttrValueShape U{Type::Unsigned, Format::Unsigned};
constexpr AttrValueShape L{Type::Pointer, Format::ObjectList};

// Keeps the address of names, so the argument must have static storage, as the constants above do.
// The value itself is read as a plain int.
constexpr AttrValueShape Named(const AttrNames& names) {
    return {Type::Int, Format::Named, &names};
}

// Appends the shapes in order and counts them, so Layout({D, D, S}) holds three values. The order
// is the order in which callers pass them. The results are constexpr, so more shapes than the
// array can hold stops the build instead of writing past its end.
constexpr AttrLayout Layout(std::initializer_list<AttrValueShape> shapes) {
    AttrLayout layout{};
    for (const AttrValueShape& shape : shapes)
        layout.values[layout.count++] = shape;
    return layout;
}

// Reads no values. It serves codes that stand alone, and also codes that were not accepted, so
// that an entry's layout pointer is never left null by Decode.
constexpr AttrLayout kNone = Layout({});
constexpr AttrLayout kInt = Layout({I});
constexpr AttrLayout kDouble = Layout({D});
constexpr AttrLayout kDouble6 = Layout({D6});
constexpr AttrLayout kString = Layout({S});
constexpr AttrLayout kText = Layout({T});
constexpr AttrLayout kObject = Layout({O});
constexpr AttrLayout kChar = Layout({C});
constexpr AttrLayout kHostWindow = Layout({U});
constexpr AttrLayout kObjectList = Layout({L});
constexpr AttrLayout kDetectabilityLayout = Layout({Named(kDetectability)});
constexpr AttrLayout kVisibilityLayout = Layout({Named(kVisibility)});
constexpr AttrLayout kHighlightingLayout = Layout({Named(kHighlighting)});
constexpr AttrLayout kSelectabilityLayout = Layout({Named(kSelectability)});
constexpr AttrLayout kMobilityLayout = Layout({Named(kMobility)});
constexpr AttrLayout kResizingLayout = Layout({Named(kResizing)});
constexpr AttrLayout kColorModeLayout = Layout({Named(kColorMode)});
constexpr AttrLayout kArrowModeLayout = Layout({Named(kArrowMode)});
constexpr AttrLayout kRelaterArrowModeLayout = Layout({Named(kRelaterArrowMode)});
constexpr AttrLayout kOrientationLayout = Layout({Named(kOrientation)});
constexpr AttrLayout kDisplayModeLayout = Layout({Named(kDisplayMode)});
constexpr AttrLayout kZoomModeLayout = Layout({Named(kZoomMode)});
constexpr AttrLayout kLabelDisplayModeLayout = Layout({Named(kLabelDisplayMode)});
constexpr AttrLayout kLabelPlacementLayout = Layout({Named(kLabelPlacement)});
constexpr AttrLayout kLinkDrawModeLayout = Layout({Named(kLinkDrawMode)});
constexpr AttrLayout kCompactionDisplayModeLayout = Layout({Named(kCompactionDisplayMode)});
constexpr AttrLayout kMoveModeLayout = Layout({Named(kMoveMode)});
constexpr AttrLayout kTextBkColorLayout = Layout({Named(kTextBkColor)});
constexpr AttrLayout kPositionOnLink = Layout({Named(kMoveMode), D});
// Same seven doubles as kArc, followed by the closure mode. Using one for the other would leave an
// int unread or take the next code as a closure.
constexpr AttrLayout kClosedArc = Layout({D, D, D, D, D, D, D, Named(kArcClosure)});
constexpr AttrLayout kArc = Layout({D, D, D, D, D, D, D});
constexpr AttrLayout kPoint = Layout({D, D});
constexpr AttrLayout kCircle = Layout({D, D, D});
constexpr AttrLayout kRectangle = Layout({D, D, D, D});
constexpr AttrLayout kTextItem = Layout({D, D, S});
constexpr AttrLayout kSubsymbol = Layout({S, D, D, D, D});
constexpr AttrLayout kLegendSubEffect = Layout({O, S, S});
constexpr AttrLayout kIntDouble = Layout({I, D});
constexpr AttrLayout kLineAttributes = Layout({I, I, D});
constexpr AttrLayout kFillAttributes = Layout({I, I, I});
constexpr AttrLayout kWindow = Layout({I, I, I, I});
constexpr AttrLayout kPortMarker = Layout({I, I, D, I});
// Only the count and the pointer are taken from the arguments; the points stay in the caller's
// memory and must remain valid for as long as the entry is used. The same holds for strings and
// other pointers.
constexpr AttrLayout kLinkPoints =
    Layout({{Type::Int, Format::Count}, {Type::Pointer, Format::LinkPointPairs}});
constexpr AttrLayout kPoints = Layout({I, {Type::Pointer, Format::PointPairs}});
constexpr AttrLayout kSubGraphicEffect = Layout({S, S});
constexpr AttrLayout kDirectSubGraphicEffect = Layout({S, S, I});
// Just the leading string of the filter layouts below, for filters whose value type isn't 1, 2 or
// 3.
constexpr AttrLayout kFilterName = Layout({S});
constexpr AttrLayout kDiscreteInt = Layout({S, I});
constexpr AttrLayout kDiscreteDouble = Layout({S, D});
constexpr AttrLayout kDiscreteString = Layout({S, S});
// Bounded filters take two values after the string, where the discrete ones above take one.
constexpr AttrLayout kBoundedInt = Layout({S, I, I});
constexpr AttrLayout kBoundedDouble = Layout({S, D, D});
constexpr AttrLayout kBoundedString = Layout({S, S, S});

// Picks the layout whose values match the property's type: 1 for int, 2 for double, 3 for string.
// A bounded filter with type 2 thus reads a string and two doubles.
const AttrLayout& ByValueType(int valueType, const AttrLayout& ofInt, const AttrLayout& ofDouble,
                              const AttrLayout& ofString) {
    switch (valueType) {
    case 1:
        return ofInt;
    case 2:
        return ofDouble;
    case 3:
        return ofString;
    // Without a known value type only the string is read, and the word after it counts as the next
    // code.
    default:
        return kFilterName;
    }
}

// Returns the form to decode a code with, or null when the rules don't accept it.
const AttrForm* AcceptedForm(int code, const AttrDecodeRules& rules) {
    if (const AttrCodeInfo* info = FindAttributeCode(code)) {
        // A null set accepts every code of the common table. A code the set refuses isn't rejected
        // yet: it may still be found among the extra codes below.
        if (rules.accepted == nullptr || rules.accepted->test(code - kFirstAttrCode))
            return &info->form;
    }
    // The binary search needs rules.extra sorted by code. It returns the first code not less than
    // the one sought, so equality must still be checked.
    const auto it = std::ranges::lower_bound(rules.extra, code, {}, &AttrExtraCode::code);
    return it != rules.extra.end() && it->code == code ? &it->form : nullptr;
}

// Values read from a va_list, each with the C type it was passed as.
class ArgSource {
  public:
    // Reads from its own copy, which leaves the caller's va_list where it was. The copy needs the
    // matching va_end in the destructor; the caller still ends its own.
    explicit ArgSource(va_list args) { va_copy(args_, args); }
    ~ArgSource() { va_end(args_); }
    ArgSource(const ArgSource&) = delete;
    ArgSource& operator=(const ArgSource&) = delete;

    int Code() { return va_arg(args_, int); }
    // value.type must be set before the call, since it chooses the va_arg type. That type must
    // match what the caller passed after default promotions, or the behaviour is undefined: a
    // character arrives as int, a float as double.
    void Read(AttrListValue& value) {
        switch (value.type) {
        case Type::Int:
            value.i = va_arg(args_, int);
            break;
        case Type::Unsigned:
            value.u = va_arg(args_, unsigned int);
            break;
        case Type::Double:
            value.d = va_arg(args_, double);
            break;
        case Type::String:
            value.s = va_arg(args_, const char16_t*);
            break;
        case Type::Pointer:
            value.p = va_arg(args_, const void*);
            break;
        }
    }

  private:
    va_list args_;
};

// Values read from an array of 8-byte slots.
class SlotSource {
  public:
    // Codes and values take one slot each, and nothing here knows the array's length. Reading
    // stops only through the rules of Decode: a code 0, a refused code that ends the list, or the
    // entry limit.
    explicit SlotSource(const FAttrSlot* slots) : next_(slots) {}

    int Code() { return (next_++)->i; }
    void Read(AttrListValue& value) {
        // Steps past the slot whatever its type, so the next read starts at the following one.
        const FAttrSlot& slot = *next_++;
        switch (value.type) {
        case Type::Int:
            value.i = slot.i;
            break;
        case Type::Unsigned:
            // The slot's signed number is converted modulo 2^32, so -1 becomes 4294967295.
            value.u = static_cast<std::uint32_t>(slot.i);
            break;
        case Type::Double:
            value.d = slot.d;
            break;
        case Type::String:
            value.s = slot.s;
            break;
        case Type::Pointer:
            value.p = slot.p;
            break;
        }
    }

  private:
    const FAttrSlot* next_;
};

// A new entry with every member as value-initialized, written member by member: decoding
// makes one per code of every call, and a fill of the whole entry compiles to a string store
// that costs more than all of these stores.
AttrEntry& AppendBlankEntry(AttrList& list) {
    // This leaves the members unset, so each must be written below; a member added to AttrEntry
    // needs its own store here.
    AttrEntry& entry = list.entries.emplace_back_for_overwrite();
    entry.code = 0;
    entry.accepted = false;
    entry.layout = nullptr;
    entry.count = 0;
    for (AttrListValue& value : entry.values) {
        value.type = AttrValueType{};
        value.p = nullptr; // the widest member: the whole value reads as zero
    }
    return entry;
}

// The first code comes in already read, because a variadic function may hold it as a named
// parameter. If it is 0 the result is empty and the source is never touched. The run INT code, 3,
// POINT code, 1.5, 2.5, 0 gives two entries with counts 1 and 2.
template <class Source> AttrList Decode(int code, Source& source, const AttrDecodeRules& rules) {
    AttrList list;
    // Most lists hold a few codes: one allocation instead of one per doubling.
    while (code != 0) {
        AttrEntry& entry = AppendBlankEntry(list);
        entry.code = code;
        const AttrForm* form = AcceptedForm(code, rules);
        // A refused code still gets an entry, with accepted false and no values, so the caller can
        // see which code it was.
        if (form == nullptr) {
            entry.accepted = false;
            entry.layout = &kNone;
            // How many values follow a refused code isn't known. Under EndList decoding stops
            // here, with truncated left false; otherwise the next word is read as a code, as if
            // this one had no values.
            if (rules.unknown == AttrUnknownCode::EndList) break;
        } else {
            entry.accepted = true;
            // The entry keeps this address after the call, which works because ResolveAttrLayout
            // returns only constants with static storage.
            entry.layout = &ResolveAttrLayout(*form, rules);
            entry.count = entry.layout->count;
            for (int i = 0; i < entry.count; ++i) {
                // Set before Read, which switches on it to decide what to take from the source.
                entry.values[i].type = entry.layout->values[i].type;
                source.Read(entry.values[i]);
            }
        }
        // The word after the last entry allowed may lie past the caller's block: not read.
        if (list.entries.size() == kMaxAttrEntries) {
            // Set as soon as the list is full, even if the unread word would have been the closing
            // 0: exactly kMaxAttrEntries codes are also reported as truncated. Refused codes count
            // towards the limit.
            list.truncated = true;
            break;
        }
        code = source.Code();
    }
    return list;
}

} // namespace

// Bit 0 stands for kFirstAttrCode, the same offset AcceptedForm tests with. Codes outside the
// range are dropped silently, since std::bitset would throw on them; duplicates set the same bit
// again.
AttrCodeSet MakeAttrCodeSet(std::initializer_list<int> codes) {
    AttrCodeSet set;
    for (int code : codes)
        if (code >= kFirstAttrCode && code <= kLastAttrCode) set.set(code - kFirstAttrCode);
    return set;
}

// Matches the function name exactly, and every other name gets Default. The context changes the
// layout only for TEXT_ITEM, PORT_POINT and LABEL_PORT in ResolveAttrLayout.
AttrContext AttrContextOf(std::u16string_view functionName) {
    if (functionName == u"FSetVeskDefault") return AttrContext::EngineDefaults;
    if (functionName == u"FCreateProperty" || functionName == u"FSetPropertyAttribute")
        return AttrContext::PropertyAttributes;
    if (functionName == u"FSetPatternModelAttribute") return AttrContext::PatternModel;
    return AttrContext::Default;
}

// Seven forms depend on the rules: TEXT_ITEM, PORT_POINT, LABEL_PORT, the two graphic effects and
// the two filters. The others have one fixed layout. A caller must decode with the rules of the
// function that received the list, or the values of those seven are counted wrongly.
const AttrLayout& ResolveAttrLayout(AttrForm form, const AttrDecodeRules& rules) {
    switch (form) {
    case AttrForm::NONE:
        return kNone;
    case AttrForm::INT:
        return kInt;
    case AttrForm::DOUBLE:
        return kDouble;
    case AttrForm::DOUBLE6:
        return kDouble6;
    case AttrForm::STRING:
        return kString;
    case AttrForm::TEXT:
        return kText;
    case AttrForm::OBJECT:
        return kObject;
    case AttrForm::CHAR:
        return kChar;
    case AttrForm::HOST_WINDOW:
        return kHostWindow;
    case AttrForm::OBJECT_LIST:
        return kObjectList;
    case AttrForm::DETECTABILITY:
        return kDetectabilityLayout;
    case AttrForm::VISIBILITY:
        return kVisibilityLayout;
    case AttrForm::HIGHLIGHTING:
        return kHighlightingLayout;
    case AttrForm::SELECTABILITY:
        return kSelectabilityLayout;
    case AttrForm::MOBILITY:
        return kMobilityLayout;
    case AttrForm::RESIZING:
        return kResizingLayout;
    case AttrForm::COLOR_MODE:
        return kColorModeLayout;
    case AttrForm::ARROW_MODE:
        return kArrowModeLayout;
    case AttrForm::RELATER_ARROW_MODE:
        return kRelaterArrowModeLayout;
    case AttrForm::ORIENTATION:
        return kOrientationLayout;
    case AttrForm::DISPLAY_MODE:
        return kDisplayModeLayout;
    case AttrForm::ZOOM_MODE:
        return kZoomModeLayout;
    case AttrForm::LABEL_DISPLAY_MODE:
        return kLabelDisplayModeLayout;
    case AttrForm::LABEL_PLACEMENT:
        return kLabelPlacementLayout;
    case AttrForm::LINK_DRAW_MODE:
        return kLinkDrawModeLayout;
    case AttrForm::COMPACTION_DISPLAY_MODE:
        return kCompactionDisplayModeLayout;
    case AttrForm::MOVE_MODE:
        return kMoveModeLayout;
    case AttrForm::TEXT_BK_COLOR:
        return kTextBkColorLayout;
    case AttrForm::POSITION_ON_LINK:
        return kPositionOnLink;
    case AttrForm::CLOSED_ARC:
        return kClosedArc;
    case AttrForm::ARC:
        return kArc;
    case AttrForm::POINT:
        return kPoint;
    case AttrForm::CIRCLE:
        return kCircle;
    case AttrForm::RECTANGLE:
        return kRectangle;
    // A pattern model passes only a string here, while other contexts pass two doubles before it.
    case AttrForm::TEXT_ITEM:
        return rules.context == AttrContext::PatternModel ? kText : kTextItem;
    case AttrForm::SUBSYMBOL:
        return kSubsymbol;
    case AttrForm::LEGEND_SUB_EFFECT:
        return kLegendSubEffect;
    case AttrForm::INT_DOUBLE:
        return kIntDouble;
    case AttrForm::LINE_ATTRIBUTES:
        return kLineAttributes;
    case AttrForm::FILL_ATTRIBUTES:
        return kFillAttributes;
    case AttrForm::WINDOW:
        return kWindow;
    // As an engine default this takes four values, int, int, double, int; elsewhere it takes two
    // doubles.
    case AttrForm::PORT_POINT:
        return rules.context == AttrContext::EngineDefaults ? kPortMarker : kPoint;
    // One form with three layouts: four values as an engine default, a single int as a property
    // attribute, and two doubles otherwise.
    case AttrForm::LABEL_PORT:
        switch (rules.context) {
        case AttrContext::EngineDefaults:
            return kPortMarker;
        case AttrContext::PropertyAttributes:
            return kInt;
        case AttrContext::Default:
        case AttrContext::PatternModel:
            return kPoint;
        }
        return kPoint;
    case AttrForm::LINK_POINTS:
        return kLinkPoints;
    case AttrForm::POINTS:
        return kPoints;
    // Only a direct property passes an int after this code. Otherwise nothing is read, and the
    // next word is already the next code.
    case AttrForm::GRAPHIC_EFFECT:
        return rules.directProperty ? kInt : kNone;
    // The two strings are read either way; a direct property adds an int after them.
    case AttrForm::SUB_GRAPHIC_EFFECT:
        return rules.directProperty ? kDirectSubGraphicEffect : kSubGraphicEffect;
    case AttrForm::DISCRETE_FILTER:
        return ByValueType(rules.valueType, kDiscreteInt, kDiscreteDouble, kDiscreteString);
    case AttrForm::BOUNDED_FILTER:
        return ByValueType(rules.valueType, kBoundedInt, kBoundedDouble, kBoundedString);
    }
    // Reached only by a form value outside the cases above; it reads no values.
    return kNone;
}

// For callers whose first code is a named parameter: args must stand at the first value of that
// code, not at the code itself.
AttrList DecodeAttrList(int firstCode, va_list args, const AttrDecodeRules& rules) {
    ArgSource source(args);
    return Decode(firstCode, source, rules);
}

// For callers whose first code is itself in the va_list; it is taken from there before decoding
// starts.
AttrList DecodeAttrListArgs(va_list args, const AttrDecodeRules& rules) {
    ArgSource source(args);
    const int first = source.Code();
    return Decode(first, source, rules);
}

AttrList DecodeAttrSlots(const FAttrSlot* slots, const AttrDecodeRules& rules) {
    // Checked before the source is used, since reading the first code dereferences the pointer.
    // Null gives the same empty list as an array that starts with code 0.
    if (slots == nullptr) return {};
    SlotSource source(slots);
    const int first = source.Code();
    return Decode(first, source, rules);
}

} // namespace vesk
