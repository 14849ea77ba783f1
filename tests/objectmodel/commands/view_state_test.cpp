// The view-state file: its name, the text of the open views, saving it aside
// and reading it back into restored views, and what a damaged file gives.
#include "commands/session_commands.h"
#include "commands/view_state.h"
#include "view_fixture.h"

#include "../session/trace_recorder.h"

#include "session/split.h"

#include <fstream>

namespace vesk::objectmodel::commands {
namespace {

using Strings = std::vector<std::u16string>;

// The dots in /data/v1.2/net and C:\a.b\Net.INI show why the search for an extension must stop at
// the last separator, slash or backslash: net gets .ses appended, while Net.INI has its ending
// replaced. An empty session name stays empty and does not become ".ses".
TEST(StateFileNameTest, OnlyTheLastComponentsExtensionIsReplaced) {
    const struct {
        std::u16string_view session, state;
    } cases[] = {
        {u"/plant/net.ini", u"/plant/net.ses"},
        {u"net", u"net.ses"},
        {u"/data/v1.2/net", u"/data/v1.2/net.ses"},
        {u"C:\\a.b\\Net.INI", u"C:\\a.b\\Net.ses"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StateFileName(c.session), c.state) << text::ToUtf8(c.session);
    // Here an extension is only supplied, not replaced: the dot in the folder a.b does not count,
    // and s.cfg keeps its own ending.
    EXPECT_EQ(SessionFileWithExtension(u"/a.b/session"), u"/a.b/session.ini");
    EXPECT_EQ(SessionFileWithExtension(u"/a/s.cfg"), u"/a/s.cfg");
}

// Adds to the base hooks what saving and restoring views ask for. Placements come from a map the
// test fills, and restored views are recorded in restored_ and not opened.
class ViewStateTest : public testing::ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Starts from a copy of the installed hooks, so viewNames and documentOfNet of the base
        // class keep working. The value returned by the second SetCommandHooks is dropped on
        // purpose of order: previous_ already holds the hooks from before the fixture.
        CommandHooks hooks = Hooks();
        hooks.documents.viewPlacement =
            [this](std::u16string_view view) -> std::optional<win::WindowPlacement> {
            const auto found = placements_.find(std::u16string(view));
            if (found == placements_.end()) return std::nullopt;
            return found->second;
        };
        // Plant is the one known type, which lets a test show that a block of another type is
        // passed over.
        hooks.documents.documentTypeExists = [](std::u16string_view t) { return t == u"Plant"; };
        hooks.documents.restoreView = [this](const ViewRestore& r) { restored_.push_back(r); };
        SetCommandHooks(std::move(hooks));
    }
    std::u16string StateFile() const { return StateFileName(SessionFile()); }
    void WriteState(std::u16string_view text) const { WriteUtf16("plant.ses", text); }

    std::map<std::u16string, win::WindowPlacement> placements_;
    std::vector<ViewRestore> restored_;
};

// NoWindow gets no entry in placements_, so its placement is nullopt and the text holds two blocks
// although three views are open.
TEST_F(ViewStateTest, OpenViewsAreWrittenSixLinesEachAndReadBack) {
    const testing::ShownView& a = OpenDocument(u"Plant", u"North");
    const testing::ShownView& b = AddView(a.net, u"Plant::#::North::2");
    OpenDocument(u"Plant", u"NoWindow"); // a view without a view window is left out
    FSetSpaceAttribute(b.space, FSymbolScaling, 1.5, 0);
    win::WindowPlacement normal;
    normal.showCmd = 1;
    normal.normalPosition = {10, 20, 310, 220};
    win::WindowPlacement minimised = normal;
    minimised.showCmd = 2;
    placements_[a.name] = normal;
    placements_[b.name] = minimised;

    const std::u16string text = WriteSessionState();
    StringList lines;
    SplitStringBySeparator(lines, text, u"\n", 0);
    // The count is 1 version line, 2 views of 6 lines, END, and the empty string after the last
    // line feed: 1 + 12 + 1 + 1 = 15.
    ASSERT_EQ(lines.size(), 15u); // version, two blocks, END and the empty rest
    EXPECT_EQ(lines[0], u"VERSION = 220");
    EXPECT_EQ(lines[1], u"Plant");
    EXPECT_EQ(lines[2], u"North");
    // The rectangle {10, 20, 310, 220} is left, top, right, bottom in memory, but the line starts
    // it with the bottom: 220, 10, 20, 310. A reader or writer changed alone would swap the edges.
    EXPECT_EQ(lines[3], u"44#0#1#-1#-1#-1#-1#220#10#20#310"); // bottom, left, top, right
    EXPECT_EQ(lines[4], u"0.000000#0.000000#100.000000#100.000000");
    EXPECT_EQ(lines[5], u"1.000000");
    EXPECT_EQ(lines[11], u"1.500000");
    EXPECT_EQ(lines[13], u"END");

    ASSERT_TRUE(SaveSessionState());
    std::ifstream in(dir_ / "plant.ses", std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The length 4 is passed explicitly because the expected bytes, the mark followed by 'V' and a
    // zero, contain a null that would end a plain literal.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFEV\0", 4));
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(ReadSessionState(), text);

    ASSERT_TRUE(LoadSessionState());
    ASSERT_EQ(restored_.size(), 2u);
    EXPECT_EQ(restored_[0].documentName, u"North");
    ASSERT_TRUE(restored_[0].placement.has_value());
    EXPECT_EQ(restored_[0].placement->normalPosition, normal.normalPosition);
    EXPECT_EQ(restored_[1].placement->showCmd, 1); // minimised comes back normal
    EXPECT_EQ(restored_[1].symbolScaling, 1.5);
    EXPECT_EQ(restored_[1].area, (std::array<double, 4>{0, 0, 100, 100}));
}

TEST_F(ViewStateTest, DamagedLinesAreSkippedAndTheViewIsStillOpened) {
    // In A the placement has three fields and is dropped, "1,5" is read as 1.5, and the label
    // scaling -1 falls back to 1. In B the x spoils the placement, three numbers are too few for
    // an area, and nan falls back to 1 while the 3 after it is kept. Block C is well formed but of
    // an unknown type. The lower-case end stops the reading, so D is not reached.
    WriteState(u"VERSION = 220\n"
               u"Plant\nA\n1#2#3\n1,5#2#3#4\n2\n-1\n"               // short placement, comma
               u"Plant\nB\n44#0#1#x#0#0#0#0#0#0#0\n1#2#3\nnan\n3\n" // not numbers, short area
               u"Unknown\nC\n44#0#1#0#0#0#0#9#1#2#3\n0#0#1#1\n1\n1\n"
               u"end\nPlant\nD\n");
    ASSERT_TRUE(LoadSessionState());
    ASSERT_EQ(restored_.size(), 2u);
    EXPECT_FALSE(restored_[0].placement.has_value());
    EXPECT_EQ(restored_[0].area, (std::array<double, 4>{1.5, 2, 3, 4}));
    EXPECT_EQ(restored_[0].symbolScaling, 2);
    EXPECT_EQ(restored_[0].labelScaling, 1); // not a positive number
    EXPECT_FALSE(restored_[1].placement.has_value());
    EXPECT_FALSE(restored_[1].area.has_value());
    EXPECT_EQ(restored_[1].symbolScaling, 1);
    EXPECT_EQ(restored_[1].labelScaling, 3);
}

TEST_F(ViewStateTest, ATruncatedFileRestoresItsCompleteBlocks) {
    // A has all six lines, two of them empty, and counts as complete. B breaks off in its third
    // line and is dropped whole.
    WriteState(u"VERSION = 220\nPlant\nA\n\n\n1\n1\nPlant\nB\n44#0");
    ASSERT_TRUE(LoadSessionState());
    ASSERT_EQ(restored_.size(), 1u);
    EXPECT_EQ(restored_[0].documentName, u"A");
    // The text read back leaves out the partial block and closes with END, which the file itself
    // lacks.
    EXPECT_EQ(ReadSessionState(), u"VERSION = 220\nPlant\nA\n\n\n1\n1\nEND\n");
}

TEST_F(ViewStateTest, AMissingFileOnlyTraces) {
    objectmodel::testing::TraceRecorder traces;
    EXPECT_FALSE(LoadSessionState());
    EXPECT_EQ(ReadSessionState(), u"");
    // One trace comes from loading and one from reading: both try the file, and neither raises an
    // error beyond its return value.
    ASSERT_EQ(traces.Lines().size(), 2u);
    EXPECT_EQ(traces.Lines()[0], (objectmodel::testing::TraceLine{
                                     2, u"Can't open file " + StateFile() + u", error = 2"}));
    EXPECT_TRUE(restored_.empty());

    // Without a session file name there is nothing to read.
    Session::GetInstance().CloseSession();
    // Unlike a missing file, which reads as an empty string, a session without a name reads as a
    // valid state with no views.
    EXPECT_EQ(ReadSessionState(), u"VERSION = 220\nEND\n");
}

TEST_F(ViewStateTest, AFailedSaveKeepsTheOldFile) {
    WriteState(u"VERSION = 220\nEND\n");
    objectmodel::testing::TraceRecorder traces;
    // The folder "no" does not exist, so the file cannot be created there.
    EXPECT_FALSE(SaveSessionState(text::FromUtf8((dir_ / "no" / "such.ses").string())));
    ASSERT_FALSE(traces.Lines().empty());
    // A failed save is traced at level 0, whereas a state file that cannot be opened for reading
    // is traced at level 2.
    EXPECT_EQ(traces.Lines()[0].level, 0);
    EXPECT_EQ(ReadSessionState(), u"VERSION = 220\nEND\n");
}

} // namespace
} // namespace vesk::objectmodel::commands
