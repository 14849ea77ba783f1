// Installing the built-in tools from a mask: which procedures a space gets, in which order and
// with which masks and data, what stays, what the call returns, and spaces that take no tools.
#include <climits>

#include "gesture_harness.h"
#include "platform/text/format.h"
#include "store/event_dispatch.h"

namespace vesk::testing {
namespace {

// Installs tools through FSetDefaultEventProcedure and compares what a space then has registered
// with the expected functions, masks, priorities and data. Procedures copies a space's
// registrations into plain values, and Functions reduces them to the functions where only choice
// and order matter. The mask kept in the space is checked beside them, since it is what the next
// call returns. A call replaces the registrations at priority 0, so a test can install one mask
// after another without clearing up.
struct Registered {
    FEventProcedure function;
    int mask;
    int priority;
    void* datum;
    bool operator==(const Registered&) const = default;
};

// The walk stops on null or on coming back to the space itself. The result keeps the order of the
// members, which the tests compare as well.
std::vector<Registered> Procedures(void* space) {
    Record* s = static_cast<Record*>(space);
    std::vector<Registered> out;
    for (Record* p = RecFirstMember(R_ESPACE_TRAITEMENT, s); p != nullptr && p != s;
         p = RecNextMember(R_ESPACE_TRAITEMENT, p))
        out.push_back({reinterpret_cast<FEventProcedure>(RecGetPointer(p, A_TRAITEMENT_FONCTION)),
                       RecGetInt(p, A_TRAITEMENT_MASQUEEVT), RecGetInt(p, A_TRAITEMENT_PRIORITE),
                       RecGetPointer(p, A_TRAITEMENT_PARAM)});
    return out;
}

std::vector<FEventProcedure> Functions(void* space) {
    std::vector<FEventProcedure> out;
    for (const Registered& r : Procedures(space))
        out.push_back(r.function);
    return out;
}

// Writes the mask without installing anything, so that a test can tell whether a later call
// touched it. The field is a pointer, hence the widening through uintptr_t.
void StoreMaskForTest(void* space, int mask) {
    RecSetPointer(static_cast<Record*>(space), A_ESPACE_MASQUETRAITDEF,
                  reinterpret_cast<void*>(static_cast<std::uintptr_t>(mask)));
}

int Caller(FEventBlock*, void*) {
    return 0;
}
int PriorityZeroCaller(FEventBlock*, void*) {
    return 0;
}

class ToolInstallTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        // number_ receives the window's number, from which the tests get the window handle and the
        // magnifier's name.
        space_ = DrawnSpace(0, 100, 0, 100, 101, 101, &number_);
    }
    void* space_ = nullptr;
    int number_ = 0;
};

TEST_F(ToolInstallTest, AMaskInstallsItsToolsInTheirOrderAndTheViewToolsAlone) {
    struct Case {
        const char* what;
        int mask;
        std::vector<FEventProcedure> tools;
        // The mask read back after the call. A view tool reduces it to its own bit, so 0x800002 is
        // stored as 0x800000, while a bit that names no tool stays: 0x10000004 is stored whole.
        int stored;
    };
    const Case cases[] = {
        {"pan wins over selection", 0x800000 | 0x2, {&PanViewTool}, 0x800000},
        {"zoom-in wins over zoom-out", 0x1000000 | 0x2000000, {&ZoomInTool}, 0x1000000},
        {"pan wins over both zooms", 0x3800000, {&PanViewTool}, 0x800000},
        {"zoom-out alone", 0x2000000 | 0x1 | 0x80, {&ZoomOutTool}, 0x2000000},
        {"selection and moving", 0x42, {&SelectByClickOrZoneTool, &DragSelectionTool}, 0x42},
        {"registration order, not bit order",
         0x8000000 | 0x4000000 | 0x80 | 0x20 | 0x10 | 0x8 | 0x1,
         {&SelectByClickTool, &MoveLabelTool, &MoveSelectionTool, &EditLinkPointsTool,
          &ResizeObjectTool, &CreateNodeTool, &CreateDrawingTool},
         0x8000000 | 0x4000000 | 0x80 | 0x20 | 0x10 | 0x8 | 0x1},
        {"drawing items in their order",
         0x400000 | 0x200000 | 0x10000 | 0x8000 | 0x4000,
         {&DrawPolylineTool, &DrawPolygonTool, &DrawPolymarkerTool, &DrawCircleTool,
          &DrawChordTool},
         0x400000 | 0x200000 | 0x10000 | 0x8000 | 0x4000},
        {"bits above the tools name nothing", 0x10000000 | 0x4, {&TrackZoneTool}, 0x10000000 | 0x4},
        {"nothing", 0, {}, 0},
    };
    for (const Case& c : cases) {
        FSetDefaultEventProcedure(space_, c.mask);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        EXPECT_EQ(Functions(space_), c.tools) << c.what;
        EXPECT_EQ(GetSpaceToolMask(R(space_)), c.stored) << c.what;
    }
}

TEST_F(ToolInstallTest, EveryToolTakesTheMaskAndDatumOfItsRow) {
    *LinkResetWord() = 0;
    *PointListResetWord() = 0;
    *RerouterResetWord() = 0;
    *ToolDragWord() = 0x8;
    // 0x07FFFFF sets the 23 lowest bits, which with the two higher ones makes the 25 rows expected
    // below. The bits left out, 0x800000 to 0x2000000, belong to the view tools, which would push
    // out the rest.
    FSetDefaultEventProcedure(space_, 0x07FFFFF | 0x4000000 | 0x8000000);
    // The four words were given other values beforehand, so that the change shows: the drag word
    // goes from 0x8 to 0 and the reset words from 0 to 1.
    EXPECT_EQ(*ToolDragWord(), 0);
    EXPECT_EQ(*LinkResetWord(), 1);
    EXPECT_EQ(*PointListResetWord(), 1);
    EXPECT_EQ(*RerouterResetWord(), 1);
    // Tools registered with the same address share one word, so what one of them writes there can
    // be seen by the others.
    void* drag = ToolDragWord();
    void* link = LinkResetWord();
    void* points = PointListResetWord();
    void* rerouter = RerouterResetWord();
    const std::vector<Registered> expected = {
        {&SelectByClickTool, 0x300, 0, drag},     {&SelectByClickOrZoneTool, 0x2B52, 0, drag},
        {&TrackZoneTool, 0xB52, 0, nullptr},      {&DragSelectionTool, 0xB52, 0, drag},
        {&MoveLabelTool, 0xB52, 0, drag},         {&MoveSelectionTool, 0x3B52, 0, drag},
        {&EditLinkPointsTool, 0xB52, 0, drag},    {&ResizeObjectTool, 0xB52, 0, drag},
        {&CreateNodeTool, 0x100, 0, nullptr},     {&CreateDrawingTool, 0x100, 0, nullptr},
        {&DrawLinkTool, 0xD52, 0, link},          {&DrawStraightLinkTool, 0xD52, 0, link},
        {&CreateFlagTool, 0x100, 0, nullptr},     {&CreateNodeFlagTool, 0x100, 0, nullptr},
        {&CreateLinkFlagTool, 0x100, 0, nullptr}, {&CreateRerouterTool, 0x152, 0, rerouter},
        {&DrawPolylineTool, 0xD52, 0, points},    {&DrawPolygonTool, 0xD52, 0, points},
        {&DrawPolymarkerTool, 0xD52, 0, nullptr}, {&DrawCircleTool, 0xB52, 0, nullptr},
        {&DrawRectangleTool, 0xB52, 0, nullptr},  {&DrawLineTool, 0xB52, 0, nullptr},
        {&DrawArcTool, 0x952, 0, nullptr},        {&DrawPieTool, 0x952, 0, nullptr},
        {&DrawChordTool, 0x952, 0, nullptr},
    };
    EXPECT_EQ(Procedures(space_), expected);
    for (const auto& [bit, tool] :
         {std::pair{0x800000, &PanViewTool}, {0x1000000, &ZoomInTool}, {0x2000000, &ZoomOutTool}}) {
        FSetDefaultEventProcedure(space_, bit);
        EXPECT_EQ(Procedures(space_), (std::vector<Registered>{{tool, 0x2B5A, 0, nullptr}}));
    }
}

TEST_F(ToolInstallTest, TheResultIsThePreviousMaskAndOnlyPriorityZeroGoes) {
    FAddEventProcedure(space_, 0xFFFF, 50, &Caller, nullptr);
    EXPECT_EQ(FSetDefaultEventProcedure(space_, 0x42), 0);
    EXPECT_EQ(FSetDefaultEventProcedure(space_, 0x2), 0x42);
    EXPECT_EQ(FSetDefaultEventProcedure(space_, 0x2), 0x2);
    // A caller's own procedure at priority 0 counts as a tool and goes with the next call.
    RegisterEventProcedure(R(space_), 0x100, 0, &PriorityZeroCaller, nullptr);
    // Registered by hand, so the stored mask stays 0x2. The next call removes this tool too and
    // returns 0x2, which shows that the result comes from the stored mask, not from the
    // registrations.
    RegisterEventProcedure(R(space_), 0x100, 0, &ZoomInTool, nullptr);
    EXPECT_EQ(FSetDefaultEventProcedure(space_, 0x1), 0x2);
    // Caller was added first but stands last: the list goes by priority, 0 before 50.
    EXPECT_EQ(Procedures(space_),
              (std::vector<Registered>{{&SelectByClickTool, 0x300, 0, ToolDragWord()},
                                       {&Caller, 0xFFFF, 50, nullptr}}));
    EXPECT_EQ(FSetDefaultEventProcedure(space_, 0), 0x1);
    EXPECT_EQ(Procedures(space_), (std::vector<Registered>{{&Caller, 0xFFFF, 50, nullptr}}));
}

TEST_F(ToolInstallTest, ANullSpaceServesEverySpaceButTheMagnifier) {
    FCreateZoomWindow(space_);
    void* magnifier = FGetObjectByName(F_SPACE_TYPE, text::Format(u"Zoom #%d", number_).c_str());
    ASSERT_NE(magnifier, nullptr);
    const std::vector<FEventProcedure> magnifierOwn = Functions(magnifier);
    // 0x4 differs from the 0x3 installed next, so a call that wrote to the magnifier would show.
    StoreMaskForTest(magnifier, 0x4);
    void* bare = FCreateSpace(0, 10, 0, 10, 0);

    EXPECT_EQ(FSetDefaultEventProcedure(nullptr, 0x3), 0) << "the default space's mask";
    for (void* s : {space_, bare, static_cast<void*>(GetDefaultSpace())}) {
        EXPECT_EQ(Functions(s),
                  (std::vector<FEventProcedure>{&SelectByClickTool, &SelectByClickOrZoneTool}));
        EXPECT_EQ(GetSpaceToolMask(R(s)), 0x3);
    }
    EXPECT_EQ(Functions(magnifier), magnifierOwn);
    EXPECT_EQ(GetSpaceToolMask(R(magnifier)), 0x4);
    // A space made afterwards takes the default space's tools.
    void* later = FCreateSpace(0, 10, 0, 10, 0);
    EXPECT_EQ(Functions(later), Functions(GetDefaultSpace()));
    EXPECT_EQ(GetSpaceToolMask(R(later)), 0x3);
    // The space made after the first call for all spaces is reached by this one too.
    EXPECT_EQ(FSetDefaultEventProcedure(nullptr, 0x800000), 0x3);
    EXPECT_EQ(Functions(later), std::vector<FEventProcedure>{&PanViewTool});
    // One space alone changes only that space.
    EXPECT_EQ(FSetDefaultEventProcedure(bare, 0), 0x800000);
    EXPECT_EQ(Functions(bare), std::vector<FEventProcedure>{});
    EXPECT_EQ(Functions(space_), std::vector<FEventProcedure>{&PanViewTool});
}

TEST_F(ToolInstallTest, TheArrowCursorComesBackAndBadHandlesChangeNothing) {
    SetEngineCursor(FGetWindowHandle(number_), 11);
    // Makes sure the cursor really changed, or the check for the arrow below would prove nothing.
    EXPECT_EQ(host_->cursor, 11);
    FSetDefaultEventProcedure(space_, 0x2);
    EXPECT_EQ(host_->cursor, win::IDC_ARROW);
    EXPECT_EQ(GetCursorWindow(), 0u);

    EXPECT_EQ(FSetDefaultEventProcedure(net_, 0x1), 0);
    EXPECT_EQ(FErrorCode, 901);
    FSetVeskDefault(FErrorTesting, 0, 0);
    EXPECT_EQ(FSetDefaultEventProcedure(net_, 0x1), 0);
    FSetVeskDefault(FErrorTesting, 1, 0);
    EXPECT_EQ(Functions(space_), std::vector<FEventProcedure>{&SelectByClickOrZoneTool});
    // Had the bad handle been taken for null, the default space would now have a tool.
    EXPECT_EQ(Functions(GetDefaultSpace()), std::vector<FEventProcedure>{});
    // Closing comes last, since the checks above still read the spaces. After it the call returns
    // 0 and sets error 10.
    FCloseVesk();
    EXPECT_EQ(FSetDefaultEventProcedure(nullptr, 0x1), 0);
    EXPECT_EQ(FErrorCode, 10);
}

} // namespace
} // namespace vesk::testing
