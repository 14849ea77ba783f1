/*
 * Holds the process's one set of layer callbacks and gives the workspace's members shared ways to
 * report errors, run a registered command and read objects. Installing layers replaces the whole
 * set and raises a counter, so whoever built something from the old set can compare numbers and
 * rebuild. The object readers try a typed interface or late binding and turn a failure into an
 * empty result, not an error code.
 */
#include "workspace/workspace_support.h"

#include "cvo/errors.h"
#include "cvo/values.h"
#include "cvo/workspace.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "session/command.h"
#include "session/session.h"
#include "session/trace.h"

#include "cvo/types.h"

namespace vesk::objectmodel {

namespace {
// A successful QueryInterface has already counted a reference for the caller; Adopt takes that one
// over without adding another.
template <typename I> com::Ptr<I> TypedInterface(com::IUnknown* object) {
    void* out = nullptr;
    if (object == nullptr || com::Failed(object->QueryInterface(I::kIid, &out))) return nullptr;
    return com::Ptr<I>::Adopt(static_cast<I*>(out));
}

// The set is built at first use, so it can be installed or read even while other static objects
// are still being constructed.
WorkspaceLayers& Layers() {
    static WorkspaceLayers layers;
    return layers;
}
int generation = 0;
} // namespace

void SetWorkspaceLayers(WorkspaceLayers layers) {
    // The assignment goes into the same object, so a reference from GetWorkspaceLayers stays valid
    // and sees the new callbacks at once.
    Layers() = std::move(layers);
    ++generation;
}

int WorkspaceLayersGeneration() {
    return generation;
}

const WorkspaceLayers& GetWorkspaceLayers() {
    return Layers();
}

com::HResult WorkspaceFailure(std::int32_t number) {
    return cvo::ReportError(cvo::kCvWorkspaceClass, number);
}

com::HResult WorkspaceFailure(std::int32_t number, std::u16string_view detail) {
    return cvo::ReportErrorDetail(cvo::kCvWorkspaceClass, number, detail);
}

com::HResult WorkspaceFailureText(std::u16string_view text) {
    return cvo::ReportErrorText(cvo::kCvWorkspaceClass, text);
}

bool SessionIsOpen() {
    return Session::GetInstance().IsOpen();
}

bool RunCommand(std::u16string_view className, std::u16string_view parameters) {
    const ClassRecord* record = Session::GetInstance().Classes().Find(className);
    // The kind must be tested here because the static cast below does not check it.
    if (record == nullptr || record->kind != ClassKind::Command || !record->create) {
        Trace(kTraceCallFailure, u"Command not found : " + std::u16string(className));
        return false;
    }
    const auto command = std::static_pointer_cast<Command>(record->create());
    if (!command || !command->Initialize(parameters)) return false;
    // True means that Execute was reached; it does not tell how the command ended.
    command->Execute();
    return true;
}

std::optional<std::int32_t> GraphicClassOf(cvo::ICvGraphicType* type) {
    if (type == nullptr) return std::nullopt;
    std::int32_t graphicClass = 0;
    if (com::Succeeded(type->GetGraphicClass(&graphicClass))) return graphicClass;
    return std::nullopt;
}

Object NewPoint(double x, double y) {
    auto point = com::Create<cvo::ICvPoint>(u"CVO.CvPoint");
    if (!point) return nullptr;
    point->PutX(x);
    point->PutY(y);
    return Object(point);
}

std::optional<com::Variant> ReadProperty(com::IUnknown* object, std::u16string_view name) {
    if (object == nullptr) return std::nullopt;
    void* out = nullptr;
    if (com::Failed(object->QueryInterface(com::IDispatch::kIid, &out))) return std::nullopt;
    const auto dispatch = com::Ptr<com::IDispatch>::Adopt(static_cast<com::IDispatch*>(out));
    com::Variant value;
    // Without arguments CallByName tries the name as a method before it tries a property get, so a
    // name that belongs to a method would run it.
    if (com::Failed(com::CallByName(dispatch.Get(), name, {}, &value))) return std::nullopt;
    return value;
}

std::optional<std::u16string> NameOf(com::IUnknown* object) {
    // Type objects answer through their own interface only.
    if (const auto type = TypedInterface<cvo::ICvElementType>(object)) {
        std::u16string name;
        if (com::Succeeded(type->GetName(&name))) return name;
        // A type object that fails to give its name ends the search; late binding is not tried for
        // it.
        return std::nullopt;
    }
    const std::optional<com::Variant> value = ReadProperty(object, u"Name");
    if (!value || value->Type() != com::VarType::Bstr) return std::nullopt;
    return value->Text();
}

} // namespace vesk::objectmodel
