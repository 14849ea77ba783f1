/*
 * Connects the procedure commands to the workspace through one shared set of hooks, any of which
 * may be unset. A set's object comes from the workspace or, for a dotted name, is created, stored
 * and initialized on first use. Calls go through the installed invoke hook or else CallProcedure,
 * which turns argument names into values, calls the method by name and converts the result to
 * text.
 */
#include "commands/user/procedure_sets.h"
#include "objectmodel/schema/late_bound.h"

#include "commands/layout/command_hooks.h"
#include "platform/com/registry.h"
#include "session/trace.h"

#include <utility>
#include <vector>

namespace vesk::objectmodel::commands {
namespace {

ProcedureSetHooks& Hooks() {
    static ProcedureSetHooks hooks;
    return hooks;
}

bool EndsWith(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

ProcedureSetHooks SetProcedureSetHooks(ProcedureSetHooks hooks) {
    return std::exchange(Hooks(), std::move(hooks));
}

void EnsureProcedureSetEntry(std::u16string_view name) {
    // An empty name stands for the default set: an entry under it would become that default.
    if (!name.empty() && Hooks().ensureEntry) Hooks().ensureEntry(name);
}

std::optional<std::u16string> FirstProcedureSet() {
    if (!Hooks().firstEntry) return std::nullopt;
    return Hooks().firstEntry();
}

com::Ptr<com::IDispatch> ProcedureSetObject(std::u16string_view name) {
    const ProcedureSetHooks& h = Hooks();
    // A name without an entry gets no object, even when it is dotted, so the entry must exist
    // before this call.
    if (!h.hasEntry || !h.hasEntry(name)) return nullptr;
    com::Ptr<com::IDispatch> set = h.object ? h.object(name) : nullptr;
    if (set || name.find(u'.') == std::u16string_view::npos) return set;
    // Only classes of the closed registry can be created; nothing is loaded because a model
    // names it.
    set = com::Create<com::IDispatch>(name);
    if (!set) return nullptr;
    // Stored before Initialize is called, so a lookup of the same name during that call can
    // already find this object.
    if (h.store) h.store(name, set);
    const com::Variant workspace = com::Variant::Dispatch(h.workspace ? h.workspace() : nullptr);
    com::Variant ignored;
    // The outcome is not examined: a set that has no Initialize method is still returned and used.
    com::CallByName(set.Get(), u"Initialize", std::span(&workspace, 1), &ignored);
    return set;
}

com::Ptr<com::IUnknown> EventObject(int metaType, std::u16string_view typeName,
                                    std::u16string_view objectName) {
    if (!Hooks().eventObject) return nullptr;
    return Hooks().eventObject(metaType, typeName, objectName);
}

std::u16string InvokeProcedure(com::IDispatch& set, std::u16string_view method,
                               const StringList& argumentNames, com::IUnknown* eventObject) {
    if (Hooks().invoke) return Hooks().invoke(set, method, argumentNames, eventObject);
    return CallProcedure(set, method, argumentNames, eventObject);
}

std::u16string CallProcedure(com::IDispatch& set, std::u16string_view method,
                             const StringList& argumentNames, com::IUnknown* eventObject) {
    std::vector<com::Variant> args;
    for (const std::u16string& name : argumentNames) {
        // An empty context value counts as missing, so the name itself is passed: an argument 5
        // arrives as the text "5" unless the context has a value under that name. The event object
        // is null outside events.
        if (EqualsIgnoringCase(name, u"CVG_Object"))
            args.push_back(com::Variant::Dispatch(com::Ptr<com::IUnknown>(eventObject)));
        else if (std::u16string value = ContextValue(name); !value.empty())
            args.emplace_back(std::move(value));
        else
            args.emplace_back(name);
    }
    com::Variant result;
    const com::HResult hr = com::CallByName(&set, method, args, &result);
    if (hr == com::DISP_E_UNKNOWNNAME) {
        // State queries ask for these companions whether or not the set has them, so their absence
        // is only a note; a missing main method is a call failure.
        const bool companion = EndsWith(method, u"_IsEnabled") || EndsWith(method, u"_IsChecked");
        Trace(companion ? kTraceNote : kTraceCallFailure,
              u"Unable to find function : " + std::u16string(method));
        return {};
    }
    if (com::Failed(hr)) return {};
    return schema::VariantToText(result);
}

} // namespace vesk::objectmodel::commands
