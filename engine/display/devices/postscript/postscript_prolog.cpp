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

void WritePostscriptHeader(std::string& out, bool a3) {
    PsFormat(out, "%s\n%s\n%s\n", {"%!PS-Adobe-2.0", "%%Title: Corvane.psw", "%%Creator: Corvane"});
    PsFormat(out, "%s\n%s\n%s\n", {"%%For:", "%%DocumentFonts: (atend)", "%%Pages: (atend)"});
    // The paper's own box: a reader that places the page by its box would cut the top of a
    // full-height A4 drawing, and most of an A3 one, at a fixed letter-size box.
    PsFormat(out, "%%%%BoundingBox: 0 0 %d %d\n", {a3 ? 842 : 595, a3 ? 1191 : 842});
    PsFormat(out, "%s\n%s\n%s\n",
             {"%%DocumentPaperSizers: A4", "%%Orientation: Portrait", "%%EndComments"});
    for (const char* p : kProcedures)
        out += p;
    out += "%%EndProlog\n";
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
