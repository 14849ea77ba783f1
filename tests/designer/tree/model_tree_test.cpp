#include "designer/tree/model/vocabulary.h"
#include "tree_fixture.h"

namespace vesk::designer::tree::testing {
namespace {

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
    for (int node = 1; node <= 10; ++node) {
        EXPECT_TRUE(model_.IsFixedFolder(node));
        EXPECT_TRUE(tree_.Bold(node));
    }
    EXPECT_FALSE(model_.IsFixedFolder(11));
}

class FullModelTest : public TreeTest {
  protected:
    void Build() {
        Open();
        BuildFullModel();
        model_.CreateFolders();
        model_.RefreshTree();
    }
};

TEST_F(FullModelTest, EveryKindOfObjectHasItsTagTextAndIcon) {
    Build();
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
