// Attributes of loaded graphics read through their automation objects once the document is
// open: each graphic finds its own row by its key in the rows its type's query gave last; a
// reload, a refresh or a key not found runs the query again; a row or a data source that is gone
// gives empty values.
#include "data/data_source_object.h"
#include "layers_fixture.h"
#include "platform/data/connection.h"

#include <memory>
#include <string>

namespace vesk::objectmodel {
namespace {

// Stations of two networks; none of the attributes below is read while loading.
constexpr const char* kReadingModel =
    "VERSION = 220\n"
    "DOCUMENT_TYPE\n{\n Network\n CVGDocument\n NULL\n NULL\n NULL\n}\n"
    "GRAPHIC_TYPE\n{\n Station\n CVGNode\n NULL\n"
    " Net::SELECT id, label, zone FROM stations WHERE network = ? ORDER BY id#CVG_DocumentName\n"
    " id\n"
    " ATTRIBUTE\n {\n"
    "  CVGAttributeField#Label#label\n"
    "  CVGAttributeField#Zone#zone\n"
    "  CVGAttributeFormatted#Caption#%s (%s)#Label#Zone\n"
    "  CVGAttributeExecuteQuery#ZoneTitle#Net::SELECT title FROM zones WHERE code = ?#Zone#title\n"
    "  CVGAttributeConstant#Kind#station\n"
    " }\n}\n"
    "ASSOCIATION\n{\n Network\n Station\n}\n"
    "PARAMETER\n{\n GRAPHIC_FOLDER = graphic\n GRAPHIC_BACKUP = backup\n"
    " GRAPHIC_RECORD = cvDisabled\n EXECUTE_MODE = cvNormal\n}\nEND\n";

class AttributeReadingTest : public testing::LayersTest {
  protected:
    std::shared_ptr<data::Connection> Database(const char* file) {
        data::Options options;
        options.create = true;
        std::shared_ptr<data::Connection> db =
            data::Connection::Open("sqlite:" + (dir_ / file).string(), options);
        db->Execute("CREATE TABLE stations (network TEXT, id TEXT, label TEXT, zone TEXT)");
        db->Execute("CREATE TABLE zones (code TEXT, title TEXT)");
        db->Execute("INSERT INTO zones VALUES ('O''Neil', 'Harbour'), ('Z2', 'Hill')");
        return db;
    }

    // North holds S1 (a zone code with a quote) and S2, South holds S3.
    void OpenSession() {
        WriteSessionFiles(kReadingModel);
        db_ = Database("net.db");
        db_->Execute("INSERT INTO stations VALUES ('North', 'S1', 'Pump', 'O''Neil'), "
                     "('North', 'S2', 'Tank', 'Z2'), ('South', 'S3', 'Well', 'Z2')");
        workspace_->Initialize(Name("net.ini"));
        workspace_->OpenSession(0, 0);
        ASSERT_TRUE(Session::GetInstance().IsOpen());
    }

    com::Ptr<cvo::ICvDocument> Open(std::u16string_view name) {
        com::Ptr<cvo::ICvDocumentType> type;
        workspace_->GetDocumentType(u"Network", type.Put());
        com::Ptr<cvo::ICvDocument> document;
        if (type) workspace_->OpenDocument(type.Get(), name, -1, document.Put());
        return document;
    }

    static com::Ptr<cvo::ICvGraphic> Graphic(cvo::ICvDocument& document, std::u16string_view name) {
        cvo::ICvNode* node = nullptr;
        if (com::Failed(document.GetNode(name, &node)) || node == nullptr) return nullptr;
        const auto held = com::Ptr<cvo::ICvNode>::Adopt(node);
        return testing::Query<cvo::ICvGraphic>(held.Get());
    }

    // The attribute's value, or the failure's description.
    static std::u16string Read(cvo::ICvDocument& document, std::u16string_view station,
                               std::u16string_view attribute) {
        const com::Ptr<cvo::ICvGraphic> graphic = Graphic(document, station);
        if (!graphic) return u"(no graphic)";
        std::u16string value;
        const testing::Failure failure =
            testing::Check(graphic->GetAttributeValue(attribute, &value));
        return com::Failed(failure.hr) ? u"failed: " + text::FromUtf8(failure.description) : value;
    }

    std::shared_ptr<data::Connection> db_;
};

TEST_F(AttributeReadingTest, FieldFormatAndQueryAttributesAreReadFromEachGraphicsRow) {
    OpenSession();
    // South names a row S1 too; the graphic S1 is North's.
    db_->Execute("INSERT INTO stations VALUES ('South', 'S1', 'Ghost', 'Z2')");
    const com::Ptr<cvo::ICvDocument> north = Open(u"North");
    const com::Ptr<cvo::ICvDocument> south = Open(u"South");
    ASSERT_TRUE(north && south);
    struct Case {
        cvo::ICvDocument* document;
        std::u16string_view station, attribute, value;
    };
    // North and South alternate: each reads its own document's rows.
    const Case cases[] = {
        {north.Get(), u"S1", u"Label", u"Pump"},
        {north.Get(), u"S2", u"Label", u"Tank"},
        {south.Get(), u"S3", u"Label", u"Well"},
        {north.Get(), u"S1", u"Zone", u"O'Neil"},
        {north.Get(), u"S1", u"Caption", u"Pump (O'Neil)"},
        {north.Get(), u"S2", u"Caption", u"Tank (Z2)"},
        // The zone, quote and all, reaches the query as a bound value.
        {north.Get(), u"S1", u"ZoneTitle", u"Harbour"},
        {south.Get(), u"S3", u"ZoneTitle", u"Hill"},
        {north.Get(), u"S2", u"Kind", u"station"},
        {north.Get(), u"S2", u"Height", u"failed: Attribute not found"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(*c.document, c.station, c.attribute), c.value)
            << text::ToUtf8(c.station) << " " << text::ToUtf8(c.attribute);
}

// The rows in hand are those of the last run of the query: a change in the database is seen
// once the graphic is reloaded or the document refreshed, as the diagram sees it.
TEST_F(AttributeReadingTest, AChangedRowIsSeenAfterAReloadOrARefresh) {
    OpenSession();
    const com::Ptr<cvo::ICvDocument> north = Open(u"North");
    ASSERT_TRUE(north);
    EXPECT_EQ(Read(*north, u"S1", u"Caption"), u"Pump (O'Neil)");
    db_->Execute("UPDATE stations SET label = 'Valve', zone = 'Z2' WHERE id = 'S1'");
    EXPECT_EQ(Read(*north, u"S1", u"Caption"), u"Pump (O'Neil)");

    const com::Ptr<cvo::ICvGraphic> s1 = Graphic(*north, u"S1");
    ASSERT_TRUE(s1);
    ASSERT_EQ(s1->Refresh(0), com::S_OK);
    EXPECT_EQ(Read(*north, u"S1", u"Caption"), u"Valve (Z2)");
    EXPECT_EQ(Read(*north, u"S1", u"ZoneTitle"), u"Hill");

    db_->Execute("UPDATE stations SET label = 'Gate' WHERE id = 'S1'");
    ASSERT_EQ(north->Refresh(), com::S_OK);
    EXPECT_EQ(Read(*north, u"S1", u"Label"), u"Gate");
}

// A key not among the rows runs the query again, which finds a row added since; a graphic
// whose row is gone reads empty fields.
TEST_F(AttributeReadingTest, AGraphicFindsARowAddedSinceAndReadsEmptyWhenItsRowIsGone) {
    OpenSession();
    const com::Ptr<cvo::ICvDocument> north = Open(u"North");
    ASSERT_TRUE(north);
    db_->Execute("DELETE FROM stations WHERE id = 'S2'");
    EXPECT_EQ(Read(*north, u"S1", u"Label"), u"Pump");
    db_->Execute("INSERT INTO stations VALUES ('North', 'S2', 'Silo', 'Z2')");
    EXPECT_EQ(Read(*north, u"S2", u"Caption"), u"Silo (Z2)");

    db_->Execute("DELETE FROM stations WHERE id = 'S2'");
    const com::Ptr<cvo::ICvGraphic> s2 = Graphic(*north, u"S2");
    ASSERT_TRUE(s2);
    // A reload leaves a graphic whose row is gone as it is.
    ASSERT_EQ(s2->Refresh(0), com::S_OK);
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(Read(*north, u"S2", u"Label"), u"");
        EXPECT_EQ(Read(*north, u"S2", u"Caption"), u" ()");
        EXPECT_EQ(Read(*north, u"S2", u"ZoneTitle"), u"");
        EXPECT_EQ(Read(*north, u"S2", u"Kind"), u"station");
    }
    EXPECT_EQ(Read(*north, u"S1", u"Label"), u"Pump");
}

// A data source that goes takes the rows read from it along; one added under its name is read
// from.
TEST_F(AttributeReadingTest, RowsFollowTheirDataSource) {
    OpenSession();
    const com::Ptr<cvo::ICvDocument> north = Open(u"North");
    ASSERT_TRUE(north);
    EXPECT_EQ(Read(*north, u"S1", u"Label"), u"Pump");

    workspace_->DeleteDataSources();
    EXPECT_EQ(Read(*north, u"S1", u"Label"), u"");
    EXPECT_TRUE(Traced(u"Data source not found : Net"));

    const std::shared_ptr<data::Connection> other = Database("other.db");
    other->Execute("INSERT INTO stations VALUES ('North', 'S1', 'Press', 'Z2')");
    ASSERT_EQ(
        AddDataSource(kCvDataSourceClass, NewDataConnection(other).Get(), kDaoDatabase, u"Net"),
        com::S_OK);
    EXPECT_EQ(Read(*north, u"S1", u"Caption"), u"Press (Z2)");
}

} // namespace
} // namespace vesk::objectmodel
