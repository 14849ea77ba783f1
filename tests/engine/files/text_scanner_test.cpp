#include "files/text/text_scanner.h"

#include "files/text/text_file.h"

#include "platform/file/read_file.h"

#include "temp_folder.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/utf.h"

namespace {

using namespace vesk;
using vesk::testing::kMark;
using vesk::testing::Le;

enum Word { kF, kFLine, kFLineColor, kFLineWidth, kBEGIN };

const KeywordTable& Words() {
    static const KeywordTable table{{u"F", kF},
                                    {u"FLine", kFLine},
                                    {u"FLineColor", kFLineColor},
                                    {u"FLineWidth", kFLineWidth},
                                    {u"BEGIN", kBEGIN}};
    return table;
}

class TextScannerTest : public vesk::testing::TempFolder {
  protected:
    // Every token of the file as a short text, then the line reached.
    std::string Scan(const std::string& bytes, std::size_t chunk = kTextReadChunk) {
        Put("t.RES", bytes);
        TextFile* f = ReadTextFile(Path("t.RES"), file::kNoSizeLimit, chunk);
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return "<none>";
        TextScanner scanner(*f, Words());
        std::string out;
        for (;;) {
            const Token& t = scanner.Next();
            std::string one;
            switch (t.kind) {
            case TokenKind::End:
                one = "end";
                break;
            case TokenKind::Keyword:
                one = "k" + std::to_string(t.keyword);
                break;
            case TokenKind::Int:
                one = "i" + std::to_string(t.i);
                break;
            case TokenKind::Real:
                one = "r" + std::to_string(t.d);
                break;
            case TokenKind::String:
                one = "s" + std::to_string(t.s.size());
                break;
            case TokenKind::Char:
                one = "c" + std::string(1, static_cast<char>(t.c));
                break;
            case TokenKind::Open:
                one = "(";
                break;
            case TokenKind::Close:
                one = ")";
                break;
            case TokenKind::TooLong:
                one = "toolong";
                break;
            case TokenKind::Unclosed:
                one = "unclosed";
                break;
            }
            out += one;
            if (t.kind == TokenKind::End || t.kind == TokenKind::TooLong ||
                t.kind == TokenKind::Unclosed)
                break;
            out += " ";
        }
        out += " @" + std::to_string(scanner.Line());
        CloseTextFile(f);
        return out;
    }
};

TEST_F(TextScannerTest, TokensOfATable) {
    const std::string digits201(201, '7');
    const struct {
        std::string in, tokens;
    } cases[] = {
        {"FLineColor FLineColorX FLineWid FLine", "k2 k2 k1 k1 end @1"},
        {"12 -3 +4 1.5 -0.500000 --2.5", "i12 i-3 i4 r1.500000 r-0.500000 r0.000000 end @1"},
        {"1.-5", "r1.000000 end @1"},
        {"1. x", "i1 end @1"},
        {"\"two\nlines\" 5", "s9 i5 end @2"},
        {"'a' ( ) , 'ab'", "ca ( ) end @1"},
        {"# a comment FLine\n7", "i7 end @2"},
        {"7\n#FLine", "i7 k1 end @2"},
        {"\"" + std::string(300, 'n') + "\" 1", "s300 i1 end @1"},
        {"#" + std::string(300, 'c') + "\nF", "k0 end @2"},
        {digits201 + " 1", "toolong @1"},
        {std::string(200, '7'), "i2147483647 end @1"},
        {"\"open", "unclosed @1"},
        {"fline 4", "i4 end @1"},
        // After the same two keywords come others, some only starting like the one before.
        {"BEGIN F FLine BEGIN F FLineColor BEGIN F FLineWidth BEGIN F FLineWid BEGIN F "
         "FLineColorFLine BEGIN F FLine",
         "k4 k0 k1 k4 k0 k2 k4 k0 k3 k4 k0 k1 k4 k0 k2 k1 k4 k0 k1 end @1"},
    };
    // Read a few bytes at a time too, so that every token is cut by the buffer somewhere.
    for (const auto& c : cases)
        for (std::size_t chunk : {kTextReadChunk, std::size_t{1}, std::size_t{3}})
            EXPECT_EQ(Scan(c.in, chunk), c.tokens) << c.in << " by " << chunk;
}

TEST_F(TextScannerTest, TokensCutByTheBufferReadAlike) {
    // Far more than one buffer of every kind of token, in both encodings, read whole and in
    // odd pieces: the tokens and the line reached never depend on where the buffer cuts.
    const struct {
        std::string text, tokens;
    } pieces[] = {
        {"FLineColor", "k2"},
        {"FLineColorX", "k2"},
        {"FLineWid", "k1"},
        {"-12", "i-12"},
        {"+-7", "i-7"},
        {"3.25", "r3.250000"},
        {"1.-5", "r1.000000"},
        {"1.", "i1"},
        {"\"a\nb\"", "s3"},
        {"# note\n", ""},
        {"'x'", "cx"},
        {"(", "("},
        {")", ")"},
        {"F", "k0"},
        {"FLineWidth1.5", "k3 r1.500000"},
        {"7FLine", "i7 k1"},
        {"BEGINF", "k4 k0"},
        {"FLineColorFLine", "k2 k1"},
    };
    const char* separators[] = {" ", "\n", "\t", ", ", "  \n"};
    std::string text, tokens;
    long lines = 1;
    for (int i = 0; text.size() < 80'000; ++i) {
        const auto& p = pieces[(i * 7) % std::size(pieces)];
        const std::string separator = separators[i % std::size(separators)];
        text += p.text + separator;
        if (!p.tokens.empty()) tokens += p.tokens + " ";
        for (char c : p.text + separator)
            lines += c == '\n';
    }
    tokens += "end @" + std::to_string(lines);
    for (const std::string& bytes : {text, kMark + Le(text)})
        for (std::size_t chunk : {kTextReadChunk, std::size_t{7}, std::size_t{4097}})
            EXPECT_EQ(Scan(bytes, chunk), tokens) << bytes.size() << " by " << chunk;
}

TEST_F(TextScannerTest, TokensReadAlikeWhereverTheBufferEnds) {
    // A token lying whole in the buffer is read straight from it, one the buffer's end cuts
    // is read unit by unit: the buffer's end is moved across the text one unit at a time and
    // it always gives the same tokens and lines, in both encodings and with CR LF.
    const std::string text =
        "BEGIN FLineColor -12 3.250000 \"a\nb\" FLineWid 1.-5 'x' ( ) +-7 12345678901234.5 "
        "123456789012345.5 1234567890 99999999999 --2.5 7. -0 # c\n FLineColorFLine 1. F";
    const std::string tokens = "k4 k2 i-12 r3.250000 s3 k1 r1.000000 cx ( ) i-7 "
                               "r12345678901234.500000 r123456789012345.500000 i1234567890 "
                               "i2147483647 r0.000000 i7 i0 k2 k1 i1 k0 end @3";
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Between pads as long as a number may look ahead, a buffer of pad + cut units ends cut
    // units into the text (the CR LF one a little later), or in the pad after it.
    const std::string pad(kMaxTokenLength + 8, ' ');
    const std::string files[] = {pad + text + pad, pad + crlf + pad, kMark + Le(pad + text + pad)};
    const std::size_t unitBytes[] = {1, 1, 2};
    for (std::size_t cut = 0; cut <= crlf.size() + pad.size(); ++cut)
        for (std::size_t f = 0; f < std::size(files); ++f)
            EXPECT_EQ(Scan(files[f], (pad.size() + cut) * unitBytes[f]), tokens)
                << "file " << f << ", cut " << cut;
}

TEST_F(TextScannerTest, Utf16AndEightBitCrLfReadAlike) {
    const std::string text = "BEGIN\r\n FLineWidth 1.5\r\n\"x\"\r\n";
    std::string unix = "BEGIN\n FLineWidth 1.5\n\"x\"\n";
    EXPECT_EQ(Scan(text), "k4 k3 r1.500000 s1 end @4");
    EXPECT_EQ(Scan(kMark + Le(unix)), "k4 k3 r1.500000 s1 end @4");
}

TEST_F(TextScannerTest, ManyKeywordsEachFoundWholeAndNoOtherWord) {
    // Far more keywords than the table above, many alike in their length, start and end: each
    // reads back as itself, a word differing in any one unit reads as none of them, and a
    // keyword glued to more units still gives its longest keyword first.
    std::vector<std::u16string> words;
    for (const char* stem : {"FFrame", "FLine", "BEGIN_", "END_", "F_"})
        for (const char* middle : {"Fill", "Line", "Text", "Mark"})
            for (const char* tail : {"Color", "Style", "Width", "NODE", "LINK", "X"})
                words.push_back(text::FromUtf8(std::string(stem) + middle + tail));
    words.push_back(u"A");
    words.push_back(u"AB");
    words.push_back(u"ABC");
    std::vector<std::pair<std::u16string_view, int>> entries;
    for (std::size_t i = 0; i < words.size(); ++i)
        entries.emplace_back(words[i], static_cast<int>(i));
    const KeywordTable table(entries);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::u16string& w = words[i];
        EXPECT_EQ(table.LongestMatch(w),
                  (std::pair<int, std::size_t>(static_cast<int>(i), w.size())))
            << text::ToUtf8(w);
        for (std::size_t at = 0; at < w.size(); ++at) {
            std::u16string other = w;
            other[at] = other[at] == u'Q' ? u'R' : u'Q';
            const auto [id, length] = table.LongestMatch(other);
            // Only a shorter keyword the changed word starts with may match.
            if (id >= 0) {
                EXPECT_LT(length, w.size()) << text::ToUtf8(other);
                EXPECT_EQ(words[static_cast<std::size_t>(id)], other.substr(0, length));
            }
        }
    }
    EXPECT_EQ(table.LongestMatch(u"ABCD"),
              (std::pair<int, std::size_t>(static_cast<int>(words.size() - 1), 3)));
    EXPECT_EQ(table.LongestMatch(u"ABA"),
              (std::pair<int, std::size_t>(static_cast<int>(words.size() - 2), 2)));
    EXPECT_EQ(table.LongestMatch(u"Q").first, -1);
    // A keyword given twice takes its last id.
    const KeywordTable twice{{u"FLine", 1}, {u"FLine", 2}};
    EXPECT_EQ(twice.LongestMatch(u"FLine"), (std::pair<int, std::size_t>(2, 5)));
}

TEST_F(TextScannerTest, RealsReadAsTheStandardConversionReadsThem) {
    // Short decimals take a quicker road than long ones: both must give the same double, bit
    // for bit, as the standard conversion of the same text.
    std::string text;
    std::vector<std::string> numbers = {
        "0.000000",           "-0.000000",         "+1.500000",         "0.1",
        "123456789.012345",   "1234567890.123456", "-999999999999.999", "0.000000000000001",
        "9007199254740993.0", "1.7976931348623157"};
    std::uint64_t state = 12345;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const int whole = static_cast<int>(state >> 40) % 2000000 - 1000000;
        const int fraction = static_cast<int>((state >> 8) % 1000000);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%d.%06d", whole, fraction);
        numbers.push_back(buffer);
    }
    for (const std::string& n : numbers)
        text += n + "\n";
    Put("r.RES", text);
    TextFile* f = ReadTextFile(Path("r.RES"), file::kNoSizeLimit);
    ASSERT_NE(f, nullptr);
    TextScanner scanner(*f, Words());
    for (const std::string& n : numbers) {
        const Token& t = scanner.Next();
        ASSERT_EQ(t.kind, TokenKind::Real) << n;
        const std::string plain = n[0] == '+' ? n.substr(1) : n;
        double expected = 0;
        std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        EXPECT_EQ(std::memcmp(&t.d, &expected, sizeof expected), 0) << n;
    }
    EXPECT_EQ(scanner.Next().kind, TokenKind::End);
    CloseTextFile(f);
}

} // namespace
