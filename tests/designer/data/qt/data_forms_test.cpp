// The data dialogs' forms on Qt's offscreen platform: in a session opened from the sample, a
// new data source over the sample database is made in the data source form, and the sample
// type's query is previewed in the query editor form.
#include "designer/query/qt/data_forms.h"

#include "checkout.h"
#include "data_fixture.h"
#include "platform/win/scripted_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <filesystem>

namespace vesk::designer::data_testing {
namespace {

namespace q = query;

// Works three Qt forms by finding their widgets by name and filling or clicking them, then checks
// the session and the lists they show. App makes the one QApplication on its first call and
// returns it from then on; Qt needs it before any widget, and the platform has to be chosen before
// it is built, so SetUp calls App first. SetUp then copies the sample session into the test's
// folder and opens it. The test makes the source Plant in one form, pages through the Station
// query in the next and adds an identifier entry in the last.
QApplication& App() {
    // QApplication keeps referring to argc and argv for as long as it lives, so they are static
    // and not locals of the first call.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The lookup goes by object name and widget type, so both must agree with what the form sets. A
// function that returns a value cannot use ASSERT, hence the EXPECT.
template <typename W> W* Child(QWidget& form, const char* name) {
    W* w = form.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class FormsTest : public SessionTest {
  protected:
    void SetUp() override {
        App();
        const char* folder = std::getenv("VESK_SAMPLE_SESSION");
        // A fatal failure in SetUp keeps the test body from running, and a path cannot be built
        // from a null pointer.
        ASSERT_NE(folder, nullptr);
        sample = folder;
        // The session in the test's own folder, its database a copy of the sample's.
        vesk::testing::CopySampleSession(dir_);
        // The relative name sample.db typed into the form below means this copy.
        fs::copy_file(sample / "plant.db", dir_ / "sample.db");
        Write("plant.ini", "VERSION = 220\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\nMDL = "
                           "plant\r\nEND\r\n");
        // The workspace starts from the file just written, so the order of Write, Initialize and
        // OpenSession matters.
        ASSERT_EQ(workspace_->Initialize(Path("plant.ini")), com::S_OK);
        workspace_->OpenSession(0, 0);
    }

    fs::path sample;
    win::ScriptedUi ui;
    panel::OpenApplication app;
};

TEST_F(FormsTest, ANewSourceOverTheSampleDatabaseAndTheSampleTypesQueryPreviewed) {
    int refreshed = 0;
    std::u16string selected;
    q::qt::UiDataSourceHost host(
        app, [this] { return workspace_; }, [&] { ++refreshed; },
        [&](std::u16string_view name) { selected = name; }, nullptr);
    q::DataSourceDialog dialog(host);
    // With this set, accepting the dialog passes the new source's name to the callback that fills
    // selected.
    dialog.SetSelectInTree(true);
    dialog.Show();
    {
        // The form lives only in this block, while the dialog it is built on outlives it.
        q::qt::DataSourceForm form(dialog);
        auto* ok = Child<QPushButton>(form, "ok");
        EXPECT_FALSE(ok->isEnabled());
        Child<QLineEdit>(form, "name")->setText(QStringLiteral("Plant"));
        Child<QRadioButton>(form, "dao")->click();
        // isVisibleTo tells whether the widget would show along with the form, so it works even if
        // the form itself is not on screen.
        EXPECT_FALSE(Child<QWidget>(form, "editConnection")->isVisibleTo(&form));
        Child<QLineEdit>(form, "file")->setText(QStringLiteral("sample.db"));
        ASSERT_TRUE(ok->isEnabled());
        ok->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    ASSERT_TRUE(Source(u"Plant"));
    EXPECT_EQ(selected, u"Plant");
    EXPECT_TRUE(app.Modified());

    com::Ptr<cvo::ICvGraphicType> station;
    Check(workspace_->GetGraphicType(u"Station", station.Put()), "Station");
    ASSERT_TRUE(station);

    struct Host : q::QueryEditorHost {
        panel::OpenApplication& a;
        com::Ptr<cvo::ICvWorkspace> w;
        std::vector<std::u16string> messages;
        Host(panel::OpenApplication& a, com::Ptr<cvo::ICvWorkspace> w) : a(a), w(std::move(w)) {}
        panel::Application& App() override { return a; }
        com::Ptr<cvo::ICvWorkspace> Workspace() override { return w; }
        void Message(std::u16string_view t) override { messages.emplace_back(t); }
        com::Ptr<cvo::ICvDataSource> EditDataSource(cvo::ICvDataSource*) override { return {}; }
        void Closed(bool) override {}
    } editorHost(app, workspace_);
    q::QueryEditor editor(editorHost);
    editor.SetElementType(station.As<cvo::ICvElementType>());
    q::qt::QueryEditorForm form(editor);
    editor.Open();
    // The form was built before Open ran, so it has to be brought up to date with what Open
    // loaded.
    form.Sync();
    form.show();
    QApplication::processEvents();
    // The part after << is evaluated only on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(editorHost.messages.empty()) << Utf8(editorHost.messages.front());
    auto* tables = Child<QListWidget>(form, "tables");
    ASSERT_GT(tables->count(), 0);
    EXPECT_EQ(tables->currentItem()->text(), QStringLiteral("stations"));
    auto* grid = Child<QTableWidget>(form, "gridQuery");
    ASSERT_GT(grid->columnCount(), 1);
    // The first record stands in grid row 2, with its record number in column 0 and its fields
    // from column 1 on.
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("1"));
    ASSERT_NE(grid->item(2, 1), nullptr);
    EXPECT_FALSE(grid->item(2, 1)->text().isEmpty());
    // The next page of the preview shows the next record numbers.
    Child<QPushButton>(form, "queryNext")->click();
    // Page 2 starts at (2 - 1) * 50 + 1 = 51.
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("51"));

    // The identifier field editor offers the type's fields and the document keys.
    struct IdHost : q::IdentifierEditorHost {
        panel::OpenApplication& a;
        explicit IdHost(panel::OpenApplication& a) : a(a) {}
        panel::Application& App() override { return a; }
        void Message(std::u16string_view) override {}
        std::u16string ShownList() override { return u""; }
        void Redisplay() override {}
    } idHost(app);
    q::IdentifierEditor ids(idHost);
    ids.SetElementType(station.As<cvo::ICvElementType>());
    ids.Load();
    q::qt::IdentifierForm idForm(ids);
    auto* fieldList = Child<QListWidget>(idForm, "fields");
    // At least one field of the query plus the two document keys. The keys come last, which puts
    // CVG_DocumentType at count - 2.
    ASSERT_GE(fieldList->count(), 3);
    EXPECT_EQ(fieldList->item(fieldList->count() - 2)->text(), QStringLiteral("CVG_DocumentType"));
    // The sample type may already have identifier entries, so the check is on the increase and not
    // on a fixed count.
    const int before = Child<QListWidget>(idForm, "identifier")->count();
    // Emitting the signal by hand stands in for a real double click on the first field.
    emit fieldList->itemDoubleClicked(fieldList->item(0));
    EXPECT_EQ(Child<QListWidget>(idForm, "identifier")->count(), before + 1);
}

} // namespace
} // namespace vesk::designer::data_testing
