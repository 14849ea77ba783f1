#include "designer/shell/texts.h"

namespace vesk::designer::shell {
namespace {

struct Entry {
    std::int32_t id;
    std::u16string_view text;
};

constexpr Entry kTexts[] = {
    {100, u"File"},
    {101, u"Quit"},
    {102, u"Document"},
    {103, u"Edit"},
    {104, u"Algorithms"},
    {105, u"Workspace"},
    {106, u"New Workspace"},
    {107, u"Edit Workspace"},
    {108, u"Save Workspace"},
    {109, u"New Workspace"},
    {110, u"Create a new workspace"},
    {111, u"Edit Workspace"},
    {112, u"Edit the current workspace"},
    {113, u"Save workspace"},
    {114, u"Save the workspace on disk"},
    {kSaveWorkspaceQuestion, u"Do You Want To Save The Workspace?"},
};

} // namespace

std::u16string_view ShellText(std::int32_t id) {
    for (const Entry& e : kTexts)
        if (e.id == id) return e.text;
    return {};
}

} // namespace vesk::designer::shell
