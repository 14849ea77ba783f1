#include "display/devices/metafile_export.h"

#include <cstdint>
#include <filesystem>
#include <string>

#include "display/devices/window/window_device.h"
#include "display/render/background_images.h"
#include "display/spaces/space_slots.h"
#include "graph/graphic_status_chain.h"
#include "platform/text/path.h"
#include "store/store.h"
#include "vesk/errors.h"

namespace vesk {

std::u16string LegendSpaceName(const Record* space) {
    // The whole handle: a pointer does not fit an int.
    const std::string digits = std::to_string(reinterpret_cast<std::uintptr_t>(space));
    return {digits.begin(), digits.end()};
}

std::u16string LegendFileName(std::u16string_view file) {
    constexpr std::u16string_view kSuffix = u"_Legend.wmf";
    const std::size_t slash = file.find_last_of(u"/\\");
    const std::size_t leaf = slash == std::u16string_view::npos ? 0 : slash + 1;
    const std::size_t dot = file.rfind(u'.');
    // A dot that starts the last part (".emf") names it rather than giving it an extension.
    const bool hasExtension = dot != std::u16string_view::npos && dot > leaf;
    std::u16string name(hasExtension ? file.substr(0, dot) : file);
    name += kSuffix;
    return name;
}

int WriteSpaceMetafile(Record* space, std::u16string_view file) {
    Record* numfen = FirstMemberOrNull(R_ESPACE_NUMFEN, space);
    const SpaceSlot* slot = SlotOfSpace(space);
    if (numfen == nullptr || slot == nullptr) return 0;
    if (file.empty()) return FERR_CANNOT_OPEN_FILE;
    const SpaceRect& w = slot->window;
    const std::filesystem::path path(text::ToOsPath(file));
    // The metafile is the window device's, whatever device was selected.
    const int selector = GetDeviceSelector();
    SetDeviceSelector(kWindowDevice);
    // A space not drawn yet has no projection on its window: it gets one first.
    BeginDeviceDrawing(space);
    EndDeviceDrawing(space);
    const bool recording =
        BeginMetafile(space, RecGetInt(numfen, A_NUMFEN_NUM), path, w[0], w[2], w[1], w[3]);
    ComputeSpaceProjection(space);
    const bool written = CopyMetafileToClipboard(space, path);
    SetDeviceSelector(selector);
    if (!recording) return FERR_CANNOT_OPEN_FILE;
    return written ? 0 : FERR_IO;
}

} // namespace vesk
