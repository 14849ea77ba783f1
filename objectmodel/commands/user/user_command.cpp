/*
 * Calls a function of a plug-in library, as named by a command text that also carries a
 * comma-separated argument list. Execute finds library and function, resolves the argument names
 * from the last event or the command context, and passes the values both as one joined string and
 * as an array of pointers. ExecuteEvent stores the event's details first, and they stay set for
 * later calls.
 */
#include "commands/user/user_command.h"

#include "commands/layout/parameters.h"
#include "commands/user/user_libraries.h"
#include "platform/text/utf.h"
#include "session/trace.h"

#include <exception>
#include <string>

namespace vesk::objectmodel::commands {

bool UserCommand::Initialize(std::u16string_view parameters) {
    const StringList parts = SplitFields(parameters);
    if (parts.size() >= 2) {
        library_ = parts[0];
        function_ = parts[1];
    } else {
        library_ = u"UNDEFINED_LIBRARY_NAME";
        function_ = u"UNDEFINED_FUNCTION_NAME";
    }
    // Arguments are kept only when there are exactly three fields. They stay one text here, such
    // as "a,b", and are split at the commas when the values are needed.
    arguments_ = parts.size() == 3 ? parts[2] : std::u16string();
    return true;
}

std::u16string UserCommand::GetCommandText() const {
    std::u16string text = CommandText(kName, {library_, function_});
    if (!arguments_.empty()) text += u'#' + arguments_;
    return text;
}

bool UserCommand::IsEnabled() {
    return IsSessionOpen() && !ContextValue(u"CVG_ViewName").empty();
}

void UserCommand::ExecuteEvent(int metaType, std::u16string_view typeName,
                               std::u16string_view objectName, std::u16string_view) {
    eventObject_ = objectName;
    eventType_ = typeName;
    eventMetaType_ = metaType;
    Execute();
}

std::vector<std::u16string> UserCommand::ArgumentValues() const {
    std::vector<std::u16string> values;
    StringList names;
    SplitStringByChar(names, arguments_, u',', 0);
    for (const std::u16string& name : names) {
        std::u16string value;
        // Event details answer a name only for the fitting meta type: CVG_ObjectName for 0,
        // CVG_NetName for 1, CVG_TypeName for both. Otherwise, as with the initial -1, the context
        // is asked.
        if (EqualsIgnoringCase(name, u"CVG_ObjectName") && eventMetaType_ == 0)
            value = eventObject_;
        else if (EqualsIgnoringCase(name, u"CVG_TypeName") &&
                 (eventMetaType_ == 0 || eventMetaType_ == 1))
            value = eventType_;
        else if (EqualsIgnoringCase(name, u"CVG_NetName") && eventMetaType_ == 1)
            value = eventObject_;
        else
            value = ContextValue(name);
        // An unset key passes its own name.
        values.push_back(value.empty() ? name : value);
    }
    return values;
}

void UserCommand::Execute() {
    LayoutWaitCursor wait;
    const VeskUserLibrary* library = FindUserLibrary(library_);
    if (library == nullptr) {
        Trace(kTraceError, u"impossible to load DLL " + library_);
        return;
    }
    const VeskUserFunctionPointer function = FindUserFunction(*library, function_);
    if (function == nullptr) {
        Trace(kTraceError, u"Function " + function_ + u" not found");
        return;
    }
    // An exception from the function is traced and goes no further, and the view is marked
    // modified either way. The early returns above skip that mark.
    try {
        if (arguments_.empty()) {
            function(nullptr, nullptr, 0);
        } else {
            const std::vector<std::u16string> values = ArgumentValues();
            std::u16string joined;
            std::vector<const char16_t*> pointers;
            // Every value is followed by a comma, the last one too: A and B give "A,B," and a
            // count of 2. The pointers refer to strings in values, which must not change before
            // the call and are gone after it.
            for (const std::u16string& v : values) {
                joined += v + u',';
                pointers.push_back(v.c_str());
            }
            function(joined.c_str(), pointers.data(), static_cast<int>(pointers.size()));
        }
    } catch (const std::exception& e) {
        Trace(kTraceCallFailure, u"Fail to execute " + function_ +
                                     text::FromUtf8(std::string(e.what()).substr(0, 100)));
    } catch (...) {
        Trace(kTraceCallFailure, u"Fail to execute " + function_);
    }
    MarkModified(ContextValue(u"CVG_ViewName"));
}

} // namespace vesk::objectmodel::commands
