// Start and end of the object-model library, and its texts for hosts.
#pragma once

#include "platform/com/result.h"

#include <cstdint>
#include <filesystem>
#include <string>

#define VESK_CVO_API __attribute__((visibility("default")))

namespace vesk::cvo {

// File of translated texts looked for in the module folder.
inline constexpr char kTranslationFile[] = "CvoLoc22.txt";

// Registers the library's classes, fixes its module folder (moduleFolder, or
// the folder of the library file when empty) and reads the translated texts
// found there. Runs when the library is loaded; a host calls it only to start
// again after Stop. S_FALSE when already started.
VESK_CVO_API com::HResult Start(const std::filesystem::path& moduleFolder = {});

// Revokes the classes and drops the translated texts.
VESK_CVO_API void Stop();

VESK_CVO_API bool IsStarted();

// The module folder, ending with "/"; empty before Start.
VESK_CVO_API std::u16string ModuleFolder();

// The text of a message number for hosts: the translated text when the
// translation file has one, else the library's own; empty when neither has.
VESK_CVO_API std::u16string LoadString(std::int32_t number);

} // namespace vesk::cvo
