// The shapefile folder dialog without widgets: a tree of the desktop, the places folders are
// reached from (home, the root, mounted media) and their folders, each read when first opened,
// and the target folder proposed as the subfolder "ShapeFile" of the folder picked. Nodes keep
// their real path, so a folder name may hold any character.
#pragma once

#include "platform/forms/tree.h"
#include "spatial/commands/api.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vesk::spatial {

class VESK_SPATIAL_API FolderTree {
  public:
    struct Place {
        std::u16string caption;
        std::filesystem::path path;
    };
    // The places under the desktop node: the home folder, the root, and mounted media.
    static std::vector<Place> DefaultPlaces();

    explicit FolderTree(std::vector<Place> places = DefaultPlaces());

    // Builds the tree afresh, opens it down to the start folder (the folder of a file that is
    // named) and proposes its subfolder ShapeFile.
    void Load(const std::filesystem::path& start);

    forms::Tree& Tree() { return tree_; }
    int Desktop() const { return desktop_; }
    // The node's folder; empty for the desktop node.
    std::filesystem::path PathOf(int node) const;
    // The node of a folder shown in the tree; 0 when not shown.
    int NodeOf(const std::filesystem::path& folder) const;

    // The user's actions.
    void Expand(int node);
    void Click(int node);
    void Collapse(int node);

    std::u16string folderText;
    bool cancelled = false;
    void Ok() { cancelled = false; }
    void Cancel() { cancelled = true; }

  private:
    int AddFolder(int parent, const std::u16string& caption, const std::filesystem::path& path);
    void LoadChildren(int node);

    std::vector<Place> places_;
    forms::Tree tree_;
    int desktop_ = 0;
};

// Shows the tree modally; the folder text on OK, nothing on Cancel. A host with widgets installs
// one; without it the platform's folder picker asks.
using FolderDialog = std::function<std::optional<std::u16string>(FolderTree&)>;
VESK_SPATIAL_API void SetShapefileFolderDialog(FolderDialog dialog);
VESK_SPATIAL_API const FolderDialog& ShapefileFolderDialog();

} // namespace vesk::spatial
