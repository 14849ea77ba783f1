/*
 * Sends workspace events to the advised sinks and folds their answers into one value. Deliver
 * starts from the event's default answer, presets it for each sink it calls and lets Replaces
 * decide whether the reply is kept, so a later accepted reply displaces an earlier one. Ask
 * narrows the value to a bool, while RefreshToolbars, SetStatus and FireOnTrace discard it. The
 * caller chooses through OnThrow what an exception from a sink does.
 */
#include "platform/text/utf.h"
#include "session/trace.h"
#include "workspace/cv_workspace.h"

#include <exception>
#include <vector>

namespace vesk::objectmodel {

namespace {

// Whether a host's answer takes the place of the result so far.
bool Replaces(const cvo::WorkspaceEventInfo& info, const com::Variant& answer,
              const com::Variant& byDefault) {
    // A Bool or Handle reply counts only when it differs from the default, so a sink that leaves
    // the preset alone cannot undo another's reply. With a default of true, the replies false and
    // then true give false. A Name counts whenever it is a string, even an empty one.
    switch (info.answer) {
    case cvo::EventAnswer::Bool:
    case cvo::EventAnswer::Handle:
        return !(answer == byDefault);
    case cvo::EventAnswer::Name:
        return answer.Type() == com::VarType::Bstr;
    case cvo::EventAnswer::None:
        break;
    }
    return false;
}

// Exception texts are cut like the automation layer cuts them.
std::u16string ExceptionText(const char* what) {
    std::u16string text = text::FromUtf8(what != nullptr ? what : "Unknown exception");
    if (text.size() > 100) text.resize(100);
    return text;
}

} // namespace

com::HResult CvWorkspace::Advise(com::Ptr<cvo::ICvWorkspaceEvents> sink, std::uint32_t* cookie) {
    return sinks_.Advise(std::move(sink), cookie);
}

com::HResult CvWorkspace::Unadvise(std::uint32_t cookie) {
    return sinks_.Unadvise(cookie);
}

com::HResult CvWorkspace::RefreshToolbars() {
    Deliver(cvo::WorkspaceEvent::OnRefreshToolbar, {});
    return com::S_OK;
}

com::HResult CvWorkspace::SetStatus(cvo::Text status) {
    Deliver(cvo::WorkspaceEvent::OnStatusChange, {com::Variant(status)});
    return com::S_OK;
}

com::Variant CvWorkspace::Deliver(cvo::WorkspaceEvent event,
                                  std::initializer_list<com::Variant> argList, OnThrow onThrow) {
    const auto id = static_cast<std::int32_t>(event);
    const cvo::WorkspaceEventInfo& info = *cvo::FindWorkspaceEvent(id);
    const com::Variant byDefault = cvo::DefaultAnswer(info);
    const std::vector<com::Variant> args(argList);
    com::Variant result = byDefault;
    bool stopped = false;
    // A host may drop its last reference to the workspace while it is called.
    struct Hold {
        // When the count is not above zero nothing is held, because an AddRef and Release pair
        // would bring it back to zero while the object is still in use.
        explicit Hold(CvWorkspace& w) : workspace(w), held(w.refs_ > 0) {
            if (held) workspace.AddRef();
        }
        ~Hold() {
            if (held) workspace.Release();
        }
        CvWorkspace& workspace;
        bool held;
    } hold(*this);
    sinks_.Fire([&](cvo::ICvWorkspaceEvents& sink) {
        // Returning does not end the walk over the sinks, so this flag makes the remaining calls
        // do nothing.
        if (stopped) return;
        com::Variant answer = byDefault;
        std::u16string failure;
        bool threw = false;
        try {
            sink.Invoke(id, args, &answer);
        } catch (const std::exception& e) {
            threw = true;
            failure = ExceptionText(e.what());
        } catch (...) {
            threw = true;
            failure = ExceptionText(nullptr);
        }
        if (!threw) {
            if (Replaces(info, answer, byDefault)) result = std::move(answer);
            return;
        }
        switch (onThrow) {
        case OnThrow::Answer:
            // A throw settles the question as true, even over a false that an earlier sink gave.
            result = com::Variant::Boolean(true);
            stopped = true;
            break;
        case OnThrow::Ignore:
            break;
        case OnThrow::Trace:
            Trace(kTraceCallFailure, std::u16string(info.name) + u" : " + failure);
            break;
        }
    });
    return result;
}

bool CvWorkspace::Ask(cvo::WorkspaceEvent event, std::initializer_list<com::Variant> args,
                      OnThrow onThrow) {
    const com::Variant answer = Deliver(event, args, onThrow);
    if (answer.Type() == com::VarType::Bool) return answer.IntegerValue() != 0;
    // A reply of another type is read through I2; one that cannot be converted yields the event's
    // default instead of plain false.
    com::Variant converted;
    if (com::Failed(com::ChangeType(answer, com::VarType::I2, converted)))
        return cvo::DefaultAnswer(*cvo::FindWorkspaceEvent(static_cast<std::int32_t>(event)))
                   .IntegerValue() != 0;
    return converted.IntegerValue() != 0;
}

void CvWorkspace::FireOnTrace(int level, std::u16string_view message) {
    // With traceLevel_ at 1, a message of level 2 stops here and one of level 1 goes out.
    if (level > traceLevel_) return;
    // Under OnThrow::Trace, a sink failing on OnTrace would cause a new trace, which can come back
    // here through the trace sink.
    Deliver(cvo::WorkspaceEvent::OnTrace,
            {com::Variant(std::int32_t{level}), com::Variant(message)}, OnThrow::Ignore);
}

} // namespace vesk::objectmodel
