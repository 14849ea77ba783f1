#include "document_object_fixture.h"
#include "session/context_store.h"

namespace vesk::documents::testing {
namespace {

class DocumentGraphicsTest : public DocumentObjectTest {
  protected:
    void SetUp() override {
        DocumentObjectTest::SetUp();
        // The rows must be there before the document opens, because opening loads them. Rows added
        // later appear only after a Refresh, as V1 and S1 do in the lookup test.
        InsertThreeStations();
        document = OpenObject();
        // A successful Open call does not prove that a document is loaded, so the model side is
        // checked too. The assertion is fatal because the next line uses the pointer.
        ASSERT_NE(Open(), nullptr);
        // Starts from a clear flag, so a later IsModified check tells what the test itself did.
        Open()->SetModified(false);
    }
    // A node of "Box" at (x, y); fails the test when it is refused.
    void MakeBox(std::u16string name, double x, double y) {
        Out<cvo::ICvNode> node;
        // A fatal assertion in a helper leaves the helper, not the calling test. A refused box is
        // therefore reported while the test runs on without it.
        ASSERT_EQ(Error(document->CreateNode(Type(u"Box").Get(), name, x, y, 0, node.Put())),
                  "S_OK");
    }
    void MakeWire(std::u16string name, std::u16string from, std::u16string to) {
        Out<cvo::ICvLink> link;
        ASSERT_EQ(Error(document->CreateLink(Type(u"Wire").Get(), name, Graphic(u"Box", from).Get(),
                                             Graphic(u"Box", to).Get(), 0, 0, 0, link.Put())),
                  "S_OK");
    }

    com::Ptr<cvo::ICvDocument> document;
};

TEST_F(DocumentGraphicsTest, CreatedNodesAndLinksStandInTheNet) {
    // Planted before the call, so that the check after the creation can tell whether the value
    // survived it.
    objectmodel::ContextStore::GetInstance().SetValue(u"CVG_ObjectName", u"kept");
    Out<cvo::ICvNode> node;
    ASSERT_EQ(document->CreateNode(Type(u"Box").Get(), u"B1", 10, 20, -1, node.Put()), com::S_OK);
    EXPECT_EQ(NameOf(node.Get()), "B1");
    EXPECT_EQ(At(Node(*Open(), u"B1")), std::pair(10.0, 20.0));
    EXPECT_TRUE(Open()->IsModified());
    // The caller's context is given back.
    EXPECT_EQ(objectmodel::ContextStore::GetInstance().GetValue(u"CVG_ObjectName"), u"kept");

    MakeBox(u"B2", 50, 20);
    MakeWire(u"W1", u"B1", u"B2");
    void* link = Link(*Open(), u"W1");
    ASSERT_NE(link, nullptr);
    // Two separate paths must end at the same object: the engine link found by name in the net,
    // and the model object found by type and name.
    EXPECT_EQ(GraphicObjectOf(link), Open()->FindObject(u"Wire", u"W1"));

    Out<cvo::ICvLinks> between;
    // W1 runs from B1 to B2, but the ends are given as B2, B1. With 2073 the order does not matter
    // and W1 is found; with 2072 the same order finds nothing until the ends are swapped. The
    // holder can serve all these calls because Put releases the earlier list first.
    ASSERT_EQ(document->GetLinksBetweenNodes(Graphic(u"Box", u"B2").Get(),
                                             Graphic(u"Box", u"B1").Get(), 2073, 5, 9,
                                             between.Put()),
              com::S_OK);
    EXPECT_EQ(Names(between), (std::vector<std::string>{"W1"}));
    ASSERT_EQ(document->GetLinksBetweenNodes(Graphic(u"Box", u"B2").Get(),
                                             Graphic(u"Box", u"B1").Get(), 2072, 0, 0,
                                             between.Put()),
              com::S_OK);
    EXPECT_TRUE(Names(between).empty());
    // Oriented from B1 to B2: the link runs that way.
    ASSERT_EQ(document->GetLinksBetweenNodes(Graphic(u"Box", u"B1").Get(),
                                             Graphic(u"Box", u"B2").Get(), 2072, 0, 0,
                                             between.Put()),
              com::S_OK);
    EXPECT_EQ(Names(between), (std::vector<std::string>{"W1"}));
    // An end that names no node is an error here, not an empty list.
    EXPECT_EQ(Error(document->GetLinksBetweenNodes(Graphic(u"Box", u"B9").Get(),
                                                   Graphic(u"Box", u"B1").Get(), 2073, 0, 0,
                                                   between.Put())),
              "1252 Node not found");
}

TEST_F(DocumentGraphicsTest, CreationRefusesBadRequestsWithoutChangingAnything) {
    MakeBox(u"B1", 0, 0);
    // MakeBox has set the flag. Clearing it again lets the check after the loop show that no
    // refused call touched it.
    Open()->SetModified(false);
    const std::size_t before = Open()->ObjectCount();
    Out<cvo::ICvNode> node;
    Out<cvo::ICvLink> link;
    Out<cvo::ICvDrawing> drawing;
    // The cases run one after another on the same document, so the object count has to hold after
    // each one, not just at the end.
    const struct {
        const char* what;
        // Holds the call rather than its result, because the error text must be taken right after
        // the call that set it.
        std::function<com::HResult()> call;
        std::string error;
    } cases[] = {
        {"no type", [&] { return document->CreateNode(nullptr, u"N", 0, 0, 0, node.Put()); },
         "1229 Graphic type not found"},
        {"unknown type",
         [&] { return document->CreateNode(Type(u"Ghost").Get(), u"N", 0, 0, 0, node.Put()); },
         "1229 Graphic type not found"},
        {"name taken",
         [&] { return document->CreateNode(Type(u"Box").Get(), u"B1", 0, 0, 0, node.Put()); },
         "1250 Graphic object already exist"},
        {"link type as node",
         [&] { return document->CreateNode(Type(u"Wire").Get(), u"N", 0, 0, 0, node.Put()); },
         "1229 Graphic type not found"},
        {"type of no association",
         [&] { return document->CreateNode(Type(u"Loose").Get(), u"N", 0, 0, 0, node.Put()); },
         "1248 Graphic type is not associated with this document type"},
        {"type read from data",
         [&] { return document->CreateNode(Type(u"Station").Get(), u"N", 0, 0, 0, node.Put()); },
         "1249 Graphic type not valid for this operation"},
        {"node type as link",
         [&] {
             // Null ends are accepted for a link of a proper type, as W0 in the next test shows,
             // so the refusal here is about the type.
             return document->CreateLink(Type(u"Box").Get(), u"N", nullptr, nullptr, 0, 0, 0,
                                         link.Put());
         },
         "1249 Graphic type not valid for this operation"},
        {"link ending on a link",
         [&] {
             // AB does exist, but it is a pipe, and a link cannot serve as the end node of another
             // link.
             return document->CreateLink(Type(u"Wire").Get(), u"N", Graphic(u"Pipe", u"AB").Get(),
                                         nullptr, 0, 0, 0, link.Put());
         },
         "1249 Graphic type not valid for this operation"},
        {"node type as drawing",
         [&] { return document->CreateDrawing(Type(u"Box").Get(), u"N", 0, 0, 0, drawing.Put()); },
         "1249 Graphic type not valid for this operation"},
        {"node on no link",
         [&] {
             Out<ICvNodeOnLinkStandIn> made;
             return document->CreateNodeOnLink(
                 Type(u"Tap").Get(), u"N", Graphic<cvo::ICvLink>(u"Wire", u"none").Get(), 2084, 0.5,
                 0, reinterpret_cast<cvo::ICvNodeOnLink**>(made.Put()));
         },
         "1320 Invalid reference link"},
        {"sub-link without its end",
         [&] {
             Out<ICvSubLinkStandIn> made;
             // The reference link AB and the first end A are both present, which leaves the
             // missing station Z as the cause of the error.
             return document->CreateSubLink(
                 Type(u"Spur").Get(), u"N", Graphic<cvo::ICvLink>(u"Pipe", u"AB").Get(),
                 Graphic(u"Station", u"A").Get(), Graphic(u"Station", u"Z").Get(), 0, 0, 0,
                 reinterpret_cast<cvo::ICvSubLink**>(made.Put()));
         },
         "1252 Node not found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Error(c.call()), c.error) << c.what;
        EXPECT_EQ(Open()->ObjectCount(), before) << c.what;
    }
    EXPECT_FALSE(Open()->IsModified());
    // No object called N may stay behind in the graphic table either, which is looked up apart
    // from the document's own count.
    EXPECT_EQ(GraphicTable::Instance().Find(*box, u"N"), nullptr);
}

TEST_F(DocumentGraphicsTest, LinksWithoutEndNodesAndObjectsOnLinks) {
    Out<cvo::ICvLink> link;
    ASSERT_EQ(Error(document->CreateLink(Type(u"Wire").Get(), u"W0", nullptr, nullptr, 0, 0, 0,
                                         link.Put())),
              "S_OK");
    Out<ICvNodeOnLinkStandIn> onLink;
    // T1 must be made before the sub-link below, which uses it as its first end. It lies on AB, a
    // pipe loaded from the rows, so created and loaded objects can be combined.
    ASSERT_EQ(Error(document->CreateNodeOnLink(
                  Type(u"Tap").Get(), u"T1", Graphic<cvo::ICvLink>(u"Pipe", u"AB").Get(), 2084, 0.5,
                  0, reinterpret_cast<cvo::ICvNodeOnLink**>(onLink.Put()))),
              "S_OK");
    EXPECT_NE(Node(*Open(), u"T1"), nullptr);
    Out<ICvSubLinkStandIn> subLink;
    ASSERT_EQ(Error(document->CreateSubLink(
                  Type(u"Spur").Get(), u"S1", Graphic<cvo::ICvLink>(u"Pipe", u"AB").Get(),
                  Graphic(u"Tap", u"T1").Get(), Graphic(u"Station", u"B").Get(), 0, 0, 0,
                  reinterpret_cast<cvo::ICvSubLink**>(subLink.Put()))),
              "S_OK");
    Out<cvo::ICvGraphics> subLinks;
    // By now the document also holds pipes, the wire W0 and the tap T1, yet class 1999 returns the
    // sub-link alone.
    ASSERT_EQ(document->GetGraphicsByClass(1999, subLinks.Put()), com::S_OK);
    EXPECT_EQ(Names(subLinks), (std::vector<std::string>{"S1"}));
    Out<cvo::ICvDrawing> drawing;
    ASSERT_EQ(Error(document->CreateDrawing(Type(u"Note").Get(), u"D1", 3, 4, 0, drawing.Put())),
              "S_OK");
    EXPECT_EQ(NameOf(drawing.Get()), "D1");
}

TEST_F(DocumentGraphicsTest, LookupsByNameAndClass) {
    Out<cvo::ICvNode> node;
    EXPECT_EQ(document->GetNode(u"A", node.Put()), com::S_OK);
    EXPECT_EQ(NameOf(node.Get()), "A");
    // An unknown name is no error for GetNode: the call succeeds and hands out null. Put has
    // already dropped the reference to A, so a leftover pointer cannot pass for a result.
    EXPECT_EQ(document->GetNode(u"nowhere", node.Put()), com::S_OK);
    EXPECT_FALSE(node);
    // An engine node the object layer did not make.
    FSetCurrentNet(Open()->Net());
    const std::u16string stray = u"stray";
    // Made directly in the engine's current net, the node has a name but no object behind it.
    // GetNode reports that as an error, unlike a name that is missing altogether.
    ASSERT_NE(FCreateNode(0.0, 0.0, FObjectName, stray.c_str(), 0), nullptr);
    EXPECT_EQ(Error(document->GetNode(u"stray", node.Put())), "1252 Node not found");
    Out<cvo::ICvLink> link;
    EXPECT_EQ(document->GetLink(u"AB", link.Put()), com::S_OK);
    EXPECT_EQ(NameOf(link.Get()), "AB");
    EXPECT_EQ(document->GetNode(u"A", nullptr), com::E_POINTER);

    // V1 is a valve on AB, and S1 is a branch of AB from V1 to B, so S1 depends on the valve row.
    db->Execute("INSERT INTO valves VALUES ('V1', 'AB', '0.5')");
    db->Execute("INSERT INTO branches VALUES ('S1', 'AB', 'V1', 'B')");
    document->Refresh();
    Out<cvo::ICvGraphics> all, links, viaType, none;
    ASSERT_EQ(document->GetGraphics(all.Put()), com::S_OK);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"A", "AB", "B", "BC", "C", "S1", "V1"}));
    // Class 2004 covers the two pipes and leaves out the sub-link S1.
    ASSERT_EQ(document->GetGraphicsByClass(2004, links.Put()), com::S_OK);
    EXPECT_EQ(Names(links), (std::vector<std::string>{"AB", "BC"}));
    ASSERT_EQ(document->GetGraphicsByType(Type(u"Valve").Get(), viaType.Put()), com::S_OK);
    EXPECT_EQ(Names(viaType), (std::vector<std::string>{"V1"}));
    // A null type is accepted and matches nothing, whereas CreateNode answers a null type with an
    // error.
    ASSERT_EQ(document->GetGraphicsByType(nullptr, none.Put()), com::S_OK);
    EXPECT_TRUE(Names(none).empty());
    // From here the fixture's model layer returns null, so even a document that is still loaded
    // answers with the session error.
    sessionOpen = false;
    EXPECT_EQ(Error(document->GetGraphics(all.Put())), "1237 Session not open");
}

TEST_F(DocumentGraphicsTest, UserDataLookupsCompareInTheDataKind) {
    auto names = com::Make<com::Collection<cvo::ICvUserDatas>>();
    auto values = com::Create<cvo::ICvValues>(u"CVO.CvValues");
    ASSERT_TRUE(values);
    // Turns a failure into a list with the error text as its one entry, so matches and refusals
    // can be compared in the same way.
    const auto search = [&](cvo::ICvGraphicType* type) {
        Out<cvo::ICvGraphics> found;
        const com::HResult hr =
            document->GetGraphicsByUserData(names.Get(), values.Get(), type, found.Put());
        return hr == com::S_OK ? Names(found) : std::vector<std::string>{Error(hr)};
    };
    // Empty lists: every object of the scanned types.
    EXPECT_EQ(search(Type(u"Station").Get()), (std::vector<std::string>{"A", "B", "C"}));

    auto label = com::Create<cvo::ICvUserData>(u"CVO.CvUserData");
    label->PutName(u"Label");
    names->Add(label.Get());
    // There is now one name but no value to go with it, and such uneven lists are refused.
    EXPECT_EQ(search(nullptr), (std::vector<std::string>{"1225 Invalid value"}));
    values->Add(com::Variant(u"b"));
    EXPECT_EQ(search(nullptr), (std::vector<std::string>{"B"}));
    EXPECT_EQ(search(Type(u"Pipe").Get()), (std::vector<std::string>{}));

    // A number against a text: converted, never read as a text.
    FSetCurrentNet(Open()->Net());
    // Writes the text 7 straight into the engine node, so the search has to read the label from
    // the net and not from the station rows.
    SetTextData(Node(*Open(), u"C"), u"Label", u"7");
    values->Clear();
    // The integer 7 matches the text 7 of C. B, found by the text b above, is simply no match and
    // does not make the search fail.
    values->Add(com::Variant(std::int32_t{7}));
    EXPECT_EQ(search(Type(u"Station").Get()), (std::vector<std::string>{"C"}));
    values->Clear();
    values->Add(com::Variant(2.5));
    EXPECT_EQ(search(Type(u"Station").Get()), (std::vector<std::string>{}));
    EXPECT_EQ(document->GetGraphicsByUserData(nullptr, values.Get(), nullptr, nullptr),
              com::E_POINTER);
}

} // namespace
} // namespace vesk::documents::testing
