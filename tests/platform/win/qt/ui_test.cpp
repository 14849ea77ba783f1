#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/win/ui_services.h"
#include "qt_host_fixture.h"
#include "qt_ui.h"

namespace vesk::testing {
namespace {

// Once the box is up, presses its button with that text (or Escape with none).
void AnswerBox(const QString& button) {
    QTimer::singleShot(50, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(u'&') == button) b->click();
    });
}

TEST_F(QtHostTest, AMessageBoxAnswersWithTheButtonPressed) {
    AnswerBox(QStringLiteral("No"));
    EXPECT_EQ(win::MessageBox(hwnd_, u"Save the net?", u"vesk", win::MB_YESNOCANCEL), win::IDNO);
    AnswerBox(QStringLiteral("Retry"));
    EXPECT_EQ(win::MessageBox(hwnd_, u"The file is busy", u"vesk", win::MB_RETRYCANCEL),
              win::IDRETRY);
}

TEST_F(QtHostTest, EscapeOnAMessageBoxAnswersCancel) {
    AnswerBox({});
    EXPECT_EQ(win::MessageBox(0, u"Go on?", u"vesk", win::MB_OKCANCEL), win::IDCANCEL);
}

TEST_F(QtHostTest, AMessageBoxForAWindowAlreadyGoneShowsNothing) {
    win::Hwnd gone = hwnd_;
    FDeleteWindow(window_);
    EXPECT_EQ(win::MessageBox(gone, u"text", u"caption", win::MB_OK), 0);
}

TEST(QtNameFilters, FilterPairsBecomeQtNameFilters) {
    EXPECT_EQ(win::qt::NameFiltersOf(u"Net files|*.NET|All files|*.*"),
              (QStringList{"Net files (*.NET)", "All files (*.*)"}));
    EXPECT_EQ(win::qt::NameFiltersOf(u"Pictures|*.png;*.bmp|"),
              (QStringList{"Pictures (*.png *.bmp)"}));
    // An unpaired description is dropped.
    EXPECT_EQ(win::qt::NameFiltersOf(u"Lonely"), QStringList{});
}

} // namespace
} // namespace vesk::testing
