// The numbered interface of earlier hosts: commands by number, context
// values and values of graphic objects named by type and name.
#include "objectmodel/schema/object_type.h"
#include "session/context_store.h"
#include "session/numbered_commands.h"
#include "session/session.h"
#include "workspace/cv_workspace.h"
#include "workspace/workspace_support.h"

#include <memory>

namespace vesk::objectmodel {

namespace {

// Execute, IsChecked and IsEnable treat these two numbers themselves, before or instead of looking
// in the table of numbered commands.
constexpr std::int16_t kOpenSession = 100;
constexpr std::int16_t kCloseSession = 101;

// Fetched again at each use, so newly installed layers take effect at once. The hooks may be
// unset, which is why they are tested before they are called.
const WorkspaceGraphics& G() {
    return GetWorkspaceLayers().graphics;
}

// The one command object per number, made on first use and again when the
// command layer is installed anew.
NumberedCommands& Numbered() {
    static std::unique_ptr<NumberedCommands> commands;
    static int madeFor = -1;
    // A new generation discards the commands made with the earlier layers. A reference kept across
    // that point would dangle, so callers ask for Numbered() at each use.
    if (!commands || madeFor != WorkspaceLayersGeneration()) {
        madeFor = WorkspaceLayersGeneration();
        commands = std::make_unique<NumberedCommands>([](const NumberedCommand& row) {
            // The factory hook is read when a command is made, not when the lambda is created;
            // without a hook the command is null.
            const auto& make = GetWorkspaceLayers().numberedCommand;
            return make ? make(row) : nullptr;
        });
    }
    return *commands;
}

// Takes the type before the name, whereas the public methods below take the name first and swap
// the two in the call. A missing hook, an unknown object and an object of another class all give
// false.
bool IsGraphicOfClass(cvo::Text type, cvo::Text object, int graphicClass) {
    const auto found = G().graphicClass ? G().graphicClass(type, object) : std::nullopt;
    return found && *found == graphicClass;
}

bool Exists(cvo::Text type, cvo::Text object) {
    return G().graphicClass && G().graphicClass(type, object).has_value();
}

} // namespace

com::HResult CvWorkspace::Execute(std::int16_t number) {
    // Both flags are the automation value for true: restore the views, and ask for a file when the
    // stored name cannot be read.
    if (number == kOpenSession) return OpenSession(-1, -1);
    if (number == kCloseSession) return CloseSession();
    // An unknown number is passed over without an error, so the caller gets S_OK either way.
    if (FindNumberedCommand(number) != nullptr) Numbered().Execute(number);
    return com::S_OK;
}

com::HResult CvWorkspace::IsChecked(std::int16_t number, std::int16_t* out) {
    if (out == nullptr) return com::E_POINTER;
    // Opening and closing a session have no checked state, so they report 0 without a table
    // lookup.
    const bool own = number == kOpenSession || number == kCloseSession;
    *out = !own && FindNumberedCommand(number) != nullptr && Numbered().IsChecked(number) ? 1 : 0;
    return com::S_OK;
}

com::HResult CvWorkspace::IsEnable(std::int16_t number, std::int16_t* out) {
    if (out == nullptr) return com::E_POINTER;
    const bool open = SessionIsOpen();
    // Like the guard in RunOpenSession, this requires that no session is open and that this
    // workspace is the current one, so the command is not shown as enabled when it would do
    // nothing.
    if (number == kOpenSession) {
        *out = !open && Current() == this && IsInitialized() ? 1 : 0;
    } else if (number == kCloseSession) {
        *out = open ? 1 : 0;
    } else {
        // A number outside the table does nothing here, so it is disabled; the session layer's
        // own answer (enabled) stays for its direct callers.
        *out = FindNumberedCommand(number) != nullptr && Numbered().IsEnabled(number) ? 1 : 0;
    }
    return com::S_OK;
}

com::HResult CvWorkspace::GetPosition(cvo::Text objectName, cvo::Text objectType, double* x,
                                      double* y) {
    if (x == nullptr || y == nullptr) return com::E_POINTER;
    // Nodes alone have a position here. A link, an unknown object, a missing hook and a node
    // without a position all give the same failure, and x and y are then left unwritten.
    if (!IsGraphicOfClass(objectType, objectName, schema::kGraphicNode) || !G().position)
        return WorkspaceFailure(kGraphicObjectNotFound);
    const auto position = G().position(objectType, objectName);
    if (!position) return WorkspaceFailure(kGraphicObjectNotFound);
    *x = position->first;
    *y = position->second;
    return com::S_OK;
}

// Without an open session the result is an empty string and S_OK, so a caller cannot tell that
// case from an empty value.
com::HResult CvWorkspace::GetContextAttribute(cvo::Text name, std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    *out = SessionIsOpen() ? ContextStore::GetInstance().GetValue(name) : std::u16string();
    return com::S_OK;
}

com::HResult CvWorkspace::SetContextAttribute(cvo::Text name, cvo::Text value) {
    ContextStore::GetInstance().SetValue(name, value);
    return com::S_OK;
}

com::HResult CvWorkspace::GetPropertyValue(cvo::Text objectName, cvo::Text objectType,
                                           cvo::Text property, std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    // A missing object is a failure, but an object that has no value for the property gives an
    // empty string and S_OK.
    if (!Exists(objectType, objectName)) return WorkspaceFailure(kGraphicObjectNotFound);
    if (G().property) *out = G().property(objectType, objectName, property).value_or(u"");
    return com::S_OK;
}

com::HResult CvWorkspace::SetPropertyValue(cvo::Text objectName, cvo::Text objectType,
                                           cvo::Text property, cvo::Text value) {
    if (!Exists(objectType, objectName)) return WorkspaceFailure(kGraphicObjectNotFound);
    if (G().setProperty) G().setProperty(objectType, objectName, property, value);
    return com::S_OK;
}

// Follows the same order as GetPropertyValue: pointer check, existence of the object, then the
// hook, with an absent entry read as empty.
com::HResult CvWorkspace::GetUserData(cvo::Text objectName, cvo::Text objectType, cvo::Text name,
                                      std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    if (!Exists(objectType, objectName)) return WorkspaceFailure(kGraphicObjectNotFound);
    if (G().userData) *out = G().userData(objectType, objectName, name).value_or(u"");
    return com::S_OK;
}

com::HResult CvWorkspace::SetUserData(cvo::Text objectName, cvo::Text objectType, cvo::Text name,
                                      cvo::Text value) {
    if (!Exists(objectType, objectName)) return WorkspaceFailure(kGraphicObjectNotFound);
    if (G().setUserData) G().setUserData(objectType, objectName, name, value);
    return com::S_OK;
}

com::HResult CvWorkspace::GetApplication(com::IUnknown** out) {
    if (out == nullptr) return com::E_POINTER;
    if (Current() == nullptr) *out = nullptr;
    return com::S_OK;
}

com::HResult CvWorkspace::GetListPoints(cvo::Text objectName, cvo::Text objectType,
                                        std::int32_t endPoints, std::u16string* out) {
    if (out == nullptr) return com::E_POINTER;
    // Point lists are given for links alone; a node is reported as not found. Any nonzero
    // endPoints counts as true, and a link without a list gives an empty string.
    if (!IsGraphicOfClass(objectType, objectName, schema::kGraphicLink))
        return WorkspaceFailure(kGraphicObjectNotFound);
    if (G().pointList) *out = G().pointList(objectType, objectName, endPoints != 0).value_or(u"");
    return com::S_OK;
}

} // namespace vesk::objectmodel
