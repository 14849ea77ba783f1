// The parameter file writer: the current settings in the form the reader
// takes back. Numbers keep the usual decimals when those hold the value
// exactly, else as many as it needs, so that a save and a reopen keep every
// setting that has a written form; a style or hatch without a word has none.
#include "display/colour_table.h"
#include "display/font_table.h"
#include "files/text/parameter_file.h"
#include "files/text/parameter_file_text.h"
#include "files/text/parameter_file_words.h"
#include "files/text/text_file.h"
#include "graph/open/engine_defaults.h"
#include "platform/text/format.h"
#include "store/call_frame.h"
#include "store/error_files.h"
#include "vesk/vesk.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace vesk {
namespace {

// Degrees in a radian, 180 / pi. Angles are held as a direction vector and written in degrees.
constexpr double kDegrees = 57.29577951308232;

std::optional<double> ParseReal(std::u16string_view text) {
    // from_chars takes only char, so the units are narrowed one by one. That loses nothing for the
    // digits, sign and point that Real passes in.
    const std::string a(text.begin(), text.end());
    double v = 0;
    const auto r = std::from_chars(a.data(), a.data() + a.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc{}) return std::nullopt;
    return v;
}

// A REAL token: always with its point, never in exponent form. Nothing for
// a value the reader could not take back (not finite, or too long).
std::optional<std::u16string> Real(double v, int decimals) {
    if (!std::isfinite(v)) return std::nullopt;
    std::u16string s = text::Format(u"%.*f", decimals, v);
    // Zero decimals print no point, and without one the token would read as an integer: 2 becomes
    // "2.".
    if (decimals == 0) s.push_back(u'.');
    // Reading the text back shows whether the usual decimals were enough. With two decimals 0.5
    // stays "0.50", but 0.126 prints as "0.13", which is another number, so to_chars supplies the
    // shortest text that gives the same double, "0.126".
    if (ParseReal(s) != v) {
        // Room for the shortest fixed form of a double: the largest has 309 digits before the
        // point, and the tiniest ones stay under 330 characters.
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        if (r.ec != std::errc{}) return std::nullopt;
        s.assign(buf, r.ptr);
        if (s.find(u'.') == std::u16string::npos) s.push_back(u'.');
    }
    if (s.size() > kMaxParameterTokenLength) return std::nullopt;
    return s;
}

std::optional<std::u16string> Quoted(std::u16string_view s) {
    return QuoteParameterString(s);
}

// Head lines: the value starts at the 22nd column.
void Head(TextFile& f, std::u16string_view keyword, std::u16string_view value,
          std::u16string_view fallback) {
    // A value that cannot be quoted gives way to the fallback, so the head line is there in either
    // case. The fallback is quoted without a check and must not hold a double quote itself.
    const auto q = Quoted(value);
    WriteFormatted(f, u"%-21s%s\n", keyword, q ? *q : u"\"" + std::u16string(fallback) + u"\"");
}

std::u16string OpenLogName(TextFile* stream, const std::u16string& name) {
    // With a null stream the stored name is ignored, whatever it holds.
    return stream != nullptr ? name : u"stdout";
}

bool SameValue(const DefaultRow& row, const DefaultValue& a, const DefaultValue& b) {
    switch (row.kind) {
    case DefaultKind::String:
        return a.s == b.s;
    case DefaultKind::Angle:
        // Only the direction reaches the file, so length must not count: (1, 0) and (2, 0) are the
        // same angle.
        return std::atan2(a.d[1], a.d[0]) == std::atan2(b.d[1], b.d[0]);
    default:
        return a.i == b.i && a.d == b.d;
    }
}

// A value of a form written as a word; empty for a value without one, whose line is left out
// (a reopen then keeps the reader's default for it).
std::u16string WordValue(FileForm form, int value) {
    // Goes from number to word, the reverse of the WordValue declared with the word sets; the
    // argument types pick the overload.
    return std::u16string(WordOf(WordSetOf(form), value));
}

// One setting's line, or nothing when its value has no written form.
std::optional<std::u16string> SettingLine(const DefaultRow& row, const DefaultValue& v) {
    // Stays empty when a word lookup finds nothing, and the test after the switch then drops the
    // line.
    std::u16string value;
    switch (row.fileForm) {
    case FileForm::Int:
        value = text::Format(u"%d", v.i[0]);
        break;
    case FileForm::Real:
    case FileForm::OpenUnitReal: {
        const double d =
            row.kind == DefaultKind::Angle ? std::atan2(v.d[1], v.d[0]) * kDegrees : v.d[0];
        // Both ends are excluded, so 0 and 1 give no line. Written as a negated range, the test
        // also turns away NaN, for which both comparisons are false.
        if (row.fileForm == FileForm::OpenUnitReal && !(d > 0 && d < 1)) return std::nullopt;
        const auto r = Real(d, row.decimals);
        if (!r) return std::nullopt;
        value = *r;
        break;
    }
    case FileForm::Char:
        // Unit 0 stands for no character, and there would be nothing to put between the quotes.
        if (v.i[0] == 0) return std::nullopt;
        value = text::Format(u"'%c'", static_cast<char16_t>(v.i[0]));
        break;
    case FileForm::Alignment:
        // A pair without a word, such as 1 and 1 giving 11, leaves the value empty.
        value = WordOf(WordSet::Alignment, 10 * v.i[0] + v.i[1]);
        break;
    case FileForm::LineStyle:
    case FileForm::FillStyle:
    case FileForm::Hatch:
    case FileForm::OnOff:
    case FileForm::ArrowMode:
        value = WordValue(row.fileForm, v.i[0]);
        break;
    // Four fields make up this line, with the visibility, third of the integers, placed last after
    // the size. Fields are told apart by position, so one that cannot be written drops the whole
    // line.
    case FileForm::Marker: {
        const auto size = Real(v.d[0], row.decimals);
        const std::u16string_view shown = WordOf(WordSet::Visibility, v.i[2]);
        if (!size || shown.empty()) return std::nullopt;
        value = text::Format(u"%d  %d  %s  %s", v.i[0], v.i[1], *size, shown);
        break;
    }
    case FileForm::SelectionStyle:
        // Bit 0 is the handle and bit 1 the highlight; higher bits are ignored, so 6 is written as
        // F_HIGHLIGHT. With both bits clear there is no word and no line.
        switch (v.i[0] & 3) {
        case 3:
            value = u"F_HIGHLIGHT + F_HANDLE";
            break;
        case 1:
            value = u"F_HANDLE ";
            break;
        case 2:
            value = u"F_HIGHLIGHT";
            break;
        default:
            return std::nullopt;
        }
        break;
    case FileForm::Path: {
        const auto q = Quoted(v.s);
        if (!q) return std::nullopt;
        value = *q;
        break;
    }
    case FileForm::None:
        return std::nullopt;
    }
    if (value.empty()) return std::nullopt;
    return std::u16string(row.fileKeyword) + u"   " + value + u"\n";
}

void WriteSymbols(TextFile& f) {
    DefaultSymbol node;
    if (GetDefaultSymbol(1078, node)) {
        if (const auto q = Quoted(node.name))
            WriteFormatted(f, u"%-21s%s\n\n", u"FDefaultNodeSymbol", *q);
    }
    DefaultSymbol flag;
    if (GetDefaultSymbol(1077, flag)) {
        const auto q = Quoted(flag.name);
        // The shift is stored as x and y but written as length and direction: (3, 4) gives 5.00
        // and about 53.13 degrees, with more than the usual one decimal because 53.1 would not
        // hold it.
        const auto distance = Real(std::hypot(flag.shiftX, flag.shiftY), 2);
        const auto angle = Real(std::atan2(flag.shiftY, flag.shiftX) * kDegrees, 1);
        const auto position = Real(flag.position, 2);
        // The four values are known by position alone, so the line is written whole or not at all.
        if (q && distance && angle && position)
            WriteFormatted(f, u"%-21s%s   %s  %s  %s\n\n", u"FDefaultFlagModel", *q, *distance,
                           *angle, *position);
    }
}

void WriteTables(TextFile& f) {
    // Set once a section has written a line and cleared before the next, so that the blank line
    // follows only sections with content.
    bool any = false;
    for (int i = 0; i < kColorCount; ++i) {
        double r, g, b;
        const char16_t* name = GetColorComponents(i, &r, &g, &b);
        if (name == nullptr || *name == 0) continue;
        if (const auto q = Quoted(name)) {
            // The points after the %.0f fields are literal text and make the components REAL
            // tokens, as in "255.".
            WriteFormatted(f, u"FColor  %d  %s   %.0f.  %.0f.  %.0f.\n", i, *q, r, g, b);
            any = true;
        }
    }
    if (any) WriteText(f, u"\n");
    // The PostScript copy of a colour that differs from the palette's, which it holds as
    // fractions.
    any = false;
    for (int i = 0; i < kColorCount; ++i) {
        double r, g, b, pr, pg, pb;
        GetColorComponents(i, &r, &g, &b);
        GetPostscriptColor(i, &pr, &pg, &pb);
        // An exact comparison works where the copy came from this same division: 51 / 255 matches
        // 0.2. One differing component is enough to write all three, and colours without a name
        // are compared as well.
        if (pr == r / 255 && pg == g / 255 && pb == b / 255) continue;
        const auto sr = Real(pr, 3), sg = Real(pg, 3), sb = Real(pb, 3);
        if (!sr || !sg || !sb) continue;
        WriteFormatted(f, u"FPostscriptColor  %d   %s  %s  %s\n", i, *sr, *sg, *sb);
        any = true;
    }
    if (any) WriteText(f, u"\n");
    any = false;
    // Fonts are numbered from 1 through kFontCount, while colours start at 0.
    for (int i = 1; i <= kFontCount; ++i) {
        const FontEntry* font = GetFontEntry(i);
        if (font->name.empty()) continue;
        const auto q = Quoted(font->name);
        if (!q) continue;
        std::u16string line = text::Format(u"FFont  %d   %s", i, *q);
        for (int size : font->listedSizes)
            line += text::Format(u"  %d", size);
        WriteLine(f, line);
        any = true;
    }
    if (any) WriteText(f, u"\n");
    any = false;
    for (int i = 1; i <= kFontCount; ++i) {
        const char16_t* name = GetPostscriptFontName(i);
        if (kDefaultPostscriptFont == name) continue;
        if (const auto q = Quoted(name)) {
            WriteFormatted(f, u"FPostscriptFont  %d   %s\n", i, *q);
            any = true;
        }
    }
    if (any) WriteText(f, u"\n");
}

void WriteHighlighting(TextFile& f) {
    // The block and its braces are written even when no attribute is set.
    WriteText(f, u"FHighlightingMode\n{\n");
    const HighlightingAttributes& h = Highlighting();
    for (const HighlightingLine& line : HighlightingLines()) {
        std::u16string value;
        if (line.real != nullptr) {
            const double d = h.*line.real;
            // The unset mark is an ordinary number to the formatter, so it has to be caught before
            // it could be written as a setting.
            if (d == kUnsetDouble) continue;
            // Whole widths come out short, 2 as "2.", while 1.5 fails the read-back with no
            // decimals and is written as "1.5".
            const auto r = Real(d, 0);
            if (!r) continue;
            value = *r;
        } else {
            const std::int32_t i = h.*line.integer;
            if (i == kUnsetInt) continue;
            value = line.form == FileForm::Int ? text::Format(u"%d", i) : WordValue(line.form, i);
            if (value.empty()) continue;
        }
        WriteFormatted(f, u"%s   %s\n", line.keyword, value);
    }
    WriteText(f, u"}\n\n");
}

} // namespace

bool WriteParameterFile(std::u16string_view path) {
    TextFile* f = OpenTextFile(path, kTextFileWrite);
    if (f == nullptr) return false;
    WriteFormatted(*f, u"FVERSION %d\n", VESK_VERSION);
    Head(*f, u"FSymbolPath", DefaultString(1076), u".");
    Head(*f, u"FErrorFile", OpenLogName(ErrorStream(), GetErrorFileName()), u"vesk.log");
    Head(*f, u"FLogFile", OpenLogName(JournalStream(), GetJournalFileName()), u"vesk.log");
    WriteText(*f, u"\n");
    WriteSymbols(*f);
    WriteTables(*f);
    const DefaultRow* metafilePath = nullptr;
    for (const DefaultRow& row : EngineDefaultRows()) {
        // Code 1076 already went out as the FSymbolPath head line and would otherwise appear
        // twice.
        if (row.fileForm == FileForm::None || row.code == 1076) continue;
        if (row.code == 1075) {
            // Held back so that its line comes after the highlighting block, at the end of the
            // file.
            metafilePath = &row;
            continue;
        }
        const DefaultValue& v = DefaultValueOf(row);
        // Written ahead of the tests below, so this blank line stands even when the setting itself
        // gets no line.
        if (row.fileForm == FileForm::SelectionStyle) WriteText(*f, u"\n");
        // Rows marked NotInitial appear only when changed; the others are written even at their
        // initial value, provided it has a written form.
        if (row.writeWhen == WriteWhen::NotInitial && SameValue(row, v, InitialDefaultValue(row)))
            continue;
        if (const auto line = SettingLine(row, v)) {
            WriteText(*f, *line);
            if (row.fileForm == FileForm::SelectionStyle) WriteText(*f, u"\n");
        }
    }
    WriteHighlighting(*f);
    // An empty string can be quoted, so SettingLine would write a line with bare quotes; the test
    // here leaves it out.
    if (metafilePath != nullptr && !DefaultString(1075).empty()) {
        if (const auto line = SettingLine(*metafilePath, DefaultValueOf(*metafilePath)))
            WriteText(*f, *line);
    }
    // The results of the single writes are not looked at, so success rests on opening and closing
    // the file.
    return CloseTextFile(f);
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSaveParameterFile(const FChar* name) {
    RunExport(u"FSaveParameterFile", [&](CallFrame& frame) {
        if (!frame.Enter()) return;
        // Journaled before the path is known, so the call is recorded even if nothing gets
        // written.
        frame.Journal({JournalString(name)});
        // Only a null name selects the current parameter file; an empty name is kept and ends the
        // call quietly below.
        const std::u16string path = name != nullptr ? std::u16string(name) : GetParameterFileName();
        if (path.empty()) return;
        // The write comes first in the condition, so it runs whether or not checking is on;
        // checking decides only if a failure is reported.
        if (!WriteParameterFile(path) && frame.Checking()) frame.Report(FERR_IO);
    });
}
