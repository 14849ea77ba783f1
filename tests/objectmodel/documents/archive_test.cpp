/*
 * Checks what a document takes back from its archive when the database has changed, a type has no
 * query, or the archive cannot be read. The tests open a plan, save it, change the rows or the
 * file, then refresh or reopen it and compare engine objects with document objects.
 */
#include "document_fixture.h"
#include "documents/archive.h"
#include "objectmodel/schema/engine_group.h"

#include <fstream>

namespace vesk::documents::testing {
namespace {

class ArchiveTest : public DocumentTest {
  protected:
    // The base SetUp creates the tables and must run first. With the rows added here a plan holds
    // six objects: three stations, two pipes and the valve V1, a quarter of the way along AB.
    void SetUp() override {
        DocumentTest::SetUp();
        InsertThreeStations();
        db->Execute("INSERT INTO valves VALUES ('V1', 'AB', '0.25')");
    }
};

TEST_F(ArchiveTest, AStaleLinkTakesTheObjectsOnItAlong) {
    Document& document = OpenPlan();
    ASSERT_TRUE(document.Save());
    // The valve's row still names the pipe, but the pipe's row is gone: the archived pipe is
    // stale and goes, and the valve with it.
    db->Execute("DELETE FROM pipes WHERE id = 'AB'");
    ASSERT_TRUE(document.Refresh(false));
    EXPECT_EQ(Link(document, u"AB"), nullptr);
    EXPECT_EQ(document.FindObject(u"Valve", u"V1"), nullptr);
    EXPECT_EQ(GraphicTable::Instance().Find(*valve, u"V1"), nullptr);
    // An object that outlived its engine object would show up here with a null pointer.
    document.ForEachObject([](GraphicObject& object) {
        EXPECT_NE(object.EngineObject(), nullptr) << text::ToUtf8(object.Name());
    });
    document.Close(true);
    EXPECT_EQ(GraphicTable::Instance().Count(), 0u);
}

TEST_F(ArchiveTest, ANodeOnAnotherLinkThanItsOwnIsMadeAgainOnIt) {
    Document& document = OpenPlan();
    ASSERT_TRUE(document.Save());
    db->Execute("UPDATE valves SET pipe = 'BC'");
    ASSERT_TRUE(document.Refresh(false));
    void* v1 = Node(document, u"V1");
    ASSERT_NE(v1, nullptr);
    // The valve was saved on AB, but its row now names BC, and the row wins over the archive.
    EXPECT_EQ(FGetSuperLink(v1), Link(document, u"BC"));
    EXPECT_EQ(GraphicObjectOf(v1), document.FindObject(u"Valve", u"V1"));
}

TEST_F(ArchiveTest, TypesWithoutQueryTakeTheMembersOfTheirGroup) {
    schema::GraphicType* note = model.AddGraphicType(u"Note", nullptr, u"", u"", u"CVGNode");
    model.Associate(plan, note);
    ASSERT_TRUE(schema::CreateGroup(*note));
    Document& document = OpenPlan();
    FSetCurrentNet(document.Net());
    // Drawn straight into the engine, with no row and no query behind it; membership of the type's
    // group is what lets the document find it as a Note.
    void* drawn = FCreateNode(40.0, 40.0, FObjectName, u"memo", 0);
    FInsertObjectInGroup(schema::FindGroup(*note, true), drawn);
    ASSERT_TRUE(document.Save());
    document.Close(true);

    Document& restored = OpenPlan(u"North", true);
    GraphicObject* memo = restored.FindObject(u"Note", u"memo");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(At(memo->EngineObject()), std::pair(40.0, 40.0));
    // The six loaded objects plus the memo.
    EXPECT_EQ(restored.ObjectCount(), 7u);
}

TEST_F(ArchiveTest, ATypeLeavingTheDocumentTakesItsEngineObjects) {
    Document& document = OpenPlan();
    document.RemoveObjectsOfType(*pipe);
    EXPECT_EQ(Link(document, u"AB"), nullptr);
    EXPECT_EQ(Link(document, u"BC"), nullptr);
    EXPECT_EQ(document.FindObject(u"Valve", u"V1"), nullptr);
    EXPECT_NE(Node(document, u"A"), nullptr);
    // Six objects less two pipes and the valve that stood on one of them leaves the stations.
    EXPECT_EQ(document.ObjectCount(), 3u);
}

TEST_F(ArchiveTest, AnArchiveThatDoesNotReadIsTracedAndTheDataStillLoad) {
    Document& document = OpenPlan();
    ASSERT_TRUE(document.Save());
    document.Close(true);
    // A net file cut in the middle of a node.
    std::ofstream(dir / "graphic" / "Plan_North.RES", std::ios::binary | std::ios::trunc)
        << "FKeyType\tF_NAME\nBEGIN_NET\tNET (\"Plan::#::North\")\nBEGIN_NODE\n\tFXPosition\t";
    Document& restored = OpenPlan(u"North", true);
    EXPECT_TRUE(Traced(u"Fail to load document : "));
    EXPECT_NE(Node(restored, u"A"), nullptr);
    EXPECT_NE(Link(restored, u"BC"), nullptr);
    // All six come from the queries, so the failed read cost nothing that the tables hold.
    EXPECT_EQ(restored.ObjectCount(), 6u);
}

TEST_F(ArchiveTest, DeletingArchivesRemovesArchiveAndBackup) {
    Document& document = OpenPlan();
    ASSERT_TRUE(document.Save());
    // The second save is needed to have a backup beside the archive; both are confirmed before the
    // deletion.
    ASSERT_TRUE(document.Save());
    ASSERT_TRUE(ArchiveExists(document));
    ASSERT_TRUE(BackupExists(document));
    DeleteArchives(document);
    EXPECT_FALSE(ArchiveExists(document));
    EXPECT_FALSE(BackupExists(document));
    EXPECT_FALSE(Traced(u"Error during deleting"));
}

} // namespace
} // namespace vesk::documents::testing
