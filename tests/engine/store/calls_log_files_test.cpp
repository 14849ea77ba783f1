#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "store/error_files.h"
#include "store/error_report.h"
#include "store/journal.h"
#include "store/list_registry.h"
#include "store/registry.h"
#include "store/schema.h"
#include "store/store.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vesk {
namespace {

namespace fs = std::filesystem;

std::vector<int> g_reported;
void RecordCallback(int code) {
    g_reported.push_back(code);
}

// Log files are plain names, so each test runs in a fresh current folder.
class LogFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = fs::current_path();
        root = vesk::testing::MakeTempDir("vesk_calls");
        fs::current_path(root);
        ResetErrorReporting();
        g_reported.clear();
    }
    void TearDown() override {
        ResetErrorReporting();
        SetErrorCallback(nullptr);
        fs::current_path(previous);
        fs::remove_all(root);
    }

    // The file's UTF-16LE text after its byte-order mark; "?" when it has none.
    static std::u16string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') return u"?";
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 static_cast<unsigned char>(bytes[i + 1]) << 8));
        return text;
    }

    fs::path previous;
    fs::path root;
};

TEST_F(LogFiles, ErrorLinesAndCallback) {
    OpenErrorStreams();
    SetErrorCallback(RecordCallback);
    SetEngineError(u"plan", 1);
    SetEngineError(u"plan", 2);
    SetEngineError(u"CGM syntax %s in line 3 at identifier 'x'", 99);
    SetEngineError(u"FDeleteNode", 508);
    SetEngineError(u"FCreateNode", 201);
    EXPECT_EQ(FErrorCode, 201);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), u"plan\t1\tCGM file cannot be opened\n"
                                u"plan : CGM file not valid\n"
                                u"\nCGM syntax %s in line 3 at identifier 'x'\n"
                                u"FDeleteNode\t508\tUnknown error number...\n"
                                u"FCreateNode\t201\tno such network\n");
    // Code 99 never reaches the callback.
    EXPECT_EQ(g_reported, (std::vector<int>{1, 2, 508, 201}));
}

// No error file: the code is kept, but nothing is written and the callback is not told.
TEST_F(LogFiles, WithoutErrorStreamOnlyTheCodeIsSet) {
    SetErrorCallback(RecordCallback);
    SetEngineError(u"FOpenVesk", 101); // before any stream is open
    EXPECT_EQ(FErrorCode, 101);

    SetErrorFileName(u"stdout");
    SetJournalFileName(u"stdout");
    OpenErrorStreams();
    SetEngineError(u"FCreateNode", 10);
    JournalCall(u"FClearNet", {}, nullptr);
    const FAttrSlot end{.i = 0};
    UJournal(u"FCreateNet", &end, F_JOURNAL_END);
    SetEngineError(u"CGM syntax in line 3", 99);
    EXPECT_EQ(FErrorCode, 99);
    EXPECT_TRUE(g_reported.empty());
    CloseErrorStreams();
    EXPECT_TRUE(fs::is_empty(root));
}

TEST_F(LogFiles, SharedFileKeepsCallOrder) {
    OpenErrorStreams();
    const FAttrSlot list[] = {{.i = FLineColor}, {.i = 3}, {.i = FLineWidth}, {.d = 0.5}, {.i = 0}};
    UJournal(u"FCreateNode", list, F_JOURNAL_DOUBLE, 12.5, F_JOURNAL_DOUBLE, 30.0, F_JOURNAL_END);
    SetEngineError(u"FMoveNode", 301);
    UJournal(u"FSetVeskDefault", nullptr, F_JOURNAL_END);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), u"FCreateNode(12.50,30.00,FLineColor,3,FLineWidth,0.50,0)\n"
                                u"FMoveNode\t301\tno such node\n"
                                u"FSetVeskDefault(0)\n");
}

TEST_F(LogFiles, BatchWritesItsLinesTogetherInCallOrder) {
    OpenErrorStreams();
    UJournal(u"FClearNet", nullptr, F_JOURNAL_END);
    {
        const JournalBatch outer;
        UJournal(u"FMoveNode", nullptr, F_JOURNAL_DOUBLE, 1.0, F_JOURNAL_END);
        {
            const JournalBatch inner;
            UJournal(u"FAddLinkPoint", nullptr, F_JOURNAL_INT, 1, F_JOURNAL_END);
        }
        // Held, the line before the batch too: nothing is on disk yet.
        EXPECT_EQ(fs::file_size("vesk.log"), 0U);
        // An error line in the shared file comes after the calls made before it.
        SetEngineError(u"FMoveNode", 301);
        EXPECT_EQ(Read("vesk.log"), u"FClearNet(0)\nFMoveNode(1.00,0)\nFAddLinkPoint(1,0)\n"
                                    u"FMoveNode\t301\tno such node\n");
        UJournal(u"FMoveNode", nullptr, F_JOURNAL_DOUBLE, 2.0, F_JOURNAL_END);
    }
    // The end of the outermost batch writes what it holds; a line after it waits for the next.
    UJournal(u"FClearNet", nullptr, F_JOURNAL_END);
    EXPECT_EQ(Read("vesk.log"), u"FClearNet(0)\nFMoveNode(1.00,0)\nFAddLinkPoint(1,0)\n"
                                u"FMoveNode\t301\tno such node\nFMoveNode(2.00,0)\n");
    // Closing the streams inside a batch writes what it holds first.
    SetJournalFileName(u"calls.log");
    OpenErrorStreams();
    {
        const JournalBatch batch;
        UJournal(u"FSetVeskDefault", nullptr, F_JOURNAL_END);
        CloseErrorStreams();
        UJournal(u"FClearNet", nullptr, F_JOURNAL_END); // no journal open: dropped
    }
    EXPECT_EQ(Read("calls.log"), u"FSetVeskDefault(0)\n");
}

// A batch long enough to be written in several parts: every line whole, in call order, and an
// error reported in the middle after every line before it.
TEST_F(LogFiles, LongBatchKeepsEveryLineWholeAndInOrder) {
    OpenErrorStreams();
    std::u16string expected;
    auto call = [&](int i) {
        UJournal(u"FMoveNode", nullptr, F_JOURNAL_LONG, i, F_JOURNAL_DOUBLE, i / 8.0,
                 F_JOURNAL_END);
        expected += u"FMoveNode(" + text::Format(u"%d", i) + u"," + text::Format(u"%.2f", i / 8.0) +
                    u",0)\n";
    };
    {
        const JournalBatch batch;
        for (int i = 0; i < 20000; ++i)
            call(i);
        SetEngineError(u"FMoveNode", 301);
        expected += u"FMoveNode\t301\tno such node\n";
        EXPECT_EQ(Read("vesk.log"), expected);
        for (int i = 20000; i < 40000; ++i)
            call(i);
    }
    EXPECT_EQ(Read("vesk.log"), expected);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), expected);
}

// A child forked after batches were written writes its own, and the parent's later batches
// follow them.
TEST_F(LogFiles, AForkedChildWritesItsOwnBatches) {
    OpenErrorStreams();
    auto batch = [](int from) {
        const JournalBatch held;
        for (int i = from; i < from + 20000; ++i)
            UJournal(u"FMoveNode", nullptr, F_JOURNAL_LONG, i, F_JOURNAL_END);
    };
    batch(0);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60); // a child left waiting fails instead of hanging
        batch(20000);
        CloseErrorStreams();
        const std::u16string text = Read("vesk.log");
        const std::u16string last = u"FMoveNode(39999,0)\n";
        _exit(text.size() >= last.size() && text.ends_with(last) ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    batch(40000);
    CloseErrorStreams();
    EXPECT_TRUE(Read("vesk.log").ends_with(u"FMoveNode(59999,0)\n"));
}

// Lines held between calls: written before a fork, so a child that exits does not write them
// again, and written at exit by a process that never closed its streams.
TEST_F(LogFiles, HeldLinesAreWrittenOnceAcrossAForkAndAtExit) {
    OpenErrorStreams();
    UJournal(u"FClearNet", nullptr, F_JOURNAL_END);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        UJournal(u"FSetVeskDefault", nullptr, F_JOURNAL_END);
        std::exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(Read("vesk.log"), u"FClearNet(0)\nFSetVeskDefault(0)\n");
    UJournal(u"FMoveNode", nullptr, F_JOURNAL_DOUBLE, 1.0, F_JOURNAL_END);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), u"FClearNet(0)\nFSetVeskDefault(0)\nFMoveNode(1.00,0)\n");
}

// Export lines held in a batch as their values come out as the lines made at once would, with
// their objects named as at the call, though the object is gone by the time they are written;
// mixed with lines that can only be held as text, across several hand-overs.
TEST_F(LogFiles, HeldExportLinesMatchTheLinesMadeAtOnce) {
    BuildSchema();
    Record* nodes[2] = {};
    for (Record*& node : nodes) {
        node = RecAllocate(T_NOEUD);
        RecAddToTypeList(T_NOEUD, node);
    }
    const FAttrSlot moveSlots[] = {{.i = FMoveMode}, {.i = F_ABSOLUTE}, {.i = 0}};
    const AttrList move = DecodeAttrSlots(moveSlots);
    const FAttrSlot pointSlots[] = {{.i = FLinkPoint}, {.d = 1.5}, {.d = -2.25}, {.i = 0}};
    const AttrList point = DecodeAttrSlots(pointSlots);
    const FAttrSlot nameSlots[] = {{.i = FObjectName}, {.s = u"N \"1\""}, {.i = 0}};
    const AttrList named = DecodeAttrSlots(nameSlots);
    struct Call {
        std::u16string_view name;
        JournalName kind;
        std::vector<JournalArg> args;
        const AttrList* list;
    };
    OpenErrorStreams();
    std::u16string expected;
    {
        const JournalBatch batch;
        for (int i = 0; i < 2000; ++i) {
            const Call calls[] = {
                {u"FMoveNode",
                 JournalName::Plain,
                 {JournalObject(nodes[i % 2]), JournalDouble(i / 8.0), JournalDouble(-i * 1e3),
                  JournalInt(2058)},
                 &move},
                {u"FAddLinkPoint",
                 JournalName::Plain,
                 {JournalObject(nodes[1]), JournalInt(i), JournalChar(u'x'), JournalLong(-i)},
                 &point},
                {u"F\"q", JournalName::Escaped, {JournalObject(nodes[0])}, nullptr},
                {u"FString", JournalName::Plain, {JournalString(u"a\tb")}, nullptr},
                {u"FUnknown", JournalName::Plain, {JournalInt(1), JournalArg{6, {}}}, nullptr},
                {u"FNamed", JournalName::Plain, {JournalObject(nullptr)}, &named},
            };
            for (const Call& c : calls) {
                JournalCall(c.name, c.args, c.list, c.kind);
                expected += FormatJournalLine(c.name, c.args, c.list);
            }
        }
        // Gone before its lines are written; the other node is then the first.
        RecUnlinkAndFree(T_NOEUD, nodes[0]);
    }
    RecUnlinkAndFree(T_NOEUD, nodes[1]);
    EXPECT_NE(expected.find(u"FMoveNode(NOEUD(1),0.25,-2000.00,2058,FMoveMode,F_ABSOLUTE,0)\n"),
              std::u16string::npos);
    // Hand-overs that hold only lines made at once, as a build of named objects makes them.
    {
        const JournalBatch batch;
        for (int i = 0; i < 5000; ++i) {
            const std::u16string text =
                u"n\"" + std::u16string(static_cast<std::size_t>(i % 7), u'x');
            const JournalArg args[] = {JournalDouble(i), JournalString(text.c_str())};
            JournalCall(u"FText", args, &named);
            expected += FormatJournalLine(u"FText", args, &named);
        }
    }
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), expected);
}

TEST_F(LogFiles, SeparateJournalFile) {
    SetJournalFileName(u"calls.log");
    OpenErrorStreams();
    SetEngineError(u"FDeleteLink", 401);
    const double points[] = {1, 2, 3, 4};
    const FAttrSlot list[] = {{.i = FLinkPoint}, {.i = 2},      {.i = 3},
                              {.d = 1.5},        {.i = 1},      {.i = FLinkPointsArray},
                              {.i = 2},          {.p = points}, {.i = FObjectName},
                              {.s = u"N 1"},     {.i = 1234},   {.i = 9},
                              {.i = 0}};
    UJournal(u"FSetVeskDefault", list, F_JOURNAL_END);
    UJournal(u"FCreateProperty", nullptr, F_JOURNAL_INT, F_DIRECT, F_JOURNAL_VALUE_TYPE, 1,
             F_JOURNAL_STRING, u"kind", 6, 42, F_JOURNAL_INT, 1, F_JOURNAL_END);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), u"FDeleteLink\t401\tno such link\n");
    EXPECT_EQ(Read("calls.log"),
              u"FSetVeskDefault(FLinkPoint,2,3,1.50,1,FLinkPointsArray,FLinkPoint,1.00,2.00,"
              u"FLinkPoint,3.00,4.00,FObjectName,\"N 1\",0)\n"
              u"FCreateProperty(F_DIRECT,\"kind\", UNKNOWN\n");
}

TEST_F(LogFiles, OnlyLiveListsAreWalked) {
    OpenErrorStreams();
    FObjectList* live = NewObjectList();
    FObjectList* freed = NewObjectList();
    DeleteObjectList(freed);
    FObjectList forged{3005, 0, nullptr, nullptr};
    const auto* wild = reinterpret_cast<const FObjectList*>(std::uintptr_t{0x1000});
    const FObjectList* const notLists[] = {freed, &forged, wild};
    for (const FObjectList* list : notLists) {
        const FAttrSlot slots[] = {{.i = FObjectsList}, {.p = list}, {.i = 0}};
        UJournal(u"FMoveObjects", slots, F_JOURNAL_LIST, list, F_JOURNAL_LIST, live, F_JOURNAL_LIST,
                 nullptr, F_JOURNAL_END);
    }
    DeleteObjectList(live);
    CloseErrorStreams();
    const std::u16string line = u"FMoveObjects(NULL,LIST(),LIST(),FObjectsList,NULL,0)\n";
    EXPECT_EQ(Read("vesk.log"), line + line + line);
}

TEST_F(LogFiles, OpeningAgainStartsTheFilesAnew) {
    OpenErrorStreams();
    SetEngineError(u"first", 4);
    OpenErrorStreams();
    SetEngineError(u"second", 4);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), u"second\t4\tempty list\n");
}

TEST_F(LogFiles, NamedLogsGoWhereTheyAreNamedAndAnEmptyNameFallsBack) {
    fs::create_directories(root / "logs");
    SetErrorFileName(u"logs/errors.txt");
    SetJournalFileName(u"");
    OpenErrorStreams();
    EXPECT_EQ(GetJournalFileName(), u"vesk.log");
    SetEngineError(u"F", 9);
    UJournal(u"FSetVeskDefault", nullptr, F_JOURNAL_END);
    CloseErrorStreams();
    EXPECT_EQ(Read("logs/errors.txt"), u"F\t9\tno such object\n");
    EXPECT_EQ(Read("vesk.log"), u"FSetVeskDefault(0)\n");
}

TEST_F(LogFiles, LinesUnderACommaDecimalLocale) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    OpenErrorStreams();
    const FAttrSlot list[] = {{.i = FXYPosition}, {.d = 1.25}, {.d = -0.5}, {.i = 0}};
    UJournal(u"FMoveNode", list, F_JOURNAL_DOUBLE, 1000.75, F_JOURNAL_LONG, 123456, F_JOURNAL_END);
    SetEngineError(u"FMoveNode", 1207);
    CloseErrorStreams();
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(Read("vesk.log"), u"FMoveNode(1000.75,123456,FXYPosition,1.25,-0.50,0)\n"
                                u"FMoveNode\t1207\tmove mode not valid\n");
}

} // namespace
} // namespace vesk
