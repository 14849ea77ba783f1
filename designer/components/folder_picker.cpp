/*
 * Shows the folder dialog through the UI services, starting from a folder under HOME when one can
 * be found, and accepts only an absolute path to an existing directory. The result is 1 with the
 * path filled in, or 0 with it empty.
 */
#include "designer/components/folder_picker.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

namespace vesk::designer {
namespace {

// Empty when HOME is unset, the root is neither of the two known ones, or the directory does not
// exist.
std::u16string SpecialFolder(std::int32_t root) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    std::filesystem::path folder = home;
    if (root == kFolderDesktopDirectory)
        folder /= "Desktop";
    else if (root != kFolderPersonal)
        return {};
    std::error_code error;
    return std::filesystem::is_directory(folder, error) ? text::FromUtf8(folder.string())
                                                        : std::u16string();
}

} // namespace

std::int32_t BrowseForFolder(std::u16string& path, std::int32_t root, std::u16string_view prompt,
                             std::uint32_t owner, std::uint32_t) {
    path.clear();
    win::FolderRequest request;
    request.owner = owner;
    request.title = std::u16string(prompt);
    request.root = SpecialFolder(root);
    const auto chosen = win::GetUiServices().BrowseForFolder(request);
    if (!chosen || chosen->empty()) return 0;
    // Only a real folder is an answer: anything else is taken as a cancel.
    const std::filesystem::path folder = text::ToUtf8(*chosen);
    // With an error code, a folder that cannot be examined counts as a cancel instead of throwing.
    std::error_code error;
    if (!folder.is_absolute() || !std::filesystem::is_directory(folder, error)) return 0;
    path = *chosen;
    return 1;
}

} // namespace vesk::designer
