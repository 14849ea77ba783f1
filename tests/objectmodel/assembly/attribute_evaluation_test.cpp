// Attributes a document computes while it loads through the joined layers: a query over
// another table with a bound parameter, a procedure of a registered user attribute set, a
// geometry asked of the provider, the document type's view title; and what a failing one
// leaves behind.
#include "assembly/open_documents.h"
#include "documents/document.h"
#include "documents/graphic_object.h"
#include "layers_fixture.h"
#include "objectmodel/schema/geometry_values.h"
#include "objectmodel/schema/user_sets.h"
#include "platform/com/dispatch.h"
#include "platform/data/connection.h"
#include "platform/win/window.h"
#include "views/view_windows.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

// Stations of a network, each in a zone whose title another table holds. The user data show
// what each attribute gave.
constexpr const char* kEvaluationModel =
    "VERSION = 220\n"
    "DOCUMENT_TYPE\n{\n Network\n CVGDocument\n NULL\n NULL\n NULL\n"
    " ATTRIBUTE\n {\n  CVGAttributeExecuteFunction#CVG_ViewTitle#calc::Title#CVG_ObjectName"
    "#CVG_Object\n }\n}\n"
    "GRAPHIC_TYPE\n{\n Station\n CVGNode\n NULL\n"
    " Net::SELECT id, x, y, zone, geom FROM stations WHERE network = ? ORDER BY id"
    "#CVG_DocumentName\n id\n"
    " ATTRIBUTE\n {\n"
    "  CVGAttributeField#CVG_InitialXPosition#x\n"
    "  CVGAttributeField#CVG_InitialYPosition#y\n"
    "  CVGAttributeField#Zone#zone\n"
    "  CVGAttributeExecuteQuery#ZoneTitle#Net::SELECT title FROM zones WHERE code = ?#Zone#title\n"
    "  CVGAttributeExecuteFunction#Card#calc::Card#Zone#CVG_ObjectName#CVG_Object\n"
    "  CVGAttributeGeometry#GeoX#geom,X\n"
    "  CVGAttributeGeometry#GeoY#geom,Y\n"
    "  CVGAttributeExecuteQuery#Lost#Net::SELECT title FROM nowhere WHERE code = ?#Zone#title\n"
    "  CVGAttributeExecuteFunction#Broken#calc::Fail#Zone\n"
    "  CVGAttributeExecuteFunction#Missing#calc::Absent#Zone\n"
    "  CVGAttributeExecuteFunction#Stranger#nobody::Card#Zone\n"
    "  CVGAttributeExecuteFunction#Shape#calc::Self\n"
    " }\n"
    " USERDATA\n {\n"
    "  ZoneTitle#ZoneTitle\n  Card#Card\n  GeoX#GeoX\n  GeoY#GeoY\n  Lost#Lost\n"
    "  Broken#Broken\n  Missing#Missing\n  Stranger#Stranger\n  Shape#Shape\n"
    " }\n}\n"
    "ASSOCIATION\n{\n Network\n Station\n}\n"
    "PARAMETER\n{\n GRAPHIC_FOLDER = graphic\n GRAPHIC_BACKUP = backup\n"
    " GRAPHIC_RECORD = cvDisabled\n EXECUTE_MODE = cvNormal\n}\nEND\n";

// The user attribute set "calc", which is also the geometry provider here. Card tells what it
// received, the object included; Fail throws; Self answers an object, which has no text.
class Calc : public com::DispatchObject<Calc, com::IDispatch> {
  public:
    std::u16string Card(std::u16string zone, std::u16string name, com::Variant object) {
        std::u16string graphic = u"no object";
        if (const auto face = testing::Query<cvo::ICvGraphic>(object.Object())) {
            face->GetName(&graphic);
            graphic = u"graphic " + graphic;
        }
        return zone + u"|" + name + u"|" + graphic;
    }
    std::u16string Title(std::u16string name, com::Variant object) {
        const bool document = testing::Query<cvo::ICvDocument>(object.Object()) != nullptr;
        return name + (document ? u" (document)" : u" (no object)");
    }
    std::u16string Fail(std::u16string) { throw std::runtime_error("calc broke"); }
    com::Variant Self() { return com::Variant::Dispatch(com::Ptr<com::IUnknown>(this)); }
    std::u16string GetGeometry(com::Variant value, bool binary) {
        ++geometryCalls;
        const std::u16string text = value.Text();
        // "POINT(x y)" gives "x;y".
        const std::size_t open = text.find(u'('), blank = text.find(u' '), close = text.find(u')');
        if (binary || open == std::u16string::npos || blank == std::u16string::npos ||
            close == std::u16string::npos)
            return u"0;0";
        return text.substr(open + 1, blank - open - 1) + u";" +
               text.substr(blank + 1, close - blank - 1);
    }

    static const com::DispatchTable<Calc>& Table() {
        static const com::DispatchTable<Calc> table{
            {u"Card", com::Bind<&Calc::Card>},
            {u"Title", com::Bind<&Calc::Title>},
            {u"Fail", com::Bind<&Calc::Fail>},
            {u"Self", com::Bind<&Calc::Self>},
            {u"GetGeometry", com::Bind<&Calc::GetGeometry>},
        };
        return table;
    }

    int geometryCalls = 0;
};

class AttributeEvaluationTest : public testing::LayersTest {
  protected:
    AttributeEvaluationTest() { calc_ = com::Ptr<Calc>(new Calc); }
    ~AttributeEvaluationTest() override {
        schema::UserSetTable::AttributeSets().Clear();
        schema::ForgetGeometry();
    }

    // The session over net.db, with stations S1 (zone with a quote in its code) and S2 of
    // "North", and S3 of "South" in the same zone as S1.
    void WriteSession() {
        WriteSessionFiles(kEvaluationModel);
        data::Options options;
        options.create = true;
        db_ = data::Connection::Open("sqlite:" + (dir_ / "net.db").string(), options);
        db_->Execute("CREATE TABLE stations (network TEXT, id TEXT, x REAL, y REAL, zone TEXT, "
                     "geom TEXT)");
        db_->Execute("CREATE TABLE zones (code TEXT, title TEXT)");
        db_->Execute("INSERT INTO stations VALUES "
                     "('North', 'S1', 100, 100, 'O''Neil', 'POINT(12.5 40)'), "
                     "('North', 'S2', 300, 200, 'Z2', 'POINT(1 2)'), "
                     "('South', 'S3', 0, 0, 'O''Neil', 'POINT(0 0)')");
        db_->Execute("INSERT INTO zones VALUES ('O''Neil', 'Harbour'), ('Z2', 'Hill'), "
                     "('Z3', 'Plain')");
    }

    documents::Document* OpenNorth() {
        WriteSession();
        workspace_->Initialize(Name("net.ini"));
        workspace_->OpenSession(0, 0);
        EXPECT_TRUE(Session::GetInstance().IsOpen());
        // Registered as a host does, so the sets computed with are those the workspace lists.
        EXPECT_EQ(workspace_->AddUserAttributes(calc_.Get(), u"calc"), com::S_OK);
        EXPECT_EQ(workspace_->AddUserAttributes(calc_.Get(), schema::kGeometrySetName), com::S_OK);
        com::Ptr<cvo::ICvDocumentType> type;
        workspace_->GetDocumentType(u"Network", type.Put());
        EXPECT_TRUE(type);
        com::Ptr<cvo::ICvDocument> document;
        workspace_->OpenDocument(type.Get(), u"North", -1, document.Put());
        return FindOpenDocument(u"Network", u"North");
    }

    std::u16string Data(documents::Document& document, std::u16string_view station,
                        std::u16string_view key) {
        documents::GraphicObject* object = document.FindObject(u"Station", station);
        return object != nullptr ? object->GetUserData(key) : u"(no object)";
    }

    com::Ptr<Calc> calc_;
    std::unique_ptr<data::Connection> db_;
};

TEST_F(AttributeEvaluationTest, QueryProcedureAndGeometryAttributesAreComputedWhileLoading) {
    documents::Document* document = OpenNorth();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->ObjectCount(), 2u);
    // The zone's code holds a quote: it reaches the query as a bound value, not as SQL text.
    EXPECT_EQ(Data(*document, u"S1", u"ZoneTitle"), u"Harbour");
    EXPECT_EQ(Data(*document, u"S2", u"ZoneTitle"), u"Hill");
    // The procedure receives the attribute's value, the object's name and its automation
    // object.
    EXPECT_EQ(Data(*document, u"S1", u"Card"), u"O'Neil|S1|graphic S1");
    EXPECT_EQ(Data(*document, u"S2", u"Card"), u"Z2|S2|graphic S2");
    EXPECT_EQ(Data(*document, u"S1", u"GeoX"), u"12.5");
    EXPECT_EQ(Data(*document, u"S1", u"GeoY"), u"40");
    EXPECT_EQ(Data(*document, u"S2", u"GeoX"), u"1");
    EXPECT_EQ(Data(*document, u"S2", u"GeoY"), u"2");
    // X and Y of one object share one call of the provider.
    EXPECT_EQ(calc_->geometryCalls, 2);
    // The document type's attributes are computed for the document: its view's title.
    const ViewWindow* view = FindViewWindow(u"Network::#::North");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(win::GetWindowText(view->GetHwnd()), u"North (document)");
}

// Each failure is traced and leaves its attribute empty; the object is built with the rest of
// its attributes and the load goes on with the next row.
TEST_F(AttributeEvaluationTest, AFailingAttributeIsTracedAndLeftEmpty) {
    documents::Document* document = OpenNorth();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->ObjectCount(), 2u);
    struct Case {
        std::u16string_view key;
        std::u16string_view trace;
    };
    const Case cases[] = {
        {u"Lost", u"Fail to open recordset  : no such table: nowhere"},
        {u"Broken", u"Error while executing function Fail"},
        {u"Missing", u"Unable to find function : Absent"},
        {u"Stranger", u"Unknown userAttributes nobody"},
        {u"Shape", u""}, // an object has no text: nothing to trace
    };
    for (const Case& c : cases) {
        for (std::u16string_view station : {u"S1", u"S2"})
            EXPECT_EQ(Data(*document, station, c.key), u"") << text::ToUtf8(c.key);
        if (!c.trace.empty()) {
            EXPECT_TRUE(Traced(c.trace)) << text::ToUtf8(c.trace);
        }
    }
    EXPECT_EQ(Data(*document, u"S2", u"ZoneTitle"), u"Hill");
    EXPECT_EQ(Data(*document, u"S2", u"GeoX"), u"1");
}

// A refresh reads the rows again: a changed zone and a changed geometry are seen, although the
// object has the same name as the last one evaluated before.
TEST_F(AttributeEvaluationTest, ARefreshComputesTheAttributesFromTheNewRows) {
    documents::Document* document = OpenNorth();
    ASSERT_NE(document, nullptr);
    db_->Execute("DELETE FROM stations WHERE id = 'S2'");
    ASSERT_TRUE(document->Refresh(false));
    ASSERT_EQ(document->ObjectCount(), 1u);
    EXPECT_EQ(Data(*document, u"S1", u"GeoX"), u"12.5");
    db_->Execute("UPDATE stations SET zone = 'Z3', geom = 'POINT(7 8)' WHERE id = 'S1'");
    ASSERT_TRUE(document->Refresh(false));
    EXPECT_EQ(Data(*document, u"S1", u"ZoneTitle"), u"Plain");
    EXPECT_EQ(Data(*document, u"S1", u"GeoX"), u"7");
    EXPECT_EQ(Data(*document, u"S1", u"GeoY"), u"8");
}

} // namespace
} // namespace vesk::objectmodel
