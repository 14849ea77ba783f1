// A refresh reads again only what the object model's revisions say moved: whatever path changed
// the model, the refreshed tree holds what a tree built afresh holds.
#include "cvo/revision.h"
#include "designer/tree/model/vocabulary.h"
#include "tree_fixture.h"
#include "window_fixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace vesk::designer::tree::testing {
namespace {

// Every node as its path of texts with its tag and image, sorted: what the tree shows whatever
// the order its nodes were made in.
void Collect(const forms::Tree& tree, int from, const std::string& path,
             std::vector<std::string>& out) {
    for (int c = tree.Child(from); c != 0; c = tree.Next(c)) {
        const std::string at = path + "/" + Utf8(tree.Text(c));
        out.push_back(at + " [" + Utf8(tree.Tag(c)) + "] " + std::to_string(tree.Image(c)));
        Collect(tree, c, at, out);
    }
}

std::vector<std::string> Content(const forms::Tree& tree) {
    std::vector<std::string> out;
    Collect(tree, 0, "", out);
    std::sort(out.begin(), out.end());
    return out;
}

// The lines only one side holds: "-" stale in the refreshed tree, "+" missing from it.
std::string Difference(const std::vector<std::string>& refreshed,
                       const std::vector<std::string>& fresh) {
    std::vector<std::string> stale;
    std::vector<std::string> missing;
    std::set_difference(refreshed.begin(), refreshed.end(), fresh.begin(), fresh.end(),
                        std::back_inserter(stale));
    std::set_difference(fresh.begin(), fresh.end(), refreshed.begin(), refreshed.end(),
                        std::back_inserter(missing));
    std::string out;
    for (const auto& line : stale)
        out += "- " + line + "\n";
    for (const auto& line : missing)
        out += "+ " + line + "\n";
    return out;
}

// The content of a tree built afresh over the same workspace.
std::vector<std::string> FreshContent(const com::Ptr<cvo::ICvWorkspace>& workspace) {
    forms::Tree tree;
    ModelTree model(tree, [&] { return workspace; });
    model.CreateFolders();
    model.RefreshTree();
    return Content(tree);
}

class RevisedRefreshTest : public TreeTest {
  public:
    // The builders and look-ups the table of changes uses.
    using SessionTest::Attribute;
    using SessionTest::Behavior;
    using SessionTest::GraphicType;
    using SessionTest::Property;
    using SessionTest::UserData;
    cvo::ICvWorkspaceBuilder* Builder() { return builder_.Get(); }
    cvo::ICvWorkspace* Workspace() { return workspace_.Get(); }

    void Build() {
        Open();
        BuildFullModel();
        model_.CreateFolders();
        model_.RefreshTree();
    }
    // Refreshes and compares with a fresh tree; both list sub-types the same way, so each
    // type's place is also checked against its own father.
    void ExpectUpToDate() {
        try {
            model_.RefreshTree();
            EXPECT_EQ(Difference(Content(tree_), FreshContent(workspace_)), "");
            com::Ptr<cvo::ICvGraphicTypes> graphics;
            Check(workspace_->GetGraphicTypes(graphics.Put()));
            ExpectUnderFathers(Items(graphics.Get()), u"Graphic Types", tag::kGraphicType);
            com::Ptr<cvo::ICvDocumentTypes> documents;
            Check(workspace_->GetDocumentTypes(documents.Put()));
            ExpectUnderFathers(Items(documents.Get()), u"Document Types", tag::kDocumentType);
        } catch (const ModelError& e) {
            FAIL() << Utf8(e.description);
        }
    }
    // Every type of the list once in the tree, under its father's sub-folder of that caption.
    template <typename Type>
    void ExpectUnderFathers(const std::vector<com::Ptr<Type>>& types, std::u16string_view folder,
                            std::u16string_view typeTag) {
        std::map<std::u16string, std::u16string> fathers;
        for (const auto& type : types) {
            com::Ptr<Type> father;
            Check(type->GetFather(father.Put()));
            fathers[NameOf(type.Get())] = father ? NameOf(father.Get()) : u"";
        }
        const std::function<std::u16string(const std::u16string&)> path =
            [&](const std::u16string& name) {
                const std::u16string& father = fathers.at(name);
                return (father.empty() ? u"Workspace" : path(father)) + u"/" +
                       std::u16string(folder) + u"/" + name;
            };
        for (const auto& [name, father] : fathers)
            EXPECT_NE(At(path(name)), 0) << Utf8(path(name));
        EXPECT_EQ(Count(0, typeTag), fathers.size());
    }
    std::size_t Count(int from, std::u16string_view typeTag) const {
        std::size_t n = 0;
        for (int c = tree_.Child(from); c != 0; c = tree_.Next(c))
            n += (tree_.Tag(c) == typeTag ? 1 : 0) + Count(c, typeTag);
        return n;
    }
    com::Ptr<cvo::ICvGraphicType> Graphic(std::u16string_view name) {
        com::Ptr<cvo::ICvGraphicType> out;
        Check(workspace_->GetGraphicType(name, out.Put()));
        Need(out);
        return out;
    }
    com::Ptr<cvo::ICvDocumentType> Document(std::u16string_view name) {
        com::Ptr<cvo::ICvDocumentType> out;
        Check(workspace_->GetDocumentType(name, out.Put()));
        Need(out);
        return out;
    }
    com::Ptr<cvo::ICvAttribute> AttributeOf(cvo::ICvElementType* type, std::u16string_view name) {
        com::Ptr<cvo::ICvAttribute> out;
        Check(type->GetAttribute(name, out.Put()));
        Need(out);
        return out;
    }
    com::Ptr<cvo::ICvProperty> PropertyOf(cvo::ICvGraphicType* type, std::u16string_view name) {
        com::Ptr<cvo::ICvProperty> out;
        Check(type->GetProperty(name, out.Put()));
        Need(out);
        return out;
    }
    com::Ptr<cvo::ICvBehavior> BehaviorOf(std::u16string_view event, std::int32_t meta,
                                          std::u16string_view type) {
        com::Ptr<cvo::ICvBehaviors> list;
        Check(builder_->GetBehaviorsOf(meta, type, list.Put()));
        for (auto& b : Items(list.Get())) {
            std::u16string name;
            Check(b->GetEventName(&name));
            if (name == event) return b;
        }
        throw ModelError{com::E_FAIL, u"no such behaviour"};
    }
    // The node at a path of texts from the root; 0 when there is none.
    int At(std::u16string_view path) const {
        int node = 0;
        while (!path.empty()) {
            const auto slash = path.find(u'/');
            const std::u16string_view step = path.substr(0, slash);
            int found = 0;
            for (int c = tree_.Child(node); c != 0 && found == 0; c = tree_.Next(c))
                if (tree_.Text(c) == step) found = c;
            if (found == 0) return 0;
            node = found;
            path =
                slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
        }
        return node;
    }
};

struct Change {
    const char* what;
    std::function<void(RevisedRefreshTest&)> apply;
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.what;
}

class EveryChangeTest : public RevisedRefreshTest, public ::testing::WithParamInterface<Change> {};

// Each change through the object model's interface that alters what the tree shows. The full
// model: Station (group; attributes Name, Kind, Label, Where, Owner; properties State bound to
// Kind, Load, Caption; user data Id) with sub-type Valve (attribute Size, State bound to Size);
// Main; Frame; document types Network and its sub-type District, both associated with Station;
// behaviours of four kinds; flag and pattern models.
const Change kChanges[] = {
    {"rename a type with associations, a behaviour and a sub-type",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Station")->PutName(u"Plant")); }},
    {"rename a sub-type",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Valve")->PutName(u"Gate")); }},
    {"rename a document sub-type",
     [](RevisedRefreshTest& t) { Check(t.Document(u"District")->PutName(u"Area")); }},
    {"add an attribute to a sub-type",
     [](RevisedRefreshTest& t) { t.Attribute(t.Graphic(u"Valve").Get(), u"Depth", 1); }},
    {"add an attribute to a document sub-type",
     [](RevisedRefreshTest& t) { t.Attribute(t.Document(u"District").Get(), u"Zone", 1); }},
    {"rename an attribute a property is bound to",
     [](RevisedRefreshTest& t) {
         Check(t.AttributeOf(t.Graphic(u"Station").Get(), u"Kind")->PutName(u"Sort"));
     }},
    {"delete an attribute a property is bound to",
     [](RevisedRefreshTest& t) {
         Check(t.AttributeOf(t.Graphic(u"Station").Get(), u"Kind")->Delete());
     }},
    {"create a property",
     [](RevisedRefreshTest& t) { t.Property(t.Graphic(u"Station").Get(), u"Alert", 2063); }},
    {"rename a property seen by a sub-type",
     [](RevisedRefreshTest& t) {
         Check(t.PropertyOf(t.Graphic(u"Station").Get(), u"State")->PutName(u"Status"));
     }},
    {"delete a property",
     [](RevisedRefreshTest& t) {
         Check(t.PropertyOf(t.Graphic(u"Station").Get(), u"Load")->Delete());
     }},
    {"bind a property to an attribute",
     [](RevisedRefreshTest& t) {
         auto station = t.Graphic(u"Station");
         Check(station->AssociateProperty(t.PropertyOf(station.Get(), u"Load").Get(), u"Name"));
     }},
    {"unbind a property",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Valve")->DissociateProperty(u"State")); }},
    {"bind and unbind user data",
     [](RevisedRefreshTest& t) {
         t.UserData(t.Graphic(u"Station").Get(), u"Ref", u"Owner");
         Check(t.Graphic(u"Station")->DissociateUserData(u"Id"));
     }},
    {"dissolve the group of an associated type",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Station")->PutIsGraphicGroup(0)); }},
    {"give a type a group",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Main")->PutIsGraphicGroup(-1)); }},
    {"associate a type with a document sub-type",
     [](RevisedRefreshTest& t) {
         com::Ptr<cvo::ICvAssociation> a;
         Check(t.Builder()->CreateAssociation(t.Document(u"District").Get(),
                                              t.Graphic(u"Frame").Get(), a.Put()));
     }},
    {"delete an association",
     [](RevisedRefreshTest& t) {
         com::Ptr<cvo::ICvAssociations> list;
         Check(t.Builder()->GetAssociations(t.Document(u"District").Get(),
                                            t.Graphic(u"Station").Get(), list.Put()));
         Check(Items(list.Get()).at(0)->Delete());
     }},
    {"delete a sub-type", [](RevisedRefreshTest& t) { Check(t.Graphic(u"Valve")->Delete(0)); }},
    {"delete a type whose sub-type moves up",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Station")->Delete(0)); }},
    {"delete a document type with a sub-type",
     [](RevisedRefreshTest& t) { Check(t.Document(u"Network")->Delete(-1)); }},
    {"add a sub-type under a sub-type",
     [](RevisedRefreshTest& t) { t.GraphicType(u"Tap", 1998, false, t.Graphic(u"Valve").Get()); }},
    {"delete a sub-type whose own sub-type moves up",
     [](RevisedRefreshTest& t) {
         t.GraphicType(u"Tap", 1998, false, t.Graphic(u"Valve").Get());
         Check(t.Graphic(u"Valve")->Delete(0));
     }},
    {"add and delete behaviours",
     [](RevisedRefreshTest& t) {
         t.Behavior(u"RightClick", 0, u"Main");
         Check(t.BehaviorOf(u"LeftClick", 0, u"Station")->Delete());
     }},
    {"rename a behaviour's event",
     [](RevisedRefreshTest& t) {
         Check(t.BehaviorOf(u"LeftClick", 0, u"Station")->PutEventName(u"Click"));
     }},
    {"add flag and pattern models",
     [](RevisedRefreshTest& t) {
         com::Ptr<cvo::ICvFlagModel> flag;
         Check(t.Builder()->CreateFlagModel(u"Leak", flag.Put()));
         com::Ptr<cvo::ICvPatternModel> pattern;
         Check(t.Builder()->CreatePatternModel(u"Dash", 1021, u"dash", pattern.Put()));
     }},
};

TEST_P(EveryChangeTest, TheRefreshedTreeHoldsWhatAFreshOneHolds) {
    Build();
    // Two refreshes first: the second reads nothing again.
    model_.RefreshTree();
    try {
        GetParam().apply(*this);
    } catch (const ModelError& e) {
        FAIL() << Utf8(e.description);
    }
    ExpectUpToDate();
}

INSTANTIATE_TEST_SUITE_P(Changes, EveryChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// Changes one after another, each refreshed: nothing read at one refresh hides a later change.
TEST_F(RevisedRefreshTest, ChangesInTurnStayUpToDate) {
    Build();
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        try {
            change.apply(*this);
        } catch (const ModelError&) {
            // A change that no longer applies (its object went with an earlier one).
            com::TakeErrorInfo();
            continue;
        }
        ExpectUpToDate();
    }
}

// The revisions a refresh compares: reading moves none of them, and a change moves those that
// cover it and leaves the others, so a refresh reads again only what changed.
TEST_F(RevisedRefreshTest, ReadingMovesNoRevisionAndAChangeMovesOnlyWhatCoversIt) {
    Build();
    const auto lists = workspace_.As<cvo::ICvCollectionRevisions>();
    ASSERT_TRUE(lists);
    struct Seen {
        std::int64_t documentTypes, graphicTypes, behaviors, station, main, network;
    };
    const auto revisionOf = [](auto* object) {
        std::int64_t revision = 0;
        Check(com::Ptr<com::IUnknown>(object).As<cvo::ICvRevision>()->GetRevision(&revision));
        return revision;
    };
    const auto seen = [&] {
        Seen s{};
        Check(lists->GetCollectionRevision(cvo::kRevisionDocumentTypes, &s.documentTypes));
        Check(lists->GetCollectionRevision(cvo::kRevisionGraphicTypes, &s.graphicTypes));
        Check(lists->GetCollectionRevision(cvo::kRevisionBehaviors, &s.behaviors));
        s.station = revisionOf(Graphic(u"Station").Get());
        s.main = revisionOf(Graphic(u"Main").Get());
        s.network = revisionOf(Document(u"Network").Get());
        return s;
    };
    try {
        const Seen before = seen();
        model_.RefreshTree();
        FreshContent(workspace_);
        const Seen read = seen();
        EXPECT_EQ(read.documentTypes, before.documentTypes);
        EXPECT_EQ(read.graphicTypes, before.graphicTypes);
        EXPECT_EQ(read.behaviors, before.behaviors);
        EXPECT_EQ(read.station, before.station);
        EXPECT_EQ(read.main, before.main);
        EXPECT_EQ(read.network, before.network);
        std::int64_t unknown = 0;
        EXPECT_EQ(lists->GetCollectionRevision(99, &unknown), com::E_INVALIDARG);

        // An attribute of Main: Main and the graphic types move; Station, the document types
        // (Main is associated with none) and the behaviours stay.
        Attribute(Graphic(u"Main").Get(), u"Length", 1);
        const Seen attribute = seen();
        EXPECT_GT(attribute.main, read.main);
        EXPECT_GT(attribute.graphicTypes, read.graphicTypes);
        EXPECT_EQ(attribute.station, read.station);
        EXPECT_EQ(attribute.documentTypes, read.documentTypes);
        EXPECT_EQ(attribute.behaviors, read.behaviors);

        // Station is associated with Network and named by a behaviour: renaming it moves them;
        // Main stays.
        Check(Graphic(u"Station")->PutName(u"Plant"));
        EXPECT_GT(revisionOf(Graphic(u"Plant").Get()), attribute.station);
        EXPECT_GT(revisionOf(Document(u"Network").Get()), attribute.network);
        EXPECT_EQ(revisionOf(Graphic(u"Main").Get()), attribute.main);
        std::int64_t behaviors = 0;
        Check(lists->GetCollectionRevision(cvo::kRevisionBehaviors, &behaviors));
        EXPECT_GT(behaviors, attribute.behaviors);
    } catch (const ModelError& e) {
        FAIL() << Utf8(e.description);
    }
}

// A session closed and opened again with another model of the same names: the types are new,
// so nothing read from the old ones is kept.
TEST_F(RevisedRefreshTest, AReloadedModelOfTheSameNamesIsReadAgain) {
    const std::string before = "VERSION = 220\n"
                               "GRAPHIC_TYPE\n{\n   Station\n   CVGNode\n   NULL\n   S::q\n   Id\n"
                               "   ATTRIBUTE\n   {\n      CVGAttributeField#Name#name\n   }\n}\n"
                               "END\n";
    std::string after = before;
    after.replace(after.find("#Name#"), 6, "#Title#");
    Open(before);
    model_.CreateFolders();
    model_.RefreshTree();
    const int station = At(u"Workspace/Graphic Types/Station");
    tree_.SetExpanded(station, true);

    workspace_->PutSaveMode(1);
    Check(workspace_->CloseSession());
    Write("plant.mdl", after);
    workspace_->OpenSession(0, 0);
    cvo::VariantBool open = 0;
    workspace_->IsSessionOpen(&open);
    ASSERT_TRUE(open);
    ExpectUpToDate();
    EXPECT_NE(At(u"Workspace/Graphic Types/Station/Attributes/Title"), 0);
    EXPECT_EQ(At(u"Workspace/Graphic Types/Station"), station);
    EXPECT_TRUE(tree_.Expanded(station));
}

// What a page saves shows at the refresh that follows: a property page renames its property and
// asks for a refresh with the new name; a pattern model page writes its rows when the window
// saves, and closing the window refreshes.
TEST_F(WindowTest, WhatAPageSavesShowsAtTheNextRefresh) {
    Load();
    const int station = NodeAt(u"Workspace/Graphic Types/Station");
    Nodes().SetExpanded(station, true);
    window_->NodeClick(NodeAt(u"Workspace/Graphic Types/Station/Properties/Load"));
    try {
        com::Ptr<cvo::ICvGraphicType> type;
        Check(workspace_->GetGraphicType(u"Station", type.Put()));
        com::Ptr<cvo::ICvProperty> load;
        Check(type->GetProperty(u"Load", load.Put()));
        Check(Need(load)->PutName(u"Weight"));
        std::u16string key = u"Weight";
        window_->Refresh(key);
        EXPECT_EQ(Difference(Content(Nodes()), FreshContent(workspace_)), "");
        EXPECT_EQ(window_->CurrentNode(),
                  NodeAt(u"Workspace/Graphic Types/Station/Properties/Weight"));
        EXPECT_EQ(Nodes().Selected(), window_->CurrentNode());
        EXPECT_TRUE(Nodes().Expanded(station));

        window_->NodeClick(NodeAt(u"Workspace/Environment/Pattern Models/Tag"));
        pages_.onSave = [&] {
            com::Ptr<cvo::ICvPatternModel> pattern;
            Check(builder_->CreatePatternModel(u"Wave", 1021, u"wave", pattern.Put()));
        };
        EXPECT_TRUE(window_->ClickSave());
        window_->ClickClose();
        EXPECT_EQ(Difference(Content(Nodes()), FreshContent(workspace_)), "");
        EXPECT_NE(NodeAt(u"Workspace/Environment/Pattern Models/Wave"), 0);
    } catch (const ModelError& e) {
        FAIL() << Utf8(e.description);
    }
}

// Every node in display order with its depth, tag, text, image and boldness: a refresh after a
// rename must also leave each node at the place a sorted folder gives its new text.
std::string Shown(const forms::Tree& tree, int from = 0, int depth = 0) {
    std::string out;
    for (int c = tree.Child(from); c != 0; c = tree.Next(c)) {
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "[" + Utf8(tree.Tag(c)) +
               "] " + Utf8(tree.Text(c)) + " " + std::to_string(tree.Image(c)) +
               (tree.Bold(c) ? " b" : "") + "\n";
        out += Shown(tree, c, depth + 1);
    }
    return out;
}

// A change a page makes and the key it then hands its host with the node it showed.
struct Rename {
    const char* what;
    const char16_t* node; // path of the node whose page made the change
    const char16_t* key;
    std::function<void(RevisedRefreshTest&)> apply;
    // Whether the refresh follows the rename: the renamed node stays, expanded, with its new
    // text (a whole read would make it anew).
    bool followed;
};

void PrintTo(const Rename& rename, std::ostream* out) {
    *out << rename.what;
}

class RenameRefreshTest : public RevisedRefreshTest,
                          public ::testing::WithParamInterface<Rename> {};

const Rename kRenames[] = {
    {"a graphic type with associations, a behaviour and a sub-type, moving to the top",
     u"Workspace/Graphic Types/Station", u"Aqueduct",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Station")->PutName(u"Aqueduct")); }, true},
    {"a graphic type through the association that shows it",
     u"Workspace/Document Types/Network/Associations/Station", u"Plant",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Station")->PutName(u"Plant")); }, true},
    {"a sub-type", u"Workspace/Graphic Types/Station/Graphic Types/Valve", u"Gate",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Valve")->PutName(u"Gate")); }, true},
    {"a type with nothing else to show, moving to the end", u"Workspace/Graphic Types/Frame",
     u"Zone", [](RevisedRefreshTest& t) { Check(t.Graphic(u"Frame")->PutName(u"Zone")); }, true},
    {"a document type with a sub-type", u"Workspace/Document Types/Network", u"Grid",
     [](RevisedRefreshTest& t) { Check(t.Document(u"Network")->PutName(u"Grid")); }, true},
    {"a document sub-type", u"Workspace/Document Types/Network/Document Types/District", u"Area",
     [](RevisedRefreshTest& t) { Check(t.Document(u"District")->PutName(u"Area")); }, true},
    {"an attribute a property is bound to", u"Workspace/Graphic Types/Station/Attributes/Kind",
     u"Sort",
     [](RevisedRefreshTest& t) {
         Check(t.AttributeOf(t.Graphic(u"Station").Get(), u"Kind")->PutName(u"Sort"));
     },
     true},
    {"an attribute of a document type", u"Workspace/Document Types/Network/Attributes/Title",
     u"Heading",
     [](RevisedRefreshTest& t) {
         Check(t.AttributeOf(t.Document(u"Network").Get(), u"Title")->PutName(u"Heading"));
     },
     true},
    {"a property a sub-type sees", u"Workspace/Graphic Types/Station/Properties/State - (Kind)",
     u"Status - (Kind)",
     [](RevisedRefreshTest& t) {
         Check(t.PropertyOf(t.Graphic(u"Station").Get(), u"State")->PutName(u"Status"));
     },
     true},
    {"a behaviour's event", u"Workspace/Behaviors/Graphic Types Behaviors/LeftClick-Station",
     u"Click-Station",
     [](RevisedRefreshTest& t) {
         Check(t.BehaviorOf(u"LeftClick", 0, u"Station")->PutEventName(u"Click"));
     },
     true},
    {"a flag model", u"Workspace/Environment/Flag Models/Alarm", u"Siren",
     [](RevisedRefreshTest& t) {
         com::Ptr<cvo::ICvFlagModel> flag;
         Check(t.Workspace()->GetFlagModel(u"Alarm", flag.Put()));
         Check(Need(flag)->PutName(u"Siren"));
     },
     true},
    // A page that saved something else names its object as it was: the whole model is read.
    {"a group given, the name kept", u"Workspace/Graphic Types/Main", u"Main",
     [](RevisedRefreshTest& t) { Check(t.Graphic(u"Main")->PutIsGraphicGroup(-1)); }, false},
    // A key the model does not hold (a rename it refused, or a stale page): read whole.
    {"a name the model does not hold", u"Workspace/Graphic Types/Main", u"Pipe",
     [](RevisedRefreshTest& t) { t.Attribute(t.Graphic(u"Main").Get(), u"Length", 1); }, false},
};

// A rename followed alone leaves the tree a fresh build gives, node for node in display order,
// and keeps the renamed node (with its expansion) when it could follow it.
TEST_P(RenameRefreshTest, TheTreeAfterARenameIsTheTreeAFreshBuildGives) {
    Build();
    const Rename& rename = GetParam();
    const int node = At(rename.node);
    ASSERT_NE(node, 0) << Utf8(rename.node);
    tree_.SetExpanded(node, true);
    try {
        rename.apply(*this);
        model_.RefreshRenamed(node, rename.key);
        forms::Tree fresh;
        ModelTree freshModel(fresh, [&] { return workspace_; });
        freshModel.CreateFolders();
        freshModel.RefreshTree();
        EXPECT_EQ(Shown(tree_), Shown(fresh));
        // The look-ups find what the fresh tree's find.
        EXPECT_EQ(tree_.Text(model_.GetGraphicTypeNode(u"Main")), u"Main");
        if (rename.followed) {
            ASSERT_TRUE(tree_.Exists(node));
            EXPECT_EQ(tree_.Text(node), std::u16string(rename.key));
            EXPECT_TRUE(tree_.Expanded(node));
        }
        // A whole refresh after it finds nothing more to change.
        model_.RefreshTree();
        EXPECT_EQ(Shown(tree_), Shown(fresh));
    } catch (const ModelError& e) {
        FAIL() << Utf8(e.description);
    }
}

INSTANTIATE_TEST_SUITE_P(Renames, RenameRefreshTest, ::testing::ValuesIn(kRenames),
                         [](const ::testing::TestParamInfo<Rename>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// Renames in turn, each followed alone, then the look-ups by the new names: nothing the index
// kept under an old text is found.
TEST_F(RevisedRefreshTest, RenamesInTurnKeepTheLookUpsRight) {
    Build();
    try {
        const int station = At(u"Workspace/Graphic Types/Station");
        Check(Graphic(u"Station")->PutName(u"Plant"));
        model_.RefreshRenamed(station, u"Plant");
        Check(Graphic(u"Plant")->PutName(u"Station2"));
        model_.RefreshRenamed(station, u"Station2");
        EXPECT_EQ(model_.GetGraphicTypeNode(u"Station2"), station);
        EXPECT_EQ(model_.GetGraphicTypeNode(u"Plant"), 0);
        EXPECT_EQ(model_.GetGraphicTypeNode(u"Station"), 0);
        EXPECT_EQ(model_.GetBehaviorNode(u"LeftClick-Station", 0), 0);
        EXPECT_NE(model_.GetBehaviorNode(u"LeftClick-Station2", 0), 0);
        EXPECT_EQ(model_.GetGraphicTypeNodeFromAssociation(u"Station2", u"Network"),
                  At(u"Workspace/Document Types/Network/Associations/Station2"));
        EXPECT_NE(model_.GetPropertyNode(station, u"State - (Kind)"), 0);
        EXPECT_EQ(Difference(Content(tree_), FreshContent(workspace_)), "");
    } catch (const ModelError& e) {
        FAIL() << Utf8(e.description);
    }
}

} // namespace
} // namespace vesk::designer::tree::testing
