/*
 * Tests the reading of title-block configurations at three levels: the step parser, the byte
 * decoder, and Print::ReadConfig working on real files. Parser results are turned into lists of
 * strings by Describe, so the expected steps can be written as plain text in a table. The fixture
 * writes a text to a new file in its own temporary directory, lets a Print object read it, and
 * compares the block and attribut names the print then holds. The message language is shared state
 * outside the fixture, so tests that compare messages set it first and put it back. The last test
 * checks the error texts on their own.
 */
#include "errors/component_error.h"
#include "errors/tool_strings.h"
#include "platform/com/error_info.h"
#include "platform/text/utf.h"
#include "platform/win/scripted_ui.h"
#include "print/print.h"
#include "print/title_block_file.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vesk::tools {
namespace {

using Kind = ConfigStep::Kind;

std::string Utf8Of(std::u16string_view text) {
    return text::ToUtf8(text);
}

// The steps of a text, one line of description each.
std::vector<std::string> Describe(std::u16string_view text) {
    std::vector<std::string> lines;
    for (const ConfigStep& s : ReadConfigSteps(text)) {
        switch (s.kind) {
        case Kind::TypeName:
            lines.push_back("type '" + Utf8Of(s.typeName) + "'");
            break;
        case Kind::TitleBlock:
            lines.push_back("block '" + Utf8Of(s.block.name) + "' '" + Utf8Of(s.block.cgmName) +
                            "' '" + Utf8Of(s.block.titleAttribut) + "'");
            break;
        case Kind::Attribut: {
            const AttributFields& a = s.attribut;
            char numbers[96];
            // %g drops trailing zeros, so a text size prints as 0.015 or 0.02, exactly as the
            // expected strings spell it. snprintf cuts a line that is too long for the buffer
            // instead of writing past it.
            std::snprintf(numbers, sizeof numbers, " %g %d %s %d %d", a.textSize, a.fieldSize,
                          a.locked ? "locked" : "open", a.font, a.textAlignment);
            lines.push_back("attribut " + std::to_string(a.numPort) + " '" + Utf8Of(a.attName) +
                            "' '" + Utf8Of(a.label) + "'" + numbers);
            break;
        }
        case Kind::MissingBlockEnd:
            lines.push_back("missing ]");
            break;
        case Kind::MissingAttributEnd:
            lines.push_back("missing }");
            break;
        case Kind::AttributWithoutBlock:
            lines.push_back("attribut without block");
            break;
        case Kind::BadPort:
            lines.push_back("bad port");
            break;
        }
    }
    return lines;
}

// An expected attribut line reads port, name, label, text size, field size, lock, font, alignment.
// Fields that are absent or not numeric fall back to 0.02, 20, open, 1 and 13, as
// `{2,NAME,Label,abc}` shows. Port 2.5 becomes 2 and 3.5 becomes 4, so halves go to the even
// number. Numbers may have a leading space, but ` LOCKED` with one no longer counts as the lock
// word and gives open. An empty port or 70000 ends the read with a bad port.
TEST(TitleBlockFileTest, LinesBecomeSteps) {
    const struct {
        std::u16string_view text;
        std::vector<std::string> steps;
    } cases[] = {
        {u"", {}},
        {u"comment only\n\n   \nx[A]\n", {}},
        {u"$TITLEBLOCK\n[Standard,a4frame,CVG_DOCUMENTNAME]\n"
         u"{3,DATE,Date,0.015,10,LOCKED,1,cvalignmenthalfcenter}",
         {"type 'TITLEBLOCK'", "block 'Standard' 'a4frame' 'CVG_DOCUMENTNAME'",
          "attribut 3 'DATE' 'Date' 0.015 10 locked 1 23"}},
        {u"$", {"type ''"}},
        // The line is trimmed, its fields are not: spaces after a comma stay in the field.
        {u"  [A, B, C]  ", {"block 'A' ' B' ' C'"}},
        {u"[A]\n{ 3, DATE, Date, 0.015, 10, LOCKED, 2, cvalignmenttopleft}",
         {"block 'A' '' ''", "attribut 3 ' DATE' ' Date' 0.015 10 open 2 13"}},
        {u"[A]", {"block 'A' '' ''"}},
        {u"[A,,T]", {"block 'A' '' 'T'"}},
        {u"[A]\n{2,NAME,Label,abc}",
         {"block 'A' '' ''", "attribut 2 'NAME' 'Label' 0.02 20 open 1 13"}},
        {u"[A]\n{2,N,L,0.02,20,locked}",
         {"block 'A' '' ''", "attribut 2 'N' 'L' 0.02 20 locked 1 13"}},
        {u"[A]\n{2,N,L,0.02,20,yes}", {"block 'A' '' ''", "attribut 2 'N' 'L' 0.02 20 open 1 13"}},
        {u"[A]\n{2,N,L,0.02,20,,1,CVALIGNMENTTOPRIGHT}",
         {"block 'A' '' ''", "attribut 2 'N' 'L' 0.02 20 open 1 32"}},
        {u"[A]\n{2,N,L,0.02,20,,1,middle}",
         {"block 'A' '' ''", "attribut 2 'N' 'L' 0.02 20 open 1 13"}},
        {u"[A]\n{2.5,N}\n{3.5,M,,x,y,,z}",
         {"block 'A' '' ''", "attribut 2 'N' '' 0.02 20 open 1 13",
          "attribut 4 'M' '' 0.02 20 open 1 13"}},
        // Lines that stop the read end the list.
        {u"[A]\n{,NAME}\n[B]", {"block 'A' '' ''", "bad port"}},
        {u"[A]\n{70000,NAME}", {"block 'A' '' ''", "bad port"}},
        {u"{1,N}\n[A]", {"attribut without block"}},
        {u"[A]\n[B\n[C]", {"block 'A' '' ''", "missing ]"}},
        {u"[A]\n{1,N\n", {"block 'A' '' ''", "missing }"}},
    };
    // The rows have no names, so the input text is added to the message to show which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(Describe(c.text), c.steps) << Utf8Of(c.text);
}

TEST(TitleBlockFileTest, DecodesTheCommonEncodings) {
    // Line ends are reduced to a single \n, so the parser cases above need no \r\n variants.
    EXPECT_EQ(DecodeTextFile("[A]\r\n{1,B}\r\n"), u"[A]\n{1,B}\n");
    // The three-byte mark at the start is dropped, and C3 A9 is read as one UTF-8 character.
    EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF[\xC3\xA9]"), u"[\u00e9]");
    // E9 would open a three-byte UTF-8 sequence, but `]` cannot continue it, so the whole text
    // falls back to one byte per character.
    EXPECT_EQ(DecodeTextFile("[\xE9]"), u"[\u00e9]"); // not UTF-8: Windows-1252
    // The length 12 must be given: the literal holds zero bytes, and without a length the string
    // would end at the first one, right after `[`. FF FE marks little-endian UTF-16, and the other
    // ten bytes are five characters, of which \r is dropped.
    EXPECT_EQ(DecodeTextFile(std::string("\xFF\xFE[\0A\0]\0\r\0\n\0", 12)), u"[A]\n");
}

// Gives a test its own directory, an empty print and English messages, and undoes the directory
// and the language at the end.
class ReadConfigTest : public ::testing::Test {
  protected:
    // SetLanguage answers the language it replaces, which is kept so that the destructor can
    // restore it for later tests in the same process.
    ReadConfigTest() : previous_(SetLanguage(Language::English)) {}
    ~ReadConfigTest() override {
        SetLanguage(previous_);
        std::filesystem::remove_all(dir_);
    }
    std::u16string Write(std::string_view text) {
        // The counter goes up before use, so files are named config1.txt, config2.txt and so on,
        // and a second Write in one test does not overwrite the first.
        const auto path = dir_ / ("config" + std::to_string(++files_) + ".txt");
        // Binary mode keeps \r\n and \n as the test wrote them. The unnamed stream is closed at
        // the end of this statement, so the text is on disk before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return text::FromUtf8(path.string());
    }
    // Gives one line per block in stored order: the name, a colon, then the attribut names with a
    // space before each, as in `Standard: DATE NUMBER`. A block without attributs ends at the
    // colon.
    std::vector<std::string> Blocks() const {
        std::vector<std::string> names;
        for (const auto& b : print_->titleBlocks().Items()) {
            std::string line = Utf8Of(b->name) + ":";
            for (const auto& a : b->Attributs().Items())
                line.append(1, ' ').append(Utf8Of(a->attName));
            names.push_back(line);
        }
        return names;
    }

    std::filesystem::path dir_ = vesk::testing::MakeTempDir("title_block_file");
    com::Ptr<Print> print_ = com::Make<Print>();
    Language previous_;
    int files_ = 0;
};

TEST_F(ReadConfigTest, ReadsBlocksWithTheirAttributs) {
    bool read = false;
    ASSERT_EQ(print_->ReadConfig(Write("[Standard,a4frame,CVG_DOCUMENTNAME]\r\n"
                                       "{3,DATE,Date,0.015,10,LOCKED,1,cvalignmenthalfcenter}\r\n"
                                       "{4,NUMBER,Drawing number}\r\n[Empty]\r\n"),
                                 &read),
              com::S_OK);
    EXPECT_TRUE(read);
    EXPECT_EQ(Blocks(), (std::vector<std::string>{"Standard: DATE NUMBER", "Empty:"}));
    // The file spells the name `Standard`, so this lookup also shows that block names are found
    // without regard to letter case.
    const TitleBlockAttribut& date =
        *print_->titleBlocks().Find(u"standard")->Attributs().Items()[0];
    EXPECT_EQ(date.numPort, 3);
    EXPECT_EQ(date.label, u"Date");
    EXPECT_DOUBLE_EQ(date.textSize, 0.015);
    EXPECT_EQ(date.fieldSize, 10);
    EXPECT_TRUE(date.locked);
    EXPECT_EQ(date.textAlignment, 23);
    // The same file again stops at its first block, a name already known.
    ASSERT_EQ(print_->ReadConfig(Write("[STANDARD]\n"), &read), com::S_OK);
    EXPECT_FALSE(read);
}

// A read that stops answers false (or its error) and keeps every block and zone read before.
TEST_F(ReadConfigTest, StopsKeepingWhatWasRead) {
    // In the first row `{,Z}` has no port, so W after it is not read. `Date` and `DATE`, or `[A]`
    // and `[a]`, are the same name, and a repeat stops the read without an error. A missing
    // closing delimiter is what raises 1001. In the row with `{2,Y` the block B was already added,
    // so it stays as `B:` without attributs.
    const struct {
        std::string_view text;
        com::HResult hr;
        std::u16string_view description;
        std::vector<std::string> blocks;
    } cases[] = {
        {"[A]\n{1,X}\n[B]\n{1,Y}\n{,Z}\n{2,W}\n", com::S_OK, u"", {"A: X", "B: Y"}},
        {"[A]\n{1,Date}\n{2,DATE}\n", com::S_OK, u"", {"A: Date"}},
        {"[A]\n{1,N}\n{2,N}\n", com::S_OK, u"", {"A: N"}},
        {"{1,N}\n[A]\n", com::S_OK, u"", {}},
        {"[A]\n{1,X}\n[B\n",
         ComponentResult(1001),
         u"Error in Config File Missing the TitleBlock's delimiters",
         {"A: X"}},
        {"[A]\n{1,X}\n[B]\n{2,Y\n",
         ComponentResult(1001),
         u"Error in Config File Missing the TitleBlockAttribut's delimiters",
         {"A: X", "B:"}},
        {"[A]\n[a]\n{1,N}\n", com::S_OK, u"", {"A:"}},
    };
    for (const auto& c : cases) {
        // A new print for each row, or the blocks of the row before would be counted and their
        // names would clash.
        print_ = com::Make<Print>();
        // Starts as true, so the check below proves that ReadConfig itself wrote false.
        bool read = true;
        // Drops error information left by an earlier call, which would otherwise be taken for this
        // row's.
        com::TakeErrorInfo();
        EXPECT_EQ(print_->ReadConfig(Write(c.text), &read), c.hr) << c.text;
        EXPECT_FALSE(read) << c.text;
        const auto info = com::TakeErrorInfo();
        // No error information counts as an empty description, which is what the rows with S_OK
        // expect.
        EXPECT_EQ(info ? info->description : u"", c.description) << c.text;
        EXPECT_EQ(Blocks(), c.blocks) << c.text;
    }
}

TEST_F(ReadConfigTest, MissingFilesAndTypeLinesWithoutWorkspace) {
    bool read = true;
    EXPECT_EQ(print_->ReadConfig(text::FromUtf8((dir_ / "none.txt").string()), &read),
              ComponentResult(1011));
    EXPECT_EQ(com::TakeErrorInfo()->description, u"Config file not exist");
    // A path that exists but is a directory gives the same error as a missing file.
    EXPECT_EQ(print_->ReadConfig(text::FromUtf8(dir_.string()), &read), ComponentResult(1011));
    // Resolving the title-block type needs a workspace: the read ends with false.
    EXPECT_EQ(print_->ReadConfig(Write("$TITLEBLOCK\n[A]\n"), &read), com::S_OK);
    EXPECT_FALSE(read);
    // The type name is kept although the read stopped at that line; `[A]` after it was not
    // reached.
    EXPECT_EQ(print_->TitleBlockTypeName(), u"TITLEBLOCK");
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(ReadConfigTest, WithoutANameTheUserPicksTheFile) {
    win::ScriptedUi ui;
    bool read = true;
    // The answer is queued before the call, because ReadConfig asks for the file while it runs. No
    // file stands for a cancelled dialog, which is a success with the answer false and not an
    // error.
    ui.AnswerFile(std::nullopt);
    EXPECT_EQ(print_->ReadConfig(u"", &read), com::S_OK);
    EXPECT_FALSE(read);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, u"Open a configuration file");
    EXPECT_EQ(ui.Calls()[0].caption, u"Texte(*.txt)|*.txt");
    ui.AnswerFile(win::FileDialogResult{Write("[Picked]\n"), 1});
    EXPECT_EQ(print_->ReadConfig(u"", &read), com::S_OK);
    EXPECT_TRUE(read);
    EXPECT_EQ(Blocks(), std::vector<std::string>{"Picked:"});
}

// The error number sits in the low part of the result code: 1006 is 0x3EE, hence 0x800403EE.
TEST(ComponentErrorTest, TextsByNumberAndLanguage) {
    const Language previous = SetLanguage(Language::French);
    EXPECT_EQ(RaiseComponentError(1006), com::MakeHResult(0x800403EE));
    EXPECT_EQ(com::TakeErrorInfo()->description, u"Cartouche non trouvé");
    SetLanguage(Language::English);
    RaiseComponentError(1005);
    // The space at the end belongs to the message text.
    EXPECT_EQ(com::TakeErrorInfo()->description, u"Property existed ");
    RaiseComponentError(1234, u"more");
    // A number without a text of its own is named in the message, and the extra detail follows it.
    EXPECT_EQ(com::TakeErrorInfo()->description, u"Unknown error 1234 more");
    SetLanguage(previous);
}

} // namespace
} // namespace vesk::tools
