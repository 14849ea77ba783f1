// The fixed text of a PostScript file: header comments, prolog procedures and trailer.
#include "display/devices/postscript/postscript_prolog.h"

#include "display/devices/postscript/postscript_output.h"

namespace vesk {
namespace {

constexpr const char* kProcedures[] = {
    "/verticals\n{newpath\n0 3 790\n{0 moveto\n0 790 rlineto}for\n} bind def\n",
    "/horizontals\n{newpath\n0 3 610\n{0 exch moveto\n610 0 rlineto}for\n} bind def\n",
    "/positive\n{newpath\n/xvar 4 def\n790 -4 -790\n{0 exch moveto\nxvar 790 lineto\n/xvar "
    "xvar 4 add def\n}for\n} bind def\n",
    "/negative\n{newpath\n/xvar 4 def\n-790 4 790\n{0 exch moveto\nxvar -790 lineto\n/xvar "
    "xvar 4 add def\n}for\n} bind def\n",
    "/vshow\n{/thestring exch def\n/lineskip exch def\nthestring\n{/charcode exch def\n/thechar "
    "( ) dup 0 charcode put def\nlineskip 0 rmoveto\ngsave\n90 rotate thechar stringwidth pop 2 "
    "div 0 rmoveto\nthechar show grestore\n}\nforall}\n bind def\n",
    "/v1show\n{/thestring1 exch def\n/lineskip1 exch def\nthestring1\n{/charcode1 exch "
    "def\n/thechar1 ( ) dup 0 charcode1 put def\nlineskip1 0 rmoveto\ngsave\n90 rotate thechar1 "
    "stringwidth pop 2 div 0 rmoveto\nthechar1 true charpath 1 setgray stroke "
    "grestore}\nforall}\n bind def\n",
    "/gpl {/n exch def\nnewpath moveto n 1 sub {lineto}\nrepeat\nstroke\nclosepath } bind def\n",
    "/gpg {/n exch def\nnewpath moveto n 1 sub {lineto}\nrepeat\nclosepath } bind def\n",
    "/gpgf {/n exch def\nnewpath moveto n 1 sub {lineto}\nrepeat\nclosepath } bind def\n",
    "/gppoint {/n exch def\nnewpath n 1 sub {moveto lineto}\nrepeat stroke closepath } bind "
    "def\n",
    "/gpplus {/n exch def\nnewpath  n 1 sub {moveto lineto moveto lineto}\nrepeat closepath } "
    "bind def\n",
    "/garcc {\nnewpath arc stroke closepath} bind def\n",
    "/garccp {\nnewpath arc closepath} bind def\n",
    "/garccpp {\nnewpath moveto arc closepath} bind def\n",
    "/bitdump {/height exch def\n/width exch def\n/picstr width 7 add 8 idiv string "
    "def\nwidth height 1 [1 0 0 1 neg 0 1]\n{ currentfile picstr readhexstring pop "
    "}\nimage}\ndef\n",
    // A font re-encoded to Latin-1, so that the octal escapes of strings print as themselves.
    "/latin1 {dup length dict begin\n{1 index /FID ne {def} {pop pop} ifelse} forall\n/Encoding "
    "ISOLatin1Encoding def\ncurrentdict end\n/VeskLatin1 exch definefont} bind def\n",
};

} // namespace

void WritePostscriptHeader(std::string& out, std::u16string_view title, bool landscape, bool a3) {
    out += "%!PS-Adobe-2.0\n";
    // A string of the comment's own syntax: line breaks cannot end the comment.
    PsFormat(out, "%%%%Title: (%s)\n", {PsStringBody(title)});
    PsFormat(out, "%s\n%s\n%s\n%s\n",
             {"%%Creator: Corvane", "%%For:", "%%DocumentFonts: (atend)", "%%Pages: (atend)"});
    // The paper as the page is drawn on it: a landscape page lies on its long side.
    const int shortSide = a3 ? 842 : 595, longSide = a3 ? 1191 : 842;
    PsFormat(out, "%%%%BoundingBox: 0 0 %d %d\n",
             {landscape ? longSide : shortSide, landscape ? shortSide : longSide});
    PsFormat(out, "%%%%DocumentPaperSizes: %s\n", {a3 ? "A3" : "A4"});
    PsFormat(out, "%%%%Orientation: %s\n", {landscape ? "Landscape" : "Portrait"});
    out += "%%EndComments\n";
    for (const char* p : kProcedures)
        out += p;
    out += "%%EndProlog\n";
    // A printer that can take the page's size is told it (a level 1 one prints it as before).
    if (landscape) {
        out += "%%BeginSetup\n";
        PsFormat(out, "/setpagedevice where {pop << /PageSize [%d %d] >> setpagedevice} if\n",
                 {longSide, shortSide});
        out += "%%EndSetup\n";
    }
}

void WritePostscriptTrailer(std::string& out) {
    out += "showpage\ngrestore\n%%Trailer\n%%DocumentFonts:";
    for (int i = 0; i <= 8; ++i) {
        out += ' ';
        out += PsFontName(i);
    }
    out += "\n%%Pages: 1";
}

} // namespace vesk
