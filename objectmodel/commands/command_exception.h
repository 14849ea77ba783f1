// What a command throws when it cannot run at all; the entry points that run
// commands for hosts and views catch it and trace it.
#pragma once

#include "platform/text/utf.h"
#include "session/trace.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

class CommandException : public std::runtime_error {
  public:
    explicit CommandException(const std::string& what = {}) : std::runtime_error(what) {}
};

// Runs the call; whatever it throws is traced with the context text at the
// failed-call level and goes no further. True when nothing was thrown.
template <typename Call> bool RunGuarded(std::u16string_view context, Call&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Trace(kTraceCallFailure,
              std::u16string(context) + u" : " + text::FromUtf8(e.what()).substr(0, 100));
    } catch (...) {
        Trace(kTraceCallFailure, std::u16string(context) + u" : ");
    }
    return false;
}

} // namespace vesk::objectmodel::commands
