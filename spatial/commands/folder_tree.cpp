/*
 * Shows folders as a tree and turns the chosen one into the text of an output path ending in
 * ShapeFile. Load builds a root node with the places under it and opens the tree down to a start
 * folder; after that the tree's events drive Expand, Click and Collapse. Folders are read from
 * disk one level at a time by LoadChildren, which finds an unread folder by its placeholder child.
 * Each folder node carries its full path as its tag, and folderText holds the result.
 */
#include "spatial/commands/folder_tree.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vesk::spatial {
namespace fs = std::filesystem;

namespace {

// LoadChildren recognises an unread folder by this exact caption, so it has to be a text that no
// real folder name can equal; the slashes see to that.
constexpr char16_t kPending[] = u"NoCharge__//";
constexpr char16_t kShapeFile[] = u"ShapeFile";

// Mount points of removable and network media, as the system lists them.
std::vector<fs::path> MountedMedia() {
    std::vector<fs::path> out;
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, point;
        fields >> device >> point;
        // The trailing slash in each prefix leaves out the parent itself: "/mnt/disk" is taken,
        // "/mnt" is not.
        if (point.starts_with("/media/") || point.starts_with("/mnt/") ||
            point.starts_with("/run/media/"))
            out.emplace_back(point);
    }
    return out;
}

} // namespace

namespace {
FolderDialog& InstalledDialog() {
    static FolderDialog dialog;
    return dialog;
}
} // namespace

void SetShapefileFolderDialog(FolderDialog dialog) {
    InstalledDialog() = std::move(dialog);
}

const FolderDialog& ShapefileFolderDialog() {
    return InstalledDialog();
}

std::vector<FolderTree::Place> FolderTree::DefaultPlaces() {
    std::vector<Place> places;
    // An unset or empty HOME just leaves this place out; the root place below is added regardless.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        places.push_back({u"Home", fs::path(home)});
    places.push_back({u"/", fs::path("/")});
    for (const fs::path& m : MountedMedia())
        places.push_back({m.filename().u16string(), m});
    return places;
}

FolderTree::FolderTree(std::vector<Place> places) : places_(std::move(places)) {
    // The handlers capture this, so they go on calling this very object; it must stay at its
    // address for as long as the tree can raise events.
    tree_.events.expand = [this](int node) { Expand(node); };
    tree_.events.nodeClick = [this](int node) { Click(node); };
    tree_.events.collapse = [this](int node) { Collapse(node); };
}

int FolderTree::AddFolder(int parent, const std::u16string& caption, const fs::path& path) {
    const int node = tree_.Add(parent, caption);
    tree_.SetTag(node, path.u16string());
    // Read when first opened; until then a placeholder gives it its expand button.
    tree_.Add(node, kPending);
    return node;
}

fs::path FolderTree::PathOf(int node) const {
    if (node == desktop_ || !tree_.Exists(node)) return {};
    return fs::path(tree_.Tag(node));
}

// Depth-first search over the nodes present now. Folders not yet read have no nodes, so 0 can also
// mean that the folder's parent was never opened.
int FolderTree::NodeOf(const fs::path& folder) const {
    std::vector<int> stack = {desktop_};
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (node != desktop_ && PathOf(node) == folder) return node;
        for (int c = tree_.Child(node); c != 0; c = tree_.Next(c))
            stack.push_back(c);
    }
    return 0;
}

void FolderTree::LoadChildren(int node) {
    const int first = tree_.Child(node);
    // Does nothing once the placeholder is gone, which lets Expand, Click and Load all call it
    // freely without reading a folder twice.
    if (first == 0 || tree_.Text(first) != kPending || node == desktop_) return;
    tree_.Remove(first);
    std::vector<fs::path> folders;
    std::error_code ec;
    // The error_code forms keep an unreadable folder from throwing; the loop ends and the folders
    // found so far are shown, or none.
    for (fs::directory_iterator it(PathOf(node), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->is_directory(kind) && !kind) folders.push_back(it->path());
    }
    std::sort(folders.begin(), folders.end());
    for (const fs::path& f : folders)
        AddFolder(node, f.filename().u16string(), f);
}

void FolderTree::Load(const fs::path& start) {
    tree_.Clear();
    desktop_ = tree_.Add(0, u"Bureau");
    for (const Place& p : places_)
        AddFolder(desktop_, p.caption, p.path);
    tree_.SetExpanded(desktop_, true);
    std::error_code ec;
    fs::path folder = start.empty() ? fs::path() : fs::absolute(start, ec);
    // A start that is a file, or does not exist, is replaced by its parent folder.
    if (!folder.empty() && !fs::is_directory(folder, ec)) folder = folder.parent_path();
    // The deepest place the start folder lies in, opened down to it.
    int node = 0;
    fs::path reached;
    for (int p = tree_.Child(desktop_); p != 0; p = tree_.Next(p)) {
        const fs::path place = PathOf(p);
        const auto mismatch =
            std::mismatch(place.begin(), place.end(), folder.begin(), folder.end());
        // A place holds the folder when all its parts match the folder's first parts; the longest
        // such place wins. For /home/user/maps both "/" (1 character) and /home/user (10) match,
        // so Home is opened.
        if (mismatch.first == place.end() && place.native().size() > reached.native().size()) {
            node = p;
            reached = place;
        }
    }
    if (node != 0) {
        fs::path at = reached;
        auto part = folder.begin();
        // Skips the parts the place already covers: /home/user is "/", "home", "user", so three
        // steps leave "maps" to walk.
        for (auto r = reached.begin(); r != reached.end(); ++r)
            ++part;
        for (; part != folder.end(); ++part) {
            // A trailing slash gives an empty last part, which names no folder.
            if (part->empty()) continue;
            // The children must be read before the search below, or only the placeholder would be
            // there to compare.
            LoadChildren(node);
            tree_.SetExpanded(node, true);
            at /= *part;
            int child = 0;
            for (int c = tree_.Child(node); c != 0 && child == 0; c = tree_.Next(c))
                if (PathOf(c) == at) child = c;
            // No such folder under this node: the deepest one reached is selected instead.
            if (child == 0) break;
            node = child;
        }
        LoadChildren(node);
        tree_.EnsureVisible(node);
        tree_.Select(node);
    }
    folderText = folder.empty() ? std::u16string() : (folder / kShapeFile).u16string();
}

void FolderTree::Expand(int node) {
    LoadChildren(node);
}

void FolderTree::Click(int node) {
    LoadChildren(node);
    if (node == desktop_) {
        folderText.clear();
        return;
    }
    const fs::path path = PathOf(node);
    // A folder already named ShapeFile is taken as it is, so the name is not added twice.
    folderText = path.filename() == kShapeFile ? path.u16string() : (path / kShapeFile).u16string();
}

void FolderTree::Collapse(int node) {
    // Collapsing some other branch leaves the text alone; for the selected node it becomes the
    // bare folder, without the ShapeFile part.
    if (node != tree_.Selected()) return;
    folderText = node == desktop_ ? std::u16string() : PathOf(node).u16string();
}

} // namespace vesk::spatial
