/*
 * Presses each panel button through PressPanelButton on a page that records its calls, with
 * message boxes answered by a script, and checks what reached the page, what was asked and whether
 * the application counts as modified.
 */
#include <gmock/gmock.h>

#include "designer/panel/panel_buttons.h"
#include "panel_fixture.h"

namespace vesk::designer::panel::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A page that answers the panel buttons, recording what it was asked.
class ButtonsPage final : public TablePage, public IInformationExt {
  public:
    using TablePage::TablePage;
    void ClickOnAdd() override { calls.push_back("Add"); }
    void ClickOnEdit() override { calls.push_back("Edit"); }
    void ClickOnDelete() override { calls.push_back("Delete"); }
    void ClickOnFlag() override { calls.push_back("Flag"); }
    std::vector<std::string> calls;
};

TEST(PanelButtons, DeleteIsConfirmedFirstAndPagesWithoutButtonsAreLeftAlone) {
    win::ScriptedUi ui;
    OpenApplication application;
    MemoryStore store;
    ButtonsPage page(u"InfoTest", {}, store);

    // The answer is queued before the press, because the question is asked and answered inside
    // PressPanelButton.
    ui.AnswerMessageBox(win::IDNO);
    PressPanelButton(PanelButton::Delete, &page, application, 0);
    EXPECT_THAT(page.calls, IsEmpty());
    EXPECT_FALSE(application.Modified());
    // Stops the test here if the count is wrong, since the next two lines index the first call.
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].text, u"Do you confirm?");
    EXPECT_EQ(ui.Calls()[0].flags, win::MB_YESNO);

    ui.AnswerMessageBox(win::IDYES);
    PressPanelButton(PanelButton::Delete, &page, application, 0);
    PressPanelButton(PanelButton::Add, &page, application, 0);
    PressPanelButton(PanelButton::Edit, &page, application, 0);
    PressPanelButton(PanelButton::Flag, &page, application, 0);
    // The order is compared too, and the refused Delete has left no entry ahead of these four.
    EXPECT_THAT(page.calls, ElementsAre("Delete", "Add", "Edit", "Flag"));
    EXPECT_TRUE(application.Modified());

    // A page without the buttons: no question, nothing called.
    TablePage plain(u"InfoTest", {}, store);
    // The earlier question and the modified flag would otherwise still be there and fail the two
    // checks below.
    ui.ClearCalls();
    application.SetModified(false);
    PressPanelButton(PanelButton::Delete, &plain, application, 0);
    EXPECT_THAT(ui.Calls(), IsEmpty());
    EXPECT_FALSE(application.Modified());
}

} // namespace
} // namespace vesk::designer::panel::testing
