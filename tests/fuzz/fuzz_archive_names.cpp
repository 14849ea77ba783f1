// The input is a document type name, a line feed and a document name, in UTF-8: an archive
// named after them is always a file directly inside the graphic folder.
#include "documents/archive.h"
#include "fuzz_support.h"
#include "platform/text/utf.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find('\n');
    const std::u16string type = vesk::text::FromUtf8(bytes.substr(0, cut));
    const std::u16string document =
        cut == std::string::npos ? std::u16string() : vesk::text::FromUtf8(bytes.substr(cut + 1));
    const auto base = vesk::documents::ArchiveBase(u"/srv/graphic", type, document);
    if (!base) return 0;
    if (base->parent_path() != "/srv/graphic") vesk::fuzz::Fail("the archive leaves its folder");
    if (base->filename() == ".." || base->filename() == ".") vesk::fuzz::Fail("a folder name");
    return 0;
}
