// Calls into user automation objects (user attribute sets, user procedure sets, the geometry
// provider) by member name. The object layer knows nothing of their classes; every failure
// becomes a trace and an empty answer, never an error of the caller.
#pragma once

#include "objectmodel/schema/evaluated_object.h"
#include "platform/com/dispatch.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::schema {

class Attribute;

// What the calls need of layers above: the current workspace's automation object, handed to
// "Initialize". The default answers none, and "Initialize" is then not called.
struct LateBoundHooks {
    std::function<com::Ptr<com::IDispatch>()> workspaceObject;
};
// Installs the hooks (empty members fall back to the defaults); returns the previous ones.
LateBoundHooks SetLateBoundHooks(LateBoundHooks hooks);

// "ERROR" for an error value, the empty text for empty and null, else the value's text.
std::u16string VariantToText(const com::Variant& value);
// The name of a dispatch failure; "Error number %X" for codes without one.
std::u16string DispatchErrorText(com::HResult code);
// Traces "Error while executing function <name> : <text>", with the exception's description.
void ReportDispatchError(com::HResult code, std::u16string_view function);

// Calls the procedure with one text argument per parameter name, in the order of the names.
// A parameter takes the context value of its name when there is one, else the value of the
// object's attribute of that name (never the excluded one), else the object's type name, name
// or automation object for "CVG_TypeName", "CVG_ObjectName" and "CVG_Object", else its own
// name. The result as text; the empty text when the call failed.
std::u16string InvokeUserProcedure(com::IDispatch& set, std::u16string_view procedure,
                                   const std::vector<std::u16string>& parameterNames,
                                   EvaluatedObject* object, const Attribute* excluded);
// Calls "Initialize" with the workspace's automation object; the call's result code.
com::HResult CallInitialize(com::IDispatch& set);
// Calls the method with the value and the flag; "0.0#0.0" when it failed.
std::u16string InvokeMethodById(com::IDispatch* object, com::DispId id, std::u16string_view name,
                                const com::Variant& value, bool flag);

} // namespace vesk::schema
