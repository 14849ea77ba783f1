#include "model_tree.h"

#include "labels.h"
#include "object_model.h"
#include "vocabulary.h"

#include "cvo/revision.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace vesk::designer::tree {

namespace {

enum class NodeKind {
    Object,     // a model object, its icon kept once made
    TypeObject, // a graphic type or association: its icon follows the type
    SubFolder,  // bold, sorted, sub-folder icons
    KindFolder, // a behaviour kind folder: bold, sorted, folder icons
};

// The tags whose nodes are looked up by name over the whole tree, numbered from 1 for the
// index; 0 for the others, which are found through their parent.
int LookupNumber(std::u16string_view t) {
    constexpr std::u16string_view kTags[] = {
        tag::kDocumentType, tag::kGraphicType,  tag::kAssociation,      tag::kDataSource,
        tag::kFlagModel,    tag::kPatternModel, tag::kUserAttributeSet, tag::kUserProcedureSet,
    };
    for (std::size_t i = 0; i < std::size(kTags); ++i)
        if (t == kTags[i]) return static_cast<int>(i) + 1;
    const int meta = MetaTypeOfBehaviorTag(t);
    return meta >= 0 ? static_cast<int>(std::size(kTags)) + 1 + meta : 0;
}

// The size of a table by node that must hold the node: doubled, so that filling a large tree
// copies it a few times only.
std::size_t Grown(std::size_t node, std::size_t size) {
    return std::max(node + 1, std::max<std::size_t>(size * 2, 256));
}

} // namespace

// One refresh: the nodes it made, and the nodes it found already there with the tags they
// take once it succeeds. Nothing is kept per node of the whole tree: a build makes every node,
// and tables by node would cost it more memory traffic than the nodes themselves.
struct ModelTree::Refresh {
    ModelTree& self;
    forms::Tree& tree;
    com::Ptr<cvo::ICvWorkspace> workspace;
    // The nodes it made: indices are given in creation order and never twice, so they are the
    // run from the first to the last (0 when it made none).
    int firstMade = 0;
    int lastMade = 0;
    std::vector<std::pair<int, std::u16string_view>> kept;
    // By node: found already there and still wanted.
    std::vector<bool> keptNodes;
    // By node: whether it read the node's children; only those can be unwanted. A node whose
    // object's revision has not moved keeps everything under it unread.
    std::vector<bool> listed;
    // The same parents as a list, which the sweep walks.
    std::vector<int> listedParents;
    // The nodes of objects it read, with the revisions they had before (0: none), which they
    // take again when it fails; and the revisions of the lists, kept when it succeeds.
    std::vector<std::pair<int, std::int64_t>> revised;
    std::int64_t lists[kRevisedLists] = {};

    // Whether the tree held more than its fixed folders when the refresh began.
    bool filled = false;
    // Whether the last Place made its node.
    bool made = false;
    // The look-up number of the last tag asked: a list's nodes all take the same tag.
    std::u16string lastTag;
    int lastNumber = 0;
    int LookupNumberOf(std::u16string_view t) {
        if (t != lastTag) {
            lastTag = t;
            lastNumber = LookupNumber(t);
        }
        return lastNumber;
    }
    // While it lives, a sorted parent that held no children when a long list began to fill
    // it keeps them in the order they come, and sorts them once at the end: the same order
    // as placing each at its sorted place, without moving the ones after it every time.
    class SortOnce {
      public:
        SortOnce(forms::Tree& tree, int parent, std::size_t count)
            : tree_(tree),
              parent_(count >= kLongList && tree.Sorted(parent) && tree.Child(parent) == 0 ? parent
                                                                                           : 0) {
            if (parent_ != 0) tree_.SetSorted(parent_, false);
        }
        ~SortOnce() {
            if (parent_ != 0 && tree_.Exists(parent_)) tree_.SetSorted(parent_, true);
        }
        SortOnce(const SortOnce&) = delete;
        SortOnce& operator=(const SortOnce&) = delete;

      private:
        forms::Tree& tree_;
        int parent_;
    };

    // Room in the indexes for a long list of nodes under one parent, made at once: a parent's
    // children are indexed once they are many, and most kinds of object are looked up by name.
    void Reserve(std::size_t count) {
        if (count < kLongList) return;
        self.children_.Reserve(count);
        self.byTagText_.Reserve(count);
    }
    static constexpr std::size_t kLongList = 64;

    void List(int parent) {
        // Only the children of a parent that was there before can be unwanted.
        if (Fresh(parent)) return;
        const auto at = static_cast<std::size_t>(parent);
        if (at >= listed.size()) listed.resize(Grown(at, listed.size()));
        if (!listed[at]) listedParents.push_back(parent);
        listed[at] = true;
        // The sweep finds the children of the parents it read in the index.
        IndexChildren(parent);
    }

    // The object's revision; 0 (never a revision) when it offers none.
    template <typename T> static std::int64_t RevisionOf(T* object) {
        std::int64_t revision = 0;
        if (const auto revised = com::Ptr<T>(object).template As<cvo::ICvRevision>())
            Check(revised->GetRevision(&revision));
        return revision;
    }

    // True when the node read from the object last time still stands for what the object
    // holds; else the caller reads it, and the node takes the revision.
    bool Unchanged(int node, std::int64_t revision) {
        const auto at = static_cast<std::size_t>(node);
        auto& revisions = self.revisions_;
        if (at >= revisions.size()) revisions.resize(Grown(at, revisions.size()));
        if (!made && revision != 0 && revisions[at] == revision) return true;
        List(node);
        // A node it made goes when it fails: there is no revision to take back.
        if (!made) revised.emplace_back(node, revisions[at]);
        revisions[at] = revision;
        return false;
    }

    // The child of that text under a parent that existed before, when it was last read from an
    // object at this revision; else 0.
    int ReadAt(int parent, std::u16string_view text, std::int64_t revision) {
        if (revision == 0 || !filled || Fresh(parent)) return 0;
        IndexChildren(parent);
        const int node = self.children_.Look(parent, text).found;
        const auto at = static_cast<std::size_t>(node);
        return node != 0 && at < self.revisions_.size() && self.revisions_[at] == revision ? node
                                                                                           : 0;
    }

    bool Wanted(int node) const {
        return Fresh(node) || (static_cast<std::size_t>(node) < keptNodes.size() &&
                               keptNodes[static_cast<std::size_t>(node)]);
    }

    // Makes sure the index holds the parent's children: those a refresh placed are in it, those
    // made otherwise are read from the tree once.
    void IndexChildren(int parent) {
        auto& indexed = self.indexed_;
        const auto at = static_cast<std::size_t>(parent);
        if (at < indexed.size() && indexed[at]) return;
        if (at >= indexed.size()) indexed.resize(Grown(at, indexed.size()));
        indexed[at] = true;
        for (int c = tree.Child(parent); c != 0; c = tree.Next(c))
            self.children_.Insert(parent, c, true);
    }

    // The children of the last fresh parent placed under, while it has few.
    int runParent = 0;
    std::vector<int> run;
    static constexpr std::size_t kRun = 16;

    bool Fresh(int node) const { return firstMade != 0 && node >= firstMade; }
    bool Indexed(int node) const {
        const auto& indexed = self.indexed_;
        return static_cast<std::size_t>(node) < indexed.size() &&
               indexed[static_cast<std::size_t>(node)];
    }

    // The child of that text of a parent made by this refresh and holding few children, found
    // without the index: most parents are, and their children need no index until a later
    // refresh or look-up asks for it. -1 once the parent holds too many: it is indexed then.
    int FindFresh(int parent, std::u16string_view text) {
        if (runParent != parent) {
            runParent = parent;
            run.clear();
            for (int c = tree.Child(parent); c != 0; c = tree.Next(c))
                run.push_back(c);
        }
        for (int c : run)
            if (tree.Text(c) == text) return c;
        if (run.size() < kRun) return 0;
        runParent = 0;
        IndexChildren(parent);
        return -1;
    }

    // The child of that text under parent, made when missing; one that existed takes its tag
    // when the refresh ends.
    int Place(int parent, std::u16string text, int image, std::u16string_view t, NodeKind kind) {
        int node = -1;
        NodeIndex::Probe probe;
        // A node's sub-folders have captions of their own: a new node has none of them yet.
        if (kind == NodeKind::SubFolder && Fresh(parent) && !Indexed(parent))
            node = 0;
        else if (Fresh(parent) && !Indexed(parent))
            node = FindFresh(parent, text);
        if (node < 0) {
            IndexChildren(parent);
            probe = self.children_.Look(parent, text);
            node = probe.found;
        }
        made = node == 0;
        if (node != 0) {
            if (kind == NodeKind::TypeObject && tree.Image(node) != image)
                tree.SetImage(node, image);
            kept.emplace_back(node, t);
            const auto at = static_cast<std::size_t>(node);
            if (at >= keptNodes.size()) keptNodes.resize(Grown(at, keptNodes.size()));
            keptNodes[at] = true;
        } else {
            switch (kind) {
            case NodeKind::SubFolder:
                image = icon::kSubFolder;
                break;
            case NodeKind::KindFolder:
                image = icon::kFolder;
                break;
            default:
                break;
            }
            node = tree.Add(parent, std::move(text), image);
            if (firstMade == 0) firstMade = node;
            lastMade = node;
            if (Indexed(parent))
                self.children_.InsertAfter(probe, parent, node);
            else if (runParent == parent)
                run.push_back(node);
            const auto at = static_cast<std::size_t>(node);
            // Its children go into the index when something asks for them there.
            if (at < self.indexed_.size()) self.indexed_[at] = false;
            // A new node takes its tag at once: a failed refresh removes it anyway.
            tree.SetTag(node, t);
            // Folders are found through their parents only.
            const bool folder = kind == NodeKind::SubFolder || kind == NodeKind::KindFolder;
            if (const int number = folder ? 0 : LookupNumberOf(t))
                self.byTagText_.Insert(number, node, false);
            if (folder) {
                tree.SetBold(node, true);
                tree.SetSorted(node, true);
                tree.SetExpandedImage(node, kind == NodeKind::SubFolder ? icon::kSubFolderOpen
                                                                        : icon::kFolderOpen);
            }
        }
        return node;
    }

    void Attributes(cvo::ICvElementType* type, int owner, bool document) {
        com::Ptr<cvo::ICvAttributes> attributes;
        Check(type->GetAttributes(attributes.Put()));
        const auto items = Items(attributes.Get());
        if (items.empty()) return;
        const int folder =
            Place(owner, u"Attributes", 0,
                  document ? tag::kDocumentTypeAttributes : tag::kGraphicTypeAttributes,
                  NodeKind::SubFolder);
        List(folder);
        for (const auto& a : items)
            Place(folder, NameOf(a.Get()), AttributeIcon(TypeOf(a.Get())),
                  document ? tag::kDocumentTypeAttribute : tag::kGraphicTypeAttribute,
                  NodeKind::Object);
    }

    static int IconOf(cvo::ICvGraphicType* type) {
        std::int32_t cls = 0;
        std::int16_t group = 0;
        Check(type->GetGraphicClass(&cls));
        Check(type->GetIsGraphicGroup(&group));
        return GraphicTypeIcon(cls, group != 0);
    }

    void DocumentTypes(const std::vector<com::Ptr<cvo::ICvDocumentType>>& types, int parent) {
        List(parent);
        const SortOnce sortOnce(tree, parent, types.size());
        Reserve(types.size());
        for (const auto& type : types)
            DocumentType(type.Get(), parent);
    }

    // One document type under its parent, which the caller lists (or leaves unlisted, so that
    // its other children stay).
    void DocumentType(cvo::ICvDocumentType* type, int parent) {
        const int node =
            Place(parent, NameOf(type), icon::kDocumentType, tag::kDocumentType, NodeKind::Object);
        if (Unchanged(node, RevisionOf(type))) return;
        com::Ptr<cvo::ICvGraphicTypes> associated;
        Check(type->GetGraphicTypes(associated.Put()));
        const auto graphics = Items(associated.Get());
        if (!graphics.empty()) {
            const int folder = Place(node, u"Associations", 0, tag::kDocumentTypeAssociations,
                                     NodeKind::SubFolder);
            List(folder);
            for (const auto& g : graphics)
                Place(folder, NameOf(g.Get()), IconOf(g.Get()), tag::kAssociation,
                      NodeKind::TypeObject);
        }
        Attributes(type, node, true);
        com::Ptr<cvo::ICvDocumentTypes> children;
        Check(type->GetChildren(children.Put()));
        const auto sub = Items(children.Get());
        if (!sub.empty())
            DocumentTypes(
                sub, Place(node, u"Document Types", 0, tag::kDocumentTypes, NodeKind::SubFolder));
    }

    std::u16string PropertyLabel(cvo::ICvGraphicType* type, cvo::ICvProperty* property) {
        std::u16string name = NameOf(property);
        com::Ptr<cvo::ICvAttribute> attribute;
        Check(type->AssociatedPropertyAttribute(name, attribute.Put()));
        return attribute ? MakeAssociationLabel(name, NameOf(attribute.Get())) : name;
    }

    void GraphicTypes(const std::vector<com::Ptr<cvo::ICvGraphicType>>& types, int parent) {
        List(parent);
        const SortOnce sortOnce(tree, parent, types.size());
        Reserve(types.size());
        for (const auto& type : types)
            GraphicType(type.Get(), parent);
    }

    // One graphic type under its parent, which the caller lists (or leaves unlisted, so that
    // its other children stay).
    void GraphicType(cvo::ICvGraphicType* t, int parent) {
        std::u16string name = NameOf(t);
        const std::int64_t revision = RevisionOf(t);
        // A type read before at this revision keeps its icon: the revision covers its group.
        // Else the group is asked once: the object model finds it by name among all groups.
        std::int32_t cls = 0;
        std::int16_t group = 0;
        int image = 0;
        if (const int known = ReadAt(parent, name, revision))
            image = tree.Image(known);
        else {
            Check(t->GetGraphicClass(&cls));
            Check(t->GetIsGraphicGroup(&group));
            image = GraphicTypeIcon(cls, group != 0);
        }
        const int node =
            Place(parent, std::move(name), image, tag::kGraphicType, NodeKind::TypeObject);
        if (Unchanged(node, revision)) return;
        Attributes(t, node, false);
        com::Ptr<cvo::ICvProperties> properties;
        if (group != 0)
            Check(t->GetProperties(properties.Put()));
        else
            Check(t->GetAssociatedProperties(u"", properties.Put()));
        const auto props = Items(properties.Get());
        if (!props.empty()) {
            const int folder = Place(node, u"Properties", 0,
                                     group != 0 ? tag::kProperties : tag::kAssociatedProperties,
                                     NodeKind::SubFolder);
            List(folder);
            for (const auto& p : props)
                Place(folder, PropertyLabel(t, p.Get()), PropertyIcon(TypeOf(p.Get())),
                      group != 0 ? tag::kProperty : tag::kAssociatedProperty, NodeKind::Object);
        }
        com::Ptr<cvo::ICvUserDatas> userDatas;
        Check(t->GetAssociatedUserDatas(u"", userDatas.Put()));
        const auto data = Items(userDatas.Get());
        if (!data.empty()) {
            const int folder = Place(node, u"User Data", 0, tag::kUserDatas, NodeKind::SubFolder);
            List(folder);
            for (const auto& d : data) {
                const std::u16string name = NameOf(d.Get());
                com::Ptr<cvo::ICvAttribute> attribute;
                Check(t->AssociatedUserDataAttribute(name, attribute.Put()));
                Place(folder, MakeAssociationLabel(name, NameOf(Need(attribute))), icon::kUserData,
                      tag::kUserData, NodeKind::Object);
            }
        }
        com::Ptr<cvo::ICvGraphicTypes> children;
        Check(t->GetChildren(children.Put()));
        const auto sub = Items(children.Get());
        if (!sub.empty())
            GraphicTypes(sub,
                         Place(node, u"Graphic Types", 0, tag::kGraphicTypes, NodeKind::SubFolder));
    }

    std::vector<com::Ptr<cvo::ICvBehavior>> BehaviorsOf(cvo::ICvWorkspaceBuilder* builder,
                                                        int metaType) {
        com::Ptr<cvo::ICvBehaviors> list;
        Check(builder->GetBehaviorsOf(metaType, u"", list.Put()));
        return Items(list.Get());
    }

    void BehaviorNodes(int folder, const std::vector<com::Ptr<cvo::ICvBehavior>>& list,
                       std::u16string_view itemTag) {
        List(folder);
        const SortOnce sortOnce(tree, folder, list.size());
        Reserve(list.size());
        for (const auto& b : list) {
            std::u16string event;
            std::u16string typeName;
            Check(b->GetEventName(&event));
            Check(b->GetTypeName(&typeName));
            Place(folder, BehaviorLabel(event, typeName), icon::kBehavior, itemTag,
                  NodeKind::Object);
        }
    }

    void Behaviors(int folder) {
        List(folder);
        const auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        if (!builder) throw ModelError{com::E_NOINTERFACE, u"No workspace builder"};
        for (int meta : {6, 0, 3, 1}) {
            const BehaviorKind& kind = kBehaviorKinds[meta];
            const auto list = BehaviorsOf(builder.Get(), meta);
            if (list.empty()) continue;
            BehaviorNodes(Place(folder, std::u16string(kind.caption), 0, kind.folderTag,
                                NodeKind::KindFolder),
                          list, kind.itemTag);
        }
        constexpr int kLegendKinds[] = {2, 4, 5};
        std::vector<com::Ptr<cvo::ICvBehavior>> legend[3];
        for (int i = 0; i < 3; ++i)
            legend[i] = BehaviorsOf(builder.Get(), kLegendKinds[i]);
        if (legend[0].empty() && legend[1].empty() && legend[2].empty()) return;
        const int legendFolder =
            Place(folder, u"Legend Behaviors", 0, tag::kLegendBehaviors, NodeKind::KindFolder);
        List(legendFolder);
        for (int i = 0; i < 3; ++i) {
            if (legend[i].empty()) continue;
            const BehaviorKind& kind = kBehaviorKinds[kLegendKinds[i]];
            BehaviorNodes(Place(legendFolder, std::u16string(kind.caption), 0, kind.folderTag,
                                NodeKind::KindFolder),
                          legend[i], kind.itemTag);
        }
    }

    template <typename Coll>
    void Environment(Coll* collection, int folder, std::u16string_view t, int image) {
        List(folder);
        for (const auto& item : Items(collection))
            Place(folder, NameOf(item.Get()), image, t, NodeKind::Object);
    }

    void Environment() {
        cvo::ICvWorkspace* w = workspace.Get();
        com::Ptr<cvo::ICvDataSources> sources;
        Check(w->GetDataSources(sources.Put()));
        Environment(sources.Get(), self.dataSources_, tag::kDataSource, icon::kDataSource);
        com::Ptr<cvo::ICvUserAttributeSets> attributeSets;
        Check(w->GetUserAttributeSets(attributeSets.Put()));
        Environment(attributeSets.Get(), self.userAttributeSets_, tag::kUserAttributeSet,
                    icon::kUserAttributeSet);
        com::Ptr<cvo::ICvUserProcedureSets> procedureSets;
        Check(w->GetUserProcedureSets(procedureSets.Put()));
        Environment(procedureSets.Get(), self.userProcedureSets_, tag::kUserProcedureSet,
                    icon::kUserProcedureSet);
        com::Ptr<cvo::ICvFlagModels> flags;
        Check(w->GetFlagModels(flags.Put()));
        Environment(flags.Get(), self.flagModels_, tag::kFlagModel, icon::kFlagModel);
        com::Ptr<cvo::ICvPatternModels> patterns;
        Check(w->GetPatternModels(patterns.Put()));
        List(self.patternModels_);
        for (const auto& p : Items(patterns.Get()))
            Place(self.patternModels_, NameOf(p.Get()), PatternModelIcon(TypeOf(p.Get())),
                  tag::kPatternModel, NodeKind::Object);
    }

    template <typename Item, typename Coll> static std::vector<com::Ptr<Item>> TopLevel(Coll* all) {
        std::vector<com::Ptr<Item>> top;
        for (auto& type : Items(all)) {
            com::Ptr<Item> father;
            Check(type->GetFather(father.Put()));
            if (!father) top.push_back(std::move(type));
        }
        return top;
    }

    // Removes every node beyond the fixed folders under a parent it read that it did not
    // want, with what stands under it; the children of a parent it made are all wanted. Only
    // the parents it read are walked, so a refresh that read little sweeps little.
    void Sweep() {
        std::vector<int> unwanted;
        for (int parent : listedParents) {
            if (!tree.Exists(parent)) continue;
            for (int child = tree.Child(parent); child != 0; child = tree.Next(child))
                if (child > self.fixed_ && !Wanted(child)) unwanted.push_back(child);
        }
        for (int node : unwanted)
            self.Remove(node);
    }

    // The nodes it gave another text, with the texts they had, which they take again when it
    // fails.
    std::vector<std::pair<int, std::u16string>> retexted;
    void Retext(int node, std::u16string_view text) {
        retexted.emplace_back(node, tree.Text(node));
        self.Retext(node, std::u16string(text));
    }

    // The sibling of that text, other than the node; 0 when there is none.
    int Sibling(int node, std::u16string_view text) {
        const int parent = tree.Parent(node);
        IndexChildren(parent);
        int found = 0;
        self.children_.ForEachMatch(parent, text, [&](int n) {
            if (n != node && found == 0) found = n;
        });
        return found;
    }

    // Reads a type's node again whatever revision it was read at.
    void ForceRead(int node) {
        if (static_cast<std::size_t>(node) < self.revisions_.size())
            self.revisions_[static_cast<std::size_t>(node)] = 0;
    }

    // The behaviours that name a type renamed from one name to the other take their new
    // labels. False when the tree does not show one of them as the old name's.
    bool RelabelBehaviors(std::initializer_list<int> metaTypes, std::u16string_view from,
                          std::u16string_view to) {
        const auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
        if (!builder) return false;
        for (int meta : metaTypes) {
            // A kind the tree shows no folder of has no behaviour to relabel: the object model
            // is not asked, as it walks every behaviour to answer.
            const int legend = self.FindChild(self.behaviors_, u"Legend Behaviors");
            const bool inLegend = meta == 2 || meta == 4 || meta == 5;
            if (self.FindChild(inLegend ? legend : self.behaviors_, kBehaviorKinds[meta].caption) ==
                0)
                continue;
            com::Ptr<cvo::ICvBehaviors> list;
            Check(builder->GetBehaviorsOf(meta, to, list.Put()));
            const tag::Tag itemTag = kBehaviorKinds[meta].itemTag;
            for (const auto& b : Items(list.Get())) {
                std::u16string event;
                Check(b->GetEventName(&event));
                const int node = self.FindByTag(itemTag, BehaviorLabel(event, from));
                const std::u16string label = BehaviorLabel(event, to);
                if (node == 0 || Sibling(node, label) != 0) return false;
                Retext(node, label);
            }
        }
        return true;
    }

    // What a rename of the node's object to that text touched, read again: the node, the
    // type that shows it, and every other node that shows the name. False when the rename is
    // not one it can follow (the caller reads the whole model then); what it did stays valid.
    bool Renamed(int node, std::u16string_view text) {
        cvo::ICvWorkspace* w = workspace.Get();
        const std::u16string old = tree.Text(node);
        const std::u16string nodeTag = tree.Tag(node);
        const auto graphic = [&](std::u16string_view name) {
            com::Ptr<cvo::ICvGraphicType> type;
            Check(w->GetGraphicType(name, type.Put()));
            return type;
        };
        const auto document = [&](std::u16string_view name) {
            com::Ptr<cvo::ICvDocumentType> type;
            Check(w->GetDocumentType(name, type.Put()));
            return type;
        };
        if (nodeTag == tag::kGraphicType || nodeTag == tag::kAssociation) {
            const int typeNode =
                nodeTag == tag::kGraphicType ? node : self.FindByTag(tag::kGraphicType, old);
            const auto type = graphic(text);
            if (typeNode == 0 || !type || graphic(old) || Sibling(typeNode, text) != 0)
                return false;
            Retext(typeNode, text);
            ForceRead(typeNode);
            GraphicType(type.Get(), tree.Parent(typeNode));
            // Document types show the types associated with them by name.
            std::vector<int> shown;
            self.byTagText_.ForEachMatch(LookupNumber(tag::kAssociation), old, [&](int n) {
                if (tree.Tag(n) == tag::kAssociation) shown.push_back(n);
            });
            for (int n : shown) {
                if (Sibling(n, text) != 0) return false;
                Retext(n, text);
            }
            return RelabelBehaviors({0, 2, 4, 5}, old, text);
        }
        if (nodeTag == tag::kDocumentType) {
            const auto type = document(text);
            if (!type || document(old) || Sibling(node, text) != 0) return false;
            Retext(node, text);
            ForceRead(node);
            DocumentType(type.Get(), tree.Parent(node));
            return RelabelBehaviors({1, 3}, old, text);
        }
        if (nodeTag == tag::kGraphicTypeAttribute || nodeTag == tag::kDocumentTypeAttribute ||
            nodeTag == tag::kProperty || nodeTag == tag::kAssociatedProperty ||
            nodeTag == tag::kUserData) {
            // A part of a type: the type is read again with its sub-types, which inherit it.
            const int owner = tree.Parent(tree.Parent(node));
            if (owner == 0 || Sibling(node, text) != 0) return false;
            Retext(node, text);
            ForceRead(owner);
            if (tree.Tag(owner) == tag::kGraphicType) {
                const auto type = graphic(tree.Text(owner));
                if (!type) return false;
                GraphicType(type.Get(), tree.Parent(owner));
            } else if (tree.Tag(owner) == tag::kDocumentType) {
                const auto type = document(tree.Text(owner));
                if (!type) return false;
                DocumentType(type.Get(), tree.Parent(owner));
            } else {
                return false;
            }
            return true;
        }
        if (const int meta = MetaTypeOfBehaviorTag(nodeTag); meta >= 0) {
            // The label is the event and the type name: the behaviour of the new label must be
            // there, of the node's kind, and the old one gone.
            const auto builder = workspace.As<cvo::ICvWorkspaceBuilder>();
            if (!builder || Sibling(node, text) != 0) return false;
            const auto holds = [&](std::u16string_view label) {
                const BehaviorKey key = SplitBehaviorLabel(label);
                com::Ptr<cvo::ICvBehaviors> list;
                Check(builder->GetBehaviorsOf(meta, key.typeName, list.Put()));
                for (const auto& b : Items(list.Get())) {
                    std::u16string event;
                    std::u16string typeName;
                    Check(b->GetEventName(&event));
                    Check(b->GetTypeName(&typeName));
                    if (event == key.event && typeName == key.typeName) return true;
                }
                return false;
            };
            if (!holds(text) || holds(old)) return false;
            Retext(node, text);
            return true;
        }
        constexpr tag::Tag kEnvironmentTags[] = {tag::kDataSource, tag::kFlagModel,
                                                 tag::kPatternModel, tag::kUserAttributeSet,
                                                 tag::kUserProcedureSet};
        if (std::find(std::begin(kEnvironmentTags), std::end(kEnvironmentTags), nodeTag) !=
            std::end(kEnvironmentTags)) {
            // The environment's short lists are read whole, as every refresh does.
            if (Sibling(node, text) != 0) return false;
            Retext(node, text);
            Environment();
            return true;
        }
        return false;
    }
};

ModelTree::ModelTree(forms::Tree& nodes, WorkspaceSource workspace)
    : tree_(nodes), workspace_(std::move(workspace)), byTagText_(nodes, 1024),
      children_(nodes, 4096) {}

void ModelTree::Remove(int node) {
    if (!tree_.Exists(node)) return;
    // The node and everything under it leave both indexes.
    std::vector<int> stack{node};
    while (!stack.empty()) {
        const int n = stack.back();
        stack.pop_back();
        children_.Erase(tree_.Parent(n), n);
        if (static_cast<std::size_t>(n) < indexed_.size())
            indexed_[static_cast<std::size_t>(n)] = false;
        if (static_cast<std::size_t>(n) < revisions_.size())
            revisions_[static_cast<std::size_t>(n)] = 0;
        if (const int number = LookupNumber(tree_.Tag(n))) byTagText_.Erase(number, n);
        for (int c = tree_.Child(n); c != 0; c = tree_.Next(c))
            stack.push_back(c);
    }
    tree_.Remove(node);
}

void ModelTree::CreateFolders() {
    struct Folder {
        std::u16string_view caption;
        std::u16string_view tag;
        bool underEnvironment;
        bool sorted;
        int* index;
    };
    const int root = tree_.Add(0, u"Workspace", icon::kFolder);
    tree_.SetTag(root, tag::kWorkspace);
    tree_.SetBold(root, true);
    tree_.SetExpandedImage(root, icon::kFolderOpen);
    int environment = 0;
    const Folder folders[] = {
        {u"Data Sources", tag::kDataSources, false, true, &dataSources_},
        {u"Document Types", tag::kDocumentTypes, false, true, &documentTypes_},
        {u"Graphic Types", tag::kGraphicTypes, false, true, &graphicTypes_},
        {u"Behaviors", tag::kBehaviors, false, true, &behaviors_},
        {u"Environment", tag::kEnvironment, false, false, &environment},
        {u"User Attribute Sets", tag::kUserAttributeSets, true, true, &userAttributeSets_},
        {u"User Procedure Sets", tag::kUserProcedureSets, true, true, &userProcedureSets_},
        {u"Flag Models", tag::kFlagModels, true, true, &flagModels_},
        {u"Pattern Models", tag::kPatternModels, true, true, &patternModels_},
    };
    fixed_ = root;
    for (const Folder& f : folders) {
        const int node = tree_.Add(f.underEnvironment ? environment : root,
                                   std::u16string(f.caption), icon::kFolder);
        tree_.SetTag(node, f.tag);
        tree_.SetBold(node, true);
        tree_.SetSorted(node, f.sorted);
        tree_.SetExpandedImage(node, icon::kFolderOpen);
        *f.index = node;
        fixed_ = node;
        if (f.index == &environment) tree_.EnsureVisible(node);
    }
    // The new folders hold nothing read yet.
    std::fill(std::begin(lists_), std::end(lists_), -1);
    Reindex();
}

void ModelTree::RefreshTree() {
    Refresh r{*this, tree_, workspace_ ? workspace_() : nullptr};
    // A tree of the fixed folders only has nothing to sweep.
    const bool filled = tree_.Count() > fixed_;
    r.filled = filled;
    try {
        if (!r.workspace) throw ModelError{com::E_POINTER, u"No workspace"};
        // A list whose revision has not moved keeps its folder as it is; a workspace without
        // revisions is read whole.
        const auto revisions = r.workspace.As<cvo::ICvCollectionRevisions>();
        constexpr std::int32_t kLists[kRevisedLists] = {
            cvo::kRevisionDocumentTypes, cvo::kRevisionGraphicTypes, cvo::kRevisionBehaviors};
        bool moved[kRevisedLists];
        for (int i = 0; i < kRevisedLists; ++i) {
            if (revisions) Check(revisions->GetCollectionRevision(kLists[i], &r.lists[i]));
            moved[i] = !revisions || r.lists[i] != lists_[i];
        }
        if (moved[0]) {
            com::Ptr<cvo::ICvDocumentTypes> documentTypes;
            Check(r.workspace->GetDocumentTypes(documentTypes.Put()));
            r.DocumentTypes(Refresh::TopLevel<cvo::ICvDocumentType>(documentTypes.Get()),
                            documentTypes_);
        }
        if (moved[1]) {
            com::Ptr<cvo::ICvGraphicTypes> graphicTypes;
            Check(r.workspace->GetGraphicTypes(graphicTypes.Put()));
            r.GraphicTypes(Refresh::TopLevel<cvo::ICvGraphicType>(graphicTypes.Get()),
                           graphicTypes_);
        }
        if (moved[2]) r.Behaviors(behaviors_);
        r.Environment();
    } catch (const ModelError&) {
        Undo(r);
        throw;
    }
    if (filled) r.Sweep();
    std::copy(std::begin(r.lists), std::end(r.lists), std::begin(lists_));
    Finish(r);
}

void ModelTree::RefreshRenamed(int node, std::u16string_view text) {
    if (node <= fixed_ || !tree_.Exists(node) || text.empty() || tree_.Text(node) == text ||
        tree_.Count() <= fixed_) {
        RefreshTree();
        return;
    }
    Refresh r{*this, tree_, workspace_ ? workspace_() : nullptr};
    r.filled = true;
    bool followed = false;
    try {
        if (!r.workspace) throw ModelError{com::E_POINTER, u"No workspace"};
        followed = r.Renamed(node, text);
    } catch (const ModelError&) {
        Undo(r);
        throw;
    }
    // The lists' revisions stay those of the last whole read: the rename moved them, and
    // only a whole read may say the tree shows everything they cover.
    r.Sweep();
    Finish(r);
    if (!followed) RefreshTree();
}

void ModelTree::Retext(int node, std::u16string text) {
    const int parent = tree_.Parent(node);
    const bool indexed = static_cast<std::size_t>(parent) < indexed_.size() &&
                         indexed_[static_cast<std::size_t>(parent)];
    const int number = LookupNumber(tree_.Tag(node));
    // Both indexes find a node by its text: it leaves them under the old one.
    if (indexed) children_.Erase(parent, node);
    if (number != 0) byTagText_.Erase(number, node);
    tree_.SetText(node, std::move(text));
    if (indexed) children_.Insert(parent, node, false);
    if (number != 0) byTagText_.Insert(number, node, false);
}

void ModelTree::Undo(Refresh& r) {
    // Nothing of a failed refresh stays: the nodes it made go, the others keep their texts,
    // their tags and the revisions they were read with.
    for (const auto& [node, revision] : r.revised)
        revisions_[static_cast<std::size_t>(node)] = revision;
    for (int node = r.lastMade; r.firstMade != 0 && node >= r.firstMade; --node)
        Remove(node);
    for (auto it = r.retexted.rbegin(); it != r.retexted.rend(); ++it)
        if (tree_.Exists(it->first)) Retext(it->first, std::move(it->second));
}

void ModelTree::Finish(Refresh& r) {
    for (const auto& [node, t] : r.kept) {
        if (!tree_.Exists(node) || tree_.Tag(node) == t) continue;
        if (const int number = LookupNumber(tree_.Tag(node))) byTagText_.Erase(number, node);
        tree_.SetTag(node, t);
        if (const int number = LookupNumber(t)) byTagText_.Insert(number, node, false);
    }
    for (int node = 1; node <= fixed_; ++node)
        if (tree_.Exists(node) && tree_.Children(node) == 0) tree_.SetExpanded(node, false);
}

bool ModelTree::DepthFirstBefore(int a, int b) const {
    auto path = [this](int n) {
        std::vector<int> p;
        for (; n != 0; n = tree_.Parent(n))
            p.push_back(n);
        std::reverse(p.begin(), p.end());
        return p;
    };
    const std::vector<int> pa = path(a);
    const std::vector<int> pb = path(b);
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i])
        ++i;
    if (i == pa.size()) return true; // a is b's ancestor (or b itself)
    if (i == pb.size()) return false;
    return tree_.Position(pa[i]) < tree_.Position(pb[i]);
}

void ModelTree::Reindex() {
    byTagText_.Clear();
    // Depth first: a node, then its children in display order.
    std::vector<int> stack;
    for (int c = tree_.Child(0); c != 0; c = tree_.Next(c))
        stack.push_back(c);
    std::reverse(stack.begin(), stack.end());
    std::vector<int> kids;
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (const int number = LookupNumber(tree_.Tag(node)))
            byTagText_.Insert(number, node, false);
        kids.clear();
        for (int c = tree_.Child(node); c != 0; c = tree_.Next(c))
            kids.push_back(c);
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
}

int ModelTree::FindByTag(std::u16string_view t, std::u16string_view text) const {
    const int number = LookupNumber(t);
    int first = 0;
    byTagText_.ForEachMatch(number, text, [&](int node) {
        if (tree_.Tag(node) == t && (first == 0 || DepthFirstBefore(node, first))) first = node;
    });
    return first;
}

int ModelTree::FindChild(int parent, std::u16string_view text) const {
    if (parent == 0 || !tree_.Exists(parent)) return 0;
    // The index holds every child of a parent that refreshes filled.
    if (static_cast<std::size_t>(parent) < indexed_.size() &&
        indexed_[static_cast<std::size_t>(parent)])
        return children_.Find(parent, text);
    for (int c = tree_.Child(parent); c != 0; c = tree_.Next(c))
        if (tree_.Text(c) == text) return c;
    return 0;
}

std::u16string ModelTree::GrandparentText(int node) const {
    if (node == 0 || !tree_.Exists(node)) return {};
    const int parent = tree_.Parent(node);
    const int grandparent = parent != 0 ? tree_.Parent(parent) : 0;
    return grandparent != 0 ? tree_.Text(grandparent) : std::u16string();
}

int ModelTree::GetDocumentTypeNode(std::u16string_view name) const {
    return FindByTag(tag::kDocumentType, name);
}

int ModelTree::GetGraphicTypeNode(std::u16string_view name) const {
    return FindByTag(tag::kGraphicType, name);
}

int ModelTree::GetGraphicTypeNodeFromAssociation(std::u16string_view graphicType,
                                                 std::u16string_view documentType) const {
    int first = 0;
    byTagText_.ForEachMatch(LookupNumber(tag::kAssociation), graphicType, [&](int node) {
        if (tree_.Tag(node) == tag::kAssociation && GrandparentText(node) == documentType &&
            (first == 0 || DepthFirstBefore(node, first)))
            first = node;
    });
    return first;
}

int ModelTree::GetDataSourceNode(std::u16string_view name) const {
    return FindByTag(tag::kDataSource, name);
}

int ModelTree::GetPatternModelNode(std::u16string_view name) const {
    return FindByTag(tag::kPatternModel, name);
}

int ModelTree::GetFlagModelNode(std::u16string_view name) const {
    return FindByTag(tag::kFlagModel, name);
}

int ModelTree::GetUserAttributeNode(std::u16string_view name) const {
    return FindByTag(tag::kUserAttributeSet, name);
}

int ModelTree::GetUserProcedureNode(std::u16string_view name) const {
    return FindByTag(tag::kUserProcedureSet, name);
}

int ModelTree::GetBehaviorNode(std::u16string_view label, std::int32_t metaType) const {
    if (metaType < 0 || metaType > 6) return 0;
    return FindByTag(kBehaviorKinds[metaType].itemTag, label);
}

int ModelTree::GetAttributeNode(int elementTypeNode, std::u16string_view name) const {
    return FindChild(FindChild(elementTypeNode, u"Attributes"), name);
}

int ModelTree::GetPropertyNode(int graphicTypeNode, std::u16string_view label) const {
    return FindChild(FindChild(graphicTypeNode, u"Properties"), label);
}

int ModelTree::GetUserDataNode(int graphicTypeNode, std::u16string_view label) const {
    return FindChild(FindChild(graphicTypeNode, u"User Data"), label);
}

} // namespace vesk::designer::tree
