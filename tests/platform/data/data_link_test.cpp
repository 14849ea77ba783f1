// Data-link files: read in their encodings, written aside, never holding a password.
#include "platform/data/data_link.h"
#include "platform/file/read_file.h"
#include "platform/file/safe_save.h"
#include "temp_dir.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace vesk::data {
namespace {

namespace fs = std::filesystem;

class DataLinkFiles : public ::testing::Test {
  protected:
    void SetUp() override { root = vesk::testing::MakeTempDir("vesk_link"); }
    void TearDown() override { fs::remove_all(root); }
    void Write(const char* name, std::string_view bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    fs::path root;
};

std::string Utf16(std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

TEST_F(DataLinkFiles, WrittenFilesReadBack) {
    const std::string pg = "postgresql://vesk@db.example/network?connect_timeout=5";
    ASSERT_TRUE(WriteDataLink(root / "net.udl", pg));
    EXPECT_EQ(ReadDataLink(root / "net.udl"), pg);
    std::string bytes;
    ASSERT_EQ(file::ReadRegularFile(root / "net.udl", bytes), file::ReadStatus::Ok);
    EXPECT_TRUE(bytes.starts_with(Utf16("[oledb]\r\n; Everything after this line")));

    ASSERT_TRUE(WriteDataLink(root / "local.udl", "sqlite:/data/net.db"));
    EXPECT_EQ(ReadDataLink(root / "local.udl"), "sqlite:/data/net.db");
}

TEST_F(DataLinkFiles, ContentsInEachForm) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {Utf16("[oledb]\r\n; comment\r\nsqlite:a.db\r\n"), "sqlite:a.db"},
        {"\xEF\xBB\xBF[OLEDB]\n\n  postgres://h/d  \n", "postgres://h/d"},
        {"sqlite:x.db", "sqlite:x.db"},
        {std::string("\xFE\xFF\0s\0q\0l\0i\0t\0e\0:\0b", 18), "sqlite:b"},
        {"[oledb]\n; only a comment\n", std::nullopt},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb", std::nullopt},
        {"sqlite:", std::nullopt},
        {"sqlite:a\x01"
         "b",
         std::nullopt},
        {"\xC3\x28 not UTF-8", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(ParseDataLink(bytes), expected) << bytes;
}

TEST_F(DataLinkFiles, RelativeDatabasePathsAreTheLinkFilesFolder) {
    Write("rel.udl", "[oledb]\nsqlite:sub/../net.db\n");
    EXPECT_EQ(ReadDataLink(root / "rel.udl"), "sqlite:" + (root / "net.db").string());
    EXPECT_EQ(ReadDataLink(root / "missing.udl"), std::nullopt);
    EXPECT_EQ(ReadDataLink(root), std::nullopt);
}

// libpq's own reading decides what a password is: every form it takes is removed, and a text
// whose password cannot be cut out without changing the rest is neither written nor shown.
TEST_F(DataLinkFiles, PasswordsAreNeverWritten) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"postgresql://u:secret@h/d", "postgresql://u@h/d"},
        {"postgresql://u:secret@h/d?password=secret&sslmode=require",
         "postgresql://u@h/d?sslmode=require"},
        {"postgres:///d?host=/tmp/s&password=x&user=u", "postgres:///d?host=/tmp/s&user=u"},
        {"postgresql:///db?pass%77ord=secret", "postgresql:///db"},
        {"postgresql:///db?sslmode=require&%70assword=secret", "postgresql:///db?sslmode=require"},
        {"postgresql://h/d?sslpassword=secret", "postgresql://h/d"},
        {"dbname=x\tpassword=secret", "dbname='x'"},
        {"host=h\npassword=secret user='o\\'k'", "host='h' user='o\\'k'"},
        {"postgresql://h/d#frag", "postgresql://h/d#frag"},
        {"postgresql://u@h/d?password=", "postgresql://u@h/d"},
        {"sqlite:/a:b@c", "sqlite:/a:b@c"},
        // Unknown to libpq (its keys are case-sensitive), so it says nothing about a password.
        {"postgres:///d?host=/tmp/s&PASSWORD=secret&user=u", std::nullopt},
        {"postgresql://u:secret@h/d?password=secret&bogus=1", std::nullopt},
        // libpq reads the host as "RET@h": cut at the last "@" the rest would change.
        {"postgresql://u:SEC@secret@h/d", std::nullopt},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WithoutPassword(in), out) << in;

    for (const char* in : {"postgresql://u:secret@h/d", "postgresql:///db?pass%77ord=secret"}) {
        ASSERT_TRUE(WriteDataLink(root / "p.udl", in)) << in;
        std::string bytes;
        file::ReadRegularFile(root / "p.udl", bytes);
        EXPECT_EQ(bytes.find(Utf16("secret").substr(2)), std::string::npos) << in;
    }
    fs::remove(root / "p.udl");
    errno = 0;
    EXPECT_FALSE(WriteDataLink(root / "p.udl", "postgresql://u:SEC@secret@h/d"));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(fs::exists(root / "p.udl"));
}

// Every form in which libpq takes a password is seen, and only those.
TEST(ConnectionPassword, NamesPasswordAsLibpqReadsIt) {
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"dbname=water password=secret", true},
        {"dbname=water\tpassword=secret", true},
        {"dbname=water\npassword=secret", true},
        {"dbname=water password = secret", true},
        {"postgresql://vesk:secret@localhost/water", true},
        {"postgresql:///water?sslmode=disable&password=secret", true},
        {"postgresql:///water?pass%77ord=secret", true},
        {"postgresql:///water?sslpassword=secret", true},
        {"dbname=water", false},
        {"host=/tmp user=vesk dbname=water", false},
        {"dbname=water password=''", false},
        {"dbname=water_password=x", false},
        {"postgresql://vesk@localhost/water?connect_timeout=5", false},
        {"dbname=water bogus=secret", std::nullopt},
        {"sqlite:/x.db", std::nullopt},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(NamesPassword(in), expected) << in;
}

TEST_F(DataLinkFiles, AFailedWriteKeepsTheOldFile) {
    ASSERT_TRUE(WriteDataLink(root / "keep.udl", "sqlite:/old.db"));
    file::FileOps failing = file::SystemFileOps();
    failing.rename = [](const char*, const char*) { return -1; };
    file::SetFileOpsForTesting(&failing);
    const bool wrote = WriteDataLink(root / "keep.udl", "sqlite:/new.db");
    file::SetFileOpsForTesting(nullptr);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(ReadDataLink(root / "keep.udl"), "sqlite:/old.db");
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    EXPECT_FALSE(WriteDataLink(root / "no" / "such" / "folder.udl", "sqlite:/x.db"));
}

} // namespace
} // namespace vesk::data
