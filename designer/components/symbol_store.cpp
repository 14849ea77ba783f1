/*
 * Keeps an index of the .cgm files in one folder and reads and writes symbols through it. Refresh
 * fills two members that must stay in step: names_ holds the spellings to show, sorted, and files_
 * maps each case-folded name to its path. Lookups fold the name the same way, so case does not
 * matter. Files added to the folder by others appear only after the next Refresh, while Save adds
 * its own.
 */
#include "designer/components/symbol_store.h"

#include <algorithm>
#include <system_error>

#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "platform/forms/collation.h"
#include "platform/forms/forms_error.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

namespace vesk::designer {
namespace {

constexpr std::size_t kMaxSymbolBytes = 8u << 20;

bool IsSymbolFile(const std::filesystem::path& file) {
    return text::EqualIgnoringCase(text::FromUtf8(file.extension().string()), u".cgm");
}

} // namespace

SymbolStore::SymbolStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    Refresh();
}

SymbolStore SymbolStore::OfEngine() {
    FEventParameter value{};
    // Uses the engine's setting only when it is a non-empty text; otherwise the store works in the
    // current directory.
    if (FGetVeskDefault(FSymbolPath, &value) == 1 && value.kind == 3 && value.text != nullptr &&
        value.text[0] != 0)
        return SymbolStore(text::ToOsPath(value.text));
    return SymbolStore(".");
}

void SymbolStore::CheckName(std::u16string_view name) {
    // A name becomes part of a path in PathOf, so separators are refused, and ".." anywhere, even
    // in "a..b".
    const char* fault = nullptr;
    if (name.empty())
        fault = "a symbol needs a name";
    else if (name.find_first_of(u"/\\") != std::u16string_view::npos)
        fault = "a symbol name holds no \"/\" or \"\\\"";
    else if (name.find(u"..") != std::u16string_view::npos)
        fault = "a symbol name holds no \"..\"";
    else if (name.find(u'\0') != std::u16string_view::npos)
        fault = "a symbol name holds no NUL";
    if (fault != nullptr)
        throw forms::FormsError(forms::FormsErrorCode::BadData,
                                std::string(fault) + ": \"" + text::ToUtf8(name) + "\"");
}

void SymbolStore::Refresh() {
    names_.clear();
    files_.clear();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error) || !IsSymbolFile(it->path())) continue;
        const std::u16string name = text::FromUtf8(it->path().stem().string());
        // With Pump.cgm and PUMP.CGM side by side, the one met first wins and the other is left
        // out of both members.
        if (files_.emplace(text::FoldCase(name), it->path()).second) names_.push_back(name);
    }
    std::sort(names_.begin(), names_.end(),
              [](const auto& a, const auto& b) { return forms::CompareCaptions(a, b) < 0; });
}

bool SymbolStore::Contains(std::u16string_view name) const {
    return files_.contains(text::FoldCase(name));
}

std::filesystem::path SymbolStore::PathOf(std::u16string_view name) const {
    CheckName(name);
    const auto found = files_.find(text::FoldCase(name));
    // An existing file keeps its spelling on disk; only a new name gets the ".CGM" ending.
    if (found != files_.end()) return found->second;
    return folder_ / (text::ToUtf8(name) + ".CGM");
}

std::optional<std::string> SymbolStore::Read(std::u16string_view name) const {
    if (!Contains(name)) return std::nullopt;
    std::string bytes;
    if (file::ReadRegularFile(PathOf(name), bytes, kMaxSymbolBytes) != file::ReadStatus::Ok)
        return std::nullopt;
    return bytes;
}

bool SymbolStore::Save(std::u16string_view name, std::string_view text) {
    const std::filesystem::path path = PathOf(name);
    if (!file::SaveFile(path, text)) return false;
    // Indexed only after the write succeeded. Overwriting a known symbol makes emplace return
    // false, so its name is not listed twice.
    if (files_.emplace(text::FoldCase(name), path).second) {
        names_.emplace_back(name);
        std::sort(names_.begin(), names_.end(),
                  [](const auto& a, const auto& b) { return forms::CompareCaptions(a, b) < 0; });
    }
    return true;
}

} // namespace vesk::designer
