/*
 * Builds workspace objects through COM-style calls, lets the tree model turn them into nodes, and
 * compares the tree with text dumps or with node look-ups. Objects go into workspace_,
 * model_.CreateFolders makes the fixed folders, and model_.RefreshTree then brings tree_ into line
 * with the workspace. A later change in the workspace shows in the tree after another RefreshTree,
 * so several tests keep node indexes across that call to see which nodes survive. Node index 0
 * means no node, both as a look-up's answer and as the parent of the root.
 */
#include "designer/tree/model/vocabulary.h"
#include "platform/com/error_info.h"
#include "sql_script.h"
#include "tree_fixture.h"

namespace vesk::designer::tree::testing {
namespace {

// Shows the format of a dump: the tag in brackets, the text, the icon number and a "+" when the
// node is expanded, with two spaces of indent for each level. The fixed folders stand in the order
// of their creation, not by alphabet: Graphic Types comes before Behaviors.
constexpr char kFolders[] = "[Workspace] Workspace 3 +\n"
                            "  [DataSources] Data Sources 3\n"
                            "  [Document Types] Document Types 3\n"
                            "  [Graphic Types] Graphic Types 3\n"
                            "  [Bviors] Behaviors 3\n"
                            "  [Environment] Environment 3\n"
                            "    [User Attribute Sets] User Attribute Sets 3\n"
                            "    [User Procedure Sets] User Procedure Sets 3\n"
                            "    [FlagMdls] Flag Models 3\n"
                            "    [PtrnMdls] Pattern Models 3\n";

TEST_F(TreeTest, AnEmptyModelShowsTheTenFoldersWithOnlyTheRootOpen) {
    Open();
    model_.CreateFolders();
    model_.RefreshTree();
    EXPECT_EQ(Dump(tree_), kFolders);
    // Node indexes start at 1 and follow creation, so the ten folders made in a fresh tree hold 1
    // to 10. Other tests lean on this numbering, with 4 as the Graphic Types folder.
    for (int node = 1; node <= 10; ++node) {
        EXPECT_TRUE(model_.IsFixedFolder(node));
        EXPECT_TRUE(tree_.Bold(node));
    }
    // The first index past the folders must not count as fixed.
    EXPECT_FALSE(model_.IsFixedFolder(11));
}

class FullModelTest : public TreeTest {
  protected:
    // The workspace is filled before the first refresh, so all object nodes are made in one pass
    // over an otherwise empty set of folders. Tests that need a node to appear in a later refresh
    // change the workspace after this call.
    void Build() {
        Open();
        BuildFullModel();
        model_.CreateFolders();
        model_.RefreshTree();
    }
};

TEST_F(FullModelTest, EveryKindOfObjectHasItsTagTextAndIcon) {
    Build();
    // Objects of one folder are sorted by text (Frame, Main, Station), while the group folders
    // inside a type keep a set order: attributes, properties, user data, sub-types. A group or
    // behaviour folder is there when it has something to hold, so Frame has no children and there
    // is no Undefined Behaviors folder yet, whereas the ten fixed folders stay even when empty, as
    // Data Sources does here. State appears twice with different labels because Station binds it
    // to Kind and the sub-type Valve binds it to Size.
    EXPECT_EQ(Dump(tree_), "[Workspace] Workspace 3 +\n"
                           "  [DataSources] Data Sources 3\n"
                           "  [Document Types] Document Types 3\n"
                           "    [DocType] Network 5\n"
                           "      [DocAssos] Associations 2\n"
                           "        [Asso] Station 8\n"
                           "      [DocAttrs] Attributes 2\n"
                           "        [DocAttr] Title 19\n"
                           "      [Document Types] Document Types 2\n"
                           "        [DocType] District 5\n"
                           "          [DocAssos] Associations 2\n"
                           "            [Asso] Station 8\n"
                           "  [Graphic Types] Graphic Types 3\n"
                           "    [GrType] Frame 16\n"
                           "    [GrType] Main 10\n"
                           "      [GrAttrs] Attributes 2\n"
                           "        [GrAttr] Diameter 19\n"
                           "    [GrType] Station 8\n"
                           "      [GrAttrs] Attributes 2\n"
                           "        [GrAttr] Kind 18\n"
                           "        [GrAttr] Label 20\n"
                           "        [GrAttr] Name 19\n"
                           "        [GrAttr] Owner 23\n"
                           "        [GrAttr] Where 22\n"
                           "      [Props] Properties 2\n"
                           "        [Prop] Caption 24\n"
                           "        [Prop] Load 26\n"
                           "        [Prop] State - (Kind) 25\n"
                           "      [UDatas] User Data 2\n"
                           "        [UData] Id - (Name) 35\n"
                           "      [Graphic Types] Graphic Types 2\n"
                           "        [GrType] Valve 7\n"
                           "          [GrAttrs] Attributes 2\n"
                           "            [GrAttr] Size 19\n"
                           "          [AssociatedProperties] Properties 2\n"
                           "            [AssociatedProperty] State - (Size) 25\n"
                           "  [Bviors] Behaviors 3\n"
                           "    [DocBvrs] Document Types Behaviors 3\n"
                           "      [DocBvr] OnLoadDocument 34\n"
                           "    [GraBvrs] Graphic Types Behaviors 3\n"
                           "      [GraBvr] LeftClick-Station 34\n"
                           "    [LegBvrs] Legend Behaviors 3\n"
                           "      [FtrBvrs] Property Filter Behaviors 3\n"
                           "        [FtrBvr] LeftDblClick 34\n"
                           "    [ViewBvrs] View Types Behaviors 3\n"
                           "      [ViewBvr] Key0/25/0 34\n"
                           "  [Environment] Environment 3\n"
                           "    [User Attribute Sets] User Attribute Sets 3\n"
                           "      [User Attribute Set] Plant.Values 30\n"
                           "    [User Procedure Sets] User Procedure Sets 3\n"
                           "      [User Procedure Set] Plant.Tools 31\n"
                           "    [FlagMdls] Flag Models 3\n"
                           "      [FlagMdl] Alarm 32\n"
                           "    [PtrnMdls] Pattern Models 3\n"
                           "      [PtrnMdl] Arrow 33\n"
                           "      [PtrnMdl] Tag 37\n");
}

} // namespace
} // namespace vesk::designer::tree::testing

namespace vesk::designer::tree::testing {
namespace {

// A node by its path of texts from the root.
int At(const forms::Tree& tree, std::u16string_view path) {
    // Starts at 0, the parent of the root, so the first step of a path has to be the root's own
    // text, "Workspace". An empty path gives 0.
    int node = 0;
    while (!path.empty()) {
        const auto slash = path.find(u'/');
        const std::u16string_view step = path.substr(0, slash);
        // The loop stops at the first child whose text matches exactly, so among equal texts the
        // earliest sibling wins. A text that itself holds a slash, such as "Key0/25/0", cannot be
        // reached by this function.
        int found = 0;
        for (int c = tree.Child(node); c != 0 && found == 0; c = tree.Next(c))
            if (tree.Text(c) == step) found = c;
        // One missing step fails the whole path. Returning the last node found instead would let a
        // test take an ancestor for the node it asked for.
        if (found == 0) return 0;
        node = found;
        // The last step has no slash after it. Without the test for npos, npos + 1 would wrap to
        // 0, the path would never shrink, and the same step would be looked for again beneath its
        // own node.
        path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
    }
    return node;
}

// Add, rename and delete in the model, then refresh: only what changed changes; untouched
// nodes keep their index, expansion and selection; a renamed object comes back collapsed.
class ChangedModelTest : public FullModelTest {
  protected:
    // A rename, a deletion and three additions.
    void Change() {
        // The workspace is changed here and the tree is not: nodes keep their old texts until the
        // test calls RefreshTree.
        com::Ptr<cvo::ICvGraphicType> type;
        Check(workspace_->GetGraphicType(u"Main", type.Put()));
        Check(type->PutName(u"Pipe"));
        Check(workspace_->GetGraphicType(u"Frame", type.Put()));
        Check(type->Delete(0));
        GraphicType(u"Pump", 2004, true);
        com::Ptr<cvo::ICvGraphicType> station;
        Check(workspace_->GetGraphicType(u"Station", station.Put()));
        Property(station.Get(), u"Alert", 2063);
        // The number is the behaviour's kind. Kind 6 belongs in the Undefined Behaviors folder,
        // which the full model lacks, so the refresh has to create that folder as well as the
        // node. No type name is given, so the label is the bare event name.
        Behavior(u"RightClick", 6);
    }
};

TEST_F(ChangedModelTest, RefreshKeepsWhatIsStillWantedAndChangesTheRest) {
    Build();
    // These indexes are taken before the change and compared after it. Equal indexes prove that
    // the nodes were kept, which equal texts alone would not, since a node removed and made again
    // would look the same in a dump.
    const int station = At(tree_, u"Workspace/Graphic Types/Station");
    const int properties = At(tree_, u"Workspace/Graphic Types/Station/Properties");
    const int main = At(tree_, u"Workspace/Graphic Types/Main");
    const int association = model_.GetGraphicTypeNodeFromAssociation(u"Station", u"Network");
    tree_.SetExpanded(station, true);
    tree_.SetExpanded(properties, true);
    tree_.SetExpanded(main, true);
    // Selects the Station entry below the Network document type, a node the change does not touch,
    // so the selection has to survive the refresh.
    tree_.Select(association);

    // Catches the error to put its own description into the test's failure message.
    try {
        Change();
    } catch (const ModelError& e) {
        FAIL() << Utf8(e.description);
    }
    model_.RefreshTree();

    EXPECT_EQ(At(tree_, u"Workspace/Graphic Types/Station"), station);
    EXPECT_EQ(At(tree_, u"Workspace/Graphic Types/Station/Properties"), properties);
    EXPECT_TRUE(tree_.Expanded(station));
    EXPECT_TRUE(tree_.Expanded(properties));
    EXPECT_EQ(tree_.Selected(), association);
    const int pipe = At(tree_, u"Workspace/Graphic Types/Pipe");
    // A renamed object is not relabelled in place: its old node goes and a new one with a higher
    // index is made. That is why Main's expansion is lost and its former index no longer exists.
    EXPECT_GT(pipe, main);
    EXPECT_FALSE(tree_.Expanded(pipe));
    EXPECT_FALSE(tree_.Exists(main));
    // A dump that starts at a node lists what lies below it, without the node itself, and its
    // indent starts again from zero. Frame is gone, Pump has been placed between Pipe and Station,
    // and Alert stands first among the properties of Station, whose two "+" marks are still there.
    EXPECT_EQ(Dump(tree_, At(tree_, u"Workspace/Graphic Types")),
              "[GrType] Pipe 10\n"
              "  [GrAttrs] Attributes 2\n"
              "    [GrAttr] Diameter 19\n"
              "[GrType] Pump 12\n"
              "[GrType] Station 8 +\n"
              "  [GrAttrs] Attributes 2\n"
              "    [GrAttr] Kind 18\n"
              "    [GrAttr] Label 20\n"
              "    [GrAttr] Name 19\n"
              "    [GrAttr] Owner 23\n"
              "    [GrAttr] Where 22\n"
              "  [Props] Properties 2 +\n"
              "    [Prop] Alert 24\n"
              "    [Prop] Caption 24\n"
              "    [Prop] Load 26\n"
              "    [Prop] State - (Kind) 25\n"
              "  [UDatas] User Data 2\n"
              "    [UData] Id - (Name) 35\n"
              "  [Graphic Types] Graphic Types 2\n"
              "    [GrType] Valve 7\n"
              "      [GrAttrs] Attributes 2\n"
              "        [GrAttr] Size 19\n"
              "      [AssociatedProperties] Properties 2\n"
              "        [AssociatedProperty] State - (Size) 25\n");
    // The new Undefined Behaviors folder takes its sorted place between Legend and View Types
    // instead of going to the end.
    EXPECT_EQ(Dump(tree_, At(tree_, u"Workspace/Behaviors")),
              "[DocBvrs] Document Types Behaviors 3\n"
              "  [DocBvr] OnLoadDocument 34\n"
              "[GraBvrs] Graphic Types Behaviors 3\n"
              "  [GraBvr] LeftClick-Station 34\n"
              "[LegBvrs] Legend Behaviors 3\n"
              "  [FtrBvrs] Property Filter Behaviors 3\n"
              "    [FtrBvr] LeftDblClick 34\n"
              "[UndfBvrs] Undefined Behaviors 3\n"
              "  [UndfBvr] RightClick 34\n"
              "[ViewBvrs] View Types Behaviors 3\n"
              "  [ViewBvr] Key0/25/0 34\n");
}

// A property shown by its name gets the attributed label once it is bound to an attribute; a
// type whose last attribute goes loses its folder, and a type that gets one gains it last.
TEST_F(FullModelTest, LabelsAndFoldersFollowTheModel) {
    Build();
    com::Ptr<cvo::ICvGraphicType> station;
    Check(workspace_->GetGraphicType(u"Station", station.Put()));
    com::Ptr<cvo::ICvProperty> load;
    Check(station->GetProperty(u"Load", load.Put()));
    const int plain = At(tree_, u"Workspace/Graphic Types/Station/Properties/Load");
    // Makes sure the node was there to begin with; otherwise the later check that it no longer
    // exists would prove nothing.
    ASSERT_NE(plain, 0);
    // Binding the property changes its label from "Load" to "Load - (Name)". The refresh matches
    // nodes by their label, so the plain node is removed and another is made.
    Check(station->AssociateProperty(load.Get(), u"Name"));
    com::Ptr<cvo::ICvGraphicType> main;
    Check(workspace_->GetGraphicType(u"Main", main.Put()));
    com::Ptr<cvo::ICvAttribute> diameter;
    Check(main->GetAttribute(u"Diameter", diameter.Put()));
    // Diameter is the one attribute of Main, so its Attributes folder has to go with it and Main
    // ends up with no children.
    Check(diameter->Delete());
    auto pump = GraphicType(u"Pump", 2006, true);
    Property(pump.Get(), u"Speed", 2063);
    // Two refreshes are needed here. The first gives Pump a Properties folder alone; the second
    // finds the new attribute and adds the Attributes folder after it. Built in a single refresh,
    // the Attributes folder would come first, as it does under Station.
    model_.RefreshTree();
    Attribute(pump.Get(), u"Rpm", 1);
    model_.RefreshTree();
    EXPECT_FALSE(tree_.Exists(plain));
    EXPECT_NE(At(tree_, u"Workspace/Graphic Types/Station/Properties/Load - (Name)"), 0);
    EXPECT_EQ(Dump(tree_, At(tree_, u"Workspace/Graphic Types/Main")), "");
    EXPECT_EQ(Dump(tree_, At(tree_, u"Workspace/Graphic Types/Pump")), "[Props] Properties 2\n"
                                                                       "  [Prop] Speed 24\n"
                                                                       "[GrAttrs] Attributes 2\n"
                                                                       "  [GrAttr] Rpm 19\n");
}

TEST_F(FullModelTest, LookUpsFindNodesByTagTextAndPlace) {
    Build();
    const int station = model_.GetGraphicTypeNode(u"Station");
    EXPECT_EQ(tree_.Tag(station), u"GrType");
    // Node 4 is the Graphic Types folder, one of the fixed folders numbered in creation order.
    EXPECT_EQ(tree_.Parent(station), 4);
    // The look-up respects case, although the sorting of the folders ignores it.
    EXPECT_EQ(model_.GetGraphicTypeNode(u"station"), 0);
    // Station is associated with both document types and has a node under each, so the type name
    // alone does not settle which node is meant; the document type's name does.
    const int network = model_.GetGraphicTypeNodeFromAssociation(u"Station", u"Network");
    const int district = model_.GetGraphicTypeNodeFromAssociation(u"Station", u"District");
    EXPECT_NE(network, 0);
    EXPECT_NE(district, 0);
    EXPECT_NE(network, district);
    // The parent of an association node is the Associations folder, and the document type is one
    // level above that. The grandparent's text is therefore the document type's name.
    EXPECT_EQ(model_.GrandparentText(district), u"District");
    EXPECT_EQ(model_.GetGraphicTypeNodeFromAssociation(u"Main", u"Network"), 0);
    EXPECT_EQ(model_.GetDocumentTypeNode(u"District"), tree_.Parent(tree_.Parent(district)));
    // Properties and user data are found by their full label. Once State is bound to Kind, its
    // bare name finds nothing.
    EXPECT_NE(model_.GetPropertyNode(station, u"State - (Kind)"), 0);
    EXPECT_EQ(model_.GetPropertyNode(station, u"State"), 0);
    EXPECT_NE(model_.GetUserDataNode(station, u"Id - (Name)"), 0);
    EXPECT_NE(model_.GetAttributeNode(station, u"Where"), 0);
    // With 0 as the parent the search finds nothing, so the answer of a failed look-up can be
    // passed on as it is.
    EXPECT_EQ(model_.GetAttributeNode(0, u"Where"), 0);
    EXPECT_EQ(model_.GetAttributeNode(model_.GetGraphicTypeNode(u"Frame"), u"Where"), 0);
    EXPECT_NE(model_.GetBehaviorNode(u"LeftClick-Station", 0), 0);
    // The second argument is the behaviour kind, from 0 to 6. A kind under which the label is not
    // filed gives 0, and so do numbers outside that range, such as 7 and -1, without an error.
    EXPECT_EQ(model_.GetBehaviorNode(u"LeftClick-Station", 3), 0);
    EXPECT_EQ(model_.GetBehaviorNode(u"LeftClick-Station", 7), 0);
    EXPECT_EQ(model_.GetBehaviorNode(u"LeftClick-Station", -1), 0);
    EXPECT_NE(model_.GetFlagModelNode(u"Alarm"), 0);
    EXPECT_NE(model_.GetPatternModelNode(u"Tag"), 0);
    EXPECT_NE(model_.GetUserAttributeNode(u"Plant.Values"), 0);
    EXPECT_NE(model_.GetUserProcedureNode(u"Plant.Tools"), 0);
    // The full model has no data source, so a name that occurs inside other labels, as in
    // "Plant.Tools", still finds nothing here.
    EXPECT_EQ(model_.GetDataSourceNode(u"Plant"), 0);
}

// Sub-types ten levels deep are found; names with "&", "#" or 200 characters are shown as
// they are.
TEST_F(TreeTest, DeepSubTypesAndOddNamesAreShownAsTheyAre) {
    Open();
    com::Ptr<cvo::ICvGraphicType> father = GraphicType(u"Level0", 2006, true);
    // Each type is made as a sub-type of the one before it, giving a single chain from Level0 down
    // to Level9.
    for (int level = 1; level < 10; ++level)
        father = GraphicType(u"Level" + text::FromUtf8(std::to_string(level)), 2006, false,
                             father.Get());
    const std::u16string longName(200, u'L');
    GraphicType(longName, 2004);
    Behavior(u"LeftClick", 0, longName);
    model_.CreateFolders();
    model_.RefreshTree();
    const int deepest = model_.GetGraphicTypeNode(u"Level9");
    ASSERT_NE(deepest, 0);
    // The count includes the node itself and ends when the parent is 0. Level0 is at depth 3 and
    // Level9, nine levels of two nodes further down, at 21.
    int depth = 0;
    for (int n = deepest; n != 0; n = tree_.Parent(n))
        ++depth;
    EXPECT_EQ(depth, 3 + 2 * 9); // root, folder, then a folder and a type a level
    EXPECT_NE(model_.GetGraphicTypeNode(longName), 0);
    EXPECT_NE(model_.GetBehaviorNode(u"LeftClick-" + longName, 0), 0);
    for (std::u16string_view odd : {u"A&B", u"C#D"}) {
        auto data = com::Create<cvo::ICvUserData>(u"CVO.CvUserData");
        // The test does not settle whether such names are allowed. A name refused by the user data
        // object or by the builder is passed over; one that is accepted has to be found under
        // exactly the same text, with nothing escaped or cut.
        if (com::Failed(data->PutName(odd))) continue;
        com::Ptr<cvo::ICvFlagModel> flag;
        if (com::Succeeded(builder_->CreateFlagModel(odd, flag.Put()))) {
            model_.RefreshTree();
            EXPECT_NE(model_.GetFlagModelNode(odd), 0);
        }
        com::TakeErrorInfo();
    }
}

// Long lists are filled in the order they come and sorted once: the folders must hold the
// order that placing each node at its sorted place gives (case ignored, equal captions in
// creation order), and stay sorted for what a later refresh adds.
TEST_F(TreeTest, LongListsAreInTheOrderOfSortedPlacement) {
    Open();
    std::vector<std::u16string> names;
    for (int i = 0; i < 90; ++i) {
        // Since 37 and 90 have no common factor, k takes each value from 0 to 89 once, in the
        // order 0, 37, 74, 21 and so on.
        const int k = (i * 37) % 90; // scrambled creation order
        // For k = 37 this gives "Node", 37 and "b", so "Node37b". The 90 names are distinct,
        // because k and k + 45 share prefix and number but differ in the last letter. Mixing
        // "node" and "Node" shows up an order that respects case, as it would split the two
        // groups.
        std::u16string name = text::FromUtf8((k % 3 == 0   ? "node"
                                              : k % 3 == 1 ? "Node"
                                                           : "LINK") +
                                             std::to_string(k % 45));
        name += static_cast<char16_t>(u'a' + k % 2);
        names.push_back(name);
        // The two kinds of type alternate, so an order that grouped by kind would not match the
        // expected one.
        GraphicType(name, k % 2 == 0 ? 2006 : 2004);
        Behavior(u"LeftClick", 0, name);
    }
    model_.CreateFolders();
    model_.RefreshTree();
    // Added after the long list has been filled and sorted. Ignoring case, "late" comes before the
    // "LINK" names, so a node merely appended at the end would be noticed.
    GraphicType(u"late", 2006);
    Behavior(u"LeftClick", 0, u"late");
    names.push_back(u"late");
    model_.RefreshTree();

    // The order the tree itself gives nodes placed one at a time.
    forms::Tree reference;
    const int folder = reference.Add(0, u"f");
    // Sorting is switched on before the first name is added, so each Add has to find the place for
    // its node. The names go in by creation order, with "late" last, as in the workspace.
    reference.SetSorted(folder, true);
    for (const auto& name : names)
        reference.Add(folder, name);
    const auto captions = [](const forms::Tree& tree, int parent) {
        std::vector<std::u16string> out;
        for (int c = tree.Child(parent); c != 0; c = tree.Next(c))
            out.push_back(tree.Text(c));
        return out;
    };
    const std::vector<std::u16string> expected = captions(reference, folder);
    // The folder is reached through one of its nodes, so this does not rely on the folder's index.
    const int types = tree_.Parent(model_.GetGraphicTypeNode(u"late"));
    ASSERT_NE(types, 0);
    EXPECT_TRUE(tree_.Sorted(types));
    EXPECT_EQ(captions(tree_, types), expected);

    const int clicks = tree_.Parent(model_.GetBehaviorNode(u"LeftClick-late", 0));
    ASSERT_NE(clicks, 0);
    EXPECT_TRUE(tree_.Sorted(clicks));
    std::vector<std::u16string> labels = captions(tree_, clicks);
    for (auto& label : labels) {
        // The labels share the ten characters of "LeftClick-", and a common prefix does not alter
        // their order. Once it is cut off, the list has to equal that of the type names.
        ASSERT_EQ(label.rfind(u"LeftClick-", 0), 0u);
        label.erase(0, 10);
    }
    EXPECT_EQ(labels, expected);
}

// A refresh that fails part-way leaves the tree as it was: tags kept, nothing half-made.
TEST_F(FullModelTest, AFailedRefreshLeavesTheTreeAsItWas) {
    Build();
    const std::string before = Dump(tree_);
    // Leaves a change waiting for the refresh, so the tree would look different if any of the
    // failed pass were kept.
    GraphicType(u"Late", 2006);
    workspace_->PutSaveMode(1);
    // With the session closed, the model can no longer read the workspace and RefreshTree throws
    // ModelError.
    Check(workspace_->CloseSession());
    EXPECT_THROW(model_.RefreshTree(), ModelError);
    com::TakeErrorInfo();
    // The dump covers tags, texts, icons and expansion, so it would also reveal a tag altered
    // during the failed pass.
    EXPECT_EQ(Dump(tree_), before);
    // The look-ups have to work after the failure too, not just the visible tree.
    EXPECT_NE(model_.GetGraphicTypeNode(u"Station"), 0);
}

} // namespace
} // namespace vesk::designer::tree::testing

namespace vesk::designer::tree::testing {
namespace {

// The sample session holds one object of each kind the tree shows.
TEST_F(TreeTest, TheSampleSessionShowsEveryKind) {
    const fs::path sample = vesk::testing::SourcePath("samples/session");
    vesk::testing::CopySampleSession(dir_);
    data::Options options;
    options.create = true;
    auto db = data::Connection::Open("sqlite:" + (dir_ / "plant.db").string(), options);
    ASSERT_GT(samples::RunSqlScript(*db, sample / "plant.sql"), 0);
    // Lets go of the connection used to fill the database before the workspace opens its session.
    db.reset();
    ASSERT_EQ(workspace_->Initialize(Path("plant.ini")), com::S_OK);
    workspace_->OpenSession(0, 0);
    cvo::VariantBool open = 0;
    // The result of OpenSession is not looked at; the session's own answer decides whether the
    // test goes on.
    workspace_->IsSessionOpen(&open);
    ASSERT_TRUE(open);
    model_.CreateFolders();
    try {
        model_.RefreshTree();
    } catch (const ModelError& e) {
        FAIL() << Utf8(e.description);
    }
    const std::string dump = Dump(tree_);
    // Each entry is searched for as a piece of the dump. This checks tag, text and icon together,
    // but not the place of a node, its order, or whether there are further nodes.
    for (const char* line : {
             "[DataSource] Plant 29",
             "[DocType] Network 5",
             "[Asso] Station 8",
             "[DocAttr] Title 19",
             "[GrType] Valve 9",
             "[GrType] Gate 7",
             "[GrType] Branch 11",
             "[GrType] Title 16",
             "[GrAttr] Kind 18",
             "[GrAttr] Label 20",
             "[GrAttr] Where 22",
             "[GrAttr] Owner 23",
             "[Prop] State - (Kind) 25",
             "[Prop] Pressure 26",
             "[Prop] Tag 24",
             "[Prop] Colour 27",
             "[AssociatedProperty] State - (Position) 25",
             "[UData] Serial - (Opening) 35",
             "[GraBvr] LeftClick-Valve 34",
             "[ViewBvr] Key0/25/0 34",
             "[FtrBvr] LeftDblClick 34",
             "[FlagMdl] alarm 32",
             "[PtrnMdl] beacon 37",
             "[PtrnMdl] flow 37",
         })
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
}

} // namespace
} // namespace vesk::designer::tree::testing
