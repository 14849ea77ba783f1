// Choosing the printer through a scripted print dialog and reading its page size.
#include <deque>
#include <optional>
#include <vector>

#include "platform/win/ui_services.h"
#include "spaces_support.h"

namespace vesk::testing {
namespace {

// Answers print dialogs from a script and keeps every request; nothing else is asked here.
class PrintDialogScript final : public win::UiServices {
  public:
    // Installs itself for as long as it lives and puts the former services back when destroyed, so
    // nested scripts have to end in reverse order.
    PrintDialogScript() : previous_(win::SetUiServices(this)) {}
    ~PrintDialogScript() override { win::SetUiServices(previous_); }

    // Every request is noted first. One for the default printer is then answered at once and takes
    // nothing from the script; any other takes the oldest answer, and an empty script counts as a
    // cancel.
    std::optional<win::PrintDialogResult> PrintDialog(const win::PrintDialogRequest& r) override {
        requests.push_back(r);
        if (r.flags & win::PD_RETURNDEFAULT) return win::PrintDialogResult{r.flags, {}};
        if (answers.empty()) return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int MessageBox(const win::MessageBoxRequest&) override { return win::IDOK; }
    // An empty result stands for a cancelled dialog, here and in the services below.
    std::optional<win::FileDialogResult> OpenFile(const win::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<win::FileDialogResult> SaveFile(const win::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<win::ColorRef> ChooseColor(const win::ColorRequest&) override {
        return std::nullopt;
    }
    std::optional<win::FontChoice> ChooseFont(const win::FontRequest&) override {
        return std::nullopt;
    }
    std::optional<std::u16string> BrowseForFolder(const win::FolderRequest&) override {
        return std::nullopt;
    }

    // A printer whose whole page is printable.
    void Answer(const char16_t* name, double widthMm, double heightMm) {
        win::PrintDialogResult r;
        r.settings.printerName = name;
        r.settings.paperWidthMm = r.settings.printableWidthMm = widthMm;
        r.settings.paperHeightMm = r.settings.printableHeightMm = heightMm;
        r.settings.marginLeftMm = r.settings.marginTopMm = 0;
        answers.push_back(r);
    }
    void Cancel() { answers.push_back(std::nullopt); }

    // An entry without a value is a cancel, which Cancel() queues.
    std::deque<std::optional<win::PrintDialogResult>> answers;
    std::vector<win::PrintDialogRequest> requests;

  private:
    win::UiServices* previous_;
};

// The script is a member, so it is in place before SetUp opens the engine and is removed only
// after TearDown.
class PrinterExportTest : public SpaceTest {
  protected:
    // Both sizes start at -1, so a call that reports success without filling them in would show.
    std::pair<int, int> Area() {
        int w = -1, h = -1;
        EXPECT_EQ(FGetPrintableArea(&w, &h), 1);
        return {w, h};
    }
    PrintDialogScript ui_;
};

TEST_F(PrinterExportTest, BeforeAnySetUpTheDefaultPrinterIsMeasuredWithoutADialog) {
    EXPECT_EQ(Area(), std::make_pair(200, 287));
    ASSERT_EQ(ui_.requests.size(), 1u);
    EXPECT_TRUE(ui_.requests[0].flags & win::PD_RETURNDEFAULT) << "no dialog shown";
}

TEST_F(PrinterExportTest, ASetUpChangesTheAreaAndACancelChangesNothing) {
    struct Step {
        const char16_t* printer; // null: the dialog is cancelled
        double widthMm, heightMm;
        std::pair<int, int> area;
    };
    // Sizes are cut to whole millimetres, not rounded: 420.6 gives 420 and 215.9 gives 215. Each
    // cancelled step repeats the area of the step before it.
    const Step steps[] = {
        {u"A3 plotter", 297, 420.6, {297, 420}},
        {nullptr, 0, 0, {297, 420}},
        {u"Letter", 215.9, 279.4, {215, 279}},
        {nullptr, 0, 0, {215, 279}},
    };
    for (const Step& s : steps) {
        if (s.printer != nullptr)
            ui_.Answer(s.printer, s.widthMm, s.heightMm);
        else
            ui_.Cancel();
        // The return value is 1 for a cancel too, so it does not tell whether a printer was
        // chosen.
        EXPECT_EQ(FPrintSetup(), 1);
        EXPECT_EQ(Area(), s.area) << (s.printer != nullptr ? "chosen" : "cancelled");
    }
    // Each dialog is the set-up form and starts from the printer chosen last.
    ASSERT_EQ(ui_.requests.size(), 4u);
    for (const auto& r : ui_.requests)
        EXPECT_EQ(r.flags & (win::PD_PRINTSETUP | win::PD_RETURNDEFAULT), win::PD_PRINTSETUP);
    // Requests 1 and 3 are the cancelled ones, each shown right after a printer was chosen, so
    // they must open with that printer's name.
    EXPECT_EQ(ui_.requests[1].settings.printerName, u"A3 plotter");
    EXPECT_EQ(ui_.requests[3].settings.printerName, u"Letter");
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(PrinterExportTest, SettingsThatMakeNoPrinterKeepThePreviousOne) {
    ui_.Answer(u"A5", 148, 210);
    FPrintSetup();
    // The dialog is accepted, but a page of 0 x 0 gives no printer, so the A5 sizes remain.
    ui_.Answer(u"Broken", 0, 0);
    FPrintSetup();
    EXPECT_EQ(Area(), std::make_pair(148, 210));
}

TEST_F(PrinterExportTest, ClosingTheEngineForgetsThePrinter) {
    ui_.Answer(u"A5", 148, 210);
    FPrintSetup();
    FCloseVesk();
    int w = -1, h = -1;
    // With the engine closed the call fails with error 10 and leaves the caller's variables
    // untouched.
    EXPECT_EQ(FGetPrintableArea(&w, &h), 0);
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(w, -1);
    ASSERT_EQ(FOpenVesk(nullptr), 610);
    // The A5 choice did not survive the close: the reopened engine asks for the default printer
    // again.
    EXPECT_EQ(Area(), std::make_pair(200, 287));
    // Either size may be left out by passing null.
    EXPECT_EQ(FGetPrintableArea(nullptr, nullptr), 1);
}

} // namespace
} // namespace vesk::testing
