/*
 * Exercises the frame that exported calls run in: the engine-open test, the handle checks, the
 * journal line and the stop for exceptions. Three small exports defined here go through RunExport,
 * and two of them count the work they do in g_work, so a test can tell a rejected call from one
 * that went through. The base fixture creates a net, a common record and a node, and resets the
 * frame's shared state around the test body. A derived fixture runs the same export with log files
 * in a temporary folder and compares their text.
 */
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/error_files.h"
#include "store/error_report.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/schema.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

namespace vesk {
namespace {

namespace fs = std::filesystem;

// Counts the export bodies that got past their checks. SetUp zeroes it, and a rejected call must
// leave it unchanged.
int g_work = 0;

// An export of the usual shape: a net and a node, then its own test of a mode.
int FTestCall(void* net, void* node, int mode) {
    return RunExport<int>(u"FTestCall", 0, [&](CallFrame& f) {
        // Must come before the handle checks: when the engine is closed Enter returns false and
        // the call ends with neither pointer read.
        if (!f.Enter()) return 0;
        // A failed check does not return. It reports its code and the next check still runs, so
        // the last failure decides what FErrorCode holds: a null net with mode 2 ends with
        // FERR_CLEAR_MODE.
        f.CheckRecord(T_RESEAU, net, FERR_NO_SUCH_NETWORK);
        f.CheckRecord(T_NOEUD, node, FERR_NO_SUCH_NODE);
        f.Check(mode == 1, FERR_CLEAR_MODE);
        // The one exit for all the failed checks above; the journal line and the work must stay
        // below it.
        if (f.Rejected()) return 0;
        f.Journal({JournalObject(node), JournalInt(mode)});
        ++g_work;
        return 1;
    });
}

// One that works on the current net.
int FTestOnCurrentNet() {
    return RunExport<int>(u"FTestOnCurrentNet", 0, [&](CallFrame& f) {
        if (!f.Enter()) return 0;
        // Fails when no current net is set, and also when the current net is marked as being
        // deleted.
        f.CheckCurrentNet();
        if (f.Rejected()) return 0;
        ++g_work;
        return 1;
    });
}

// One that accepts an object of any kind.
int FTestAnyObject(void* object) {
    return RunExport<int>(u"FTestAnyObject", 0, [&](CallFrame& f) {
        if (!f.Enter()) return 0;
        f.CheckObject(object);
        return f.Rejected() ? 0 : 1;
    });
}

class CallFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildSchema();
        // Taken before the three records exist and compared after they are deleted, so a record
        // that a test body forgets to delete fails the test in TearDown.
        baseline_ = GetStoreMemory().live_records;
        ResetFrameState();
        SetEngineOpen(true);
        FErrorCode = 0;
        g_work = 0;
        net_ = RecCreateRESEAU();
        common_ = RecCreateOBJAPP(net_);
        RecSetAttribute(common_, A_OBJAPP_TYPEAPP, T_NOEUD);
        node_ = RecCreateNOEUD(common_);
    }
    void TearDown() override {
        // A net that is no longer registered has type 0 and is not deleted a second time. Deleting
        // the net also frees its common record and node, which is why the count below can return
        // to the baseline.
        if (RecRegisteredType(net_) != 0) RecDeleteRESEAU(net_);
        ResetFrameState();
        EXPECT_EQ(GetStoreMemory().live_records, baseline_) << "records leaked";
    }

    Record* net_ = nullptr;
    Record* common_ = nullptr;
    Record* node_ = nullptr;
    std::size_t baseline_ = 0;
};

TEST_F(CallFrameTest, ClosedEngineFailsBeforeAnyHandleIsRead) {
    SetEngineOpen(false);
    // Pointers into nothing: reading them would trip the sanitizer.
    auto* wild = reinterpret_cast<void*>(std::uintptr_t{0x10});
    // Mode 7 is wrong as well, yet the code is FERR_NOT_OPEN, because Enter ends the call before
    // any check runs.
    EXPECT_EQ(FTestCall(wild, wild, 7), 0);
    EXPECT_EQ(FErrorCode, FERR_NOT_OPEN);
    EXPECT_EQ(FTestAnyObject(wild), 0);
    EXPECT_EQ(FErrorCode, FERR_NOT_OPEN);
    EXPECT_EQ(g_work, 0);
}

TEST_F(CallFrameTest, EachBadHandleGetsItsClassError) {
    Record* other_net = RecCreateRESEAU();
    // Should the space created below reuse this address, the case still holds: the record found
    // there would be of another type than T_RESEAU.
    RecDeleteRESEAU(other_net); // a freed handle
    int local = 0;              // never issued
    Record* space = RecCreateESPACE();

    struct Case {
        const char* what;
        void* net;
        void* node;
        int code;
    };
    const Case cases[] = {
        {"null net", nullptr, node_, FERR_NO_SUCH_NETWORK},
        {"freed net", other_net, node_, FERR_NO_SUCH_NETWORK},
        {"net of another type", space, node_, FERR_NO_SUCH_NETWORK},
        {"never issued", &local, node_, FERR_NO_SUCH_NETWORK},
        {"node's common record", net_, common_, FERR_NO_SUCH_NODE},
        {"null node", net_, nullptr, FERR_NO_SUCH_NODE},
        {"both bad: the last reported stays", nullptr, space, FERR_NO_SUCH_NODE},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the code left by the case before cannot satisfy the
        // comparison.
        FErrorCode = 0;
        EXPECT_EQ(FTestCall(c.net, c.node, 1), 0) << c.what;
        EXPECT_EQ(FErrorCode, c.code) << c.what;
    }
    EXPECT_EQ(g_work, 0);
    EXPECT_EQ(FTestCall(net_, node_, 1), 1);
    // The last case left FERR_NO_SUCH_NODE behind, so reading 0 here shows that a call which
    // passes its checks clears the code.
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(g_work, 1);
    RecDeleteESPACE(space);
}

TEST_F(CallFrameTest, ObjectBeingDeletedReadsAsAbsent) {
    // The mark is set on the common record, not on the node: the node's state is kept there, so
    // the node itself reads as absent.
    SetBeingDeleted(common_, 1);
    EXPECT_EQ(FTestCall(net_, node_, 1), 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NODE);
    EXPECT_EQ(FTestAnyObject(node_), 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_OBJECT);

    // Net and common record are now both marked. Both checks fail and the node's comes second, so
    // its code stays; unmarking the common record leaves only the net's failure.
    SetBeingDeleted(net_, 1);
    EXPECT_EQ(FTestCall(net_, node_, 1), 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NODE);
    SetBeingDeleted(common_, 0);
    EXPECT_EQ(FTestCall(net_, node_, 1), 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NETWORK);
}

TEST_F(CallFrameTest, OwnTestsRunAfterTheHandleTests) {
    EXPECT_EQ(FTestCall(nullptr, node_, 2), 0);
    EXPECT_EQ(FErrorCode, FERR_CLEAR_MODE);
    EXPECT_EQ(FTestCall(net_, node_, 2), 0);
    EXPECT_EQ(FErrorCode, FERR_CLEAR_MODE);
}

TEST_F(CallFrameTest, WithChecksOffNothingIsTestedAndTheLastErrorStays) {
    // With checking off the frame accepts a common record in place of a node, mode 2 and later a
    // closed engine. It does not clear FErrorCode either, hence the odd value 777, which must
    // survive.
    SetArgumentChecking(0);
    FErrorCode = 777;
    EXPECT_EQ(FTestCall(net_, common_, 2), 1);
    EXPECT_EQ(FErrorCode, 777);
    SetEngineOpen(false);
    EXPECT_EQ(FTestAnyObject(nullptr), 1);
    EXPECT_EQ(FErrorCode, 777);
}

TEST_F(CallFrameTest, MissingCurrentNetReportsBothCodes) {
    EXPECT_EQ(FTestOnCurrentNet(), 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NETWORK);
    SetCurrentNet(net_);
    EXPECT_EQ(FTestOnCurrentNet(), 1);
    EXPECT_EQ(FErrorCode, 0);
    SetBeingDeleted(net_, 1);
    EXPECT_EQ(FTestOnCurrentNet(), 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NETWORK);
}

TEST_F(CallFrameTest, AnyKindTakesPublicRecordsOnly) {
    Record* space = RecCreateESPACE();
    EXPECT_EQ(FTestAnyObject(net_), 1);
    EXPECT_EQ(FTestAnyObject(node_), 1);
    EXPECT_EQ(FTestAnyObject(space), 1);
    // The common record is live and registered but not public; the address of baseline_ was never
    // issued as a record.
    for (void* bad : {static_cast<void*>(common_), static_cast<void*>(nullptr),
                      static_cast<void*>(&baseline_)}) {
        FErrorCode = 0;
        EXPECT_EQ(FTestAnyObject(bad), 0);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_OBJECT);
    }
    RecDeleteESPACE(space);
}

TEST_F(CallFrameTest, ExceptionsStopAtTheFrame) {
    const int failure = -5;
    // Generic, so that one export can throw errors of different types. The failure value -5
    // differs from the 0 returned when Enter refuses, so the two outcomes cannot be confused.
    auto throwing = [](auto error) {
        return RunExport<int>(u"FTestThrow", failure, [&](CallFrame& f) -> int {
            if (!f.Enter()) return 0;
            throw error;
        });
    };
    EXPECT_EQ(throwing(std::bad_alloc()), failure);
    EXPECT_EQ(FErrorCode, FERR_MESSAGE);
    FErrorCode = 0;
    EXPECT_EQ(throwing(std::runtime_error("boom")), failure);
    EXPECT_EQ(FErrorCode, FERR_MESSAGE);

    bool ran = false;
    // The form without a result has no failure value to return. It throws an int, which does not
    // derive from std::exception, so a handler for that class alone would let it through.
    RunExport(u"FTestVoid", [&](CallFrame&) {
        ran = true;
        throw 1;
    });
    EXPECT_TRUE(ran);
}

// The journal line follows the checks: a rejected call leaves none, a passing one leaves one.
class CallFrameJournal : public CallFrameTest {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        root_ = vesk::testing::MakeTempDir("vesk_frame");
        // The log names are relative, so the folder must be changed before the streams are opened.
        fs::current_path(root_);
        ResetErrorReporting();
        SetErrorFileName(u"errors.log");
        SetJournalFileName(u"journal.log");
        OpenErrorStreams();
        CallFrameTest::SetUp();
    }
    void TearDown() override {
        // Runs in the reverse order of SetUp: records first, then the logs, and the current folder
        // is left before it is removed.
        CallFrameTest::TearDown();
        ResetErrorReporting();
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    static std::string Read(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string ascii;
        // Starts after the two-byte mark and keeps the low byte of each UTF-16LE unit: "F" is
        // stored as 46 00 and only 46 is kept. This is enough for ASCII text only.
        for (std::size_t i = 2; i < bytes.size(); i += 2)
            ascii += bytes[i];
        return ascii;
    }

    fs::path previous_;
    fs::path root_;
};

TEST_F(CallFrameJournal, RejectedCallsLeaveNoJournalLine) {
    EXPECT_EQ(FTestCall(nullptr, node_, 1), 0);
    SetEngineOpen(false);
    EXPECT_EQ(FTestCall(net_, node_, 1), 0);
    SetEngineOpen(true);
    EXPECT_EQ(FTestCall(net_, node_, 1), 1);
    // Of the four calls only the third leaves a line: the first two are rejected, and this one
    // does its work with recording switched off.
    SetJournalRecording(0);
    EXPECT_EQ(FTestCall(net_, node_, 1), 1);
    CloseErrorStreams();

    const std::string journal = Read("journal.log");
    // The first and last match coincide when the name occurs once. They would also coincide if it
    // were missing, which the next check rules out.
    EXPECT_EQ(journal.find("FTestCall"), journal.rfind("FTestCall")) << journal;
    EXPECT_NE(journal.find("FTestCall(NOEUD(1),1"), std::string::npos) << journal;
    EXPECT_EQ(Read("errors.log"),
              "FTestCall\t201\tno such network\nFTestCall\t10\tVesk not open\n");
}

} // namespace
} // namespace vesk
