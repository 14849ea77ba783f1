// The query editor without widgets: its text rules and geometry, then the editor over a session
// and a database of each back end.
#include "data_fixture.h"
#include "designer/query/grid_geometry.h"
#include "designer/query/query_editor.h"
#include "designer/query/query_text.h"

#include <gmock/gmock.h>

namespace vesk::designer::data_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace q = query;

// JoinQueryLines turns each CR LF pair, lone CR or lone LF into one blank and trims nothing. So
// "a\r\n\r\nb" holds two breaks and gives two blanks, and a break at the end of the text leaves a
// blank there.
TEST(QueryText, LineBreaksOfEveryKindBecomeOneBlank) {
    struct Case {
        std::u16string in, out;
    };
    for (const Case& c : {Case{u"SELECT *\r\nFROM T", u"SELECT * FROM T"}, Case{u"a\rb", u"a b"},
                          Case{u"a\nb", u"a b"}, Case{u"a\r", u"a "}, Case{u"a\r\n\r\nb", u"a  b"},
                          Case{u"plain", u"plain"}}) {
        EXPECT_EQ(q::JoinQueryLines(c.in), c.out) << Utf8(c.in);
    }
}

// A text with a FROM clause yields its first table in upper case, with outer quotes removed and
// doubled quotes made single. A bare name is trimmed but keeps its case, and a SELECT without FROM
// comes back whole. Since the case can change on the way, a caller has to compare the result with
// catalogue names without regard to case.
TEST(QueryText, TableNameOfAQuery) {
    struct Case {
        std::u16string query, table;
    };
    for (const Case& c : {
             Case{u"select * from Nodes where x=1", u"NODES"},
             Case{u"SELECT a FROM T1, T2 WHERE b = 1", u"T1"},
             Case{u"SELECT a FROM T1 WHERE b IN (1, 2)", u"T1"},
             Case{u"  SELECT a FROM Links", u"LINKS"},
             Case{u" Nodes ", u"Nodes"},
             Case{u"SELECT * FROM \"my \"\"odd\"\" table\"", u"MY \"ODD\" TABLE"},
             Case{u"SELECT 1", u"SELECT 1"},
         }) {
        EXPECT_EQ(q::TableNameOfQuery(c.query), c.table) << Utf8(c.query);
    }
    // The opposite direction: the name is put in quotes and each quote inside it is doubled, so an
    // odd name survives the trip into SQL with its case intact.
    EXPECT_EQ(q::AllRecordsQuery(u"my \"odd\" table"), u"SELECT * FROM \"my \"\"odd\"\" table\"");
}

// Three columns share what the grid leaves them, 3 * 2833 = 8499 of 9340 twips. Twelve would get
// less than 9340 / 12 = 778 each, so they take 1000 and run past the grid's width. The list can
// also be empty although columns were asked for, so a caller can't index it by column without
// checking its size.
TEST(QueryGeometry, PreviewColumnsShareTheGridOrTakeAThousandTwips) {
    EXPECT_THAT(q::SizePreviewColumns(9340, 500, 3), ElementsAre(2833, 2833, 2833));
    EXPECT_EQ(q::SizePreviewColumns(9340, 500, 12), std::vector<std::int32_t>(12, 1000));
    EXPECT_THAT(q::SizePreviewColumns(9000, 500, 9), IsEmpty());
    const std::u16string texts[] = {u"id", u"Integer", u"0123456789", u"x"};
    EXPECT_EQ(q::FitColumnWidth(texts), 1300);
}

TEST(QueryGeometry, EditorsStayInsideTheGridAndMakeRoomForItsScrollBar) {
    // The first rectangle is the grid, the second the cell relative to it, then the row count. The
    // combo box grows around the cell: left 120 + 1650 - 24 = 1746, top 5400 + 289 - 13 = 5676,
    // width 795 + 16 = 811, height as passed in. The text box starts exactly at the cell, 1770 and
    // 5689, and shrinks to 795 - 56 = 739 by 289 - 8 = 281. Four rows need 4 * 289 = 1156 of the
    // 1575 twips, so no scroll bar counts yet.
    q::CellPlace at{{120, 5400, 4095, 1575}, {1650, 289, 795, 289}, 4};
    EXPECT_EQ(q::PlaceComboEditor(at, 315), (q::Rect{1746, 5676, 811, 315}));
    EXPECT_EQ(q::PlaceTextEditor(at), (q::Rect{1770, 5689, 739, 281}));
    // Six rows need 1734 twips: a scroll bar takes 256 of the editor.
    at.rows = 6;
    EXPECT_EQ(q::PlaceComboEditor(at, 315).width, 811 - 256);
    // A cell that passes the grid's right edge ends there.
    at.rows = 4;
    // The grid ends at 120 + 4095 = 4215. The combo box starts at 3596 and is cut to 619 twips,
    // the text box starts at 3620 and is cut to 539, though the cell itself is 1650 wide.
    at.cell = {3500, 289, 1650, 289};
    EXPECT_EQ(q::PlaceComboEditor(at, 315).width, 120 + 4095 - (120 + 3500 - 24));
    EXPECT_EQ(q::PlaceTextEditor(at).width, 120 + 4095 - (120 + 3500) - 56);
    // This cell starts to the right of the grid's edge, where the same sum gives 4215 - 5120 - 56
    // = -961. The width is held at 0, since a control can't take a negative one.
    at.cell = {5000, 289, 100, 289};
    EXPECT_EQ(q::PlaceTextEditor(at).width, 0);
}

TEST(QueryGeometry, LayoutScalesTheDesignGridAndWidePositionsDoNotWrap) {
    // At 9915 by 8325 the scale is one, so the rectangles are the design's own. The flag decides
    // where the query grid starts, 4440 or 255, while its right edge stays at 9135: 4440 + 4695
    // and 255 + 8880. The buttons hang on the right and bottom edges with margins of 120, and OK
    // stands one button width and one margin left of Cancel.
    const q::QueryEditorLayout design = q::LayOutQueryEditor(9915, 8325, true, 315);
    EXPECT_EQ(design.gridQuery, (q::Rect{4440, 5040, 4695, 1935}));
    EXPECT_EQ(design.textQuery, (q::Rect{9915 - 120 - 6975, 3640, 6975, 1255}));
    EXPECT_EQ(design.btnCancel, (q::Rect{9915 - 120 - 855, 8325 - 375 - 120, 855, 375}));
    EXPECT_EQ(design.btnOK.left, design.btnCancel.left - 855 - 120);
    EXPECT_EQ(q::LayOutQueryEditor(9915, 8325, false, 315).gridQuery,
              (q::Rect{255, 5040, 8880, 1935}));
    // Four times the design width is 39660 and the scaled grid is 35520 wide. Both pass 32767, so
    // sums held in 16 bits would wrap here.
    const q::QueryEditorLayout wide = q::LayOutQueryEditor(9915 * 4, 8325 * 4, false, 315);
    EXPECT_EQ(wide.gridQuery.width, 8880 * 4);
    // Each width is multiplied by new over old total, 100 * 2000 / 1000 = 200, so the columns keep
    // their proportions.
    EXPECT_EQ(q::ScaleColumns(std::vector<std::int32_t>{100, 300}, 1000, 2000),
              (std::vector<std::int32_t>{200, 600}));
}

// Stands in for the window around the editor and records what the editor asks of it. Tests read
// the messages, the dialog count and the closing state afterwards, and set the data source that
// the dialog is to hand back.
class EditorHost : public q::QueryEditorHost {
  public:
    explicit EditorHost(com::Ptr<cvo::ICvWorkspace> w) : workspace(std::move(w)) {}
    panel::Application& App() override { return app; }
    com::Ptr<cvo::ICvWorkspace> Workspace() override { return workspace; }
    void Message(std::u16string_view text) override { messages.emplace_back(text); }
    // The source passed in is ignored. The answer is whatever the test put in edited, and null,
    // its initial value, plays a dialog that was cancelled. The call is counted in both cases.
    com::Ptr<cvo::ICvDataSource> EditDataSource(cvo::ICvDataSource*) override {
        ++dialogs;
        return edited;
    }
    void Closed(bool written) override { closed = written ? 1 : 0; }

    panel::OpenApplication app;
    com::Ptr<cvo::ICvWorkspace> workspace;
    std::vector<std::u16string> messages;
    com::Ptr<cvo::ICvDataSource> edited;
    int dialogs = 0;
    // Three states: -1 until Closed is called, then 1 if the editor wrote its changes and 0 if
    // not. A test can thus tell an editor still open from one closed without writing.
    int closed = -1;
};

// Gives each test a database with known contents and two element types, a document type and a
// graphic type associated with it, on which an editor can be opened. Tests drive the editor
// through its public calls and read the results from the editor, the host or the element type.
class QueryEditorTest : public DatabaseTest {
  protected:
    void SetUp() override {
        // The steps below use the base fixture's database, builder and workspace, so its set-up
        // runs first.
        DatabaseTest::SetUp();
        // With 50 records to a page, 120 nodes make two full pages and a third of 20, which the
        // paging test counts on.
        MakeNodes(120);
        // A name with blanks and quotes can be reached in SQL only when quoted and with its inner
        // quotes doubled. The single row 'only' shows that a preview really read this table.
        db->Execute("CREATE TABLE \"my \"\"odd\"\" table\" (x TEXT)");
        db->Execute("INSERT INTO \"my \"\"odd\"\" table\" (x) VALUES ('only')");
        db->CreateStoredQuery("SectorA", "SELECT id, name FROM NODES WHERE sector = 'A'");
        document = DocumentType(u"Network");
        Attribute(document.Get(), u"Region");
        Attribute(document.Get(), u"Owner");
        station = GraphicType(u"Station", nullptr, true);
        com::Ptr<cvo::ICvAssociation> association;
        // The association is what brings the document type's attributes, Region and Owner, into
        // the name choices of a query on the station.
        Check(builder_->CreateAssociation(document.Get(), station.Get(), association.Put()),
              "association");
        host = std::make_unique<EditorHost>(workspace_);
        editor = std::make_unique<q::QueryEditor>(*host);
    }
    // Writes source and query straight to the element type, past the editor, and then opens the
    // editor on it. The text given here is therefore the stored one that StoredQuery returns until
    // OK succeeds. Without a source of its own the call uses the fixture's.
    void OpenOn(cvo::ICvElementType* type, std::u16string_view query,
                cvo::ICvDataSource* from = nullptr) {
        Check(type->PutDataSource(from != nullptr ? from : source.Get()), "DataSource");
        Check(type->PutQueryString(query), "QueryString");
        editor->SetElementType(com::Ptr<cvo::ICvElementType>(type));
        editor->Open();
    }
    std::u16string StoredQuery(cvo::ICvElementType* type) {
        std::u16string text;
        Check(type->GetQueryString(&text), "QueryString");
        return text;
    }
    // The catalogue in the back end's order: SQLite keeps creation order, PostgreSQL sorts by
    // name and folds unquoted names to lower case.
    std::vector<std::u16string> Catalogue() const {
        if (Postgres()) return {u"my \"odd\" table", u"nodes", u"SectorA"};
        return {u"NODES", u"my \"odd\" table", u"SectorA"};
    }
    int OddIndex() const { return Postgres() ? 0 : 1; }
    // A database null becomes "<null>", so it can't be mistaken for an empty text. Each row needs
    // at least one column.
    std::vector<std::u16string> FirstColumn(const fields::PreviewPage& page) {
        std::vector<std::u16string> out;
        for (const auto& row : page.rows)
            out.push_back(row[0].value_or(u"<null>"));
        return out;
    }

    com::Ptr<cvo::ICvDocumentType> document;
    com::Ptr<cvo::ICvGraphicType> station;
    // The editor is built on a reference to the host. Members are destroyed in reverse order, so
    // the host has to stay declared before the editor.
    std::unique_ptr<EditorHost> host;
    std::unique_ptr<q::QueryEditor> editor;
};

// The list of sources ends with an empty entry that stands for no source. Opening a type without
// one doesn't select that entry but gives index -1, and nothing is read or reported.
TEST_P(QueryEditorTest, OpeningWithoutADataSourceShowsNothing) {
    editor->SetElementType(station);
    editor->Open();
    EXPECT_EQ(editor->DataSourceIndex(), -1);
    EXPECT_THAT(editor->DataSourceNames(), ElementsAre(u"Plant", u""));
    EXPECT_THAT(editor->Tables(), IsEmpty());
    EXPECT_THAT(editor->QueryPreview().names, IsEmpty());
    EXPECT_THAT(host->messages, IsEmpty());
}

TEST_P(QueryEditorTest, TheCatalogueSelectsTheQuerysTableWhateverItsCase) {
    struct Case {
        std::u16string query;
        std::u16string selected;
    };
    const std::u16string nodes = Catalogue()[Postgres() ? 1 : 0];
    // The first table of the query decides, so the second case selects SectorA and not NODES. A
    // query that names no table falls back to the first catalogue entry. One editor serves all
    // cases, so each Open has to work out the selection afresh.
    for (const Case& c :
         {Case{u"select name from nodes where id = 3", nodes},
          Case{u"SELECT * FROM \"SectorA\", NODES", u"SectorA"}, Case{u"SECTORA", u"SectorA"},
          Case{u"SELECT * FROM \"my \"\"odd\"\" table\"", u"my \"odd\" table"},
          Case{u"SELECT 1 AS one", Catalogue()[0]}}) {
        SCOPED_TRACE(Utf8(c.query));
        OpenOn(station.Get(), c.query);
        ASSERT_EQ(editor->Tables(), Catalogue());
        // Stops the test on -1, which the cast below would turn into a huge index.
        ASSERT_GE(editor->TableIndex(), 0);
        EXPECT_EQ(editor->Tables()[static_cast<std::size_t>(editor->TableIndex())], c.selected);
        EXPECT_FALSE(editor->TablesPreview().names.empty());
    }
    EXPECT_THAT(host->messages, IsEmpty());
}

TEST_P(QueryEditorTest, CataloguePagesCountRecordsFromTheFirstPage) {
    OpenOn(station.Get(), u"NODES");
    EXPECT_EQ(editor->TablesPage(), 1);
    // Going back from page 1 is ignored, so the two steps forward below land on page 3 and not on
    // page 2.
    editor->PreviousTablesPage();
    EXPECT_EQ(editor->TablesPage(), 1);
    editor->NextTablesPage();
    editor->NextTablesPage();
    EXPECT_EQ(editor->TablesPage(), 3);
    // Page 3 starts after two pages of 50, at record 101, and holds the last 120 - 100 = 20.
    EXPECT_EQ(fields::FirstRecordOf(editor->TablesPage()), 101);
    EXPECT_EQ(editor->TablesPreview().rows.size(), 20u);
    EXPECT_EQ(editor->TablesPreview().rows.front()[0], u"101");
    // One page past the end there are no records, but the column names are still there, so the
    // grid keeps its headings.
    editor->NextTablesPage();
    EXPECT_THAT(editor->TablesPreview().names, ElementsAre(u"id", u"name", u"sector"));
    EXPECT_THAT(editor->TablesPreview().rows, IsEmpty());
    // Another entry starts again from page 1.
    editor->SelectTable(OddIndex());
    EXPECT_EQ(editor->TablesPage(), 1);
    EXPECT_EQ(FirstColumn(editor->TablesPreview()), std::vector<std::u16string>{u"only"});
}

TEST_P(QueryEditorTest, SystemTablesComeAndGoWithTheBoxAndTheEmptyEntryDropsTheSource) {
    OpenOn(station.Get(), u"NODES");
    const std::size_t plain = editor->Tables().size();
    editor->SetSystemTables(true);
    EXPECT_GT(editor->Tables().size(), plain);
    editor->SetSystemTables(false);
    EXPECT_EQ(editor->Tables().size(), plain);
    // Taking the system tables out again rebuilds the list, and the selection has to be back on
    // the table of the query.
    EXPECT_EQ(editor->TableIndex(), Postgres() ? 1 : 0);

    // Entry 1 is the empty one after Plant. Choosing it clears the catalogue and its preview, and
    // Show Results then has nothing to run on.
    editor->SelectDataSource(1);
    EXPECT_EQ(editor->DataSource(), nullptr);
    EXPECT_THAT(editor->Tables(), IsEmpty());
    EXPECT_THAT(editor->TablesPreview().names, IsEmpty());
    editor->ShowResults();
    EXPECT_THAT(editor->QueryPreview().names, IsEmpty());
}

TEST_P(QueryEditorTest, AllRecordsQuotesTheEntryAndPreviewsIt) {
    OpenOn(station.Get(), u"NODES");
    // Opening fills lists and previews without marking the model. AllRecords replaces the query
    // text, which does mark it, and runs the preview itself without a call of ShowResults.
    EXPECT_FALSE(host->app.Modified());
    editor->SelectTable(OddIndex());
    editor->AllRecords();
    EXPECT_EQ(editor->QueryText(), u"SELECT * FROM \"my \"\"odd\"\" table\"");
    EXPECT_TRUE(host->app.Modified());
    EXPECT_EQ(FirstColumn(editor->QueryPreview()), std::vector<std::u16string>{u"only"});
    EXPECT_THAT(host->messages, IsEmpty());
}

TEST_P(QueryEditorTest, WritingStatementsAreRefusedForPreviewAndNothingRuns) {
    OpenOn(station.Get(), u"DELETE FROM NODES");
    // Opening already previews the stored query, so the first refusal comes before ShowResults is
    // called. The three texts below bring the count to 4.
    EXPECT_EQ(host->messages.size(), 1u);
    // The last text begins with a SELECT, so looking at the first word alone would let the DELETE
    // behind it through. The row count of 120 at the end shows that no statement reached the
    // table.
    for (const char16_t* text : {u"UPDATE NODES SET name = 'x'", u"DROP TABLE NODES",
                                 u"SELECT * FROM NODES; DELETE FROM NODES"}) {
        editor->QueryTextChanged(text);
        editor->ShowResults();
    }
    EXPECT_EQ(host->messages.size(), 4u);
    EXPECT_THAT(editor->QueryPreview().rows, IsEmpty());
    EXPECT_EQ(CountOf("NODES"), 120);
}

TEST_P(QueryEditorTest, ParameterRowsFollowTheMarkersAndKeepTheirTexts) {
    OpenOn(station.Get(), u"SELECT * FROM NODES WHERE id > ? AND sector = ? AND name <> ?");
    ASSERT_TRUE(editor->ParametersShown());
    EXPECT_EQ(editor->Parameters(), std::vector<q::ParameterRow>(3));
    // Rows count from 1 in EditCell and from 0 in Parameters. Column 0 is the name, column 1 takes
    // the N set below and column 2 is the test value. ValidateEditor and the Enter key, 13, both
    // store the text in the cell.
    editor->EditCell(2, 0);
    editor->EditorText() = u"Region";
    editor->ValidateEditor();
    editor->EditCell(2, 1);
    editor->EditorText() = u"N";
    editor->ValidateEditor();
    editor->EditCell(1, 2);
    editor->EditorText() = u"100";
    editor->EditorKey(13);
    const std::vector<q::ParameterRow> edited = editor->Parameters();

    // Rows go with the number of markers. Taking one marker away drops the last row, and putting
    // it back adds a blank row while the first two keep their texts.
    editor->QueryTextChanged(u"SELECT * FROM NODES WHERE id > ? AND sector = ?");
    EXPECT_EQ(editor->Parameters(), std::vector<q::ParameterRow>(edited.begin(), edited.end() - 1));
    editor->QueryTextChanged(u"SELECT * FROM NODES WHERE id > ? AND sector = ? AND name <> ?");
    ASSERT_EQ(editor->Parameters().size(), 3u);
    EXPECT_EQ(editor->Parameters()[2], q::ParameterRow());
    EXPECT_EQ(editor->Parameters()[1].name, u"Region");
    // A marker inside a literal is none.
    editor->QueryTextChanged(u"SELECT '?' AS mark FROM NODES");
    EXPECT_FALSE(editor->ParametersShown());
}

TEST_P(QueryEditorTest, ThePreviewBindsTheTestValues) {
    OpenOn(station.Get(), u"SELECT id FROM NODES WHERE id > ? AND sector = ? ORDER BY id");
    editor->EditCell(1, 1);
    editor->EditorText() = u"N";
    editor->ValidateEditor();
    // The third argument is the key that opened the cell: the editor starts with that character as
    // its text.
    editor->EditCell(1, 2, '1');
    EXPECT_EQ(editor->EditorText(), u"1");
    editor->EditorText() = u"115";
    editor->EditorKey(13);
    editor->EditCell(2, 2);
    // The quotes belong to the value. Bound as a parameter, the whole text is compared with sector
    // and matches no row, whereas pasted into the SQL it would change the condition.
    editor->EditorText() = u"B' OR 'x'='x";
    editor->EditorKey(13);
    editor->ShowResults();
    EXPECT_THAT(editor->QueryPreview().rows, IsEmpty());
    editor->EditCell(2, 2);
    editor->EditorText() = u"A";
    editor->EditorKey(13);
    editor->ShowResults();
    // Only ids above 115 in sector A remain, which shows that both values were bound, and in the
    // order of their markers.
    EXPECT_EQ(FirstColumn(editor->QueryPreview()), (std::vector<std::u16string>{u"117", u"119"}));
    EXPECT_THAT(host->messages, IsEmpty());
}

TEST_P(QueryEditorTest, OnlyConfirmedChangesMarkTheModelModified) {
    OpenOn(station.Get(), u"SELECT * FROM NODES WHERE id = ?");
    EXPECT_FALSE(host->app.Modified());
    editor->EditCell(1, 2);
    editor->EditorText() = u"7";
    // ValidateEditor keeps the 7 but leaves the model unmarked. Escape, 27, then throws the typed
    // 8 away and the 7 stays. Enter is the step that marks the model as modified.
    editor->ValidateEditor();
    EXPECT_EQ(editor->Parameters()[0].test, u"7");
    EXPECT_FALSE(host->app.Modified());
    editor->EditCell(1, 2);
    editor->EditorText() = u"8";
    editor->EditorKey(27);
    EXPECT_EQ(editor->Parameters()[0].test, u"7");
    EXPECT_FALSE(host->app.Modified());
    editor->EditCell(1, 2);
    editor->EditorText() = u"8";
    editor->EditorKey(13);
    EXPECT_TRUE(host->app.Modified());
}

TEST_P(QueryEditorTest, NameChoicesAndThePseudoAttributes) {
    OpenOn(station.Get(), u"NODES");
    // The station itself has no attribute yet: the choices are those of the associated document
    // type, followed by the two pseudo attributes.
    EXPECT_THAT(editor->NameChoices(),
                ElementsAre(u"Region", u"Owner", u"CVG_DocumentType", u"CVG_DocumentName"));

    Attribute(station.Get(), u"Code");
    auto own = Attribute(station.Get(), u"Lookup", cvo::cvQueryAttribute);
    auto lookup = own.As<cvo::ICvAttributeQuery>();
    Check(lookup->PutDataSource(source.Get()), "DataSource");
    Check(lookup->PutQueryString(u"SELECT name FROM NODES WHERE id = ?"), "QueryString");
    Check(lookup->PutParameters(fields::MakeParameters({{u"CVG_DocumentName", false}}).Get()),
          "Parameters");
    q::QueryEditor attributeEditor(*host);
    attributeEditor.SetAttributeQuery(lookup);
    attributeEditor.Open();
    // For a query attribute the choices come from the type that owns it, without Lookup, the
    // attribute being edited, and without the pseudo attributes. A stored name outside the choices
    // still gets its row below, with false shown as N and a test value of 0.
    EXPECT_THAT(attributeEditor.NameChoices(), ElementsAre(u"Code"));
    ASSERT_EQ(attributeEditor.Parameters().size(), 1u);
    EXPECT_EQ(attributeEditor.Parameters()[0], (q::ParameterRow{u"CVG_DocumentName", u"N", u"0"}));
}

TEST_P(QueryEditorTest, OkRefusesAnEmptyNameAndThenWritesEverything) {
    OpenOn(station.Get(), u"NODES");
    editor->QueryTextChanged(u"SELECT * FROM NODES\r\nWHERE id = ? AND sector = ?");
    editor->EditCell(1, 0);
    editor->EditorText() = u"Region";
    editor->ValidateEditor();
    EXPECT_FALSE(editor->Ok());
    // The second marker has no name. The message counts parameters from 1, and the refusal leaves
    // the stored query and the open editor as they were, so the user can go on typing.
    EXPECT_THAT(host->messages, ElementsAre(u"Invalid name for parameter number : 2"));
    EXPECT_EQ(StoredQuery(station.Get()), u"NODES");
    EXPECT_EQ(host->closed, -1);

    editor->EditCell(2, 0);
    editor->EditorText() = u"CVG_DocumentType";
    editor->ValidateEditor();
    editor->EditCell(2, 1);
    editor->EditorText() = u"N";
    editor->ValidateEditor();
    ASSERT_TRUE(editor->Ok());
    EXPECT_EQ(host->closed, 1);
    // The line break typed above is joined to one blank on the way into the model.
    EXPECT_EQ(StoredQuery(station.Get()), u"SELECT * FROM NODES WHERE id = ? AND sector = ?");
    com::Ptr<cvo::ICvParameters> stored;
    Check(station->GetParameters(stored.Put()), "Parameters");
    // Region was left on its default and is stored as true, while the N in the second row is
    // stored as false.
    EXPECT_EQ(
        fields::ReadParameters(stored.Get()),
        (std::vector<fields::QueryParameter>{{u"Region", true}, {u"CVG_DocumentType", false}}));
}

TEST_P(QueryEditorTest, ADocumentQueryHasNoParametersAndARefusedSourceWritesNothing) {
    OpenOn(document.Get(), u"SELECT * FROM NODES WHERE id = ?");
    EXPECT_FALSE(editor->ParametersShown());
    // Its marker gets no value: the preview is refused, not run with one made up.
    EXPECT_EQ(host->messages.size(), 1u);
    EXPECT_THAT(editor->NameChoices(), IsEmpty());
    editor->QueryTextChanged(u"NODES");
    ASSERT_TRUE(editor->Ok());
    com::Ptr<cvo::ICvParameters> stored;
    Check(document->GetParameters(stored.Put()), "Parameters");
    EXPECT_THAT(fields::ReadParameters(stored.Get()), IsEmpty());

    // A source the session no longer holds is refused: the query text stays as it was.
    OpenOn(station.Get(), u"NODES");
    editor->QueryTextChanged(u"SectorA");
    Check(builder_->DeleteDataSources(), "DeleteDataSources");
    // OK reports the refused source, the second message of this test, and doesn't close. SectorA
    // must not reach the element type without a source to go with it.
    EXPECT_FALSE(editor->Ok());
    EXPECT_EQ(host->messages.size(), 2u);
    EXPECT_EQ(StoredQuery(station.Get()), u"NODES");
}

// OK writes the query the user confirmed, also one Show Results has just refused: it asks
// nothing, and only an empty parameter name keeps the editor open.
TEST_P(QueryEditorTest, OkWritesAQueryThePreviewRefusedWithoutAsking) {
    OpenOn(station.Get(), u"NODES");
    editor->QueryTextChanged(u"SELECT * FROM no_such_table");
    editor->ShowResults();
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_TRUE(editor->Ok());
    // Still the single message from ShowResults: OK doesn't run the query again.
    EXPECT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(StoredQuery(station.Get()), u"SELECT * FROM no_such_table");
    EXPECT_EQ(host->closed, 1);
}

TEST_P(QueryEditorTest, TheDataSourceButtonTakesWhatTheDialogHandsBack) {
    editor->SetElementType(station);
    editor->Open();
    // The host hands back null here, as after a cancelled dialog, and the editor keeps what it
    // had, which is no source.
    editor->EditDataSource();
    EXPECT_EQ(editor->DataSource(), nullptr);
    host->edited = source;
    editor->EditDataSource();
    EXPECT_EQ(host->dialogs, 2);
    EXPECT_EQ(editor->DataSourceIndex(), 0);
    EXPECT_FALSE(editor->Tables().empty());
    // A source the session no longer holds is none: nothing listed, nothing thrown.
    Check(builder_->DeleteDataSources(), "DeleteDataSources");
    editor->EditDataSource();
    EXPECT_EQ(editor->DataSource(), nullptr);
    EXPECT_EQ(editor->DataSourceIndex(), -1);
    EXPECT_THAT(editor->Tables(), IsEmpty());
}

// Runs each TEST_P above once per back end. The plain TEST cases on text and geometry need no
// database and run once.
INSTANTIATE_TEST_SUITE_P(Backends, QueryEditorTest,
                         ::testing::Values(data::Backend::Sqlite, data::Backend::Postgres),
                         BackendName);

} // namespace
} // namespace vesk::designer::data_testing
