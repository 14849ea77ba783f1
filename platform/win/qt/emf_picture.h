// An enhanced metafile drawn into an image, for programs that take pictures but no metafiles.
#pragma once

#include <QByteArray>
#include <QImage>

namespace vesk::win::qt {

// Sides of the picture are capped; the drawing is scaled down to fit.
inline constexpr int kMaxPictureSide = 4096;

// The metafile at 96 pixels an inch on white, or a null image when the bytes are no
// metafile. Records it cannot draw are skipped; a damaged record ends the drawing there.
QImage RenderEmf(const QByteArray& bytes);

} // namespace vesk::win::qt
