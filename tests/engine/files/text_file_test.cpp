#include "files/text/text_file.h"

#include "platform/file/read_file.h"

#include "fifo.h"
#include "log_text.h"
#include "temp_folder.h"

#include <algorithm>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

using namespace vesk;
namespace fs = std::filesystem;
using vesk::testing::kMark;
using vesk::testing::Le;

class TextFileTest : public vesk::testing::TempFolder {
  protected:
    long Entries() const {
        return std::distance(fs::directory_iterator(root), fs::directory_iterator());
    }
    std::u16string ReadAllUnits(const std::string& relative, std::size_t chunk = kTextReadChunk) {
        return AllUnits(ReadTextFile(Path(relative), file::kNoSizeLimit, chunk));
    }
    // The same bytes read from memory.
    std::u16string MemoryUnits(const std::string& relative) {
        const std::string bytes = Get(relative);
        return AllUnits(ReadTextBytes(bytes));
    }
    static std::u16string AllUnits(TextFile* f) {
        EXPECT_NE(f, nullptr);
        if (f == nullptr) return u"<none>";
        std::u16string units;
        for (int u = ReadUnit(*f); u != kEndOfText; u = ReadUnit(*f)) {
            units.push_back(static_cast<char16_t>(u));
        }
        CloseTextFile(f);
        return units;
    }
};

TEST_F(TextFileTest, WritesUtf16WithMarkAndBareLineFeeds) {
    Put("a.CTX", "the file of yesterday");
    TextFile* f = OpenTextFile(Path("a.CTX"), kTextFileWrite);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteText(*f, u"FKeyType\tF_NAME\n\n"));
    EXPECT_TRUE(WriteLine(*f, u"\u00e9\U0001F600"));
    EXPECT_TRUE(WriteFormatted(*f, u"%s %d %.2f\n", u"n", 3, 1.5));
    // A saved file replaces the old one whole when it is closed, never before.
    EXPECT_EQ(Get("a.CTX"), "the file of yesterday");
    EXPECT_TRUE(CloseTextFile(f));
    EXPECT_EQ(Get("a.CTX"), kMark + Le("FKeyType\tF_NAME\n\n") +
                                std::string("\xE9\x00\x3D\xD8\x00\xDE\x0A\x00", 8) +
                                Le("n 3 1.50\n"));
    EXPECT_EQ(Entries(), 1);
}

TEST_F(TextFileTest, ADiscardedSaveLeavesTheOldFile) {
    Put("a.CTX", "the file of yesterday");
    TextFile* f = OpenTextFile(Path("a.CTX"), kTextFileWrite);
    ASSERT_NE(f, nullptr);
    WriteLine(*f, u"half a file");
    DiscardTextFile(f);
    DiscardTextFile(nullptr);
    EXPECT_EQ(Get("a.CTX"), "the file of yesterday");
    EXPECT_EQ(Entries(), 1);
}

// A log takes each finished line at once; until it closes, the file runs on in zero bytes.
TEST_F(TextFileTest, LogLinesAreInTheFileAtOnce) {
    Put("vesk.log", "the log of yesterday");
    TextFile* f = OpenLogFile(Path("vesk.log"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteLine(*f, u"FOpenVesk"));
    EXPECT_TRUE(WriteText(*f, u"FCloseV"));
    EXPECT_EQ(vesk::testing::WithoutZeroTail(Get("vesk.log")), kMark + Le("FOpenVesk\n"));
    EXPECT_TRUE(WriteText(*f, u"esk\n"));
    EXPECT_EQ(vesk::testing::WithoutZeroTail(Get("vesk.log")),
              kMark + Le("FOpenVesk\nFCloseVesk\n"));
    EXPECT_TRUE(CloseTextFile(f));
    EXPECT_EQ(Get("vesk.log"), kMark + Le("FOpenVesk\nFCloseVesk\n"));
    EXPECT_EQ(OpenLogFile(u"stdout"), nullptr);
    EXPECT_EQ(OpenLogFile(Root()), nullptr);
}

// A log whose file another program cuts while it is written (a second engine opening it anew,
// a shell's "> vesk.log") goes on writing its lines after where it stood, and the process lives.
TEST_F(TextFileTest, ALogCutUnderItsWriterGoesOn) {
    TextFile* f = OpenLogFile(Path("vesk.log"));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(WriteLine(*f, u"a"));
    fs::resize_file(root / "vesk.log", 0);
    EXPECT_TRUE(WriteLine(*f, u"b"));
    EXPECT_TRUE(WriteLine(*f, u"c"));
    EXPECT_TRUE(CloseTextFile(f));
    EXPECT_EQ(Get("vesk.log"), std::string(6, '\0') + Le("b\nc\n"));
}

// A log file another log holds is left to it: the second writes a name of its own beside it,
// and the name is free again once the first closes.
TEST_F(TextFileTest, ALogHeldByAnotherTakesANameOfItsOwn) {
    fs::create_directories(root / "logs");
    for (const auto& [file, ownFile] :
         {std::pair<std::string, std::string>{"vesk.log", "vesk-2.log"},
          {"logs/calls", "logs/calls-2"}}) {
        const std::u16string name = Path(file);
        const std::u16string own = Path(ownFile);
        LogOpening first, second, third;
        TextFile* a = OpenLogFile(name, &first);
        TextFile* b = OpenLogFile(name, &second);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(first.name, name);
        EXPECT_EQ(second.name, own);
        EXPECT_TRUE(WriteLine(*a, u"a"));
        EXPECT_TRUE(WriteLine(*b, u"b"));
        EXPECT_TRUE(CloseTextFile(b));
        EXPECT_TRUE(CloseTextFile(a));
        EXPECT_EQ(Get(file), kMark + Le("a\n"));
        EXPECT_EQ(Get(ownFile), kMark + Le("b\n"));
        TextFile* c = OpenLogFile(name, &third);
        EXPECT_EQ(third.name, name);
        EXPECT_TRUE(CloseTextFile(c));
    }
}

// A log is written to a regular file or a character device only: a FIFO, with a reader or
// without, is refused at once, since it would block the open or every write once full.
TEST_F(TextFileTest, ALogThatIsAFifoIsRefused) {
    ASSERT_TRUE(vesk::testing::MakeFifo(root / "pipe.log"));
    for (const bool withReader : {false, true}) {
        const int reader =
            withReader ? ::open((root / "pipe.log").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                       : -1;
        LogOpening opening;
        TextFile* f = reinterpret_cast<TextFile*>(1);
        EXPECT_TRUE(vesk::testing::ReturnsPromptly(
            root / "pipe.log", [&] { f = OpenLogFile(Path("pipe.log"), &opening); }));
        EXPECT_EQ(f, nullptr);
        EXPECT_TRUE(opening.notAFile);
        if (reader >= 0) ::close(reader);
    }
    LogOpening opening;
    TextFile* f = OpenLogFile(u"/dev/null", &opening);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(opening.notAFile);
    EXPECT_EQ(opening.name, u"/dev/null");
    EXPECT_TRUE(WriteLine(*f, u"FOpenVesk"));
    EXPECT_TRUE(CloseTextFile(f));
}

// A named file is read only when it is a regular file: a device would never end and a FIFO
// without writer would block the open.
TEST_F(TextFileTest, OnlyRegularFilesAreRead) {
    ASSERT_TRUE(vesk::testing::MakeFifo(root / "pipe.CTX"));
    for (const std::u16string& name : {Path("pipe.CTX"), Root(), std::u16string(u"/dev/zero")}) {
        TextFile* f = reinterpret_cast<TextFile*>(1);
        EXPECT_TRUE(vesk::testing::ReturnsPromptly(root / "pipe.CTX",
                                                   [&] { f = OpenTextFile(name, kTextFileRead); }));
        EXPECT_EQ(f, nullptr);
    }
    Put("ten", "0123456789");
    TextFile* f = ReadTextFile(Path("ten"), 10);
    EXPECT_NE(f, nullptr);
    CloseTextFile(f);
    EXPECT_EQ(ReadTextFile(Path("ten"), 9), nullptr);
}

TEST_F(TextFileTest, WriteTruncatesAppendAddsWithoutMark) {
    Put("old.LEG", "old content that is longer");
    TextFile* f = OpenTextFile(Path("old.LEG"), kTextFileWrite);
    ASSERT_NE(f, nullptr);
    WriteLine(*f, u"a");
    CloseTextFile(f);
    f = OpenTextFile(Path("old.LEG"), kTextFileAppend);
    ASSERT_NE(f, nullptr);
    WriteLine(*f, u"b");
    CloseTextFile(f);
    EXPECT_EQ(Get("old.LEG"), kMark + Le("a\nb\n"));

    f = OpenTextFile(Path("new.log"), kTextFileAppend);
    ASSERT_NE(f, nullptr);
    WriteLine(*f, u"c");
    CloseTextFile(f);
    EXPECT_EQ(Get("new.log"), Le("c\n"));
}

TEST_F(TextFileTest, ReadsEveryEncoding) {
    struct {
        std::string bytes;
        std::u16string units;
    } cases[] = {
        {kMark + Le("a\r\nb\n"), u"a\r\nb\n"}, // UTF-16: units as they are
        {kMark + std::string("\x3D\xD8\x00\xDE", 4), u"\U0001F600"},
        {kMark, u""},
        {"FVERSION 610\r\nx\r\n", u"FVERSION 610\nx\n"},       // 8-bit, CR LF folded
        {"a\rb\r\r\n", u"a\rb\r\n"},                           // a lone CR stays
        {"caf\xC3\xA9\r\n", u"caf\u00e9\n"},                   // valid UTF-8
        {"\xEF\xBB\xBFx\r\n", u"x\n"},                         // UTF-8 with its mark
        {"caf\xE9 \x80\x81\r\n", u"caf\u00e9 \u20AC\u0081\n"}, // Windows-1252
        {"", u""},
        {"\xFF", u"\u00FF"},                                               // one byte: no mark
        {"\xFE\xFF" + Le("ab"), std::u16string(u"\u00FE\u00FFa\0b\0", 6)}, // big-endian mark
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = std::string(1, 'f').append(std::to_string(n++));
        Put(name, c.bytes);
        // A read of a few bytes cuts every character and every CR LF somewhere.
        for (std::size_t chunk : {kTextReadChunk, std::size_t{1}, std::size_t{2}, std::size_t{3}})
            EXPECT_EQ(ReadAllUnits(name, chunk), c.units) << name << " by " << chunk;
        EXPECT_EQ(MemoryUnits(name), c.units) << name << " from memory";
    }
}

// A small file is read at once by its size; one that holds more than its size says (as the
// system's own files do) is still read to its end.
TEST_F(TextFileTest, AFileLongerThanItsSizeIsReadToItsEnd) {
    const std::u16string status = AllUnits(OpenTextFile(u"/proc/self/status", kTextFileRead));
    EXPECT_TRUE(status.starts_with(u"Name:")) << text::ToUtf8(status);
    EXPECT_NE(status.find(u"\nPid:"), std::u16string::npos);
}

TEST_F(TextFileTest, InvalidUtf16BecomesReplacement) {
    // High surrogate alone, low surrogate alone, then an odd last byte.
    Put("bad", kMark + std::string("\x00\xD8"
                                   "a\x00"
                                   "\x00\xDC"
                                   "b\x00"
                                   "c",
                                   9));
    Put("end", kMark + std::string("\x3D\xD8", 2)); // pair cut at the end
    for (std::size_t chunk : {kTextReadChunk, std::size_t{1}, std::size_t{3}}) {
        EXPECT_EQ(ReadAllUnits("bad", chunk), u"\uFFFDa\uFFFDb\uFFFD") << chunk;
        EXPECT_EQ(ReadAllUnits("end", chunk), u"\uFFFD") << chunk;
    }
    EXPECT_EQ(MemoryUnits("bad"), u"\uFFFDa\uFFFDb\uFFFD");
    EXPECT_EQ(MemoryUnits("end"), u"\uFFFD");
}

TEST_F(TextFileTest, Utf16ReadAlikeByEveryChunkSize) {
    // Pairs, lone surrogates and an odd last byte, the buffer cutting them at every byte.
    const char16_t units[] = {u'a', 0xD83D, 0xDE00, u'b',   0xD800,
                              u'c', 0xDC00, 0xD83D, 0xDE01, 0xDBFF};
    std::string bytes = kMark;
    for (char16_t u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    Put("pairs", bytes + "z");
    Put("even", bytes);
    const std::u16string pairs = u"a\U0001F600b\uFFFDc\uFFFD\U0001F601\uFFFD";
    for (std::size_t chunk = 1; chunk <= bytes.size() + 1; ++chunk) {
        EXPECT_EQ(ReadAllUnits("pairs", chunk), pairs + u"\uFFFD") << chunk;
        EXPECT_EQ(ReadAllUnits("even", chunk), pairs) << chunk;
    }
}

TEST_F(TextFileTest, LinesAndGivingUnitsBack) {
    Put("lines", kMark + Le("one\n\nthree"));
    TextFile* f = OpenTextFile(Path("lines"), kTextFileRead);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ReadUnit(*f), u'o');
    EXPECT_EQ(ReadUnit(*f), u'n');
    UnreadUnit(*f, u'n');
    UnreadUnit(*f, u'o');
    std::u16string line;
    ASSERT_TRUE(ReadLine(*f, line));
    EXPECT_EQ(line, u"one");
    ASSERT_TRUE(ReadLine(*f, line));
    EXPECT_EQ(line, u"");
    ASSERT_TRUE(ReadLine(*f, line));
    EXPECT_EQ(line, u"three");
    EXPECT_FALSE(ReadLine(*f, line));
    EXPECT_EQ(ReadUnit(*f), kEndOfText);
    UnreadUnit(*f, kEndOfText); // ignored
    UnreadUnit(*f, u'\n');      // a scanner gives the line feed back at the end
    EXPECT_EQ(ReadUnit(*f), u'\n');
    EXPECT_EQ(ReadUnit(*f), kEndOfText);
    EXPECT_FALSE(WriteText(*f, u"x")); // not open for writing
    CloseTextFile(f);
}

TEST_F(TextFileTest, GivingBackAcrossBuffers) {
    // Units given back come again in order wherever the buffer was cut, also when a refill
    // came between reading them and giving them back, and also units that were never read.
    std::string ascii;
    for (int i = 0; i < 40; ++i)
        ascii.push_back(static_cast<char>('a' + i % 26));
    Put("g", kMark + Le(ascii));
    const std::u16string all = text::FromUtf8(ascii);
    for (std::size_t chunk : {std::size_t{2}, std::size_t{5}, std::size_t{8}, kTextReadChunk}) {
        for (std::size_t back = 1; back <= 7; ++back) {
            TextFile* f = ReadTextFile(Path("g"), file::kNoSizeLimit, chunk);
            ASSERT_NE(f, nullptr);
            std::u16string seen;
            std::u16string read;
            for (int u = ReadUnit(*f); u != kEndOfText; u = ReadUnit(*f)) {
                seen.push_back(static_cast<char16_t>(u));
                read.push_back(static_cast<char16_t>(u));
                if (read.size() == back) {
                    // Everything read since the last give-back goes back, then a stranger.
                    for (auto it = read.rbegin(); it != read.rend(); ++it)
                        UnreadUnit(*f, *it);
                    UnreadUnit(*f, u'#');
                    EXPECT_EQ(ReadUnit(*f), u'#');
                    for (char16_t again : read)
                        EXPECT_EQ(ReadUnit(*f), again) << chunk << " " << back;
                    read.clear();
                }
            }
            EXPECT_EQ(seen, all) << chunk << " " << back;
            CloseTextFile(f);
        }
    }
}

TEST_F(TextFileTest, OpensNothingWhenItShouldNot) {
    const auto cwd = fs::current_path();
    fs::current_path(root);
    for (int mode : {0, 1, 2})
        EXPECT_EQ(OpenTextFile(u"stdout", mode), nullptr) << mode;
    for (int mode : {-1, 3, 99})
        EXPECT_EQ(OpenTextFile(u"x.txt", mode), nullptr) << mode;
    EXPECT_EQ(OpenTextFile(u"", kTextFileWrite), nullptr);
    fs::current_path(cwd);
    EXPECT_FALSE(Exists("stdout"));
    EXPECT_FALSE(Exists("x.txt"));

    EXPECT_EQ(OpenTextFile(Path("missing.CTX"), kTextFileRead), nullptr);
    EXPECT_EQ(OpenTextFile(Path("no/such/folder.CTX"), kTextFileWrite), nullptr);
    for (int mode : {0, 1, 2})
        EXPECT_EQ(OpenTextFile(Root(), mode), nullptr) << mode; // a folder
    EXPECT_TRUE(CloseTextFile(nullptr));
}

TEST_F(TextFileTest, OwningHandleCloses) {
    {
        TextFilePtr f(OpenTextFile(Path("journal.log"), kTextFileWrite));
        ASSERT_TRUE(f);
        WriteLine(*f, u"FOpenVesk");
    }
    EXPECT_EQ(Get("journal.log"), kMark + Le("FOpenVesk\n"));
}

} // namespace
