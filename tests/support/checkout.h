// Folders of the checkout and of the build, found when a test runs rather than compiled in:
// a compiled-in path differs in every checkout, so no checkout could reuse another's objects.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vesk::testing {

// The folder of the running test program.
inline std::filesystem::path ProgramDir() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The checkout's top folder: VESK_SOURCE_DIR, which CTest sets, or else the source folder
// named in the CMake cache of the build the program lies in.
inline std::filesystem::path SourceDir() {
    if (const char* top = std::getenv("VESK_SOURCE_DIR"); top != nullptr && *top != '\0')
        return top;
    constexpr std::string_view key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (auto dir = ProgramDir(); dir.has_relative_path(); dir = dir.parent_path()) {
        std::ifstream cache(dir / "CMakeCache.txt");
        for (std::string line; std::getline(cache, line);)
            if (line.starts_with(key)) return line.substr(key.size());
    }
    throw std::runtime_error("no VESK_SOURCE_DIR and no CMake cache above the test program");
}

// A file or folder of the checkout, by its path from the top.
inline std::filesystem::path SourcePath(std::string_view relative) {
    return SourceDir() / relative;
}

// Copies the sample session into the folder: its session, parameter, context and model files
// and the symbols its context names, not its database.
inline void CopySampleSession(const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("samples/session"))) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".ini" || ext == ".mdl" || ext == ".par" || ext == ".ctx" || ext == ".CGM")
            std::filesystem::copy_file(entry.path(), to / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace vesk::testing
