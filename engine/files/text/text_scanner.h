// The scanner the readers of the engine's saved files share (net, dependency and property
// files; context and legend files): separators and comments skipped, keywords of the reader's
// own table by longest match, integers, reals, strings, characters and parentheses, and the line
// counter a failed load reports. The parameter file has a scanner of its own.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vesk {

struct TextFile;
struct TextCursor;

// A token other than a string, a comment or ignored text longer than this is refused.
inline constexpr std::size_t kMaxTokenLength = 200;

enum class TokenKind : std::uint8_t {
    End,     // the end of the input
    Keyword, // keyword: the table's id
    Int,     // integer: i
    Real,    // real: d
    String,  // string: s, the text between the quotes
    Char,    // character: c
    Open,    // "("
    Close,   // ")"
    TooLong, // a token over kMaxTokenLength units: the input is refused
    Unclosed // a string without its closing quote: the input is refused
};

struct Token {
    TokenKind kind = TokenKind::End;
    int keyword = 0;
    std::int32_t i = 0;
    double d = 0;
    char16_t c = 0;
    std::u16string s;
};

// One reader's keywords with their ids (any non-negative ints), looked up by longest match.
// Keywords are shorter than kMaxTokenLength.
class KeywordTable {
  public:
    KeywordTable(std::initializer_list<std::pair<std::u16string_view, int>> words)
        : KeywordTable(
              std::span<const std::pair<std::u16string_view, int>>(words.begin(), words.size())) {}
    explicit KeywordTable(std::span<const std::pair<std::u16string_view, int>> words);

    // The longest keyword the text starts with: its id and length, or id -1.
    std::pair<int, std::size_t> LongestMatch(std::u16string_view text) const;

  private:
    friend class TextScanner;
    // A trie over the keywords' units; node 0 is the root. Children of a node are a run of
    // edges, found by a short scan (keywords share few units at any step).
    struct Edge {
        char16_t unit;
        std::int32_t next;
    };
    struct Node {
        std::int32_t id = -1;
        std::int32_t firstEdge = 0;
        std::int32_t edgeCount = 0;
        std::int32_t dense = -1; // its block in dense_, or -1
    };
    static constexpr std::size_t kDenseChildren = 4;
    static constexpr char16_t kDenseUnits = 128;
    std::int32_t Child(std::int32_t node, char16_t unit) const;

    std::vector<Node> nodes_;
    std::vector<Edge> edges_;
    // Blocks of kDenseUnits children for the nodes with many: -1 where there is none.
    std::vector<std::int32_t> dense_;
    // Whole keywords by hash: a run of units keywords are made of that is itself a keyword is
    // the longest match, found without walking the trie. The hash reads the run's length and
    // three samples of four units (its start, middle and end), and the table's size and
    // multiplier are picked so that keywords rarely share a slot: one probe answers.
    struct Slot {
        std::uint32_t first = 0;
        std::uint32_t length = 0;
        std::int32_t id = -1;
    };
    bool IsWordUnit(char16_t unit) const { return unit < 128 && wordUnits_[unit] != 0; }
    std::size_t SlotOf(std::u16string_view word) const;
    // The slot of the keyword the word is, or -1.
    std::int32_t WholeWordSlot(std::u16string_view word) const;
    // Whether the longest match of the text is the keyword of the slot, found whole.
    bool IsWholeWordAt(std::int32_t slot, std::u16string_view text) const;
    // LongestMatch, with the slot of a keyword found whole (else -1).
    std::pair<int, std::size_t> LongestMatch(std::u16string_view text, std::int32_t& slot) const;
    // LongestMatch of a text whose first run units are word units (all of it when none follows).
    std::pair<int, std::size_t> MatchRun(std::u16string_view text, std::size_t run,
                                         std::int32_t& slot) const;

    std::u16string units_;    // the keywords' units, one after another
    std::vector<Slot> slots_; // open addressing, a power of two, at most a quarter full
    std::uint64_t multiplier_ = 0;
    int shift_ = 0; // 64 less the table's bits
    std::uint8_t wordUnits_[128] = {};
    std::size_t longest_ = 1; // the longest keyword's length, at least 1
    bool wholeWords_ = true;  // false when a keyword holds a unit beyond ASCII
};

class TextScanner {
  public:
    // Reads from the stream from where it stands; the line counter starts at 1.
    TextScanner(TextFile& file, const KeywordTable& keywords);

    // Reads the next token into Current() and returns it.
    const Token& Next();
    const Token& Current() const { return token_; }

    // The line of the input reached: 1 plus the line feeds read so far.
    long Line() const { return line_; }

  private:
    // Units a number or a keyword may look at, from its first on.
    static constexpr std::size_t kLookahead = kMaxTokenLength + 8;
    // The units from the one just read on, up to most of them (at most kLookahead): in the
    // buffer where it holds them all, else read ahead into ahead_ up to the first unit that
    // cannot continue the token (fewer also at the end of the input).
    std::u16string_view Ahead(int first, std::size_t most,
                              bool (*continues)(const TextScanner&, int));
    // Takes the first count units of the view Ahead gave; the rest are read again.
    void Consume(std::u16string_view ahead, std::size_t count);

    int Read();
    void Unread(int unit);
    void SkipComment();
    // A token that ends inside the buffer, read from its first unit p (at the cursor) straight
    // from the buffer: Token when it made one, Skipped when the unit begins none and was
    // passed, Slow when the token may reach past the buffer (nothing is taken then).
    enum class Quick : std::uint8_t { Token, Skipped, Slow };
    Quick QuickToken(const char16_t* p);
    Quick QuickKeyword(const char16_t* p);
    struct Guess;
    // QuickKeyword when the keyword guessed is not the one here.
    Quick QuickKeywordRun(const char16_t* p, Guess& guess);
    Quick QuickNumber(const char16_t* p);
    Quick QuickString(const char16_t* p);
    // The number at the start of the units (kLookahead of them, or fewer at the end of the
    // input) into the token: the units it takes (1 for a sign without a digit, no token then).
    std::size_t NumberToken(std::u16string_view ahead, bool& number);
    // The keyword found: the token, and as the guess after the last two, the keyword found
    // whole in the slot (none for -1).
    void KeywordToken(Guess& guess, std::int32_t slot, int id);
    bool ScanNumber(int first);
    bool ScanString();
    bool ScanChar();
    bool ScanKeyword(int first);

    TextFile& file_;
    TextCursor& cursor_;
    const KeywordTable& keywords_;
    Token token_;
    long line_ = 1;
    char16_t ahead_[kLookahead] = {};
    // The last two keywords read (-1 before them), and by a hash of two keywords the slot of the
    // keyword that followed them last time.
    int previous_[2] = {-1, -1};
    struct Guess {
        int before[2] = {-1, -1};
        std::int32_t slot = -1;
    };
    Guess guesses_[256];
    // The guess kept for the last two keywords read (made after them or after others).
    Guess& GuessSlot();
    bool MadeAfterLastTwo(const Guess& guess) const {
        return guess.slot >= 0 && guess.before[0] == previous_[0] &&
               guess.before[1] == previous_[1];
    }
};

} // namespace vesk
