/*
 * Turns the records of a net into the text of its saved files. The section writers are put
 * together from line writers, which read attributes and owners from the store and append to a
 * NetOut; keywords and value words come from the shared tables. NetOut gathers the text and passes
 * it to the stream in large blocks. A failed write, a quote inside a name or a number that cannot
 * be read back does not stop the writing but sets a flag, so the caller has to ask for the flags
 * and call Flush at the end.
 */
#include "files/net/net_writers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "files/net/net_words.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "files/text/text_scanner.h"
#include "graph/create/link_create.h"
#include "graph/create/owed_graphics.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "platform/text/format.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

namespace {

// Room for the longest number written: 309 digits before the point of a finite double, the
// sign, the point and 6 decimals.
constexpr std::size_t kAsciiRoom = 320;

// "00" to "99".
constexpr std::array<char16_t, 200> kDigitPairs = [] {
    std::array<char16_t, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        // The pair for n stands at 2n and 2n + 1: for 47, '4' is at 94 and '7' at 95.
        pairs[2 * i] = static_cast<char16_t>(u'0' + i / 10);
        pairs[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
    }
    return pairs;
}();

// The decimal digits of the value at `at`, written in place from the last, two at a time;
// returns the end.
char16_t* PutDecimal(char16_t* at, unsigned long long value) {
    // The length is counted first so that the digits can be filled in from the back: 12345 passes
    // 10, 100, 1000 and 10000 and gets 5. The test on 20 comes before the comparison because the
    // bound wraps round after 10^19.
    int digits = 1;
    for (unsigned long long bound = 10; digits < 20 && value >= bound; bound *= 10)
        ++digits;
    char16_t* const end = at + digits;
    char16_t* d = end;
    // 12345 puts down "45", then "23", and leaves 1 for the single digit below. Zero skips both
    // pair steps and is written as "0".
    while (value >= 100) {
        d -= 2;
        std::memcpy(d, &kDigitPairs[2 * (value % 100)], 2 * sizeof(char16_t));
        value /= 100;
    }
    if (value >= 10) {
        d -= 2;
        std::memcpy(d, &kDigitPairs[2 * value], 2 * sizeof(char16_t));
    } else {
        *--d = static_cast<char16_t>(u'0' + value);
    }
    return end;
}

// A view cannot be built from a null pointer, so a missing name becomes an empty one here.
std::u16string_view Name(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// The entries an object set on its graphic itself: those at the head of the chain before the
// first group entry, without filter entries and entries on their way out; oldest first.
std::vector<Record*> OwnEntries(Record* graphic) {
    std::vector<Record*> own;
    // The walk ends at null or on coming back to the graphic itself, whichever the chain gives.
    for (Record* e = FirstMemberOrNull(R_OBJGRAPH_EFFDIR, graphic); e != nullptr && e != graphic;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
        // The first entry owned by a group ends the walk, as those after it are not the object's
        // own. Filter entries and entries being removed may lie among the own ones, so they are
        // only stepped over.
        if (RecGetOwner(R_EFFCLASSE_EFFDIR, e) != nullptr) break;
        if (RecGetOwner(R_EFFVAR_EFFDIR, e) != nullptr) continue;
        if (RecGetInt(e, A_EFFDIR_ETAT) == kEntryPendingRemoval) continue;
        own.push_back(e);
    }
    // The chain gives the newest entry first; copying it backwards puts the oldest first.
    return {own.rbegin(), own.rend()};
}

} // namespace

TextFile* OpenNetFile(std::u16string& nameBuffer, std::u16string_view base,
                      const char16_t* extension, int mode, std::vector<std::u16string>* names,
                      std::vector<TextFile*>* files) {
    if (base.empty() || base.front() != u'/')
        return OpenEngineFile(nameBuffer, base, extension, mode, names, files);
    // For an absolute base the extension is joined on here and null is passed in its place, so
    // "/tmp/a" with ".RES" becomes "/tmp/a.RES". The extension must not be null on this path.
    const std::u16string path = std::u16string(base) + extension;
    return OpenEngineFile(nameBuffer, path, nullptr, mode, names, files);
}

// With one unit in the file already, the first block is 32767 units and the next starts at unit
// 32768. With none, or with exact multiples of kUnits, the first block is a full one. The slack is
// allocated on top of the limit, which lets the short writes store first and check afterwards.
NetOut::NetOut(TextFile* file, int keyType, std::size_t unitsBefore)
    : file_(file), keyType_(keyType),
      units_(std::make_unique_for_overwrite<char16_t[]>(kFirstUnits + kSlack)),
      block_(kUnits - unitsBefore % kUnits) {}

void NetOut::CopyUnits(char16_t* to, const char16_t* from, std::size_t size) {
    std::memcpy(to, from, size * sizeof(char16_t));
}

void NetOut::Full() {
    // The limit goes from 2048 to 32768 in four doublings. One doubling is enough each time: a
    // write passes the limit by at most the slack, so at most 3072 units stand there when the
    // limit becomes 4096.
    if (limit_ < kUnits) {
        limit_ *= 2;
        auto larger = std::make_unique_for_overwrite<char16_t[]>(limit_ + kSlack);
        std::memcpy(larger.get(), units_.get(), used_ * sizeof(char16_t));
        units_ = std::move(larger);
        return;
    }
    // A failure is only noted, and the block is dropped as if written; Flush reports it later.
    // Without a file the text is dropped in the same way.
    if (file_ != nullptr && !WriteText(*file_, std::u16string_view(units_.get(), block_)))
        failed_ = true;
    used_ -= block_;
    // The units past the block move to the front. They can be more than a shortened first block
    // holds, in which case the two ranges overlap, so this has to be memmove.
    std::memmove(units_.get(), units_.get() + block_, used_ * sizeof(char16_t));
    // Only the first block is cut short; from here on the blocks are full ones.
    block_ = kUnits;
}

NetOut& NetOut::Spill(const char16_t* text, std::size_t size) {
    while (size > 0) {
        // The room is worked out anew in each round, since Advance may enlarge or empty the
        // buffer. With 2000 units gathered and a text of 3000, 48 fill the first 2048, 2048 more
        // fill the doubled buffer, and the last 904 follow after the next doubling.
        const std::size_t n = std::min(size, limit_ - used_);
        std::memcpy(units_.get() + used_, text, n * sizeof(char16_t));
        text += n;
        size -= n;
        Advance(n);
    }
    return *this;
}

NetOut& NetOut::Int(long long value) {
    char16_t* at = units_.get() + used_;
    char16_t* const start = at;
    auto magnitude = static_cast<unsigned long long>(value);
    if (value < 0) {
        *at++ = u'-';
        // Negated as an unsigned number, because the lowest long long has no positive counterpart
        // in its own type. For -5 the wrapped value minus itself from zero gives 5. The longest
        // result, a sign and 19 digits, fits easily in the slack.
        magnitude = 0 - magnitude;
    }
    return Advance(static_cast<std::size_t>(PutDecimal(at, magnitude) - start));
}

NetOut& NetOut::Real(double value) {
    // Infinity and NaN have no digits, so their text is written as formatted and the file is
    // marked as one that cannot be read back.
    if (!std::isfinite(value)) {
        std::u16string text;
        text::AppendFixed(text, value, 6);
        badNumber_ = true;
        return Text(text);
    }
    // As printf's "%f": a whole number below 2^53 is exact, its digits, the point and zeros.
    char16_t* at = units_.get() + used_;
    char16_t* const start = at;
    // The sign is taken from the sign bit and not from a comparison with zero, so negative zero
    // comes out as "-0.000000", as printf writes it.
    if (std::signbit(value)) *at++ = u'-';
    const double magnitude = std::fabs(value);
    // The short way for whole numbers: -12.0 gives the sign, "12" and ".000000". The bound also
    // keeps the cast to an integer within range.
    if (magnitude < 0x1p53 && magnitude == std::trunc(magnitude)) {
        at = PutDecimal(at, static_cast<unsigned long long>(magnitude));
        std::memcpy(at, u".000000", 7 * sizeof(char16_t));
        at += 7;
    } else {
        // Holds the magnitude only, as the sign is already in the buffer. The digits are plain
        // ASCII, so each char widens to one unit.
        char digits[kAsciiRoom];
        const char* end =
            std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, 6)
                .ptr;
        at = std::copy(static_cast<const char*>(digits), end, at);
    }
    const auto size = static_cast<std::size_t>(at - start);
    // From about 1e193 on, the digits alone pass the reader's longest token.
    if (size > kMaxTokenLength) badNumber_ = true;
    return Advance(size);
}

NetOut& NetOut::Point(double x, double y) {
    return Real(x).Text(u"\t").Real(y).Text(u"\n");
}

NetOut& NetOut::Quoted(std::u16string_view text) {
    // A text of 1022 units and its two quotes fill the slack exactly and are written in place. A
    // longer one goes through Text in three pieces, which can spill over several blocks.
    if (text.size() + 2 > kSlack) {
        if (text.find(u'"') != std::u16string_view::npos) unreadable_ = true;
        return Text(u"\"").Text(text).Text(u"\"");
    }
    char16_t* at = units_.get() + used_;
    *at++ = u'"';
    bool quote = false;
    for (const char16_t unit : text) {
        quote |= unit == u'"';
        *at++ = unit;
    }
    *at = u'"';
    if (quote) unreadable_ = true;
    return Advance(text.size() + 2);
}

NetOut& NetOut::Quoted(const char16_t* text) {
    if (text == nullptr) return Quoted(std::u16string_view());
    // Copied into the slack while its end is looked for: names are short.
    char16_t* at = units_.get() + used_;
    *at++ = u'"';
    // n counts the units copied after the opening quote, and the loop stops at 1022 to keep room
    // for the closing one.
    std::size_t n = 0;
    bool quote = false;
    for (; n + 2 < kSlack && text[n] != 0; ++n) {
        quote |= text[n] == u'"';
        at[n] = text[n];
    }
    // The text is longer than the slack takes. Nothing has been advanced yet, so the other
    // overload starts again at the same place and writes over the part copied here.
    if (text[n] != 0) return Quoted(std::u16string_view(text));
    at[n] = u'"';
    if (quote) unreadable_ = true;
    return Advance(n + 2);
}

// With a name key a null name is written as an empty quoted one. With another key type the
// parentheses the callers put round the key stay empty.
NetOut& NetOut::Key(const char16_t* name, std::int32_t number) {
    if (keyType_ == kKeyTypeName) return Quoted(name);
    if (keyType_ == kKeyTypeNumber) return Int(number);
    return *this;
}

bool NetOut::Flush() {
    if (file_ != nullptr && used_ > 0 &&
        !WriteText(*file_, std::u16string_view(units_.get(), used_)))
        failed_ = true;
    // The count is cleared even when the write failed, so a second call does not send the same
    // units again. The result covers earlier blocks too, as failed_ is not reset. Text written
    // after a flush is still correct, but block_ is not adjusted, so later blocks lose their
    // alignment in the file.
    used_ = 0;
    return !failed_;
}

void WriteNetReference(NetOut& out, Record* net) {
    out.Text(u"NET (")
        .Key(RecGetString(net, A_RESEAU_NOM), RecGetInt(net, A_RESEAU_NUM))
        .Text(u")");
}

// The key follows the kind word, as in "\tNODE (12)" for a number key. The kind is settled before
// anything is written, so an object of another type leaves no half reference behind.
void WriteObjectReference(NetOut& out, Record* common) {
    const char16_t* kind = nullptr;
    switch (RecGetInt(common, A_OBJAPP_TYPEAPP)) {
    case T_NOEUD:
        kind = u"\tNODE (";
        break;
    case T_ARC:
        kind = u"\tLINK (";
        break;
    case T_DRAPEAU:
        kind = u"\tFLAG (";
        break;
    case T_HABILLAGE:
        kind = u"\tDRAWING (";
        break;
    default:
        return;
    }
    out.Text(kind)
        .Key(RecGetString(common, A_OBJAPP_NOM), RecGetInt(common, A_OBJAPP_NUM))
        .Text(u")");
}

// Ends in a tab, so that the next item can follow on the same line.
void WritePropertyReference(NetOut& out, Record* property) {
    out.Text(u"\tPROPERTY (")
        .Key(RecGetString(property, A_VARAPP_NOM), RecGetInt(property, A_VARAPP_NUM))
        .Text(u")\t");
}

// Writes both the name and the number, whatever the key type of the save; that type governs
// references only. An empty or null name and the number 0 get no line.
void WriteObjectKey(NetOut& out, Record* common) {
    const char16_t* name = RecGetString(common, A_OBJAPP_NOM);
    if (name != nullptr && name[0] != 0) out.Text(u"\tFObjectName\t").Quoted(name).Text(u"\n");
    const std::int32_t number = RecGetInt(common, A_OBJAPP_NUM);
    if (number != 0) out.Text(u"\tFObjectNumber\t").Int(number).Text(u"\n");
}

void WritePosition(NetOut& out, Record* common) {
    out.Text(u"\tFXPosition\t").Real(RecGetDouble(common, A_OBJAPP_X)).Text(u"\n");
    out.Text(u"\tFYPosition\t").Real(RecGetDouble(common, A_OBJAPP_Y)).Text(u"\n");
}

void WriteObjectStates(NetOut& out, Record* common) {
    // The object's own entry of each state (the first one a filter did not set), found in one
    // walk over its entries; most objects have none.
    Record* first = RecFirstMember(R_OBJAPP_EFFOBJAPP, common);
    if (first == nullptr || first == common) return;
    const std::span<const StateLine> lines = StateLines();
    // The arrays below have a fixed size, and count keeps the loops inside them if the table
    // grows.
    constexpr std::size_t kLines = 8;
    const std::size_t count = std::min(lines.size(), kLines);
    int values[kLines];
    bool found[kLines] = {};
    // -1 stands for "no line". An entry that itself holds -1 is therefore not written either.
    std::fill(values, values + kLines, -1);
    for (Record* e = first; e != nullptr && e != common; e = RecNextMember(R_OBJAPP_EFFOBJAPP, e)) {
        if (RecGetOwner(R_EFFVAR_EFFOBJAPP, e) != nullptr) continue;
        const int code = RecGetInt(e, A_EFFOBJAPP_TYPEEFF);
        // found is kept apart from the value so that the first unfiltered entry counts even if it
        // holds -1; a later entry of the same code cannot replace it.
        for (std::size_t k = 0; k < count; ++k)
            if (lines[k].code == code && !found[k]) {
                found[k] = true;
                values[k] = RecGetInt(e, A_EFFOBJAPP_VAL);
            }
    }
    // Lines come out in the order of the table, not in that of the entries.
    for (std::size_t k = 0; k < count; ++k) {
        const StateLine& line = lines[k];
        const int value = values[k];
        if (value == -1) continue;
        out.Text(u"\t").Text(line.keyword).Text(u"\t");
        // Priority is a number and has no words. For the other states 1 takes the first word and
        // any other value the second.
        if (line.code == FPriority)
            out.Int(value);
        else
            out.Text(value == 1 ? line.on : line.off);
        out.Text(u"\n");
    }
}

void WriteObjectTail(NetOut& out, Record* common) {
    WriteObjectKey(out, common);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
}

// 2047 writes F_EXTREMITY. A mode that has no word gets no line at all, since a keyword without
// its value would not read back.
void WriteArrowMode(NetOut& out, int mode) {
    const std::u16string_view word = WordOfValue(ValueWords::Arrow, mode);
    if (!word.empty()) out.Text(u"\tFArrowMode\t").Text(word).Text(u"\n");
}

void WriteLinkPoints(NetOut& out, Record* link) {
    // The chain runs newest first: from the last point to the first.
    ForEachMember(R_ARC_POINTARC, link, [&](Record* p) {
        // The visibility line stands before the point whose mode it comes from. Points with any
        // other mode get no such line.
        if (RecGetInt(p, A_POINTARC_MODE) == 0) out.Text(u"\tFSegmentVisibility\tF_INVISIBLE\n");
        out.Text(u"\tFLinkPoint\t")
            .Point(RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y));
    });
}

void WriteLinkEnds(NetOut& out, Record* link) {
    // Both ends are written by one loop, which differs only in the relation, the attributes and
    // the keywords listed here. The origin comes first.
    const struct {
        int rel, port, x, y;
        std::u16string_view node, number, point;
    } ends[] = {
        {R_NOEUD_ARC_ORIG, A_ARC_PORIG, A_ARC_XORIG, A_ARC_YORIG, u"\tFOriginNode\tNODE (",
         u"\tFOriginPortNumber\t", u"\tFOriginPoint\t"},
        {R_NOEUD_ARC_EXT, A_ARC_PEXT, A_ARC_XEXT, A_ARC_YEXT, u"\tFExtremityNode\tNODE (",
         u"\tFExtremityPortNumber\t", u"\tFExtremityPoint\t"},
    };
    for (const auto& end : ends) {
        Record* node = RecGetOwner(end.rel, link);
        // A link without a node at this end gets none of the lines of that end.
        if (node == nullptr) continue;
        Record* nodeCommon = GetObjectCommonRecord(node);
        out.Text(end.node)
            .Key(RecGetString(nodeCommon, A_OBJAPP_NOM), RecGetInt(nodeCommon, A_OBJAPP_NUM))
            .Text(u")\n");
        // A positive port is written by its number. With -1 the link holds an offset from the
        // node, and the file gets the absolute point: a node at (100, 50) and an offset of (5,
        // -10) give 105.000000 and 40.000000. For other values, 0 among them, the node line stands
        // alone.
        const std::int32_t port = RecGetInt(link, end.port);
        if (port > 0) {
            out.Text(end.number).Int(port).Text(u"\n");
        } else if (port == -1) {
            out.Text(end.point).Point(
                RecGetDouble(nodeCommon, A_OBJAPP_X) + RecGetDouble(link, end.x),
                RecGetDouble(nodeCommon, A_OBJAPP_Y) + RecGetDouble(link, end.y));
        }
    }
}

// Unlike an arrow mode, no mode is left out here: whatever is not 2075 is written as F_STANDARD.
void WritePoleCreationMode(NetOut& out, int mode) {
    out.Text(u"\tFPoleCreationMode\t").Text(mode == 2075 ? u"F_SHORTEST\n" : u"F_STANDARD\n");
}

// Null when the object has no graphic in the default space, when that graphic has no built symbol,
// or when the symbol has no name.
const char16_t* GraphicSymbolName(Record* common) {
    Record* g = FindObjectGraphic(common, GetDefaultSpace());
    if (g == nullptr) return nullptr;
    Record* symbol = BuiltGraphicSymbol(g);
    return symbol != nullptr ? RecGetString(symbol, A_FIGURINE_NOM) : nullptr;
}

void WriteGraphicAttributes(NetOut& out, Record* common) {
    // An owed graphic will be made fresh (boundary as drawn, no entries of its own), so it has
    // nothing to write; asking for it would make every owed graphic.
    if (IsGraphicOwed(common)) return;
    Record* g = FindObjectGraphic(common, GetDefaultSpace());
    if (g == nullptr) return;
    const int type = RecGetInt(common, A_OBJAPP_TYPEAPP);
    if (type == T_NOEUD || type == T_DRAPEAU || type == T_HABILLAGE) {
        const double coefficient = RecGetDouble(g, A_OBJGRAPH_COEFCONTOUR);
        // 1.0 is the boundary as drawn, so only a changed coefficient needs a line, and only for
        // the three types tested above.
        if (coefficient != 1.0) out.Text(u"\tFBoundaryResizing\t").Real(coefficient).Text(u"\n");
    }
    for (Record* e : OwnEntries(g)) {
        const int code = RecGetInt(e, A_EFFDIR_TYPEEFF);
        const GraphicLine* line = FindGraphicLine(code);
        if (line == nullptr) continue;
        if (line->form == LineForm::Symbol) {
            // A drawing names its picture in its head.
            Record* symbol = RecGetOwner(R_FIGURINE_EFFDIR, e);
            // The name comes from the symbol that owns the entry, as the entry's own number and
            // real are not used for this form.
            if (type != T_HABILLAGE && symbol != nullptr)
                out.Text(line->prefix)
                    .Quoted(Name(RecGetString(symbol, A_FIGURINE_NOM)))
                    .Text(u"\n");
            continue;
        }
        WriteValueLine(out, *line, RecGetInt(e, A_EFFDIR_VALINT),
                       RecGetDouble(e, A_EFFDIR_VALFLOAT));
    }
    // Then the settings of its subsymbols, set on the object itself, oldest first.
    std::vector<Record*> sub;
    // The same walk as in OwnEntries, over the subsymbol chain: a group entry ends it, filter
    // entries and those being removed are passed over.
    for (Record* e = FirstMemberOrNull(R_OBJGRAPH_EFFSSFIG, g); e != nullptr && e != g;
         e = RecNextMember(R_OBJGRAPH_EFFSSFIG, e)) {
        if (RecGetOwner(R_EFFCLASSE_EFFSSFIG, e) != nullptr) break;
        if (RecGetOwner(R_EFFVAR_EFFSSFIG, e) != nullptr ||
            RecGetInt(e, A_EFFSSFIG_ETAT) == kEntryPendingRemoval)
            continue;
        sub.push_back(e);
    }
    for (auto it = sub.rbegin(); it != sub.rend(); ++it) {
        const int code = RecGetInt(*it, A_EFFSSFIG_TYPEEFF);
        const std::int32_t i = RecGetInt(*it, A_EFFSSFIG_VALINT);
        const GraphicLine* line = FindGraphicLine(code);
        // Visibility has no row in the graphic table, so line is null for it and its text is
        // written out below.
        const bool visibility = code == FVisibility;
        // Only a setting with a line of its own reads back.
        if (!visibility && (line == nullptr || !HasValueText(*line, i))) continue;
        // One line names the symbol and its subsymbol, then carries on with an ordinary value
        // line, which also brings the line end. That is why the setting is checked for a value
        // text before this start is written.
        out.Text(u"\tFSubGraphicEffect\t")
            .Quoted(Name(RecGetString(*it, A_EFFSSFIG_NOMFIG)))
            .Text(u"   ")
            .Quoted(Name(RecGetString(*it, A_EFFSSFIG_NOMSSFIG)))
            .Text(u" ");
        // Past the check above, line can be null only for visibility, so the other branch may use
        // it. Line color gets one more tab before its prefix.
        if (visibility)
            out.Text(i == 1 ? u"\tFVisibility\tF_VISIBLE\n" : u"\tFVisibility\tF_INVISIBLE\n");
        else
            WriteValueLine(out.Text(code == FLineColor ? u"\t" : u""), *line, i,
                           RecGetDouble(*it, A_EFFSSFIG_VALFLOAT));
    }
}

// Has to agree with WriteValueLine on what gets written: if this said true where that writes
// nothing, a subsymbol line would be left without its value and its line end. Alignment 22 has a
// word and passes; 15 has none and does not.
bool HasValueText(const GraphicLine& line, std::int32_t i) {
    if (line.form == LineForm::Symbol) return false;
    return line.form != LineForm::Words || !WordOfValue(line.words, i).empty();
}

// The form decides which of the two values counts: d for Real, i for Int, Char and Words.
void WriteValueLine(NetOut& out, const GraphicLine& line, std::int32_t i, double d) {
    switch (line.form) {
    case LineForm::Int:
        out.Text(line.prefix).Int(i).Text(u"\n");
        break;
    case LineForm::Real:
        out.Text(line.prefix).Real(d).Text(u"\n");
        break;
    case LineForm::Char:
        // The number is taken as one UTF-16 unit, so 59 is written as ';' between single quotes.
        // The temporary string lasts until Text has copied it.
        out.Text(line.prefix).Text(u"'").Text(std::u16string(1, static_cast<char16_t>(i)));
        out.Text(u"'\n");
        break;
    case LineForm::Words: {
        // A value without a word is left out: the file must read back.
        const std::u16string_view word = WordOfValue(line.words, i);
        if (!word.empty()) out.Text(line.prefix).Text(word).Text(u"\n");
        break;
    }
    // A symbol is named through its record, which this function is not given;
    // WriteGraphicAttributes writes that line itself.
    case LineForm::Symbol:
        break;
    }
}

void WriteDrawingBody(NetOut& out, Record* common) {
    WritePosition(out, common);
    // This line is written even when no symbol name is found, with an empty name in the quotes.
    // WriteGraphicAttributes leaves symbol entries of drawings out, so the name does not appear
    // twice.
    out.Text(u"\tFSymbol\t\t").Quoted(Name(GraphicSymbolName(common))).Text(u"\n");
    WriteObjectKey(out, common);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
}

// A sublink is written without its end nodes and its points; key, arrow, states and graphic
// attributes are the same for both kinds.
void WriteLinkBody(NetOut& out, Record* link, bool sublink) {
    Record* common = GetObjectCommonRecord(link);
    WriteObjectKey(out, common);
    if (!sublink) WriteLinkEnds(out, link);
    const int arrow = RecGetInt(link, A_ARC_TYPEFLECHE);
    // An arrow equal to the current default gets no line, so a file without one leaves the mode to
    // the default.
    if (arrow != DefaultInt(kLinkArrowModeDefault)) WriteArrowMode(out, arrow);
    if (!sublink) WriteLinkPoints(out, link);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
}

// For a parallel link the two position attributes hold the distance between the links and the
// shift of the points, not a place in the drawing, so WritePosition must not be used on it. The
// reference to the link's owner opens the body and has no line end, which is why the next text
// starts with one.
void WriteParallelLinkBody(NetOut& out, Record* link) {
    Record* common = GetObjectCommonRecord(link);
    WriteObjectReference(out, RecGetOwner(R_OBJAPP_OBJAPP, common));
    out.Text(u"\n\tFDistanceBetweenLinks\t")
        .Real(RecGetDouble(common, A_OBJAPP_X))
        .Text(u"\n\tFLinkPointShift\t")
        .Real(RecGetDouble(common, A_OBJAPP_Y))
        .Text(u"\n");
    WriteObjectKey(out, common);
    const int arrow = RecGetInt(link, A_ARC_TYPEFLECHE);
    if (arrow != DefaultInt(kLinkArrowModeDefault)) WriteArrowMode(out, arrow);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
}

void WritePortSection(NetOut& out, Record* port) {
    Record* common = GetObjectCommonRecord(port);
    Record* owner = RecGetOwner(R_OBJAPP_OBJAPP, common);
    out.Text(u"BEGIN_PORT\n\tFObject");
    WriteEndReference(out, owner);
    out.Text(u"\n\tFPortNumber\t").Int(RecGetInt(port, A_POINTOBJET_NUM)).Text(u"\n");
    const std::u16string_view kind =
        WordOfValue(ValueWords::PortType, RecGetInt(port, A_POINTOBJET_TYPEPOINT));
    out.Text(u"\tFPortType\t").Text(kind).Text(u"\n");
    // On a link the port's place is a whole number and a real, written for instance as
    // "2\t0.500000". On another owner, or without one, it is the x and y of the port's common
    // record.
    if (owner != nullptr && RecGetInt(owner, A_OBJAPP_TYPEAPP) == T_ARC) {
        out.Text(u"\tFPositionOnLink\t")
            .Int(RecGetInt(port, A_POINTOBJET_NUMVECT))
            .Text(u"\t")
            .Real(RecGetDouble(port, A_POINTOBJET_POURCENTARC))
            .Text(u"\n");
    } else {
        out.Text(u"\tFXYPosition\t")
            .Point(RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y));
    }
    WriteObjectKey(out, common);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
    out.Text(u"END_PORT\n\n");
}

} // namespace vesk
