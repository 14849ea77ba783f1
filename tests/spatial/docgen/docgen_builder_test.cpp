// The CGM builder end to end over a real session and the fixture's map: registered through the
// session's procedure set, it names documents in a scripted dialog, generates from the
// selection with overwrite Yes, No and Cancel, opens the document with feature values and link
// points, refreshes and deletes it, and refuses to remove a node that links end at.
#include "builders/database_builder.h"
#include "builders/new_document_dialog.h"
#include "docgen_messages.h"
#include "docgen_session.h"

#include "cvo/enums.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/file/read_file.h"
#include "platform/win/framebuffer.h"
#include "platform/win/message_queue.h"

#include <deque>
#include <map>
#include <set>

namespace vesk::spatial::docgen::testing {
namespace {

// Each dialog shown takes the next name; none left: the dialog is cancelled.
class ScriptedDialog {
  public:
    // The runner in place before is kept and put back by the destructor, so a test leaves no
    // scripted answers behind. The lambda captures this, so the object must not be copied or moved
    // while it is installed.
    ScriptedDialog() {
        previous_ = SetDialogRunner([this](NewDocumentDialog& d) {
            // Counted before the choice, so a cancelled dialog counts too. The overwrite test
            // reaches 4 this way: one cancelled, one for the first Doc1, and two more when No
            // brings the dialog back.
            ++shown;
            if (names.empty()) return d.cmdCancel.UserClick();
            d.txtDocumentName.UserTypeText(names.front());
            // Popped after the text is typed, since front() is a reference into the queue, and
            // before OK, so that the queue already stands at the next name when the click is
            // handled.
            names.pop_front();
            d.cmdOk.UserClick();
        });
    }
    ~ScriptedDialog() { SetDialogRunner(std::move(previous_)); }
    std::deque<std::u16string> names;
    int shown = 0;

  private:
    DialogRunner previous_;
};

// Fixture for a map in which one selected feature gives one graphic. Its pipe has a known bend, so
// a test can count the link points that generation takes from it.
class DocGenBuilder : public DocGenSession {
  protected:
    void SetUp() override {
        DocGenSession::SetUp();
        StyleTheMap();
        // One layer per junction class, so that each node is one graphic.
        auto& layers = const_cast<std::vector<gis::Layer>&>(app_->Document().ActiveMap().Layers());
        // Index 1 is the second junction layer, which DocGenTwoLayers keeps. With both layers
        // present a junction can give two nodes, and the node counts expected in these tests would
        // no longer equal the number of selected features.
        layers.erase(layers.begin() + 1);
        // A pipe with two interior vertices.
        gis::Feature pipe = *data_->ClassById(kPipes)->Find(1);
        // The feature is a copy and its old shape is dropped whole. Of the four new points, (10,5)
        // and (20,5) are the ends, which leaves (12,8) and (15,8) as the two points the link must
        // carry.
        pipe.shape = gis::Geometry::MakePolyline();
        for (const gis::Point p :
             {gis::Point{10, 5}, gis::Point{12, 8}, gis::Point{15, 8}, gis::Point{20, 5}})
            pipe.shape.AppendPoint(p);
        // The changed copy reaches the class through Store, which is kept inside an edit that is
        // then stopped with true.
        data_->StartEditing();
        data_->ClassById(kPipes)->Store(pipe);
        data_->StopEditing(true);
    }

    // Gives an empty pointer when the document type or the document is not found, so the tests use
    // it both to fetch a document and to check that one exists or is gone.
    com::Ptr<cvo::ICvDocument> OpenDocument(std::u16string_view name) {
        com::Ptr<cvo::ICvDocumentType> type;
        workspace_->GetDocumentType(u"DOCUMENT_TYPE_CGM", type.Put());
        com::Ptr<cvo::ICvDocument> document;
        if (type) type->GetDocument(name, document.Put());
        return document;
    }
    // A missing collection counts as zero, so an expected count of 0 does not by itself show that
    // the class of graphics was found.
    std::int32_t GraphicCount(cvo::ICvDocument& d, std::int32_t cls) {
        com::Ptr<cvo::ICvGraphics> g;
        d.GetGraphicsByClass(cls, g.Put());
        std::int32_t n = 0;
        if (g) g->Count(&n);
        return n;
    }

    // A member of the fixture, so it is installed before SetUp runs and removed after TearDown.
    // Each test gets a new one, with an empty queue and shown at 0.
    ScriptedDialog dialog_;
};

// The junctions shown in two layers, each drawn by its field's values.
class DocGenTwoLayers : public DocGenSession {
  protected:
    void SetUp() override {
        DocGenSession::SetUp();
        StyleTheMap();
        auto& layers = const_cast<std::vector<gis::Layer>&>(app_->Document().ActiveMap().Layers());
        // With the renderer of the first layer the second is drawn by values too, so the nodes of
        // both layers have a value to carry.
        layers[1].renderer = layers[0].renderer;
    }
    ScriptedDialog dialog_;
};

// One junction selected through both layers must give two nodes of two different graphic types,
// each with a value in the property of its own type.
TEST_F(DocGenTwoLayers, AFeatureInTwoLayersCarriesTheValuesOfBoth) {
    auto builder = std::make_shared<DatabaseBuilder>();
    // Initialize comes before OpenSession, because the builder does its preparation when the
    // session opens.
    builder->Initialize(workspace_.Get(), nullptr);
    OpenSession();
    Select("Junctions", kJunctions, 1);
    Select("Junctions again", kJunctions, 1);
    dialog_.names = {u"Both"};
    com::Ptr<cvo::ICvDocument> out;
    builder->CreateAndDisplayNewDocument(true, &out);
    com::Ptr<cvo::ICvDocumentType> type;
    workspace_->GetDocumentType(u"DOCUMENT_TYPE_CGM", type.Put());
    com::Ptr<cvo::ICvDocument> doc;
    if (type) type->GetDocument(u"Both", doc.Put());
    // The first message explains a missing document. The check for empty comes first because
    // front() on an empty list is undefined.
    ASSERT_TRUE(doc) << (Messages().empty() ? "" : text::ToUtf8(Messages().front()));
    com::Ptr<cvo::ICvGraphics> nodes;
    doc->GetGraphicsByClass(kGraphicNode, nodes.Put());
    std::int32_t n = 0;
    nodes->Count(&n);
    // Asserted, not just expected, since the loop below fetches items up to n and uses them
    // without a null check.
    ASSERT_EQ(n, 2);
    std::set<std::u16string> types;
    // Items are numbered from 1, so the loop includes n.
    for (std::int32_t i = 1; i <= n; ++i) {
        com::Ptr<cvo::ICvGraphic> g;
        nodes->GetItem(i, g.Put());
        com::Ptr<cvo::ICvGraphicType> t;
        g->GetType(t.Put());
        std::u16string name;
        t->GetName(&name);
        types.insert(name);
        com::Ptr<cvo::ICvProperty> property;
        // The property is named after the graphic type: type Junctions has Junctions_Property.
        // Building the name from the node's own type checks each node against its own layer.
        t->GetProperty(name + u"_Property", property.Put());
        ASSERT_TRUE(property) << text::ToUtf8(name);
        com::Variant value;
        g->GetPropertyValue(property.Get(), &value);
        EXPECT_FALSE(value.Text().empty()) << text::ToUtf8(name);
    }
    // The set drops repeated names, so a size of 2 means that the two nodes do not share one type.
    EXPECT_EQ(types.size(), 2u);
}

// Reaches the builder as a script would, by ProgID and late-bound calls, and follows the
// application's registered builder through two sessions.
TEST_F(DocGenBuilder, RegisteredByItsProcedureSetAndPreparedWhenTheSessionOpens) {
    // The classes must be registered first, or Create would not find the ProgID.
    ASSERT_FALSE(com::Failed(RegisterBuilderClasses()));
    auto object = com::Create<com::IDispatch>(kCgmBuilderProgId);
    ASSERT_TRUE(object);
    const com::Variant args[] = {com::Variant::Dispatch(com::Ptr<com::IUnknown>(workspace_.Get()))};
    com::Variant result;
    ASSERT_FALSE(com::Failed(com::CallByName(object.Get(), u"Initialize", args, &result)));
    // Initialize alone registers the builder with the application; no session is open yet.
    ASSERT_TRUE(Application().ISpatialDocument());
    // The document type, its attribute, the graphic type and the symbol file checked below are
    // expected once the session is open, before any document is generated.
    OpenSession();
    com::Ptr<cvo::ICvDocumentType> type;
    workspace_->GetDocumentType(u"DOCUMENT_TYPE_CGM", type.Put());
    ASSERT_TRUE(type);
    std::u16string query;
    type->GetQueryString(&query);
    EXPECT_EQ(query, u"Select * from CVIT_DOC");
    com::Ptr<cvo::ICvAttribute> docId;
    type->GetAttribute(u"DOCID", docId.Put());
    EXPECT_TRUE(docId);
    com::Ptr<cvo::ICvGraphicType> junctions;
    workspace_->GetGraphicType(u"Junctions", junctions.Put());
    EXPECT_TRUE(junctions);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "CGM" / "Junctions_1.CGM"));

    // Closing the session unregisters whichever builder is registered, also a host's own
    // registered since, which hears no event of the workspace.
    auto other = std::make_shared<ICvSpatialDocument>();
    // Takes the place of the first builder, so the close below has to clear a builder that was
    // never initialized with this workspace.
    Application().PutISpatialDocument(other);
    workspace_->PutSaveMode(1);
    workspace_->CloseSession();
    EXPECT_FALSE(Application().ISpatialDocument());
    // The second round uses the same object and the reverse order, Initialize after the session is
    // open. It must register again, and this time the close has to clear the builder itself.
    OpenSession();
    const com::Variant again[] = {
        com::Variant::Dispatch(com::Ptr<com::IUnknown>(workspace_.Get()))};
    com::CallByName(object.Get(), u"Initialize", again, &result);
    ASSERT_TRUE(Application().ISpatialDocument());
    workspace_->PutSaveMode(1);
    workspace_->CloseSession();
    EXPECT_FALSE(Application().ISpatialDocument());
}

// One long scenario whose steps depend on each other: the selection grows, and Doc1 from one step
// is overwritten, refreshed and deleted in later ones. Moving a step changes the counts expected
// after it.
TEST_F(DocGenBuilder, GenerateOverwriteRefreshRemoveAndDelete) {
    auto builder = std::make_shared<DatabaseBuilder>();
    builder->Initialize(workspace_.Get(), nullptr);
    // Set before generating, as the two interior points are expected on the link written then.
    builder->addLinkPoints = true;
    OpenSession();
    Select("Junctions", kJunctions, 1);
    Select("Junctions", kJunctions, 2);
    Select("Pipes", kPipes, 1);

    // Cancelled: nothing written, nothing opened.
    com::Ptr<cvo::ICvDocument> out;
    // Cancelling the dialog is not a failure: the result is still S_OK, and what shows the cancel
    // is that no document exists afterwards.
    ASSERT_EQ(builder->CreateAndDisplayNewDocument(true, &out), com::S_OK);
    EXPECT_EQ(dialog_.shown, 1);
    EXPECT_FALSE(OpenDocument(u"Doc1"));

    dialog_.names = {u"Doc1"};
    builder->CreateAndDisplayNewDocument(true, &out);
    com::Ptr<cvo::ICvDocument> doc = OpenDocument(u"Doc1");
    ASSERT_TRUE(doc) << (Messages().empty() ? "" : text::ToUtf8(Messages().front()));
    EXPECT_EQ(GraphicCount(*doc, kGraphicNode), 2);
    EXPECT_EQ(GraphicCount(*doc, kGraphicLink), 1);
    // The junction's value and the pipe's interior vertices.
    com::Ptr<cvo::ICvGraphics> links;
    doc->GetGraphicsByClass(kGraphicLink, links.Put());
    com::Ptr<cvo::ICvGraphic> pipe;
    links->GetItem(1, pipe.Put());
    com::Ptr<cvo::ICvLink> link = pipe.As<cvo::ICvLink>();
    ASSERT_TRUE(link);
    com::Ptr<cvo::ICvPoints> initial;
    link->GetInitialPoints(initial.Put());
    std::int32_t points = 0;
    if (initial) initial->Count(&points);
    // Four vertices less the two ends, which belong to the nodes.
    EXPECT_EQ(points, 2);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Messages().empty()) << text::ToUtf8(Messages().front());

    // Overwrite: No shows the dialog again, Yes empties the record and refreshes the open
    // document, Cancel ends.
    ui_.ClearCalls();
    // Two names, since No leads back to the dialog, which then needs a name again. Both are the
    // existing document's, so each raises the question once, and the queued answers are taken in
    // order: No, then Yes.
    dialog_.names = {u"Doc1", u"Doc1"};
    ui_.AnswerMessageBox(win::IDNO);
    ui_.AnswerMessageBox(win::IDYES);
    // Adds a third junction to the two selected before, so a count of 3 can come only from writing
    // the document anew.
    Select("Junctions", kJunctions, 3);
    builder->CreateAndDisplayNewDocument(true, &out);
    EXPECT_EQ(dialog_.shown, 4);
    ASSERT_EQ(ui_.Calls().size(), 2u);
    EXPECT_EQ(ui_.Calls()[0].text, u"Document already exist. Do you want to overwrite it ?");
    // Counted on the pointer fetched before the overwrite, which shows that the open document
    // itself was refreshed.
    EXPECT_EQ(GraphicCount(*doc, kGraphicNode), 3);
    dialog_.names = {u"Doc1"};
    ui_.AnswerMessageBox(win::IDCANCEL);
    builder->CreateAndDisplayNewDocument(true, &out);
    EXPECT_EQ(GraphicCount(*doc, kGraphicNode), 3);

    // A node that a link ends at is not removed; the document's own type only.
    com::Ptr<cvo::ICvGraphics> nodes;
    doc->GetGraphicsByClass(kGraphicNode, nodes.Put());
    // The flags start opposite to the values expected at the end, so the checks fail if the calls
    // leave them alone. The flag tried covers the case that no node is named 1-1 and the loop
    // tests nothing.
    bool removable = true, enabled = false, tried = false;
    builder->IsRemoveObjectsEnabled(doc.Get(), &enabled);
    EXPECT_TRUE(enabled);
    // Three is the node count after the overwrite, and items are numbered from 1.
    for (std::int32_t i = 1; i <= 3; ++i) {
        com::Ptr<cvo::ICvGraphic> g;
        nodes->GetItem(i, g.Put());
        std::u16string name;
        g->GetName(&name);
        if (name != u"1-1") continue; // document 1, junction 1, where the pipe starts
        ui_.AnswerMessageBox(win::IDOK);
        builder->RemoveObject(g.Get(), &removable);
        tried = true;
    }
    EXPECT_TRUE(tried);
    EXPECT_FALSE(removable);

    // Refresh keeps the rows; delete asks, closes and removes the rows.
    builder->RefreshDocument(doc.Get());
    EXPECT_EQ(GraphicCount(*doc, kGraphicNode), 3);
    // Cleared so that the calls recorded from here on belong to the two deletions.
    ui_.ClearCalls();
    ui_.AnswerMessageBox(win::IDNO);
    builder->DeleteDocument(doc.Get());
    // After No the document must still be found; the second call, answered Yes, removes it.
    EXPECT_TRUE(OpenDocument(u"Doc1"));
    ui_.AnswerMessageBox(win::IDYES);
    builder->DeleteDocument(doc.Get());
    EXPECT_EQ(ui_.Calls().back().text, u"Do you want to delete this document ? ? ");
    EXPECT_FALSE(OpenDocument(u"Doc1"));
    // Asked of the generator's own connection, so the check covers the table and not just the
    // object model.
    data::Snapshot rows;
    builder->GetGenerator()->GetConnection()->Select("SELECT COUNT(*) FROM CVIT_DOC", {}, rows);
    EXPECT_EQ(rows.Cell(0, 0).i, 0);

    // Cancelled by the user at the second junction: the builder goes on as after a whole walk,
    // and the document opens with the node written before the cancel.
    int asked = 0;
    // The first question gives 1 and goes on, so junction 1 is written. The second gives 2 and
    // cancels, so junctions 2 and 3 and the pipe are not, which leaves one node and no link.
    app_->on_cancel_check = [&asked] { return ++asked == 2; };
    dialog_.names = {u"Doc2"};
    builder->CreateAndDisplayNewDocument(true, &out);
    // The callback refers to the local counter, so it is taken out before the counter goes out of
    // scope.
    app_->on_cancel_check = nullptr;
    com::Ptr<cvo::ICvDocument> cancelled = OpenDocument(u"Doc2");
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(GraphicCount(*cancelled, kGraphicNode), 1);
    EXPECT_EQ(GraphicCount(*cancelled, kGraphicLink), 0);
}

// Nodes of a type without a marker of its own take the default node symbol, whose file the
// builder writes: its discs are drawn in the document's view.
TEST_F(DocGenBuilder, NodesWithoutAMarkerAreDrawnAsDiscs) {
    // Leaves one layer for the valves, so that two selected valves give two nodes. Layers without
    // a feature class are kept; the null test must come before Id().
    auto& layers = const_cast<std::vector<gis::Layer>&>(app_->Document().ActiveMap().Layers());
    std::erase_if(layers, [](const gis::Layer& l) {
        return l.feature_class != nullptr && l.feature_class->Id() == kValves && l.name != "Valves";
    });
    // Without a renderer the layer has no marker to offer, which is the case under test.
    for (gis::Layer& l : layers)
        if (l.name == "Valves") l.renderer = nullptr;
    auto builder = std::make_shared<DatabaseBuilder>();
    builder->Initialize(workspace_.Get(), nullptr);
    OpenSession();
    // The default symbol is written when the session opens, before any document needs it.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "CGM" / "FCIRCLE.CGM"));
    Select("Valves", kValves, 1);
    Select("Valves", kValves, 2);
    dialog_.names = {u"Discs"};
    com::Ptr<cvo::ICvDocument> out;
    builder->CreateAndDisplayNewDocument(true, &out);
    com::Ptr<cvo::ICvDocument> doc = OpenDocument(u"Discs");
    ASSERT_TRUE(doc) << (Messages().empty() ? "" : text::ToUtf8(Messages().front()));
    EXPECT_EQ(GraphicCount(*doc, kGraphicNode), 2);

    com::Ptr<cvo::ICvViews> views;
    doc->GetViews(views.Put());
    std::int32_t count = 0;
    if (views) views->Count(&count);
    ASSERT_GE(count, 1);
    com::Ptr<cvo::ICvView> view;
    views->GetItem(1, view.Put());
    std::int32_t handle = 0;
    view->GetHandle(&handle);
    // Waiting messages are handled first, as a window paints in answer to them and the framebuffer
    // is read directly below.
    win::Pump();
    win::Framebuffer* fb = win::GetWindowFramebuffer(static_cast<win::Hwnd>(handle));
    ASSERT_NE(fb, nullptr);
    ASSERT_GT(fb->width, 0);
    // Two filled discs, each many pixels wide, in one colour off the background.
    const std::uint32_t background = fb->Row(0)[0];
    // Pixels are counted by colour, leaving out the colour of the top left corner, which is taken
    // for the background.
    std::map<std::uint32_t, int> drawn;
    for (int y = 0; y < fb->height; ++y)
        for (int x = 0; x < fb->width; ++x)
            if (fb->Row(y)[x] != background) ++drawn[fb->Row(y)[x]];
    int most = 0;
    for (const auto& [colour, n] : drawn)
        most = std::max(most, n);
    // The most frequent colour must cover more than 100 pixels, 50 for each disc. That is about a
    // disc 8 pixels across, so small dots or thin lines do not pass.
    EXPECT_GT(most, 2 * 50) << "the nodes are not drawn as discs";
    EXPECT_TRUE(Messages().empty()) << text::ToUtf8(Messages().front());
}

// A host's own relation as a script writes it, with its own list and item objects: every
// graphic stands for junction 2, but the graphic of element 4 for nothing.
class HostItem final : public com::DispatchObject<HostItem, com::IDispatch> {
  public:
    // The feature number is handed over as a floating-point 2.0, so the reader has to accept a
    // number that is not of an integer type. Map succeeds and leaves its result untouched.
    static const com::DispatchTable<HostItem>& Table() {
        using Args = std::span<const com::Variant>;
        static const com::DispatchTable<HostItem> table{
            {u"Map", nullptr, [](HostItem&, Args, com::Variant*) { return com::S_OK; }},
            {u"Layer", nullptr,
             [](HostItem&, Args, com::Variant* r) {
                 *r = com::Variant(u"Junctions");
                 return com::S_OK;
             }},
            {u"Feature", nullptr,
             [](HostItem&, Args, com::Variant* r) {
                 *r = com::Variant(2.0);
                 return com::S_OK;
             }},
        };
        return table;
    }
};

// A list of one item or none. Item ignores its index and makes a new HostItem on each call, so
// callers have to go by Count.
class HostList final : public com::DispatchObject<HostList, com::IDispatch> {
  public:
    explicit HostList(bool empty) : empty_(empty) {}
    static const com::DispatchTable<HostList>& Table() {
        static const com::DispatchTable<HostList> table{
            {u"Count", nullptr,
             [](HostList& s, std::span<const com::Variant>, com::Variant* r) {
                 *r = com::Variant(s.empty_ ? 0 : 1);
                 return com::S_OK;
             }},
            {u"Item",
             [](HostList&, std::span<const com::Variant>, com::Variant* r) {
                 *r = com::Variant::Dispatch(com::Ptr<com::IUnknown>(com::Make<HostItem>().Get()));
                 return com::S_OK;
             }},
        };
        return table;
    }

  private:
    // Changes Count alone; Item would answer even on an empty list.
    bool empty_;
};

class HostRelationObject final : public com::DispatchObject<HostRelationObject, com::IDispatch> {
  public:
    static const com::DispatchTable<HostRelationObject>& Table() {
        static const com::DispatchTable<HostRelationObject> table{
            {u"GetFeatures",
             [](HostRelationObject& s, std::span<const com::Variant> a, com::Variant* r) {
                 // An argument that is no graphic leaves the name empty and so gets the list of
                 // one item. Names are document and feature number: 1-4 ends in -4 and gets the
                 // empty list, 1-1 does not. The hyphen keeps a name such as 1-14 out.
                 const auto g = com::Ptr<com::IUnknown>(a[0].Object()).As<cvo::ICvGraphic>();
                 std::u16string name;
                 if (g) g->GetName(&name);
                 ++s.asked;
                 *r = com::Variant::Dispatch(
                     com::Ptr<com::IUnknown>(com::Make<HostList>(name.ends_with(u"-4")).Get()));
                 return com::S_OK;
             }},
            {u"GetGraphics", [](HostRelationObject&, std::span<const com::Variant>,
                                com::Variant*) { return com::S_OK; }},
        };
        return table;
    }
    // Counts the calls of GetFeatures, which shows that the builder asked this object at all.
    int asked = 0;
};

// Neither a relation nor anything else.
class Plain final : public com::DispatchObject<Plain, com::IDispatch> {
  public:
    // Has a single name, Other, so a search for GetFeatures fails. It stands for an object that is
    // present under the requested name but unusable.
    static const com::DispatchTable<Plain>& Table() {
        static const com::DispatchTable<Plain> table{{u"Other", nullptr}};
        return table;
    }
};

// Follows a relation from refusal to use: no workspace yet, a wrong name, an unfit object, the
// right one, and then a document whose node values must come from it.
TEST_F(DocGenBuilder, AHostsOwnRelationGivesTheGraphicsTheirFeatures) {
    ASSERT_FALSE(com::Failed(RegisterBuilderClasses()));
    const auto object = com::Create<com::IDispatch>(kCgmBuilderProgId);
    ASSERT_TRUE(object);
    auto call = [&](std::u16string_view name, std::vector<com::Variant> args,
                    com::Variant* result = nullptr) {
        // Receives the result when the caller passes none, so the call has somewhere to write.
        com::Variant ignored;
        return com::CallByName(object.Get(), name, args, result != nullptr ? result : &ignored);
    };
    // Before it has a workspace: the component's error 1003.
    com::TakeErrorInfo();
    EXPECT_EQ(call(u"InitOSCVRelation", {com::Variant(u"Host.Relation")}),
              com::MakeHResult(0x800403EB));
    std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->source, u"CvSpatialDocument");
    EXPECT_EQ(info->description, u"CvWorkspace not initialized");

    const auto host = com::Make<HostRelationObject>();
    const auto plain = com::Make<Plain>();
    // The relation is later looked up by the name given here, so both objects are added before
    // InitOSCVRelation asks for them.
    ASSERT_EQ(workspace_->AddUserProcedures(host.Get(), u"Host.Relation"), com::S_OK);
    ASSERT_EQ(workspace_->AddUserProcedures(plain.Get(), u"Not.Relation"), com::S_OK);
    ASSERT_EQ(
        call(u"Initialize", {com::Variant::Dispatch(com::Ptr<com::IUnknown>(workspace_.Get()))}),
        com::S_OK);
    // Names compare exactly; an object that answers no GetFeatures is refused.
    EXPECT_EQ(call(u"InitOSCVRelation", {com::Variant(u"host.relation")}), com::S_OK);
    // The name in the wrong case, just above, finds nothing and still returns S_OK, so the result
    // alone does not tell a caller that a relation was set. An object that is found but unfit is
    // an error.
    EXPECT_EQ(call(u"InitOSCVRelation", {com::Variant(u"Not.Relation")}), com::DISP_E_TYPEMISMATCH);
    com::TakeErrorInfo();
    ASSERT_EQ(call(u"InitOSCVRelation", {com::Variant(u"Host.Relation")}), com::S_OK);
    com::Variant held;
    ASSERT_EQ(call(u"ICvOSCVRelation", {}, &held), com::S_OK);
    // Compared as IUnknown, which is how two COM pointers are shown to be the same object.
    EXPECT_EQ(held.Object(), static_cast<com::IUnknown*>(host.Get()));

    OpenSession();
    Select("Junctions", kJunctions, 1);
    Select("Junctions", kJunctions, 4);
    dialog_.names = {u"Hosted"};
    com::Ptr<cvo::ICvDocument> out;
    ASSERT_TRUE(Application().ISpatialDocument());
    // Goes through the builder registered with the application, the one that Initialize put there,
    // and not through the late-bound object.
    Application().ISpatialDocument()->CreateAndDisplayNewDocument(true, &out);
    com::Ptr<cvo::ICvDocument> doc = OpenDocument(u"Hosted");
    ASSERT_TRUE(doc) << (Messages().empty() ? "" : text::ToUtf8(Messages().front()));
    EXPECT_GE(host->asked, 2);
    // The value of junction 2 where the relation gives it, none where it gives nothing: the
    // graphics' own FCID and FOID (junctions 1 and 4) are not read.
    com::Ptr<cvo::ICvGraphics> nodes;
    doc->GetGraphicsByClass(kGraphicNode, nodes.Put());
    std::int32_t n = 0;
    nodes->Count(&n);
    ASSERT_EQ(n, 2);
    std::map<std::u16string, std::u16string> values;
    // Declared outside the loop on purpose: it still holds the last junction afterwards, and
    // CreateSymbolsByGraphic needs a graphic.
    com::Ptr<cvo::ICvGraphic> junction;
    for (std::int32_t i = 1; i <= n; ++i) {
        nodes->GetItem(i, junction.Put());
        com::Ptr<cvo::ICvGraphicType> t;
        junction->GetType(t.Put());
        com::Ptr<cvo::ICvProperty> property;
        t->GetProperty(u"Junctions_Property", property.Put());
        ASSERT_TRUE(property);
        com::Variant value, text;
        junction->GetPropertyValue(property.Get(), &value);
        // Converted to text so that the comparison does not depend on the type in which the value
        // is stored.
        com::ChangeType(value, com::VarType::Bstr, text);
        std::u16string name;
        junction->GetName(&name);
        values[name] = text.Text();
    }
    EXPECT_EQ(values, (std::map<std::u16string, std::u16string>{{u"1-1", u"2"}, {u"1-4", u""}}));

    // The symbol files of a graphic's layer written again; a layer of another renderer, none.
    const std::filesystem::path cgm = dir_ / "CGM";
    // Removed first, so that a file found afterwards must have been written by the call.
    // Valves.CGM has to stay away, as the graphic passed belongs to the Junctions layer.
    for (const char* f : {"Junctions_1.CGM", "Junctions_2.CGM", "Valves.CGM"})
        std::filesystem::remove(cgm / f);
    EXPECT_EQ(call(u"CreateSymbolsByGraphic",
                   {com::Variant::Dispatch(com::Ptr<com::IUnknown>(junction.Get())),
                    com::Variant::Boolean(true)}),
              com::S_OK);
    EXPECT_TRUE(std::filesystem::exists(cgm / "Junctions_1.CGM"));
    EXPECT_TRUE(std::filesystem::exists(cgm / "Junctions_2.CGM"));
    EXPECT_FALSE(std::filesystem::exists(cgm / "Valves.CGM"));
    std::string bytes;
    file::ReadRegularFile(cgm / "Junctions_2.CGM", bytes);
    // The match takes in the line break and the end of the picture, so it checks that this label
    // is the last element and that lines end in CR LF.
    EXPECT_NE(bytes.find("'Label Port 8';\r\nENDPIC;"), std::string::npos);
    EXPECT_TRUE(Messages().empty()) << text::ToUtf8(Messages().front());
}

} // namespace
} // namespace vesk::spatial::docgen::testing
