#include "store/journal_writer.h"

#include <algorithm>

#include "files/text/text_file.h"

namespace vesk {

void WriteJournalBatch(TextFile& stream, HeldJournal& held) noexcept {
    // The text of lines held as values, kept from batch to batch: its pages are touched once.
    static JournalText& out = *new JournalText;
    try {
        // Lines made at once are their text already, in order: written as they lie.
        if (std::ranges::all_of(held.lines, &HeldJournalLine::text)) {
            WriteText(stream, held.text.View());
        } else {
            // Room at once for the text and the lines made here (a line of values is short).
            out.Reserve(held.text.Size() + 64 * held.lines.size());
            AppendHeldJournal(out, held);
            WriteText(stream, out.View());
        }
    } catch (...) {
        // Out of memory: the lines are lost, as with a failed write.
    }
    out.Clear();
    held.Clear();
}

} // namespace vesk
