/*
 * Checks the profile functions that read and write INI files, from parsing rules and buffer limits
 * to encodings and failing writes. Each test works on net.ini in a directory of its own: Write
 * puts raw bytes there, the profile functions act on it through the name in file, and Read fetches
 * the raw bytes for an exact comparison. Comparing bytes rather than values shows that a write
 * leaves the other lines, their order and the encoding alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "faulty_disk.h"
#include "fifo.h"
#include "platform/text/utf.h"
#include "platform/win/ini_file.h"

namespace vesk::win {
namespace {

// Gives each test an empty directory named after the test, so that tests do not see each other's
// files, and removes it at the end.
class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("vesk_ini_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was broken off may have left files here, and the last test counts the
        // directory's entries.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir / "net.ini";
        file = text::FromUtf8(path.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Binary mode keeps line ends and encoding marks as given. The temporary stream closes at the
    // end of the statement, so the bytes are on file before the next call reads them.
    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string Read() {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir, path;
    std::u16string file;
};

// Each odd line stands for one reading rule: a key before any section, blanks around name and
// value, quotes that protect blanks, a line without an equals sign, an empty name, a number with a
// tail, a header without its closing bracket and a repeated section.
const char kSample[] = "; session\r\n"
                       "stray=before any section\r\n"
                       "[SCHEMATIC_WORKSPACE]\r\n"
                       "  WORKSPACE_FILE =  plant.mdb  \r\n"
                       "CONNECTION_NAME=\"  quoted  \"\r\n"
                       "odd line without equals\r\n"
                       "=no name\r\n"
                       "EMPTY=\r\n"
                       "Count=42abc\r\n"
                       "Neg=-7\r\n"
                       "[Files\r\n"
                       "File1=a.ini\r\n"
                       "[schematic_workspace]\r\n"
                       "LATER=ignored, only the first section counts\r\n";

TEST_F(IniFileTest, ReadingFollowsProfileRules) {
    Write(kSample);
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* def;
        std::u16string expected;
    };
    // A key that is present but empty gives the empty string, not the default. A default loses its
    // trailing blanks, so "dflt  " comes back as "dflt", and a null default counts as empty. The
    // unclosed "[Files" still opens the section Files.
    const Case cases[] = {
        {u"SCHEMATIC_WORKSPACE", u"WORKSPACE_FILE", u"", u"plant.mdb"},
        {u"schematic_workspace", u"workspace_file", u"", u"plant.mdb"},
        {u"SCHEMATIC_WORKSPACE", u"CONNECTION_NAME", u"", u"  quoted  "},
        {u"SCHEMATIC_WORKSPACE", u"EMPTY", u"dflt", u""},
        {u"SCHEMATIC_WORKSPACE", u"missing", u"dflt  ", u"dflt"},
        {u"SCHEMATIC_WORKSPACE", u"missing", nullptr, u""},
        {u"SCHEMATIC_WORKSPACE", u"odd line without equals", u"d", u"d"},
        {u"SCHEMATIC_WORKSPACE", u"LATER", u"d", u"d"},
        {u"Files", u"File1", u"", u"a.ini"},
        {u"NoSection", u"stray", u"d", u"d"},
    };
    for (const Case& c : cases) {
        char16_t buf[255];
        // The result n counts characters without the terminator, which is why buf[n] must be the
        // null.
        const std::uint32_t n = GetPrivateProfileString(c.section, c.key, c.def, buf, 255, file);
        EXPECT_EQ(std::u16string(buf, n), c.expected) << text::ToUtf8(c.key);
        EXPECT_EQ(buf[n], u'\0');
    }
    // Digits are read up to the first other character, so "42abc" gives 42. A value without
    // leading digits gives 0, and the default 5 is used only when the key is missing.
    EXPECT_EQ(GetPrivateProfileInt(u"SCHEMATIC_WORKSPACE", u"Count", 5, file), 42);
    EXPECT_EQ(GetPrivateProfileInt(u"SCHEMATIC_WORKSPACE", u"Neg", 5, file), -7);
    EXPECT_EQ(GetPrivateProfileInt(u"SCHEMATIC_WORKSPACE", u"WORKSPACE_FILE", 5, file), 0);
    EXPECT_EQ(GetPrivateProfileInt(u"SCHEMATIC_WORKSPACE", u"nokey", 5, file), 5);
}

TEST_F(IniFileTest, LongValuesAndListsAreCutToTheBuffer) {
    const std::string longValue(300, 'x');
    Write("[S]\nk=" + longValue + "\nalpha=1\nbeta=2\n");
    char16_t buf[255];
    // Of the 300 characters 254 fit, because the last of the 255 places holds the terminator. A
    // buffer of 1 has room for the terminator alone, and with size 0 the result is 0 as well.
    EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"", buf, 255, file), 254u);
    EXPECT_EQ(std::u16string(buf), std::u16string(254, u'x'));
    EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"", buf, 1, file), 0u);
    EXPECT_EQ(buf[0], u'\0');
    EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"", buf, 0, file), 0u);

    char16_t list[32];
    // A null key asks for the names of all keys in the section, each ended by a null, with one
    // more null after the last. The result leaves out that final null: 2 + 6 + 5 = 13 here, so n +
    // 1 covers the whole list.
    const std::uint32_t n = GetPrivateProfileString(u"S", nullptr, u"", list, 32, file);
    EXPECT_EQ(std::u16string(list, n + 1), std::u16string(u"k\0alpha\0beta\0\0", 14));
    // A list that is cut still ends with two nulls, so 6 places hold 4 characters of it and the
    // last name is shortened to "al".
    EXPECT_EQ(GetPrivateProfileString(u"S", nullptr, u"", list, 6, file), 4u);
    EXPECT_EQ(std::u16string(list, 6), std::u16string(u"k\0al\0\0", 6));
    // A null section lists the section names in the same form.
    EXPECT_EQ(GetPrivateProfileString(nullptr, nullptr, u"", list, 32, file), 2u);
    EXPECT_EQ(std::u16string(list, 3), std::u16string(u"S\0\0", 3));
}

TEST_F(IniFileTest, MissingOrEmptyFileNamesGiveTheDefault) {
    char16_t buf[16];
    EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"d", buf, 16, u""), 1u);
    EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"d", buf, 16,
                                      text::FromUtf8((dir / "none.ini").string())),
              1u);
    EXPECT_EQ(std::u16string(buf), u"d");
}

TEST_F(IniFileTest, WritingChangesOnlyWhatItNamesAndKeepsOtherLines) {
    Write("; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    EXPECT_TRUE(WritePrivateProfileString(u"a", u"X", u"10", file));
    EXPECT_TRUE(WritePrivateProfileString(u"A", u"z", u"3", file));
    EXPECT_TRUE(WritePrivateProfileString(u"C", u"w", u"4", file));
    EXPECT_TRUE(WritePrivateProfileString(u"B", u"y", nullptr, file));
    // The new value goes into the existing line, which keeps its own spelling "x". The new key z
    // lands after the last key of its section and before the blank line, the unknown section C is
    // added at the end, and a null value removes the line of y but leaves the header of B.
    EXPECT_EQ(Read(), "; keep me\n[A]\nx=10\nz=3\n\n[B]\n[C]\nw=4\n");
    // A null key removes the whole section, header included.
    EXPECT_TRUE(WritePrivateProfileString(u"B", nullptr, nullptr, file));
    EXPECT_EQ(Read(), "; keep me\n[A]\nx=10\nz=3\n\n[C]\nw=4\n");
    EXPECT_EQ(GetPrivateProfileString(u"A", u"x", u"", file), u"10");
}

TEST_F(IniFileTest, WritesThatCouldNotBeReadBackAreRefused) {
    Write("[A]\nx=1\n");
    // A line break in the value would start lines of its own, a bracket would end the section name
    // early and an equals sign would split the key. Such text would read back as something else,
    // so the call fails and the file stays as it was.
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"x", u"1\n[Evil]\nk=v", file));
    EXPECT_FALSE(WritePrivateProfileString(u"A]x", u"k", u"v", file));
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"k=v", u"v", file));
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"", u"v", file));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, u"k", u"v", file));
    EXPECT_EQ(Read(), "[A]\nx=1\n");
    // Missing directories are not created for the file.
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"k", u"v",
                                           text::FromUtf8((dir / "no/such/dir.ini").string())));
}

TEST_F(IniFileTest, Utf16FilesAreReadAndStayUtf16) {
    // The two bytes are the little-endian UTF-16 mark, and each ASCII character below is followed
    // by its zero high byte.
    std::string bytes = "\xFF\xFE";
    for (char c : std::string("[S]\r\nk=v\r\n")) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    Write(bytes);
    EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"", file), u"v");
    EXPECT_TRUE(WritePrivateProfileString(u"S", u"k", u"w", file));
    const std::string after = Read();
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"", file), u"w");
}

// 8-bit files are UTF-8 when valid, else Windows-1252, and a write keeps the file as it was
// written: its UTF-8 mark (even a second one, which is text of the first line) and its code page
// while the new value fits it.
TEST_F(IniFileTest, EightBitFilesKeepTheirEncoding) {
    const struct {
        std::string before;
        const char16_t* value; // written as [S] new
        std::string after;
    } cases[] = {
        {"\xEF\xBB\xBF[S]\nk=\xC3\xBC\n", u"v", "\xEF\xBB\xBF[S]\nk=\xC3\xBC\nnew=v\n"},
        {"[S]\nk=\xC3\xBC\n", u"v", "[S]\nk=\xC3\xBC\nnew=v\n"},
        {"[S]\nk=\xFC\n", u"\u00E9", "[S]\nk=\xFC\nnew=\xE9\n"},
        {"[S]\nk=\xFC\n", u"\u4E2D", "[S]\nk=\xC3\xBC\nnew=\xE4\xB8\xAD\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=a\n[S]\nk=b\n", u"v",
         "\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=a\n[S]\nk=b\nnew=v\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Write(c.before);
        const std::u16string k = GetPrivateProfileString(u"S", u"k", u"", file);
        ASSERT_TRUE(WritePrivateProfileString(u"S", u"new", c.value, file));
        EXPECT_EQ(Read(), c.after);
        EXPECT_EQ(GetPrivateProfileString(u"S", u"new", u"", file), c.value);
        // The old value must read the same even where its bytes were converted.
        EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"", file), k);
    }
    Write("[S]\nk=Schl\xFCssel\n");
    EXPECT_EQ(GetPrivateProfileString(u"S", u"k", u"", file), u"Schl\u00FCssel");
}

// A named file that is no regular file is neither read (a FIFO would block, a device never
// end) nor replaced by a write.
TEST_F(IniFileTest, OnlyRegularFilesAreReadOrReplaced) {
    const std::filesystem::path fifo = dir / "pipe.ini";
    ASSERT_TRUE(vesk::testing::MakeFifo(fifo));
    std::filesystem::create_directories(dir / "folder.ini");
    for (const std::filesystem::path& p :
         {fifo, dir / "folder.ini", std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(p.string());
        const std::u16string name = text::FromUtf8(p.string());
        std::u16string value;
        // Starts as true, and value as empty, so the checks below fail if the calls never ran.
        bool written = true;
        EXPECT_TRUE(vesk::testing::ReturnsPromptly(fifo, [&] {
            value = GetPrivateProfileString(u"Files", u"File1", u"none", name);
            written = WritePrivateProfileString(u"Files", u"File1", u"a.ini", name);
        }));
        EXPECT_EQ(value, u"none");
        EXPECT_FALSE(written);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
}

// The disk fills while the file is written: the write reports failure and the old file stays.
TEST_F(IniFileTest, AFailedWriteKeepsTheOldFile) {
    Write(kSample);
    bool written;
    {
        // The block ends the disk fault before the checks read the file and list the directory.
        const vesk::testing::FaultyDisk full(0);
        written = WritePrivateProfileString(u"Files", u"File2", u"b.ini", file);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(Read(), kSample);
    // The one entry is net.ini itself, so the failed write left no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace vesk::win
