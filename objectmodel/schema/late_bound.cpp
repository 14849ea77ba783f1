/*
 * Calls automation objects by name or by id and hands results back as text, so that callers need
 * not handle variants or error codes. InvokeUserProcedure checks that the procedure exists, turns
 * each parameter name into a value, makes the call and converts the result. A failed call goes to
 * the trace and becomes a fixed text. CallInitialize differs: it returns the result code and takes
 * its argument from the process-wide hooks, whose workspace callback must be set for the call to
 * be made.
 */
#include "objectmodel/schema/late_bound.h"

#include "objectmodel/schema/attribute_values.h"
#include "platform/com/error_info.h"
#include "platform/text/path.h"
#include "session/context_store.h"
#include "session/trace.h"

#include <array>
#include <cstdio>

namespace vesk::schema {
namespace {

constexpr com::HResult kUnknownLocale = com::MakeHResult(0x8002000C);
constexpr com::HResult kParameterNotOptional = com::MakeHResult(0x8002000F);

LateBoundHooks& Hooks() {
    static LateBoundHooks hooks;
    return hooks;
}

// Just these three codes count as a missing name. With any other code, even a failure, the callers
// go on to the call itself.
bool NameNotFound(com::HResult hr) {
    return hr == com::E_OUTOFMEMORY || hr == com::DISP_E_UNKNOWNNAME || hr == kUnknownLocale;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return text::FoldCase(a) == text::FoldCase(b);
}

// The companion procedures that tell whether a command is enabled or checked are often
// missing; their absence is only a note.
bool IsStateProcedure(std::u16string_view name) {
    // Case counts here: Open_IsEnabled is a state procedure, Open_isenabled is not.
    return name.ends_with(u"_IsEnabled") || name.ends_with(u"_IsChecked");
}

com::Variant Argument(std::u16string_view name, EvaluatedObject* object,
                      const Attribute* excluded) {
    // A context value comes before everything else, even the CVG_ names below. An empty one counts
    // as not set.
    const std::u16string context = objectmodel::ContextStore::GetInstance().GetValue(name);
    if (!context.empty()) return com::Variant(context);
    // A name that resolves to nothing is passed as its own text, so a parameter written as 12
    // reaches the procedure as the text 12.
    com::Variant argument{std::u16string(name)};
    if (!object) return argument;
    const Attribute* attribute = object->Type().FindAttribute(name, true);
    // The excluded attribute is not evaluated and its name is passed instead. A caller computing
    // that attribute can thus list it as a parameter without starting the same computation again.
    if (attribute && attribute != excluded) argument = AttributeValue(*attribute, *object);
    // These names are tested after the lookup, so they replace the value of an attribute with the
    // same name.
    if (EqualIgnoringCase(name, u"CVG_TypeName")) {
        argument = com::Variant(object->Type().Name());
    } else if (EqualIgnoringCase(name, u"CVG_ObjectName")) {
        argument = com::Variant(object->Name());
    } else if (EqualIgnoringCase(name, u"CVG_Object")) {
        // Without an automation object the argument stays what it was, the name or an attribute's
        // value.
        if (com::Ptr<com::IDispatch> automation = object->AutomationObject())
            argument = com::Variant::Dispatch(com::Ptr<com::IUnknown>(automation));
    }
    return argument;
}

} // namespace

LateBoundHooks SetLateBoundHooks(LateBoundHooks hooks) {
    // The former hooks go back to the caller, who can restore them later.
    return std::exchange(Hooks(), std::move(hooks));
}

std::u16string VariantToText(const com::Variant& value) {
    switch (value.Type()) {
    case com::VarType::Empty:
    case com::VarType::Null:
        return {};
    case com::VarType::Error:
        return u"ERROR";
    default: {
        com::Variant text;
        // A value with no text form gives the same empty text as an empty value; callers cannot
        // tell them apart.
        if (com::Failed(com::ChangeType(value, com::VarType::Bstr, text))) return {};
        return text.Text();
    }
    }
}

std::u16string DispatchErrorText(com::HResult code) {
    struct Name {
        com::HResult code;
        std::u16string_view text;
    };
    static constexpr std::array kNames{
        Name{com::DISP_E_BADPARAMCOUNT, u"DISP_E_BADPARAMCOUNT"},
        Name{com::DISP_E_BADVARTYPE, u"DISP_E_BADVARTYPE"},
        Name{com::DISP_E_EXCEPTION, u"DISP_E_EXCEPTION"},
        Name{com::DISP_E_MEMBERNOTFOUND, u"DISP_E_MEMBERNOTFOUND"},
        Name{com::DISP_E_NONAMEDARGS, u"DISP_E_NONAMEDARGS"},
        Name{com::DISP_E_OVERFLOW, u"DISP_E_OVERFLOW"},
        Name{com::DISP_E_PARAMNOTFOUND, u"DISP_E_PARAMNOTFOUND"},
        Name{com::DISP_E_TYPEMISMATCH, u"DISP_E_TYPEMISMATCH"},
        Name{com::DISP_E_UNKNOWNINTERFACE, u"DISP_E_UNKNOWNINTERFACE"},
        Name{kUnknownLocale, u"DISP_E_UNKNOWNLCID"},
        Name{kParameterNotOptional, u"DISP_E_PARAMNOTOPTIONAL"},
    };
    // Codes outside the table are shown in hexadecimal: 0x80004005 becomes "Error number
    // 80004005".
    for (const Name& name : kNames)
        if (name.code == code) return std::u16string(name.text);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(code));
    std::u16string text = u"Error number ";
    for (const char* c = digits; *c; ++c)
        text.push_back(static_cast<char16_t>(*c));
    return text;
}

void ReportDispatchError(com::HResult code, std::u16string_view function) {
    std::u16string text = DispatchErrorText(code);
    // The error information is taken whatever the code is, but its description is added only for
    // DISP_E_EXCEPTION, where the called object itself raised the error.
    const std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
    if (code == com::DISP_E_EXCEPTION && info && !info->description.empty())
        text.append(u" ").append(info->description);
    objectmodel::Trace(objectmodel::kTraceCallFailure, u"Error while executing function " +
                                                           std::u16string(function) + u" : " +
                                                           text);
}

std::u16string InvokeUserProcedure(com::IDispatch& set, std::u16string_view procedure,
                                   const std::vector<std::u16string>& parameterNames,
                                   EvaluatedObject* object, const Attribute* excluded) {
    // The id serves only to tell a missing procedure from a failing one; the call below goes by
    // name again.
    com::DispId id = -1;
    if (NameNotFound(set.GetIdOfName(procedure, &id))) {
        objectmodel::Trace(IsStateProcedure(procedure) ? objectmodel::kTraceNote
                                                       : objectmodel::kTraceCallFailure,
                           u"Unable to find function : " + std::u16string(procedure));
        return {};
    }
    std::vector<com::Variant> arguments;
    arguments.reserve(parameterNames.size());
    // One argument per name, in the order of the names.
    for (const std::u16string& name : parameterNames)
        arguments.push_back(Argument(name, object, excluded));
    com::Variant result;
    const com::HResult hr = com::CallByName(&set, procedure, arguments, &result);
    if (com::Failed(hr)) {
        ReportDispatchError(hr, procedure);
        return {};
    }
    return VariantToText(result);
}

com::HResult CallInitialize(com::IDispatch& set) {
    com::DispId id = -1;
    const com::HResult found = set.GetIdOfName(u"Initialize", &id);
    if (NameNotFound(found)) {
        objectmodel::Trace(
            objectmodel::kTraceCallFailure,
            u"Error while executing InvokeInitialize : function Initialize not found");
        return found;
    }
    // An unset hook counts as having no workspace. The S_FALSE returned then is a success code, so
    // a test with Failed does not show that Initialize was not run.
    const com::Ptr<com::IDispatch> workspace =
        Hooks().workspaceObject ? Hooks().workspaceObject() : nullptr;
    // Sets are made only while a workspace is current; without one there is nothing to hand.
    if (!workspace) return com::S_FALSE;
    const std::array arguments{com::Variant::Dispatch(com::Ptr<com::IUnknown>(workspace))};
    com::Variant result;
    const com::HResult hr = set.Invoke(id, com::InvokeKind::Method, arguments, &result);
    if (com::Failed(hr)) ReportDispatchError(hr, u"InvokeInitialize");
    return hr;
}

std::u16string InvokeMethodById(com::IDispatch* object, com::DispId id, std::u16string_view name,
                                const com::Variant& value, bool flag) {
    if (!object) return {};
    const std::array arguments{value, com::Variant::Boolean(flag)};
    com::Variant result;
    const com::HResult hr = object->Invoke(id, com::InvokeKind::Method, arguments, &result);
    if (com::Failed(hr)) {
        ReportDispatchError(hr, name);
        // Unlike InvokeUserProcedure, a failure here gives a pair of zeros and not the empty text,
        // which is kept for a null object.
        return u"0.0#0.0";
    }
    return VariantToText(result);
}

} // namespace vesk::schema
