#include "files/text/text_scanner.h"

#include "files/text/text_file.h"

#include "temp_folder.h"

#include <string>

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
    std::string Scan(const std::string& bytes) {
        Put("t.RES", bytes);
        TextFile* f = OpenTextFile(Path("t.RES"), kTextFileRead);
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
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scan(c.in), c.tokens) << c.in;
}

TEST_F(TextScannerTest, Utf16AndEightBitCrLfReadAlike) {
    const std::string text = "BEGIN\r\n FLineWidth 1.5\r\n\"x\"\r\n";
    std::string unix = "BEGIN\n FLineWidth 1.5\n\"x\"\n";
    EXPECT_EQ(Scan(text), "k4 k3 r1.500000 s1 end @4");
    EXPECT_EQ(Scan(kMark + Le(unix)), "k4 k3 r1.500000 s1 end @4");
}

} // namespace
