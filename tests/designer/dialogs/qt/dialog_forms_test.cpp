// Each dialog on its Qt form, offscreen: the user types into the fields and presses Enter; the
// model holds the new object and the tree is asked to select it.
#include "designer/dialogs/frame/qt/dialog_form.h"
#include "designer/dialogs/model/association_dialogs.h"
#include "designer/dialogs/model/copy_dialogs.h"
#include "designer/dialogs/model/creation_dialogs.h"
#include "dialog_fixture.h"
#include "qt_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

// LeakSanitizer looks this function up by its exact name, hence the C linkage. Each line of the
// text suppresses leak reports whose stack matches the pattern, here those passing through the two
// system libraries.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace vesk::designer::dialogs::testing {
namespace {

// What the user does in one field: types a text, or picks an entry of a list.
struct Input {
    // Points at a control of the dialog, which the form maps to its widget; the dialog has to
    // outlive the input.
    const forms::Placement* control;
    QString typed;
    // Zero-based list index. The default of -1 means that the text is typed instead.
    int pick = -1;
};

// Runs each test on a freshly opened workspace holding the full sample model, with the dialogs
// reporting to the fixture's recording tree.
class FormTest : public DialogTest {
  protected:
    static void SetUpTestSuite() { QtApp(); }
    void SetUp() override {
        Open();
        BuildFullModel();
    }
    com::Ptr<cvo::ICvGraphicType> Graphic(std::u16string_view name) {
        com::Ptr<cvo::ICvGraphicType> type;
        workspace_->GetGraphicType(name, type.Put());
        return type;
    }
    // Shows the dialog's form modally; once it is up, does the inputs and presses Enter in the
    // last field. Returns whether the form was still open afterwards.
    bool Drive(DialogFrame& dialog, const std::vector<Input>& inputs) {
        // The container is set before the form is built on the dialog.
        dialog.SetContainer(&host_);
        qt::DialogForm form(dialog);
        // Starts as true, so a run in which the inputs were not played counts as a dialog that did
        // not close.
        bool openAfter = true;
        // Queued before Run, which blocks until the form closes; the lambda can refer to locals
        // because Run returns before they go.
        QTimer::singleShot(0, &form, [&] {
            QWidget* last = nullptr;
            for (const Input& input : inputs) {
                QWidget* widget = form.WidgetOf(*input.control);
                EXPECT_NE(widget, nullptr);
                if (widget == nullptr) continue;
                widget->setFocus();
                // Setting the index from code does not emit activated, which Qt keeps for a user's
                // choice. It is emitted by hand so that handlers depending on it run, such as
                // those filling a following list.
                if (auto* combo = qobject_cast<QComboBox*>(widget); combo && input.pick >= 0) {
                    combo->setCurrentIndex(input.pick);
                    emit combo->activated(input.pick);
                } else if (combo && combo->isEditable()) {
                    // Selecting the present text first makes the typed text replace it. Plain
                    // fields below are typed into as they stand.
                    combo->lineEdit()->selectAll();
                    QTest::keyClicks(combo->lineEdit(), input.typed);
                } else {
                    QTest::keyClicks(widget, input.typed);
                }
                last = widget;
            }
            // Without inputs the key goes to the form itself.
            QTest::keyClick(last != nullptr ? last : &form, Qt::Key_Return);
            openAfter = form.isVisible();
            // The state is stored before this, so closing a refused form does not alter the
            // result. Without the reject, Run would not return.
            if (form.isVisible()) form.reject();
        });
        form.Run();
        return openAfter;
    }
};

// Drives eleven dialogs in turn over one model, so later ones can work on what is there already.
// False from Drive means that Enter was accepted and the form closed.
TEST_F(FormTest, EachDialogTakesItsFieldsAndEnter) {
    CreateGraphicTypeDialog graphic(&tree_);
    // The blanks around the name are dropped: the type is found as Pump.
    EXPECT_FALSE(Drive(graphic, {{&graphic.name, " Pump "}, {&graphic.graphicClass, "", 4}}));
    EXPECT_TRUE(HasGraphicType(u"Pump"));

    CreateDocumentTypeDialog document(&tree_);
    EXPECT_FALSE(Drive(document, {{&document.parent, "Network"}, {&document.name, "Plant"}}));

    CreateFlagModelDialog flag(&tree_);
    EXPECT_FALSE(Drive(flag, {{&flag.name, "Beacon"}}));

    CreatePatternModelDialog pattern(&tree_);
    EXPECT_FALSE(Drive(pattern, {{&pattern.type, "", 1}, {&pattern.name, "Label"}}));

    CreateAttributeDialog attribute(&tree_);
    // Dialogs that extend or copy an existing object are given it before the form is shown.
    attribute.SetElementType(Graphic(u"Main"));
    EXPECT_FALSE(Drive(attribute, {{&attribute.name, "CVG_OriginNode"}}));

    CreateBehaviorDialog behavior(&tree_);
    // The container is needed here already, ahead of Drive, because the next call works on the
    // dialog before its form exists.
    behavior.SetContainer(&host_);
    behavior.AffectMetaTypeCombo(u"Graphic");
    EXPECT_FALSE(
        Drive(behavior, {{&behavior.objectType, "", 1}, {&behavior.eventName, "RightClick"}}));

    AssociateUserDataDialog userData(&tree_);
    userData.SetGraphicType(Graphic(u"Station"));
    // Entry 1 of the list is Kind, as the log below shows with "Code - (Kind)".
    EXPECT_FALSE(Drive(userData, {{&userData.attribute, "", 1}, {&userData.name, "Code"}}));

    AssociatePropertyDialog property(&tree_);
    property.SetGraphicType(Graphic(u"Valve"));
    // Entry 1 of the first list is Load and entry 0 of the second is Size, giving "Load - (Size)"
    // in the log.
    EXPECT_FALSE(Drive(property, {{&property.property, "", 1}, {&property.attribute, "", 0}}));

    com::Ptr<cvo::ICvDocumentType> district;
    workspace_->GetDocumentType(u"District", district.Put());
    CreateAssociationDialog association(&tree_);
    association.SetDocumentType(district);
    EXPECT_FALSE(Drive(association, {{&association.graphicType, "", 1}}));

    CopyGraphicTypeDialog copy(&tree_);
    copy.SetGraphicTypeToCopy(Graphic(u"Station"));
    EXPECT_FALSE(Drive(copy, {{&copy.name, "Depot"}}));
    EXPECT_TRUE(HasGraphicType(u"Depot"));

    com::Ptr<cvo::ICvProperty> load;
    Graphic(u"Station")->GetProperty(u"Load", load.Put());
    CopyPropertyDialog copyProperty(&tree_);
    copyProperty.SetPropertyToCopy(load);
    EXPECT_FALSE(Drive(copyProperty, {{&copyProperty.target, "", 1}}));

    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    // An accepted dialog leaves two entries, the refresh and then the request to edit the new
    // object. The refresh has to come first, since the new node is not in the tree before it.
    // Eleven dialogs make 22 entries, and an extra or missing one fails the comparison.
    EXPECT_EQ(tree_.log, (std::vector<std::string>{"refresh", "edit graphic Pump",
                                                   "refresh", "edit document Plant",
                                                   "refresh", "edit flag Beacon",
                                                   "refresh", "edit pattern Label",
                                                   "refresh", "edit attribute Main CVG_OriginNode",
                                                   "refresh", "edit behavior RightClick-Station 0",
                                                   "refresh", "edit userdata Station Code - (Kind)",
                                                   "refresh", "edit property Valve Load - (Size)",
                                                   "refresh", "edit association Frame District",
                                                   "refresh", "edit graphic Depot",
                                                   "refresh", "edit property Frame Load"}));
}

TEST_F(FormTest, ARefusedNameKeepsTheFormOpenAndEscapeClosesIt) {
    CreateFlagModelDialog flag(&tree_);
    EXPECT_TRUE(Drive(flag, {{&flag.name, "   "}}));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"The FlagModel must have a name"}));
    // The three blanks were trimmed away in the field itself, so the user finds it empty after the
    // message.
    EXPECT_EQ(flag.name.Text(), u"");

    // Escape cancels, except in the save-as dialog.
    for (const bool saveAs : {false, true}) {
        SaveAsDialog save(&tree_);
        CreateFlagModelDialog other(&tree_);
        // The cast gives both branches the common base type, so the reference binds to the chosen
        // dialog and no copy is made.
        DialogFrame& dialog = saveAs ? static_cast<DialogFrame&>(save) : other;
        dialog.SetContainer(&host_);
        qt::DialogForm form(dialog);
        bool visibleAfter = false;
        QTimer::singleShot(0, &form, [&] {
            QTest::keyClick(&form, Qt::Key_Escape);
            // Taken before the reject, which closes a form that ignored Escape so that Run can
            // return.
            visibleAfter = form.isVisible();
            if (form.isVisible()) form.reject();
        });
        form.Run();
        // With saveAs false Escape has closed the form; with saveAs true it is still up at this
        // point.
        EXPECT_EQ(visibleAfter, saveAs);
        EXPECT_FALSE(dialog.IsOpen()) << "the close box closes either";
    }
}

} // namespace
} // namespace vesk::designer::dialogs::testing
