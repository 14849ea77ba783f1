/*
 * Checks the colour, font and folder components against an engine running on the headless host.
 * Colour numbers are compared with the engine's own palette, and font numbers with its font table.
 * Dialogs are scripted: a test queues the answer, calls the component, then looks at the recorded
 * call and at what the component kept. Each test gets its own folder and engine from EngineFolder,
 * which matters because the tests define colours and fonts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "designer/components/colour_object.h"
#include "designer/components/engine_palette.h"
#include "designer/components/folder_picker.h"
#include "designer/components/font_object.h"
#include "engine_folder.h"
#include "platform/forms/forms_error.h"
#include "platform/win/scripted_ui.h"

namespace vesk::designer {
namespace {

using testing::EngineFolder;

class ColourObjectTest : public EngineFolder {
  protected:
    static forms::Rgb Palette(int index) {
        // Values the engine leaves unset stay at -1, which matches no real colour.
        double r = -1, g = -1, b = -1;
        FGetColorValue(index, &r, &g, &b);
        return {static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
    }
    static forms::Rgb Shown(const ColourObject& colour) {
        return {colour.Red(), colour.Green(), colour.Blue()};
    }
    // Picks `answer` (nullopt cancels) in a picker seeded with `seed`; answers the seed colour.
    std::uint32_t Pick(ColourObject& colour, std::int32_t seed, std::optional<forms::Rgb> answer) {
        // Old calls are dropped so that the first recorded one belongs to this pick. The answer
        // has to be queued before PickColor, which asks for it while it runs.
        ui_.ClearCalls();
        ui_.AnswerColor(answer ? std::optional<win::ColorRef>(static_cast<win::ColorRef>(
                                     forms::ColourNumber(answer->red, answer->green, answer->blue)))
                               : std::nullopt);
        colour.PickColor(seed);
        EXPECT_EQ(ui_.Calls().size(), 1u);
        // The size check above does not stop the test, so an empty record gives 0 instead of being
        // indexed.
        return ui_.Calls().empty() ? 0 : ui_.Calls()[0].flags;
    }
    win::ScriptedUi ui_;
};

TEST_F(ColourObjectTest, ColourNumbersShowAsTheEnginePaletteDrawsThem) {
    ColourObject colour;
    colour.Prepare();
    struct Case {
        std::int32_t number;
        forms::Rgb rgb;
    };
    // 65536 + 2 is the telling case: if only the low byte were used it would show entry 2, green,
    // but black is expected.
    const Case cases[] = {
        {0, {0, 0, 0}},         {1, {255, 0, 0}},       {2, {0, 255, 0}},
        {7, {255, 165, 0}},     {9, {255, 255, 255}},   {254, {192, 192, 192}},
        {255, {255, 255, 255}}, {100, {0, 0, 0}},       // a free entry draws black
        {65280, {0, 0, 0}},     {65536 + 2, {0, 0, 0}}, // beyond the palette: no entry, black
        {256, {0, 0, 0}},       {-1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        colour.SetColor(c.number);
        EXPECT_EQ(colour.Color(), c.number); // kept as given
        EXPECT_EQ(Shown(colour), c.rgb);
        // Only 0 to 255 are palette entries, so only those are compared with the engine.
        if (c.number >= 0 && c.number < 256) {
            EXPECT_EQ(Shown(colour), Palette(c.number));
        }
    }
    // A colour the session defines shows as defined.
    FSetRGBColor(7, u"Amber", 250, 200, 10);
    // Entry 7 was redefined after Prepare, so SetColor has to show the palette as it is now and
    // not as it was then.
    colour.SetColor(7);
    EXPECT_EQ(Shown(colour), (forms::Rgb{250, 200, 10}));
}

TEST_F(ColourObjectTest, WithNoEngineOpenNumbersShowInThePaletteEveryEngineOpensWith) {
    // Collected while the engine is still open, to compare with what is shown once it has closed.
    std::vector<forms::Rgb> opened;
    for (int i = 0; i < 256; ++i)
        opened.push_back(Palette(i));
    FCloseVesk();
    ColourObject colour;
    colour.Prepare();
    for (int i = 0; i < 256; ++i) {
        colour.SetColor(i);
        EXPECT_EQ(Shown(colour), opened[static_cast<std::size_t>(i)]) << i;
    }
    // The picker finds the nearest of those colours too.
    EXPECT_EQ(Pick(colour, 3, forms::Rgb{250, 160, 5}), 0xFF0000u);
    // Orange, (255, 165, 0), is 5 away from the answer in each channel.
    EXPECT_EQ(colour.SelectedColor(), 7);
    // TearDown closes the engine, so one is opened again for it.
    ASSERT_EQ(FOpenVesk(nullptr), 610);
}

TEST_F(ColourObjectTest, ThePickerAnswersAPaletteIndex) {
    ColourObject colour;
    colour.Prepare();
    struct Case {
        std::int32_t seed;
        forms::Rgb answer;
        std::int32_t index;
    };
    // The seed decides when the answer equals the colour it shows: white picked from 255 stays
    // 255, while white picked from 2 becomes 9, the first white. For (130, 130, 130), entry 254 is
    // 62 off in each channel, against 125 for white and 130 for black.
    const Case cases[] = {
        {7, {0, 255, 0}, 2},         // an exact match
        {7, {250, 160, 5}, 7},       // the nearest entry
        {2, {255, 255, 255}, 9},     // the first of two whites
        {255, {255, 255, 255}, 255}, // unchanged: the number stays
        {65280, {0, 0, 0}, 65280},   // an older number left as it draws stays too
        {65280, {0, 250, 0}, 2},     // and becomes an index once changed
        {-1, {130, 130, 130}, 254},  // no colour yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        // A negative seed stands for no colour, and the dialog then starts from white.
        const forms::Rgb seeded = c.seed >= 0 ? EngineColourRgb(c.seed) : forms::Rgb{255, 255, 255};
        EXPECT_EQ(Pick(colour, c.seed, c.answer), static_cast<std::uint32_t>(forms::ColourNumber(
                                                      seeded.red, seeded.green, seeded.blue)));
        EXPECT_EQ(colour.SelectedColor(), c.index);
        EXPECT_EQ(colour.Color(), c.index);
    }
    // Orange is (255, 165, 0), and 165 is A5 in hexadecimal: blue 00, green A5, red FF.
    EXPECT_EQ(Pick(colour, 7, forms::Rgb{255, 0, 0}), 0x00A5FFu); // orange seeds the picker
    // A session's own colour is matched exactly; no entry is defined for a new colour.
    FSetRGBColor(20, u"Teal", 0, 128, 128);
    Pick(colour, 0, forms::Rgb{0, 128, 128});
    EXPECT_EQ(colour.SelectedColor(), 20);
    Pick(colour, 0, forms::Rgb{10, 20, 30});
    // Black is the nearest entry to (10, 20, 30), hence 0. The check that follows looks for a
    // palette entry made on the side: 253 must still be undefined.
    EXPECT_EQ(colour.SelectedColor(), 0);
    EXPECT_EQ(FGetColorValue(253, nullptr, nullptr, nullptr), nullptr);
    // A cancel answers -1 and keeps the current colour.
    colour.SetColor(65280);
    Pick(colour, 65280, std::nullopt);
    EXPECT_EQ(colour.SelectedColor(), -1);
    // After a cancel the two differ: SelectedColor reports -1 while Color still holds 65280.
    EXPECT_EQ(colour.Color(), 65280);
    EXPECT_EQ(ui_.Calls()[0].answer, win::IDCANCEL);
}

class FontObjectTest : public EngineFolder {};

TEST_F(FontObjectTest, NumbersAreTheEngineFontTableAndInverseOverTheRange) {
    FontObject fonts;
    EXPECT_EQ(fonts.FontCount(), 0);
    const char16_t* names[] = {u"Arial", u"Courier New", u"\u00C9toile"};
    // Fonts are numbered from 1 in the order they are set, so Courier New is 2.
    for (const char16_t* name : names)
        FSetFont(name);
    ASSERT_EQ(fonts.FontCount(), 3);
    for (std::int32_t i = 1; i <= fonts.FontCount(); ++i) {
        EXPECT_EQ(fonts.FontIndex(fonts.FontName(i)), i);
        EXPECT_EQ(fonts.FontNumber(fonts.FontName(i)), i);
        EXPECT_EQ(FGetFontIndex(fonts.FontName(i).c_str()), i);
    }
    EXPECT_EQ(fonts.FontName(2), u"Courier New");
    // Names match by exact case, and an unknown name gives -1 here where FontNumber throws.
    EXPECT_EQ(fonts.FontIndex(u"arial"), -1);
    EXPECT_EQ(fonts.FontIndex(u""), -1);
    for (const char16_t* bad : {u"", u"Helvetica"}) {
        // Caught by hand because the error's code is checked too, not just its type.
        try {
            fonts.FontNumber(bad);
            FAIL() << "a number for an unknown font";
        } catch (const forms::FormsError& e) {
            EXPECT_EQ(e.Code(), forms::FormsErrorCode::NotFound);
        }
    }
    // With three fonts the valid numbers are 1 to 3, so these two lie just outside either end.
    EXPECT_THROW(fonts.FontName(0), forms::FormsError);
    EXPECT_THROW(fonts.FontName(4), forms::FormsError);
}

class FolderPickerTest : public EngineFolder {};

TEST_F(FolderPickerTest, AChoiceIsItsFullUtf8PathAndAnythingElseIsACancel) {
    win::ScriptedUi ui;
    // The bytes C3 A9 are the UTF-8 form of an accented e, so the path is not plain ASCII.
    const std::filesystem::path folder = root_ / "R\xC3\xA9seaux";
    std::filesystem::create_directory(folder);
    const std::u16string chosen = u"" + folder.u16string();
    std::u16string path = u"stale";
    ui.AnswerFolder(chosen);
    EXPECT_NE(BrowseForFolder(path, kFolderDesktop, u"Symbol path\r", 0, 0), 0);
    EXPECT_EQ(path, chosen);
    // The string must end with the path, with no terminator or padding counted in its length.
    EXPECT_EQ(path.find(u'\0'), std::u16string::npos);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, u"Symbol path\r");

    // A cancel after a choice still empties the path; so do answers that are no folder.
    const std::optional<std::u16string> notFolders[] = {std::nullopt, u"", u"relative/folder",
                                                        chosen + u"/absent",
                                                        (root_ / "file.txt").u16string()};
    // The file has to exist, so that it is turned down for not being a folder; the absent path
    // above covers the other reason.
    std::ofstream(root_ / "file.txt") << "x";
    for (const auto& answer : notFolders) {
        // Set again each round, as otherwise the empty path left by the round before would satisfy
        // the check.
        path = u"stale";
        ui.AnswerFolder(answer);
        EXPECT_EQ(BrowseForFolder(path, kFolderDesktop, u"p", 0, 0), 0);
        EXPECT_EQ(path, u"");
    }
    // Deep paths come back whole.
    std::filesystem::path deep = folder;
    // The thirty levels add 230 characters: ten names of 6, twenty of 7 and 30 separators. With
    // the folder's own path in front, the whole should pass 259, the longest that fits a Windows
    // MAX_PATH buffer with its terminator.
    for (int i = 0; i < 30; ++i)
        deep /= "level" + std::to_string(i);
    std::filesystem::create_directories(deep);
    ui.AnswerFolder(deep.u16string());
    EXPECT_NE(BrowseForFolder(path, 12345, u"p", 0, 0), 0);
    EXPECT_GT(path.size(), 259u);
}

} // namespace
} // namespace vesk::designer
