// Opening the engine: the result codes, what a valid parameter file changes, and what a failed
// open leaves behind (nothing).
#include <string>
#include <vector>

#include "fifo.h"
#include "files/text/saved_files.h"
#include "graph/open/engine_open.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "open_support.h"
#include "store/error_report.h"
#include "store/store.h"

namespace vesk::testing {
namespace {

using OpenTest = EngineTest;

// Null and an empty name both mean "no parameter file", and the same checks run for the two of
// them. A successful open returns 610, the number GetEngineVersion also gives.
TEST_F(OpenTest, OpensWithBuiltInDefaultsWithoutParameterFile) {
    // The cast gives both list elements the type const char16_t*. A bare nullptr beside u"" would
    // leave the element type undeducible.
    for (const char16_t* name : {static_cast<const char16_t*>(nullptr), u""}) {
        ASSERT_EQ(FOpenVesk(name), 610);
        EXPECT_TRUE(IsEngineOpen());
        EXPECT_EQ(FErrorCode, 0);
        EXPECT_EQ(GetEngineVersion(), 610);
        EXPECT_EQ(GetParameterFileName(), u"");
        EXPECT_TRUE(fs::exists("vesk.log")) << "the error file opens with the engine";
        EXPECT_NE(GetDefaultSpace(), nullptr);
        EXPECT_EQ(RecGetInt(GetDefaultSpace(), A_ESPACE_NUM), -1);
        ASSERT_NE(GetDefaultLegend(), nullptr);
        EXPECT_EQ(RecGetInt(GetDefaultLegend(), A_LEGENDE_ETAT), 1);
        // The close belongs inside the loop: an open on an engine that is still open is refused
        // with -1 and error 100, so the second name would fail.
        FCloseVesk();
    }
}

// Sets four values away from their defaults through the file, then reads them back from the colour
// table, the font table, the defaults and the default space. FLineColor refers to entry 11, which
// the first line of the same file defines.
TEST_F(OpenTest, ValidParameterFileIsAppliedAndRemembered) {
    const std::u16string name = PutParameters("FColor 11 \"navy\" 0. 0. 128.\n"
                                              "FFont 2 \"Courier New\" 8 10\n"
                                              "FLineColor 11\n"
                                              "FSymbolScaling 2.5\n");
    ASSERT_EQ(FOpenVesk(name.c_str()), 610);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(GetParameterFileName(), name);
    EXPECT_EQ(DefaultInt(FLineColor), 11);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetColorEntry(11)->name),
                 reinterpret_cast<const char*>(u"navy"));
    EXPECT_EQ(FindFontIndex(u"Courier New"), 2);
    EXPECT_DOUBLE_EQ(RecGetDouble(GetDefaultSpace(), A_ESPACE_TAILLEFIG), 2.5)
        << "the default space takes the symbol scaling the file set";
}

TEST_F(OpenTest, SecondOpenFailsWithErrorHundredAndChangesNothing) {
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    // The group pointer and the record count are taken before the refused open. Equal values
    // afterwards show that it neither replaced the predefined records nor added to them.
    void* group = FDefaultNodeGroup;
    const std::size_t live = Live();
    // The file is valid and asks for colour 9, so the value 1 at the end shows that the refused
    // open did not apply it.
    const std::u16string name = PutParameters("FLineColor 9\n");
    EXPECT_EQ(FOpenVesk(name.c_str()), -1);
    EXPECT_EQ(FErrorCode, 100);
    EXPECT_TRUE(IsEngineOpen());
    EXPECT_EQ(FDefaultNodeGroup, group);
    EXPECT_EQ(Live(), live);
    EXPECT_EQ(DefaultInt(FLineColor), 1);
}

// One way for an open to fail. The line number counts from the top of the written file, including
// the four lines of kParameterHead.
struct FailedOpen {
    const char* label;
    const char* file; // written as vesk.par when not null
    int error;
    long line; // of the grammar error, 0 when none
};

class FailedOpenTest : public EngineTest, public ::testing::WithParamInterface<FailedOpen> {};

// Runs three opens in a row: a clean one to count its records, the failing one, and a clean one
// again. The last count must equal the first, so a record left behind by the failure would show as
// a surplus.
TEST_P(FailedOpenTest, LeavesTheEngineClosedAndCleanAndTheNextOpenFresh) {
    // What a clean open makes, for comparison.
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    const std::size_t baseline = Live();
    FCloseVesk();
    // The clean open has created vesk.log. Left in place, it would fail the later check that the
    // failed open writes no log.
    fs::remove("vesk.log");

    const FailedOpen& c = GetParam();
    if (c.file != nullptr) Put("vesk.par", std::string(kParameterHead) + c.file);
    EXPECT_EQ(FOpenVesk(u"vesk.par"), -1);
    EXPECT_EQ(FErrorCode, c.error);
    EXPECT_FALSE(IsEngineOpen());
    EXPECT_EQ(Live(), 0U) << "records made before the file was read are released";
    EXPECT_EQ(FDefaultNodeGroup, nullptr);
    EXPECT_EQ(FindSymbolByName(u"NULL"), nullptr);
    EXPECT_FALSE(fs::exists("vesk.log")) << "errors of the parameter file reach no file";
    EXPECT_EQ(GetParameterFileName(), u"");
    // The missing file has no grammar error and so no line to compare.
    if (c.line != 0) {
        EXPECT_EQ(LastParameterFileError().line, c.line);
        const std::u16string location =
            u"FOpenVesk, vesk.par: " + text::FromUtf8(std::to_string(c.line));
        EXPECT_EQ(LastParameterFileError().Location(), location);
        // The formatted line joins location, code and message with tabs and ends in a newline. The
        // code can stand as the literal 102 because the cases that have a line number all expect
        // 102.
        EXPECT_EQ(FormatErrorLine(LastParameterFileError().Location(), c.error),
                  location + u"\t102\tParameter file not valid\n");
    }
    EXPECT_EQ(DefaultInt(FLineColor), 1) << "nothing of a bad file is applied";

    ASSERT_EQ(FOpenVesk(nullptr), 610);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Live(), baseline) << "one set of predefined records, not two";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedOpenTest,
    ::testing::Values(FailedOpen{"missing", nullptr, 101, 0},
                      FailedOpen{"unknown_keyword", "FLineColor 5\nFNoSuchThing 3\n", 102, 6},
                      FailedOpen{"colour_out_of_range", "FColor 300 \"x\" 1. 2. 3.\n", 102, 5},
                      FailedOpen{"bad_value", "FLineColor 5\nFLineWidth wide\n", 102, 6}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(OpenTest, OpenChecksItsParameterFileEvenAfterChecksWereTurnedOff) {
    SetArgumentChecking(0);
    EXPECT_EQ(FOpenVesk(u"missing.par"), -1);
    EXPECT_EQ(FErrorCode, 101) << "the open turns argument checking on before the file";
    EXPECT_FALSE(IsEngineOpen());
    // Checking stays on after the failed open; the earlier setting of 0 does not come back.
    EXPECT_EQ(GetArgumentChecking(), 1);
    EXPECT_EQ(Live(), 0U);
}

TEST_F(OpenTest, SymbolFolderWithBackslashesIsNormalisedAndChecked) {
    fs::create_directories("symbols/net");
    // The doubled backslash is C++ escaping, so the file holds symbols\net. The engine stores it
    // as symbols/net.
    Put("good.par", "FVERSION 610\nFSymbolPath \"symbols\\net\"\nFErrorFile \"vesk.log\"\n"
                    "FLogFile \"vesk.log\"\n");
    ASSERT_EQ(FOpenVesk(u"good.par"), 610);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(DefaultString(FSymbolPath), u"symbols/net");
    FCloseVesk();

    Put("bad.par", "FVERSION 610\nFSymbolPath \"no\\such\"\nFErrorFile \"vesk.log\"\n"
                   "FLogFile \"vesk.log\"\n");
    EXPECT_EQ(FOpenVesk(u"bad.par"), 610) << "a missing symbol folder does not stop the open";
    // The open returns 610 and still leaves 13 in FErrorCode, so a caller that looks at the return
    // value alone does not learn of the missing folder.
    EXPECT_EQ(FErrorCode, 13);
    EXPECT_EQ(DefaultString(FSymbolPath), u"no/such");
}

TEST_F(OpenTest, ErrorFileStdoutKeepsErrorsOutOfFiles) {
    Put("quiet.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"stdout\"\n"
                     "FLogFile \"stdout\"\n");
    ASSERT_EQ(FOpenVesk(u"quiet.par"), 610);
    // A null net is refused with 201. This provokes an error after the open, which would reach a
    // file if one were in use.
    FSetCurrentNet(nullptr);
    EXPECT_EQ(FErrorCode, 201);
    EXPECT_FALSE(fs::exists("vesk.log"));
    // The name "stdout" must not be taken as the name of a file to create.
    EXPECT_FALSE(fs::exists("stdout"));
}

// Hear is a plain function and cannot capture a test's local variables, so the codes go to this
// global. A test that uses it clears it first.
std::vector<int> g_heard;
void Hear(int code) {
    g_heard.push_back(code);
}
// The function pointer is passed as void* in a key and value pair, and the trailing 0 ends the
// list.
void Listen(FErrorCallback callback) {
    FSetVeskDefault(1235, reinterpret_cast<void*>(callback), 0);
}

// The open drops the callback: one set before it hears neither the open's errors (no error
// file is open yet) nor the later ones. Set after the open, it hears each error written to the
// error file, and nothing when the parameter file names none.
TEST_F(OpenTest, TheOpenDropsTheCallbackAndOnlyErrorsWrittenReachIt) {
    struct Case {
        const char* label;
        const char* file; // written as vesk.par when not null
        int opened;
        int openError;
        std::vector<int> heard; // from a callback set after the open
    };
    const Case cases[] = {
        {"missing", nullptr, -1, 101, {}},
        {"not valid", "FVERSION 610\nFNoSuchThing 3\n", -1, 102, {}},
        {"no symbol folder",
         "FVERSION 610\nFSymbolPath \"no/such\"\nFErrorFile \"vesk.log\"\n"
         "FLogFile \"vesk.log\"\n",
         610,
         13,
         {201}},
        {"error file stdout",
         "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"stdout\"\nFLogFile \"stdout\"\n",
         610,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove("vesk.par");
        if (c.file != nullptr) Put("vesk.par", c.file);
        g_heard.clear();
        Listen(&Hear);
        EXPECT_EQ(FOpenVesk(u"vesk.par"), c.opened);
        EXPECT_EQ(FErrorCode, c.openError);
        if (IsEngineOpen()) {
            // This 201 comes while the callback set before the open would still be in place had
            // the open kept it. The empty list shows it was dropped.
            FSetCurrentNet(nullptr);
            EXPECT_EQ(g_heard, std::vector<int>{}) << "set before the open";
            Listen(&Hear);
            FSetCurrentNet(nullptr);
            EXPECT_EQ(FErrorCode, 201);
            FCloseVesk();
        }
        // Stands outside the if, so failed opens are checked for silence as well. With vesk.log as
        // error file the list holds a single 201, from the second refused net, because the first
        // came before the callback was set again.
        EXPECT_EQ(g_heard, c.heard);
    }
}

// The callback lasts until the next open; with the error file closed it is not called.
TEST_F(OpenTest, TheCallbackLastsUntilTheNextOpen) {
    g_heard.clear();
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    Listen(&Hear);
    // The refused open reports 100 to the callback and does not drop it. Only a successful open
    // resets it, as the check after the reopen shows.
    EXPECT_EQ(FOpenVesk(nullptr), -1);
    FCloseVesk();
    EXPECT_EQ(GetErrorCallback(), &Hear);
    FCloseVesk(); // not open, no error file
    EXPECT_EQ(FErrorCode, 10);
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    EXPECT_EQ(GetErrorCallback(), nullptr);
    FSetCurrentNet(nullptr);
    EXPECT_EQ(FErrorCode, 201);
    // The 10 from the close of a closed engine and the 201 after the reopen are both absent.
    EXPECT_EQ(g_heard, (std::vector<int>{100}));
}

// The parameter file is read only when it is a regular file of a sane size: a device would be
// read forever and a FIFO without writer would block the open.
TEST_F(OpenTest, ParameterFilesThatAreNoRegularFilesOrTooLargeAreRefused) {
    ASSERT_TRUE(MakeFifo("pipe.par"));
    fs::create_directories("folder.par");
    for (const char16_t* name : {u"pipe.par", u"folder.par", u"/dev/zero"}) {
        // Starts at 0, which is neither 610 nor -1, so an open that never returned a result cannot
        // pass the check below.
        int opened = 0;
        EXPECT_TRUE(ReturnsPromptly("pipe.par", [&] { opened = FOpenVesk(name); }));
        EXPECT_EQ(opened, -1);
        EXPECT_EQ(FErrorCode, FERR_CANNOT_OPEN_PARAMETER_FILE);
        EXPECT_FALSE(IsEngineOpen());
    }
    const std::string head = kParameterHead;
    // The padding brings the file to exactly kMaxParameterFileBytes, the largest size accepted.
    // The second version is one space longer and is refused, which fixes the limit as inclusive.
    Put("large.par", head + std::string(kMaxParameterFileBytes - head.size(), ' '));
    ASSERT_EQ(FOpenVesk(u"large.par"), 610);
    FCloseVesk();
    Put("large.par", head + std::string(kMaxParameterFileBytes - head.size() + 1, ' '));
    EXPECT_EQ(FOpenVesk(u"large.par"), -1);
    EXPECT_EQ(FErrorCode, FERR_CANNOT_OPEN_PARAMETER_FILE);
}

} // namespace
} // namespace vesk::testing
