// Flag and pattern models reached through graphic types, filter entries and properties: the
// members take model objects, act on the model of the same name and hand model objects out.
#include "types_fixture.h"

#include "cvo/errors.h"
#include "cvo/models.h"
#include "effects/models.h"
#include "group_models.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <functional>

namespace vesk::cvo {
namespace {

// Node and Pipe have an engine group of the same name, one for nodes and one for links, while
// Loose exists only in the model. The tests use that difference to tell results for a type without
// a group from those for a bad argument.
class ModelMembers : public EngineTypesFixture {
  protected:
    void SetUp() override {
        EngineTypesFixture::SetUp();
        // The layers installed by the base fixture are read and put back with just two factories
        // replaced, so the other entries stay in force. The factories are in place before a test
        // asks a type for its models, as that is when model objects are handed out.
        TypesLayers layers = GetTypesLayers();
        layers.flagModelObject = NewFlagModelObject;
        layers.patternModelObject = NewPatternModelObject;
        SetTypesLayers(std::move(layers));
        node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
        model.AddGraphicType(u"Loose", nullptr, u"", u"", u"CVGNode");
        model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
        ASSERT_NE(FCreateGroup(F_NODE_TYPE, FObjectName, F(u"Node"), 0), nullptr);
        ASSERT_NE(FCreateGroup(F_LINK_TYPE, FObjectName, F(u"Pipe"), 0), nullptr);
        type = NewGraphicTypeObject(u"Node");
        pipes = NewGraphicTypeObject(u"Pipe");
        loose = NewGraphicTypeObject(u"Loose");
    }
    static com::Ptr<ICvFlagModel> Flag(const char16_t* name) {
        return NewFlagModelObject(FCreateFlagModel(FObjectName, F(name), 0));
    }
    static com::Ptr<ICvPatternModel> Pattern(const char16_t* name) {
        return NewPatternModelObject(
            FCreatePatternModel(FSymbol, F(u"NULL"), FObjectName, F(name), 0));
    }
    // A model object whose engine model was deleted: it names no model any more.
    template <typename M> static com::Ptr<M> Gone(com::Ptr<M> m) {
        // The object outlives its engine model so that it can still be passed as an argument.
        // EXPECT stands here because ASSERT returns without a value and cannot be used in a
        // function that has a result.
        EXPECT_EQ(m->Delete(), com::S_OK);
        return m;
    }
    // Asks the type again on each call, so a test sees the models attached at that moment and can
    // compare before and after a change.
    std::vector<std::string> FlagNames(ICvGraphicType& t) {
        ICvFlagModels* raw = nullptr;
        EXPECT_EQ(t.GetFlagModels(&raw), com::S_OK);
        return NamesOf(raw);
    }
    std::vector<std::string> PatternNames(ICvGraphicType& t) {
        ICvPatternModels* raw = nullptr;
        EXPECT_EQ(t.GetPatternModels(&raw), com::S_OK);
        return NamesOf(raw);
    }

    schema::GraphicType* node = nullptr;
    com::Ptr<ICvGraphicType> type;
    com::Ptr<ICvGraphicType> pipes;
    com::Ptr<ICvGraphicType> loose;
};

using Names = std::vector<std::string>;

// Flag models add up on a group, one entry for each name. The second AddFlagModel for Valves has
// another pole mode and still succeeds, but the list ends with two names, not three.
TEST_F(ModelMembers, FlagModelsAttachOnceByNameAndComeBackAsObjects) {
    auto valves = Flag(u"Valves");
    auto gauges = Flag(u"Gauges");
    // Null is accepted and changes nothing, for adding here and for removing below. A filter
    // entry's AddPatternModel refuses null instead.
    EXPECT_EQ(type->AddFlagModel(nullptr, kStandardPoles), com::S_OK);
    EXPECT_EQ(type->AddFlagModel(valves.Get(), kStandardPoles), com::S_OK);
    EXPECT_EQ(type->AddFlagModel(valves.Get(), kShortestPoles), com::S_OK);
    EXPECT_EQ(type->AddFlagModel(gauges.Get(), kShortestPoles), com::S_OK);
    // Sorted before comparing, so the test does not depend on the order in which the group lists
    // its models.
    Names names = FlagNames(*type);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"Gauges", "Valves"}));

    ICvFlagModel* found = nullptr;
    ASSERT_EQ(type->GetFlagModel(u"Valves", &found), com::S_OK);
    ASSERT_NE(found, nullptr);
    std::u16string name;
    // Adopt takes over the reference that GetFlagModel handed out, and the temporary gives it back
    // at the end of the statement. The name is already copied into the local string by then.
    com::Ptr<ICvFlagModel>::Adopt(found)->GetName(&name);
    EXPECT_EQ(name, u"Valves");
    // Names compare exactly.
    ASSERT_EQ(type->GetFlagModel(u"valves", &found), com::S_OK);
    // The variable still held the address from the lookup before, so null here shows that a miss
    // overwrites the out value.
    EXPECT_EQ(found, nullptr);

    EXPECT_EQ(type->RemoveFlagModel(nullptr), com::S_OK);
    EXPECT_EQ(type->RemoveFlagModel(valves.Get()), com::S_OK);
    EXPECT_EQ(FlagNames(*type), Names{"Gauges"});
}

// Runs calls that must not change anything against one shared state: Valves on Node, First on
// Pipe. An unknown flag model gives 1263, an unknown pattern model 1222, a bad pole mode or a
// pattern model on a node type 1225, and adding to a type without a group 1267. Removing from a
// type without a group succeeds, as there is nothing to take away.
TEST_F(ModelMembers, RefusedModelChangesLeaveTheGroupAsItWas) {
    auto valves = Flag(u"Valves");
    auto first = Pattern(u"First");
    ASSERT_EQ(type->AddFlagModel(valves.Get(), kStandardPoles), com::S_OK);
    ASSERT_EQ(pipes->AddPatternModel(first.Get()), com::S_OK);
    // Made before the others go: a new model may take a deleted one's place.
    auto other = Flag(u"Other");
    auto goneFlag = Gone(Flag(u"Gauges"));
    auto gonePattern = Gone(Pattern(u"Second"));
    const struct {
        const char* what;
        // The lambdas capture by reference and run only in the loop below, so the model objects
        // they use must live as long as the table.
        std::function<com::HResult()> call;
        com::HResult expected;
    } cases[] = {
        {"unknown flag model", [&] { return type->AddFlagModel(goneFlag.Get(), kStandardPoles); },
         MessageResult(1263)},
        {"unknown flag model removed", [&] { return type->RemoveFlagModel(goneFlag.Get()); },
         MessageResult(1263)},
        {"pole mode", [&] { return type->AddFlagModel(other.Get(), 7); }, MessageResult(1225)},
        {"unknown pattern model", [&] { return pipes->AddPatternModel(gonePattern.Get()); },
         MessageResult(1222)},
        {"unknown pattern removed", [&] { return pipes->RemovePatternModel(gonePattern.Get()); },
         MessageResult(1222)},
        {"pattern model on nodes", [&] { return type->AddPatternModel(first.Get()); },
         MessageResult(1225)},
        {"no group, flag", [&] { return loose->AddFlagModel(other.Get(), kStandardPoles); },
         MessageResult(1267)},
        {"no group, pattern", [&] { return loose->AddPatternModel(first.Get()); },
         MessageResult(1267)},
        {"no group, flag removed", [&] { return loose->RemoveFlagModel(other.Get()); }, com::S_OK},
        {"no group, pattern removed", [&] { return loose->RemovePatternModel(first.Get()); },
         com::S_OK},
    };
    // The state is compared after every case, not once at the end, so a call that changes it is
    // named by its own text. The check on the node type's pattern models is there for the case
    // that offers it one.
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), c.expected) << c.what;
        EXPECT_EQ(FlagNames(*type), Names{"Valves"}) << c.what;
        EXPECT_EQ(PatternNames(*pipes), Names{"First"}) << c.what;
        EXPECT_TRUE(PatternNames(*type).empty()) << c.what;
    }
    // Reading from a type without a group is no error: the lists come back empty and a lookup by
    // name gives null.
    EXPECT_TRUE(FlagNames(*loose).empty());
    EXPECT_TRUE(PatternNames(*loose).empty());
    ICvFlagModel* flag = nullptr;
    EXPECT_EQ(loose->GetFlagModel(u"Valves", &flag), com::S_OK);
    EXPECT_EQ(flag, nullptr);
}

// Unlike flag models, pattern models replace each other on a group: after First and then Second,
// the list holds Second alone and a lookup of First gives null.
TEST_F(ModelMembers, AGroupHasOnePatternModelWhicheverIsRemoved) {
    auto first = Pattern(u"First");
    auto second = Pattern(u"Second");
    ASSERT_EQ(pipes->AddPatternModel(first.Get()), com::S_OK);
    ASSERT_EQ(pipes->AddPatternModel(second.Get()), com::S_OK);
    EXPECT_EQ(PatternNames(*pipes), Names{"Second"});

    ICvPatternModel* found = nullptr;
    ASSERT_EQ(pipes->GetPatternModel(u"First", &found), com::S_OK);
    EXPECT_EQ(found, nullptr);
    ASSERT_EQ(pipes->GetPatternModel(u"Second", &found), com::S_OK);
    ASSERT_NE(found, nullptr);
    // Nothing more is read from the object; adopting it into a temporary only gives its reference
    // back.
    com::Ptr<ICvPatternModel>::Adopt(found);

    // Any known model takes the group's one away.
    ASSERT_EQ(pipes->RemovePatternModel(first.Get()), com::S_OK);
    EXPECT_TRUE(PatternNames(*pipes).empty());
}

// A filter entry keeps several pattern models in the order they were added, where a group keeps
// one. Removal takes out the named model alone: a, b, c without b leaves a, c.
TEST_F(ModelMembers, FilterEntryPatternModelsByObject) {
    ICvProperty* raw = nullptr;
    ASSERT_EQ(pipes->CreateProperty(u"State", F_DISCRETE, 1, 0, &raw), com::S_OK);
    // AddFilter and DeleteFilter belong to the discrete interface, so the new property is asked
    // for it before any entry can be made.
    auto state = com::Ptr<ICvProperty>::Adopt(raw).As<ICvDiscreteProperty>();
    ICvDiscreteFilter* rawFilter = nullptr;
    ASSERT_EQ(state->AddFilter(1, u"Open", com::Variant(1), &rawFilter), com::S_OK);
    auto filter = com::Ptr<ICvDiscreteFilter>::Adopt(rawFilter);
    auto models = [&] {
        ICvPatternModels* list = nullptr;
        EXPECT_EQ(filter->GetPatternModels(&list), com::S_OK);
        return NamesOf(list);
    };
    // Each model object is a temporary that is gone after its statement. The names listed
    // afterwards show that the entry does not depend on the object it was given.
    for (const char16_t* name : {u"a", u"b", u"c"})
        ASSERT_EQ(filter->AddPatternModel(Pattern(name).Get()), com::S_OK);
    EXPECT_EQ(models(), (Names{"a", "b", "c"}));

    // A new object is made around the engine's model b, since the one that added it no longer
    // exists. Removal therefore has to go by the model and not by the identity of the object.
    auto b = NewPatternModelObject(FGetObjectByName(2007, F(u"b")));
    ASSERT_EQ(filter->RemovePatternModel(b.Get()), com::S_OK);
    EXPECT_EQ(models(), (Names{"a", "c"}));

    auto gone = Gone(Pattern(u"d"));
    EXPECT_EQ(filter->AddPatternModel(nullptr), MessageResult(1222));
    EXPECT_EQ(filter->AddPatternModel(gone.Get()), MessageResult(1222));
    EXPECT_EQ(filter->RemovePatternModel(gone.Get()), MessageResult(1222));
    EXPECT_EQ(models(), (Names{"a", "c"}));

    ASSERT_EQ(filter->RemovePatternModels(), com::S_OK);
    EXPECT_TRUE(models().empty());

    // An entry deleted since: nothing is read or written, a missing model is refused first.
    ASSERT_EQ(state->DeleteFilter(1), com::S_OK);
    // The filter object is still held although its entry is gone, so calls on it must answer 1235.
    // With b, a known model, the check of the model passes and the missing entry is reported; with
    // null the model check answers first, with 1222.
    ICvPatternModels* list = nullptr;
    EXPECT_EQ(filter->GetPatternModels(&list), MessageResult(1235));
    EXPECT_EQ(filter->AddPatternModel(b.Get()), MessageResult(1235));
    EXPECT_EQ(filter->RemovePatternModels(), MessageResult(1235));
    EXPECT_EQ(filter->RemovePatternModel(nullptr), MessageResult(1222));
}

// The display flag model is set by object and cleared by null. Each clearing step comes after
// Valves was set, so that a call without effect would still show "Valves".
TEST_F(ModelMembers, APropertysDisplayFlagModel) {
    auto valves = Flag(u"Valves");
    ICvProperty* raw = nullptr;
    ASSERT_EQ(type->CreateProperty(u"State", F_DISCRETE, 1, 0, &raw), com::S_OK);
    auto state = com::Ptr<ICvProperty>::Adopt(raw);
    auto shown = [&]() -> std::string {
        // Without a model the out value stays as it was.
        auto* untouched = reinterpret_cast<ICvFlagModel*>(&raw);
        // The marker is the address of a local variable, which no returned object can have. It is
        // only compared, never called through.
        ICvFlagModel* out = untouched;
        EXPECT_EQ(state->GetDisplayFlagModel(&out), com::S_OK);
        // This has to come before Adopt, which would otherwise treat the marker as an object and
        // release it.
        if (out == untouched) return "(none)";
        std::u16string name;
        com::Ptr<ICvFlagModel>::Adopt(out)->GetName(&name);
        return A(name);
    };
    EXPECT_EQ(shown(), "(none)");
    ASSERT_EQ(state->PutRefDisplayFlagModel(valves.Get()), com::S_OK);
    EXPECT_EQ(shown(), "Valves");
    ASSERT_EQ(state->PutRefDisplayFlagModel(nullptr), com::S_OK);
    EXPECT_EQ(shown(), "(none)");
    ASSERT_EQ(state->PutRefDisplayFlagModel(valves.Get()), com::S_OK);
    // An object whose model was deleted counts as no model here: the call succeeds and takes
    // Valves away, where AddFlagModel on a type would answer 1263.
    ASSERT_EQ(state->PutRefDisplayFlagModel(Gone(Flag(u"Gauges")).Get()), com::S_OK);
    EXPECT_EQ(shown(), "(none)");

    // The property object outlives its property. Both the getter and the setter must then answer
    // 1235, even with a model that is known.
    ASSERT_EQ(state->Delete(), com::S_OK);
    ICvFlagModel* out = nullptr;
    EXPECT_EQ(state->GetDisplayFlagModel(&out), MessageResult(1235));
    EXPECT_EQ(state->PutRefDisplayFlagModel(valves.Get()), MessageResult(1235));
}

} // namespace
} // namespace vesk::cvo
