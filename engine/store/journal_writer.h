// Writes a journal batch's held lines on a thread of its own while the calls go on: making
// their text and copying it into the file cost about as much as the calls themselves. One
// handful is written at a time, in the order handed over, and whoever writes to the stream
// otherwise waits for it first.
#pragma once

#include "store/journal_held.h"

namespace vesk {

struct TextFile;

// Hands the held lines over to be written to the stream and leaves `held` empty (with the
// room of lines the writer has finished with). Waits while earlier lines are still being
// written; writes here when no thread can be had. A failed write loses the lines, as a failed
// write of a single line does.
void WriteJournalAside(TextFile& stream, HeldJournal& held) noexcept;

// Returns once nothing handed over is left to write.
void WaitForJournalWriter() noexcept;

} // namespace vesk
