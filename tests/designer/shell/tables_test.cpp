// The shell's pure pieces, each over a table of cases: the recent list, the command line,
// stored placements, the pointer in user space, the toolbar hover, log names, lines and masking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "designer/shell/command_line.h"
#include "designer/shell/command_table.h"
#include "designer/shell/frame.h"
#include "designer/shell/pointer_position.h"
#include "designer/shell/recent_list.h"
#include "designer/shell/settings.h"
#include "designer/shell/toolbar_hover.h"
#include "designer/shell/trace_log.h"
#include "platform/text/utf.h"
#include "temp_dir.h"
#include "test_text.h"

namespace vesk::designer::shell {
namespace {

using testing::U8;

TEST(RecentList, ClosingSessionsKeepsTheMostRecentFirstAndNoneTwice) {
    RecentList list;
    struct Step {
        const char16_t* closed;
        RecentList after;
    };
    const Step steps[] = {
        {u"A", {u"A", u"", u"", u""}},
        {u"B", {u"B", u"A", u"", u""}},
        {u"C", {u"C", u"B", u"A", u""}},
        {u"D", {u"D", u"C", u"B", u"A"}},
        {u"C", {u"C", u"D", u"B", u"A"}},
        // The fourth entry is not compared: closing it again pushes everything down.
        {u"A", {u"A", u"C", u"D", u"B"}},
        {u"E", {u"E", u"A", u"C", u"D"}},
        // Letter case counts.
        {u"e", {u"e", u"E", u"A", u"C"}},
        {u"e", {u"e", u"E", u"A", u"C"}},
    };
    for (const Step& s : steps) {
        UpdateRecent(list, s.closed);
        EXPECT_EQ(list, s.after) << "after closing " << U8(s.closed);
    }
}

TEST(RecentList, AnEntryEmptiedBelowAFreeSlotStaysWhereItIs) {
    RecentList list = {u"X", u"", u"Y", u""};
    UpdateRecent(list, u"Y");
    EXPECT_EQ(list, (RecentList{u"Y", u"X", u"", u""}));
}

TEST(CommandLine, TheWholeTextIsOnePathLessQuotesAtBothEnds) {
    const struct {
        std::vector<std::u16string> args;
        std::u16string path;
    } cases[] = {
        {{}, u""},
        {{u"/data/net.ini"}, u"/data/net.ini"},
        {{u"\"/data/my nets/net.ini\""}, u"/data/my nets/net.ini"},
        {{u"/data/my", u"nets/net.ini"}, u"/data/my nets/net.ini"},
        {{u"\"/data/net.ini"}, u"\"/data/net.ini"},
        {{u"/data/net.ini\""}, u"/data/net.ini\""},
        {{u"\"\""}, u""},
        {{u"\""}, u"\""},
        {{u" spaced "}, u" spaced "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(SessionPathOf(CommandLineText(c.args))), U8(c.path))
            << U8(CommandLineText(c.args));
}

class MemorySettings final : public SettingsStore {
  public:
    std::u16string Get(std::u16string_view key, std::u16string_view absent) override {
        const auto found = values.find(std::u16string(key));
        return found != values.end() ? found->second : std::u16string(absent);
    }
    void Save(std::u16string_view key, std::u16string_view value) override {
        values[std::u16string(key)] = value;
    }
    std::map<std::u16string, std::u16string> values;
};

TEST(Settings, PlacementsReadBackAsTheyWereWrittenAndBadValuesAreDropped) {
    MemorySettings store;
    Placement first = ReadPlacement(store);
    EXPECT_EQ(first.left, 100.0f);
    EXPECT_EQ(first.top, 100.0f);
    EXPECT_EQ(first.width, 12700.0f);
    EXPECT_EQ(first.height, 9500.0f);

    SavePlacement(store, 240.5f, -30, 15000, 1e-3f);
    EXPECT_EQ(U8(store.values[u"MainLeft"]), "240.5");
    EXPECT_EQ(U8(store.values[u"MainWidth"]), "15000");
    const Placement back = ReadPlacement(store);
    EXPECT_EQ(back.left, 240.5f);
    EXPECT_EQ(back.top, -30.0f);
    EXPECT_EQ(back.height, 1e-3f);

    const struct {
        const char16_t* text;
        std::optional<float> value;
    } cases[] = {{u"120", 120.0f},        {u" 7.25 ", 7.25f},     {u"+3", 3.0f},
                 {u"", std::nullopt},     {u"abc", std::nullopt}, {u"12px", std::nullopt},
                 {u"1e40", std::nullopt}, {u"nan", std::nullopt}, {u"1,5", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadSingle(c.text), c.value) << U8(c.text);
}

TEST(Settings, AStoreThatDoesNotReadGivesTheDefaults) {
    const std::filesystem::path home = vesk::testing::MakeTempDir("designer_settings");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string kept = old != nullptr ? old : "";
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    UserSettings store;
    store.Save(u"MainLeft", u"1234");
    EXPECT_EQ(ReadPlacement(store).left, 1234.0f);
    for (const auto& file : std::filesystem::recursive_directory_iterator(home))
        if (file.is_regular_file())
            std::ofstream(file.path(), std::ios::binary)
                << "\xff\xfe[\x01MainLeft=\n\x00\x00garbage";
    const Placement p = ReadPlacement(store);
    EXPECT_EQ(p.left, 100.0f);
    EXPECT_EQ(p.width, 12700.0f);
    EXPECT_EQ(ReadRecent(store), (RecentList{}));
    if (old != nullptr)
        ::setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::remove_all(home);
}

TEST(Settings, RecentSessionsRoundTrip) {
    MemorySettings store;
    EXPECT_EQ(ReadRecent(store), (RecentList{}));
    const RecentList list = {u"/a/b c.ini", u"/d.ini", u"", u""};
    SaveRecent(store, list);
    EXPECT_EQ(ReadRecent(store), list);
}

TEST(PointerPosition, TheViewsAreaMapsTheClientCorners) {
    const DisplayArea area{0, 100, 300, 0};
    const struct {
        float x, y, w, h;
        std::optional<DisplayArea> area;
        float ux, uy;
    } cases[] = {
        {1500, 1000, 3000, 2000, area, 150, 50},
        {0, 0, 3000, 2000, area, 0, 100},
        {3000, 2000, 3000, 2000, area, 300, 0},
        {750, 500, 3000, 2000, DisplayArea{-10, 5, 10, -5}, -5, 2.5},
        // Without an area, or with an empty client, that coordinate stays 0.
        {1500, 1000, 3000, 2000, std::nullopt, 0, 0},
        {1500, 1000, 0, 2000, area, 0, 50},
        {1500, 1000, 3000, 0, area, 150, 0},
    };
    for (const auto& c : cases) {
        const UserPoint p = ToUserSpace(c.x, c.y, c.w, c.h, c.area);
        EXPECT_FLOAT_EQ(p.x, c.ux) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.uy) << c.x << "," << c.y;
    }
}

TEST(PointerPosition, SinglesAreWrittenWithSevenDigitsAtMost) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0, "0"},
                 {-0.0f, "0"},
                 {150, "150"},
                 {2.5f, "2.5"},
                 {0.1f, "0.1"},
                 {-3.25f, "-3.25"},
                 {1234567, "1234567"},
                 {12345678, "1.234568E+07"},
                 {0.0001f, "0.0001"},
                 {0.00001f, "1E-05"},
                 {1.0f / 3, "0.3333333"}};
    for (const auto& c : cases)
        EXPECT_EQ(U8(FormatSingle(c.value)), c.text) << c.value;
    EXPECT_EQ(U8(ScreenText(1500, 0)), "Screen X= 1500 / Y= 0 ");
    EXPECT_EQ(U8(UserSpaceText({150, 49.5f})), "UserSpace X= 150 / Y= 49.5 ");
}

TEST(ToolbarHover, TheMarginIsStrictAndSeparatorsSayNothing) {
    forms::Toolbar bar;
    forms::ToolButton open;
    open.description = u"Open a session";
    bar.Add(open);
    forms::ToolButton gap;
    gap.separator = true;
    bar.Add(gap);
    forms::ToolButton hidden;
    hidden.description = u"hidden";
    hidden.visible = false;
    bar.Add(hidden);
    bar.Layout(0, 0, 360, 120, 360);
    const struct {
        int x, y;
        const char* text;
    } cases[] = {{180, 180, "Open a session"}, {11, 11, "Open a session"},   {10, 180, "Ready..."},
                 {180, 350, "Ready..."},       {349, 349, "Open a session"}, {420, 180, ""},
                 {370, 180, "Ready..."},       {1000, 180, "Ready..."}};
    for (const auto& c : cases)
        EXPECT_EQ(U8(HoverText(bar, c.x, c.y)), c.text) << c.x << "," << c.y;
}

TEST(TraceLog, TheLogNameReplacesTheLastFourCharactersUnlessThatNamesTheSessionFile) {
    const struct {
        const char16_t* session;
        const char* log;
    } cases[] = {{u"/s/net.ini", "/s/net.log"},
                 {u"/s/NET.INI", "/s/NET.log"},
                 {u"/s/report.txt", "/s/report.log"},
                 {u"/s/x.ini.bak", "/s/x.ini.log"},
                 {u"/s/network", "/s/net.log"},
                 {u".ini", ".log"},
                 {u"abcd", ".log"},
                 // The log would be the session file, emptied at each opening.
                 {u"/s/net.log", "/s/net.log.log"},
                 {u"/s/net.LOG", "/s/net.LOG.log"},
                 {u".log", ".log.log"},
                 // Too short to lose four characters.
                 {u"a", "a.log"},
                 {u"abc", "abc.log"},
                 {u"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(U8(LogFileName(c.session)), c.log) << U8(c.session);
}

TEST(TraceLog, LinesCarryTheirLevelsPrefixAndStatusTextsLoseTheirLineFeeds) {
    EXPECT_EQ(U8(TraceLine(0, u"boom")), "-- Error       - boom");
    EXPECT_EQ(U8(TraceLine(1, u"hm")), "-- Warning     - hm");
    EXPECT_EQ(U8(TraceLine(2, u"fyi")), "-- Information - fyi");
    EXPECT_EQ(U8(TraceLine(3, u"odd")), "");
    EXPECT_EQ(U8(TraceLine(-1, u"odd")), "");
    EXPECT_EQ(U8(StatusText(u"two\nlines\r\nend\n")), "twolines\rend");
}

TEST(TraceLog, PasswordsAreMaskedBeforeALineIsWritten) {
    const struct {
        const char16_t* line;
        const char* masked;
    } cases[] = {
        {u"Opened postgresql://ann:s3cret@db.local/plant",
         "Opened postgresql://ann:***@db.local/plant"},
        {u"host=db user=ann password=s3cret dbname=x", "host=db user=ann password=*** dbname=x"},
        {u"Provider=X;User Id=ann;Pwd=abc;Data Source=y",
         "Provider=X;User Id=ann;Pwd=***;Data Source=y"},
        {u"PASSWORD = 'a b c' next", "PASSWORD = *** next"},
        {u"passwd=\"q;w\";x", "passwd=***;x"},
        {u"postgresql://ann@db/plant", "postgresql://ann@db/plant"},
        {u"sqlite:/data/plant.db", "sqlite:/data/plant.db"},
        {u"mypassword=visible", "mypassword=visible"},
        {u"password is required", "password is required"},
        {u"password=", "password="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(MaskSecrets(c.line)), c.masked) << U8(c.line);
}

TEST(TraceLog, TheRepeatFilterComparesLevelAndText) {
    TraceFilter filter;
    const struct {
        int level;
        const char16_t* message;
        bool accepted;
    } cases[] = {{1, u"same", true}, {1, u"same", false}, {0, u"same", true}, {0, u"same", false},
                 {0, u"Same", true}, {2, u"other", true}, {0, u"Same", true}, {0, u"", true},
                 {0, u"", false},    {0, u"Same", true}};
    for (const auto& c : cases)
        EXPECT_EQ(filter.Accept(c.level, c.message), c.accepted) << c.level << U8(c.message);
}

TEST(CommandTable, ToolbarsAndMenusHoldWhatTheMainWindowShows) {
    const Frame frame;
    EXPECT_EQ(frame.standard.Count(), 35);
    EXPECT_EQ(frame.select.Count(), 44);
    std::set<std::u16string> images;
    for (const ButtonEntry& b : ButtonTable())
        if (!b.image.empty()) images.insert(std::u16string(b.image));
    EXPECT_EQ(images.size(), 57u);
    std::vector<std::string> tops;
    for (const forms::MenuItem* top : frame.menus.TopMenus())
        tops.push_back(U8(top->name));
    EXPECT_EQ(tops, (std::vector<std::string>{"mnuStandard", "mnuWorkspace", "mnuDocument",
                                              "mnuSelect", "mnuTools"}));
    // Every selection button but "SetMoveLabelMode" mirrors a menu item running its command.
    std::set<std::u16string> menuCommands;
    for (const MenuEntry& e : MenuTable())
        menuCommands.insert(std::u16string(e.command));
    for (const ButtonEntry& b : ButtonTable())
        if (b.toolbar == ToolbarId::Select && !b.tag.empty() && b.key != u"SetMoveLabelMode") {
            EXPECT_TRUE(menuCommands.contains(std::u16string(b.tag))) << U8(b.tag);
        }
}

} // namespace
} // namespace vesk::designer::shell
