/*
 * Reads group-code pairs one by one and gathers their values in a DxfState that lives for one
 * stream. Each code 0 ends an entity: its items are built, its values are emptied, and the new
 * keyword sets the kind for the pairs that follow. Header variables arrive as code 0 too, so the
 * drawing extent takes the same path. The first line that does not parse stops the reading, and
 * its number goes into the error report.
 */
#include "files/dxf/dxf_reader.h"

#include <numbers>
#include <string>

#include "files/dxf/dxf_pairs.h"
#include "files/dxf/dxf_state.h"
#include "files/text/text_file.h"
#include "graph/drawings/symbol_items.h"
#include "platform/text/format.h"
#include "store/error_report.h"
#include "vesk/errors.h"

namespace vesk {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

struct Keyword {
    std::u16string_view word;
    DxfKind kind;
};

// Words not listed give None and their pairs are dropped. POLYLINE is one of them, so a polyline
// gets its points, layer and colour from the pairs of its vertices and SEQEND.
constexpr Keyword kKeywords[] = {
    {u"LINE", DxfKind::Line},         {u"SOLID", DxfKind::Solid},
    {u"VERTEX", DxfKind::Vertex},     {u"SEQEND", DxfKind::SequenceEnd},
    {u"TEXT", DxfKind::Text},         {u"ATTRIB", DxfKind::Text},
    {u"CIRCLE", DxfKind::Circle},     {u"ARC", DxfKind::Arc},
    {u"LAYER", DxfKind::Layer},       {u"BLOCK", DxfKind::Block},
    {u"ENDBLK", DxfKind::BlockEnd},   {u"INSERT", DxfKind::Insert},
    {u"$EXTMIN", DxfKind::ExtentMin}, {u"$EXTMAX", DxfKind::ExtentMax},
};

// A reading that stopped on a line that does not parse.
struct BadLine {
    // 0 means no bad line, as lines are counted from 1.
    int line = 0;
};

std::optional<double> Real(const DxfPair& p, BadLine& bad) {
    const std::optional<double> v = DxfReal(p.value);
    // The pair carries the line of its group code; the value stands on the next one.
    if (!v) bad.line = p.line + 1;
    return v;
}

// Empties what one entity gave, unless the entity was a vertex, whose points stay for the end of
// its polyline. A rotation given is undone for the items after it.
void ResetEntity(DxfState& s) {
    if (s.kind == DxfKind::Vertex) return;
    s.xs.clear();
    s.ys.clear();
    s.text.clear();
    s.layer.clear();
    s.colourNumber.reset();
    s.scale = 1.0;
    // Runs after the entity's items were added, so the turn back affects only later ones.
    if (s.rotation != 0) {
        if (!s.skippingBlock) {
            Record* orient = AddDxfAttributeItem(s, kItemTextOrientation, 0, 0);
            RecSetDouble(orient, A_TEXTEORIENT_X2, 0);
            RecSetDouble(orient, A_TEXTEORIENT_Y2, 0);
        }
        s.rotation = 0;
    }
}

// One pair; false when its number does not parse.
bool ApplyPair(DxfState& s, const DxfPair& p, BadLine& bad) {
    const int code = p.code;
    if (code == 0) {
        // The order matters: completing and resetting both look at the kind of the finished
        // entity, so the new keyword is classified last.
        CompleteDxfEntity(s);
        ResetEntity(s);
        s.kind = ClassifyDxfKeyword(p.value);
        return true;
    }
    // Comes before any number is parsed, so a malformed value in an unknown entity does not stop
    // the reading.
    if (s.kind == DxfKind::None) return true;
    const bool text = s.kind == DxfKind::Text;
    // Codes 10 to 19 add an x and 20 to 29 a y, so a line with 10/20 and 11/21 gives two points.
    // The z codes from 30 on fall through to the switch, which ignores them.
    if ((code >= 10 && code <= 29) || (code >= 40 && code <= 41) || (code >= 50 && code <= 51)) {
        const std::optional<double> v = Real(p, bad);
        if (!v) return false;
        if (code <= 19) {
            s.xs.push_back(*v);
        } else if (code <= 29) {
            s.ys.push_back(*v);
        } else if (code == 40) {
            if (text) {
                s.textHeight = *v;
                // Added at once, ahead of the text item that is built at the next code 0, so the
                // height already holds for that text.
                if (!s.skippingBlock) AddDxfAttributeItem(s, kItemTextHeight, 0, *v);
            } else if (s.kind == DxfKind::Circle || s.kind == DxfKind::Arc) {
                s.radius = *v;
            }
        } else if (code == 41) {
            s.scale = *v;
        } else if (code == 50) {
            s.rotation = *v * kRadiansPerDegree;
            if (text && !s.skippingBlock)
                AddDxfAttributeItem(s, kItemTextOrientation, 0, s.rotation);
        } else {
            s.endAngle = *v * kRadiansPerDegree;
        }
        return true;
    }
    switch (code) {
    case 1:
        s.text = p.value;
        return true;
    case 2:
        (s.kind == DxfKind::Layer ? s.layerEntryName : s.blockName) = p.value;
        return true;
    case 8:
        s.layer = p.value;
        return true;
    case 62: {
        const std::optional<int> n = DxfInteger(p.value);
        if (!n) {
            bad.line = p.line + 1;
            return false;
        }
        s.colourNumber = *n;
        return true;
    }
    default:
        return true;
    }
}

} // namespace

// Takes the first word between spaces and compares it exactly, case included; a blank value gives
// None.
DxfKind ClassifyDxfKeyword(std::u16string_view value) {
    std::size_t begin = 0;
    while (begin < value.size() && value[begin] == u' ')
        ++begin;
    std::size_t end = begin;
    while (end < value.size() && value[end] != u' ' && value[end] != u'\n')
        ++end;
    const std::u16string_view word = value.substr(begin, end - begin);
    for (const Keyword& k : kKeywords)
        if (k.word == word) return k.kind;
    return DxfKind::None;
}

int ReadDxfStream(TextFile& file, std::u16string_view path, Record* symbol) {
    DxfState s;
    s.start = s.target = symbol;
    DxfPairReader reader(file);
    DxfPair pair;
    BadLine bad;
    for (;;) {
        const DxfPairStatus status = reader.Next(pair);
        if (status == DxfPairStatus::End) break;
        if (status == DxfPairStatus::BadCode) {
            bad.line = pair.line;
            break;
        }
        if (!ApplyPair(s, pair, bad)) break;
    }
    if (bad.line == 0) return 0;
    SetEngineError(text::Format(u"DXF %s in line %d", u"syntax error", bad.line), 99);
    SetEngineError(path, FERR_CGM_FILE_NOT_VALID);
    return 2;
}

int ReadDxfFile(std::u16string_view path, Record* symbol) {
    TextFile* file = OpenTextFile(path, kTextFileRead);
    if (file == nullptr) {
        SetEngineError(path, FERR_CGM_FILE_CANNOT_BE_OPENED);
        return 1;
    }
    const int result = ReadDxfStream(*file, path, symbol);
    CloseTextFile(file);
    return result;
}

} // namespace vesk
