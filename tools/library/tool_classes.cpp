/*
 * Registers the component's classes and revokes them, both by walking one table of programmatic
 * identifiers and create functions. Class ids are not stored but computed from the identifier each
 * time, so revoking relies on the same identifier giving the same id. Changing an identifier in
 * the table therefore changes its class id as well.
 */
#include "library/tool_classes.h"

#include "collapse/collapse.h"
#include "commands/commands_wrapper.h"
#include "containers/container_management.h"
#include "layout/algo.h"
#include "platform/com/registry.h"
#include "print/print.h"
#include "print/title_block.h"
#include "properties/property_management.h"

#include <new>
#include <string>

namespace vesk::tools {
namespace {

struct ClassRow {
    std::u16string_view progId;
    com::IUnknown* (*create)();
};

// Gives null when the allocation fails, since nothrow new reports it that way and the cast keeps
// null.
template <typename T> com::IUnknown* New() {
    return static_cast<com::IDispatch*>(new (std::nothrow) T);
}

constexpr ClassRow kClasses[] = {
    {kCommandsWrapperProgId, New<CommandsWrapper>},
    {kContainerManagementProgId, New<ContainerManagement>},
    {kPropertyManagementProgId, New<PropertyManagement>},
    {kCollapseProgId, New<Collapse>},
    {kTitleBlockProgId, New<TitleBlock>},
    {kTitleBlockAttributProgId, New<TitleBlockAttribut>},
    {kPrintProgId, New<Print>},
    {kAlgoProgId, New<Algo>},
};

bool& Registered() {
    static bool registered = false;
    return registered;
}

com::Guid ClassIdOf(std::u16string_view progId) {
    std::string ascii;
    // Narrows each unit to one char, so identifiers have to be plain ASCII to come through
    // unchanged.
    for (const char16_t c : progId)
        ascii += static_cast<char>(c);
    return com::Guid::FromName(ascii);
}

} // namespace

com::HResult RegisterToolClasses() {
    if (Registered()) return com::S_FALSE;
    for (const ClassRow& row : kClasses) {
        com::ClassEntry entry;
        entry.clsid = ClassIdOf(row.progId);
        entry.independentProgId = row.progId;
        // CvToolsComp.CvPrint becomes CvToolsComp.CvPrint.2.3 here, while independentProgId keeps
        // the form without a version.
        entry.progId = std::u16string(row.progId) + u".2.3";
        entry.create = row.create;
        const com::HResult hr = com::RegisterClass(std::move(entry));
        if (com::Failed(hr)) return hr;
    }
    Registered() = true;
    return com::S_OK;
}

void UnregisterToolClasses() {
    if (!Registered()) return;
    for (const ClassRow& row : kClasses)
        com::UnregisterClass(ClassIdOf(row.progId));
    Registered() = false;
}

} // namespace vesk::tools
