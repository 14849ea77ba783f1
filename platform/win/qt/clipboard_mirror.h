// The window layer's clipboard copied to the desktop's.
#pragma once

namespace vesk::win::qt {

// Puts text, the metafile (as EMF) and a PNG picture on the system clipboard,
// when the window layer's clipboard can be opened.
void MirrorClipboard();

} // namespace vesk::win::qt
