/*
 * Opens documents over rows written with SQL and checks that the net and the graphic objects agree
 * with them. Tests insert their rows, and where needed add types, before OpenPlan, which reads the
 * data at once. Results are then read from two sides: FindObject gives the graphic object, Node
 * and Link give the engine object, and GraphicObjectOf and EngineObject lead from one to the
 * other. The object table, document table, context, session and layers are shared by all
 * documents, so tests that alter the session mode or the layers set them back. Later tests cover
 * shared engine objects, faulty rows, failed queries and query parameters.
 */
#include "document_fixture.h"

namespace vesk::documents::testing {
namespace {

TEST_F(DocumentTest, OpenBuildsEveryKindFromItsRowsInPassOrder) {
    // The pipe names its ends and the valve its pipe before either exists in row order.
    db->Execute("INSERT INTO stations VALUES ('A', '0', '0', 'Alpha', ''), "
                "('B', '100', '0', 'Beta', ''), ('C', '100', '50', 'Gamma', '')");
    db->Execute("INSERT INTO pipes VALUES ('AB', 'A', 'B', ''), ('BC', 'B', 'C', '')");
    db->Execute("INSERT INTO valves VALUES ('V1', 'AB', '0.25')");
    db->Execute("INSERT INTO branches VALUES ('S1', 'AB', 'V1', 'B')");
    Document& document = OpenPlan();

    // Three stations, two pipes, one valve and one branch.
    EXPECT_EQ(document.ObjectCount(), 7u);
    EXPECT_EQ(At(Node(document, u"B")), std::pair(100.0, 0.0));
    void* ab = Link(document, u"AB");
    ASSERT_NE(ab, nullptr);
    void *origin = nullptr, *extremity = nullptr;
    FGetNodesConnectedToLink(ab, &origin, &extremity);
    EXPECT_EQ(origin, Node(document, u"A"));
    EXPECT_EQ(extremity, Node(document, u"B"));
    // The valve is a node on the link and the branch a sub-link; for the engine both have AB as
    // the link that carries them.
    EXPECT_EQ(FGetSuperLink(Node(document, u"V1")), ab);
    EXPECT_EQ(FGetSuperLink(Link(document, u"S1")), ab);

    // Each engine object points back at its object, which carries the type's user data.
    GraphicObject* beta = document.FindObject(u"Station", u"B");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(GraphicObjectOf(Node(document, u"B")), beta);
    EXPECT_EQ(beta->GetUserData(u"Label"), u"Beta");
    // Positions are kept in the user data as text with six decimals, so the row's '100' reads back
    // as 100.000000.
    EXPECT_EQ(beta->GetUserData(u"CVG_XPOS"), u"100.000000");
    EXPECT_EQ(document.FindObject(u"Valve", u"V1")->GraphicClass(), schema::kGraphicNodeOnLink);
    // A load without trouble leaves nothing above a note in the traces, so a warning about any row
    // would fail here.
    for (const auto& line : traces.Lines())
        EXPECT_EQ(line.level, objectmodel::kTraceNote) << text::ToUtf8(line.text);
}

TEST_F(DocumentTest, EveryObjectAnOpenMadeIsFoundByNameThroughDeletionsARefreshAndAReopen) {
    // An open registers its objects without a look by name; deleting some before anything asks
    // by name, asking, refreshing and opening again must all see exactly the rows' objects.
    db->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                "INSERT INTO stations SELECT 'S' || i, i % 40, i / 40, 's' || i, '' FROM n");
    // Gives the row's key for i, such as S7. The rows lie on a grid forty wide: S300 is at x = 300
    // % 40 = 20 and y = 300 / 40 = 7.
    const auto name = [](int i) {
        std::u16string text = u"S";
        text += text::FromUtf8(std::to_string(i));
        return text;
    };
    Document& document = OpenPlan();
    ASSERT_EQ(document.ObjectCount(), 300u);
    // A hundred of the 300 objects go, S3, S6 and so on up to S300. They are reached from their
    // engine nodes and not by FindObject, so the document has not been asked for a name when the
    // deletions happen.
    for (int i = 3; i <= 300; i += 3) {
        GraphicObject* object = GraphicObjectOf(Node(document, name(i)));
        ASSERT_NE(object, nullptr);
        object->Delete(false);
    }
    // Compares the document with the rows by walking it, by name and by count. With deletedEvery
    // at 3, S3 must be missing and the walk must read S1, S2, S4, S5 and so on in row order. Zero
    // means that nothing was deleted, and it is tested first because it cannot serve as a divisor.
    const auto expectRows = [&](const Document& document, int deletedEvery) {
        std::vector<std::u16string> walked;
        document.ForEachObject([&](GraphicObject& object) { walked.push_back(object.Name()); });
        std::vector<std::u16string> expected;
        for (int i = 1; i <= 300; ++i) {
            const bool gone = deletedEvery != 0 && i % deletedEvery == 0;
            GraphicObject* found = document.FindObject(u"Station", name(i));
            if (gone) {
                EXPECT_EQ(found, nullptr) << i;
                continue;
            }
            expected.push_back(name(i));
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->Owner(), &document);
            EXPECT_EQ(GraphicObjectOf(Node(document, name(i))), found) << i;
        }
        EXPECT_EQ(walked, expected);
        EXPECT_EQ(document.ObjectCount(), expected.size());
    };
    expectRows(document, 3);
    // The rows give the deleted objects again: they come after the kept ones.
    ASSERT_TRUE(document.Refresh(false));
    ASSERT_EQ(document.ObjectCount(), 300u);
    // Presence alone is checked here: expectRows would fail on the order, since S3 now comes after
    // S299.
    for (int i = 1; i <= 300; ++i)
        EXPECT_NE(document.FindObject(u"Station", name(i)), nullptr) << i;
    document.Close(true);
    // A new open builds the objects in row order again, so the strict comparison holds with
    // nothing missing.
    expectRows(OpenPlan(), 0);
}

// A and D have no coordinates in any of the cases. Without the layout both stay at (0, 0), so a
// difference between them shows that the layout ran.
TEST_F(DocumentTest, MatrixLayoutRunsOnlyWhenNoNodeTookAPosition) {
    struct Case {
        const char* rows;
        bool laidOut;
    } cases[] = {
        {"('A', '', '', ''), ('B', '', '', ''), ('C', '', '', ''), ('D', '', '', '')", true},
        // One x value is enough to keep every node where the data put it.
        {"('A', '', '', ''), ('B', '7', '', ''), ('C', '', '', ''), ('D', '', '', '')", false},
        // An empty x with a y of 12 still places the node, at (0, 12).
        {"('A', '', '', ''), ('B', '', '12', ''), ('C', '', '', ''), ('D', '', '', '')", false},
    };
    for (const Case& c : cases) {
        // Each case replaces the rows of the one before, and the close at the end of the round
        // makes OpenPlan build a new net from them.
        db->Execute("DELETE FROM stations");
        db->Execute(std::string("INSERT INTO stations (id, x, y, label) VALUES ") + c.rows);
        Document& document = OpenPlan();
        const auto a = At(Node(document, u"A"));
        const auto d = At(Node(document, u"D"));
        EXPECT_EQ(a != d, c.laidOut) << c.rows;
        if (!c.laidOut) {
            EXPECT_EQ(a, std::pair(0.0, 0.0)) << c.rows;
        }
        if (std::string(c.rows).find("'12'") != std::string::npos) {
            EXPECT_EQ(At(Node(document, u"B")), std::pair(0.0, 12.0));
            // The node is placed with x = 0, but the user data keep the empty value of the row and
            // not a made-up zero.
            EXPECT_EQ(document.FindObject(u"Station", u"B")->GetUserData(u"CVG_XPOS"), u"");
        }
        document.Close(true);
    }
}

TEST_F(DocumentTest, TypesNamingTheSameNodeShareItsEngineNode) {
    // A second node type loads into a net that already holds nodes: it must look them up.
    AddType(u"Depot", u"CVGNode", u"Net::SELECT id, label FROM stations WHERE id = 'B'",
            {u"CVGAttributeField#Note#label"});
    InsertThreeStations();
    Document& document = OpenPlan();
    // Three stations and one depot give four objects but three engine nodes, because the depot
    // takes over the node already named B.
    EXPECT_EQ(TakeList(FGetObjectsInNetByType(document.Net(), F_NODE_TYPE)).size(), 3u);
    GraphicObject* station = document.FindObject(u"Station", u"B");
    GraphicObject* depot = document.FindObject(u"Depot", u"B");
    ASSERT_NE(depot, nullptr);
    EXPECT_EQ(depot->EngineObject(), station->EngineObject());
    // The depot's query has no coordinates, and finding the node again must not move it from where
    // the station put it.
    EXPECT_EQ(At(Node(document, u"B")), std::pair(100.0, 0.0));
}

TEST_F(DocumentTest, TypesSharingAnEngineObjectEachKeepTheirGroupAndValues) {
    // Two types over the same rows (one feature class shown twice): the engine object the
    // second type finds by name stays in the first type's group, so neither type's values
    // are refused, on the first load or on a refresh.
    struct Case {
        int kind;
        schema::GraphicType* first;
        std::u16string second;
        const char16_t* row;
        void* firstGroup = nullptr;
        void* secondGroup = nullptr;
    };
    Case cases[] = {{F_NODE_TYPE, station, u"StationAgain", u"B"},
                    {F_LINK_TYPE, pipe, u"PipeAgain", u"BC"}};
    // The filter on the label is what later takes a row away from the second type while the first
    // type still reads it.
    AddType(cases[0].second, u"CVGNode",
            u"Net::SELECT id, label FROM stations WHERE label <> 'gone' ORDER BY rowid",
            {u"CVGAttributeField#Note#label"});
    // The label comes from the station at the pipe's origin. BC starts at B, so marking station B
    // as 'gone' removes both StationAgain B and PipeAgain BC.
    AddType(cases[1].second, u"CVGLink",
            u"Net::SELECT p.id, p.origin, p.extremity, s.label FROM pipes p "
            u"JOIN stations s ON s.id = p.origin WHERE s.label <> 'gone' ORDER BY p.rowid",
            {u"CVGAttributeField#CVG_OriginNode#origin",
             u"CVGAttributeField#CVG_ExtremityNode#extremity", u"CVGAttributeField#Note#label"});
    for (Case& c : cases) {
        schema::GraphicType* second = model.FindGraphicType(c.second);
        // The two types carry different properties over the same row: Kind holds the identifier
        // and Note the label. A value that reads back therefore shows which type managed to set
        // it.
        ASSERT_TRUE(c.first->AddAttribute(u"CVGAttributeField#Kind#id"));
        ASSERT_TRUE(c.first->AddProperty(u"Kind", c.first->FindAttribute(u"Kind", false)));
        ASSERT_TRUE(second->AddProperty(u"Note", second->FindAttribute(u"Note", false)));
        // The groups and their properties are created in the engine before the open. Each group
        // declares the property of its own type alone, so the shared engine object has to be a
        // member of both to take both values.
        c.firstGroup =
            FCreateGroup(c.kind, FObjectName, std::u16string(c.first->Name()).c_str(), 0);
        c.secondGroup = FCreateGroup(c.kind, FObjectName, c.second.c_str(), 0);
        FCreateProperty(c.firstGroup, F_TEXTUAL, 3, FObjectName, u"Kind", 0);
        FCreateProperty(c.secondGroup, F_TEXTUAL, 3, FObjectName, u"Note", 0);
    }
    InsertThreeStations();
    Document& document = OpenPlan();
    for (const char* pass : {"open", "refresh"}) {
        SCOPED_TRACE(pass);
        if (pass[0] == 'r') {
            ASSERT_TRUE(document.Refresh(false));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(text::ToUtf8(c.second));
            GraphicObject* one = document.FindObject(c.first->Name(), c.row);
            GraphicObject* two = document.FindObject(c.second, c.row);
            ASSERT_NE(one, nullptr);
            ASSERT_NE(two, nullptr);
            void* engine = two->EngineObject();
            ASSERT_EQ(one->EngineObject(), engine);
            EXPECT_EQ(FIsGroupMember(engine, c.firstGroup), 1);
            EXPECT_EQ(FIsGroupMember(engine, c.secondGroup), 1);
            // For B the values are Kind "B" and Note "b". For BC they are Kind "BC" and, again,
            // Note "b", taken from its origin station.
            EXPECT_EQ(one->GetPropertyValue(u"Kind"), c.row);
            EXPECT_EQ(two->GetPropertyValue(u"Note"), u"b");
        }
    }
    // A value set through either object reaches the shared engine object.
    GraphicObject* one = document.FindObject(u"Station", u"B");
    one->SetPropertyValue(u"Kind", u"set");
    EXPECT_EQ(document.FindObject(u"StationAgain", u"B")->GetPropertyValue(u"Kind"), u"set");

    // A row only one type still reads keeps its engine object when the other type lets go of
    // it, whether through a refresh or a delete.
    const auto checkLeft = [&](const Case& c, GraphicObject* kept, void* keptGroup,
                               void* leftGroup) {
        ASSERT_NE(kept, nullptr);
        void* engine = kept->EngineObject();
        ASSERT_NE(engine, nullptr);
        // The engine object may have pointed at the object that is now gone; it has to point at
        // the one that is left, or later look-ups from the net would go astray.
        EXPECT_EQ(GraphicObjectOf(engine), kept);
        EXPECT_EQ(FIsGroupMember(engine, keptGroup), 1);
        EXPECT_EQ(FIsGroupMember(engine, leftGroup), 0);
        // The object left over decides which property is read: one of the second type still has
        // Note "b", one of the first type has its identifier in Kind.
        EXPECT_EQ(kept == document.FindObject(c.second, c.row) ? kept->GetPropertyValue(u"Note")
                                                               : kept->GetPropertyValue(u"Kind"),
                  kept == document.FindObject(c.second, c.row) ? u"b" : c.row);
    };
    db->Execute("UPDATE stations SET label = 'gone' WHERE id = 'B'");
    // This refresh also evaluates Kind again: checkLeft expects "B" for the station, not the "set"
    // written above.
    ASSERT_TRUE(document.Refresh(false));
    for (const Case& c : cases) {
        SCOPED_TRACE("refresh " + text::ToUtf8(c.second));
        EXPECT_EQ(document.FindObject(c.second, c.row), nullptr);
        checkLeft(c, document.FindObject(c.first->Name(), c.row), c.firstGroup, c.secondGroup);
    }
    db->Execute("UPDATE stations SET label = 'b' WHERE id = 'B'");
    // With the label put back, the second types get their objects again, so each engine object is
    // shared once more before the deletes.
    ASSERT_TRUE(document.Refresh(false));
    for (const Case& c : cases) {
        SCOPED_TRACE("delete " + text::ToUtf8(c.second));
        document.FindObject(c.first->Name(), c.row)->Delete(false);
        checkLeft(c, document.FindObject(c.second, c.row), c.secondGroup, c.firstGroup);
    }
    // Station B and pipe BC of the first types are already deleted. PipeAgain is the last object
    // on the engine link, so this delete removes the link itself.
    document.FindObject(u"PipeAgain", u"BC")->Delete(false);
    EXPECT_EQ(Link(document, u"BC"), nullptr);
    document.Close(true);
}

TEST_F(DocumentTest, ValuesOfAGroupTheObjectsAreNotInAreReportedOncePerType) {
    // The parent's property belongs to the parent's group; the objects are in their own.
    schema::GraphicType* asset = model.AddGraphicType(u"Asset", nullptr, u"id", u"", u"CVGNode");
    ASSERT_TRUE(asset->AddAttribute(u"CVGAttributeField#Code#id"));
    ASSERT_TRUE(asset->AddProperty(u"Code", asset->FindAttribute(u"Code", false)));
    schema::GraphicType* well = model.AddGraphicType(
        u"Well", asset, u"id", u"Net::SELECT id, label FROM stations ORDER BY rowid", u"CVGNode");
    ASSERT_TRUE(well->AddAttribute(u"CVGAttributeField#Note#label"));
    ASSERT_TRUE(well->AddProperty(u"Note", well->FindAttribute(u"Note", false)));
    model.Associate(plan, well);
    // Asset's group declares Code and Well's group declares Note. The loaded objects join Well's
    // group, so Note can be set on them and the inherited Code cannot.
    FCreateProperty(FCreateGroup(F_NODE_TYPE, FObjectName, u"Asset", 0), F_TEXTUAL, 3, FObjectName,
                    u"Code", 0);
    FCreateProperty(FCreateGroup(F_NODE_TYPE, FObjectName, u"Well", 0), F_TEXTUAL, 3, FObjectName,
                    u"Note", 0);
    InsertThreeStations();
    Document& document = OpenPlan();
    ASSERT_TRUE(document.Refresh(false));
    EXPECT_EQ(document.FindObject(u"Well", u"C")->GetPropertyValue(u"Note"), u"c");
    int reported = 0;
    for (const auto& line : traces.Lines())
        reported += line.text.find(u"Property values of graphic type Asset not set on objects "
                                   u"of Well") != std::u16string::npos;
    // Well reads three rows, so a report for each object would give six lines over the two loads.
    EXPECT_EQ(reported, 2); // once by the open, once by the refresh
    document.Close(true);
}

TEST_F(DocumentTest, LinkEndsTheDataLackAreAnonymousNodesThatGoWithTheLink) {
    db->Execute("INSERT INTO stations VALUES ('A', '0', '0', '', '')");
    // Count 3 announces three points but five numbers give only two.
    db->Execute("INSERT INTO pipes VALUES ('AX', 'A', 'X', '3;0;0;10;0;10'), "
                "('BAD', 'A', 'Y', '2;1;oops;3;4')");
    Document& document = OpenPlan();

    void* ax = Link(document, u"AX");
    ASSERT_NE(ax, nullptr);
    // In '3;0;0;10;0;10' the numbers after the count pair up as (0, 0) and (10, 0). The last 10
    // has no partner and is dropped, and the stored list is written with the corrected count of 2.
    EXPECT_EQ(FGetNumberOfLinkPoints(ax), 2);
    void* x = Node(document, u"X");
    ASSERT_NE(x, nullptr);
    // No row gives X a place, so it takes the last point of the link that ends there.
    EXPECT_EQ(At(x), std::pair(10.0, 0.0));
    // X exists for the engine alone: no station row names it, so no graphic object stands behind
    // it.
    EXPECT_EQ(GraphicObjectOf(x), nullptr);
    EXPECT_EQ(ValueText(UserData(ax, kPointsKey)), u"2;0.000000;0.000000;10.000000;0.000000");
    // The first point fills the origin's missing position data only.
    EXPECT_EQ(ValueText(UserData(Node(document, u"A"), kXPositionKey)), u"0.000000");

    // A point list that does not parse is traced; the link is made without points.
    EXPECT_TRUE(Traced(u"Invalid list of points for BAD"));
    ASSERT_NE(Link(document, u"BAD"), nullptr);
    EXPECT_EQ(FGetNumberOfLinkPoints(Link(document, u"BAD")), 0);

    document.FindObject(u"Pipe", u"AX")->Delete(false);
    EXPECT_EQ(Link(document, u"AX"), nullptr);
    // Nothing else holds X once AX is gone, while A stays because it has a station object of its
    // own.
    EXPECT_EQ(Node(document, u"X"), nullptr);
    EXPECT_NE(Node(document, u"A"), nullptr);
}

// The branch runs from A to V1, so one of its ends is itself a node on the pipe being deleted.
// Deleting AB has to take the valve and the branch with it, with their graphic objects as well as
// their engine objects.
TEST_F(DocumentTest, DeletingALinkDeletesWhatLiesOnItThroughTheirObjectsFirst) {
    db->Execute("INSERT INTO stations VALUES ('A', '0', '0', '', ''), ('B', '90', '0', '', '')");
    db->Execute("INSERT INTO pipes VALUES ('AB', 'A', 'B', '')");
    db->Execute("INSERT INTO valves VALUES ('V1', 'AB', '0.5')");
    db->Execute("INSERT INTO branches VALUES ('S1', 'AB', 'A', 'V1')");
    Document& document = OpenPlan();
    ASSERT_EQ(document.ObjectCount(), 5u);
    document.FindObject(u"Pipe", u"AB")->Delete(false);
    // Of the two stations, the pipe, the valve and the branch, the stations alone are left.
    EXPECT_EQ(document.ObjectCount(), 2u);
    EXPECT_EQ(document.FindObject(u"Valve", u"V1"), nullptr);
    EXPECT_EQ(document.FindObject(u"Branch", u"S1"), nullptr);
    EXPECT_EQ(Node(document, u"V1"), nullptr);
}

TEST_F(DocumentTest, ANodeWithLinksLeftIsKeptAnonymousOutOfItsGroup) {
    db->Execute("INSERT INTO stations VALUES ('A', '0', '0', '', ''), ('B', '90', '0', '', '')");
    db->Execute("INSERT INTO pipes VALUES ('AB', 'A', 'B', '')");
    Document& document = OpenPlan();
    // The pointer is kept from before the delete to show that the very same engine node survives,
    // and not a new one under the old name. Pipe AB still ends there, so removing the node would
    // leave the link without its origin.
    void* a = Node(document, u"A");
    document.FindObject(u"Station", u"A")->Delete(false);
    EXPECT_EQ(Node(document, u"A"), a);
    EXPECT_EQ(GraphicObjectOf(a), nullptr);
    EXPECT_EQ(document.FindObject(u"Station", u"A"), nullptr);
}

TEST_F(DocumentTest, NodesOnLinksAndSubLinksNeedTheirCarryingLink) {
    db->Execute("INSERT INTO stations VALUES ('A', '0', '0', '', ''), ('B', '100', '0', '', '')");
    db->Execute("INSERT INTO pipes VALUES ('AB', 'A', 'B', '')");
    db->Execute("INSERT INTO valves VALUES ('V1', 'AB', '0.25'), ('LOST', 'NOPIPE', '0.5')");
    // S1 names a pipe that does not exist. S2 has its pipe, but its end Z is unknown: unlike a
    // pipe, a branch is not given an anonymous node for a missing end.
    db->Execute("INSERT INTO branches VALUES ('S1', 'NOPIPE', 'A', 'B'), ('S2', 'AB', 'A', 'Z')");
    Document& document = OpenPlan();
    EXPECT_NE(document.FindObject(u"Valve", u"V1"), nullptr);
    // The valve sits at the given fraction of its link: 0.25 of the way from x = 0 to x = 100.
    EXPECT_EQ(At(Node(document, u"V1")).first, 25.0);
    // Without their link these objects are released and leave nothing in the net.
    for (auto [type, name] :
         {std::pair{u"Valve", u"LOST"}, {u"Branch", u"S1"}, {u"Branch", u"S2"}}) {
        EXPECT_EQ(document.FindObject(type, name), nullptr) << text::ToUtf8(name);
        // The shared object table is asked as well, because an object could be absent from the
        // document and still be registered there, holding its name.
        EXPECT_EQ(GraphicTable::Instance().Find(
                      type == std::u16string_view(u"Valve") ? *valve : *branch, name),
                  nullptr);
    }
    EXPECT_EQ(Node(document, u"LOST"), nullptr);
    EXPECT_EQ(Link(document, u"S2"), nullptr);
}

TEST_F(DocumentTest, BadRowsAreTracedAndTheRestLoads) {
    db->Execute("INSERT INTO stations VALUES ('A', '0', '0', 'first', ''), "
                "(NULL, '5', '5', 'no key', ''), ('', '6', '6', 'empty key', ''), "
                "('A', '9', '9', 'again', ''), ('B', '50', '0', '', '')");
    Document& document = OpenPlan();
    // Five rows give two objects, A and B: the null key, the empty key and the second A are passed
    // over, and loading goes on after each.
    EXPECT_EQ(document.ObjectCount(), 2u);
    EXPECT_TRUE(Traced(u"Row without identifier in type Station"));
    EXPECT_TRUE(Traced(u"Identifier A repeated in type Station"));
    // The first row holds: the repeated one changes nothing.
    EXPECT_EQ(At(Node(document, u"A")), std::pair(0.0, 0.0));
    EXPECT_EQ(document.FindObject(u"Station", u"A")->GetUserData(u"Label"), u"first");
    document.Close(true);
    // Closing also empties the shared object table, so the rejected rows have left no object
    // registered behind them.
    EXPECT_EQ(GraphicTable::Instance().Count(), 0u);
}

// An open that cannot read one of its queries, whether it fails at once or after some rows,
// opens nothing (no net, no objects, no events of an open document) and says why in the
// data source's words; once the data read again, the same open works.
TEST_F(DocumentTest, AnOpenThatCannotReadItsDataOpensNothing) {
    db->Execute("INSERT INTO stations VALUES ('A', '0', '0', '', ''), ('B', '10', '0', '', ''), "
                "('C', '20', '0', '', '')");
    db->Execute("INSERT INTO pipes VALUES ('AB', 'A', 'B', ''), ('BC', 'B', 'C', '')");
    // The statements in breaks spoil a query and those in mends undo it. In the second case a view
    // takes the name of the pipes table, so the type's query need not change. SQLite's abs fails
    // with an overflow on the smallest 64-bit integer, and the view calls it for BC alone, so row
    // AB can still be read.
    const struct {
        const char* what;
        std::vector<const char*> breaks;
        std::vector<const char*> mends;
        std::u16string_view said;
    } cases[] = {
        {"a table gone",
         {"ALTER TABLE valves RENAME TO gone"},
         {"ALTER TABLE gone RENAME TO valves"},
         u"Fail to display graphic objects of type Valve : no such table: valves"},
        // The second row of the pipes fails once the first has been read.
        {"a row that cannot be read",
         {"ALTER TABLE pipes RENAME TO pipe_rows",
          "CREATE VIEW pipes AS SELECT id, origin, extremity, CASE WHEN id = 'BC' THEN "
          "abs(-9223372036854775807 - 1) ELSE points END AS points, rowid AS rowid FROM pipe_rows"},
         {"DROP VIEW pipes", "ALTER TABLE pipe_rows RENAME TO pipes"},
         u"Fail to display graphic objects of type Pipe : integer overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* statement : c.breaks)
            db->Execute(statement);
        events.clear();
        // The document is fetched, given its folders and opened step by step, so that the result
        // of Open can be checked.
        Document& document = DocumentTable::Instance().GetOrCreate(model, *plan, u"North");
        document.SetFolders(folders);
        EXPECT_FALSE(document.Open(false, false));
        EXPECT_FALSE(document.IsOpen());
        EXPECT_TRUE(document.LoadFailed());
        EXPECT_NE(document.LoadFailure().find(c.said), std::u16string::npos)
            << text::ToUtf8(document.LoadFailure());
        EXPECT_TRUE(Traced(u"Fail to load document : " + std::u16string(c.said)));
        // The stations can be read in both cases, so any that were already made have to be
        // withdrawn, from the document and from the shared table.
        EXPECT_EQ(document.ObjectCount(), 0u);
        EXPECT_EQ(GraphicTable::Instance().Count(), 0u);
        // The event before the open is raised ahead of the reading; no later event may follow when
        // the reading fails.
        EXPECT_EQ(events, std::vector<std::u16string>{u"BeforeOpenDocument North"});
        // The failed document is taken out of the table before the next attempt under the same
        // name.
        DocumentTable::Instance().Remove(document);
        for (const char* statement : c.mends)
            db->Execute(statement);
        Document& again = OpenPlan();
        // Three stations and two pipes, the same as if the failed open had never happened.
        EXPECT_EQ(again.ObjectCount(), 5u);
        again.Close(true);
    }
}

// Objects are identified by type and name across all documents. Both documents read the same row,
// so North, opened first, keeps A and South ends up empty with a trace.
TEST_F(DocumentTest, AnObjectOfAnotherDocumentStaysThere) {
    db->Execute("INSERT INTO stations VALUES ('A', '3', '4', '', '')");
    Document& north = OpenPlan(u"North");
    Document& south = OpenPlan(u"South");
    EXPECT_TRUE(Traced(u"Try to create graphic object A in several documents"));
    GraphicObject* a = GraphicTable::Instance().Find(*station, u"A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner(), &north);
    EXPECT_EQ(south.ObjectCount(), 0u);
    EXPECT_EQ(At(Node(north, u"A")), std::pair(3.0, 4.0));
    EXPECT_EQ(GraphicObjectOf(Node(north, u"A")), a);
}

TEST_F(DocumentTest, QueryParametersComeFromTheDocumentNameAndTheContext) {
    // The names after the # fill the question marks in order: the document name goes to plan and
    // Colour to label.
    schema::GraphicType* local =
        AddType(u"Local", u"CVGNode",
                u"Net::SELECT id, x, y FROM stations WHERE plan = ? AND label = ?#"
                u"CVG_DocumentName,Colour",
                {});
    db->Execute("INSERT INTO stations VALUES ('N1', '1', '1', 'red', 'North'), "
                "('S1', '2', '2', 'red', 'South')");
    // A misleading value is put in the context: if it were used, the query would pick S1 and not
    // N1.
    objectmodel::ContextStore::GetInstance().SetValue(u"CVG_DocumentName", u"South");
    Document& document = OpenPlan(u"North");
    // The context is cleared when the document opens: the colour has no source.
    EXPECT_TRUE(Traced(u"parametre Colour non trouvé"));
    // The document name alone would match N1, but with Colour unresolved the type loads no object
    // at all.
    EXPECT_EQ(GraphicTable::Instance().Count(*local), 0u);
    document.Close(true);

    schema::ObjectType* withColour = plan;
    // A constant on the document type now supplies "red". Together with the name North it selects
    // N1 and leaves S1 out.
    ASSERT_TRUE(withColour->AddAttribute(u"CVGAttributeConstant#Colour#red"));
    Document& again = OpenPlan(u"North");
    EXPECT_NE(again.FindObject(u"Local", u"N1"), nullptr);
    EXPECT_EQ(again.FindObject(u"Local", u"S1"), nullptr);
}

TEST_F(DocumentTest, OpeningAnOpenDocumentOnlyBringsItsViewsBack) {
    db->Execute("INSERT INTO stations VALUES ('A', '1', '1', '', '')");
    int activated = 0;
    // These layers start out fresh and are not a copy of those in force, so the hook that records
    // events is set here again.
    DocumentLayers layers;
    layers.activateViews = [&](Document&) { ++activated; };
    layers.beforeOpenDocument = [this](std::u16string_view, std::u16string_view name) {
        events.push_back(u"BeforeOpenDocument " + std::u16string(name));
    };
    DocumentLayers kept = SetDocumentLayers(layers);
    Document& document = OpenPlan();
    void* net = document.Net();
    // The first open also uses these hooks, so both records are cleared to count what the second
    // open does by itself.
    activated = 0;
    events.clear();
    db->Execute("INSERT INTO stations VALUES ('B', '2', '2', '', '')");
    EXPECT_TRUE(document.Open(true, false));
    EXPECT_EQ(document.Net(), net);
    // Station B was inserted after the first open and stays unread: opening again keeps the same
    // net and loads no rows.
    EXPECT_EQ(document.ObjectCount(), 1u);
    EXPECT_EQ(activated, 1);
    // The event before the open is raised even for a document that is already open.
    EXPECT_EQ(events, std::vector<std::u16string>{u"BeforeOpenDocument North"});
    // The hook counts into a local variable of this test, so it must not stay installed after the
    // test returns.
    SetDocumentLayers(std::move(kept));
}

TEST_F(DocumentTest, CreationModeShowsTheRowsAndCreatesNothing) {
    db->Execute("INSERT INTO stations VALUES ('A', '1', '2', 'L', '')");
    // The mode belongs to the session and not to the document, so it has to be set before the open
    // and set back to 0 at the end, or later tests would create no objects.
    objectmodel::Session::GetInstance().SetExecutionMode(1);
    Document& document = OpenPlan();
    EXPECT_EQ(document.ObjectCount(), 0u);
    // The count is asserted first because the checks below index into the messages. The message at
    // index 0 shows column 0 with its value, and the row's identifier follows at index 4.
    ASSERT_GE(messages.size(), 6u);
    EXPECT_EQ(messages[0], u"Num : 0      Value : A ");
    EXPECT_EQ(messages[4], u"Identifier A");
    EXPECT_EQ(messages[5], u"Parameters names ");
    objectmodel::Session::GetInstance().SetExecutionMode(0);
}

} // namespace
} // namespace vesk::documents::testing
