// Enhanced metafiles written as EMF records, and the clipboard that takes one.
#pragma once

#include "platform/gdi/types.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vesk::gdi {

// `frame` is in hundredths of a millimetre; a y-up frame (0, -H, W, 0) is
// taken as the same area (0, 0, W, H). Logical units on this DC default to
// hundredths of a millimetre with y down (MM_TEXT); the records are written
// in those device units. An empty path keeps the metafile in memory.
HDC CreateEnhMetaFile(HDC reference, const std::filesystem::path& path, const Rect& frame);
// Ends the records; writes the file when a path was given. 0 on failure.
HENHMETAFILE CloseEnhMetaFile(HDC dc);
bool GetEnhMetaFileBits(HENHMETAFILE metafile, std::vector<std::uint8_t>* bytes);
bool DeleteEnhMetaFile(HENHMETAFILE metafile);

// The clipboard is the windowing layer's (open it with win::OpenClipboard).
// It takes the metafile as CF_ENHMETAFILE: on success the handle is gone.
bool SetClipboardMetafile(HENHMETAFILE metafile);
// A new handle holding a copy of the clipboard's metafile, or 0.
HENHMETAFILE GetClipboardMetafile();

} // namespace vesk::gdi
