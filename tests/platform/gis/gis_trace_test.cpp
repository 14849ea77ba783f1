// The trace on a small hand-made network, where every order can be checked by eye:
//
//   J1 --10-- J2 --11-- J3
//   |         |
//   12        13
//   |         |
//   J5        J4 ⟲ 14 (starts and ends at J4)
#include "platform/gis/application.h"
#include "platform/gis/fake.h"

#include <gtest/gtest.h>

namespace vesk::gis {
namespace {

// Junction ids run 1 to 5 and edge ids 10 to 14, because both kinds share one id space and a
// second element with the same id is refused.
std::unique_ptr<fake::Source> Small() {
    auto s = std::make_unique<fake::Source>("small");
    s->AddClass({1, "nodes", "Nodes", "", FeatureType::SimpleJunction, GeometryType::Point, "", {}},
                {});
    s->AddClass({2, "lines", "Lines", "", FeatureType::SimpleEdge, GeometryType::Polyline, "", {}},
                {});
    Network& n = s->MakeNetwork("small");
    for (int j = 1; j <= 5; ++j)
        n.AddJunction({j, ElementType::Junction, 1, j, 0}, {double(j), 0});
    // Added out of order: the walk must sort, not follow insertion.
    const int edges[][3] = {{13, 2, 4}, {10, 1, 2}, {14, 4, 4}, {12, 1, 5}, {11, 2, 3}};
    // Each row gives the edge id and then its two end junctions, so {14, 4, 4} is the loop on J4.
    for (auto& e : edges)
        n.AddEdge({e[0], ElementType::Edge, 2, e[0], 0}, e[1], e[2]);
    // Finish must follow the last edge: it is the step that checks that each edge's ends exist,
    // which AddEdge leaves open.
    n.Finish();
    return s;
}

// The walk takes a junction's edges in ascending id and queues the junctions they reach. From 1 it
// takes 10 and 12, reaching 2 and 5; then 11 and 13 from 2, reaching 3 and 4; last 14 from 4,
// which adds an edge but no junction. Hence junctions 1, 2, 5, 3, 4 and edges 10, 12, 11, 13, 14.
TEST(GisTrace, WalksBreadthFirstInAscendingEidsStoppingAtBarriers) {
    auto s = Small();
    struct Case {
        const char* name;
        ElementId start;
        std::vector<ElementId> barriers, junctions, edges;
    };
    // The edge leading to a barrier is reported, but the barrier junction and what lies behind it
    // are not. With 4 barred, edge 13 stays while the loop 14 is not reached.
    const Case cases[] = {
        {"no barrier", 1, {}, {1, 2, 5, 3, 4}, {10, 12, 11, 13, 14}},
        {"barrier next to the start keeps its edge", 1, {2}, {1, 5}, {10, 12}},
        {"from the far side", 3, {}, {3, 2, 1, 4, 5}, {11, 10, 13, 12, 14}},
        {"barrier on the self-loop's junction", 3, {4}, {3, 2, 1, 5}, {11, 10, 13, 12}},
        {"start is a barrier", 2, {2}, {}, {}},
        {"a barrier that is no junction changes nothing",
         5,
         {99},
         {5, 1, 2, 3, 4},
         {12, 10, 11, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceResult r = s->GetNetwork()->Trace(c.start, c.barriers);
        // A start that is itself a barrier must still give two present, empty lists, not absent
        // ones. The assertion also guards the dereferences below.
        ASSERT_TRUE(r.junctions && r.edges);
        EXPECT_EQ(*r.junctions, c.junctions);
        EXPECT_EQ(*r.edges, c.edges);
    }
    EXPECT_THROW(s->GetNetwork()->Trace(10, {}), NotFound) << "an edge is no start";
}

// The two kinds of fault surface at different times: a repeated id throws at the Add call, a
// missing end junction only in Finish.
TEST(GisTrace, NetworkRefusesBrokenElements) {
    Network n("broken");
    n.AddJunction({1, ElementType::Junction, 1, 1, 0}, {0, 0});
    EXPECT_THROW(n.AddJunction({1, ElementType::Junction, 1, 2, 0}, {0, 0}), Error);
    EXPECT_THROW(n.AddEdge({1, ElementType::Edge, 2, 1, 0}, 1, 1), Error)
        << "an id is a junction or an edge";
    n.AddEdge({2, ElementType::Edge, 2, 1, 0}, 1, 7);
    // A try block instead of EXPECT_THROW, since the message has to be read; ADD_FAILURE runs only
    // if Finish returns normally.
    try {
        n.Finish();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "network \"broken\": edge 2 ends at junction 7, which does not exist");
    }
}

TEST(GisTrace, ExtensionKeepsTheLastResultAndCountsThem) {
    Application app(Small());
    auto* ext =
        dynamic_cast<TraceExtension*>(app.FindExtension("QuibCore.UtilityNetworkAnalysisExt"));
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->LastResult(), nullptr);
    const ElementId barrier[] = {2};
    ext->Trace(1, barrier);
    // A result set from outside replaces the traced one and counts like it, giving 2. Its
    // junctions are absent rather than empty, and the repeated edge 11 is accepted.
    ext->SetResult({std::nullopt, std::vector<ElementId>{11, 11}});
    EXPECT_EQ(ext->ResultCount(), 2);
    ASSERT_NE(ext->LastResult(), nullptr);
    EXPECT_FALSE(ext->LastResult()->junctions);
    EXPECT_EQ(ext->CurrentNetwork().Name(), "small");
}

TEST(GisApplication, RolesAroundTheMapDocument) {
    auto source = Small();
    Application app(std::move(source));
    // Constructing an application does not make it the running one; MakeRunning does.
    EXPECT_EQ(Application::Running(), nullptr);
    app.MakeRunning();
    EXPECT_EQ(Application::Running(), &app);
    EXPECT_EQ(app.FindExtension("quibCore.Nothing"), nullptr);
    auto* editor = dynamic_cast<Editor*>(app.FindExtension(kEditorId));
    ASSERT_NE(editor, nullptr);
    auto* window =
        dynamic_cast<AttributeWindow*>(editor->FindExtension("quibcore.attributewindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app.Document().MapCount(), 1) << "a source without maps shows one empty map";

    ProgressIndicator& p = app.Progress();
    int changes = 0;
    // The expected 5 equals the calls that follow: one SetRange, one Show and three Steps,
    // although the third Step leaves the position at 2.
    p.on_change = [&](const ProgressIndicator&) { ++changes; };
    p.SetRange(0, 2);
    p.Show();
    p.Step();
    p.Step();
    p.Step();
    EXPECT_EQ(p.position, 2) << "never past the end";
    EXPECT_EQ(changes, 5);

    CancelTracker cancel;
    // With stop_at at 2, two calls to Continue succeed and the third asks the caller to stop.
    cancel.stop_at = 2;
    EXPECT_TRUE(cancel.Continue());
    EXPECT_TRUE(cancel.Continue());
    EXPECT_FALSE(cancel.Continue());

    int zooms = 0;
    app.Document().Commands().Add("quibCore.ZoomToSelectedCommand", [&] { ++zooms; });
    EXPECT_TRUE(app.Document().Commands().Execute("quibcore.zoomtoselectedcommand"));
    EXPECT_FALSE(app.Document().Commands().Execute("quibCore.Other"));
    EXPECT_EQ(zooms, 1);

    auto dialog = app.NewIdentifyDialog();
    const IdentifyDialog* shown = nullptr;
    dialog->on_show = [&](const IdentifyDialog& d) { shown = &d; };
    Layer l;
    dialog->AddLayer(l, 4);
    dialog->Show();
    EXPECT_EQ(shown, dialog.get());
    EXPECT_EQ(dialog->map, &app.Document().ActiveMap());

    std::vector<DocumentEvent> events;
    app.Document().Subscribe([&](DocumentEvent e) { events.push_back(e); });
    app.Document().Data().StartEditing();
    // The refusal comes before any event is sent, so subscribers never hear Closing for a
    // replacement that does not happen.
    EXPECT_THROW(app.ReplaceData(Small()), Error) << "unsaved edits are not dropped";
    EXPECT_TRUE(events.empty());
    app.Document().Data().StopEditing(true);
    app.ReplaceData(Small());
    // Once editing has stopped, the same call succeeds, and subscribers hear Closing before
    // Replaced.
    EXPECT_EQ(events,
              (std::vector<DocumentEvent>{DocumentEvent::Closing, DocumentEvent::Replaced}));
    EXPECT_FALSE(app.Document().Data().Editing());
    EXPECT_NE(app.FindExtension(kTraceExtensionId), nullptr);
}

} // namespace
} // namespace vesk::gis
