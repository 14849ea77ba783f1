// The small writers that put one reference, one line or one section of a net file, or of its
// dependency and property files, onto an open stream. They read the store; none of them fails:
// the caller has checked every identifier beforehand.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/record.h"

namespace vesk {

struct TextFile;

// Options of FSaveNet and FLoadNet that have no keyword of their own.
inline constexpr int kLabelsOption = 1240;
inline constexpr int kCallerNameOption = 3001;

// Opens a file of a net's set: an absolute base name as given, any other in the engine file
// folder (OpenEngineFile).
TextFile* OpenNetFile(std::u16string& nameBuffer, std::u16string_view base,
                      const char16_t* extension, int mode, std::vector<std::u16string>* names,
                      std::vector<TextFile*>* files);

// A saved file being written: text gathered in a fixed buffer and handed to the stream a full
// buffer at a time, and the key type of the save.
class NetOut {
  public:
    // What is still gathered when the writer goes is dropped: a save that got to its end has
    // flushed, and one that failed has dropped its files already. unitsBefore: what the file
    // holds already (the mark of a new file), when known; the first block is cut short by it, so
    // that every later block starts on a block boundary of the file.
    NetOut(TextFile* file, int keyType, std::size_t unitsBefore = 0);
    NetOut(const NetOut&) = delete;
    NetOut& operator=(const NetOut&) = delete;

    bool Open() const { return file_ != nullptr; }
    int KeyType() const { return keyType_; }
    TextFile* File() const { return file_; }

    // Inlined, so that a literal's units are stored by a few moves.
    [[gnu::always_inline]] NetOut& Text(std::u16string_view text) {
        if (text.size() > kSlack) return Spill(text.data(), text.size());
        if (__builtin_constant_p(text.size()))
            std::memcpy(units_.get() + used_, text.data(), text.size() * sizeof(char16_t));
        else
            CopyUnits(units_.get() + used_, text.data(), text.size());
        return Advance(text.size());
    }
    // A literal: its length is known when compiled, so its units are stored by a few moves
    // (a view of it is measured unit by unit at run time). Only for literals: an array holding
    // no closing null unit would lose its last unit.
    template <std::size_t N> [[gnu::always_inline]] NetOut& Text(const char16_t (&literal)[N]) {
        static_assert(N >= 1 && N - 1 <= kSlack);
        std::memcpy(units_.get() + used_, literal, (N - 1) * sizeof(char16_t));
        return Advance(N - 1);
    }
    NetOut& Int(long long value);
    // "%f". A number the reader could not take back (longer than its longest token, or not
    // finite) marks the file unreadable (see BadNumber).
    NetOut& Real(double value);
    // Two reals and the line end: "%f\t%f\n".
    NetOut& Point(double x, double y);
    // The text in double quotes. The files have no escape: a text holding a double quote is
    // written as it stands and marks the file unreadable (see Unreadable).
    NetOut& Quoted(std::u16string_view text);
    // The same for a text ending in a null unit, copied as its end is looked for; null as empty.
    NetOut& Quoted(const char16_t* text);
    // "%d" or "\"%s\"" by the key type; nothing for another key type.
    NetOut& Key(const char16_t* name, std::int32_t number);
    // Writes what was gathered; false when a write failed.
    bool Flush();
    // Whether a quoted text held a double quote: the reader could not take the file back.
    bool Unreadable() const { return unreadable_; }
    // Whether a number was written in a form the reader could not take back.
    bool BadNumber() const { return badNumber_; }

  private:
    // Units gathered before they go to the stream: 64 KiB, the size the stream writes through
    // without copying. Blocks start on 64 KiB boundaries of the file: the kernel then fills
    // whole pages, where a write starting two bytes into a page costs about a third more.
    // Short texts and numbers are written straight after what is gathered, into a slack of
    // kSlack units past it; once kUnits are gathered a block goes, and what stood past it moves
    // to the front. The buffer starts small and doubles up to that: the files of a set that get
    // a few lines take no more fresh memory than they need.
    static constexpr std::size_t kUnits = 32768;
    static constexpr std::size_t kFirstUnits = 2048;
    static constexpr std::size_t kSlack = 1024;

    NetOut& Advance(std::size_t n) {
        used_ += n;
        if (used_ >= limit_) Full();
        return *this;
    }
    // The buffer doubled, or, at its full size, its first kUnits units written.
    void Full();
    // Text longer than the slack.
    NetOut& Spill(const char16_t* text, std::size_t size);
    // A copy of a length known only at run time, out of line: inlined, the bound the slack puts
    // on it makes the compiler copy with a string instruction slow to start.
    static void CopyUnits(char16_t* to, const char16_t* from, std::size_t size);

    TextFile* file_;
    int keyType_;
    std::unique_ptr<char16_t[]> units_;
    std::size_t limit_ = kFirstUnits;
    std::size_t used_ = 0;
    // Units the next full block writes: kUnits, less what the file held before the first.
    std::size_t block_;
    bool failed_ = false;
    bool unreadable_ = false;
    bool badNumber_ = false;
};

// References (no line end).
void WriteNetReference(NetOut& out, Record* net);
void WriteObjectReference(NetOut& out, Record* common);
void WritePropertyReference(NetOut& out, Record* property);

// Lines.
void WriteObjectKey(NetOut& out, Record* common);
void WritePosition(NetOut& out, Record* common);
void WriteObjectStates(NetOut& out, Record* common);
void WriteObjectTail(NetOut& out, Record* common);
void WriteArrowMode(NetOut& out, int mode);
void WriteLinkPoints(NetOut& out, Record* link);
void WriteLinkEnds(NetOut& out, Record* link);
void WritePoleCreationMode(NetOut& out, int mode);
// The object's own attribute entries on its graphic in the default space (and its boundary
// coefficient); those of groups, filters and pattern models are left out.
void WriteGraphicAttributes(NetOut& out, Record* common);

// A graphic or text line of the value; nothing for a symbol or a value without a word.
struct GraphicLine;
void WriteValueLine(NetOut& out, const GraphicLine& line, std::int32_t i, double d);
bool HasValueText(const GraphicLine& line, std::int32_t i);

// Section bodies and sections.
void WriteDrawingBody(NetOut& out, Record* common);
void WriteLinkBody(NetOut& out, Record* link, bool sublink);
void WriteParallelLinkBody(NetOut& out, Record* link);
void WritePortSection(NetOut& out, Record* port);

// Compaction objects.
// The first link folded into a link the engine made while folding nodes, or null.
Record* FirstCompactedLink(Record* link);
// "\tFCompactedLink\tLINK (" and the keys from the first folded link down to the last level.
void WriteCompactedLinkChain(NetOut& out, Record* link);
void WriteCompactionNodeSection(NetOut& out, Record* node);
void WriteCompactionLinkSection(NetOut& out, Record* link);
void WriteCompactionNodeLinkSection(NetOut& out, Record* link);

// Trunks.
// The trunk group of a link (the axis and the links made on the trunk), or null.
Record* GetTrunkGroup(Record* linkCommon);
void WriteTrunkSection(NetOut& out, Record* trunkGroup);
void WriteTrunkLinkBody(NetOut& out, Record* link);

// Flags, poles, relaters, rerouters and labels.
// "\tFDefaultFlagModel " or the flag model's reference, then the object the flag hangs on.
void WriteFlagReference(NetOut& out, Record* flagCommon);
// A flag by its flag reference, anything else by its object reference.
void WriteEndReference(NetOut& out, Record* common);
// False when an assignment of the flag's model gives the flag back by itself at a load.
bool NeedsFlagCreationRecord(Record* flagCommon);
// The creation record the flag needs, then its flag section.
void WriteFlagSections(NetOut& out, Record* flagCommon);
void WritePoleSection(NetOut& out, Record* flagCommon);
void WriteRelaterSection(NetOut& out, Record* relater);
void WriteRerouterSection(NetOut& out, Record* rerouter);
// The pattern line of a pattern its link carries as its own, then its own settings when it was
// changed by itself.
void WritePatternRecords(NetOut& out, Record* pattern);
// One line for a label's own attribute entry.
void WriteLabelAttribute(NetOut& out, Record* entry);
// The label sections of the object's moved or restyled labels in the default space.
void WriteLabelSections(NetOut& out, Record* common);

// Private pictures: symbols without a name, with items, that the objects draw in the default
// space. Each gets a temporary name "0x" and a counter unique among symbols; returned in the
// order met.
std::vector<Record*> NamePictures(const std::vector<Record*>& objects);
// Gives them their empty name back and forgets them.
void UnnamePictures(std::vector<Record*>& pictures);
// The symbols made after the one that was newest (null: all), newest first.
std::vector<Record*> SymbolsSince(Record* newest);

// While a session is saved, the pictures of its nets keep their temporary names until the
// session has written them all to its one pictures file: the names stay apart over the nets.
// One at a time; a net saved meanwhile hands its pictures over instead of writing them.
class SessionPictures {
  public:
    SessionPictures();
    // Gives every picture held its empty name back.
    ~SessionPictures();
    SessionPictures(const SessionPictures&) = delete;
    SessionPictures& operator=(const SessionPictures&) = delete;

    // The session being saved, or null.
    static SessionPictures* Active();
    // Takes the named pictures over; the list is left empty.
    void Take(std::vector<Record*>& pictures);
    const std::vector<Record*>& Pictures() const { return pictures_; }

  private:
    std::vector<Record*> pictures_;
    SessionPictures* outer_;
};

// Reads a set's pictures file (base ".CGM", else ".cgm") when there is one, its stream and name
// put first in files and names. The pictures read are added to pictures, still under the names
// the net file gives them (UnnamePictures once it is read); the subsymbols they name are loaded.
// 0, or 1 with the line reached in line when the file is not valid.
int ReadSetPictures(std::u16string_view base, std::vector<std::u16string>& names,
                    std::vector<TextFile*>& files, std::vector<Record*>& pictures, int& line);

// The symbol name a graphic in the default space draws, or null.
const char16_t* GraphicSymbolName(Record* common);

} // namespace vesk
