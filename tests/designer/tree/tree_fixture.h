// A session folder opened through the object model's workspace, a model built through the
// workspace builder, and the tree of that model written out as text.
#pragma once

#include "checkout.h"
#include "cvo/workspace.h"
#include "designer/tree/model/model_tree.h"
#include "designer/tree/model/object_model.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "temp_dir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace vesk::designer::tree::testing {

namespace fs = std::filesystem;

// Narrows the model's UTF-16 strings to UTF-8, so that they can be streamed into failure messages
// and compared with plain string literals.
inline std::string Utf8(std::u16string_view s) {
    return text::ToUtf8(s);
}

// The tree as text, a line a node: indentation by depth, tag, text, image, then "+" for an
// expanded node and "*" for the selected one.
inline std::string Dump(const forms::Tree& tree, int from = 0, int depth = 0) {
    std::string out;
    // Node number 0 serves as both the starting point above the top level and the "no node" answer
    // that ends the loop. A selected, expanded node with image 8 at depth 1 is written as two
    // spaces, its tag in brackets, its text, then "8 + *".
    for (int c = tree.Child(from); c != 0; c = tree.Next(c)) {
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
        out.append(1, '[')
            .append(Utf8(tree.Tag(c)))
            .append("] ")
            .append(Utf8(tree.Text(c)))
            .append(1, ' ')
            .append(std::to_string(tree.Image(c)));
        if (tree.Expanded(c)) out += " +";
        if (tree.Selected() == c) out += " *";
        out += "\n";
        // The children are written even when their parent is collapsed, so the text covers the
        // whole subtree and only the "+" tells which nodes are open.
        out += Dump(tree, c, depth + 1);
    }
    return out;
}

// Gives each test its own temporary folder, workspace and builder. A test calls Open first and
// then usually BuildFullModel, because the builder needs a session to put objects into.
class SessionTest : public ::testing::Test {
  protected:
    // The working directory is recorded here, before a session is opened, so that the destructor
    // can put it back.
    SessionTest() : dir_(vesk::testing::MakeTempDir("vesk_tree")), cwd_(fs::current_path()) {
        workspace_ = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
        builder_ = workspace_.As<cvo::ICvWorkspaceBuilder>();
    }
    // The order matters: the session is closed and the sets deleted while the workspace still
    // runs, and Terminate comes last. The working directory is restored before the folder is
    // removed, because Windows refuses to delete a directory that is a process's current one.
    ~SessionTest() override {
        if (workspace_) {
            workspace_->PutSaveMode(1);
            workspace_->CloseSession();
            if (builder_) {
                builder_->DeleteDataSources();
                builder_->DeleteAttributeSets();
                builder_->DeleteProcedureSets();
            }
            workspace_->Terminate();
        }
        fs::current_path(cwd_);
        fs::remove_all(dir_);
    }

    // Writes an openable session folder whose model file holds model, and opens it.
    void Open(const std::string& model = "VERSION = 220\nEND\n",
              const std::string& name = "plant") {
        // The log goes inside the session folder, so it disappears with the folder at the end of
        // the test.
        const std::string log = (dir_ / "engine.log").string();
        // The ini file refers to its three companions by bare name: with "plant", PAR, CTX and MDL
        // all say plant, and the files written below are plant.par, plant.ctx and plant.mdl.
        Write(name + ".ini", "VERSION = 220\r\n[FILES]\r\nPAR = " + name + "\r\nCTX = " + name +
                                 "\r\nMDL = " + name + "\r\nEND\r\n");
        Write(name + ".par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                                 "\"\nFLogFile \"" + log + "\"\n");
        Write(name + ".ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write(name + ".mdl", model);
        // A failed ASSERT returns from Open only. The calling test runs on unless it checks
        // HasFatalFailure itself.
        ASSERT_EQ(workspace_->Initialize(Path(name + ".ini")), com::S_OK);
        workspace_->OpenSession(0, 0);
        // Starts as 0, so a query that leaves it untouched counts as a closed session.
        cvo::VariantBool open = 0;
        workspace_->IsSessionOpen(&open);
        ASSERT_TRUE(open);
    }
    // Every file of the session folder as ASCII (the session's files are UTF-16).
    std::string SavedText() const {
        // Directory order is unspecified, so look for a substring in the result and don't rely on
        // which file comes first.
        std::string all;
        for (const auto& e : fs::directory_iterator(dir_)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            // Dropping the zero bytes turns UTF-16 into ASCII: "A", stored as 41 00, becomes the
            // single byte 41. Characters outside ASCII do not survive as readable text.
            for (char c : std::string{std::istreambuf_iterator<char>(in), {}})
                if (c != '\0') all += c;
        }
        return all;
    }
    void Write(const std::string& leaf, const std::string& bytes) {
        // Binary mode keeps the line ends exactly as the caller spelled them, and the temporary
        // stream closes at the end of the statement, so the file is complete before the next step
        // reads it.
        std::ofstream(dir_ / leaf, std::ios::binary) << bytes;
    }
    std::u16string Path(const std::string& leaf) const {
        return text::FromUtf8((dir_ / leaf).string());
    }

    // Builders that stop the test at a refused call.
    com::Ptr<cvo::ICvGraphicType> GraphicType(std::u16string_view name, std::int32_t cls = 2006,
                                              bool group = false,
                                              cvo::ICvGraphicType* father = nullptr) {
        com::Ptr<cvo::ICvGraphicType> out;
        // A COM boolean is -1 for true, hence the mapping of group. A null father makes a
        // top-level type.
        Check(builder_->CreateGraphicType(name, cls, father, group ? -1 : 0, out.Put()));
        return out;
    }
    com::Ptr<cvo::ICvDocumentType> DocumentType(std::u16string_view name,
                                                cvo::ICvDocumentType* father = nullptr) {
        com::Ptr<cvo::ICvDocumentType> out;
        Check(builder_->CreateDocumentType(name, father, out.Put()));
        return out;
    }
    // Takes the element type interface, so the same helper serves document types and graphic
    // types.
    com::Ptr<cvo::ICvAttribute> Attribute(cvo::ICvElementType* type, std::u16string_view name,
                                          std::int32_t kind) {
        com::Ptr<cvo::ICvAttribute> out;
        Check(type->CreateAttribute(name, kind, out.Put()));
        return out;
    }
    com::Ptr<cvo::ICvProperty> Property(cvo::ICvGraphicType* type, std::u16string_view name,
                                        std::int32_t propertyType, std::int32_t valueType = 3) {
        com::Ptr<cvo::ICvProperty> out;
        Check(type->CreateProperty(name, propertyType, valueType, 1000, out.Put()));
        return out;
    }
    com::Ptr<cvo::ICvBehavior> Behavior(std::u16string_view event, std::int32_t meta,
                                        std::u16string_view typeName = u"") {
        com::Ptr<cvo::ICvBehavior> out;
        Check(builder_->CreateBehavior(event, meta, typeName, out.Put()));
        return out;
    }
    void UserData(cvo::ICvGraphicType* type, std::u16string_view name,
                  std::u16string_view attribute) {
        auto data = com::Create<cvo::ICvUserData>(u"CVO.CvUserData");
        // The user data is an object of its own: it gets its name first and is then tied to one of
        // the type's attributes, given by name.
        Check(data->PutName(name));
        Check(type->AssociateUserData(data.Get(), attribute));
    }

    // One object of each kind the tree shows.
    void BuildFullModel() {
        try {
            BuildFullModelOrThrow();
        } catch (const ModelError& e) {
            // FAIL leaves this function only, which is why the building itself sits in a separate
            // function that may throw at any depth.
            FAIL() << "building the model: " << Utf8(e.description);
        }
    }
    // Objects are made before whatever refers to them: types, then their attributes, then the
    // properties associated with those attributes. The window tests address the result by label,
    // so a changed name or parent here breaks their paths.
    void BuildFullModelOrThrow() {
        auto network = DocumentType(u"Network");
        auto district = DocumentType(u"District", network.Get());
        Attribute(network.Get(), u"Title", 1);
        auto station = GraphicType(u"Station", 2006, true);
        auto main = GraphicType(u"Main", 2004);
        auto valve = GraphicType(u"Valve", 1998, false, station.Get());
        GraphicType(u"Frame", 2008, true);
        // Only the first entry spells out std::pair: the loop takes its element type from it,
        // since bare braces carry no type.
        for (auto [name, kind] :
             {std::pair{u"Name", 1}, {u"Kind", 0}, {u"Label", 2}, {u"Where", 4}, {u"Owner", 5}})
            Attribute(station.Get(), name, kind);
        Attribute(main.Get(), u"Diameter", 1);
        // Kept in a variable because it is associated twice: with Kind on Station, shown as "State
        // - (Kind)", and below with Size on Valve, shown as "State - (Size)". Load has no
        // attribute and shows its bare name.
        auto state = Property(station.Get(), u"State", 2060, 1);
        Property(station.Get(), u"Load", 2061, 2);
        Property(station.Get(), u"Caption", 2063);
        Check(station->AssociateProperty(state.Get(), u"Kind"));
        Attribute(valve.Get(), u"Size", 1);
        Check(valve->AssociateProperty(state.Get(), u"Size"));
        UserData(station.Get(), u"Id", u"Name");
        com::Ptr<cvo::ICvAssociation> association;
        Check(builder_->CreateAssociation(network.Get(), station.Get(), association.Put()));
        Check(builder_->CreateAssociation(district.Get(), station.Get(), association.Put()));
        Behavior(u"LeftClick", 0, u"Station");
        // The second behaviour is created with the prefix CVG, yet the tests find it in the tree
        // as OnLoadDocument.
        Behavior(u"CVGOnLoadDocument", 1);
        Behavior(u"Key0/25/0", 3);
        Behavior(u"LeftDblClick", 5);
        com::Ptr<cvo::ICvFlagModel> flag;
        Check(builder_->CreateFlagModel(u"Alarm", flag.Put()));
        com::Ptr<cvo::ICvPatternModel> pattern;
        Check(builder_->CreatePatternModel(u"Arrow", 1021, u"arrow", pattern.Put()));
        Check(builder_->CreatePatternModel(u"Tag", 1109, u"tag", pattern.Put()));
        Check(workspace_->AddUserAttributes(nullptr, u"Plant.Values"));
        Check(workspace_->AddUserProcedures(nullptr, u"Plant.Tools"));
    }

    fs::path dir_;
    // The working directory belongs to the whole process, so one left changed would reach the
    // tests that follow.
    fs::path cwd_;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
};

// A session with a model tree over it.
class TreeTest : public SessionTest {
  protected:
    // The lambda reads workspace_ each time it is called instead of holding a copy from
    // construction.
    TreeTest() : model_(tree_, [this] { return workspace_; }) {}

    // Declared before model_, which is constructed with it, and therefore also destroyed after it.
    forms::Tree tree_;
    ModelTree model_;
};

} // namespace vesk::designer::tree::testing
