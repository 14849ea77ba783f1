// Metafiles on the windowing layer's clipboard.
#include "platform/win/clipboard.h"
#include "objects.h"
#include "platform/gdi/metafile.h"

#include <algorithm>
#include <cstddef>

namespace vesk::gdi {

// On success the metafile is deleted along with its handle, so the caller must not use it again.
// On false, nothing was deleted and it is still the caller's.
bool SetClipboardMetafile(HENHMETAFILE metafile) {
    auto* m = detail::Find<detail::MetafileObject>(metafile);
    if (!m) return false;
    std::vector<std::byte> bytes(m->bytes.size());
    std::transform(m->bytes.begin(), m->bytes.end(), bytes.begin(),
                   [](std::uint8_t b) { return static_cast<std::byte>(b); });
    if (!win::SetClipboardData(win::CF_ENHMETAFILE, std::move(bytes))) return false;
    DeleteEnhMetaFile(metafile);
    return true;
}

HENHMETAFILE GetClipboardMetafile() {
    const std::vector<std::byte>* data = win::GetClipboardData(win::CF_ENHMETAFILE);
    if (!data) return 0;
    // The bytes are copied into a new object, so two calls give two independent handles. 0 means
    // there was no such data.
    detail::MetafileObject m;
    m.bytes.resize(data->size());
    std::transform(data->begin(), data->end(), m.bytes.begin(),
                   [](std::byte b) { return static_cast<std::uint8_t>(b); });
    return detail::AddObject(std::move(m));
}

} // namespace vesk::gdi
