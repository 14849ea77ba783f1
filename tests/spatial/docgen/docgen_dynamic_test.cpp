// The dynamic builder and generator over a real session: documents created under a type made
// when missing, graphics named "<document>-<eid>" with their feature ids, missing ends by build
// mode, multi-element edges, the validity marks of a selection (hidden graphics kept and shown
// again), a cancelled pass that still hides what it did not reach, and the builder's fit and
// overwrite.
#include "builders/dynamic_builder.h"
#include "builders/new_document_dialog.h"
#include "docgen_session.h"

#include "cvo/enums.h"
#include "cvo_calls.h"
#include "vesk/vesk.h"

namespace vesk::spatial::docgen::testing {
namespace {

std::string UserData(cvo::ICvDocument& d, std::u16string_view name, std::u16string_view data) {
    com::Ptr<cvo::ICvGraphics> all;
    d.GetGraphics(all.Put());
    std::int32_t n = 0;
    all->Count(&n);
    for (std::int32_t i = 1; i <= n; ++i) {
        com::Ptr<cvo::ICvGraphic> g;
        all->GetItem(i, g.Put());
        std::u16string own;
        g->GetName(&own);
        if (own != name) continue;
        auto descriptor = New<cvo::ICvUserData>(cvo::kCvUserDataClass);
        descriptor->PutName(data);
        com::Variant v;
        if (com::Failed(g->GetUserDataValue(descriptor.Get(), &v))) return "?";
        if (v.Type() == com::VarType::Bstr) return text::ToUtf8(v.Text());
        if (v.IsEmpty()) return "";
        return std::to_string(v.IntegerValue());
    }
    return "none";
}

std::vector<std::string> Names(cvo::ICvDocument& d) {
    std::vector<std::string> out;
    com::Ptr<cvo::ICvGraphics> all;
    d.GetGraphics(all.Put());
    std::int32_t n = 0;
    all->Count(&n);
    for (std::int32_t i = 1; i <= n; ++i) {
        com::Ptr<cvo::ICvGraphic> g;
        all->GetItem(i, g.Put());
        std::u16string name;
        g->GetName(&name);
        out.push_back(text::ToUtf8(name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The names of the graphics the document's views show (those a population hid are kept).
std::vector<std::string> ShownNames(cvo::ICvDocument& d) {
    std::vector<std::string> out;
    for (const std::string& name : Names(d)) {
        const std::u16string wide = text::FromUtf8(name);
        void* o = FGetObjectByName(F_NODE_TYPE, wide.c_str());
        if (o == nullptr) o = FGetObjectByName(F_LINK_TYPE, wide.c_str());
        FEventParameter v{};
        if (o != nullptr && FGetObjectCurrentAttribute(o, FVisibility, &v) == 1 && v.integer == 1)
            out.push_back(name);
    }
    return out;
}

void SetNote(cvo::ICvDocument& d, std::u16string_view name, std::u16string_view note) {
    com::Ptr<cvo::ICvNode> node;
    d.GetNode(name, node.Put());
    ASSERT_TRUE(node);
    auto descriptor = New<cvo::ICvUserData>(cvo::kCvUserDataClass);
    descriptor->PutName(u"NOTE");
    node.As<cvo::ICvGraphic>()->SetUserDataValue(descriptor.Get(), com::Variant(note));
}

class DocGenDynamic : public DocGenSession {
  protected:
    void SetUp() override {
        DocGenSession::SetUp();
        builder = std::make_shared<DynamicBuilder>();
        builder->Initialize(workspace_.Get(), nullptr);
        OpenSession();
        previous_ = SetDialogRunner([this](NewDocumentDialog& d) {
            ++shown;
            EXPECT_FALSE(d.lstExistingDocuments.Visible());
            if (names.empty()) return d.cmdCancel.UserClick();
            if (mode > 1) d.optBuildMode.Select(mode - 1);
            d.txtDocumentName.UserTypeText(names.front());
            names.erase(names.begin());
            d.cmdOk.UserClick();
        });
    }
    void TearDown() override {
        SetDialogRunner(std::move(previous_));
        DocGenSession::TearDown();
    }
    com::Ptr<cvo::ICvDocument> Generate(std::u16string name, bool fromSelection,
                                        int buildMode = 1) {
        names = {name};
        mode = buildMode;
        com::Ptr<cvo::ICvDocument> out;
        builder->CreateAndDisplayNewDocument(fromSelection, &out);
        com::Ptr<cvo::ICvDocumentType> type;
        workspace_->GetDocumentType(u"DOCUMENT_TYPE_DYN", type.Put());
        com::Ptr<cvo::ICvDocument> doc;
        if (type) type->GetDocument(name, doc.Put());
        return doc;
    }
    void Trace(std::vector<gis::ElementId> junctions, std::vector<gis::ElementId> edges) {
        auto* ext = dynamic_cast<gis::TraceExtension*>(app_->FindExtension(gis::kTraceExtensionId));
        ext->SetResult({std::move(junctions), std::move(edges)});
    }

    std::shared_ptr<DynamicBuilder> builder;
    std::vector<std::u16string> names;
    int mode = 1, shown = 0;
    DialogRunner previous_;
};

TEST_F(DocGenDynamic, TracePopulationsByBuildMode) {
    // Junction 2 twice, edge 11 twice; edge 12 ends at junction 3, not traced.
    Trace({1, 2, 2}, {11, 11, 12});
    const struct {
        int mode;
        std::vector<std::string> graphics;
        std::string toOf12;
    } cases[] = {
        {1, {"D1-1", "D1-11", "D1-12", "D1-2", "D1-3"}, "D1-3"},
        {2, {"D2-1", "D2-11", "D2-2"}, "none"},
        {3, {"D3-1", "D3-11", "D3-12", "D3-2"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::u16string name =
            std::u16string(1, u'D').append(text::FromUtf8(std::to_string(c.mode)));
        com::Ptr<cvo::ICvDocument> doc = Generate(name, false, c.mode);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Names(*doc), c.graphics);
        EXPECT_EQ(UserData(*doc, name + u"-1", u"FCID"), std::to_string(kJunctions));
        EXPECT_EQ(UserData(*doc, name + u"-1", u"FOID"), "1");
        EXPECT_EQ(UserData(*doc, name + u"-11", u"FCID"), std::to_string(kPipes));
        com::Ptr<cvo::ICvLink> link;
        doc->GetLink(name + u"-12", link.Put());
        std::string to = "none";
        if (link) {
            com::Ptr<cvo::ICvNode> end;
            link->GetToNode(end.Put());
            std::u16string endName;
            if (end) end->GetName(&endName);
            to = text::ToUtf8(endName);
        }
        EXPECT_EQ(to, c.toOf12);
    }
    EXPECT_TRUE(Messages().empty()) << text::ToUtf8(Messages().front());
}

// An element the network does not know ends the population with a message naming it; what
// was made before stays.
TEST_F(DocGenDynamic, AnUnknownTracedElementIsReported) {
    Trace({1, 99, 2}, {11});
    com::Ptr<cvo::ICvDocument> doc = Generate(u"U", false);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Names(*doc), (std::vector<std::string>{"U-1"}));
    ASSERT_EQ(Messages().size(), 1u);
    const std::u16string text = Messages().front();
    EXPECT_EQ(text.rfind(u"Class CvSchematicDynamic::PopulateDocumentFromLastTraceTask : ", 0), 0u);
    EXPECT_NE(text.find(u"99"), std::u16string::npos) << text::ToUtf8(text);
}

// A trace population leaves a link it finds as it is; a selection starts it again from where its
// ends are now, also after an end node was moved.
TEST_F(DocGenDynamic, ALinkFoundAgainTakesItsEndsPlacesFromASelection) {
    Trace({1, 2}, {11});
    com::Ptr<cvo::ICvDocument> doc = Generate(u"K", false);
    ASSERT_TRUE(doc);
    const auto initialPoints = [&] {
        com::Ptr<cvo::ICvLink> link;
        doc->GetLink(u"K-11", link.Put());
        com::Ptr<cvo::ICvPoints> points;
        if (link) link->GetInitialPoints(points.Put());
        std::vector<std::pair<double, double>> out;
        std::int32_t n = 0;
        if (points) points->Count(&n);
        for (std::int32_t i = 1; i <= n; ++i) {
            com::Ptr<cvo::ICvPoint> p;
            points->GetItem(i, p.Put());
            double x = 0, y = 0;
            p->GetX(&x);
            p->GetY(&y);
            out.emplace_back(x, y);
        }
        return out;
    };
    const auto made = initialPoints();
    ASSERT_EQ(made.size(), 2u);
    com::Ptr<cvo::ICvNode> from;
    doc->GetNode(u"K-1", from.Put());
    ASSERT_TRUE(from);
    ASSERT_EQ(from->Move(70, 80, 2059, 2085), com::S_OK);
    builder->GetGenerator()->PopulateDocumentFromLastTraceTask(doc.Get());
    EXPECT_EQ(initialPoints(), made);
    Select("Pipes", kPipes, 1);
    builder->GetGenerator()->PopulateDocumentFromSelection(doc.Get());
    EXPECT_EQ(initialPoints(), (std::vector<std::pair<double, double>>{{70, 80}, made[1]}));
    EXPECT_EQ(UserData(*doc, u"K-11", u"VALIDE"), "VALID");
}

TEST_F(DocGenDynamic, SelectionMarksHidesShowsAgainAndACancelledPassStillHides) {
    Select("Junctions", kJunctions, 1);
    Select("Junctions", kJunctions, 2);
    Select("Junctions", kJunctions, 3);
    Select("Pipes", kPipes, 1);
    com::Ptr<cvo::ICvDocument> doc = Generate(u"S", true);
    ASSERT_TRUE(doc);
    EXPECT_EQ(ShownNames(*doc), (std::vector<std::string>{"S-1", "S-11", "S-2", "S-3"}));
    EXPECT_EQ(UserData(*doc, u"S-3", u"VALIDE"), "VALID");
    // What the user or another tool wrote on a node stays with it while it is hidden.
    SetNote(*doc, u"S-3", u"checked");

    // Junction 3 no longer selected: taken off the views, kept in the document with its user
    // data. Junction 2 stays, as the selected pipe's end.
    app_->Document().ActiveMap().ClearSelection();
    Select("Junctions", kJunctions, 1);
    Select("Pipes", kPipes, 1);
    builder->GetGenerator()->PopulateDocumentFromSelection(doc.Get());
    EXPECT_EQ(ShownNames(*doc), (std::vector<std::string>{"S-1", "S-11", "S-2"}));
    EXPECT_EQ(Names(*doc), (std::vector<std::string>{"S-1", "S-11", "S-2", "S-3"}));
    EXPECT_EQ(UserData(*doc, u"S-3", u"VALIDE"), "NOT_VALID");
    EXPECT_EQ(UserData(*doc, u"S-3", u"FOID"), "3");

    // Cancelled after junction 1: the node pass ends and still hides what it did not reach,
    // and the link pass starts, asks again and, told to stop, hides the pipe.
    builder->GetGenerator()->cancelTracker = [this] {
        gis::CancelTracker t;
        t.stop_at = stop_at_;
        return t;
    };
    std::vector<std::string> shown;
    app_->Progress().on_change = [&shown](const gis::ProgressIndicator& p) {
        if (p.visible && (shown.empty() || shown.back() != p.message)) shown.push_back(p.message);
    };
    stop_at_ = 1;
    app_->Document().ActiveMap().ClearSelection();
    Select("Junctions", kJunctions, 1);
    Select("Pipes", kPipes, 2);
    builder->GetGenerator()->PopulateDocumentFromSelection(doc.Get());
    app_->Progress().on_change = nullptr;
    EXPECT_EQ(shown, (std::vector<std::string>{"Nodes", "Links"}));
    EXPECT_EQ(ShownNames(*doc), (std::vector<std::string>{"S-1"}));
    EXPECT_EQ(Names(*doc), (std::vector<std::string>{"S-1", "S-11", "S-2", "S-3"}));
    EXPECT_EQ(UserData(*doc, u"S-1", u"VALIDE"), "VALID");
    EXPECT_EQ(UserData(*doc, u"S-2", u"VALIDE"), "NOT_VALID");
    EXPECT_EQ(UserData(*doc, u"S-11", u"VALIDE"), "NOT_VALID");

    // Selected again, junction 3 is shown again: the same node, not a new one in its place.
    stop_at_.reset();
    Select("Junctions", kJunctions, 3);
    Select("Junctions", kJunctions, 1);
    builder->GetGenerator()->PopulateDocumentFromSelection(doc.Get());
    EXPECT_EQ(ShownNames(*doc), (std::vector<std::string>{"S-1", "S-12", "S-2", "S-3"}));
    EXPECT_EQ(Names(*doc), (std::vector<std::string>{"S-1", "S-11", "S-12", "S-2", "S-3"}));
    EXPECT_EQ(UserData(*doc, u"S-3", u"VALIDE"), "VALID");
    EXPECT_EQ(UserData(*doc, u"S-3", u"NOTE"), "checked");
    EXPECT_TRUE(Messages().empty()) << text::ToUtf8(Messages().front());
}

// Selected edges whose end junctions are not selected, by build mode: pipe 2 runs from
// junction 2 to 3, pipe 3 from junction 4 to itself, the main's three elements over 1, 4, 6, 5.
// Adding the selection to a document shows again what a population hid, and adds only that.
TEST_F(DocGenDynamic, AddingTheSelectionShowsWhatAPopulationHid) {
    Select("Junctions", kJunctions, 1);
    Select("Junctions", kJunctions, 3);
    Select("Pipes", kPipes, 1);
    com::Ptr<cvo::ICvDocument> doc = Generate(u"H", true);
    ASSERT_TRUE(doc);
    app_->Document().ActiveMap().ClearSelection();
    Select("Junctions", kJunctions, 1);
    builder->GetGenerator()->PopulateDocumentFromSelection(doc.Get());
    EXPECT_EQ(ShownNames(*doc), (std::vector<std::string>{"H-1"}));
    Select("Junctions", kJunctions, 3);
    Select("Pipes", kPipes, 1);
    builder->GetGenerator()->AddGraphicObjects(true, doc.Get());
    EXPECT_EQ(ShownNames(*doc), (std::vector<std::string>{"H-1", "H-11", "H-2", "H-3"}));
    EXPECT_EQ(Names(*doc), (std::vector<std::string>{"H-1", "H-11", "H-2", "H-3"}));
    EXPECT_TRUE(Messages().empty()) << text::ToUtf8(Messages().front());
}

TEST_F(DocGenDynamic, SelectedEdgesWithMissingEndsByBuildMode) {
    struct Pick {
        const char* layer;
        gis::ClassId cls;
        gis::ObjectId oid;
    };
    const struct {
        const char* doc;
        int mode;
        std::vector<Pick> picks;
        std::vector<std::string> graphics;
        const char* link;
        std::string ends;   // the link's from and to node, "-" when it has no link
        double firstPointX; // of the link's initial points
    } cases[] = {
        // The missing from end is made after the to end was found: its point comes second.
        {"A",
         1,
         {{"Junctions", kJunctions, 3}, {"Pipes", kPipes, 2}},
         {"A-12", "A-2", "A-3"},
         "A-12",
         "A-2>A-3",
         30},
        {"B", 2, {{"Junctions", kJunctions, 3}, {"Pipes", kPipes, 2}}, {"B-3"}, "B-12", "-", 0},
        {"C",
         3,
         {{"Junctions", kJunctions, 3}, {"Pipes", kPipes, 2}},
         {"C-12", "C-3"},
         "C-12",
         ">C-3",
         30},
        // Both ends one junction: only the from end can be missing.
        {"D", 2, {{"Pipes", kPipes, 3}}, {}, "D-13", "-", 0},
        {"E",
         2,
         {{"Junctions", kJunctions, 4}, {"Pipes", kPipes, 3}},
         {"E-13", "E-4"},
         "E-13",
         "E-4>E-4",
         40},
        // Each element its own link; the junctions between them made once.
        {"F",
         1,
         {{"Mains", kMains, 1}},
         {"F-1", "F-21", "F-22", "F-23", "F-4", "F-5", "F-6"},
         "F-22",
         "F-4>F-6",
         40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        app_->Document().ActiveMap().ClearSelection();
        for (const Pick& p : c.picks)
            Select(p.layer, p.cls, p.oid);
        const std::u16string name = text::FromUtf8(c.doc);
        com::Ptr<cvo::ICvDocument> doc = Generate(name, true, c.mode);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Names(*doc), c.graphics);
        com::Ptr<cvo::ICvLink> link;
        doc->GetLink(text::FromUtf8(c.link), link.Put());
        if (!link) {
            EXPECT_EQ(c.ends, "-");
            continue;
        }
        std::string ends;
        for (const bool from : {true, false}) {
            com::Ptr<cvo::ICvNode> end;
            from ? link->GetFromNode(end.Put()) : link->GetToNode(end.Put());
            std::u16string endName;
            if (end) end->GetName(&endName);
            ends += text::ToUtf8(endName) + (from ? ">" : "");
        }
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(UserData(*doc, text::FromUtf8(c.link), u"VALIDE"), "VALID");
        com::Ptr<cvo::ICvPoints> points;
        link->GetInitialPoints(points.Put());
        ASSERT_TRUE(points);
        com::Ptr<cvo::ICvPoint> first;
        points->GetItem(1, first.Put());
        ASSERT_TRUE(first);
        double x = 0;
        first->GetX(&x);
        EXPECT_EQ(x, c.firstPointX);
    }
    EXPECT_TRUE(Messages().empty()) << text::ToUtf8(Messages().front());
}

TEST_F(DocGenDynamic, AMultiElementEdgeGoesOnPastAnElementWithoutEnds) {
    // The main's elements: 21 from 1 to 4, 22 from 4 to 6, 23 from 6 to 5. Junction 1 is not
    // selected: element 21 gets no link in build mode 2, element 22 still does.
    Select("Junctions", kJunctions, 4);
    Select("Valves", kValves, 2);
    Select("Mains", kMains, 1);
    com::Ptr<cvo::ICvDocument> doc = Generate(u"M", true, 2);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Names(*doc), (std::vector<std::string>{"M-22", "M-4", "M-6"}));
    EXPECT_EQ(UserData(*doc, u"M-22", u"FOID"), "1");
}

TEST_F(DocGenDynamic, ClosingTheSessionUnregistersWhicheverBuilderIsRegistered) {
    ASSERT_EQ(Application().ISpatialDocument(), builder);
    auto other = std::make_shared<ICvSpatialDocument>();
    Application().PutISpatialDocument(other);
    workspace_->PutSaveMode(1);
    workspace_->CloseSession();
    EXPECT_FALSE(Application().ISpatialDocument());
}

TEST_F(DocGenDynamic, BuilderFlows) {
    // A cancelled dialog makes nothing.
    com::Ptr<cvo::ICvDocument> out;
    ASSERT_EQ(builder->CreateAndDisplayNewDocument(true, &out), com::S_OK);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(out);

    // A type the model lacks is made, without a data source, query or attributes.
    builder->GetGenerator()->SetDocTypeName(u"DYN_ELSEWHERE");
    Trace({1}, {});
    names = {u"N"};
    builder->CreateAndDisplayNewDocument(false, &out);
    com::Ptr<cvo::ICvDocumentType> made;
    workspace_->GetDocumentType(u"DYN_ELSEWHERE", made.Put());
    ASSERT_TRUE(made);
    com::Ptr<cvo::ICvDataSource> source;
    made->GetDataSource(source.Put());
    EXPECT_FALSE(source);
    com::Ptr<cvo::ICvDocument> elsewhere;
    made->GetDocument(u"N", elsewhere.Put());
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(Names(*elsewhere), (std::vector<std::string>{"N-1"}));
    EXPECT_TRUE(Messages().empty()) << text::ToUtf8(Messages().front());
    builder->GetGenerator()->SetDocTypeName(u"");

    Trace({1, 2}, {11});
    com::Ptr<cvo::ICvDocument> doc = Generate(u"O", false);
    ASSERT_TRUE(doc);
    EXPECT_EQ(Names(*doc).size(), 3u);

    // Its view zoomed far from its nodes (at x 10 and 20, y 5): a cancelled dialog fits it.
    com::Ptr<cvo::ICvViews> views;
    doc->GetViews(views.Put());
    ASSERT_TRUE(views);
    com::Ptr<cvo::ICvView> view;
    views->GetItem(1, view.Put());
    ASSERT_TRUE(view);
    const auto shows = [&](double x, double y) {
        com::Ptr<cvo::ICvPoint> ul, lr;
        view->GetDisplayArea(ul.Put(), lr.Put());
        double l = 0, t = 0, r = 0, b = 0;
        ul->GetX(&l);
        ul->GetY(&t);
        lr->GetX(&r);
        lr->GetY(&b);
        return l <= x && x <= r && std::min(t, b) <= y && y <= std::max(t, b);
    };
    const auto point = [](double x, double y) {
        auto p = New<cvo::ICvPoint>(cvo::kCvPointClass);
        p->PutX(x);
        p->PutY(y);
        return p;
    };
    ASSERT_EQ(view->ZoomIn(point(1000, 1010).Get(), point(1010, 1000).Get(), 2056), com::S_OK);
    EXPECT_FALSE(shows(10, 5));
    names.clear();
    EXPECT_EQ(builder->CreateAndDisplayNewDocument(false, &out), com::S_OK);
    EXPECT_EQ(shown, 4);
    EXPECT_TRUE(shows(10, 5) && shows(20, 5));
    // No keeps the document as it is; Yes empties it before the new population.
    ui_.ClearCalls();
    ui_.AnswerMessageBox(win::IDNO);
    Trace({3}, {});
    Generate(u"O", false);
    ASSERT_EQ(ui_.Calls().size(), 1u);
    EXPECT_EQ(ui_.Calls()[0].text, u"the document : O exist. Do you want to overwrite it ?");
    EXPECT_EQ(Names(*doc).size(), 3u);
    ui_.AnswerMessageBox(win::IDYES);
    Generate(u"O", false);
    EXPECT_EQ(Names(*doc), (std::vector<std::string>{"O-3"}));

    // Delete asks for its own documents only.
    ui_.ClearCalls();
    com::Ptr<cvo::ICvDocumentType> other;
    builder_->CreateDocumentType(u"OTHER", nullptr, other.Put());
    com::Ptr<cvo::ICvDocument> foreign;
    workspace_->OpenDocument(other.Get(), u"O", com::kVariantTrue, foreign.Put());
    ASSERT_TRUE(foreign);
    builder->DeleteDocument(foreign.Get());
    EXPECT_TRUE(ui_.Calls().empty());
    ui_.AnswerMessageBox(win::IDYES);
    builder->DeleteDocument(doc.Get());
    EXPECT_EQ(ui_.Calls().size(), 1u);
}

} // namespace
} // namespace vesk::spatial::docgen::testing
