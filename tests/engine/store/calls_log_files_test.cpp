/*
 * Checks the error log and the call journal as files: which lines land in them, in what order, and
 * what the file holds while it is open and after it is closed. The fixture moves into a fresh
 * folder, because the default names are relative, and reads the logs back as UTF-16LE. The error
 * stream and the journal share one file unless they are given different names, so many tests
 * expect their lines mixed in call order. Further tests write from forked children, export calls
 * and a locale with a decimal comma.
 */
#include "log_text.h"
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
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace vesk {
namespace {

namespace fs = std::filesystem;

// The callback is a plain function with no context argument, so what it receives is kept in a
// global, which SetUp empties.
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
        // Drops the names and streams of an earlier test, so that this one starts from the default
        // names.
        ResetErrorReporting();
        g_reported.clear();
    }
    void TearDown() override {
        ResetErrorReporting();
        // Otherwise a later test's errors would still be sent to the callback set here.
        SetErrorCallback(nullptr);
        fs::current_path(previous);
        fs::remove_all(root);
    }

    // The file's UTF-16LE text after its byte-order mark; "?" when it has none. A log still
    // open runs on past its last line in zero units: Written leaves them out.
    static std::u16string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return Decode({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
    static std::u16string Written(const std::string& name) {
        return Decode(testing::ReadLogBytes(name));
    }
    static std::u16string Decode(const std::string& bytes) {
        // The literals are plain char, like the bytes they are compared with, so the test holds
        // whether char is signed or not.
        if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') return u"?";
        std::u16string text;
        // Takes the low byte first and ignores a lone byte at the end. The casts to unsigned char
        // matter: a byte of 0x80 or more could otherwise be sign-extended and spoil the other half
        // of the unit.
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
    // Code 1 gives the usual line of name, number and text, while code 2 gives one without a
    // number.
    SetEngineError(u"plan", 1);
    SetEngineError(u"plan", 2);
    // With code 99 the first argument is itself the message, written after an empty line. Its %s
    // must come out unchanged, which shows that the text is not used as a format.
    SetEngineError(u"CGM syntax %s in line 3 at identifier 'x'", 99);
    // A number without a text still gets a line, with a general wording in place of the message.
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

    // For either log this name means no file at all: the calls below write nothing, the callback
    // stays silent and the folder ends empty.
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
    // A slot has no type of its own: the code before it decides which member is read, so the width
    // must be set through .d and the color through .i.
    const FAttrSlot list[] = {{.i = FLineColor}, {.i = 3}, {.i = FLineWidth}, {.d = 0.5}, {.i = 0}};
    UJournal(u"FCreateNode", list, F_JOURNAL_DOUBLE, 12.5, F_JOURNAL_DOUBLE, 30.0, F_JOURNAL_END);
    SetEngineError(u"FMoveNode", 301);
    // A null list is the same as an empty one: only the closing 0 is written.
    UJournal(u"FSetVeskDefault", nullptr, F_JOURNAL_END);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), u"FCreateNode(12.50,30.00,FLineColor,3,FLineWidth,0.50,0)\n"
                                u"FMoveNode\t301\tno such node\n"
                                u"FSetVeskDefault(0)\n");
}

// Every line is in the file as its call returns, in call order with the error lines of the
// shared file; at close the file ends with the last line, the room taken ahead cut away.
TEST_F(LogFiles, EveryLineIsInTheFileAsItsCallReturns) {
    OpenErrorStreams();
    std::u16string expected;
    // Makes one call and compares the whole file at once, with the streams still open, so a line
    // held back in a buffer would be noticed.
    const auto step = [&](const std::function<void()>& call, std::u16string_view line) {
        call();
        expected += line;
        EXPECT_EQ(Written("vesk.log"), expected);
    };
    step([] { UJournal(u"FClearNet", nullptr, F_JOURNAL_END); }, u"FClearNet(0)\n");
    step([] { UJournal(u"FMoveNode", nullptr, F_JOURNAL_DOUBLE, 1.0, F_JOURNAL_END); },
         u"FMoveNode(1.00,0)\n");
    step([] { SetEngineError(u"FMoveNode", 301); }, u"FMoveNode\t301\tno such node\n");
    step([] { UJournal(u"FAddLinkPoint", nullptr, F_JOURNAL_INT, 1, F_JOURNAL_END); },
         u"FAddLinkPoint(1,0)\n");
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), expected);
    // Two bytes for each unit and one more unit for the byte-order mark. A log holding only
    // "FClearNet(0)" and its line end has 13 units and so 28 bytes. Any room left at the end would
    // make the file larger.
    EXPECT_EQ(fs::file_size("vesk.log"), 2 * (expected.size() + 1));
    // Opening again starts a file of its own; a call after the close writes nothing.
    SetJournalFileName(u"calls.log");
    OpenErrorStreams();
    UJournal(u"FSetVeskDefault", nullptr, F_JOURNAL_END);
    CloseErrorStreams();
    UJournal(u"FClearNet", nullptr, F_JOURNAL_END);
    EXPECT_EQ(Read("calls.log"), u"FSetVeskDefault(0)\n");
}

// A journal that grows through many steps of room: every line whole, in call order, and an
// error reported in the middle after every line before it.
TEST_F(LogFiles, ALongJournalKeepsEveryLineWholeAndInOrder) {
    OpenErrorStreams();
    std::u16string expected;
    // Every fourth i from 1 gives an exact tie such as 0.125, so the rounding of the two decimals
    // is tested along with the order of the lines.
    auto call = [&](int i) {
        UJournal(u"FMoveNode", nullptr, F_JOURNAL_LONG, i, F_JOURNAL_DOUBLE, i / 8.0,
                 F_JOURNAL_END);
        expected += u"FMoveNode(" + text::Format(u"%d", i) + u"," + text::Format(u"%.2f", i / 8.0) +
                    u",0)\n";
    };
    for (int i = 0; i < 20000; ++i)
        call(i);
    SetEngineError(u"FMoveNode", 301);
    expected += u"FMoveNode\t301\tno such node\n";
    // Read while the log is open: the error line must already stand after the 20000 calls made
    // before it.
    EXPECT_EQ(Written("vesk.log"), expected);
    for (int i = 20000; i < 40000; ++i)
        call(i);
    EXPECT_EQ(Written("vesk.log"), expected);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), expected);
}

// A forked child goes on writing the journal after its parent's lines, and the parent's later
// lines follow the child's, whichever of them closes first.
TEST_F(LogFiles, AForkedChildAppendsToTheSameJournal) {
    OpenErrorStreams();
    auto lines = [](int from) {
        for (int i = from; i < from + 20000; ++i)
            UJournal(u"FMoveNode", nullptr, F_JOURNAL_LONG, i, F_JOURNAL_END);
    };
    std::u16string expected;
    // The parent writes 0 to 19999, the child 20000 to 39999 and the parent again 40000 to 59999,
    // so any lost, doubled or misplaced line changes the text.
    for (int i = 0; i < 60000; ++i)
        expected += u"FMoveNode(" + text::Format(u"%d", i) + u",0)\n";
    lines(0);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60); // a child left waiting fails instead of hanging
        lines(20000);
        CloseErrorStreams();
        // The child reports through its exit status, since a failed expectation in it would not
        // reach the parent's test result. It expects everything up to the line numbered 40000,
        // which only the parent writes later. _exit leaves without running the exit handlers
        // inherited from the parent.
        _exit(Written("vesk.log") == expected.substr(0, expected.find(u"FMoveNode(40000,")) ? 0
                                                                                            : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    // Waiting here fixes the order: the parent's last lines are written only when the child has
    // finished and closed.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    lines(40000);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), expected);
}

// A child goes on writing after its parent closed the journal and cut the file: its lines follow
// the parent's, and none of them falls past the end of the file.
TEST_F(LogFiles, AChildWritesOnAfterItsParentClosed) {
    OpenErrorStreams();
    UJournal(u"FClearNet", nullptr, F_JOURNAL_END);
    // Holds the child back until the parent has closed the journal; without it the two could run
    // in either order.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        alarm(60);
        char c = 0;
        // The child has its own copy of the writing end open, so it would see no end of file if
        // the parent never wrote. The alarm above is what ends such a wait.
        if (read(go[0], &c, 1) != 1) _exit(2);
        for (int i = 0; i < 20000; ++i)
            UJournal(u"FMoveNode", nullptr, F_JOURNAL_LONG, i, F_JOURNAL_END);
        CloseErrorStreams();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    // The parent must close, and so cut the file, before the byte below lets the child go on.
    CloseErrorStreams();
    EXPECT_EQ(write(go[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(go[0]);
    close(go[1]);
    std::u16string expected = u"FClearNet(0)\n";
    for (int i = 0; i < 20000; ++i)
        expected += u"FMoveNode(" + text::Format(u"%d", i) + u",0)\n";
    EXPECT_EQ(Read("vesk.log"), expected);
}

// A child that writes a line and exits without closing: its line stays between its parent's,
// and the parent's close still ends the file at its last line.
TEST_F(LogFiles, AChildsLinesStayWhenItExitsWithoutClosing) {
    OpenErrorStreams();
    UJournal(u"FClearNet", nullptr, F_JOURNAL_END);
    // The two children differ in how they leave: _exit skips the exit handlers and static
    // destructors, std::exit runs them. Neither may lose the child's line or disturb the parent's
    // file.
    for (const bool quick : {false, true}) {
        const pid_t child = fork();
        if (child == 0) {
            alarm(60);
            UJournal(u"FSetVeskDefault", nullptr, F_JOURNAL_END);
            if (quick) _exit(0);
            std::exit(0);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    // Read before the parent writes again, so both children's lines are known to be in the open
    // file already.
    EXPECT_EQ(Written("vesk.log"), u"FClearNet(0)\nFSetVeskDefault(0)\nFSetVeskDefault(0)\n");
    UJournal(u"FMoveNode", nullptr, F_JOURNAL_DOUBLE, 1.0, F_JOURNAL_END);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"),
              u"FClearNet(0)\nFSetVeskDefault(0)\nFSetVeskDefault(0)\nFMoveNode(1.00,0)\n");
}

// Export lines come out as FormatJournalLine makes them, their objects named as at the call.
TEST_F(LogFiles, ExportLinesMatchTheLinesFormatted) {
    BuildSchema();
    Record* nodes[2] = {};
    for (Record*& node : nodes) {
        node = RecAllocate(T_NOEUD);
        RecAddToTypeList(T_NOEUD, node);
    }
    // The decoded lists are kept in variables that outlive the loop, because each Call holds only
    // a pointer to its list.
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
    for (int i = 0; i < 2000; ++i) {
        // Six calls of different shapes, 2000 times over: objects, numbers of changing length,
        // texts with escapes and a line cut off at an unknown kind. The name with a quote in it is
        // passed as Escaped, the others as Plain.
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
            // Formatted while the nodes are still registered, since their numbers depend on the
            // list of their type at this moment.
            expected += FormatJournalLine(c.name, c.args, c.list);
        }
    }
    // Gone after its lines were written: they keep its name.
    RecUnlinkAndFree(T_NOEUD, nodes[0]);
    RecUnlinkAndFree(T_NOEUD, nodes[1]);
    // The loop only shows that the two writers agree. This line, from i = 2, is spelt out to show
    // that they agree on the right text: 2 / 8 is 0.25 and -2 * 1000 is -2000.00.
    EXPECT_NE(expected.find(u"FMoveNode(NOEUD(1),0.25,-2000.00,2058,FMoveMode,F_ABSOLUTE,0)\n"),
              std::u16string::npos);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), expected);
}

TEST_F(LogFiles, SeparateJournalFile) {
    SetJournalFileName(u"calls.log");
    OpenErrorStreams();
    SetEngineError(u"FDeleteLink", 401);
    const double points[] = {1, 2, 3, 4};
    // FLinkPoint takes four values here, as among engine defaults. 1234 is no known code, so the
    // list ends there and the 9 after it is not written.
    const FAttrSlot list[] = {{.i = FLinkPoint}, {.i = 2},      {.i = 3},
                              {.d = 1.5},        {.i = 1},      {.i = FLinkPointsArray},
                              {.i = 2},          {.p = points}, {.i = FObjectName},
                              {.s = u"N 1"},     {.i = 1234},   {.i = 9},
                              {.i = 0}};
    UJournal(u"FSetVeskDefault", list, F_JOURNAL_END);
    // The value type is read but not written. 6 is no known argument kind, so the size of what
    // follows cannot be known and the line ends at once, with the 42 and the int after it left
    // out.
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
    // Has the layout of an empty list but was never issued by NewObjectList, so its contents must
    // not be enough to have it taken for one.
    FObjectList forged{3005, 0, nullptr, nullptr};
    // Points at no object at all: reading through it would most likely crash, so the list has to
    // be recognised by its address alone.
    const auto* wild = reinterpret_cast<const FObjectList*>(std::uintptr_t{0x1000});
    const FObjectList* const notLists[] = {freed, &forged, wild};
    for (const FObjectList* list : notLists) {
        // The same pointer is passed as an attribute and as an argument and must give NULL in both
        // places. The live list and the null pointer beside it are both written as LIST().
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
    // Opened a second time without a close in between: the earlier line must be gone and the new
    // one stand alone.
    OpenErrorStreams();
    SetEngineError(u"second", 4);
    CloseErrorStreams();
    EXPECT_EQ(Read("vesk.log"), u"second\t4\tempty list\n");
}

TEST_F(LogFiles, NamedLogsGoWhereTheyAreNamedAndAnEmptyNameFallsBack) {
    // Made beforehand, so that the test depends only on the log being opened in a folder that
    // exists.
    fs::create_directories(root / "logs");
    SetErrorFileName(u"logs/errors.txt");
    SetJournalFileName(u"");
    OpenErrorStreams();
    // The fallback is the default log name, not the name of the error log, so the two streams go
    // to different files here.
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
    // Doubles reach the line both through the list and as an argument, and both must keep the
    // decimal point. The long 123456 must get no grouping marks.
    const FAttrSlot list[] = {{.i = FXYPosition}, {.d = 1.25}, {.d = -0.5}, {.i = 0}};
    UJournal(u"FMoveNode", list, F_JOURNAL_DOUBLE, 1000.75, F_JOURNAL_LONG, 123456, F_JOURNAL_END);
    SetEngineError(u"FMoveNode", 1207);
    CloseErrorStreams();
    // Put back before the file is compared, so that later tests run in the old locale even if the
    // comparison fails.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(Read("vesk.log"), u"FMoveNode(1000.75,123456,FXYPosition,1.25,-0.50,0)\n"
                                u"FMoveNode\t1207\tmove mode not valid\n");
}

} // namespace
} // namespace vesk
