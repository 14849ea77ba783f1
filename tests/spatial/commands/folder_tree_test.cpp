// The shapefile folder dialog's tree over a temporary folder tree: folders read when first
// opened, the start folder opened and proposed with ShapeFile, clicks and collapses, and a
// folder whose name holds "#".
#include "spatial/commands/folder_tree.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vesk::spatial {
namespace {

namespace fs = std::filesystem;

class ExportFolderTree : public ::testing::Test {
  protected:
    ExportFolderTree() : root_(::vesk::testing::MakeTempDir("vesk_folders")) {
        for (const char* d : {"Nets/Water", "Nets/Gas", "Nets/ShapeFile", "Nets/a#b/c", "Empty"})
            fs::create_directories(root_ / d);
        std::ofstream(root_ / "Nets" / "Water" / "water.ini") << "";
        std::ofstream(root_ / "Nets" / "file.txt") << "";
    }
    ~ExportFolderTree() override { fs::remove_all(root_); }
    std::vector<std::u16string> Children(FolderTree& t, int node) {
        std::vector<std::u16string> out;
        for (int c = t.Tree().Child(node); c != 0; c = t.Tree().Next(c))
            out.push_back(t.Tree().Text(c));
        return out;
    }
    fs::path root_;
};

TEST_F(ExportFolderTree, OpensDownToTheSessionFolderAndProposesShapeFile) {
    FolderTree t({{u"Work", root_}});
    t.Load(root_ / "Nets" / "Water" / "water.ini");
    const int water = t.NodeOf(root_ / "Nets" / "Water");
    ASSERT_NE(water, 0);
    EXPECT_EQ(t.Tree().Selected(), water);
    EXPECT_EQ(t.folderText, (root_ / "Nets" / "Water" / "ShapeFile").u16string());
    const int nets = t.NodeOf(root_ / "Nets");
    EXPECT_EQ(Children(t, nets),
              (std::vector<std::u16string>{u"Gas", u"ShapeFile", u"Water", u"a#b"}));
    // Not opened yet: only the placeholder below.
    const int gas = t.NodeOf(root_ / "Nets" / "Gas");
    EXPECT_EQ(Children(t, gas), std::vector<std::u16string>{u"NoCharge__//"});
    t.Tree().UserSetExpanded(gas, true);
    EXPECT_TRUE(Children(t, gas).empty());
}

TEST_F(ExportFolderTree, ClicksAndCollapsesSetTheFolder) {
    FolderTree t({{u"Work", root_}});
    t.Load({});
    EXPECT_EQ(t.folderText, u"");
    const int work = t.NodeOf(root_);
    t.Tree().UserClick(work);
    EXPECT_EQ(t.folderText, (root_ / "ShapeFile").u16string());
    const int nets = t.NodeOf(root_ / "Nets");
    t.Tree().UserClick(nets);
    const int shapes = t.NodeOf(root_ / "Nets" / "ShapeFile");
    t.Tree().UserClick(shapes);
    EXPECT_EQ(t.folderText, (root_ / "Nets" / "ShapeFile").u16string());
    // A folder whose name holds "#" is the folder itself, not a deeper path.
    const int hash = t.NodeOf(root_ / "Nets" / "a#b");
    t.Tree().UserClick(hash);
    EXPECT_EQ(t.folderText, (root_ / "Nets" / "a#b" / "ShapeFile").u16string());
    EXPECT_EQ(Children(t, hash), std::vector<std::u16string>{u"c"});
    t.Tree().UserSetExpanded(hash, true);
    t.Tree().UserSetExpanded(hash, false);
    EXPECT_EQ(t.folderText, (root_ / "Nets" / "a#b").u16string());
    t.Tree().UserSetExpanded(nets, true);
    t.Tree().UserSetExpanded(nets, false); // not the selected node: the folder stays
    EXPECT_EQ(t.folderText, (root_ / "Nets" / "a#b").u16string());
    t.Tree().UserClick(t.Desktop());
    EXPECT_EQ(t.folderText, u"");
}

} // namespace
} // namespace vesk::spatial
