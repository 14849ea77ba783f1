/*
 * Checks the symbol components without widgets: the reader of symbol texts, their extent, the
 * store of names, and the browser, editor and preview that work over a store. The text tests are
 * plain calls, while the others use a fixture with an open engine and a BOX symbol in its folder.
 * Scripted dialogs stand in for windows: a test sets a browse or edit function, which receives the
 * dialog's model and acts as the user would. What follows is read from return values,
 * notifications, files and drawn pixels.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "designer/components/preview.h"
#include "designer/components/symbol_dialogs.h"
#include "designer/components/symbol_extent.h"
#include "designer/components/symbol_store.h"
#include "engine_folder.h"
#include "faulty_disk.h"
#include "platform/forms/forms_error.h"
#include "platform/win/scripted_ui.h"

namespace vesk::designer {
namespace {

using testing::EngineFolder;
using ::testing::HasSubstr;
using testing::kBoxSymbol;

TEST(SymbolText, ReadsOrSaysWhyWithItsLine) {
    EXPECT_EQ(CheckSymbolText(kBoxSymbol), std::nullopt);
    // Accepted here: comments between percent signs, a doubled quote inside a quoted text, a
    // number with an exponent, and a semicolon inside quotes that does not end the statement.
    EXPECT_EQ(CheckSymbolText("BEGMF 'a'; % a note; % BEGPIC 'it''s'; BEGPICBODY; CIRCLE 0,0 "
                              "1.5e0; TEXT 0,0 final 'x;y'; ENDPIC; ENDMF;"),
              std::nullopt);
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "line 1: a symbol starts with BEGMF"},
        {"BEGPIC 'x'; ENDMF;", "line 1: a symbol starts with BEGMF"},
        {"BEGMF 'x';\nBEGPIC 'x'; BEGPICBODY;\nLINE 0,0 zz 1;\nENDPIC; ENDMF;",
         "line 3: \"zz\" is not a number"},
        {"BEGMF 'x'; BEGPIC 'x'; BEGPICBODY; LINE 0,0; ENDPIC; ENDMF;",
         "LINE needs at least 4 numbers"},
        {"BEGMF 'x'; BEGPIC 'x'; LINE 0,0 1,1; ENDPIC; ENDMF;", "LINE outside a picture's body"},
        {"BEGMF 'x'; BEGPIC 'x; BEGPICBODY; ENDPIC; ENDMF;", "line 1: a quoted text never ends"},
        {"BEGMF 'x'; BEGPIC 'x'; BEGPICBODY; ENDPIC;", "a symbol ends with ENDMF"},
        {"BEGMF 'x'; BEGPIC 'x'; BEGPICBODY; ENDMF;", "ENDMF inside a picture"},
        {"BEGMF 'x'; ENDMF;", "a symbol without a picture"},
        {"BEGMF 'x'; BEGPIC 'x'; BEGPICBODY; ENDPIC; ENDMF; LINE 0,0 1,1;", "text after ENDMF"},
        {"BEGMF 'x'; 12 3; ENDMF;", "\"12\" is no keyword"},
        {"BEGMF 'x'; BEGPIC 'x'; BEGPICBODY; ENDPIC; ENDMF", "ENDMF has no \";\""},
        {"BEGMF 'x'; % open", "a comment never ends"},
    };
    for (const Case& c : cases) {
        const auto why = CheckSymbolText(c.text);
        // Stops the test before an empty optional would be dereferenced below.
        ASSERT_TRUE(why.has_value()) << c.text;
        EXPECT_THAT(*why, HasSubstr(c.why)) << c.text;
    }
}

// The line spans x -2 to 4 and y 1 to 3. The circle around 10,10 with radius 2 reaches 12 on both
// axes, so the box runs from -2,1 to 12,12; using the centre alone would give 10.
TEST(SymbolText, TheExtentCoversEveryPlacedPoint) {
    const auto box = SymbolExtent("BEGMF 'x'; BEGPIC 'x'; BEGPICBODY; LINE -2,1 4,3; CIRCLE "
                                  "10,10 2; ENDPIC; ENDMF;");
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->xmin, -2);
    EXPECT_DOUBLE_EQ(box->ymin, 1);
    EXPECT_DOUBLE_EQ(box->xmax, 12);
    EXPECT_DOUBLE_EQ(box->ymax, 12);
    // Without a placed point there is no extent at all, rather than a box of zeros.
    EXPECT_FALSE(SymbolExtent("BEGMF 'x'; ENDMF;"));
}

class SymbolsTest : public EngineFolder {};

// Names are file stems of the symbol files, so notes.txt is left out. Lookup ignores case, but
// PathOf gives the spelling found on disk: Valve leads to valve.cgm.
TEST_F(SymbolsTest, NamesAreKeysOfTheStoreNeverPaths) {
    std::ofstream(root_ / "valve.cgm") << kBoxSymbol;
    std::ofstream(root_ / "Anchor.CGM") << kBoxSymbol;
    std::ofstream(root_ / "notes.txt") << "x";
    SymbolStore store(".");
    EXPECT_EQ(store.Names(), (std::vector<std::u16string>{u"Anchor", u"BOX", u"valve"}));
    EXPECT_TRUE(store.Contains(u"VALVE"));
    EXPECT_EQ(store.PathOf(u"Valve"), std::filesystem::path(".") / "valve.cgm");
    EXPECT_EQ(SymbolStore::OfEngine().Names().size(), 3u);
    // Separators, an empty name and two dots in a row are each refused; x..y shows that the dots
    // need not stand alone. FAIL leaves the test at the first name that gets through.
    for (const char16_t* bad : {u"../BOX", u"a/b", u"a\\b", u"..", u"", u"x..y"}) {
        try {
            store.PathOf(bad);
            FAIL() << "a path from a name";
        } catch (const forms::FormsError& e) {
            EXPECT_EQ(e.Code(), forms::FormsErrorCode::BadData);
        }
    }
    // The length is passed because construction from the bare literal would stop at the null
    // character and check only "a".
    EXPECT_THROW(SymbolStore::CheckName(std::u16string(u"a\0b", 3)), forms::FormsError);
}

TEST_F(SymbolsTest, BrowsingStartsOnTheNamedSymbolAndAnswersTheChoice) {
    std::ofstream(root_ / "Valve.CGM") << kBoxSymbol;
    SymbolStore store(".");
    SymbolBrowser browser(store);
    // The browser is not handed this object; its existence is what puts the scripted answers in
    // place of windows.
    ScriptedSymbolDialogs dialogs;
    // A value no row has, so the later check for 0 also fails if the browse function never ran.
    int startedOn = -2;
    dialogs.browse = [&](SymbolBrowsing& b) {
        startedOn = b.Selected();
        EXPECT_EQ(b.Font(), 3);
        // Row 1 is Valve, after BOX.
        b.Select(1);
        return true;
    };
    ASSERT_TRUE(browser.Browse(u"box", 3));
    EXPECT_EQ(startedOn, 0);
    EXPECT_EQ(browser.SelectedSymbol(), u"Valve");
    dialogs.browse = [](SymbolBrowsing&) { return false; };
    EXPECT_FALSE(browser.Browse(u"", 0));
    EXPECT_EQ(browser.SelectedSymbol(), u"Valve");
    // With no function set, Browse answers false just as it does for a cancel.
    dialogs.browse = {};
    EXPECT_FALSE(browser.Browse(u"BOX", 0));
}

// The editor's three notifications, a text that does not read kept out of the file, and a
// saved symbol then drawn by the engine.
TEST_F(SymbolsTest, TheEditorSavesOnlyWhatReadsAndTheEngineDrawsTheSavedSymbol) {
    SymbolStore store(".");
    SymbolEditor editor(store);
    ScriptedSymbolDialogs dialogs;
    std::vector<std::string> heard;
    editor.onOpenEditor = [&] { heard.push_back("open"); };
    editor.onCloseEditor = [&] { heard.push_back("close"); };
    editor.onSaveSymbol = [&](const std::u16string& name) {
        // Copying unit by unit into char is enough here because the name is plain ASCII.
        heard.push_back("save " + std::string(name.begin(), name.end()));
    };
    const std::string bigger = "BEGMF 'BOX'; MFVERSION 1; BEGPIC 'BOX'; BEGPICBODY; LINE 0,0 "
                               "20,0 20,20 0,20 0,0; LINE 0,0 20,20; ENDPIC; ENDMF;";
    std::string message;
    // Runs while the editor opens, with a refused save first and a good one after it. The list of
    // notifications must therefore hold a single "save BOX".
    dialogs.edit = [&](SymbolEditing& e) {
        EXPECT_EQ(e.Text(), kBoxSymbol);
        EXPECT_EQ(e.Parent(), u"PARENT");
        e.SetText("BEGMF 'BOX'; BEGPIC 'BOX'; BEGPICBODY; LINE 0,0 1; ENDPIC; ENDMF;");
        EXPECT_FALSE(e.Save());
        message = e.Message();
        e.SetText(bigger);
        EXPECT_TRUE(e.Save());
    };
    editor.OpenEditor(u"BOX", 0, u"PARENT");
    EXPECT_THAT(message, HasSubstr("the old symbol stays"));
    EXPECT_THAT(message, HasSubstr("LINE needs at least 4 numbers"));
    EXPECT_EQ(heard, (std::vector<std::string>{"open", "save BOX"}));
    // The end of the edit function does not close the editor; it stays open until the scripted
    // editor is closed below.
    EXPECT_TRUE(editor.Open());
    EXPECT_EQ(ReadFile(root_ / "BOX.CGM"), bigger);
    dialogs.editors.back()->Close();
    EXPECT_EQ(heard.back(), "close");
    EXPECT_FALSE(editor.Open());

    // Made after the save, so the pixels come from the new contents of BOX.CGM.
    Preview preview(store);
    preview.AttachWindow(window_);
    ASSERT_TRUE(preview.ShowSymbol(u"BOX"));
    const int drawn = DrawnPixels();
    // The diagonal of the saved version is drawn.
    EXPECT_GT(drawn, 300);
}

TEST_F(SymbolsTest, AFailedSaveKeepsTheOldFile) {
    SymbolStore store(".");
    SymbolEditing editing(store, u"BOX", u"");
    editing.SetText("BEGMF 'BOX'; BEGPIC 'BOX'; BEGPICBODY; LINE 0,0 5,5; ENDPIC; ENDMF;");
    {
        // The failing disk lasts for this block only, so the read below works normally. A save
        // that had emptied the old file before failing would show up in that comparison.
        testing::FaultyDisk full(8);
        EXPECT_FALSE(editing.Save());
    }
    EXPECT_THAT(editing.Message(), HasSubstr("cannot be written"));
    EXPECT_EQ(ReadFile(root_ / "BOX.CGM"), kBoxSymbol);
}

// A name starting with # is a built-in symbol and is passed over quietly, while a name the store
// forbids throws. Neither may raise onOpenEditor or make an editor.
TEST_F(SymbolsTest, BuiltInAndBadNamesOpenNoEditor) {
    SymbolStore store(".");
    SymbolEditor editor(store);
    ScriptedSymbolDialogs dialogs;
    int opened = 0;
    editor.onOpenEditor = [&] { ++opened; };
    // Set so that a window could open: the empty list of editors then has to come from the names.
    dialogs.edit = [](SymbolEditing&) {};
    editor.OpenEditor(u"#65", 0, u"");
    EXPECT_THROW(editor.OpenEditor(u"../BOX", 0, u""), forms::FormsError);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(dialogs.editors.empty());
    // Where no window can open, the editor closes as it opens.
    dialogs.edit = {};
    int closed = 0;
    editor.onCloseEditor = [&] { ++closed; };
    editor.OpenEditor(u"BOX", 0, u"");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(SymbolsTest, PreviewsDrawModelsAndAVanishedOneShowsNothingWithoutABox) {
    // Records calls to the user interface; the check at the end that there were none shows that a
    // vanished model raises no message box.
    win::ScriptedUi ui;
    SymbolStore store(".");
    Preview preview(store);
    preview.AttachWindow(window_);
    // The group and the two models below are made once a current net exists. All of them use BOX,
    // so each drawn case puts the same symbol in the window.
    FSetCurrentNet(FCreateNet(FObjectName, u"main", 0));
    void* group = FCreateGroup(F_NODE_TYPE, FObjectName, u"Valve", FSymbol, u"BOX", 0);
    ASSERT_NE(group, nullptr);
    void* flag = FCreateFlagModel(FObjectName, u"Tag", FSymbol, u"BOX", 0);
    void* pattern = FCreatePatternModel(FSymbol, u"BOX", FObjectName, u"Marks", 0);
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(pattern, nullptr);
    struct Case {
        const char* what;
        std::function<void()> show;
        bool drawn;
    };
    // The order matters: the drawn cases come first, so the vanished type also proves that the
    // previous picture is cleared and the pixel count falls to 0.
    const Case cases[] = {
        {"graphic type", [&] { preview.ShowGraphicType(u"Valve"); }, true},
        {"filter value", [&] { preview.ShowFilterValue(u"Valve", u"Status", u"1"); }, true},
        {"flag model", [&] { preview.ShowFlagModel(u"Tag"); }, true},
        {"pattern model", [&] { preview.ShowPatternModel(u"Marks"); }, true},
        {"vanished type", [&] { preview.ShowGraphicType(u"Gone"); }, false},
        {"built-in symbol", [&] { preview.ShowSymbol(u"#65"); }, false},
    };
    for (const Case& c : cases) {
        c.show();
        EXPECT_EQ(preview.Picture().Showing(), c.drawn) << c.what;
        EXPECT_EQ(DrawnPixels() > 0, c.drawn) << c.what;
    }
    // Once the group is dissolved, the name that drew in the first case must show nothing.
    FDissolveGroup(group);
    preview.ShowGraphicType(u"Valve");
    EXPECT_FALSE(preview.Picture().Showing());
    EXPECT_TRUE(ui.Calls().empty());
}

} // namespace
} // namespace vesk::designer
