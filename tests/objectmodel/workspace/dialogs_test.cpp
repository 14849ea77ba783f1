/*
 * Runs the workspace's document and digit type dialogs against a small schema model, with scripted
 * callbacks acting as the user. The fixture hooks its model, document names and help recorder into
 * the layers before installing them, then fills the model with types that each dialog should offer
 * or leave out. A test sets a callback, calls the selection function and compares what was offered
 * with what came back. The remembered digit choice lives outside the fixture, so it is reset
 * before and after each test.
 */
#include "objectmodel/schema/model.h"
#include "platform/forms/dialogs.h"
#include "workspace/selection_dialogs.h"
#include "workspace_fixture.h"

namespace vesk::objectmodel::testing {
namespace {

using Names = std::vector<std::u16string>;

class DialogsTest : public WorkspaceTest {
  protected:
    DialogsTest() {
        layers_.objects = NamingObjects();
        layers_.model = [this] { return &model_; };
        // The names are given out of order on purpose, so that the sorted list North, south in the
        // dialog can be told from the raw one.
        layers_.documents.documentNames = [](Text type) {
            return type == u"Plant" ? Names{u"south", u"North"} : Names{};
        };
        layers_.showHelp = [this](Text file, int context) {
            help_ = Utf8(file) + "@" + std::to_string(context);
        };
        Install();
        ResetDigitChoice();
        workspace_->Initialize(u"");
        auto* plant = model_.AddDocumentType(u"Plant", nullptr, u"", u"", u"CVGSchema");
        // Gets no graphic type, so it must be missing from the offered document types.
        model_.AddDocumentType(u"Unused", nullptr, u"", u"", u"CVGSchema");
        auto* grid = model_.AddDocumentType(u"Grid", nullptr, u"", u"", u"CVGSchema");
        for (const auto& [name, cls] :
             std::vector<std::pair<std::u16string, std::u16string>>{{u"Pump", u"CVGNode"},
                                                                    {u"Tap", u"CVGNodeOnLink"},
                                                                    {u"Pipe", u"CVGLink"},
                                                                    {u"Branch", u"CVGSubLink"},
                                                                    {u"Area", u"CVGDrawing"},
                                                                    {u"Valve", u"CVGNode"}})
            model_.Associate(plant, model_.AddGraphicType(name, nullptr, u"", u"", cls));
        model_.Associate(grid, model_.FindGraphicType(u"Pump"));
    }
    ~DialogsTest() override { ResetDigitChoice(); }

    // The host allows every type but Valve.
    void AllowDigitising() {
        // Works because the sink records an event before calling onEvent and looks up its answer
        // afterwards: the handler reads the type from the newest record and sets the answer for
        // that very question.
        sink_->onEvent = [this](const std::string& event) {
            if (event != "IsDigitTypeEnabled") return;
            const bool valve = sink_->All().back().args[0] == "type:Valve";
            sink_->answers["IsDigitTypeEnabled"] = com::Variant::Boolean(!valve);
        };
    }

    schema::Model model_;
    std::string help_;
};

TEST_F(DialogsTest, DocumentTypesComeFromAssociations) {
    forms::ScriptedDialogs dialogs;
    Names offered;
    dialogs.documentSelection = [&](forms::DocumentSelection& d) {
        offered = d.Types().items;
        EXPECT_EQ(d.Documents().items, (Names{u"North", u"south"}));
        d.RequestHelp();
        // Typed text finds its type without regard to case. Grid has no documents, so OK stays
        // disabled until plant is typed and a document is picked; index 1 counts from 0 and means
        // south.
        d.EditTypeText(u"grid");
        EXPECT_FALSE(d.OkEnabled());
        d.EditTypeText(u"plant");
        d.SelectDocument(1);
        return d.OkEnabled();
    };
    const auto chosen = SelectDocumentToOpen();
    EXPECT_EQ(offered, (Names{u"Plant", u"Grid"}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (std::pair<std::u16string, std::u16string>{u"Plant", u"south"}));
    EXPECT_EQ(help_, Utf8(workspace_->HelpFile()) + "@220");
    // Without a display the dialog is cancelled.
    dialogs.documentSelection = nullptr;
    EXPECT_FALSE(SelectDocumentToOpen());
}

TEST_F(DialogsTest, DigitTypesAreThoseTheHostAllowsAndThatStandAlone) {
    forms::ScriptedDialogs dialogs;
    Names nodes;
    Names links;
    dialogs.digitType = [&](forms::DigitTypeSelection& d) {
        nodes = d.Nodes().items;
        links = d.Links().items;
        return true;
    };
    // No host answers: nothing is offered.
    SelectDigitType();
    EXPECT_EQ(nodes, Names{});
    AllowDigitising();
    SelectDigitType();
    // Valve is missing because the host refuses it. Tap and Branch are missing although the host
    // allows them, since their classes are CVGNodeOnLink and CVGSubLink.
    EXPECT_EQ(nodes, (Names{u"Pump"}));
    EXPECT_EQ(links, (Names{u"Pipe"}));
}

TEST_F(DialogsTest, TheDigitChoiceIsRememberedOnOkOnly) {
    AllowDigitising();
    forms::ScriptedDialogs dialogs;
    dialogs.digitType = [](forms::DigitTypeSelection& d) {
        d.SetKind(forms::kDigitDrawing);
        return true;
    };
    const auto chosen = SelectDigitType();
    ASSERT_TRUE(chosen);
    // A choice holds one name for each kind, not just for the chosen one, and TypeName picks the
    // name belonging to the current kind.
    const forms::DigitChoice expected{forms::kDigitDrawing, u"Pump", u"Pipe", u"Area"};
    EXPECT_EQ(*chosen, expected);
    EXPECT_EQ(chosen->TypeName(), u"Area");

    forms::DigitChoice seen;
    dialogs.digitType = [&](forms::DigitTypeSelection& d) {
        seen = d.Choice();
        d.SetKind(forms::kDigitNode);
        // Returning false cancels, so the switch to a node made just before must not reach the
        // remembered choice.
        return false;
    };
    EXPECT_FALSE(SelectDigitType());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(RememberedDigitChoice(), expected);
}

} // namespace
} // namespace vesk::objectmodel::testing
