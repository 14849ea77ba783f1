// The saved files' text writer: numbers as printf's "%f" and "%d" write them, and every unit
// gathered reaching the file in order, whatever the pieces' sizes against its buffer.
#include "net_support.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "platform/file/safe_save.h"

namespace {

using namespace vesk;
using namespace vesk::testing;

class NetOutTest : public NetFileTest {
  protected:
    // The units of a file the writer wrote, after the mark.
    static std::u16string Units(const std::string& name) {
        const std::string raw = Raw(name);
        std::u16string units;
        for (std::size_t i = 2; i + 1 < raw.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                                  (static_cast<unsigned char>(raw[i + 1]) << 8)));
        return units;
    }
    static std::u16string Ascii(const std::string& s) { return {s.begin(), s.end()}; }
    // Writes pieces of every size round the buffer to "b.RES" and checks they read back.
    static void WriteWithBufferEnds(std::size_t before);
};

TEST_F(NetOutTest, NumbersAreWrittenAsPrintfWritesThemAndTooLongOnesAreMarked) {
    struct Case {
        double value;
        bool bad;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0.0, false},       {-0.0, false},       {1.0, false},    {-1.0, false},
        {0.5, false},       {-2.25, false},      {1e-7, false},   {5e-7, false},
        {0.1234565, false}, {123456.789, false}, {0x1p53, false}, {0x1p53 + 2, false},
        {-0x1p60, false},   {1e20, false},       {1e192, false},  {-1e192, true},
        {1e193, true},      {nan, true},         {inf, true},     {-inf, true},
    };
    for (const Case& c : cases) {
        TextFile* file = OpenTextFile(u"n.RES", kTextFileWrite);
        ASSERT_NE(file, nullptr);
        NetOut out(file, kKeyTypeName);
        out.Real(c.value);
        ASSERT_TRUE(out.Flush());
        ASSERT_TRUE(CloseTextFile(file));
        char expected[400];
        std::snprintf(expected, sizeof expected, "%f", c.value);
        EXPECT_EQ(Units("n.RES"), Ascii(expected)) << expected;
        EXPECT_EQ(out.BadNumber(), c.bad) << expected;
    }
    const long long ints[] = {0, 7, -7, INT_MIN, INT_MAX, LLONG_MIN, LLONG_MAX};
    TextFile* file = OpenTextFile(u"i.RES", kTextFileWrite);
    ASSERT_NE(file, nullptr);
    NetOut out(file, kKeyTypeNumber);
    std::string expected;
    for (long long i : ints) {
        out.Int(i).Text(u" ");
        expected += std::to_string(i) + " ";
    }
    out.Key(u"ignored", -42);
    expected += "-42";
    ASSERT_TRUE(out.Flush());
    ASSERT_TRUE(CloseTextFile(file));
    EXPECT_EQ(Units("i.RES"), Ascii(expected));
    EXPECT_FALSE(out.BadNumber());
}

// The sizes of the writes that reach the system, in order, while one is installed.
class WriteLog {
  public:
    WriteLog() {
        log_ = this;
        ops_ = file::SystemFileOps();
        ops_.write = [](int fd, const void* data, std::size_t size) -> ssize_t {
            log_->sizes.push_back(size);
            return file::SystemFileOps().write(fd, data, size);
        };
        file::SetFileOpsForTesting(&ops_);
    }
    ~WriteLog() {
        file::SetFileOpsForTesting(nullptr);
        log_ = nullptr;
    }
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;

    // Where a write started that was not on a 64 KiB boundary of the file, before the last
    // write; -1 when none.
    long long FirstOffBoundary() const {
        std::size_t at = 0;
        for (std::size_t i = 0; i + 1 < sizes.size(); at += sizes[i++])
            if (at % 65536 != 0) return static_cast<long long>(at);
        return -1;
    }

    std::vector<std::size_t> sizes;

  private:
    static inline WriteLog* log_ = nullptr;
    file::FileOps ops_{};
};

// Pieces of every size, many times round the buffer: short texts and numbers that land across
// its end, texts longer than its slack or than the whole buffer, quoted names with and without a
// double quote. Told what the file holds before the writer's text (the mark, one unit), the
// writer starts every write but the first on a block boundary of the file; told something else,
// it still writes every unit in order.
TEST_F(NetOutTest, EveryUnitReachesTheFileInOrderAcrossTheBuffersEnd) {
    for (const std::size_t before : {std::size_t{1}, std::size_t{5}}) {
        SCOPED_TRACE(before);
        WriteLog writes;
        WriteWithBufferEnds(before);
        if (before == 1) {
            EXPECT_GT(writes.sizes.size(), 8u);
            EXPECT_EQ(writes.FirstOffBoundary(), -1);
        }
    }
}

// A net large enough for many blocks: its files' writes start on block boundaries, and the
// file is the same whatever the cut.
TEST_F(NetOutTest, ANetSaveWritesItsFilesInWholeBlocks) {
    void* previous = nullptr;
    for (int i = 0; i < 1200; ++i) {
        std::u16string name = u"N";
        name.append(Ascii(std::to_string(i)));
        void* node = FCreateNode(i * 1.5, i % 7, FObjectName, name.c_str(), 0);
        if (previous != nullptr) {
            std::u16string link = u"L";
            link.append(Ascii(std::to_string(i)));
            FCreateLink(FOriginNode, previous, FExtremityNode, node, FObjectName, link.c_str(), 0);
        }
        previous = node;
    }
    WriteLog writes;
    FSaveNet(net_, u"blocks", FTopology, 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_GT(Raw("blocks.RES").size(), 3u * 65536);
    EXPECT_EQ(writes.FirstOffBoundary(), -1);
    const std::string text = Saved("blocks.RES");
    EXPECT_NE(text.find("BEGIN_NODE\n\tFXPosition\t1798.500000\n\tFYPosition\t2.000000\n\t"
                        "FObjectName\t\"N1199\"\nEND_NODE\n"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\tFOriginNode\tNODE (\"N1198\")\n\tFExtremityNode\tNODE "
                               "(\"N1199\")\nEND_LINK\n\nBEGIN_BOUND_OBJECTS\nEND_BOUND_"
                               "OBJECTS\n\nEND_NET\n\n"));
}

void NetOutTest::WriteWithBufferEnds(std::size_t before) {
    TextFile* file = OpenTextFile(u"b.RES", kTextFileWrite);
    ASSERT_NE(file, nullptr);
    NetOut out(file, kKeyTypeName, before);
    std::u16string expected;
    const std::u16string medium(1500, u'm');
    const std::u16string huge(70000, u'h');
    for (int i = 0; i < 4000; ++i) {
        std::u16string name = u"N";
        name.append(Ascii(std::to_string(i))).append(u"\u00e9\u4e2d");
        out.Text(u"\tFObjectName\t").Key(name.c_str(), i).Text(u"\n");
        expected.append(u"\tFObjectName\t\"").append(name).append(u"\"\n");
        out.Real(i * 0.5).Text(u"\t").Int(-i);
        expected += Ascii(std::to_string(i / 2) + (i % 2 != 0 ? ".500000" : ".000000")) + u"\t" +
                    Ascii(std::to_string(-i));
        if (i % 97 == 0) {
            out.Text(medium);
            expected += medium;
        }
        if (i % 1500 == 0) {
            out.Quoted(huge);
            expected += u"\"" + huge + u"\"";
        }
    }
    EXPECT_FALSE(out.Unreadable());
    out.Quoted(u"a \"quoted\" name");
    expected += u"\"a \"quoted\" name\"";
    EXPECT_TRUE(out.Unreadable());
    ASSERT_TRUE(out.Flush());
    ASSERT_TRUE(CloseTextFile(file));
    const std::u16string written = Units("b.RES");
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

// A writer without a file (a part of the set not saved) takes everything and drops it, but still
// tells what the reader could not take back.
TEST_F(NetOutTest, AWriterWithoutAFileDropsItsTextButKeepsItsMarks) {
    NetOut out(nullptr, kKeyTypeName);
    for (int i = 0; i < 40000; ++i)
        out.Text(u"BEGIN_NODE\n").Real(1e300);
    out.Quoted(u"\"");
    EXPECT_TRUE(out.Flush());
    EXPECT_TRUE(out.BadNumber());
    EXPECT_TRUE(out.Unreadable());
}

} // namespace
