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

#include "designer/components/qt_symbol_dialogs.h"
#include "engine_folder.h"
#include "platform/win/framebuffer.h"
#include "platform/win/qt_host.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

// Memory the desktop's system libraries keep until exit, outside the program's reach.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::designer::qt {
namespace {

using ::testing::HasSubstr;

constexpr const char* kBox = "BEGMF 'BOX'; MFVERSION 1;\nBEGPIC 'BOX'; BEGPICBODY;\n"
                             "LINE 0,0 10,0 10,10 0,10 0,0;\nENDPIC; ENDMF;\n";

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_designer_components_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class SymbolWindows : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        previous_ = std::filesystem::current_path();
        root_ = vesk::testing::MakeTempDir("vesk_symbol_windows");
        std::filesystem::current_path(root_);
        host_ = std::make_unique<win::QtHost>();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        std::ofstream(root_ / "BOX.CGM") << kBox;
        std::ofstream(root_ / "Valve.CGM")
            << "BEGMF 'Valve'; BEGPIC 'Valve'; BEGPICBODY; LINE 0,0 10,10; LINE 0,10 10,0; "
               "ENDPIC; ENDMF;";
        store_ = std::make_unique<SymbolStore>(".");
    }
    void TearDown() override {
        store_.reset();
        FCloseVesk();
        host_.reset();
        QApplication::processEvents();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }
    static int Drawn(int window) {
        QApplication::processEvents();
        return vesk::testing::DrawnPixels(window);
    }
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
    std::unique_ptr<win::QtHost> host_;
    std::unique_ptr<SymbolStore> store_;
};

TEST_F(SymbolWindows, TheBrowserShowsTheEnginesPictureAndAnswersTheChosenSymbol) {
    QtSymbolDialogs dialogs(*host_, *store_);
    SymbolBrowser browser(*store_);
    int drawnAtStart = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<SymbolBrowserDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->List()->count(), 2);
        EXPECT_EQ(dialog->List()->currentRow(), 0);
        drawnAtStart = Drawn(dialog->Picture().Picture().Window());
        dialog->List()->setCurrentRow(1);
        SavePicture(dialog, "symbol_browser.png");
        dialog->accept();
    });
    ASSERT_TRUE(browser.Browse(u"box", 0));
    EXPECT_EQ(browser.SelectedSymbol(), u"Valve");
    EXPECT_GT(drawnAtStart, 100);
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->reject();
    });
    EXPECT_FALSE(browser.Browse(u"BOX", 0));
    EXPECT_EQ(browser.SelectedSymbol(), u"Valve");
}

TEST_F(SymbolWindows, TheEditorPreviewsLiveSavesWhatReadsAndNotifies) {
    QtSymbolDialogs dialogs(*host_, *store_);
    SymbolEditor editor(*store_);
    std::vector<std::string> heard;
    editor.onOpenEditor = [&] { heard.push_back("open"); };
    editor.onCloseEditor = [&] { heard.push_back("close"); };
    editor.onSaveSymbol = [&](const std::u16string&) { heard.push_back("save"); };
    editor.OpenEditor(u"BOX", 0, u"");
    SymbolEditorWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<SymbolEditorWindow*>(w)) window = e;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->TextEdit()->toPlainText().toStdString(), kBox);
    EXPECT_GT(Drawn(window->Picture().Window()), 100);

    window->TextEdit()->setPlainText(
        QStringLiteral("BEGMF 'BOX'; BEGPIC 'BOX'; BEGPICBODY; LINE 0,0 x 1; ENDPIC; ENDMF;"));
    EXPECT_THAT(window->Status()->text().toStdString(), HasSubstr("\"x\" is not a number"));
    QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
    EXPECT_THAT(window->Status()->text().toStdString(), HasSubstr("the old symbol stays"));
    std::ifstream before(root_ / "BOX.CGM");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(before), {}), kBox);

    const std::string cross = "BEGMF 'BOX'; BEGPIC 'BOX'; BEGPICBODY; LINE 0,0 10,10; "
                              "ENDPIC; ENDMF;";
    window->TextEdit()->setPlainText(QString::fromStdString(cross));
    EXPECT_EQ(window->Status()->text(), QString());
    SavePicture(window, "symbol_editor.png");
    QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
    std::ifstream after(root_ / "BOX.CGM");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), cross);
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(heard, (std::vector<std::string>{"open", "save", "close"}));
}

} // namespace
} // namespace vesk::designer::qt
