// Writes a journal batch's full buffers on a thread of its own while the calls go on: copying
// the lines into the file costs about as much as making them. One buffer is written at a time,
// in the order handed over, and whoever writes to the stream otherwise waits for it first.
#pragma once

#include "store/journal_text.h"

namespace vesk {

struct TextFile;

// Hands the text over to be written to the stream and leaves `text` empty, holding a buffer
// the writer has finished with. Waits while an earlier text is still being written; writes
// here when no thread can be had.
void WriteJournalAside(TextFile& stream, JournalText& text);

// Returns once nothing handed over is left to write.
void WaitForJournalWriter() noexcept;

} // namespace vesk
