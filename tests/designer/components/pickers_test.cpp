#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "designer/components/colour_object.h"
#include "designer/components/folder_picker.h"
#include "designer/components/font_object.h"
#include "engine_folder.h"
#include "platform/forms/forms_error.h"
#include "platform/win/scripted_ui.h"

namespace vesk::designer {
namespace {

using testing::EngineFolder;

TEST(ColourObject, PickerAnswersBecomeCurrentAndACancelIsMinusOne) {
    win::ScriptedUi ui;
    ColourObject colour;
    colour.Prepare();
    colour.SetColor(0x0180FF); // red 255, green 128, blue 1
    EXPECT_EQ(colour.Red(), 255);
    EXPECT_EQ(colour.Green(), 128);
    EXPECT_EQ(colour.Blue(), 1);
    ui.AnswerColor(0x203040);
    colour.PickColor(colour.Color());
    EXPECT_EQ(colour.SelectedColor(), 0x203040);
    EXPECT_EQ(colour.Blue(), 0x20);
    ui.AnswerColor(std::nullopt);
    colour.PickColor(5);
    EXPECT_EQ(colour.SelectedColor(), -1);
    EXPECT_EQ(colour.Color(), 0x203040);
    ASSERT_EQ(ui.Calls().size(), 2u);
    EXPECT_EQ(ui.Calls()[0].kind, win::UiKind::ChooseColor);
}

class FontObjectTest : public EngineFolder {};

TEST_F(FontObjectTest, NumbersAreTheEngineFontTableAndInverseOverTheRange) {
    FontObject fonts;
    EXPECT_EQ(fonts.FontCount(), 0);
    const char16_t* names[] = {u"Arial", u"Courier New", u"\u00C9toile"};
    for (const char16_t* name : names)
        FSetFont(name);
    ASSERT_EQ(fonts.FontCount(), 3);
    for (std::int32_t i = 1; i <= fonts.FontCount(); ++i) {
        EXPECT_EQ(fonts.FontIndex(fonts.FontName(i)), i);
        EXPECT_EQ(fonts.FontNumber(fonts.FontName(i)), i);
        EXPECT_EQ(FGetFontIndex(fonts.FontName(i).c_str()), i);
    }
    EXPECT_EQ(fonts.FontName(2), u"Courier New");
    EXPECT_EQ(fonts.FontIndex(u"arial"), -1);
    EXPECT_EQ(fonts.FontIndex(u""), -1);
    for (const char16_t* bad : {u"", u"Helvetica"}) {
        try {
            fonts.FontNumber(bad);
            FAIL() << "a number for an unknown font";
        } catch (const forms::FormsError& e) {
            EXPECT_EQ(e.Code(), forms::FormsErrorCode::NotFound);
        }
    }
    EXPECT_THROW(fonts.FontName(0), forms::FormsError);
    EXPECT_THROW(fonts.FontName(4), forms::FormsError);
}

class FolderPickerTest : public EngineFolder {};

TEST_F(FolderPickerTest, AChoiceIsItsFullUtf8PathAndAnythingElseIsACancel) {
    win::ScriptedUi ui;
    const std::filesystem::path folder = root_ / "R\xC3\xA9seaux";
    std::filesystem::create_directory(folder);
    const std::u16string chosen = u"" + folder.u16string();
    std::u16string path = u"stale";
    ui.AnswerFolder(chosen);
    EXPECT_NE(BrowseForFolder(path, kFolderDesktop, u"Symbol path\r", 0, 0), 0);
    EXPECT_EQ(path, chosen);
    EXPECT_EQ(path.find(u'\0'), std::u16string::npos);
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, u"Symbol path\r");

    // A cancel after a choice still empties the path; so do answers that are no folder.
    const std::optional<std::u16string> notFolders[] = {std::nullopt, u"", u"relative/folder",
                                                        chosen + u"/absent",
                                                        (root_ / "file.txt").u16string()};
    std::ofstream(root_ / "file.txt") << "x";
    for (const auto& answer : notFolders) {
        path = u"stale";
        ui.AnswerFolder(answer);
        EXPECT_EQ(BrowseForFolder(path, kFolderDesktop, u"p", 0, 0), 0);
        EXPECT_EQ(path, u"");
    }
    // Deep paths come back whole.
    std::filesystem::path deep = folder;
    for (int i = 0; i < 30; ++i)
        deep /= "level" + std::to_string(i);
    std::filesystem::create_directories(deep);
    ui.AnswerFolder(deep.u16string());
    EXPECT_NE(BrowseForFolder(path, 12345, u"p", 0, 0), 0);
    EXPECT_GT(path.size(), 259u);
}

} // namespace
} // namespace vesk::designer
