// ParseParameterFile: a scanner over the engine text stream and a parser
// that fills a staging copy, applied only when the whole file is valid.
#include "display/colour_table.h"
#include "display/font_table.h"
#include "files/text/parameter_file.h"
#include "files/text/parameter_file_text.h"
#include "files/text/parameter_file_words.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "graph/open/engine_defaults.h"
#include "platform/text/path.h"
#include "store/error_files.h"

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace vesk {

namespace {

// Kinds the parser tells apart. Drive is one letter and a colon, Path is a run holding a slash,
// and Word is what is left after the numbers and style words.
enum class Tok : std::uint8_t {
    End,
    Int,
    Real,
    Char,
    String,
    Drive,
    Path,
    Word,
    Plus,
    Open,
    Close
};

// `text` keeps the units read, without quotes. `integer` is set only for Int and `real` only for
// Real; `line` is where the token starts, even if a string runs over several lines.
struct Token {
    Tok kind = Tok::End;
    std::u16string text;
    long line = 1;
    int integer = 0;
    double real = 0;
};

// Thrown to end the parse at the first fault; caught in ParseParameterFile.
struct ParseFault {
    long line;
    std::u16string what;
};

bool IsWordUnit(int c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'_';
}

// Colons and slashes belong to a run, so an unquoted "C:/symbols" arrives whole and Classify
// decides what it is.
bool IsRunUnit(int c) {
    return IsWordUnit(c) || c == u':' || c == u'/' || c == u'\\';
}

bool IsDigit(int c) {
    return c >= u'0' && c <= u'9';
}

// Units that only ill-formed input produces (U+FFFD stands for bytes that
// were not text) or that no text file holds.
bool IsInvalidUnit(int c) {
    return !IsParameterFileUnit(c);
}

std::string Ascii(std::u16string_view s) {
    return {s.begin(), s.end()}; // only called on runs of ASCII digits, signs and points
}

// Cuts the stream into tokens with one unit of look-ahead, pushed back through UnreadUnit. Line
// breaks separate tokens and are counted, but are not handed to the parser.
class Scanner {
  public:
    explicit Scanner(TextFile& file) : file_(file) {}

    // Quotes, "+" and braces are settled by their first unit; anything else is gathered as a run
    // and given its kind by Classify.
    Token Next() {
        int c = Skip();
        Token t;
        // Read after Skip, which may have passed several line breaks, so the token gets the line
        // it stands on.
        t.line = line_;
        if (c == kEndOfText) return t;
        if (c == u'"') return Quoted(t, u'"');
        if (c == u'\'') return SingleQuoted(t);
        if (c == u'+' || c == u'{' || c == u'}') {
            t.kind = c == u'+' ? Tok::Plus : c == u'{' ? Tok::Open : Tok::Close;
            t.text.push_back(static_cast<char16_t>(c));
            return t;
        }
        if (c == u'-')
            t.text.push_back(u'-'); // a sign: Skip has seen a number follow
        else
            UnreadUnit(file_, c);
        for (c = ReadUnit(file_); IsRunUnit(c); c = ReadUnit(file_)) {
            Append(t, c);
        }
        // The unit that ended the run goes back: it may be a line break still to be counted, or a
        // brace that is the next token.
        UnreadUnit(file_, c);
        Classify(t);
        return t;
    }

    long Line() const { return line_; }

  private:
    // Skips separators and units that start no token; returns the first unit
    // of a token. A "-" is a token's only when a number follows it.
    int Skip() {
        for (;;) {
            const int c = ReadUnit(file_);
            if (c == kEndOfText) return c;
            if (IsInvalidUnit(c)) throw ParseFault{line_, u"invalid character"};
            if (c == u'\n') {
                ++line_;
                continue;
            }
            if (c == u'"' || c == u'\'' || c == u'+' || c == u'{' || c == u'}' || IsRunUnit(c))
                return c;
            if (c == u'-') {
                // The unit after the "-" is only looked at. So "-5" gives -5, while in "- 5" the
                // sign is passed over and 5 follows.
                const int d = ReadUnit(file_);
                UnreadUnit(file_, d);
                if (IsDigit(d) || d == u'.') return c;
            }
            // Blanks, tabs, carriage returns, "%" runs and any other unit.
        }
    }

    void Append(Token& t, int c) {
        // The 256th unit still fits and the 257th ends the parse; a leading sign counts as one.
        if (t.text.size() >= kMaxParameterTokenLength) throw ParseFault{line_, u"token too long"};
        t.text.push_back(static_cast<char16_t>(c));
    }

    // There is no escape: the next `quote` closes the string. Line breaks inside are kept and
    // counted, and a missing end is reported at the line where the string opened.
    Token& Quoted(Token& t, char16_t quote) {
        for (int c = ReadUnit(file_); c != quote; c = ReadUnit(file_)) {
            if (c == kEndOfText) throw ParseFault{t.line, u"unterminated string"};
            if (IsInvalidUnit(c)) throw ParseFault{line_, u"invalid character"};
            if (c == u'\n') ++line_;
            Append(t, c);
        }
        t.kind = Tok::String;
        return t;
    }

    // One unit between single quotes is a CHAR, more a STRING; the first
    // unit may itself be a quote.
    Token& SingleQuoted(Token& t) {
        // The first unit is taken before looking for the closing quote. So ''' is the character ',
        // and '' is no empty string: its second quote is already content.
        const int first = ReadUnit(file_);
        if (first == kEndOfText) throw ParseFault{t.line, u"unterminated string"};
        if (IsInvalidUnit(first)) throw ParseFault{line_, u"invalid character"};
        if (first == u'\n') ++line_;
        Append(t, first);
        Quoted(t, u'\'');
        t.kind = t.text.size() == 1 ? Tok::Char : Tok::String;
        return t;
    }

    // The order of the tests decides the kind. "12" is Int, "-12.5" and "5." are Real, "1.2.3" has
    // two points and falls through to Word, while "-1.2.3" is a bad number because a sign allows
    // nothing else.
    static void Classify(Token& t) {
        const std::u16string& s = t.text;
        const bool slash = s.find_first_of(u"/\\") != std::u16string::npos;
        const std::size_t digitsFrom = s.starts_with(u'-') ? 1 : 0;
        const std::u16string_view body = std::u16string_view(s).substr(digitsFrom);
        // Without a point this is npos, and the `point + 1` below wraps to 0; the second search
        // then covers the whole body and again finds nothing.
        const std::size_t point = body.find(u'.');
        const bool numeric =
            !body.empty() && body.find_first_not_of(u"0123456789.") == std::u16string_view::npos &&
            body.find(u'.', point + 1) == std::u16string_view::npos && body != u".";
        if (numeric && point == std::u16string_view::npos) {
            const std::string a = Ascii(s);
            // from_chars takes the leading "-" itself and fails on a value that does not fit an
            // int, such as 2147483648.
            const auto r = std::from_chars(a.data(), a.data() + a.size(), t.integer);
            if (r.ec != std::errc{}) throw ParseFault{t.line, u"integer out of range"};
            t.kind = Tok::Int;
        } else if (numeric) {
            const std::string a = Ascii(s);
            const auto r =
                std::from_chars(a.data(), a.data() + a.size(), t.real, std::chars_format::fixed);
            if (r.ec != std::errc{} || r.ptr != a.data() + a.size() || !std::isfinite(t.real))
                throw ParseFault{t.line, u"number out of range"};
            t.kind = Tok::Real;
        } else if (digitsFrom != 0) {
            // Numbers have been dealt with above, so a run that still has a sign here cannot be a
            // name.
            throw ParseFault{t.line, u"bad number"};
        } else if (slash) {
            // Tested before the colon cases, so "C:/x" is a Path, "C:" a Drive, and "C:x" an
            // error.
            t.kind = Tok::Path;
        } else if (s.size() == 2 && s[1] == u':' && IsWordUnit(s[0]) && !IsDigit(s[0]) &&
                   s[0] != u'.' && s[0] != u'_') {
            t.kind = Tok::Drive;
        } else if (s.find(u':') != std::u16string::npos) {
            throw ParseFault{t.line, u"unexpected \":\""};
        } else if (const auto style = StyleWordValue(s)) {
            // A style word becomes its number here, so the parser takes the word and the plain
            // integer alike wherever it calls Int().
            t.kind = Tok::Int;
            t.integer = *style;
        } else {
            t.kind = Tok::Word;
        }
    }

    TextFile& file_;
    long line_ = 1;
};

// What a valid file sets, applied in file order once the whole file is read.
struct Staging {
    std::optional<std::u16string> symbolPath;
    std::u16string errorFile;
    std::u16string logFile;
    PendingDefaultSymbols symbols;
    struct Colour {
        int index;
        std::u16string name;
        double r, g, b;
    };
    struct Font {
        int index;
        std::u16string name;
        std::vector<int> sizes;
    };
    std::vector<Colour> colours;
    std::vector<Colour> postscriptColours;
    std::vector<Font> fonts;
    std::vector<std::pair<int, std::u16string>> postscriptFonts;
    // In file order, with a new entry each time a keyword is repeated; the last one stored wins.
    // The row pointers must stay valid until Apply.
    std::vector<std::pair<const DefaultRow*, DefaultValue>> defaults;
    HighlightingAttributes highlighting;
};

// What outlives one parse: the stream to read, the last error, and the default symbols waiting for
// TakePendingDefaultSymbols.
struct ParserState {
    TextFile* stream = nullptr;
    std::u16string streamName;
    ParameterFileError lastError;
    std::u16string fileName;
    PendingDefaultSymbols pending;
};

ParserState& ReaderState() {
    static ParserState state;
    return state;
}

// Log names from a file are kept to log files: a crafted file must not be
// able to make the engine truncate some other file when it opens its logs.
std::u16string LogFileName(const std::u16string& name) {
    if (name == u"stdout") return name;
    const std::u16string normal = text::NormalizeSeparators(name);
    const std::size_t n = normal.size();
    // The name needs something before ".log", in either case: "run.LOG" is kept, while ".log" and
    // "run.txt" both give the default name.
    if (n > 4 && text::EqualIgnoringCase(std::u16string_view(normal).substr(n - 4), u".log"))
        return normal;
    return std::u16string(kDefaultLogFileName);
}

// Reads by one token of look-ahead: `tok_` is the next token not yet taken, and Take or Advance
// moves on. It writes to `staging_` alone, so a fault halfway leaves the engine's settings as they
// were.
class Parser {
  public:
    explicit Parser(TextFile& file) : scan_(file) { Advance(); }

    // The head has a fixed order: an optional version, then the symbol path, error file and log
    // file. After it, settings may come in any order until the end of the text.
    Staging Run() {
        if (IsWord(u"FVERSION") || IsWord(u"FVersion")) {
            Advance();
            Expect(Tok::Int, u"version number");
        }
        ExpectKeyword(u"FSymbolPath");
        // The path may be left out: in "FSymbolPath FErrorFile" the next word is already the
        // following keyword, so "." stays.
        staging_.symbolPath = u".";
        if (tok_.kind == Tok::Drive || tok_.kind == Tok::Path || tok_.kind == Tok::String ||
            (tok_.kind == Tok::Word && !IsWord(u"FErrorFile")))
            staging_.symbolPath = text::NormalizeSeparators(Take().text);
        ExpectKeyword(u"FErrorFile");
        staging_.errorFile = LogFileName(FileName());
        ExpectKeyword(u"FLogFile");
        staging_.logFile = LogFileName(FileName());
        // Starts from the current attributes, so those the file does not mention keep their values
        // when Apply writes the whole set back.
        staging_.highlighting = Highlighting();
        while (tok_.kind != Tok::End)
            Line();
        // `staging_` is a member, which a plain return would copy; the parser is spent after this.
        return std::move(staging_);
    }

  private:
    [[noreturn]] void Fail(std::u16string what) const {
        // The line told is that of the token not yet taken.
        throw ParseFault{tok_.line, std::move(what)};
    }

    void Advance() { tok_ = scan_.Next(); }
    Token Take() {
        // The token must be moved out first, since Advance overwrites `tok_`.
        Token t = std::move(tok_);
        Advance();
        return t;
    }
    bool IsWord(std::u16string_view word) const {
        return tok_.kind == Tok::Word && tok_.text == word;
    }

    void ExpectKeyword(std::u16string_view keyword) {
        if (!IsWord(keyword)) Fail(u"expected " + std::u16string(keyword));
        Advance();
    }
    Token Expect(Tok kind, std::u16string_view what) {
        if (tok_.kind != kind) Fail(u"expected " + std::u16string(what));
        return Take();
    }
    int Int() { return Expect(Tok::Int, u"an integer").integer; }
    // Every REAL has its point: "255" is not a colour component.
    double Real() { return Expect(Tok::Real, u"a real number with a point").real; }
    std::u16string Name() {
        if (tok_.kind != Tok::String && tok_.kind != Tok::Word) Fail(u"expected a name");
        return Take().text;
    }
    std::u16string FileName() {
        if (tok_.kind != Tok::String && tok_.kind != Tok::Word && tok_.kind != Tok::Path)
            Fail(u"expected a file name");
        return Take().text;
    }
    int Word(WordSet set) {
        // The token is taken only when the set knows the word, so a failure still points at it.
        if (tok_.kind == Tok::Word) {
            if (const auto value = WordValue(set, tok_.text)) {
                Advance();
                return *value;
            }
        }
        Fail(u"unexpected value");
    }
    double Component() {
        const double v = Real();
        // Both ends are allowed: 0.0 and 255.0 pass.
        if (v < 0 || v > 255) Fail(u"colour component out of range");
        return v;
    }
    int ColourIndex() {
        const int index = Int();
        if (index < 0 || index >= kColorCount) Fail(u"colour index out of range");
        return index;
    }

    // A statement is a keyword and its arguments, and it ends when those are taken, not at the
    // line break. Several may share a line, or one may spread over many.
    void Line() {
        if (tok_.kind != Tok::Word) Fail(u"expected a keyword");
        const std::u16string keyword = Take().text;
        if (keyword == u"FDefaultNodeSymbol") {
            staging_.symbols.node = text::NormalizeSeparators(Name());
        } else if (keyword == u"FDefaultFlagModel") {
            PendingFlagModelSymbol flag;
            flag.name = text::NormalizeSeparators(Name());
            const double distance = Real();
            // Degrees to radians. A distance of 10.0 at 90.0 degrees gives a shift of about (0,
            // 10).
            const double angle = Real() / 57.29577951308232;
            flag.position = Real();
            flag.shiftX = distance * std::cos(angle);
            flag.shiftY = distance * std::sin(angle);
            staging_.symbols.flagModel = std::move(flag);
        } else if (keyword == u"FColor") {
            // A braced list is evaluated left to right, so the index is read before the name, as
            // in the file.
            Staging::Colour c{ColourIndex(), Name(), 0, 0, 0};
            c.r = Component();
            c.g = Component();
            c.b = Component();
            staging_.colours.push_back(std::move(c));
        } else if (keyword == u"FPostscriptColor") {
            Staging::Colour c{ColourIndex(), {}, 0, 0, 0};
            c.r = Component();
            c.g = Component();
            c.b = Component();
            staging_.postscriptColours.push_back(std::move(c));
        } else if (keyword == u"FFont") {
            Staging::Font f{Int(), Name(), {}};
            // The sizes have no count; they end at the first token that is no integer. None at all
            // leaves the list empty.
            while (tok_.kind == Tok::Int)
                f.sizes.push_back(Take().integer);
            staging_.fonts.push_back(std::move(f));
        } else if (keyword == u"FPostscriptFont") {
            // Read in a statement of its own: the order in which call arguments are evaluated is
            // not fixed, and the index comes first in the file.
            const int index = Int();
            staging_.postscriptFonts.emplace_back(index, Expect(Tok::String, u"a string").text);
        } else if (keyword == u"FHighlightingMode") {
            HighlightingBlock();
        } else if (const DefaultRow* row = FindDefaultKeyword(keyword);
                   row != nullptr && row->fileForm != FileForm::None) {
            Setting(*row);
        } else {
            Fail(u"unknown keyword " + keyword);
        }
    }

    // The staged value of a row: the last one the file gave, else the current.
    DefaultValue Staged(const DefaultRow& row) const {
        // `latest_` holds a position, not a pointer, because `defaults` may move its entries as it
        // grows.
        const auto it = latest_.find(&row);
        return it == latest_.end() ? DefaultValueOf(row) : staging_.defaults[it->second].second;
    }

    void Setting(const DefaultRow& row) {
        // Many forms fill only part of the value, so it starts from the staged one. An Int form
        // sets i[0] and leaves the other parts as they were.
        DefaultValue v = Staged(row);
        switch (row.fileForm) {
        case FileForm::Int:
        case FileForm::LineStyle:
        case FileForm::FillStyle:
        case FileForm::Hatch:
            v.i[0] = Int();
            break;
        case FileForm::Real:
            if (row.kind == DefaultKind::Angle) {
                const double a = Real() / 57.29577951308232;
                // An angle is kept as its cosine and sine: 90.0 becomes about (0, 1).
                v.d = {std::cos(a), std::sin(a)};
            } else {
                v.d[0] = Real();
            }
            break;
        case FileForm::OpenUnitReal: {
            const double r = Real();
            // Any other value, 0.0 and 1.0 included, is read and dropped without an error, and the
            // setting keeps what it had.
            if (!(r > 0.0 && r < 1.0)) return; // taken only strictly between 0 and 1
            v.d[0] = r;
            break;
        }
        case FileForm::Char:
            // A Char token holds exactly one unit, so index 0 exists.
            v.i[0] = Expect(Tok::Char, u"a character").text[0];
            break;
        case FileForm::Alignment: {
            const int a = Word(WordSet::Alignment);
            // The two digits are two settings: a word value of 12 would give i[0] = 1 and i[1] =
            // 2.
            v.i = {a / 10, a % 10, 0};
            break;
        }
        case FileForm::OnOff:
        case FileForm::ArrowMode:
            v.i[0] = Word(WordSetOf(row.fileForm));
            break;
        case FileForm::Marker:
            v.i[0] = Int();
            v.i[1] = Int();
            v.d[0] = Real();
            v.i[2] = Word(WordSet::Visibility);
            break;
        case FileForm::SelectionStyle:
            v.i[0] = SelectionStyle();
            break;
        case FileForm::Path:
            // This row belongs to the head of the file, where Run stages it apart from the other
            // defaults.
            if (row.code == 1076) Fail(u"FSymbolPath out of place");
            if (tok_.kind != Tok::String && tok_.kind != Tok::Drive)
                Fail(u"expected a folder in quotes");
            v.s = CutParameterPath(text::NormalizeSeparators(Take().text));
            break;
        case FileForm::None:
            Fail(u"unknown keyword");
        }
        // Set before the append, while the size is still the position the new entry will get.
        latest_[&row] = staging_.defaults.size();
        staging_.defaults.emplace_back(&row, std::move(v));
    }

    int SelectionStyle() {
        auto one = [this] {
            if (IsWord(u"F_HANDLE")) return Advance(), 1;
            if (IsWord(u"F_HIGHLIGHT")) return Advance(), 2;
            Fail(u"expected F_HANDLE or F_HIGHLIGHT");
        };
        // The styles are bits: a handle is 1, a highlight 2, and both joined by "+" give 3. One
        // "+" at most is taken.
        int style = one();
        if (tok_.kind == Tok::Plus) {
            Advance();
            style |= one();
        }
        return style;
    }

    // Reads keyword and value pairs up to the "}". If the text ends first, the End token is no
    // Word and the parse fails, so the loop cannot run on.
    void HighlightingBlock() {
        Expect(Tok::Open, u"\"{\"");
        while (tok_.kind != Tok::Close) {
            if (tok_.kind != Tok::Word) Fail(u"expected a keyword or \"}\"");
            const std::u16string keyword = Take().text;
            if (const HighlightingLine* line = FindHighlightingLine(keyword)) {
                // A line names either a real member or an integer one; `real` being null selects
                // the integer, which is a visibility word for the Marker form.
                if (line->real != nullptr)
                    staging_.highlighting.*line->real = Real();
                else if (line->form == FileForm::Marker)
                    staging_.highlighting.*line->integer = Word(WordSet::Visibility);
                else
                    staging_.highlighting.*line->integer = Int();
                continue;
            }
            // Other integer and real settings are accepted here and ignored.
            const DefaultRow* row = FindDefaultKeyword(keyword);
            if (row == nullptr) Fail(u"unknown keyword " + keyword);
            switch (row->fileForm) {
            case FileForm::Int:
            case FileForm::LineStyle:
            case FileForm::FillStyle:
            case FileForm::Hatch:
                // The value is still taken, so that the next token is a keyword again.
                Int();
                break;
            case FileForm::Real:
            case FileForm::OpenUnitReal:
                Real();
                break;
            default:
                Fail(u"unexpected keyword " + keyword);
            }
        }
        Advance();
    }

    Scanner scan_;
    Token tok_;
    Staging staging_;
    // Position in `staging_.defaults` of the newest entry for each row.
    std::unordered_map<const DefaultRow*, std::size_t> latest_;
};

// Runs only after Run has returned, hence on a file that parsed to its end. Repeated entries are
// stored in file order, so later ones replace earlier ones.
void Apply(Staging& s) {
    if (s.symbolPath)
        StoreDefaultValue(*FindDefaultRow(1076), [&] {
            // The row's current value is taken and only its string replaced, as the whole value is
            // stored.
            DefaultValue v = DefaultValueOf(*FindDefaultRow(1076));
            v.s = *s.symbolPath;
            return v;
        }());
    SetErrorFileName(s.errorFile);
    SetJournalFileName(s.logFile);
    for (const Staging::Colour& c : s.colours)
        SetDeviceColor(c.index, c.name, c.r, c.g, c.b);
    for (const Staging::Colour& c : s.postscriptColours)
        SetPostscriptColor(c.index, c.r, c.g, c.b);
    // The tables refuse indexes outside 1..64 (the font table says so in
    // the error file, when one is open).
    for (const Staging::Font& f : s.fonts)
        SetFontEntry(f.index, f.name, f.sizes);
    for (const auto& [index, name] : s.postscriptFonts)
        SetPostscriptFontName(index, name);
    for (const auto& [row, value] : s.defaults)
        StoreDefaultValue(*row, value);
    Highlighting() = s.highlighting;
    ParserState& p = ReaderState();
    // Only names this file gave are replaced; one still pending from an earlier parse stays.
    if (s.symbols.node) p.pending.node = std::move(s.symbols.node);
    if (s.symbols.flagModel) p.pending.flagModel = std::move(s.symbols.flagModel);
}

} // namespace

// The name is copied but the stream is only pointed to, so it must stay open until
// ParseParameterFile is done and be reset to null after that.
void SetParameterFileStream(TextFile* stream, std::u16string_view name) {
    ReaderState().stream = stream;
    ReaderState().streamName = name;
}

int ParseParameterFile() {
    ParserState& p = ReaderState();
    // Cleared first, so after a success no older error is left to be told.
    p.lastError = {};
    if (p.stream == nullptr) {
        p.lastError = {p.streamName, 0, u"no parameter file"};
        return 1;
    }
    try {
        // The constructor already reads the first token and may throw, so it has to stand inside
        // the try.
        Parser parser(*p.stream);
        Staging staging = parser.Run();
        Apply(staging);
        return 0;
    } catch (const ParseFault& fault) {
        p.lastError = {p.streamName, fault.line, fault.what};
    } catch (const std::bad_alloc&) {
        p.lastError = {p.streamName, 0, u"out of memory"};
    }
    return 1;
}

std::u16string ParameterFileError::Location() const {
    return FormatLoadErrorLocation(u"FOpenVesk", fileName, u"", line);
}

// The reference is to shared state: the next ParseParameterFile overwrites it, so copy what must
// last.
const ParameterFileError& LastParameterFileError() {
    return ReaderState().lastError;
}

void SetParameterFileName(std::u16string_view name) {
    ReaderState().fileName = name;
}

const std::u16string& GetParameterFileName() {
    return ReaderState().fileName;
}

PendingDefaultSymbols TakePendingDefaultSymbols() {
    PendingDefaultSymbols out = std::move(ReaderState().pending);
    // A moved-from optional still counts as holding a value; without this reset a second call
    // would hand out emptied names.
    ReaderState().pending = {};
    return out;
}

} // namespace vesk
