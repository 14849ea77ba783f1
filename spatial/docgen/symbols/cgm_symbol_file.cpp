/*
 * Renders marker symbols as clear-text CGM and keeps one file per symbol name in the writer's
 * folder. A render first fills the colour table, then writes the head with that table, then one
 * group of text attributes and a drawing element per layer, looking colours up by index. Label
 * ports are added to a saved file in a second step, because they depend on a bounding box known
 * after loading; the comparison before a rewrite therefore ignores them. The colour table starts
 * afresh for each render, while font numbers last as long as the writer.
 */
#include "symbols/cgm_symbol_file.h"

#include "symbols/number_text.h"

#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "platform/gdi/marker_face.h"
#include "platform/text/utf.h"
#include "vesk/vesk.h"

#include <cmath>
#include <stdexcept>
#include <system_error>

namespace vesk::spatial::docgen::symbols {
namespace {

using gis::Symbol;
using gis::SymbolKind;

// Text in the default marker font is drawn from the shapes of its characters.
static_assert(kDefaultMarkerFont == gdi::kMarkerFaceName);

// The angle's radians as the files have always been written: with 3.14159 for pi.
constexpr double kPi = 3.14159;

// Converts to Windows-1252, not just ASCII, and throws when the conversion fails. Within Write the
// exception ends as Outcome::Failed.
std::string Ascii(std::u16string_view text) {
    std::string out;
    if (!text::ToWindows1252(text, out)) throw std::runtime_error("a text has no character");
    return out;
}

std::string Dec(double v) {
    return Ascii(DecimalText(v));
}

void Line(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

// Must match what LabelPortLines produces: both the skipped rewrite in Write and the insert-once
// rule of InsertBeforeEndPic recognise ports by this test.
bool IsLabelPort(std::string_view line) {
    return line.starts_with("GDP -1") && line.find("'Label Port") != std::string_view::npos;
}

// The file's bytes without its label-port lines.
std::string WithoutLabelPorts(std::string_view bytes) {
    std::string out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        const std::string_view line = bytes.substr(start, end - start);
        // A kept line keeps its own line ending, so the result can be compared byte for byte with
        // a fresh render.
        if (!IsLabelPort(line)) out += line;
        start = end;
    }
    return out;
}

// Render applies this test both when it collects colours and when it draws; the two passes must
// agree, or a group would look up a colour that was not collected.
bool IsWrittenKind(SymbolKind kind) {
    return kind == SymbolKind::CharacterMarker || kind == SymbolKind::StyleMarker ||
           kind == SymbolKind::TriangleMarker || kind == SymbolKind::OtherMarker;
}

// The character a marker draws; an empty text for none.
std::string Character(const Symbol& marker) {
    // A style whose character code is 0 gives an empty text, and Group then writes the attributes
    // without a TEXT element. Other kinds use their code directly and throw when it has no
    // character.
    if (marker.kind == SymbolKind::StyleMarker) {
        const char c = gdi::StyleMarkerCharacter(marker.style).code;
        return c != 0 ? std::string(1, c) : std::string();
    }
    const std::int32_t code = marker.code;
    // The code page's five undefined bytes have no character.
    if (code < 0 || code > 255 || code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 ||
        code == 0x9D)
        throw std::runtime_error("the character code " + std::to_string(code) +
                                 " has no character");
    return std::string(1, static_cast<char>(code));
}

} // namespace

// Takes the bytes from the low end: 33023 is 128 * 256 + 255 and gives red 255, green 128, blue 0.
// A negative value is not refused: -1 gives red -1, green 0, blue 0.
Rgb SplitRgb(std::int64_t packed) {
    Rgb c;
    c.red = static_cast<int>(packed % 256);
    packed /= 256;
    c.green = static_cast<int>(packed % 256);
    packed /= 256;
    c.blue = static_cast<int>(packed % 256);
    return c;
}

bool ColorTable::Contains(const Rgb& c) const {
    for (const Rgb& e : entries_)
        if (e == c) return true;
    return false;
}

// Does not look for duplicates; Render asks Contains first when it collects the colours of layers.
bool ColorTable::Add(const Rgb& c) {
    if (entries_.size() == kSize) return false;
    entries_.push_back(c);
    return true;
}

// Compares squared distances, so no root is needed. With black at 0 and (255,0,0) at 1, the colour
// (200,0,0) is 40000 from the first and 3025 from the second and gets index 1. The strict "<"
// keeps the lower index on a tie.
int ColorTable::Index(const Rgb& c) const {
    int best = -1;
    long bestDistance = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Rgb& e = entries_[i];
        const long d = long(e.red - c.red) * (e.red - c.red) +
                       long(e.green - c.green) * (e.green - c.green) +
                       long(e.blue - c.blue) * (e.blue - c.blue);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
        if (d == 0) break;
    }
    return best;
}

int FontNumbers::Number(std::u16string_view name) const {
    const std::u16string key(name);
    // The engine's number wins over the writer's own; 0 from the engine leads on to the own map.
    if (const int n = FGetFontIndex(key.c_str())) return n;
    const auto it = numbers_.find(key);
    return it == numbers_.end() ? 0 : it->second;
}

// Adding a known name returns its present number. The own map is filled just when the engine gives
// no number, and as entries are not removed, its size plus one is the next free number there.
int FontNumbers::Add(std::u16string_view name) {
    if (const int n = Number(name)) return n;
    const std::u16string key(name);
    if (const int n = FSetFont(key.c_str())) return n;
    const int n = static_cast<int>(numbers_.size()) + 1;
    numbers_.emplace(key, n);
    return n;
}

// The ports between the corners lie on the axes through the reference point, not at the middle of
// the edges: with left -2 and right 6, port 2 is at x = 0, not at 2. The order of the corners sets
// the port numbers, counted from 1.
std::vector<std::string> LabelPortLines(const PortBox& b) {
    const std::pair<double, double> corners[] = {
        {b.left, b.top},     {0, b.top},    {b.right, b.top},   {b.right, 0},
        {b.right, b.bottom}, {0, b.bottom}, {b.left, b.bottom}, {b.left, 0}};
    std::vector<std::string> lines;
    int k = 0;
    for (const auto& [x, y] : corners)
        lines.push_back("GDP -1  (" + Ascii(CoordinateText(x)) + "," + Ascii(CoordinateText(y)) +
                        ")   'Label Port " + std::to_string(++k) + "';");
    return lines;
}

// An empty path is the sign of refusal and callers must test for it before touching the disk.
// Separators and the two dot names are refused so that the file stays directly in the folder.
std::filesystem::path SymbolFileWriter::PathOf(std::u16string_view name) const {
    if (name.empty() || name == u"." || name == u".." ||
        name.find_first_of(u"/\\") != std::u16string_view::npos ||
        name.find(u'\0') != std::u16string_view::npos)
        return {};
    return folder_ / (text::ToUtf8(name) + ".CGM");
}

// The colour table is written whole here, so the colours of the symbol must be collected before
// the call; one added later would have an index but no row.
void SymbolFileWriter::Head(std::string& out, std::u16string_view name) {
    Line(out, "BEGMF     '" + Ascii(name) + ".CGM';");
    Line(out, "BEGPIC 'Figurine';");
    Line(out, "BEGPICBODY;");
    const std::vector<Rgb>& colors = colors_.Entries();
    // An empty table still ends its element.
    Line(out, colors.empty() ? "COLRTABLE   0;" : "COLRTABLE   0");
    // The rows form one element, so just the last carries the closing ";".
    for (std::size_t i = 0; i < colors.size(); ++i)
        Line(out, "    " + std::to_string(colors[i].red) + "," + std::to_string(colors[i].green) +
                      "," + std::to_string(colors[i].blue) + (i + 1 == colors.size() ? ";" : ""));
    Line(out, "GDP -8 (0.00000,0.00000) 'Reference Point' ;");
    Line(out, "GDP -4 (0.00000,0.00000) (0.00000,0.11000)  'Contour Cercle' ;");
}

// Style, triangle and other markers take the default marker font, whatever their own font field
// says. The call may add the name to the engine's font table.
int SymbolFileWriter::FontNumberOf(const Symbol& marker) {
    return fonts_.Add(marker.kind == SymbolKind::CharacterMarker
                          ? text::FromUtf8(marker.font)
                          : std::u16string(kDefaultMarkerFont));
}

void SymbolFileWriter::Group(std::string& out, const Symbol& m, int fontNumber) {
    // Render has added at least one colour before it calls Group, so the index is not -1.
    const int color = colors_.Index(SplitRgb(m.color));
    std::string x = Dec(m.x_offset), y = Dec(m.y_offset);
    std::string orientation = "CHARORI 0.00000 0.00000 0.00000 1.00000;";
    // The offset is turned about the reference point: at 90 degrees, (1, 0) moves to about (0, 1).
    // The last two CHARORI numbers are the cosine and sine of the angle plus 90, which for an
    // angle of 0 would be about 0 and 1, the fixed text above.
    if (m.angle != 0) {
        const double a = m.angle * kPi / 180;
        x = Dec(m.x_offset * std::cos(a) - m.y_offset * std::sin(a));
        y = Dec(m.x_offset * std::sin(a) + m.y_offset * std::cos(a));
        const double b = (m.angle + 90) * kPi / 180;
        orientation =
            "CHARORI 0.00000    0.00000     " + Dec(std::cos(b)) + "    " + Dec(std::sin(b)) + ";";
    }
    std::string element;
    if (m.kind == SymbolKind::CharacterMarker || m.kind == SymbolKind::StyleMarker) {
        const std::string c = Character(m);
        // An apostrophe would end a string quoted with apostrophes, so that character is put in
        // double quotes.
        if (!c.empty())
            element =
                "TEXT     (" + x + "," + y + ") FINAL " + (c == "'" ? "\"'\";" : "'" + c + "';");
    }
    Line(out, "TEXTFONTINDEX   " + std::to_string(fontNumber) + ";");
    Line(out, "TEXTPREC STROKE;");
    Line(out, "CHAREXPAN 1.00000;");
    Line(out, "CHARSPACE 0.00000;");
    Line(out, "TEXTCOLR     " + std::to_string(color) + ";");
    Line(out, "CHARHEIGHT     " + Dec(m.size) + ";");
    Line(out, orientation);
    Line(out, "TEXTPATH  RIGHT;");
    Line(out, "TEXTALIGN CTR HALF 0.00000  0.00000;");
    if (m.kind == SymbolKind::TriangleMarker) {
        // Never turned by the angle: the corners come from the raw offsets.
        const double l = m.length / 2, w = m.width / 2;
        Line(out, "FILLCOLR    " + std::to_string(color) + ";");
        // From the lower left over the tip at the right to the upper left: length 4, width 2 and
        // no offset give (-2,-1), (2,0) and (-2,1).
        Line(out, "POLYGON    (" + Dec(m.x_offset - l) + "," + Dec(m.y_offset - w) + ")  (" +
                      Dec(m.x_offset + l) + "," + Dec(m.y_offset) + ") (" + Dec(m.x_offset - l) +
                      "," + Dec(m.y_offset + w) + ");");
    } else if (!element.empty()) {
        Line(out, element);
    }
}

// Has three results that Write tells apart: bytes to save, an empty text for a symbol that is
// skipped, and an exception for a marker that should have a file but cannot be rendered.
std::string SymbolFileWriter::Render(const Symbol& symbol, std::u16string_view name) {
    if (!symbol.IsMarker()) return {};
    // Indices count within one file, so colours of the symbol rendered before must not remain.
    colors_.Clear();
    std::string out;
    if (symbol.kind == SymbolKind::LayeredMarker) {
        for (const Symbol& layer : symbol.layers) {
            if (!IsWrittenKind(layer.kind)) continue;
            if (!layer.has_color) {
                if (layer.kind == SymbolKind::OtherMarker) return {};
                throw std::runtime_error("a layer of the marker has no colour");
            }
            const Rgb c = SplitRgb(layer.color);
            // Once the table is full, Add refuses further colours and the result is ignored on
            // purpose: Index later gives such a layer the nearest entry.
            if (!colors_.Contains(c)) colors_.Add(c);
        }
        // Comes after the loop over the layers, as the head holds the finished colour table. A
        // layered marker without a layer of a written kind still gets a file, with an empty table
        // and no group.
        Head(out, name);
        // The last layer is drawn first.
        for (auto it = symbol.layers.rbegin(); it != symbol.layers.rend(); ++it)
            if (IsWrittenKind(it->kind)) Group(out, *it, FontNumberOf(*it));
    } else {
        if (!IsWrittenKind(symbol.kind)) return {};
        if (!symbol.has_color) throw std::runtime_error("the marker has no colour");
        const int font = FontNumberOf(symbol);
        colors_.Add(SplitRgb(symbol.color));
        Head(out, name);
        Group(out, symbol, font);
    }
    Line(out, "ENDPIC;");
    Line(out, "ENDMF;");
    return out;
}

// Checks run from cheap to costly: kind, name, an existing file to keep, then rendering. The
// folder is created just before saving, so a skipped or failed render leaves the disk untouched.
SymbolFileWriter::Outcome SymbolFileWriter::Write(const Symbol& symbol, std::u16string_view name,
                                                  bool replace) {
    error_.clear();
    if (!symbol.IsMarker()) return Outcome::NotWritten;
    const std::filesystem::path path = PathOf(name);
    if (path.empty()) {
        error_ = "\"" + text::ToUtf8(name) + "\" cannot name a symbol file";
        return Outcome::Failed;
    }
    std::error_code ec;
    if (!replace && std::filesystem::exists(path, ec)) return Outcome::Kept;
    std::string bytes;
    try {
        bytes = Render(symbol, name);
    } catch (const std::exception& e) {
        error_ = e.what();
        return Outcome::Failed;
    }
    if (bytes.empty()) return Outcome::NotWritten;
    // Written again on every run: a file that would not change is left alone.
    std::string existing;
    // Applies when the saved file differs from the render by its label ports alone; rewriting it
    // would lose them. A file equal to the render has no ports yet, so it is saved again and
    // reported as Written.
    if (file::ReadRegularFile(path, existing) == file::ReadStatus::Ok && existing != bytes &&
        WithoutLabelPorts(existing) == bytes)
        return Outcome::Unchanged;
    // The error code is not looked at: if the folder could not be made, the save below fails and
    // reports it.
    std::filesystem::create_directories(folder_, ec);
    if (!file::SaveFile(path, bytes)) {
        error_ = "the symbol file " + path.string() + " cannot be written";
        return Outcome::Failed;
    }
    return Outcome::Written;
}

std::string SymbolFileWriter::RenderDefaultNodeSymbol() {
    // About the size of a map marker; the node's fill colour, when it has one, replaces black.
    constexpr double kRadius = 5;
    // Must spell the same number as kRadius: the text draws the circle and its contour, the number
    // places the ports.
    constexpr std::string_view kRadiusText = "5.00000";
    std::string out;
    Line(out, "BEGMF     '" + Ascii(kDefaultNodeSymbol) + ".CGM';");
    Line(out, "BEGPIC 'Figurine';");
    Line(out, "BEGPICBODY;");
    Line(out, "COLRTABLE   0");
    Line(out, "    0,0,0;");
    Line(out, "GDP -8 (0.00000,0.00000) 'Reference Point' ;");
    Line(out,
         "GDP -4 (0.00000,0.00000) (0.00000," + std::string(kRadiusText) + ")  'Contour Cercle' ;");
    Line(out, "INTSTYLE SOLID;");
    Line(out, "FILLCOLR    0;");
    Line(out, "EDGEVIS OFF;");
    Line(out, "CIRCLE (0.00000,0.00000) " + std::string(kRadiusText) + " ;");
    // The box is known from the radius, so the ports are written at once, the first at (-5, 5). A
    // later InsertBeforeEndPic finds them and leaves the file as it is.
    for (const std::string& port : LabelPortLines({-kRadius, kRadius, kRadius, -kRadius}))
        Line(out, port);
    Line(out, "ENDPIC;");
    Line(out, "ENDMF;");
    return out;
}

SymbolFileWriter::Outcome SymbolFileWriter::WriteDefaultNodeSymbol() {
    error_.clear();
    const std::filesystem::path path = PathOf(kDefaultNodeSymbol);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return Outcome::Kept;
    std::filesystem::create_directories(folder_, ec);
    if (!file::SaveFile(path, RenderDefaultNodeSymbol())) {
        error_ = "the symbol file " + path.string() + " cannot be written";
        return Outcome::Failed;
    }
    return Outcome::Written;
}

// Reads the file into lines, checks them all and then writes a new text, so each refusal comes
// before the save.
bool SymbolFileWriter::InsertBeforeEndPic(std::u16string_view name,
                                          const std::vector<std::string>& lines) {
    error_.clear();
    const std::filesystem::path path = PathOf(name);
    std::string bytes;
    if (path.empty() || file::ReadRegularFile(path, bytes) != file::ReadStatus::Ok) {
        error_ = "the symbol file of \"" + text::ToUtf8(name) + "\" cannot be read";
        return false;
    }
    std::vector<std::string> read;
    std::size_t start = 0;
    // CR LF, a lone CR and a lone LF each end a line; a CR LF pair is taken as one ending, or an
    // empty line would appear after each line. The rewritten file has CR LF throughout.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        read.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Keeps a last line that has no line ending.
    if (start < bytes.size()) read.push_back(bytes.substr(start));
    bool ends = false;
    for (const std::string& l : read) {
        // Ports go in once: a second open of the document finds them.
        if (IsLabelPort(l)) return true;
        ends = ends || l.starts_with("ENDPIC;");
    }
    if (!ends) {
        error_ = "the symbol file " + path.string() + " has no end of picture";
        return false;
    }
    std::string out;
    // The given lines are written as they come; a caller must pass lines that IsLabelPort
    // recognises, or a second call would insert them again.
    for (const std::string& l : read) {
        if (l.starts_with("ENDPIC;"))
            for (const std::string& port : lines)
                Line(out, port);
        Line(out, l);
    }
    if (!file::SaveFile(path, out)) {
        error_ = "the symbol file " + path.string() + " cannot be written";
        return false;
    }
    return true;
}

} // namespace vesk::spatial::docgen::symbols
