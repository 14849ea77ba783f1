// The layers joined: a document opened through the workspace shows a view
// whose clicks run the model's behaviours and reach the host, whose last
// view closes the document, and whose unsaved work the session's close asks
// about.
#include "commands/user/user_libraries.h"
#include "data/data_source_object.h"
#include "documents/instance_tables.h"
#include "object_layers_fixture.h"
#include "objects/documents/document_object.h"
#include "platform/win/scripted_ui.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;
using testing::Describe;

TEST_F(ObjectLayersTest, ADocumentOpensWithItsRowsInAViewAndTellsTheHost) {
    OpenNorth();
    EXPECT_EQ(document_->ObjectCount(), 4u); // S3 belongs to "South"
    EXPECT_EQ(ViewsOfDocument(*document_), std::vector<std::u16string>{std::u16string(kView)});
    EXPECT_EQ(sink_->ArgsOf("BeforeOpenDocument"), (std::vector<std::string>{"Network", "North"}));
    // The view is announced once, after the document.
    const auto events = sink_->Events();
    const auto opened = std::find(events.begin(), events.end(), "OnOpenDocument");
    ASSERT_NE(opened, events.end());
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnOpenView"), 1);
    EXPECT_NE(std::find(opened, events.end(), "OnOpenView"), events.end());
}

// Stations have no symbol here (no group in a context file): the pipe is what a click hits.
TEST_F(ObjectLayersTest, AClickOnAPipeRunsItsBehaviourAndRaisesTheHostsEvent) {
    // The graphic objects hosts receive, until their own class is installed.
    WorkspaceLayers layers = GetWorkspaceLayers();
    layers.objects.graphic = [](Text type, Text name) {
        return testing::Named(u"graphic:" + std::u16string(type) + u"/" + std::u16string(name));
    };
    SetWorkspaceLayers(std::move(layers));
    OpenNorth();
    Session::GetInstance().Events().BindCommandByName(u"LeftClick", kMetaTypeGraphic, u"Pipe",
                                                      u"ClickRecorder", u"", 0);
    sink_->Clear();
    Click(200, 150);
    EXPECT_EQ(Clicks(), std::vector<std::u16string>{u"LeftClick 0/Pipe/P1"});
    const std::vector<std::string> args = sink_->ArgsOf("OnClickOnGraphic");
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[1], "graphic:Pipe/P1");
    // A click beside every object, inside the fitted view, is a click on the view, bound to
    // the document type.
    Session::GetInstance().Events().BindCommandByName(u"LeftClick", kMetaTypeView, u"Network",
                                                      u"ClickRecorder", u"", 0);
    sink_->Clear();
    Click(400, 120);
    EXPECT_EQ(Clicks().back(), u"LeftClick 3/Network/Network::#::North");
    EXPECT_TRUE(Saw("OnClickOnView"));
}

TEST_F(ObjectLayersTest, ClosingTheLastViewClosesTheDocument) {
    OpenNorth();
    sink_->Clear();
    const win::Hwnd hwnd = window_->GetHwnd();
    FHostClose(hwnd);
    Pump();
    EXPECT_EQ(FindOpenDocument(u"Network", u"North"), nullptr);
    EXPECT_EQ(FindViewWindow(kView), nullptr);
    EXPECT_EQ(FGetObjectByName(F_NET_TYPE, kView.data()), nullptr);
    EXPECT_TRUE(Saw("OnCloseDocument"));
    EXPECT_TRUE(Saw("OnCloseView"));
}

// Yes saves the document's archive; the document goes with the session.
TEST_F(ObjectLayersTest, TheSessionsCloseAsksToSaveAModifiedDocument) {
    OpenNorth();
    document_->SetModified(true);
    win::ScriptedUi ui;
    ui.AnswerMessageBox(win::IDYES);
    const win::Hwnd hwnd = window_->GetHwnd();
    workspace_->PutSaveMode(kSaveByHost);
    workspace_->CloseSession();
    ASSERT_FALSE(ui.Calls().empty());
    EXPECT_EQ(ui.Calls()[0].text, u"Do you want to save the document?");
    EXPECT_NE(ui.Calls()[0].caption.find(u"Network::North"), std::u16string::npos);
    EXPECT_EQ(ui.Calls()[0].owner, hwnd);
    EXPECT_TRUE(fs::exists(dir_ / "graphic" / "Network_North.RES"));
    EXPECT_TRUE(documents::DocumentTable::Instance().Documents().empty());
    EXPECT_EQ(ViewWindowCount(), 0);
}

// The upper left and lower right corners of the view's display area.
std::array<double, 4> DisplayArea(cvo::ICvView& view) {
    cvo::ICvPoint* upperLeft = nullptr;
    cvo::ICvPoint* lowerRight = nullptr;
    std::array<double, 4> area{};
    if (com::Failed(view.GetDisplayArea(&upperLeft, &lowerRight))) return area;
    const auto a = com::Ptr<cvo::ICvPoint>::Adopt(upperLeft);
    const auto b = com::Ptr<cvo::ICvPoint>::Adopt(lowerRight);
    a->GetX(&area[0]);
    a->GetY(&area[1]);
    b->GetX(&area[2]);
    b->GetY(&area[3]);
    return area;
}

bool Shows(const std::array<double, 4>& area, double x, double y) {
    return std::min(area[0], area[2]) <= x && x <= std::max(area[0], area[2]) &&
           std::min(area[1], area[3]) <= y && y <= std::max(area[1], area[3]);
}

// The host reaches the document, its nodes and links and its view as automation objects.
TEST_F(ObjectLayersTest, TheWorkspaceHandsOutTheDocumentItsGraphicsAndItsView) {
    OpenNorth();
    ASSERT_TRUE(documentObject_);
    std::u16string name;
    documentObject_->GetName(&name);
    EXPECT_EQ(name, u"North");

    const auto node =
        Got<cvo::ICvNode>([&](cvo::ICvNode** out) { documentObject_->GetNode(u"S2", out); });
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Move(2000.0, 1500.0, 2059, 2085), com::S_OK);
    double x = 0;
    double y = 0;
    EXPECT_EQ(workspace_->GetPosition(u"S2", u"Station", &x, &y), com::S_OK);
    EXPECT_EQ(std::pair(x, y), std::pair(2000.0, 1500.0));
    // A node the document does not hold is no object.
    EXPECT_FALSE(
        Got<cvo::ICvNode>([&](cvo::ICvNode** out) { documentObject_->GetNode(u"S3", out); }));

    const auto link =
        Got<cvo::ICvLink>([&](cvo::ICvLink** out) { documentObject_->GetLink(u"P1", out); });
    ASSERT_TRUE(link);
    EXPECT_EQ(link->SetEffect(1031, com::Variant(std::int32_t{2047})), com::S_OK);
    com::Variant effect;
    EXPECT_EQ(link->GetEffect(1031, &effect), com::S_OK);
    EXPECT_EQ(effect, com::Variant(std::int32_t{2047}));
    const auto from = Got<cvo::ICvNode>([&](cvo::ICvNode** out) { link->GetFromNode(out); });
    ASSERT_TRUE(from);
    from->GetName(&name);
    EXPECT_EQ(name, u"S1");

    const auto views =
        Got<cvo::ICvViews>([&](cvo::ICvViews** out) { documentObject_->GetViews(out); });
    ASSERT_TRUE(views);
    std::int32_t count = 0;
    views->Count(&count);
    ASSERT_EQ(count, 1);
    const auto view = Got<cvo::ICvView>([&](cvo::ICvView** out) { views->GetItem(1, out); });
    ASSERT_TRUE(view);
    view->GetName(&name);
    EXPECT_EQ(name, kView);
    // The view opened fitted to the stations; the moved one is shown once fitted again.
    EXPECT_TRUE(Shows(DisplayArea(*view), 450, 350));
    EXPECT_FALSE(Shows(DisplayArea(*view), 2000, 1500));
    EXPECT_EQ(view->FitAll(), com::S_OK);
    EXPECT_TRUE(Shows(DisplayArea(*view), 2000, 1500));
    EXPECT_TRUE(Shows(DisplayArea(*view), 100, 100));
    const auto owner =
        Got<cvo::ICvDocument>([&](cvo::ICvDocument** out) { view->GetDocument(out); });
    ASSERT_TRUE(owner);
    owner->GetName(&name);
    EXPECT_EQ(name, u"North");
}

// Events carry the graphic's own object: a click on the pipe hands the host its link.
TEST_F(ObjectLayersTest, AClickHandsTheHostTheGraphicsObject) {
    OpenNorth();
    sink_->Clear();
    Click(200, 150);
    const std::vector<std::string> args = sink_->ArgsOf("OnClickOnGraphic");
    ASSERT_GE(args.size(), 2u);
    EXPECT_EQ(args[1], "P1");
}

// A graphic's own operations run the document's object commands.
TEST_F(ObjectLayersTest, AGraphicSelectsItselfThroughTheObjectCommands) {
    OpenNorth();
    const auto link =
        Got<cvo::ICvLink>([&](cvo::ICvLink** out) { documentObject_->GetLink(u"P1", out); });
    const auto graphic = link ? link.As<cvo::ICvGraphic>() : nullptr;
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->Select(0), com::S_OK);
    cvo::VariantBool selected = 0;
    EXPECT_EQ(graphic->IsSelected(&selected), com::S_OK);
    EXPECT_NE(selected, 0);
}

// A document opened by its own object archives into the model's graphic folder, and gets
// further views.
TEST_F(ObjectLayersTest, ADocumentObjectOpensSavesAndAddsViews) {
    OpenNorth();
    const com::Ptr<cvo::ICvDocument> south = cvo::NewDocumentObject(u"Network", u"South");
    ASSERT_EQ(south->Open(), com::S_OK);
    documents::Document* document = FindOpenDocument(u"Network", u"South");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->ObjectCount(), 1u);
    EXPECT_EQ(south->SetModified(-1), com::S_OK);
    EXPECT_EQ(south->Save(), com::S_OK);
    EXPECT_TRUE(fs::exists(dir_ / "graphic" / "Network_South.RES"));
    EXPECT_EQ(south->NewView(), com::S_OK);
    EXPECT_EQ(ViewsOfDocument(*document).size(), 2u);
}

// The type objects see the open documents: a type with loaded graphics keeps its name, and
// deleting the document type closes its documents.
TEST_F(ObjectLayersTest, TypesKnowTheirLoadedGraphicsAndOpenDocuments) {
    OpenNorth();
    com::Ptr<cvo::ICvGraphicType> station;
    workspace_->GetGraphicType(u"Station", station.Put());
    ASSERT_TRUE(station);
    EXPECT_EQ(testing::Check(station->PutName(u"Hub")).hr, cvo::MessageResult(1258));
    com::Ptr<cvo::ICvDocumentType> network;
    workspace_->GetDocumentType(u"Network", network.Put());
    ASSERT_TRUE(network);
    EXPECT_EQ(network->Delete(0), com::S_OK);
    EXPECT_EQ(FindOpenDocument(u"Network", u"North"), nullptr);
    EXPECT_EQ(ViewWindowCount(), 0);
    EXPECT_EQ(station->PutName(u"Hub"), com::S_OK);
}

// The model whose document type reads a label from the table "networks" of the source "Net".
std::string LabelledModel() {
    std::string model = kModel;
    const std::string plain = " Network\n CVGDocument\n NULL\n NULL\n NULL\n";
    model.replace(model.find(plain), plain.size(),
                  " Network\n CVGDocument\n NULL\n Net::networks\n name\n"
                  " ATTRIBUTE\n {\n  CVGAttributeField#Label#label\n }\n");
    return model;
}

// A database file of the folder whose "networks" table labels North.
com::Ptr<ICvDataConnection> LabelDatabase(const fs::path& file, const char* label) {
    data::Options options;
    options.create = true;
    std::shared_ptr<data::Connection> db =
        data::Connection::Open("sqlite:" + file.string(), options);
    db->Execute("CREATE TABLE networks (name TEXT, label TEXT)");
    db->Execute(std::string("INSERT INTO networks VALUES ('North', '") + label + "')");
    return NewDataConnection(std::move(db));
}

template <typename List> std::int32_t Count(List& list) {
    std::int32_t count = -1;
    list.Count(&count);
    return count;
}

// A document keeps the row of its own name; it reads it again from the connection its data
// source is given, and keeps none of a source that is deleted.
TEST_F(ObjectLayersTest, ADocumentsRowFollowsItsDataSource) {
    LabelDatabase(dir_ / "net.db", "first");
    OpenNorth(LabelledModel());
    EXPECT_EQ(document_->DocumentAttribute(u"Label"), u"first");

    auto other = LabelDatabase(dir_ / "other.db", "second");
    ASSERT_EQ(NewDataSource(u"Net")->Change(other.Get(), kDaoDatabase), com::S_OK);
    EXPECT_EQ(document_->DocumentAttribute(u"Label"), u"second");

    workspace_->DeleteDataSources();
    EXPECT_EQ(document_->DocumentAttribute(u"Label").value_or(u""), u"");
    // A source of that name added again is read from.
    ASSERT_EQ(AddDataSource(kCvDataSourceClass, other.Get(), kDaoDatabase, u"Net"), com::S_OK);
    EXPECT_EQ(document_->DocumentAttribute(u"Label"), u"second");
}

// A host replacing the session's source through the workspace: the open document reads the new
// one at once, and the workspace's end empties every table it fills.
TEST_F(ObjectLayersTest, ASourceTheHostReplacesIsReadAtOnce) {
    LabelDatabase(dir_ / "net.db", "first");
    OpenNorth(LabelledModel());
    EXPECT_EQ(document_->DocumentAttribute(u"Label"), u"first");
    const auto other = LabelDatabase(dir_ / "other.db", "second");
    ASSERT_EQ(workspace_->AddDataSource(other.Get(), kDaoDatabase, u"Net"), com::S_OK);
    EXPECT_EQ(document_->DocumentAttribute(u"Label"), u"second");
    com::Ptr<cvo::ICvDataSource> net;
    ASSERT_EQ(workspace_->GetDataSource(u"Net", net.Put()), com::S_OK);
    ASSERT_TRUE(net);
    std::int32_t kind = -1;
    EXPECT_EQ(net->GetType(&kind), com::S_OK);
    EXPECT_EQ(kind, kDaoDatabase);

    ASSERT_EQ(workspace_->AddUserProcedures(nullptr, u"Host.Tools"), com::S_OK);
    ASSERT_EQ(workspace_->AddUserAttributes(nullptr, u"Host.Calc"), com::S_OK);
    workspace_->PutSaveMode(kNotSaveByHost);
    ASSERT_EQ(workspace_->Terminate(), com::S_OK);
    com::Ptr<cvo::ICvDataSources> sources;
    com::Ptr<cvo::ICvUserProcedureSets> procedures;
    com::Ptr<cvo::ICvUserAttributeSets> attributes;
    ASSERT_EQ(workspace_->GetDataSources(sources.Put()), com::S_OK);
    ASSERT_EQ(workspace_->GetUserProcedureSets(procedures.Put()), com::S_OK);
    ASSERT_EQ(workspace_->GetUserAttributeSets(attributes.Put()), com::S_OK);
    for (std::int32_t count : {Count(*sources), Count(*procedures), Count(*attributes)})
        EXPECT_EQ(count, 0);
}

// User libraries are looked for only in the folders the open session's file lists.
TEST_F(ObjectLayersTest, PluginFoldersComeFromTheOpenSession) {
    OpenNorth();
    const commands::PluginFolderSource source = commands::SetPluginFolderSource(nullptr);
    commands::SetPluginFolderSource(source);
    ASSERT_TRUE(source);
    EXPECT_EQ(source(), std::vector<std::u16string>{Name("plugins")});
    workspace_->PutSaveMode(kNotSaveByHost);
    workspace_->CloseSession();
    EXPECT_TRUE(source().empty());
}

// The numbered interface reaches the loaded graphics by type and name.
TEST_F(ObjectLayersTest, TheNumberedInterfaceReadsAndWritesLoadedGraphics) {
    OpenNorth();
    double x = 0;
    double y = 0;
    EXPECT_EQ(workspace_->GetPosition(u"S2", u"Station", &x, &y), com::S_OK);
    EXPECT_EQ(std::pair(x, y), std::pair(300.0, 200.0));
    EXPECT_EQ(workspace_->SetUserData(u"P1", u"Pipe", u"Owner", u"city"), com::S_OK);
    std::u16string value;
    EXPECT_EQ(workspace_->GetUserData(u"P1", u"Pipe", u"Owner", &value), com::S_OK);
    EXPECT_EQ(value, u"city");
}

} // namespace
} // namespace vesk::objectmodel
