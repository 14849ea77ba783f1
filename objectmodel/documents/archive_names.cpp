#include "documents/archive.h"

#include "platform/text/utf.h"

namespace vesk::documents {
namespace {

bool IsSafeName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c < 0x20) return false;
    return true;
}

} // namespace

std::optional<std::filesystem::path>
ArchiveBase(std::u16string_view folder, std::u16string_view type, std::u16string_view document) {
    // Names come from the model and from callers: none may lead out of the folder.
    if (!IsSafeName(type) || !IsSafeName(document)) return std::nullopt;
    std::u16string file(type);
    file.append(u"_").append(document);
    std::u16string dir(folder);
    for (char16_t& c : dir)
        if (c == u'\\') c = u'/';
    return std::filesystem::path(text::ToUtf8(dir)) / text::ToUtf8(file);
}

} // namespace vesk::documents
