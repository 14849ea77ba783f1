// Writes a journal batch's held lines to the file, on the calling thread: handing each batch
// to a thread of its own cost more process time than making the text and copying it into the
// file, and did not shorten the calls' clock either on the machines measured.
#pragma once

#include "store/journal_held.h"

namespace vesk {

struct TextFile;

// Writes the held lines to the stream and leaves `held` empty, its room kept for the next
// lines. A failed write loses the lines, as a failed write of a single line does.
void WriteJournalBatch(TextFile& stream, HeldJournal& held) noexcept;

} // namespace vesk
