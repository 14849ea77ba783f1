// The events a workspace raises towards its hosts. A host connects a sink
// and receives every event through one call naming it by DISPID, with its
// arguments in declaration order. For a question the result arrives holding
// the default; a host answers by changing it.
#pragma once

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk::cvo {

enum class EventAnswer { None, Bool, Handle, Name };

struct WorkspaceEventInfo {
    std::int32_t dispId;
    std::u16string_view name;
    int parameterCount;
    EventAnswer answer;
    bool defaultTrue;
};

enum class WorkspaceEvent : std::int32_t {
#define VESK_CVO_EVENT(id, Name, count, answer, yes) Name = id,
#include "cvo/workspace_events.def"
#undef VESK_CVO_EVENT
};

inline constexpr WorkspaceEventInfo kWorkspaceEvents[] = {
#define VESK_CVO_EVENT(id, Name, count, answer, yes)                                               \
    {id, u"" #Name, count, EventAnswer::answer, yes},
#include "cvo/workspace_events.def"
#undef VESK_CVO_EVENT
};

// The row of an event; nullptr for an unknown DISPID.
constexpr const WorkspaceEventInfo* FindWorkspaceEvent(std::int32_t dispId) {
    for (const WorkspaceEventInfo& e : kWorkspaceEvents)
        if (e.dispId == dispId) return &e;
    return nullptr;
}

// The default answer of a question (empty for a notification).
inline com::Variant DefaultAnswer(const WorkspaceEventInfo& e) {
    switch (e.answer) {
    case EventAnswer::Bool:
        return com::Variant::Boolean(e.defaultTrue);
    case EventAnswer::Handle:
        return com::Variant(std::int32_t{0});
    case EventAnswer::Name:
        return com::Variant(std::u16string());
    case EventAnswer::None:
        break;
    }
    return {};
}

struct ICvWorkspaceEvents : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvWorkspaceEvents");
    // Objects arrive as Dispatch variants, booleans as -1 or 0. The result
    // code is not examined; an exception is caught and traced, and the next
    // host is called all the same.
    virtual com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant> args,
                                com::Variant* result) = 0;
};

} // namespace vesk::cvo
