// Fonts for the user's locale, the refresh and save choices and the progress gauge.
#include "spatial/plugin/choice_dialog.h"
#include "spatial/plugin/font_setup.h"
#include "spatial/plugin/progress.h"

#include "platform/gis/application.h"

#include <gtest/gtest.h>

namespace vesk::plugin {
namespace {

// Checks the plugin's small user-facing parts: fonts are fitted to a locale, choice dialogs are
// worked through simulated clicks, and progress is read back from a model or from the host's
// indicator. The helper here builds a locale whose code page comes from a callback that ignores
// its argument, so a test can pair an identifier with whatever code page text it wants. The cases
// share nothing but the LC_ALL environment variable, which one test sets and then removes.
LocaleInfo Locale(std::uint32_t lcid, std::string code_page) {
    return {lcid, [code_page](std::uint32_t) { return code_page; }};
}

TEST(PluginFonts, EachLocaleGivesItsCharsetFaceAndSize) {
    struct Case {
        std::uint32_t lcid;
        std::string code_page;
        // False where the form's face must come out empty, which is the case for the non-English
        // rows.
        bool form_face_kept;
        int charset;
        std::u16string face;
        double small_size; // what 8.25 points become; 12 points always stay
    } cases[] = {
        {0x0409, "1252", true, 7, u"Tahoma", 8.25}, // English: nothing changes
        {0x0809, "1252", true, 7, u"Tahoma", 8.25},
        {0x3409, "1252", true, 7, u"Tahoma", 8.25},
        {0x040C, "1252", false, 0, u"", 8.25},
        {0x0419, "1251\0\0\0", false, 204, u"", 8.25}, // cut at the first NUL
        {0x0411, "932", false, 128, u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", 9},
        {0x0804, "936", false, 134, u"\u5B8B\u4F53", 9},
        {0x0412, "949", false, 129, u"\uAD74\uB9BC", 9},
        {0x0404, "950", false, 136, u"\u65B0\u7D30\u660E\u9AD4", 9},
        {0x041E, "874", false, 1, u"", 8.25},
        {0x041E, "", false, 1, u"", 8.25}, // no code page at all
    };
    for (const Case& c : cases) {
        // The fonts are changed in place, so each case starts with new ones. Charset 7 is expected
        // of no non-English row, so a 7 left in the small font there would show that it was
        // skipped.
        DialogFont form{u"Tahoma", 8.25, 7};
        DialogFont small{u"Tahoma", 8.25, 7}, large{u"Tahoma", 12, 7};
        // The null entry stands between two fonts: a missing font in the list must not stop the
        // call.
        SetFormFont(Locale(c.lcid, c.code_page), form, {&small, nullptr, &large});
        SCOPED_TRACE(c.lcid);
        EXPECT_EQ(form.face.empty(), !c.form_face_kept);
        EXPECT_EQ(form.charset, 7) << "the form's charset is not touched";
        EXPECT_EQ(small.charset, c.charset);
        EXPECT_EQ(small.face, c.face);
        EXPECT_EQ(small.size, c.small_size);
        EXPECT_EQ(large.size, 12);
    }
}

TEST(PluginFonts, EnvironmentLocaleReadsTheLanguage) {
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    // The variable is read at the call, so each new value of LC_ALL needs another call.
    LocaleInfo ja = EnvironmentLocale();
    EXPECT_EQ(ja.lcid, 0x0411u);
    EXPECT_EQ(AnsiCodePage(ja), 932);
    ::setenv("LC_ALL", "en_GB.UTF-8", 1);
    EXPECT_TRUE(IsEnglishLocale(EnvironmentLocale().lcid));
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(EnvironmentLocale().lcid, 0x0409u) << "unknown: English";
    ::unsetenv("LC_ALL");
}

TEST(PluginChoiceDialogs, OptionsOkAndCancel) {
    {
        ChoiceDialog d(RefreshDialogForm());
        EXPECT_EQ(d.Title(), u"Refresh document");
        EXPECT_EQ(d.Text(3), u"From local layout positions");
        EXPECT_EQ(d.options.Selected(), 3) << "the local option is on at first";
        d.ok.UserClick();
        EXPECT_FALSE(d.Shown());
        EXPECT_FALSE(d.IsCancel());
        EXPECT_EQ(d.GetOption(), kRefreshLocal);
    }
    {
        ChoiceDialog d(RefreshDialogForm());
        d.options.UserClick(0);
        d.options.UserClick(2);
        d.ok.UserClick();
        EXPECT_EQ(d.GetOption(), kRefreshSchema) << "the last click counts";
    }
    {
        ChoiceDialog d(SaveDialogForm());
        EXPECT_EQ(d.Text(0), u"In schematic database");
        EXPECT_EQ(d.Text(2), u"Save");
        d.options.UserClick(0);
        // The option can be read while the dialog is still open, so a caller has to ask IsCancel
        // before acting on it.
        EXPECT_EQ(d.GetOption(), kSaveSchema);
        d.cancel.UserClick();
        EXPECT_TRUE(d.IsCancel());
        EXPECT_FALSE(d.Shown());
    }
    // The buttons sit side by side below the options, inside the window.
    for (const ChoiceDialogForm* form : {&RefreshDialogForm(), &SaveDialogForm()}) {
        const ChoiceLayout l = LayoutOf(*form);
        ASSERT_EQ(l.options.size(), form->options.size());
        // Greater than the last pixel row means at or below the bottom edge: with an option at top
        // 40 and height 20, a button at 60 passes and one at 59 fails.
        EXPECT_GT(l.ok.top, l.options.back().top + l.options.back().height - 1);
        EXPECT_EQ(l.ok.top, l.cancel.top);
        EXPECT_LE(l.ok.left + l.ok.width, l.cancel.left);
        EXPECT_LE(l.cancel.left + l.cancel.width, l.client.width);
        EXPECT_LE(l.cancel.top + l.cancel.height, l.client.height);
    }
}

TEST(PluginProgress, PositionPastTheMaximumRaisesIt) {
    ProgressModel p;
    int repaints = 0;
    p.repaint = [&] { ++repaints; };
    p.SetPosition(100);
    // A position equal to the maximum leaves it alone; one past it raises it to the position plus
    // one, so 150 gives 151.
    EXPECT_EQ(p.MaxRange(), 100);
    p.SetPosition(150);
    EXPECT_EQ(p.MaxRange(), 151);
    p.SetMinRange(200);
    p.SetPosition(0);
    EXPECT_EQ(p.Position(), 0) << "the minimum is not compared";
    p.SetMessage(u"Restore nodes position");
    // The count covers the whole test: the five calls since the callback was set caused one
    // repaint between them.
    EXPECT_EQ(repaints, 1);
}

TEST(PluginProgress, PhasesOnTheWindowAndOnTheHostsIndicator) {
    ProgressModel window;
    {
        WindowProgress progress(window);
        progress.Phase("Restore nodes position", 3);
        for (int i = 0; i < 4; ++i)
            progress.Step();
        EXPECT_EQ(window.MaxRange(), 5) << "a fourth step past three raises the maximum";
        progress.Phase("Restore links position", 2);
        progress.Step();
    }
    // The model keeps its last phase after the adapter is destroyed. Position 1 of 2 also shows
    // that a new phase drops the steps and the raised maximum of the one before.
    EXPECT_EQ(window.Message(), u"Restore links position");
    EXPECT_EQ(window.Position(), 1);
    EXPECT_EQ(window.MaxRange(), 2);

    gis::ProgressIndicator bar;
    {
        HostProgress progress(bar);
        progress.Phase("Save position of nodes", 4);
        EXPECT_TRUE(bar.visible);
        progress.Step();
        progress.Phase("Save position of links", 7);
        progress.Step();
        progress.Step();
        EXPECT_EQ(bar.message, "Save position of links");
        // One step was made in the first phase and two in the second, so position 2 proves a
        // restart from zero; a running total would be 3.
        EXPECT_EQ(std::tuple(bar.min, bar.max, bar.position), std::tuple(0, 7, 2));
    }
    EXPECT_FALSE(bar.visible) << "hidden at the end";
}

} // namespace
} // namespace vesk::plugin
