// What the procedure and macro commands need of the workspace's user
// procedure sets, through hooks that the workspace installs. With none
// installed there are no sets: every call is traced as an unknown set.
#pragma once

#include "platform/com/dispatch.h"
#include "session/split.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

struct ProcedureSetHooks {
    // Makes sure the workspace has an entry for the set name.
    std::function<void(std::u16string_view name)> ensureEntry;
    // Whether there is an entry, and the set's object it holds (null for none yet).
    std::function<bool(std::u16string_view name)> hasEntry;
    std::function<com::Ptr<com::IDispatch>(std::u16string_view name)> object;
    std::function<void(std::u16string_view name, com::Ptr<com::IDispatch> object)> store;
    // The name of the workspace's first entry; none when it has none.
    std::function<std::optional<std::u16string>()> firstEntry;
    // The object handed to a new set's "Initialize" (the workspace); null by default.
    std::function<com::Ptr<com::IUnknown>()> workspace;
    // The object of an event (meta type 0 a graphic, 1 a document, others the
    // document of the view named by the object name); null when not found.
    std::function<com::Ptr<com::IUnknown>(int metaType, std::u16string_view typeName,
                                          std::u16string_view objectName)>
        eventObject;
    // The late-bound user procedure call of the session layer; CallProcedure by default.
    std::function<std::u16string(com::IDispatch& set, std::u16string_view method,
                                 const StringList& argumentNames, com::IUnknown* eventObject)>
        invoke;
};

// Installs the hooks and returns the previous ones.
ProcedureSetHooks SetProcedureSetHooks(ProcedureSetHooks hooks);

// The set of that name, created from the closed class registry when its name
// is a programmatic identifier and no object is held yet; null when none.
com::Ptr<com::IDispatch> ProcedureSetObject(std::u16string_view name);
void EnsureProcedureSetEntry(std::u16string_view name);
std::optional<std::u16string> FirstProcedureSet();
com::Ptr<com::IUnknown> EventObject(int metaType, std::u16string_view typeName,
                                    std::u16string_view objectName);

// Calls the method with the argument names turned into values: "CVG_Object"
// gives the event object, other names their context values, or themselves
// when the context holds none. The result as text: empty for nothing, a
// failed call or a method the set lacks.
std::u16string CallProcedure(com::IDispatch& set, std::u16string_view method,
                             const StringList& argumentNames, com::IUnknown* eventObject);

} // namespace vesk::objectmodel::commands

namespace vesk::objectmodel::commands {
// Through the installed call, or CallProcedure.
std::u16string InvokeProcedure(com::IDispatch& set, std::u16string_view method,
                               const StringList& argumentNames, com::IUnknown* eventObject);
} // namespace vesk::objectmodel::commands
