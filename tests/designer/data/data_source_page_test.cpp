// The data source page in a host's panel, over the data sources of a session.
#include "../panel/panel_fixture.h"
#include "data_fixture.h"
#include "designer/pages/data/data_source_page.h"
#include "platform/forms/buttons.h"

#include <gmock/gmock.h>

namespace vesk::designer::data_testing {
namespace {

using ::testing::ElementsAre;

// Drives a data source page through a fake panel host and checks the grid rows for each kind of
// source, the dialog request that Edit makes and the name it answers with. The fixture opens a
// session and an SQLite connection, then builds the page over a context whose openDataSourceDialog
// records its arguments in opened and returns handBack, so no real dialog appears. ShowOn gives
// the page a source and displays it, and Rows reads back what the page put in the grid. The host
// supplies the Edit button, which the page reaches through BtnEdit.
class EditHost : public panel::testing::Host {
  public:
    forms::Button* BtnEdit() override { return &edit; }
    forms::Button edit;
};

class DataSourcePageTest : public SessionTest {
  protected:
    void SetUp() override {
        Open();
        data::Options create;
        create.create = true;
        db = data::Connection::Open("sqlite:" + (dir_ / "plant.db").string(), create);
        context = std::make_unique<pages::PageContext>(pages::PageContext{
            .application = app,
            .workspace = [this] { return workspace_; },
        });
        context->openDataSourceDialog = [this](panel::IContainer&, com::Ptr<cvo::ICvDataSource> s,
                                               bool select) {
            opened.push_back({s, select});
            return handBack;
        };
        page = std::make_unique<pages::DataSourcePage>(*context);
    }
    // Page, host and grid are reused from one call to the next, so whatever Init and Display do
    // not replace stays in the grid. A null source is passed on as a null pointer.
    void ShowOn(cvo::ICvDataSource* source) {
        host.manager.SetInfo(page.get());
        page->Init(host, panel::PageArgs{com::Ptr<com::IUnknown>(source), nullptr});
        page->Display();
    }
    std::vector<std::pair<std::u16string, std::u16string>> Rows() {
        std::vector<std::pair<std::u16string, std::u16string>> out;
        auto& grid = host.manager.grid;
        for (int r = 0; r < grid.Rows(); ++r)
            out.emplace_back(grid.TextMatrix(r, 0), grid.TextMatrix(r, 1));
        return out;
    }

    std::shared_ptr<data::Connection> db;
    panel::OpenApplication app;
    EditHost host;
    // Declared before page, which is built from *context, so it is destroyed after the page.
    std::unique_ptr<pages::PageContext> context;
    std::unique_ptr<pages::DataSourcePage> page;
    std::vector<std::pair<com::Ptr<cvo::ICvDataSource>, bool>> opened;
    // While this is empty the page sees a cancelled dialog; a test sets it to stand for an
    // accepted one.
    com::Ptr<cvo::ICvDataSource> handBack;
};

TEST_F(DataSourcePageTest, EachKindShowsItsRows) {
    using Shown = std::vector<std::pair<std::u16string, std::u16string>>;
    struct Case {
        std::int32_t kind;
        std::u16string file;
        Shown rows;
    };
    // Kinds 0 and 2 are given a file name and expect to be opened automatically; kinds 1 and 3
    // have none and expect No. Only the two ADOConnection kinds get a Parameter row. The order of
    // the rows counts too, since whole vectors are compared.
    const Case cases[] = {
        {0,
         u"plant.db",
         {{u"Name", u"S0"}, {u"Type", u"DAOJetEngineDatabase"}, {u"Automatically opened", u"Yes"}}},
        {1,
         u"",
         {{u"Name", u"S1"},
          {u"Type", u"ADOOdbcDirectConnection"},
          {u"Automatically opened", u"No"}}},
        {2,
         u"S2",
         {{u"Name", u"S2"},
          {u"Type", u"ADOConnection"},
          {u"Parameter", u"Yes"},
          {u"Automatically opened", u"Yes"}}},
        {3,
         u"",
         {{u"Name", u"S3"},
          {u"Type", u"ADOConnection"},
          {u"Parameter", u"No"},
          {u"Automatically opened", u"No"}}},
    };
    for (const Case& c : cases) {
        // Kind 2 gives u'0' + 2 = u'2' and so the name S2, which works while the kinds are single
        // digits.
        const std::u16string name = u"S" + std::u16string(1, static_cast<char16_t>(u'0' + c.kind));
        auto source = AddSource(name, c.kind, db);
        Check(source->PutFileName(c.file), "FileName");
        ShowOn(source.Get());
        EXPECT_EQ(Rows(), c.rows) << c.kind;
        // No row opens an editor, whatever tab the page is asked for.
        EXPECT_EQ(page->SetEdtControl(0), panel::Editor::None);
        page->InitTab(u"Anything");
        EXPECT_EQ(host.manager.tabStrip.Count(), 1);
        EXPECT_EQ(host.manager.tabStrip.SelectedKey(), u"General");
    }
    EXPECT_TRUE(host.edit.Visible());
    EXPECT_EQ(host.edit.Caption(), u"Edit");
}

TEST_F(DataSourcePageTest, EditOpensTheDialogAndAnswersWithTheNameHandedBack) {
    auto plant = AddSource(u"Plant", 0, db);
    ShowOn(plant.Get());
    page->ClickOnEdit();
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0].first);
    EXPECT_TRUE(opened[0].second);
    // Cancelled: the given name; a new source for a name no source has.
    EXPECT_EQ(page->Edit(u"Nobody", false), u"Nobody");
    // Index 1, because ClickOnEdit has already recorded the first request.
    EXPECT_EQ(opened[1].first, nullptr);
    handBack = AddSource(u"Made", 2, db);
    EXPECT_EQ(page->Edit(u"", true), u"Made");
    // The dialog handed back Made, but the page stays on the source it was showing.
    EXPECT_EQ(Rows().front().second, u"Plant");

    // Opened for a new source, the page has none: the grid stays as it was.
    const auto before = Rows();
    ShowOn(nullptr);
    EXPECT_EQ(Rows(), before);
}

} // namespace
} // namespace vesk::designer::data_testing
