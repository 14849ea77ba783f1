/*
 * Checks the commands that set or toggle the state of engine properties, from their text to their
 * effect and back to text. A command is initialised from fields separated by #, in which a
 * property is named alone or as "name,type", and then run against properties in the engine. The
 * tests read status and label display mode straight from the engine, so they do not rely on the
 * commands' own answers. Written text must use the cv keywords whichever spelling was read, and
 * its references must follow renames of types and properties.
 */
#include "property_state_commands.h"
#include "types_fixture.h"

#include "vesk/vesk.h"

namespace vesk::objectmodel {
namespace {

using cvo::F;

// Properties A, B and C on the Node type's group, a property A elsewhere too.
class PropertyCommands : public cvo::EngineTypesFixture {
  protected:
    void SetUp() override {
        EngineTypesFixture::SetUp();
        model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
        void* group = FCreateGroup(F_NODE_TYPE, FObjectName, F(u"Node"), 0);
        void* other = FCreateGroup(F_NODE_TYPE, FObjectName, F(u"Other"), 0);
        for (const char16_t* name : {u"A", u"B", u"C"})
            properties.push_back(FCreateProperty(group, F_TEXTUAL, 3, FObjectName, F(name), 0));
        // Has the same name as the first property but sits in another group, so a command for
        // "A,Node" that ignored the type would change it and be noticed.
        elsewhere = FCreateProperty(other, F_TEXTUAL, 3, FObjectName, F(u"A"), 0);
        // The second entry stands in for repainting and counts the calls. It captures the fixture,
        // so it must be taken out again before the fixture is destroyed.
        SetPropertyCommandLayers({nullptr, [this] { ++repaints; }});
    }
    void TearDown() override {
        SetPropertyCommandLayers({});
        EngineTypesFixture::TearDown();
    }
    static int Get(void* property, int code) {
        // Starts at zero, so no leftover value can be read if the engine writes nothing.
        FEventParameter value{};
        FGetPropertyAttribute(property, code, &value);
        return value.integer;
    }
    // Status and label display mode of A, B, C.
    std::vector<std::pair<int, int>> States() const {
        std::vector<std::pair<int, int>> out;
        for (void* p : properties)
            out.emplace_back(Get(p, 1046), Get(p, 1047));
        return out;
    }

    std::vector<void*> properties;
    void* elsewhere = nullptr;
    int repaints = 0;
};

// Each half first sets the label mode to 2037, so that a command which changes the mode can be
// told from one which leaves it alone.
TEST_F(PropertyCommands, SetStateWithAndWithoutLabelDisplay) {
    FSetPropertyAttribute(properties[0], 1047, 2037, 0);
    FDisableProperty(properties[0]);
    SetPropertyStateCommand command;
    ASSERT_TRUE(command.Initialize(u"A,Node#cvEnabled"));
    command.Execute();
    // The missing third field keeps its default: labels off.
    EXPECT_EQ(States()[0], std::make_pair(1, 0));
    // The default for the missing field is written out, so the text read back says explicitly what
    // the command does.
    EXPECT_EQ(command.GetCommandText(),
              u"CVGCommandSetPropertyState#A,Node#cvEnabled#cvDisplayDisabled");

    FSetPropertyAttribute(properties[0], 1047, 2037, 0);
    ASSERT_TRUE(command.Initialize(u"A,Node#F_DISABLED#whatever"));
    command.Execute();
    // "whatever" is no known display keyword, so only the status changes and the mode stays 2037.
    // In the text the third field is then empty, and F_DISABLED comes back as cvDisabled.
    EXPECT_EQ(States()[0], std::make_pair(0, 2037));
    EXPECT_EQ(command.GetCommandText(), u"CVGCommandSetPropertyState#A,Node#cvDisabled#");
    EXPECT_EQ(Get(elsewhere, 1046), 1);
}

// A and B form the first list and C the second. The first run brings A and B to {1, 2037} and C to
// {0, 0}; the second run switches A and B off again.
TEST_F(PropertyCommands, ToggleTurnsOnThenOff) {
    for (void* p : properties)
        FSetPropertyAttribute(p, 1047, 0, 0);
    FDisableProperty(properties[0]);
    FDisableProperty(properties[1]);
    TogglePropertyStateCommand toggle;
    ASSERT_TRUE(toggle.Initialize(
        u"A,Node#B,Node#cvEnabled#cvDisplayPropertyValue#C,Node#cvEnabled#cvDisplayDisabled"));
    EXPECT_FALSE(toggle.IsChecked());
    toggle.Execute();
    // The second list goes off even though its keyword says enabled.
    EXPECT_EQ(States(), (std::vector<std::pair<int, int>>{{1, 2037}, {1, 2037}, {0, 0}}));
    EXPECT_TRUE(toggle.IsChecked());
    // Menus and toolbars ask through the command base.
    Command& asked = toggle;
    EXPECT_TRUE(asked.IsChecked());
    EXPECT_TRUE(asked.IsCheckedEvent(0, u"", u"", u""));
    FEnableProperty(properties[2]);
    // C is switched on by hand with a mode that the command never mentions, and must come out of
    // the second run with just these values.
    FSetPropertyAttribute(properties[2], 1047, 2038, 0);
    toggle.Execute();
    EXPECT_EQ(States(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {1, 2038}}));
    // Two runs on three properties give two repaints: one for each run, not one for each property.
    EXPECT_EQ(repaints, 2);
}

// A text needs both a state and a display keyword after its references, so "A#B" and "A#cvEnabled"
// are refused. An empty text is accepted, and so is one with keywords but no references; that
// command has nothing to be checked for.
TEST_F(PropertyCommands, ToggleTextsThatDoNotParse) {
    TogglePropertyStateCommand toggle;
    EXPECT_TRUE(toggle.Initialize(u""));
    EXPECT_FALSE(toggle.Initialize(u"A#B"));
    EXPECT_FALSE(toggle.Initialize(u"A#cvEnabled"));
    ASSERT_TRUE(toggle.Initialize(u"cvEnabled#cvDisplayFilterName"));
    EXPECT_TRUE(toggle.First().references.empty());
    EXPECT_FALSE(toggle.IsChecked());
}

TEST_F(PropertyCommands, ToggleTextReadsBackWithItsContinuation) {
    TogglePropertyStateCommand toggle;
    ASSERT_TRUE(toggle.Initialize(u"A#B,Node#cvEnabled#F_PROPERTY_VALUE#C#F_DISABLED#F_DISABLED"));
    const std::u16string text = toggle.GetCommandText();
    // The second list goes on a line of its own after a backslash, and the engine's F_ spellings
    // are replaced by the cv keywords.
    EXPECT_EQ(text, u"CVGCommandTogglePropertyState#A#B,Node#cvEnabled#cvDisplayPropertyValue#\\ \n"
                    u"         C#cvDisabled#cvDisplayDisabled");
    TogglePropertyStateCommand back;
    // Initialize expects the fields without the command's name, so everything up to the first # is
    // cut off. The second list must then be plain "C", without the backslash, line end or blanks
    // of the continuation.
    ASSERT_TRUE(back.Initialize(text.substr(text.find(u'#') + 1)));
    EXPECT_EQ(back.Second().references, std::vector<std::u16string>{u"C"});
    EXPECT_EQ(back.GetCommandText(), text);
}

TEST_F(PropertyCommands, RenamesFollowTypesAndProperties) {
    TogglePropertyStateCommand toggle;
    ASSERT_TRUE(toggle.Initialize(u"A#A,Node#B,Other#cvEnabled#cvDisplayPropertyValue"));
    toggle.OnTypeRenamed(0, u"Node", u"Junction");
    // Comes after the type's rename and names the new type, so "A,Node" is matched only because it
    // already reads "A,Junction". The bare "A" follows too, while "B,Other" stays.
    toggle.OnPropertyRenamed(u"Junction", u"A", u"Z");
    EXPECT_EQ(toggle.First().references,
              (std::vector<std::u16string>{u"Z", u"Z,Junction", u"B,Other"}));
    SetPropertyStateCommand set;
    set.Initialize(u"a,Node#cvEnabled#cvDisplayFilterName");
    // Renaming A on the type Other must not touch a reference to Node. The later rename on
    // Junction does, although the reference is written with a small a: names are compared without
    // regard to case.
    set.OnPropertyRenamed(u"Other", u"A", u"Z");
    set.OnTypeRenamed(1, u"Node", u"Junction");
    set.OnPropertyRenamed(u"Junction", u"A", u"Z");
    EXPECT_EQ(set.GetCommandText(),
              u"CVGCommandSetPropertyState#Z,Junction#cvEnabled#cvDisplayFilterName");
}

} // namespace
} // namespace vesk::objectmodel
