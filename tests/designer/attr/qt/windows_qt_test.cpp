/*
 * Opens the two effect windows as real Qt dialogs on the offscreen platform and works them as a
 * user would. Since a modal dialog blocks its caller, the edits are handed over beforehand as a
 * gesture that Later queues for the dialog's own event loop. The gesture finishes by pressing
 * Close or OK, which lets the opening call return, and the test then reads the model. One
 * QApplication serves the whole process, while the Qt host is built and taken down with each test.
 */
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <gmock/gmock.h>

#include "attr_fixture.h"
#include "designer/components/qt_symbol_dialogs.h"
#include "designer/components/symbol_store.h"
#include "designer/pages/poles/qt_windows.h"
#include "designer/pages/types/graphic_type_page.h"
#include "platform/win/framebuffer.h"
#include "platform/win/qt_host.h"
#include "vesk/vesk.h"

// Memory the desktop's system libraries keep until exit, outside the program's reach.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its C name and reads one rule per line; each rule drops
    // the leak reports whose stack matches the library named after "leak:".
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::designer::pages::poles::qt {
namespace {

using tree::Check;

// Creates the application on first use and hands out the same one afterwards, as Qt allows one per
// process. It is not deleted, so it outlasts the fixtures.
QApplication& App() {
    // Static because QApplication keeps a reference to argc and the pointer argv for its whole
    // life; locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "test_designer_pages_attr_qt";
    static char* argv[] = {name, nullptr};
    // The platform variable must be set before the constructor runs, since Qt picks its platform
    // plugin there; offscreen needs no display.
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class Windows : public testing::PageSession {
  protected:
    void SetUp() override {
        // The application must exist before the host and any widget are created.
        App();
        qtHost = std::make_unique<win::QtHost>();
        Open();
        station = GraphicType(u"Station", 2006, true);
        Check(builder_->CreateFlagModel(u"Alarm", alarm.Put()));
        Check(station->AddFlagModel(alarm.Get(), 2056));
    }
    // Runs the gesture once the dialog's own loop runs.
    static DialogHook Later(std::function<void(QDialog&)> gesture) {
        // The hook receives the dialog before its loop runs, so it just queues the gesture with a
        // zero timer. The gesture is copied because it outlives this call, and the dialog as the
        // timer's context cancels it if the dialog is destroyed first.
        return [gesture](QDialog& dialog) {
            QTimer::singleShot(0, &dialog, [&dialog, gesture] { gesture(dialog); });
        };
    }

    void TearDown() override {
        // The symbol store is a local of the test body and is already gone here, so the manager
        // must let go of its pointer before the session is torn down.
        host.manager.SetSymbolStore(nullptr);
        testing::PageSession::TearDown();
        // Released after the session, which may still need its windows while closing; the events
        // left over are handled last.
        qtHost.reset();
        QApplication::processEvents();
    }
    // Pixels of an engine window that are neither its background (the colour of pixel 0, 0) nor
    // the preview's white.
    static int DrawnPixels(int window) {
        // Lets pending paint events run first; otherwise the framebuffer could still be blank.
        QApplication::processEvents();
        win::Framebuffer* fb = win::GetWindowFramebuffer(FGetWindowHandle(window));
        if (fb == nullptr || fb->pixels.empty()) return 0;
        // The guard above makes sure that there is a pixel 0, 0 to read.
        const std::uint32_t background = fb->Row(0)[0];
        int drawn = 0;
        // The mask leaves the top byte out of the white test, so 0xFFFFFFFF and 0x00FFFFFF both
        // count as white. The background is compared with all 32 bits.
        for (int y = 0; y < fb->height; ++y)
            for (int x = 0; x < fb->width; ++x)
                drawn += fb->Row(y)[x] != background && (fb->Row(y)[x] & 0xFFFFFF) != 0xFFFFFF;
        return drawn;
    }

    std::unique_ptr<win::QtHost> qtHost;
    com::Ptr<cvo::ICvGraphicType> station;
    com::Ptr<cvo::ICvFlagModel> alarm;
};

TEST_F(Windows, ThePoleWindowFromAGraphicTypesFlagModelsTabEditsThePole) {
    std::vector<std::u16string> seen;
    PageContext context{host.application, [this] { return workspace_; }};
    // The page asks for its pole window through this callback, which gives the test a place to
    // pass its gesture along.
    context.openPoleWindow = [&](panel::IContainer& opener, com::Ptr<cvo::ICvGraphicType> type,
                                 std::u16string flagModel, panel::IInformation& caller) {
        ShowPoleWindow(nullptr, opener, std::move(type), std::move(flagModel), caller,
                       Later([&](QDialog& shown) {
                           // The hook is typed for a plain QDialog; the cast holds because
                           // ShowPoleWindow opens a PoleDialog.
                           auto& dialog = static_cast<PoleDialog&>(shown);
                           seen.push_back(dialog.windowTitle().toStdU16String());
                           seen.push_back(dialog.CloseButton()->text().toStdU16String());
                           panel::ControlManager& m = dialog.Manager();
                           Commit(m, u"Line Width", u"4");
                           SelectTab(m, u"Others");
                           Commit(m, u"Visibility", u"Invisible");
                           dialog.CloseButton()->click();
                       }));
    };
    GraphicTypePage page(context);
    host.manager.SetInfo(&page);
    page.Init(host, {station, nullptr});
    SelectTab(host.manager, u"FlagModels");
    const int row = Row(host.manager, u"Alarm");
    ASSERT_GE(row, 0);
    // Selects the flag model's row first, as the button below opens the window for the selected
    // row.
    host.manager.grid.UserClick(row, 0);
    // Baseline after the clicks that prepare the row, so the count below covers the dialog's time
    // alone.
    const int resizes = host.resizes;
    // The dialog opens, runs the gesture and closes inside this call. The references the lambdas
    // capture are therefore still alive, and the results can be read right after it.
    host.manager.btnExt.UserClick();

    EXPECT_THAT(seen, ::testing::ElementsAre(u"Pole Effect", u"Close"));
    com::Variant width, visible;
    Check(station->GetPoleEffect(u"Alarm", 1002, &width));
    Check(station->GetPoleEffect(u"Alarm", 1023, &visible));
    // Read without a conversion: the typed 4 is held as a real number.
    EXPECT_EQ(width.RealValue(), 4.0);
    EXPECT_EQ(visible.IntegerValue(), 0);
    // The graphic type page showed itself after each edit and on Close.
    EXPECT_GE(host.resizes, resizes + 3);
}

TEST_F(Windows, TheSubGraphicWindowFromAFiltersSubSymbolsTabEditsTheSubSymbol) {
    com::Ptr<cvo::ICvProperty> state = Property(station.Get(), u"State", 2060, 1);
    com::Ptr<cvo::ICvDiscreteFilter> open;
    Check(state.As<cvo::ICvDiscreteProperty>()->AddFilter(1, u"Open", com::Variant(std::int32_t{1}),
                                                          open.Put()));
    testing::CountingPage filterPage;
    std::u16string title;
    // The preview draws the station as the filter shows it: a circle, the station having no
    // symbol file.
    SymbolStore symbols(".");
    host.manager.SetSymbolStore(&symbols);
    int drawn = 0;
    ShowSubGraphicWindow(
        nullptr, host, open, u"VALVE", 1, filterPage, [this] { return workspace_; },
        Later([&](QDialog& shown) {
            auto& dialog = static_cast<SubGraphicDialog&>(shown);
            title = dialog.windowTitle().toStdU16String();
            // Measured before the edits, so the count describes the untouched preview.
            drawn = DrawnPixels(dialog.Picture()->Window());
            panel::ControlManager& m = dialog.Manager();
            Commit(m, u"Line Width", u"3");
            Commit(m, u"Fill Style", u"Hatch");
            dialog.OkButton()->click();
        }));
    EXPECT_EQ(title, u"SubSymbol Effect");
    // A floor, not an exact count: enough to tell a drawn circle from an empty preview without
    // depending on how its edge is rasterised.
    EXPECT_GT(drawn, 500);
    com::Variant width, fill;
    Check(open->GetSubSymbolEffect(u"VALVE", 1002, &width));
    Check(open->GetSubSymbolEffect(u"VALVE", 1007, &fill));
    com::Variant whole;
    // Converted before comparing, so the check holds whichever number type the effect is kept in.
    com::ChangeType(width, com::VarType::R8, whole);
    EXPECT_EQ(whole.RealValue(), 3.0);
    com::ChangeType(fill, com::VarType::I4, whole);
    EXPECT_EQ(whole.IntegerValue(), 3);
    // Closing shows the opener again without writing its row: nothing was open there.
    EXPECT_EQ(filterPage.displays, 1);
    EXPECT_EQ(filterPage.saves, 0);
}

} // namespace
} // namespace vesk::designer::pages::poles::qt
