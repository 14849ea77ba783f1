/*
 * Checks that settings are kept in files below the configuration folder and read back unchanged.
 * SetUp points XDG_CONFIG_HOME at a fresh folder and TearDown restores the saved values, so the
 * tests work away from the user's own settings.
 */
#include "temp_dir.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/win/settings.h"

namespace vesk::win {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* home = std::getenv("HOME")) savedHome = home;
        root = vesk::testing::MakeTempDir("vesk_settings");
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved = old;
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    void TearDown() override {
        if (savedHome) setenv("HOME", savedHome->c_str(), 1);
        if (saved)
            setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
    // An empty optional means the variable was not set, which differs from being set to an empty
    // string.
    std::optional<std::string> saved, savedHome;
};

TEST_F(SettingsTest, ValuesAreWrittenAndReadBackUnderTheConfigFolder) {
    EXPECT_EQ(GetSetting(u"CvDesigner2.2", u"SettingsV1.0", u"MainLeft", u"100"), u"100");
    ASSERT_TRUE(SaveSetting(u"CvDesigner2.2", u"SettingsV1.0", u"MainLeft", u"250"));
    ASSERT_TRUE(SaveSetting(u"CvDesigner2.2", u"SettingsV1.0", u"File1", u"  /a b/net.ini "));
    EXPECT_EQ(GetSetting(u"CvDesigner2.2", u"SettingsV1.0", u"MainLeft", u"100"), u"250");
    EXPECT_EQ(GetSetting(u"CvDesigner2.2", u"SettingsV1.0", u"File1"), u"  /a b/net.ini ")
        << "blanks survive";
    EXPECT_TRUE(std::filesystem::exists(root / "vesk" / "CvDesigner2.2.ini"));

    ASSERT_TRUE(DeleteSetting(u"CvDesigner2.2", u"SettingsV1.0", u"MainLeft"));
    EXPECT_EQ(GetSetting(u"CvDesigner2.2", u"SettingsV1.0", u"MainLeft", u"100"), u"100");
    // Without a key the whole section goes, so File1 is lost too.
    ASSERT_TRUE(DeleteSetting(u"CvDesigner2.2", u"SettingsV1.0"));
    EXPECT_EQ(GetSetting(u"CvDesigner2.2", u"SettingsV1.0", u"File1", u"-"), u"-");
}

TEST_F(SettingsTest, ApplicationNamesCannotLeaveTheFolder) {
    for (const char16_t* app : {u"../escape", u"/etc/passwd", u"..", u"a\\b", u".hidden"}) {
        ASSERT_TRUE(SaveSetting(app, u"S", u"k", u"v"));
        EXPECT_EQ(GetSetting(app, u"S", u"k"), u"v");
    }
    // Folders may lie only directly in root, files only in root/vesk. A name used as it stands,
    // such as ../escape, would put its file in root and fail here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        EXPECT_EQ(entry.path().parent_path(), entry.is_directory() ? root : root / "vesk")
            << entry.path();
    }
    // An empty application name and a value with a line break are refused.
    EXPECT_FALSE(SaveSetting(u"", u"S", u"k", u"v"));
    EXPECT_FALSE(SaveSetting(u"App", u"S", u"k", u"two\nlines"));
}

TEST_F(SettingsTest, RelativeConfigHomeIsIgnored) {
    // With a relative path the folder falls back to .config below HOME, which is pointed at root
    // so that the result is known.
    setenv("XDG_CONFIG_HOME", "relative/dir", 1);
    setenv("HOME", root.c_str(), 1);
    const auto folder = SettingsFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, root / ".config" / "vesk");
}

} // namespace
} // namespace vesk::win
