/*
 * Drives the symbol browser, the symbol editor and the controls of the forms layer through real Qt
 * widgets on the offscreen platform. The fixture makes a temporary folder the working directory,
 * opens the engine there, writes two symbol files and lays a store over them. Modal dialogs are
 * answered from a zero-delay timer queued before the blocking call, while the editor window is
 * looked up among the top-level widgets. Results are read from widget texts, from the files on
 * disk and from counts of drawn pixels, and some windows are saved as pictures as well.
 */
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>

#include "designer/components/colour_object.h"
#include "designer/components/font_object.h"
#include "designer/components/qt_symbol_dialogs.h"
#include "designer/components/text_boxes.h"
#include "engine_folder.h"
#include "platform/forms/qt_buttons.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_grid.h"
#include "platform/forms/qt_inputs.h"
#include "platform/forms/qt_tabs.h"
#include "platform/forms/qt_tree.h"
#include "platform/win/framebuffer.h"
#include "platform/win/qt_host.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

// Memory the desktop's system libraries keep until exit, outside the program's reach.
extern "C" const char* __lsan_default_suppressions() {
    // The sanitizer's runtime calls this function by its name; each line of the string is one
    // pattern, matched against the frames of a leak's stack.
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::designer::qt {
namespace {

using ::testing::HasSubstr;

// A closed square of ten by ten units. The editor test compares both the shown text and the file
// on disk with this constant character for character, so its line breaks count.
constexpr const char* kBox = "BEGMF 'BOX'; MFVERSION 1;\nBEGPIC 'BOX'; BEGPICBODY;\n"
                             "LINE 0,0 10,0 10,10 0,10 0,0;\nENDPIC; ENDMF;\n";

// Builds the single QApplication a process may have on first use and gives the same one to later
// tests. The argument count, array and name are static because QApplication goes on referring to
// them as long as it lives.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test_designer_components_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The platform variable has to be set before this constructor reads it. The object is
        // never deleted, so it stays usable for every test of the run.
        return new QApplication(argc, argv);
    }();
    return *app;
}

class SymbolWindows : public ::testing::Test {
  protected:
    // QApplication must exist before any widget. The folder becomes the working directory before
    // the store is made, because the store is opened on ".", which has to be the folder the
    // symbols are written to.
    void SetUp() override {
        App();
        previous_ = std::filesystem::current_path();
        root_ = vesk::testing::MakeTempDir("vesk_symbol_windows");
        std::filesystem::current_path(root_);
        host_ = std::make_unique<win::QtHost>();
        // Any answer but 610 leaves SetUp here: the test body is then skipped, TearDown still
        // runs, and store_ is still null.
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        std::ofstream(root_ / "BOX.CGM") << kBox;
        // Two crossing lines. The name comes after BOX in the store, so this symbol is row 1 of
        // the browser and BOX is row 0.
        std::ofstream(root_ / "Valve.CGM")
            << "BEGMF 'Valve'; BEGPIC 'Valve'; BEGPICBODY; LINE 0,0 10,10; LINE 0,10 10,0; "
               "ENDPIC; ENDMF;";
        store_ = std::make_unique<SymbolStore>(".");
    }
    // Takes things down in the reverse order of SetUp: store, engine, window host. Events still
    // queued are handled next, and the old working directory is restored before the folder is
    // removed, so the process never stands in a deleted directory.
    void TearDown() override {
        store_.reset();
        FCloseVesk();
        host_.reset();
        QApplication::processEvents();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }
    // Handles pending events first, so that queued repaints are done before the pixels of the
    // engine's window are counted.
    static int Drawn(int window) {
        QApplication::processEvents();
        return vesk::testing::DrawnPixels(window);
    }
    // The folder is made on the first call and shared by the whole run; TearDown does not remove
    // it. A failed save ends only this helper, and the calling test carries on.
    void SavePicture(QWidget* w, const char* name) {
        // Kept for a person to look at, in a folder of its own.
        static const std::filesystem::path pictures =
            vesk::testing::MakeTempDir("vesk_symbol_pictures");
        const std::string file = (pictures / name).string();
        ASSERT_TRUE(w->grab().save(QString::fromStdString(file)));
        std::cout << "picture: " << file << "\n";
    }

    std::filesystem::path previous_;
    std::filesystem::path root_;
    // Held by pointer, like the store, so that TearDown can close the engine between the release
    // of the two.
    std::unique_ptr<win::QtHost> host_;
    std::unique_ptr<SymbolStore> store_;
};

// Answers the modal browser twice, first with a choice and then with a cancel, which must leave
// the earlier choice in place.
TEST_F(SymbolWindows, TheBrowserShowsTheEnginesPictureAndAnswersTheChosenSymbol) {
    QtSymbolDialogs dialogs(*host_, *store_);
    SymbolBrowser browser(*store_);
    int drawnAtStart = 0;
    // Queued before Browse, which blocks until the dialog ends. The timer fires inside the
    // dialog's own event loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<SymbolBrowserDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->List()->count(), 2);
        // Browse is given "box" in lower case and still starts on BOX, so the lookup ignores case.
        EXPECT_EQ(dialog->List()->currentRow(), 0);
        drawnAtStart = Drawn(dialog->Picture().Picture().Window());
        dialog->List()->setCurrentRow(1);
        SavePicture(dialog, "symbol_browser.png");
        dialog->accept();
    });
    ASSERT_TRUE(browser.Browse(u"box", 0));
    EXPECT_EQ(browser.SelectedSymbol(), u"Valve");
    EXPECT_GT(drawnAtStart, 100);
    // The second round rejects the dialog, so Browse answers false and SelectedSymbol still gives
    // Valve from the first round.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->reject();
    });
    EXPECT_FALSE(browser.Browse(u"BOX", 0));
    EXPECT_EQ(browser.SelectedSymbol(), u"Valve");
}

// Takes one editor window through a text that does not read and then one that does, checking
// status line and file after each.
TEST_F(SymbolWindows, TheEditorPreviewsLiveSavesWhatReadsAndNotifies) {
    QtSymbolDialogs dialogs(*host_, *store_);
    SymbolEditor editor(*store_);
    std::vector<std::string> heard;
    // The three callbacks write to one list, so the final comparison covers their order and also
    // shows that the refused save raised no notification.
    editor.onOpenEditor = [&] { heard.push_back("open"); };
    editor.onCloseEditor = [&] { heard.push_back("close"); };
    editor.onSaveSymbol = [&](const std::u16string&) { heard.push_back("save"); };
    editor.OpenEditor(u"BOX", 0, u"");
    SymbolEditorWindow* window = nullptr;
    // OpenEditor does not block here, and the window it made is found by its type among the
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<SymbolEditorWindow*>(w)) window = e;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->TextEdit()->toPlainText().toStdString(), kBox);
    EXPECT_GT(Drawn(window->Picture().Window()), 100);

    // The letter x stands where a coordinate is expected. The status line must name it as soon as
    // the text changes, before any save is tried.
    window->TextEdit()->setPlainText(
        QStringLiteral("BEGMF 'BOX'; BEGPIC 'BOX'; BEGPICBODY; LINE 0,0 x 1; ENDPIC; ENDMF;"));
    EXPECT_THAT(window->Status()->text().toStdString(), HasSubstr("\"x\" is not a number"));
    QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
    EXPECT_THAT(window->Status()->text().toStdString(), HasSubstr("the old symbol stays"));
    // The file is read back from disk, since the message alone would not prove that the old symbol
    // is still there.
    std::ifstream before(root_ / "BOX.CGM");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), kBox);

    const std::string cross = "BEGMF 'BOX'; BEGPIC 'BOX'; BEGPICBODY; LINE 0,0 10,10; "
                              "ENDPIC; ENDMF;";
    window->TextEdit()->setPlainText(QString::fromStdString(cross));
    // A text that reads clears the earlier message at once, without waiting for the save.
    EXPECT_EQ(window->Status()->text(), QString());
    SavePicture(window, "symbol_editor.png");
    QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
    std::ifstream after(root_ / "BOX.CGM");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), cross);
    window->close();
    // Lets whatever closing has queued run before the list of notifications is compared.
    QApplication::processEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"open", "save", "close"}));
}

} // namespace
} // namespace vesk::designer::qt

namespace vesk::designer::qt {
namespace {

// Every control of the forms layer and every picker of the components on one form, rendered to
// a PNG for a person to look at; the preview box shows the engine's picture of the symbol.
TEST_F(SymbolWindows, AFormWithEveryControlAndPickerRendersToAPicture) {
    using namespace vesk::forms;
    namespace fq = vesk::forms::qt;
    // The models are declared ahead of the form, so at the end of the test the form and the child
    // widgets it owns are destroyed first, while the models they were built on still exist.
    Grid grid;
    TabStrip tabs;
    Tree treeModel;
    ComboBox fonts;
    ComboBox edit(ComboStyle::Editable);
    UnicodeTextBox text;
    UnicodeMultiTextBox lines;
    ListBox list;
    CheckBox check;
    OptionGroup options(2);
    Swatch swatch;
    Button ok;
    QWidget form;
    form.resize(640, 420);

    // Add answers the new item's number, which serves as the parent of the next one; 0 puts an
    // item at the top level.
    const int root = treeModel.Add(0, u"Workspace");
    treeModel.Add(treeModel.Add(root, u"Graphic types"), u"Valve");
    treeModel.EnsureVisible(3);
    (new fq::TreeWidget(treeModel, &form))->setGeometry(8, 8, 160, 250);
    tabs.Add(0, u"General", u"General");
    tabs.Add(0, u"All", u"All");
    tabs.Select(1);
    (new fq::TabBar(tabs, &form))->setGeometry(176, 8, 260, 28);
    // The widget is made while the grid is still empty, so the rows, texts and widths set below
    // have to reach it through the model.
    auto* gridWidget = new fq::GridWidget(grid, &form);
    gridWidget->setGeometry(176, 36, 260, 120);
    grid.SetRows(4);
    const char16_t* captions[][2] = {{u"Property", u"Value"},
                                     {u"Symbol Name", u"Valve"},
                                     {u"Line Color", u"255"},
                                     {u"Text Font", u"Arial"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            grid.SetTextMatrix(r, c, captions[r][c]);
    grid.SetColWidth(0, 1800);
    grid.SetColWidth(1, 2000);
    FSetFont(u"Arial");
    FSetFont(u"Courier New");
    FontObject fontObject;
    // Fonts are counted from 1, so the loop includes FontCount itself.
    for (int i = 1; i <= fontObject.FontCount(); ++i)
        fonts.AddItem(fontObject.FontName(i));
    // Move takes twips while the other widgets are placed in pixels. Converting through the form
    // makes 176 here line up with the setGeometry calls that use 176.
    fonts.Move(fq::Twips(&form, 176), fq::Twips(&form, 164), fq::Twips(&form, 125),
               fq::Twips(&form, 24));
    new fq::ComboWidget(fonts, &form);
    edit.SetText(u"Valve");
    edit.Move(fq::Twips(&form, 310), fq::Twips(&form, 164), fq::Twips(&form, 125),
              fq::Twips(&form, 24));
    new fq::ComboWidget(edit, &form);
    text.SetText(u"\u00C9tat du r\u00E9seau");
    text.Move(fq::Twips(&form, 176), fq::Twips(&form, 194), fq::Twips(&form, 260),
              fq::Twips(&form, 24));
    // The bindings are locals declared after the form: they last through the grab and are
    // destroyed before the form.
    fq::TextBoxBinding textBinding(text, &form);
    lines.SetText(u"SELECT *\nFROM Valves");
    lines.Move(fq::Twips(&form, 176), fq::Twips(&form, 224), fq::Twips(&form, 260),
               fq::Twips(&form, 48));
    fq::TextBoxBinding linesBinding(lines, &form);
    list.AddItem(u"Valves");
    list.AddItem(u"Pipes");
    list.Move(fq::Twips(&form, 8), fq::Twips(&form, 266), fq::Twips(&form, 160),
              fq::Twips(&form, 60));
    new fq::ListWidget(list, &form);
    check.SetValue(kChecked);
    check.Move(fq::Twips(&form, 176), fq::Twips(&form, 280), fq::Twips(&form, 100),
               fq::Twips(&form, 24));
    new fq::CheckBoxWidget(check, QStringLiteral("Visible"), &form);
    // Selected before the buttons exist, so they have to take their first state from the model.
    options.Select(1);
    fq::OptionButtons optionButtons(options, {QStringLiteral("Node"), QStringLiteral("Link")},
                                    &form);
    optionButtons.Button(0)->setGeometry(176, 308, 70, 24);
    optionButtons.Button(1)->setGeometry(250, 308, 70, 24);
    ColourObject colour;
    colour.Prepare();
    colour.SetColor(ColourNumber(30, 90, 200));
    swatch.SetBackColor(colour.Color());
    swatch.Move(fq::Twips(&form, 330), fq::Twips(&form, 282), fq::Twips(&form, 40),
                fq::Twips(&form, 22));
    new fq::SwatchWidget(swatch, &form);
    ok.SetCaption(u"OK");
    ok.Default = true;
    ok.Move(fq::Twips(&form, 372), fq::Twips(&form, 340), fq::Twips(&form, 64),
            fq::Twips(&form, 26));
    new fq::ButtonWidget(ok, &form);
    // The pickers: the symbol list and the engine's preview of the chosen symbol.
    SymbolBrowsing browsing(*store_, u"Valve", 1);
    auto* symbols = new QListWidget(&form);
    for (const std::u16string& name : browsing.Names())
        symbols->addItem(forms::qt::Q(name));
    symbols->setCurrentRow(browsing.Selected());
    symbols->setGeometry(448, 8, 180, 120);
    // The box supplies the window, the preview is attached to it, and only then is the symbol
    // shown; ShowSymbol needs a window to draw in.
    auto* box = new EngineBox(*host_, 180, 180, &form);
    box->move(448, 136);
    Preview preview(*store_);
    preview.AttachWindow(box->Window());
    ASSERT_TRUE(preview.ShowSymbol(browsing.Chosen()));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_GT(Drawn(box->Window()), 100);
    const QImage picture = form.grab().toImage();
    // The swatch starts at 330,282 and is 40 by 22 pixels, so it covers x 330 to 369 and y 282 to
    // 303. The point 350,292 lies near its middle, away from any border.
    EXPECT_EQ(picture.pixelColor(350, 292), QColor(30, 90, 200));
    SavePicture(&form, "every_control_and_picker.png");
}

} // namespace
} // namespace vesk::designer::qt
