/*
 * Holds the started flag, the module folder and the translated texts in one shared state, filled
 * at start and emptied at stop. LoadString looks in the translations first and then in the
 * library's own texts, so it also answers while the library is stopped.
 */
#include "cvo/library.h"
#include "cvo/errors.h"

#include "library_state.h"
#include "platform/file/read_file.h"
#include "platform/text/utf.h"
#include "string_file.h"

namespace vesk::cvo {

namespace {

struct LibraryState {
    bool started = false;
    std::u16string moduleFolder;
    StringTable translations;
};

LibraryState& State() {
    static LibraryState* state = new LibraryState; // used until the library is unloaded
    return *state;
}

// A translation file is only ever read: it holds texts, never code.
StringTable ReadTranslations(const std::filesystem::path& folder) {
    std::string bytes;
    constexpr std::size_t kMaxBytes = 4u << 20;
    // A file that is missing, unreadable or over the limit of 4 MiB gives an empty table, so the
    // start goes on with the library's own texts.
    if (file::ReadRegularFile(folder / kTranslationFile, bytes, kMaxBytes) !=
        file::ReadStatus::Ok) {
        return {};
    }
    return ParseStringFile(bytes);
}

} // namespace

void SetLibraryStarted(const std::filesystem::path& moduleFolder) {
    LibraryState& s = State();
    std::u16string text = text::FromUtf8(moduleFolder.generic_string());
    // A folder that is not empty is kept with a closing slash, so a file name can be appended
    // directly.
    if (!text.empty() && text.back() != u'/') text.push_back(u'/');
    s.moduleFolder = std::move(text);
    s.translations = ReadTranslations(moduleFolder);
    s.started = true;
}

void SetLibraryStopped() {
    LibraryState& s = State();
    s.translations.clear();
    s.moduleFolder.clear();
    s.started = false;
}

bool IsStarted() {
    return State().started;
}

std::u16string ModuleFolder() {
    return State().moduleFolder;
}

std::u16string LoadString(std::int32_t number) {
    const StringTable& translations = State().translations;
    // An empty translation counts as found and hides the library's own text.
    if (const auto found = translations.find(number); found != translations.end()) {
        return found->second;
    }
    const std::optional<std::u16string_view> own = OwnMessageText(number);
    return own ? std::u16string(*own) : std::u16string();
}

} // namespace vesk::cvo
