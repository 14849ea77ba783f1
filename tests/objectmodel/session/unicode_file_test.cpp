/*
 * Writes and reads real files in the fixture's folder and compares both decoded lines and raw
 * bytes. Written text is UTF-16 with a byte order mark and reaches its final name through Close;
 * reading picks the decoding by that mark. Opening reports failure in two ways: Open fills a
 * FileError, the constructor throws a FileException.
 */
#include "folder_test.h"
#include "session/unicode_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;

class UnicodeFileTest : public testing::FolderTest {
  protected:
    std::vector<std::u16string> Lines(const char* leaf) const {
        UnicodeFile file(Name(leaf), UnicodeFile::Mode::Read);
        std::vector<std::u16string> lines;
        for (std::u16string line; file.ReadString(line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(UnicodeFileTest, WritesUtf16WithTheMarkAndReadsItBack) {
    UnicodeFile file(Name("a.mdl"), UnicodeFile::Mode::Write);
    file.WriteString(u"A\u00e9\n");
    file.WriteString(u"\U0001F600 b\n\nlast");
    ASSERT_TRUE(file.Close());
    // The explicit length of 28 is needed because the bytes contain zeros: 2 for the mark, 6 for
    // the first string and 20 for the second.
    EXPECT_EQ(Bytes("a.mdl"), std::string("\xFF\xFE"
                                          "A\0\xE9\0\n\0"
                                          "\x3D\xD8\x00\xDE \0b\0\n\0\n\0l\0a\0s\0t\0",
                                          28));
    EXPECT_EQ(Lines("a.mdl"),
              (std::vector<std::u16string>{u"A\u00e9", u"\U0001F600 b", u"", u"last"}));
}

TEST_F(UnicodeFileTest, ReadsFilesWithoutTheMarkAsEightBitText) {
    // Without the mark FF FE, bytes are read as UTF-8 where they are valid, so C3 A9 gives U+00E9;
    // a lone E9 gives the same character by its byte value. A return is dropped before a newline
    // but kept elsewhere, and a final newline adds no empty line.
    const struct {
        const char* bytes;
        std::size_t size;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"", 0, {}},
        {"x", 1, {u"x"}},
        {"\xFF", 1, {u"\u00ff"}},
        {"a\r\nb\r\n", 6, {u"a", u"b"}},
        {"caf\xC3\xA9\nx\ry", 9, {u"caf\u00e9", u"x\ry"}},
        {"caf\xE9\r\n", 6, {u"caf\u00e9"}},
        {"\xFE\xFF"
         "a",
         3,
         {u"\u00fe\u00ff"
          u"a"}},
    };
    for (const auto& c : cases) {
        WriteBytes("in.ini", std::string_view(c.bytes, c.size));
        EXPECT_EQ(Lines("in.ini"), c.lines) << c.bytes;
    }
}

TEST_F(UnicodeFileTest, KeepsAReturnOfAUtf16LineAndMendsBrokenUnits) {
    // The unpaired surrogate D800 and the single byte left at the end each become U+FFFD.
    WriteBytes("u.mdl", std::string("\xFF\xFE"
                                    "a\0\r\0\n\0\x00\xD8z\0!",
                                    13));
    EXPECT_EQ(Lines("u.mdl"), (std::vector<std::u16string>{u"a\r", u"\ufffdz\ufffd"}));
}

// A missing leaf in an existing folder is FileNotFound, a missing folder on the way is BadPath,
// and a folder in place of a file is AccessDenied.
TEST_F(UnicodeFileTest, AFailedOpenTellsWhy) {
    fs::create_directory(dir_ / "folder");
    const struct {
        const char* leaf;
        UnicodeFile::Mode mode;
        FileCause cause;
    } cases[] = {
        {"missing.ini", UnicodeFile::Mode::Read, FileCause::FileNotFound},
        {"no/such/folder.ini", UnicodeFile::Mode::Read, FileCause::BadPath},
        {"folder", UnicodeFile::Mode::Read, FileCause::AccessDenied},
        {"no/such/folder.ini", UnicodeFile::Mode::Write, FileCause::BadPath},
        {"folder", UnicodeFile::Mode::Write, FileCause::AccessDenied},
    };
    for (const auto& c : cases) {
        UnicodeFile file;
        FileError error;
        EXPECT_FALSE(file.Open(Name(c.leaf), c.mode, error)) << c.leaf;
        EXPECT_EQ(error.cause, c.cause) << c.leaf;
        EXPECT_EQ(error.fileName, Name(c.leaf));
        EXPECT_FALSE(file.IsOpen());
    }
    try {
        UnicodeFile file(Name("missing.ini"), UnicodeFile::Mode::Read);
        FAIL() << "no exception";
    } catch (const FileException& e) {
        EXPECT_EQ(e.Error().cause, FileCause::FileNotFound);
        EXPECT_EQ(e.Error().Message(), Name("missing.ini") + u": file not found");
    }
}

TEST_F(UnicodeFileTest, AFileNotClosedLeavesTheOldOne) {
    WriteBytes("keep.mdl", "old");
    {
        UnicodeFile file(Name("keep.mdl"), UnicodeFile::Mode::Write);
        file.WriteString(u"new\n");
    }
    // The writer was destroyed without Close, so its text is dropped, and the folder listing shows
    // that no temporary file stays behind.
    EXPECT_EQ(Bytes("keep.mdl"), "old");
    EXPECT_EQ(Leaves(), std::vector<std::string>{"keep.mdl"});
}

} // namespace
} // namespace vesk::objectmodel
