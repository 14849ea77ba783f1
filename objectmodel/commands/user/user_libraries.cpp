/*
 * Finds, loads and caches the shared objects that user commands call. A name must be a plain file
 * name, lead to a regular file directly in a configured folder, and yield a module with a matching
 * descriptor, whose table FindUserFunction searches. Results, failures included, stay in one
 * shared map until ReleaseUserLibraries; descriptors and function pointers obtained earlier must
 * not be used after that.
 */
#include "commands/user/user_libraries.h"

#include "commands/layout/command_hooks.h"
#include "platform/text/utf.h"
#include "session/split.h"

#include <dlfcn.h>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <utility>

namespace vesk::objectmodel::commands {
namespace {

namespace fs = std::filesystem;

// The cached result for one name. The descriptor lies inside the module, so it is valid only while
// the module stays open.
struct Loaded {
    void* module = nullptr; // null: loading failed
    const VeskUserLibrary* descriptor = nullptr;
};

std::unordered_map<std::u16string, Loaded>& Libraries() {
    static std::unordered_map<std::u16string, Loaded> libraries;
    return libraries;
}

PluginFolderSource& FolderSource() {
    static PluginFolderSource source;
    return source;
}

// The file names a library name may stand for: as given, and the shared-object
// name of a Windows library name.
std::vector<std::u16string> FileNames(std::u16string_view name) {
    // "tools.dll" is tried as given and then as "tools.so", "tools" as given and then as
    // "tools.so"; a name with another extension is tried only as given.
    std::vector<std::u16string> out{std::u16string(name)};
    const std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos)
        out.push_back(std::u16string(name) + u".so");
    else if (EqualsIgnoringCase(name.substr(dot), u".dll"))
        out.push_back(std::u16string(name.substr(0, dot)) + u".so");
    return out;
}

// The library's file inside a plug-in folder, resolved through links; none when it is
// missing or resolves outside the folder.
std::optional<fs::path> Locate(std::u16string_view name) {
    if (!FolderSource()) return std::nullopt;
    for (const std::u16string& folder : FolderSource()()) {
        std::error_code error;
        // The folder is resolved as well, so the parent comparison below still holds when the
        // folder itself is a link.
        const fs::path root = fs::canonical(fs::path(text::ToUtf8(folder)), error);
        if (error) continue;
        for (const std::u16string& file : FileNames(name)) {
            const fs::path found = fs::canonical(root / text::ToUtf8(file), error);
            if (error || !fs::is_regular_file(found, error)) continue;
            // Links are already followed here, so one that leads elsewhere, even into a subfolder,
            // is passed over and the search goes on.
            if (found.parent_path() != root) continue;
            return found;
        }
    }
    return std::nullopt;
}

Loaded Load(std::u16string_view name) {
    if (!IsPlainLibraryName(name)) return {};
    const auto file = Locate(name);
    if (!file) return {};
    // RTLD_NOW makes unresolved functions fail here instead of in the middle of a call; RTLD_LOCAL
    // keeps the library's symbols from being used to resolve those of libraries loaded later.
    void* module = dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return {};
    const auto* descriptor =
        static_cast<const VeskUserLibrary*>(dlsym(module, VESK_USER_LIBRARY_DESCRIPTOR_NAME));
    // FindUserFunction relies on this check when it walks count entries of the table. A refused
    // module is closed at once, since the empty result keeps no handle to it.
    if (descriptor == nullptr || descriptor->magic != VESK_USER_LIBRARY_MAGIC ||
        descriptor->version != VESK_USER_LIBRARY_VERSION || descriptor->count < 0 ||
        (descriptor->count > 0 && descriptor->functions == nullptr)) {
        dlclose(module);
        return {};
    }
    return {module, descriptor};
}

} // namespace

PluginFolderSource SetPluginFolderSource(PluginFolderSource source) {
    return std::exchange(FolderSource(), std::move(source));
}

std::vector<std::u16string> ReadPluginFolders(std::u16string_view sections,
                                              std::u16string_view sessionFolder) {
    std::vector<std::u16string> folders;
    StringList lines;
    SplitStringBySeparator(lines, sections, u"\n", 0);
    bool inSection = false;
    for (const std::u16string& raw : lines) {
        const std::u16string_view line = TrimBlanks(raw);
        if (line.starts_with(u'[')) {
            // Any other header ends the section, and a repeated "[PLUGINS]" adds further folders.
            inSection = EqualsIgnoringCase(line, u"[PLUGINS]");
            continue;
        }
        const std::size_t equals = line.find(u'=');
        if (!inSection || equals == std::u16string_view::npos ||
            !EqualsIgnoringCase(TrimBlanks(line.substr(0, equals)), u"FOLDER"))
            continue;
        const std::u16string_view value = TrimBlanks(line.substr(equals + 1));
        if (value.empty()) continue;
        const fs::path path(text::ToUtf8(value));
        // With session folder /m/a, the value ../lib becomes /m/lib. An absolute value is kept as
        // written, and so is a relative one when there is no session folder.
        folders.push_back(
            path.is_absolute() || sessionFolder.empty()
                ? std::u16string(value)
                : text::FromUtf8(
                      (fs::path(text::ToUtf8(sessionFolder)) / path).lexically_normal().string()));
    }
    return folders;
}

bool IsPlainLibraryName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    // Both kinds of slash and the colon are refused on every platform. A 0 would end the name
    // early once the path is passed on as a C string.
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == 0) return false;
    return true;
}

const VeskUserLibrary* FindUserLibrary(std::u16string_view name) {
    auto& libraries = Libraries();
    auto found = libraries.find(std::u16string(name));
    // A failure is stored with a null descriptor, so the folders are not searched again for it.
    // The key is the name as given: "tools" and "tools.dll" are separate entries even if they lead
    // to the same file.
    if (found == libraries.end()) found = libraries.emplace(std::u16string(name), Load(name)).first;
    return found->second.descriptor;
}

VeskUserFunctionPointer FindUserFunction(const VeskUserLibrary& library, std::u16string_view name) {
    const std::string wanted = text::ToUtf8(name);
    for (int i = 0; i < library.count; ++i) {
        const VeskUserFunction& f = library.functions[i];
        // Case matters, and the first entry with the name wins.
        if (f.name != nullptr && wanted == f.name) return f.function;
    }
    return nullptr;
}

void ReleaseUserLibraries() {
    // Each entry closes the handle of its own dlopen; this must precede the clear, which discards
    // the handles.
    for (auto& [name, loaded] : Libraries())
        if (loaded.module != nullptr) dlclose(loaded.module);
    Libraries().clear();
}

} // namespace vesk::objectmodel::commands
