/*
 * Turns a decoded attribute list into engine events, one per entry that lies in the announced
 * part, was accepted, has a value and does more than place the object. An event carries the
 * object, the extra parameter some actions take, the attribute code and the entry's first value.
 * Events are posted in list order.
 */
#include "store/attribute_event.h"

#include <algorithm>
#include <array>
#include <vector>

#include "store/event.h"

namespace vesk {
namespace {

constexpr int kLabelAction = 132;
constexpr int kPatternLinkAction = 134;
constexpr int kDrawingItemAction = 135;

// Ports, link points, positions and the display space: where the object is, not how it looks.
constexpr std::array kPlacingCodes = {1026, 1027, 1028, 1029, 1032, 1033,
                                      1040, 1041, 1051, 1140, 1167};

FEventParameter ValueOf(const AttrListValue& v) {
    switch (v.type) {
    case AttrValueType::Int:
        return EventInt(v.i);
    case AttrValueType::Unsigned:
        // The 32 bits are kept, so 4294967295 is posted as -1.
        return EventInt(static_cast<std::int32_t>(v.u));
    case AttrValueType::Double:
        return EventDouble(v.d);
    case AttrValueType::String:
        return EventString(v.s);
    case AttrValueType::Pointer:
        break;
    }
    return EventObject(const_cast<void*>(v.p));
}

} // namespace

void PostAttributeEvent(int code, Record* object, Record* second, int item, const AttrList& list,
                        AttributeEventPart part) {
    if (object == nullptr) return;
    Record* target = GetObjectNetForEvents(code == kPatternLinkAction ? second : object);
    bool inside = part.start == 0;
    for (const AttrEntry& e : list.entries) {
        // Markers are matched before the acceptance and value tests, so an entry without a value
        // can still open or close the part. With start 1100 and stop 1120, the list 1005, 1100,
        // 1110, 1120, 1130 announces 1110 alone.
        if (part.start != 0 && e.code == part.start) {
            inside = true;
            continue;
        }
        if (part.stop != 0 && e.code == part.stop) break;
        if (!inside || !e.accepted || e.count == 0) continue;
        if (std::ranges::find(kPlacingCodes, e.code) != kPlacingCodes.end()) continue;
        std::vector<FEventParameter> params{EventMarker(), EventObject(object)};
        if (code == kLabelAction || code == kPatternLinkAction)
            params.push_back(EventObject(second));
        if (code == kDrawingItemAction) params.push_back(EventInt(item));
        params.push_back(EventInt(e.code));
        params.push_back(ValueOf(e.values[0]));
        PostEngineEvent(target, code, params);
    }
}

} // namespace vesk
