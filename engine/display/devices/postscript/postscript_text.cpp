// The PostScript device's texts and labels: written once, through the print window, in the
// font of the current font index re-encoded to Latin-1, each line escaped as a string.
#include <cmath>
#include <string>

#include "display/colour_table.h"
#include "display/devices/device_dispatch.h"
#include "display/devices/postscript/postscript_device.h"
#include "display/devices/postscript/postscript_output.h"
#include "graph/drawings/symbol_items.h"
#include "store/store.h"

namespace vesk {
namespace {

// The interpreter measures the string, because its width is known only there. "stringwidth pop"
// drops the vertical part, and the horizontal part is stored in the PostScript variable xpos for
// the alignment below.
void WriteLine(std::string& out, std::u16string_view line, int x, int y) {
    const std::string body = PsStringBody(line);
    PsFormat(out, "(%s) stringwidth pop\n", {body});
    out += "/xpos exch def\n";
    // With x = 100 and a measured width of 40, centring starts the line at 100 - 20 = 80 and right
    // alignment at 100 - 40 = 60.
    switch (CurrentGraphicAttributes().horizontal) {
    case 2:
        PsFormat(out, "/xpos %d xpos 2 div sub def\n", {x});
        PsFormat(out, "xpos %d moveto\n", {y});
        break;
    case 3:
        PsFormat(out, "/xpos %d xpos sub def\n", {x});
        PsFormat(out, "xpos %d moveto\n", {y});
        break;
    default:
        // Left-aligned, also for alignments the device does not know.
        PsFormat(out, "%d %d moveto\n", {x, y});
        break;
    }
    PsFormat(out, "(%s) show\n", {body});
}

// Continues the line that WriteText began: that call leaves the font on the PostScript stack, and
// the size written here scales and selects it. It also writes the grestore that balances
// WriteText's gsave, so the two must stay paired.
void WriteTextLines(std::string& out, std::u16string_view text, double size, Point at,
                    const Record* window) {
    const GraphicAttributes& a = CurrentGraphicAttributes();
    PsFormat(out, "%.4f %s\n", {size, "scalefont setfont"});
    double r = 0, g = 0, b = 0;
    GetPostscriptColor(a.textColor, &r, &g, &b);
    // The interpreter picks the colour: one without the colorimage operator gets black through
    // setgray.
    PsFormat(out,
             "systemdict /colorimage known\n {%.3f %.3f %.3f setrgbcolor}\n {0  setgray} "
             "ifelse\n",
             {r, g, b});
    const PsPoint p = *MapPostscriptPoints(window, &at, 1);
    const int x = p.x;
    int y = p.y;
    // Page units grow upward, so both cases lower the baseline: a size of 12 moves it down by 12
    // or by 6.
    if (a.vertical == 2) y -= PsTrunc(size);
    if (a.vertical == 3) y += PsTrunc(size * -0.5);
    if (a.separator != 0) {
        const double s = a.interlineSpacing;
        int step = 0;
        // A positive spacing keeps the last line at the anchor by raising the first one a step for
        // each separator. With size 10, spacing 0.5 and two separators, the step is 15 and the
        // lines lie at y + 30, y + 15 and y.
        if (s > 0) {
            step = PsTrunc((s + 1) * size);
            long long raised = 0;
            for (char16_t c : text)
                raised += c == a.separator ? step : 0;
            y = PsTrunc(y + static_cast<double>(raised));
        } else {
            // A zero or negative spacing leaves the first line at the anchor and the others go
            // below it: size 10 with spacing -0.5 also gives a step of 15.
            step = PsTrunc(size - s * size);
        }
        // Each pass writes the part before a separator and drops both. What remains, even when
        // empty, is written after the loop.
        for (std::size_t cut = text.find(a.separator); cut != std::u16string_view::npos;
             cut = text.find(a.separator)) {
            WriteLine(out, text.substr(0, cut), x, y);
            text.remove_prefix(cut + 1);
            y = PsTrunc(static_cast<double>(y) - step);
        }
    }
    WriteLine(out, text, x, y);
    out += "closepath grestore\n";
}

void WriteText(const char16_t* string, double x, double y, bool label,
               const PlacementTransform& t) {
    PostscriptDeviceState& s = PostscriptDevice();
    Record* space = s.space;
    if (space == nullptr || s.out == nullptr) return;
    Record* first = RecFirstMember(R_ESPACE_NUMFEN, space);
    // Only a first window numbered 0 is written through; with another number in front the text is
    // skipped.
    if (first == nullptr || first == space || RecGetInt(first, A_NUMFEN_NUM) != 0) return;
    Record* oldest = RecLastMember(R_ESPACE_NUMFEN, space);
    const GraphicAttributes& a = CurrentGraphicAttributes();
    const double cf = RecGetDouble(first, A_NUMFEN_C);
    const double cl = RecGetDouble(oldest, A_NUMFEN_C);
    // Page units grow upward, so the size is taken positive: a negative one turns the text.
    double size = 0;
    // Precision 0 scales the text by the ratio of the first window's scale to the last one's: 2
    // against 4 turns a size of 12 into 6. A zero divisor leaves the size as it is. Other
    // precisions use the first window's scale itself, and labels also follow the space's zoom.
    if (a.textPrecision == 0)
        size = cl != 0 ? std::abs(cf / cl) * a.textSize : a.textSize;
    else
        size = std::abs((label ? RecGetDouble(space, A_ESPACE_ZOOML) : 1.0) * cf * a.textSize);
    PsFormat(*s.out, "gsave newpath /%s %s\n", {PsFontName(a.textFont), "findfont latin1"});
    WriteTextLines(*s.out, string != nullptr ? string : u"", size, TransformPoint(x, y, t), first);
}

} // namespace

void WritePostscriptText(const Record* item, const PlacementTransform& t) {
    const Record* r = item != nullptr && RecGetInt(item, A_ITEM_CODE) == kItemText
                          ? GetItemRecord(item)
                          : nullptr;
    if (r == nullptr) return;
    WriteText(RecGetString(r, A_TEXTE_MEMO), RecGetDouble(r, A_TEXTE_X), RecGetDouble(r, A_TEXTE_Y),
              false, t);
}

void WritePostscriptLabel(const Record* label, const PlacementTransform& t) {
    if (label == nullptr || label->tag != T_TEXTEGRAPH) return;
    WriteText(RecGetString(label, A_TEXTEGRAPH_VALTEXTE), RecGetDouble(label, A_TEXTEGRAPH_X),
              RecGetDouble(label, A_TEXTEGRAPH_Y), true, t);
}

} // namespace vesk
