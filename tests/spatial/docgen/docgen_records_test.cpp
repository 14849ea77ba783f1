// Document records: created, listed, found by name, emptied on Yes (a cancelled generation then
// keeps what it wrote), kept on No and Cancel,
// deleted with their rows; names with quotes or past 50 characters; the row behind a graphic.
#include "docgen_fixture.h"

namespace vesk::spatial::docgen::testing {
namespace {

class DocGenRecords : public DocGenFixture {
  protected:
    // A document from a trace of J1, J2 and the pipe between them.
    std::int32_t Generated(std::u16string_view name) {
        gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
            {std::vector<gis::ElementId>{1, 2}, std::vector<gis::ElementId>{11}});
        const std::int32_t id = NewDocument(name);
        gen_->PopulateDocumentFromLastTraceTask(id);
        return id;
    }
};

TEST_F(DocGenRecords, CreateListAndFind) {
    Init();
    EXPECT_TRUE(gen_->GetExistingDocuments().empty());
    const std::int32_t a = NewDocument(u"A");
    const std::int32_t b = NewDocument(u"B-2");
    EXPECT_EQ(gen_->GetExistingDocuments(),
              (std::vector<std::u16string>{text::FromUtf8(std::to_string(a)) + u"-A",
                                           text::FromUtf8(std::to_string(b)) + u"-B-2"}));

    // Names are bound, never spliced: a quote is part of the name.
    const std::u16string quoted = u"O'Brien's feeder' OR '1'='1";
    const std::int32_t q = NewDocument(quoted);
    std::int32_t found = -5;
    EXPECT_TRUE(gen_->DocumentId(quoted, found));
    EXPECT_EQ(found, q);
    EXPECT_TRUE(gen_->Tools().DocExist(quoted, Db()));
    EXPECT_FALSE(gen_->Tools().DocExist(u"x' OR '1'='1", Db()));

    // A name that no record holds leaves the id as it was.
    found = -5;
    EXPECT_FALSE(gen_->DocumentId(u"Nowhere", found));
    EXPECT_EQ(found, -5);
    // Names compare ignoring case, as the name column does.
    EXPECT_TRUE(gen_->DocumentId(u"b-2", found));
    EXPECT_EQ(found, b);

    // A name of 51 or more characters is cut to 50 once, for the record and every lookup.
    const std::u16string long_name(60, u'x');
    Record r = gen_->PrepareRecord(long_name);
    EXPECT_EQ(r.outcome, Record::Outcome::Created);
    EXPECT_EQ(r.name, std::u16string(50, u'x'));
    EXPECT_TRUE(gen_->DocumentId(std::u16string(50, u'x'), found));
    EXPECT_EQ(found, r.id);

    // An empty name ends without a record or a message.
    EXPECT_EQ(gen_->PrepareRecord(u"").outcome, Record::Outcome::Cancelled);
    EXPECT_EQ(gen_->GetExistingDocuments().size(), 4u);
    EXPECT_TRUE(ui_.Calls().empty());
}

TEST_F(DocGenRecords, OverwriteAsksAndEmptiesOnlyOnYesAndACancelKeepsWhatTheWalkWrote) {
    Init();
    gen_->SetBuildMode(kIncludeMissingNodes);
    const std::int32_t a = Generated(u"Feeder");
    const std::int32_t other = Generated(u"Other");
    const std::vector<std::string> rows = Rows(a);
    ASSERT_EQ(rows, (std::vector<std::string>{"L11", "N1", "N2"}));
    const auto mode = [&] {
        return Count("SELECT BUILD_MODE FROM CVIT_DOC WHERE DOCID = " + std::to_string(a));
    };

    const struct {
        int answer;
        Record::Outcome outcome;
    } cases[] = {{win::IDNO, Record::Outcome::Declined},
                 {win::IDCANCEL, Record::Outcome::Cancelled},
                 {win::IDYES, Record::Outcome::Overwritten}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ui_.ClearCalls();
        ui_.AnswerMessageBox(c.answer);
        gen_->SetBuildMode(kDirectBuild);
        // Typed, not picked, and in other case: the record of that name is the one meant.
        Record r = gen_->PrepareRecord(u"FEEDER");
        EXPECT_EQ(r.outcome, c.outcome);
        ASSERT_EQ(ui_.Calls().size(), 1u);
        EXPECT_EQ(ui_.Calls()[0].text, u"Document already exist. Do you want to overwrite it ?");
        EXPECT_EQ(ui_.Calls()[0].caption, u"Pallimor Schematic");
        EXPECT_EQ(ui_.Calls()[0].flags & 0xF, win::MB_YESNOCANCEL);
        if (r.outcome != Record::Outcome::Overwritten) {
            EXPECT_EQ(Rows(a), rows);
            EXPECT_EQ(mode(), kIncludeMissingNodes);
            continue;
        }
        // Yes: emptied and given the build mode at once.
        EXPECT_EQ(r.id, a);
        EXPECT_TRUE(Rows(a).empty());
        EXPECT_EQ(mode(), kDirectBuild);
        // Cancelled after the first junction: that node row stays, and the links' loop, asked
        // again, writes nothing.
        gen_->Tools().GetUtilityNetworkAnalysisExt()->SetResult(
            {std::vector<gis::ElementId>{1, 2}, std::vector<gis::ElementId>{11}});
        stop_at_ = 1;
        gen_->PopulateDocumentFromLastTraceTask(a);
        stop_at_.reset();
        EXPECT_EQ(Rows(a), std::vector<std::string>{"N1"});
    }
    EXPECT_EQ(Rows(other), rows);
    EXPECT_EQ(gen_->GetExistingDocuments().size(), 2u);
}

TEST_F(DocGenRecords, DeleteTakesTheRecordAndItsRowsOnly) {
    Init();
    const std::int32_t a = Generated(u"Feeder");
    const std::int32_t b = Generated(u"Other");
    TestDocument feeder(u"Feeder"), unknown(u"Unknown");
    gen_->DeleteDocument(unknown);
    EXPECT_EQ(gen_->GetExistingDocuments().size(), 2u);
    gen_->DeleteDocument(feeder);
    EXPECT_TRUE(Rows(a).empty());
    EXPECT_EQ(Rows(b).size(), 3u);
    std::int32_t id = 0;
    EXPECT_FALSE(gen_->DocumentId(u"Feeder", id));
    EXPECT_TRUE(ui_.Calls().empty());
}

TEST_F(DocGenRecords, TheRowBehindAGraphicGoesAndAGraphicThatNamesNoneIsOnlyDeselected) {
    Init();
    const std::int32_t a = Generated(u"Feeder");
    struct Case {
        const char* what;
        std::u16string document, name;
        std::int32_t cls;
        int links;
        bool result;
        std::vector<std::string> rows_after;
    };
    const std::vector<Case> cases = {
        {"node with a link", u"Feeder", u"J-1", kGraphicNode, 1, false, {"L11", "N1", "N2"}},
        {"link name without a hyphen",
         u"Feeder",
         u"P11",
         kGraphicLink,
         0,
         true,
         {"L11", "N1", "N2"}},
        {"document without a record",
         u"Unknown",
         u"J-1",
         kGraphicNode,
         0,
         true,
         {"L11", "N1", "N2"}},
        {"another class", u"Feeder", u"T-1", 2005, 0, false, {"L11", "N1", "N2"}},
        {"no row of that id", u"Feeder", u"J-99", kGraphicNode, 0, true, {"L11", "N1", "N2"}},
        {"link", u"Feeder", u"P-11", kGraphicLink, 0, true, {"N1", "N2"}},
        {"node without links", u"Feeder", u"J-1", kGraphicNode, 0, true, {"N2"}},
        {"an id that is not a number", u"Feeder", u"J-2 OR 1=1", kGraphicNode, 0, false, {"N2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGraphic g(c.document, c.name, c.cls, c.links);
        EXPECT_EQ(gen_->DeleteGraphicObject(g), c.result);
        EXPECT_EQ(g.selected, !c.result);
        EXPECT_EQ(Rows(a), c.rows_after);
    }
    // Only the name that is no number says why.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], u"Class SchematicCGM::DeleteGraphicObject : the graphic's name does "
                             u"not end with an element id");

    // A document database that cannot be read: the lookup says so, the graphic stays selected.
    ui_.ClearCalls();
    Db().Execute("DROP TABLE CVIT_DOC");
    TestGraphic kept(u"Feeder", u"J-2", kGraphicNode, 0);
    EXPECT_FALSE(gen_->DeleteGraphicObject(kept));
    EXPECT_TRUE(kept.selected);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind(u"Class CvSchematicCGM::DocumentId : ", 0), 0u);
}

} // namespace
} // namespace vesk::spatial::docgen::testing
