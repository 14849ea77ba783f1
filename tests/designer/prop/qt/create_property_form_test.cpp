/*
 * Drives the real Qt form for creating a property and checks the outcome in the object model. The
 * simulated user input is queued on the event loop before the form runs, so it plays out while the
 * form is open. The form shows the state of the dialog object it is given, and accepting it adds
 * the property to the graphic type.
 */
#include "designer/dialogs/property/qt/create_property_form.h"
#include "dialog_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>

#include "cvo/enums.h"

namespace vesk::designer::dialogs::testing {
namespace {

using qt::CreatePropertyForm;

// One application serves the whole process. Its arguments are static because QApplication refers
// to them for its lifetime, and the platform is set beforehand because construction reads it.
QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "test_designer_pages_property_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

class CreatePropertyFormTest : public DialogTest {
  protected:
    void SetUp() override {
        QtApp();
        Open();
        type_ = GraphicType(u"Main", cvo::cvGraphicLink, true);
    }
    com::Ptr<cvo::ICvGraphicType> type_;
};

// A user types a name, chooses Direct, picks an effect from the list and presses OK; the form
// follows the controller (the list relabelled and refilled) and closes once the property is made.
TEST_F(CreatePropertyFormTest, TheUserMakesADirectProperty) {
    CreatePropertyDialog dialog(&tree_);
    dialog.SetGraType(type_);
    dialog.SetContainer(&host_);
    CreatePropertyForm form(dialog);
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        EXPECT_EQ(form.windowTitle(), "Create Property");
        EXPECT_TRUE(form.Kind(PropertyKind::Textual)->isChecked());
        EXPECT_FALSE(form.OkButton()->isEnabled());
        QTest::keyClicks(form.Name(), "Width");
        EXPECT_TRUE(form.OkButton()->isEnabled());
        form.Kind(PropertyKind::Direct)->click();
        EXPECT_EQ(form.List()->count(), 13); // a link's effects
        EXPECT_EQ(form.List()->currentText(), "Symbol Name");
        form.List()->setCurrentIndex(form.List()->findText("Line Width"));
        // Changing the index from code does not emit activated, which a real pick would, so the
        // signal is sent by hand.
        emit form.List()->activated(form.List()->currentIndex());
        form.OkButton()->click();
    });
    form.Run();
    // Without this check, expectations that never ran would pass unnoticed.
    EXPECT_TRUE(ran);
    EXPECT_FALSE(dialog.IsOpen());
    com::Ptr<cvo::ICvProperty> made;
    tree::Check(type_->GetProperty(u"Width", made.Put()));
    ASSERT_TRUE(made);
    std::int32_t effect = 0;
    tree::Check(made.As<cvo::ICvDirectProperty>()->GetGraphicEffect(&effect));
    EXPECT_EQ(effect, 1002);
    EXPECT_TRUE(host_.modified);
}

} // namespace
} // namespace vesk::designer::dialogs::testing
