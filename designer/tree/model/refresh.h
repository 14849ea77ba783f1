// One refresh of the model tree: what it read, made and kept, shared by the whole read and the
// refresh after a rename.
#pragma once

#include "labels.h"
#include "model_tree.h"
#include "object_model.h"
#include "vocabulary.h"

#include "cvo/revision.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vesk::designer::tree {

enum class NodeKind {
    Object,     // a model object, its icon kept once made
    TypeObject, // a graphic type or association: its icon follows the type
    SubFolder,  // bold, sorted, sub-folder icons
    KindFolder, // a behaviour kind folder: bold, sorted, folder icons
};

// The tags whose nodes are looked up by name over the whole tree, numbered from 1 for the
// index; 0 for the others, which are found through their parent.
int LookupNumber(std::u16string_view t);

// The size of a table by node that must hold the node: doubled, so that filling a large tree
// copies it a few times only.
inline std::size_t Grown(std::size_t node, std::size_t size) {
    return std::max(node + 1, std::max<std::size_t>(size * 2, 256));
}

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
    // The look-up numbers of the last few tags asked: a list's nodes take a few tags in turn
    // (a type, its attributes, its properties).
    struct KnownTag {
        std::u16string tag;
        int number = 0;
    };
    std::array<KnownTag, 4> knownTags;
    std::size_t nextKnown = 0;
    int LookupNumberOf(std::u16string_view t) {
        for (const KnownTag& k : knownTags)
            if (!k.tag.empty() && k.tag == t) return k.number;
        KnownTag& k = knownTags[nextKnown];
        nextKnown = (nextKnown + 1) % knownTags.size();
        k.tag = t;
        k.number = LookupNumber(t);
        return k.number;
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
        const std::int64_t before = self.revisions_.Get(node);
        if (!made && revision != 0 && before == revision) return true;
        List(node);
        // A node it made goes when it fails: there is no revision to take back.
        if (!made) revised.emplace_back(node, before);
        self.revisions_.Set(node, revision);
        return false;
    }

    // The child of that text under a parent that existed before, when it was last read from an
    // object at this revision; else 0.
    int ReadAt(int parent, std::u16string_view text, std::int64_t revision) {
        if (revision == 0 || !filled || Fresh(parent)) return 0;
        IndexChildren(parent);
        const int node = self.children_.Look(parent, text).found;
        return node != 0 && self.revisions_.Get(node) == revision ? node : 0;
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

    // The children of the last fresh parent placed under, while it has few, with their texts.
    int runParent = 0;
    std::vector<std::pair<int, const std::u16string*>> run;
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
                run.emplace_back(c, &tree.Text(c));
        }
        for (const auto& [c, t] : run)
            if (*t == text) return c;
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
                run.emplace_back(node, &tree.Text(node));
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

    // A list of types read whole under its parent, sorted once at the end. From the
    // workspace's list of all types only those without a father go there: each is asked as it
    // comes, so the object model finds a type once for all its calls, not first in a walk of
    // the whole list that leaves it out of the caches when its turn comes.
    enum class Of { Children, Workspace };
    template <class Types, class One>
    void TypeList(const Types& types, int parent, Of of, One one) {
        List(parent);
        const SortOnce sortOnce(tree, parent, types.size());
        Reserve(types.size());
        for (const auto& type : types) {
            if (of == Of::Workspace) {
                com::Ptr<std::remove_pointer_t<decltype(type.Get())>> father;
                Check(type->GetFather(father.Put()));
                if (father) continue;
            }
            one(type.Get(), parent);
        }
    }

    void DocumentTypes(const std::vector<com::Ptr<cvo::ICvDocumentType>>& types, int parent,
                       Of of = Of::Children) {
        TypeList(types, parent, of, [this](cvo::ICvDocumentType* t, int p) { DocumentType(t, p); });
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

    void GraphicTypes(const std::vector<com::Ptr<cvo::ICvGraphicType>>& types, int parent,
                      Of of = Of::Children) {
        TypeList(types, parent, of, [this](cvo::ICvGraphicType* t, int p) { GraphicType(t, p); });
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
    void Retext(int node, std::u16string_view text);
    // The sibling of that text, other than the node; 0 when there is none.
    int Sibling(int node, std::u16string_view text);
    // Reads a type's node again whatever revision it was read at.
    void ForceRead(int node);
    // The behaviours that name a type renamed from one name to the other take their new
    // labels. False when the tree does not show one of them as the old name's.
    bool RelabelBehaviors(std::initializer_list<int> metaTypes, std::u16string_view from,
                          std::u16string_view to);
    // What a rename of the node's object to that text touched, read again: the node, the
    // type that shows it, and every other node that shows the name. False when the rename is
    // not one it can follow (the caller reads the whole model then); what it did stays valid.
    bool Renamed(int node, std::u16string_view text);
};

} // namespace vesk::designer::tree
