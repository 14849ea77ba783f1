/*
 * Runs the effect setters and getters and the binding of properties against an open engine. The
 * fixture gives a Valve type its own engine group with one property, and the tests then write and
 * read through an EffectPlace that names the group, that property or the engine's defaults. An
 * empty message stands for success; otherwise the call returns the text of its refusal. The last
 * test compares the properties of a whole model with those the engine knows.
 */
#include "../session/trace_recorder.h"
#include "objectmodel/schema/engine_effects.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/names.h"
#include "objectmodel/schema/property_bindings.h"

#include "open_engine.h"

namespace vesk::schema {
namespace {

using objectmodel::testing::TraceLine;
using objectmodel::testing::TraceRecorder;

// The members are filled in the order type, group, property, because each step needs the handle
// that the step before it gave.
class EngineEffects : public testing::OpenEngineTest {
  protected:
    void SetUp() override {
        OpenEngineTest::SetUp();
        // A failed ASSERT in the base class leaves only the base function, so the failure has to
        // be asked for here before the engine is used.
        if (HasFatalFailure()) return;
        valve = model.AddGraphicType(u"Valve", nullptr, u"", u"", u"CVGNode");
        ASSERT_TRUE(CreateGroup(*valve));
        group = FindGroup(*valve, false);
        pressure = FCreateProperty(group, F_TEXTUAL, 3, FObjectName, u"Pressure", 0);
        ASSERT_NE(pressure, nullptr);
    }
    Model model;
    GraphicType* valve = nullptr;
    void* group = nullptr;
    void* pressure = nullptr;
};

TEST_F(EngineEffects, ValuesAreConvertedCheckedAndWritten) {
    const EffectPlace place{EffectTarget::Group, group};
    struct Case {
        int code;
        com::Variant value;
        std::u16string_view message;
    };
    // The rows run in order on one and the same group. What is read back below is therefore the
    // last accepted write for each code: 23 for 1015 and 2.5 for 1002.
    const Case cases[] = {
        {1015, com::Variant(21), kInvalidValue},
        {1015, com::Variant(u"23"), u""}, // a text that reads as a number converts
        {1002, com::Variant(-0.5), kInvalidValue},
        {1002, com::Variant(u"wide"), kTypeAndValueIncompatible},
        {1019, com::Variant(1), kInvalidValue},
        {1021, com::Variant(u"pump\"x"), kInvalidValue},
        {1126, com::Variant(u"ab"), kInvalidValue},
        {9999, com::Variant(1), kEffectNotImplemented},
        {1002, com::Variant(2.5), u""},
        {1185, com::Variant(u"Gate valves"), u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SetEngineEffect(place, c.code, c.value), c.message) << c.code;

    com::Variant value;
    EXPECT_EQ(GetEngineEffect(place, 1015, value), u"");
    // Written as the text 23, the value comes back as a number, so the conversion happens on the
    // way in.
    EXPECT_EQ(value, com::Variant(23));
    EXPECT_EQ(GetEngineEffect(place, 1002, value), u"");
    EXPECT_EQ(value, com::Variant(2.5));
    EXPECT_EQ(GetEngineEffect(place, 1185, value), u"");
    EXPECT_EQ(value, com::Variant(u"Gate valves"));
    // A setting never made reads as unset, and the variant keeps what it held.
    EXPECT_EQ(GetEngineEffect(place, 1000, value), kEffectNotSet);
    EXPECT_EQ(value, com::Variant(u"Gate valves"));
}

TEST_F(EngineEffects, SeparatorIsOneCharacter) {
    const EffectPlace defaults{EffectTarget::Defaults};
    com::Variant value;
    EXPECT_EQ(SetEngineEffect(defaults, 1126, com::Variant(u"|")), u"");
    EXPECT_EQ(GetEngineEffect(defaults, 1126, value), u"");
    EXPECT_EQ(value, com::Variant(u"|"));
    // The empty text is accepted (as character 0, which the engine may refuse as a default).
    EXPECT_EQ(SetEngineEffect(defaults, 1126, com::Variant(u"")), u"");
}

TEST_F(EngineEffects, PropertyLabelPositionIsReadInItsOwnMode) {
    const EffectPlace place{EffectTarget::Property, pressure};
    com::Variant value;
    EXPECT_EQ(SetEngineEffect(place, kPropertyLabelAbsolutePosition, com::Variant(12.0)), u"");
    // The two positions exclude each other: after the absolute 12.0 is written, the relative one
    // reads as unset, and writing the relative 0.5 below reverses this.
    EXPECT_EQ(GetEngineEffect(place, kPropertyLabelRelativePosition, value), kEffectNotSet);
    EXPECT_EQ(GetEngineEffect(place, kPropertyLabelAbsolutePosition, value), u"");
    EXPECT_EQ(value, com::Variant(12.0));

    EXPECT_EQ(SetEngineEffect(place, kPropertyLabelRelativePosition, com::Variant(1.5)),
              kInvalidValue);
    EXPECT_EQ(SetEngineEffect(place, kPropertyLabelRelativePosition, com::Variant(0.5)), u"");
    EXPECT_EQ(GetEngineEffect(place, kPropertyLabelAbsolutePosition, value), kEffectNotSet);
    EXPECT_EQ(GetEngineEffect(place, kPropertyLabelRelativePosition, value), u"");
    EXPECT_EQ(value, com::Variant(0.5));
}

TEST_F(EngineEffects, PropertyEntriesAreCheckedAgainstTheEngine) {
    // Label belongs to the engine's default node group and not to Valve's own. Valve may still use
    // it because it is a node type, while Pipe is a link and may not.
    ASSERT_NE(FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"Label", 0), nullptr);
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#Value#1"));
    const Attribute* attribute = valve->FindAttribute(u"Value", false);
    GraphicType* pipe = model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
    ASSERT_TRUE(pipe->AddAttribute(u"CVGAttributeConstant#Value#1"));
    // All four share one attribute, so only the names can decide. The engine's property is
    // Pressure, which makes pressure with a small p a different, unknown name.
    for (const char16_t* name : {u"Pressure", u"Label", u"pressure", u"Missing"})
        ASSERT_TRUE(valve->AddProperty(name, attribute));
    // The default node group's properties are no link's.
    ASSERT_TRUE(pipe->AddProperty(u"Label", pipe->FindAttribute(u"Value", false)));

    EXPECT_EQ(FindGroupProperty(*valve, u"Pressure"), pressure);
    // Created after the preparing steps, so the expected lines are those of the binding.
    TraceRecorder traces;
    // Refused properties are returned as Type::Property and also taken off their type. Pipe has no
    // group, which adds a line of its own before its refusal in the trace.
    EXPECT_EQ(BindPropertiesToEngine(model),
              (std::vector<std::u16string>{u"Valve::pressure", u"Valve::Missing", u"Pipe::Label"}));
    ASSERT_EQ(valve->Properties().size(), 2u);
    EXPECT_EQ(valve->Properties()[0].name, u"Pressure");
    EXPECT_EQ(valve->Properties()[1].name, u"Label");
    EXPECT_TRUE(pipe->Properties().empty());
    EXPECT_EQ(traces.Lines(), (std::vector<TraceLine>{
                                  {0, u"Invalid property definition"},
                                  {0, u"Invalid property definition"},
                                  {0, u"Graphic group Pipe not found in context file"},
                                  {0, u"Invalid property definition"},
                              }));
}

} // namespace
} // namespace vesk::schema
