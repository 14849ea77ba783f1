// Selection, view editing and digitising commands on views of a headless host, with the host's
// questions and events recorded through the editing hooks.
#include "commands/command_registry.h"
#include "commands/editing/adoption.h"
#include "commands/editing/digit_commands.h"
#include "commands/editing/editing_hooks.h"
#include "commands/editing/selection_commands.h"
#include "commands/engine_view.h"
#include "commands/event_procedures.h"
#include "commands/interactor.h"
#include "objectmodel/schema/model.h"
#include "view_fixture.h"

#include <gtest/gtest.h>

namespace vesk::objectmodel::commands {
namespace {

using testing::ShownView;
using testing::ViewTest;

// Fixture with one shown view whose name and net are put in the context, where the commands look
// for them. The hooks let a test switch digitising on and record the two selection requests in
// calls_. The model hook gives null, so a test that needs known graphic types installs its own
// hooks.
class EditingTest : public ViewTest {
  protected:
    void SetUp() override {
        ViewTest::SetUp();
        ProvideEditingCommands();
        EditingHooks hooks;
        hooks.isDigitEnabled = [this] { return digitEnabled; };
        hooks.askForSelectInCorvane = [this] { calls_.push_back(u"AskForSelectInCorvane"); };
        hooks.askForSelectFromCorvane = [this] { calls_.push_back(u"AskForSelectFromCorvane"); };
        hooks.model = [] { return nullptr; };
        previousEditing_ = SetEditingHooks(std::move(hooks));
        view = &OpenDocument(u"Plant", u"North");
        SetContext(u"CVG_ViewName", view->name);
        SetContext(u"CVG_NetName", u"Plant::#::North");
    }
    void TearDown() override {
        // The interactor mode is not held by the fixture and would carry over to the next test, so
        // it goes back to selection first. The former hooks follow before the base fixture is torn
        // down.
        InstallInteractorMode(kModeSelect);
        SetEditingHooks(std::move(previousEditing_));
        ViewTest::TearDown();
    }

    // Builds a command from its class name and parameter text through a registry, the way a
    // command text is turned into a command, and reports the class name if creation fails.
    std::shared_ptr<Command> Make(std::u16string_view className, std::u16string_view text = u"") {
        ClassRegistry registry;
        RegisterCommandClasses(registry);
        CreatedCommand made = CreateCommand(registry, className, text);
        EXPECT_EQ(made.status, CreateStatus::Created)
            << std::string(className.begin(), className.end());
        return made.command;
    }
    void* Node(double x, double y) {
        void* node = FCreateNode(x, y, 0);
        // The net is displayed again after the node is drawn, so that the node is shown in the
        // view's space before a test selects it there.
        FDisplayNet(nullptr, view->space, 0);
        return node;
    }
    // Replaces the selection in the view. The objects are selected in the order given, which
    // matters to the alignment commands because the first node is their reference.
    void Select(std::initializer_list<void*> objects) {
        FUnselectAll(view->space);
        for (void* o : objects)
            FSelectObject(o, view->space);
    }
    static std::pair<double, double> At(void* node) {
        FEventParameter x{}, y{};
        FGetObjectAttribute(node, 1168, &x);
        FGetObjectAttribute(node, 1169, &y);
        return {x.real, y.real};
    }
    // A scaling that cannot be read comes back as -1, so a comparison with an expected size fails
    // instead of passing by chance.
    double Scaling(int code) const { return SpaceDouble(view->space, code).value_or(-1); }

    // Read by the hook at each question, so a test can change it after its commands are made.
    bool digitEnabled = false;
    ShownView* view = nullptr;
    EditingHooks previousEditing_;
};

TEST_F(EditingTest, SelectionRulesOfTheTreeAndAlignmentCommands) {
    void* a = Node(10, 10);
    void* b = Node(60, 40);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    struct Case {
        const char* label;
        std::vector<void*> selected;
        bool tree, align;
    };
    // Selecting a tree needs at least one node and nothing but nodes; alignment needs two nodes
    // and puts up with links. So a node with a link enables neither, while two nodes with a link
    // still enable alignment.
    const Case cases[] = {
        {"nothing", {}, false, false},
        {"one node", {a}, true, false},
        {"two nodes", {a, b}, true, true},
        {"a node and a link", {a, link}, false, false},
        {"two nodes and a link", {a, b, link}, false, true},
    };
    // The commands are made once and asked again for each case, which also shows that IsEnabled
    // looks at the selection of the moment.
    const auto tree = Make(u"CVGCommandSelectTree");
    const auto horizontal = Make(u"CVGCommandHorizontalAlignment");
    const auto vertical = Make(u"CVGCommandVerticalAlignment");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FUnselectAll(view->space);
        for (void* o : c.selected)
            FSelectObject(o, view->space);
        EXPECT_EQ(tree->IsEnabled(), c.tree);
        EXPECT_EQ(horizontal->IsEnabled(), c.align);
        EXPECT_EQ(vertical->IsEnabled(), c.align);
    }
    // No view in the context: nothing is enabled.
    SetContext(u"CVG_ViewName", u"nowhere");
    EXPECT_FALSE(horizontal->IsEnabled());
}

TEST_F(EditingTest, AlignmentTakesTheFirstSelectedNodeAsReference) {
    void* a = Node(10, 10);
    void* b = Node(60, 40);
    void* c = Node(30, 70);
    // Node a at (10, 10) is selected first and so gives the line the others move to.
    Select({a, b, c});
    Make(u"CVGCommandHorizontalAlignment")->Execute();
    // Horizontal alignment takes over the y of the reference and keeps each x: b goes from (60,
    // 40) to (60, 10) and c from (30, 70) to (30, 10).
    EXPECT_EQ(At(b), std::make_pair(60.0, 10.0));
    EXPECT_EQ(At(c), std::make_pair(30.0, 10.0));
    // The operation code of the text wins over the class's.
    Make(u"CVGCommandHorizontalAlignment", u"12")->Execute();
    // Code 12 makes the horizontal class align vertically. Both nodes already have y 10 and now
    // take x 10 as well, so they land on the reference.
    EXPECT_EQ(At(b), std::make_pair(10.0, 10.0));
    EXPECT_EQ(At(c), std::make_pair(10.0, 10.0));
    // Texts that are no operation of the dispatcher, and the engine-side deletion, are refused.
    ClassRegistry registry;
    RegisterCommandClasses(registry);
    // The refusal comes while the command is created, so no command with such a code exists to be
    // executed.
    for (std::u16string_view text : {u"x", u"99", u"-1", u"20"})
        EXPECT_EQ(CreateCommand(registry, u"CVGCommandVerticalAlignment", text).status,
                  CreateStatus::InitializeFailed);
}

TEST_F(EditingTest, SizeStepsMultiplyAndDivideTheViewsScalings) {
    // The sizes are compared with those the view started with, so the test does not depend on the
    // engine's default scalings.
    const double symbol = Scaling(FSymbolScaling), label = Scaling(FLabelScaling);
    for (int i = 0; i < 3; ++i)
        Make(u"CVGCommandIncreaseSymbolSize")->Execute();
    // One step multiplies by 1.25, and three steps give 1.25 * 1.25 * 1.25 = 1.953125.
    EXPECT_DOUBLE_EQ(Scaling(FSymbolScaling), symbol * 1.953125);
    for (int i = 0; i < 3; ++i)
        Make(u"CVGCommandDecreaseSymbolSize")->Execute();
    // Three divisions may leave a rounding error, hence the tolerance.
    EXPECT_NEAR(Scaling(FSymbolScaling), symbol, 1e-12);
    Make(u"CVGCommandIncreaseTextSize")->Execute();
    // The text commands change the label scaling by the same step of 1.25, apart from the symbol
    // scaling.
    EXPECT_DOUBLE_EQ(Scaling(FLabelScaling), label * 1.25);
    Make(u"CVGCommandDecreaseTextSize")->Execute();
    EXPECT_DOUBLE_EQ(Scaling(FLabelScaling), label);
    EXPECT_EQ(Make(u"CVGCommandIncreaseTextSize")->GetToolTipText(), u"Increase Text Sizes");
}

TEST_F(EditingTest, SelectTreeSelectsTheSubtreesUnderTheSelectedNodes) {
    void* root = Node(10, 10);
    void* child = Node(30, 30);
    void* leaf = Node(50, 50);
    // The links form a chain from root over child to leaf, each running from its origin node to
    // its extremity node.
    FCreateLink(FOriginNode, root, FExtremityNode, child, 0);
    FCreateLink(FOriginNode, child, FExtremityNode, leaf, 0);
    Select({child});
    Make(u"CVGCommandSelectTree")->Execute();
    const OwnedList nodes(FGetSelectedObjects(view->space, F_NODE_TYPE));
    const std::vector<void*> selected = Elements(nodes.get());
    // Starting from child, the command follows links from origin to extremity: leaf is reached and
    // root, which lies upstream, is not.
    EXPECT_NE(std::find(selected.begin(), selected.end(), leaf), selected.end());
    EXPECT_EQ(std::find(selected.begin(), selected.end(), root), selected.end());
}

TEST_F(EditingTest, SelectionRequestsOnlyAskTheHost) {
    const auto in = Make(u"CVGCommandSelectInCorvane");
    const auto from = Make(u"CVGCommandSelectFromCorvane");
    // A view window is enough for the first; the second needs a selection in any view.
    EXPECT_TRUE(in->IsEnabled());
    EXPECT_FALSE(from->IsEnabled());
    void* node = Node(20, 20);
    const ShownView& other = OpenDocument(u"Plant", u"South");
    FSelectObject(node, view->space);
    // The context now names the southern view, which has no selection of its own. The command
    // stays enabled because the node is selected in the northern one.
    SetContext(u"CVG_ViewName", other.name);
    EXPECT_TRUE(from->IsEnabled());
    // Clearing drops whatever the steps before recorded, so the comparison sees just the two
    // requests, in the order they were executed.
    calls_.clear();
    in->Execute();
    from->Execute();
    EXPECT_EQ(calls_,
              (std::vector<std::u16string>{u"AskForSelectInCorvane", u"AskForSelectFromCorvane"}));
}

TEST_F(EditingTest, ModeCommandsSwitchTheInteractor) {
    struct Case {
        std::u16string_view className;
        int mode;
    } cases[] = {{u"CVGCommandSetDragAndDropMode", 1},
                 {u"CVGCommandSetEditAndMoveMode", 2},
                 {u"CVGCommandSetSelectMode", 0}};
    for (const Case& c : cases) {
        const auto command = Make(c.className);
        EXPECT_TRUE(command->IsEnabled());
        command->Execute();
        EXPECT_EQ(CurrentInteractorMode(), c.mode);
        // A mode command shows as checked while the current interactor mode is its own.
        EXPECT_TRUE(command->IsChecked());
        // Without parameters the command text is the bare class name, with no separator after it.
        EXPECT_EQ(command->GetCommandText(), c.className);
    }
    EXPECT_EQ(Make(u"CVGCommandSetEditAndMoveMode")->GetStatusText(), u"Sets edit and move mode");
}

TEST_F(EditingTest, DigitisingNeedsTheHostAndAKnownType) {
    const auto digit = Make(u"CVGCommandDigitNode", u"Pump");
    EXPECT_FALSE(digit->IsEnabled()); // the host has not allowed it
    digitEnabled = true;
    EXPECT_TRUE(digit->IsEnabled());
    // The host still allows digitising here, so the unknown net alone disables the command.
    SetContext(u"CVG_NetName", u"no such net");
    EXPECT_FALSE(digit->IsEnabled());

    // The command text gives back an equivalent command.
    EXPECT_EQ(digit->GetCommandText(), u"CVGCommandDigitNode#Pump");
    const CommandText text = SplitCommandText(digit->GetCommandText());
    // The text is split at the # into class name and parameters and made into a command again,
    // which must hold the same type. The temporary command lives until the end of the comparison,
    // so the type name can be read from it directly.
    EXPECT_EQ(static_cast<DigitCommand&>(*Make(text.className, text.parameters)).TypeName(),
              u"Pump");
    // The drawing command is the dialog's only.
    ClassRegistry registry;
    RegisterCommandClasses(registry);
    EXPECT_EQ(CreateCommand(registry, u"CVGCommandDigitDrawing", u"").status,
              CreateStatus::UnknownClass);

    // Without a model the type is unknown: the mode stays.
    digit->Execute();
    // The model hook of the fixture gives null, so Pump cannot be found and no digitising mode is
    // installed.
    EXPECT_EQ(CurrentInteractorMode(), kModeSelect);
    // The plain digit command needs no type.
    Make(u"CVGCommandDigit", u"Anything")->Execute();
    // The type is taken over unchecked, and the interactor mode is left as it was.
    EXPECT_EQ(CurrentDigitType(), u"Anything");
    EXPECT_EQ(CurrentInteractorMode(), kModeSelect);
}

TEST_F(EditingTest, TheDigitModeCommandRunsTheChosenKind) {
    schema::Model model;
    model.AddGraphicType(u"Pump", nullptr, u"", u"", u"CVGNode");
    // The group decides whether a type can be started on its own: Pump in CVGNode can, Valve in
    // CVGNodeOnLink cannot.
    model.AddGraphicType(u"Valve", nullptr, u"", u"", u"CVGNodeOnLink");
    // Empty stands for a cancelled dialog. The hook holds it by reference, so a later assignment
    // is the next answer of the dialog.
    std::optional<forms::DigitChoice> choice;
    bool madeByCorvane = true;
    EditingHooks hooks;
    hooks.isDigitEnabled = [this] { return digitEnabled; };
    hooks.isDigitMadeByCorvane = [&] { return madeByCorvane; };
    hooks.chooseDigitType = [&] {
        calls_.push_back(u"dialog");
        return choice;
    };
    hooks.model = [&] { return &model; };
    // The returned hooks are those of SetUp and may be dropped, because TearDown restores the set
    // saved before them.
    SetEditingHooks(std::move(hooks));
    const auto command = Make(u"CVGCommandSetDigitMode");
    EXPECT_FALSE(command->IsEnabled());
    digitEnabled = true;
    EXPECT_TRUE(command->IsEnabled());
    calls_.clear();

    command->Execute(); // cancelled
    madeByCorvane = false;
    command->Execute(); // the host digitises itself: no dialog
    // The single entry comes from the first, cancelled run. The second did not ask, and neither
    // changed the mode.
    EXPECT_EQ(calls_, std::vector<std::u16string>{u"dialog"});
    EXPECT_EQ(CurrentInteractorMode(), kModeSelect);

    madeByCorvane = true;
    choice = forms::DigitChoice{forms::kDigitNode, u"Valve", u"", u""};
    command->Execute(); // a node-on-link type cannot be started
    EXPECT_EQ(CurrentInteractorMode(), kModeSelect);
    EXPECT_FALSE(command->IsChecked());

    choice = forms::DigitChoice{forms::kDigitNode, u"Pump", u"", u""};
    command->Execute();
    // The kind of the choice becomes the interactor mode and its type name the current digit type,
    // which in turn makes the command show as checked.
    EXPECT_EQ(CurrentInteractorMode(), kDigitNode);
    EXPECT_EQ(CurrentDigitType(), u"Pump");
    EXPECT_TRUE(command->IsChecked());
}

// The engine's node tool draws a node on a click; with nobody to name it, it goes again.
TEST_F(EditingTest, ADigitisedNodeNobodyNamesIsDeletedAgain) {
    // Starting from the hooks of the fixture keeps its other answers in place while the digitising
    // one is replaced.
    CommandHooks hooks = Hooks();
    int digitised = 0;
    // Counts the call and still passes it on, so the real completion decides what becomes of the
    // node.
    hooks.documents.completeDigitising = [&](int mode, void* object) {
        ++digitised;
        CompleteDigitising(mode, object);
    };
    SetCommandHooks(std::move(hooks));
    // The event procedures carry the engine's events to the hooks, so they are registered, and the
    // tool installed, before the click is sent.
    RegisterSpaceEventProcedures(view->name);
    InstallInteractorMode(kDigitNode);
    int px = 0, py = 0;
    // The mouse calls take pixels, so the point (50, 50) of the space is converted first. Press
    // and release at the same pixel make a click.
    FConvertPointToPixel(view->space, 50, 50, &px, &py);
    FHostMouseButton(view->hwnd, F_HOST_BUTTON_LEFT, 1, px, py);
    FHostMouseButton(view->hwnd, F_HOST_BUTTON_LEFT, 0, px, py);
    // The clicks are handled as the host pumps its events, so the queue is emptied before the
    // result is checked.
    while (FHostPump() > 0) {
    }
    // One completed digitising together with an empty net shows that a node was drawn and removed,
    // which an empty net alone would not.
    EXPECT_EQ(digitised, 1);
    const OwnedList nodes(FGetObjectsInNetByType(view->net, F_NODE_TYPE));
    EXPECT_TRUE(Elements(nodes.get()).empty());
}

} // namespace
} // namespace vesk::objectmodel::commands
