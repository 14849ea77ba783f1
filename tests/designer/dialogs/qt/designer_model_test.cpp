// In the designer over a copy of the sample session: a graphic type is created and copied from
// the model tree's context menus, the workspace is saved, and the saved model reopens with both.
#include "checkout.h"
#include "cvo/library.h"
#include "designer/query/qt/data_forms.h"
#include "designer/shell/main_window.h"
#include "designer/shell/model_tree.h"
#include "designer/tree/model/vocabulary.h"
#include "designer/tree/qt/qt_tree_window.h"
#include "library/tool_classes.h"
#include "memory_settings.h"
#include "platform/com/registry.h"
#include "platform/data/connection.h"
#include "platform/text/utf.h"
#include "platform/win/qt_host.h"
#include "platform/win/scripted_ui.h"
#include "qt_app.h"
#include "sql_script.h"
#include "temp_dir.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace vesk::designer::shell::qt {
namespace {

namespace fs = std::filesystem;

// The child of a node with that tag (and text, when given); 0 for none.
int ChildOf(const forms::Tree& nodes, int parent, std::u16string_view tag,
            std::u16string_view text = {}) {
    // A parent of 0 stands for the top level, which is how the tests find the workspace node. The
    // first match in sibling order wins, so a tag without a text picks the first child of that
    // kind. A chained lookup whose parent came back 0 therefore searches the top level.
    for (int c = nodes.Child(parent); c != 0; c = nodes.Next(c))
        if (nodes.Tag(c) == tag && (text.empty() || nodes.Text(c) == text)) return c;
    return 0;
}

// Gives a test its own temporary copy of the session with a freshly filled database, a main window
// that has loaded it, and a scripted user interface that records message boxes.
class DesignerModelTest : public ::testing::Test {
  protected:
    // The Qt application has to exist before a widget is made. The library start and the tool
    // registrations come before SetUp, whose main window takes its parts from the registry.
    static void SetUpTestSuite() {
        dialogs::testing::QtApp();
        ASSERT_TRUE(com::Succeeded(cvo::Start()));
        ASSERT_TRUE(com::Succeeded(tools::RegisterToolClasses()));
    }
    // The order matters: the session files and the database are in place before the window loads
    // the session, and the host exists before the window that is built on it.
    void SetUp() override {
        dir_ = vesk::testing::MakeTempDir("designer_model_dialogs");
        const fs::path samples = vesk::testing::SourceDir() / "samples" / "session";
        vesk::testing::CopySampleSession(dir_);
        data::Options options;
        // Opening with create on lets plant.db be made here; the script then fills it before Load
        // reads the session beside it.
        options.create = true;
        auto db = data::Connection::Open("sqlite:" + (dir_ / "plant.db").string(), options);
        samples::RunSqlScript(*db, samples / "plant.sql");
        session_ = text::FromUtf8((dir_ / "plant.ini").string());
        host_ = std::make_unique<win::QtHost>();
        window_ = std::make_unique<MainWindow>(*host_, settings_, ApplicationParts::FromRegistry());
        // Load gets the path wrapped in double quotes, while the first test passes the same path
        // bare to Initialize.
        ASSERT_TRUE(window_->Logic().Load(u"\"" + session_ + u"\""));
        // After the window: its host installs the desktop's message boxes.
        ui_ = std::make_unique<win::ScriptedUi>();
    }
    void TearDown() override {
        // The session's close may ask about unsaved changes: still scripted.
        window_.reset();
        ui_.reset();
        host_.reset();
        // With an error code these calls do not throw, so a failed cleanup does not fail the test.
        // The working directory moves out first because some systems refuse to remove a directory
        // that is in use as one.
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(dir_, ec);
    }
    // Lists the recorded boxes in call order, converted to UTF-8 so that gtest prints them
    // readably.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const win::UiCall& c : ui_->Calls())
            out.push_back(text::ToUtf8(c.text));
        return out;
    }

    fs::path dir_;
    std::u16string session_;
    std::unique_ptr<win::ScriptedUi> ui_;
    testing::MemorySettings settings_;
    // Declared before the window that is built on it, so that members destroyed in reverse order
    // drop the window first, as TearDown does by hand.
    std::unique_ptr<win::QtHost> host_;
    std::unique_ptr<MainWindow> window_;
};

// Goes through the tree's menus for create, copy and save, then reads the files through a second
// workspace, so the final checks do not rest on what the designer still holds in memory.
TEST_F(DesignerModelTest, AGraphicTypeCreatedAndCopiedFromTheTreeIsSavedAndReopens) {
    ModelTree& model = window_->Tree();
    tree::TreeWindow& tree = model.Dialog().Window();
    ModelDialogs& dialogs = model.Dialogs();
    // The user fills each dialog the menus open and presses OK.
    dialogs.show = [&](dialogs::DialogFrame& dialog) {
        // This hook stands in for showing the dialog. Load comes before the typing because it sets
        // up the fields, and a later Load could overwrite what was typed.
        dialog.Load();
        // The dialogs are members of ModelDialogs, so comparing addresses tells which one the menu
        // item opened.
        if (&dialog == &dialogs.createGraphicType) {
            dialogs.createGraphicType.name.SetText(u"Pump");
        } else if (&dialog == &dialogs.copyGraphicType) {
            dialogs.copyGraphicType.name.SetText(u"Pump2");
        } else {
            ADD_FAILURE() << "an unexpected dialog: " << text::ToUtf8(dialog.Title());
        }
        // Ok can refuse the input and leave the dialog open, so the check after it is what shows
        // that the name was accepted.
        dialog.Ok();
        EXPECT_FALSE(dialog.IsOpen());
    };
    forms::Tree& nodes = tree.Nodes();
    const int root = ChildOf(nodes, 0, tree::tag::kWorkspace);
    const int folder = ChildOf(nodes, root, tree::tag::kGraphicTypes);
    ASSERT_NE(folder, 0);
    // RightClick answers with the name of the node's popup menu and opens nothing here; the item
    // is then run by its own name.
    ASSERT_EQ(tree.RightClick(folder), u"mnuGraphicTypes");
    model.Dialog().Menus().Run(u"mnuGraphicTypesCreate");
    // Looked up by text after the command, since the node did not exist before it. The new node
    // must also be the selected one.
    const int pump = ChildOf(nodes, folder, tree::tag::kGraphicType, u"Pump");
    ASSERT_NE(pump, 0);
    EXPECT_EQ(nodes.Selected(), pump);
    EXPECT_TRUE(window_->Logic().App()->Modified());

    ASSERT_EQ(tree.RightClick(pump), u"mnuGraphicType");
    model.Dialog().Menus().Run(u"mnuGraphicTypeCopy");
    const int copy = ChildOf(nodes, folder, tree::tag::kGraphicType, u"Pump2");
    ASSERT_NE(copy, 0);
    EXPECT_EQ(nodes.Selected(), copy);

    ASSERT_EQ(tree.RightClick(root), u"mnuWorkspace");
    model.Dialog().Menus().Run(u"mnuWorkspaceSave");
    EXPECT_FALSE(window_->Logic().App()->Modified());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();

    // Another workspace reads the saved files.
    auto reopened = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->Initialize(session_), com::S_OK);
    reopened->OpenSession(0, 0);
    // Starts as false, so a call that leaves it untouched reads as a closed session. The result of
    // OpenSession itself is not looked at; this answer decides.
    cvo::VariantBool open = 0;
    reopened->IsSessionOpen(&open);
    ASSERT_TRUE(open);
    for (const char16_t* name : {u"Pump", u"Pump2"}) {
        com::Ptr<cvo::ICvGraphicType> type;
        reopened->GetGraphicType(name, type.Put());
        ASSERT_TRUE(type) << text::ToUtf8(name);
        std::int16_t group = 0;
        type->GetIsGraphicGroup(&group);
        // The create dialog's class field was left as Load set it, and that gives a graphic group.
        // The copy has to carry the same property through the save.
        EXPECT_NE(group, 0);
    }
    reopened->PutSaveMode(1);
    // The session is closed before Terminate, undoing OpenSession and Initialize in reverse order.
    reopened->CloseSession();
    reopened->Terminate();
}

// Creating from the subtypes folder of a type must preset that type as father and its class as
// graphic class. The dialog is cancelled, so just the presets are looked at.
TEST_F(DesignerModelTest, TheCreateDialogTakesItsPresetFromTheFolder) {
    ModelTree& model = window_->Tree();
    tree::TreeWindow& tree = model.Dialog().Window();
    com::Ptr<cvo::ICvGraphicType> line;
    // The builder is another interface of the workspace the designer has open, so what it creates
    // lands in the same model.
    auto b = com::Ptr<cvo::ICvWorkspace>(window_->Logic().App()->Workspace())
                 .As<cvo::ICvWorkspaceBuilder>();
    ASSERT_EQ(b->CreateGraphicType(u"ConduitXQ", 2004, nullptr, -1, line.Put()), com::S_OK);
    com::Ptr<cvo::ICvGraphicType> branch;
    // The second type names the first as its father, which gives the first one's node a subtypes
    // folder to click on.
    ASSERT_EQ(b->CreateGraphicType(u"SpurXQ", 2004, line.Get(), 0, branch.Put()), com::S_OK);
    // The types were made behind the tree's back, so their nodes appear only after this refresh;
    // the lookups below have to follow it.
    tree.MdlTree().RefreshTree();
    forms::Tree& nodes = tree.Nodes();
    const int root = ChildOf(nodes, 0, tree::tag::kWorkspace);
    const int folder = ChildOf(nodes, root, tree::tag::kGraphicTypes);
    const int lineNode = ChildOf(nodes, folder, tree::tag::kGraphicType, u"ConduitXQ");
    const int subTypes = ChildOf(nodes, lineNode, tree::tag::kGraphicTypes);
    ASSERT_NE(subTypes, 0);
    ModelDialogs& dialogs = model.Dialogs();
    std::u16string shownClass;
    std::u16string shownFather;
    dialogs.show = [&](dialogs::DialogFrame& dialog) {
        dialog.Load();
        // Both texts are copied out between Load and Cancel, while the dialog is still open with
        // its presets.
        shownClass = dialogs.createGraphicType.graphicClass.Text();
        shownFather = dialogs.createGraphicType.father.Text();
        dialog.Cancel();
    };
    ASSERT_EQ(tree.RightClick(subTypes), u"mnuGraphicTypes");
    model.Dialog().Menus().Run(u"mnuGraphicTypesCreate");
    // The father was made with 2004, which the class field shows as Link.
    EXPECT_EQ(shownClass, u"Link");
    EXPECT_EQ(shownFather, u"ConduitXQ");
    // Creating types directly through the builder does not mark the application as modified, so
    // this stays false unless the cancelled dialog changes something.
    EXPECT_FALSE(window_->Logic().App()->Modified());
}

// Answers the data source form the menu item opens, from its own loop: `fill` sees it (null
// when none opened) and presses its buttons.
void AnswerDataSourceForm(std::function<void(query::qt::DataSourceForm*)> fill) {
    // Must be called before the menu item runs: the item blocks in the dialog's own event loop,
    // and the queued timer fires inside it. The function is moved into the timer because this call
    // returns first, so variables it captures by reference must live until the menu item returns.
    QTimer::singleShot(0, [fill = std::move(fill)] {
        QWidget* modal = nullptr;
        // Waits in steps of 20 ms, at most 150 of them, and stops as soon as a modal widget is
        // active.
        for (int waited = 0; waited < 3000 && modal == nullptr; waited += 20) {
            QTest::qWait(20);
            modal = QApplication::activeModalWidget();
        }
        // The cast gives null both when nothing opened and when some other dialog did, so the
        // callback has one case to check.
        auto* form = dynamic_cast<query::qt::DataSourceForm*>(modal);
        fill(form);
        // A modal of another kind is closed here, because the menu command waiting in its loop
        // would not return otherwise.
        if (form == nullptr && modal != nullptr) modal->close();
    });
}

// The data source's node as the tree now shows it; 0 for none.
int SourceNode(const forms::Tree& nodes, std::u16string_view name) {
    const int folder =
        ChildOf(nodes, ChildOf(nodes, 0, tree::tag::kWorkspace), tree::tag::kDataSources);
    return ChildOf(nodes, folder, tree::tag::kDataSource, name);
}

// Finds a widget by its object name at any depth. ASSERT cannot be used in a function that returns
// a value, so a miss is recorded as a failure and null is returned.
template <typename W> W* Child(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST_F(DesignerModelTest, TheDataSourceItemsOpenTheDataSourceDialog) {
    ModelTree& model = window_->Tree();
    tree::TreeWindow& tree = model.Dialog().Window();
    forms::Tree& nodes = tree.Nodes();
    const int root = ChildOf(nodes, 0, tree::tag::kWorkspace);
    const int sources = ChildOf(nodes, root, tree::tag::kDataSources);
    ASSERT_NE(sources, 0);

    // Add Data Source: an empty form; the new source is made and selected in the tree.
    bool seen = false;
    AnswerDataSourceForm([&](query::qt::DataSourceForm* form) {
        // ASSERT leaves only this callback, not the test. The flag set after it tells the test
        // whether the form was really reached.
        ASSERT_NE(form, nullptr) << "no data source dialog";
        seen = true;
        EXPECT_TRUE(Child<QLineEdit>(*form, "name")->text().isEmpty());
        Child<QLineEdit>(*form, "name")->setText(QStringLiteral("ArchiveXQ"));
        Child<QRadioButton>(*form, "dao")->click();
        Child<QLineEdit>(*form, "file")->setText(QStringLiteral("plant.db"));
        auto* ok = Child<QPushButton>(*form, "ok");
        // A click on a disabled button does nothing, so the button's state is checked before it is
        // pressed.
        ASSERT_TRUE(ok->isEnabled());
        ok->click();
    });
    ASSERT_EQ(tree.RightClick(sources), u"mnuDataSources");
    model.Dialog().Menus().Run(u"mnuDataSourcesCreate");
    EXPECT_TRUE(seen);
    const int made = SourceNode(nodes, u"ArchiveXQ");
    ASSERT_NE(made, 0);
    EXPECT_EQ(nodes.Selected(), made);
    EXPECT_TRUE(window_->Logic().App()->Modified());
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();

    // Edit on the sample's source: the form shows it; cancelled, nothing changes.
    window_->Logic().App()->SetModified(false);
    const int plant = SourceNode(nodes, u"Plant");
    ASSERT_NE(plant, 0);
    seen = false;
    AnswerDataSourceForm([&](query::qt::DataSourceForm* form) {
        ASSERT_NE(form, nullptr) << "no data source dialog";
        seen = true;
        EXPECT_EQ(Child<QLineEdit>(*form, "name")->text(), QStringLiteral("Plant"));
        // Rejecting ends the form's loop, which lets the menu command below return.
        form->reject();
    });
    // No right click opens this popup: its item runs on the node shown.
    tree.NodeClick(plant);
    model.Dialog().Menus().Run(u"mnuDataSourceEdit");
    EXPECT_TRUE(seen);
    EXPECT_FALSE(window_->Logic().App()->Modified());
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
}

// Calls the two dialog entry points directly instead of going through a menu, with the object to
// extend passed in the request.
TEST_F(DesignerModelTest, PagesOpenTheFilterAndModelDialogsThroughTheDesigner) {
    ModelTree& model = window_->Tree();
    auto b = com::Ptr<cvo::ICvWorkspace>(window_->Logic().App()->Workspace())
                 .As<cvo::ICvWorkspaceBuilder>();
    com::Ptr<cvo::ICvGraphicType> type;
    ASSERT_EQ(b->CreateGraphicType(u"GaugeXQ", 2006, nullptr, -1, type.Put()), com::S_OK);
    com::Ptr<cvo::ICvProperty> property;
    ASSERT_EQ(type->CreateProperty(u"LevelXQ", 2060, 1, 1000, property.Put()), com::S_OK);
    com::Ptr<cvo::ICvFlagModel> flag;
    // Made before the dialog opens, because the model dialog refers to it by name.
    ASSERT_EQ(b->CreateFlagModel(u"BeaconXQ", flag.Put()), com::S_OK);
    ModelDialogs& dialogs = model.Dialogs();
    dialogs.show = [&](dialogs::DialogFrame& dialog) {
        dialog.Load();
        if (&dialog == &dialogs.addFilter) {
            dialogs.addFilter.name.SetText(u"Low");
            dialogs.addFilter.value1.SetText(u"1");
        } else if (&dialog == &dialogs.addModel) {
            dialogs.addModel.model.SetText(u"BeaconXQ");
        }
        dialog.Ok();
    };
    dialogs.AddFilter({2, nullptr, property});
    std::int32_t count = 0;
    // The count is read through another interface of the same property, so it shows what reached
    // the model and not what the dialog holds.
    property.As<cvo::ICvFilteredProperty>()->GetFilterCount(&count);
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(window_->Logic().App()->Modified());
    dialogs.AddModel({3, nullptr, nullptr, type});
    com::Ptr<cvo::ICvFlagModel> attached;
    type->GetFlagModel(u"BeaconXQ", attached.Put());
    // Fetched by name from the type; a null pointer would mean that the model was not attached.
    EXPECT_TRUE(attached);
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
}

TEST_F(DesignerModelTest, TheTreesPopupShowsTheItemsAndRunsThePickedOne) {
    ModelTree& model = window_->Tree();
    // Called for its effect, as the result is dropped; the widget is taken after it.
    model.Dialog().Window();
    tree::qt::TreeWindowWidget* widget = model.Dialog().Widget();
    ASSERT_NE(widget, nullptr);
    std::vector<std::string> run;
    // Replacing the handler records the picked item's name instead of running the command on the
    // model.
    widget->runItem = [&](std::u16string_view item) { run.push_back(text::ToUtf8(item)); };
    QStringList shown;
    // Queued first because popupMenu blocks while the popup is up; the timer fires inside the
    // popup's loop.
    QTimer::singleShot(0, widget, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        for (QAction* action : popup->actions())
            shown << action->text();
        for (QAction* action : popup->actions())
            if (action->objectName() == "mnuDocumentTypeCopy") popup->setActiveAction(action);
        // Return triggers the item made active above and closes the popup, so popupMenu comes
        // back. The texts were gathered before, while the popup was still open.
        QTest::keyClick(popup, Qt::Key_Return);
    });
    widget->popupMenu(u"mnuDocumentType", QPoint(10, 10));
    EXPECT_EQ(shown, (QStringList{"Delete", "Delete Recursively", "Create Attribute",
                                  "Create Association", "Copy"}));
    EXPECT_EQ(run, (std::vector<std::string>{"mnuDocumentTypeCopy"}));
}

} // namespace
} // namespace vesk::designer::shell::qt
