// The journal lines a batch holds until they are written, in call order. Most are held as the
// call's values and made into text when the batch is written: numbers, names of values, and
// objects named as the call was made. A line with anything the caller may change or free once
// the call returns (a text, a list, an array) is held as text made at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/attr_list.h"
#include "store/journal.h"
#include "store/journal_text.h"

namespace vesk {

// How the journal names an object: its type's name and its place on its type's list; place 0
// is written "NULL".
struct JournalObjectName {
    const char16_t* type = nullptr;
    std::uint64_t place = 0;
};
// Reads the store: on the engine's thread only.
JournalObjectName NameJournalObject(const void* object);
JournalPen AppendJournalObjectName(JournalText& text, JournalPen pen, JournalObjectName name);

struct HeldJournalLine {
    bool text = false;         // a line made at once, ending at textEnd in HeldJournal::text
    std::u16string_view name;  // otherwise an export's name (the engine's own, never freed),
    std::uint32_t args = 0;    // with its next `args` arguments
    std::uint32_t entries = 0; // and its next `entries` attribute entries
    std::size_t textEnd = 0;
};

struct HeldJournal {
    std::vector<HeldJournalLine> lines;
    std::vector<JournalArg> args;
    std::vector<JournalObjectName> objects; // beside args: what an object argument names
    std::vector<AttrEntry> entries;
    JournalText text;

    bool Empty() const { return lines.empty(); }
    void Clear() {
        lines.clear();
        args.clear();
        objects.clear();
        entries.clear();
        text.Clear();
    }
};

// Appends the text of the held lines, in order.
void AppendHeldJournal(JournalText& out, const HeldJournal& held);

} // namespace vesk
