/*
 * Tests filters, effects and pattern models with the real engine behind the type objects. A
 * graphic type works on the engine group that bears its name, or on its parent's when it has none;
 * properties are created on the type, and filter entries on the properties. Values are set through
 * one object and often read back through another or from the engine, to show that they share
 * state. Entries are addressed by number, and numbers shift when an entry is deleted, so objects
 * that outlive their entry are tested too.
 */
#include "types_fixture.h"

#include "cvo/errors.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

// Node and Pipe have engine groups, Valve has none. The type member is the object for Node, which
// most tests start from.
class Filters : public EngineTypesFixture {
  protected:
    void SetUp() override {
        EngineTypesFixture::SetUp();
        node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
        valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
        pipe = model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
        // Group names must equal the type names, since that is how the two are matched. Node and
        // link types need different kinds of group.
        ASSERT_NE(FCreateGroup(F_NODE_TYPE, FObjectName, F(u"Node"), 0), nullptr);
        ASSERT_NE(FCreateGroup(F_LINK_TYPE, FObjectName, F(u"Pipe"), 0), nullptr);
        type = NewGraphicTypeObject(u"Node");
    }
    // Creates a property on Node and returns it as the interface the caller asks for, which must
    // suit the kind: F_DISCRETE goes with ICvDiscreteProperty, F_BOUNDED with ICvBoundedProperty.
    // It uses EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns
    // a value.
    template <typename I>
    com::Ptr<I> Create(std::u16string_view name, std::int32_t kind, std::int32_t valueType) {
        ICvProperty* raw = nullptr;
        EXPECT_EQ(type->CreateProperty(name, kind, valueType, 0, &raw), com::S_OK);
        return com::Ptr<ICvProperty>::Adopt(raw).template As<I>();
    }

    schema::GraphicType* node = nullptr;
    schema::GraphicType* valve = nullptr;
    schema::GraphicType* pipe = nullptr;
    com::Ptr<ICvGraphicType> type;
};

TEST_F(Filters, DiscreteEntriesConvertTheirValueToThePropertysType) {
    // Value type 1 holds integers, so the text 1 given below is stored as the integer 1.
    auto state = Create<ICvDiscreteProperty>(u"State", F_DISCRETE, 1);
    ICvDiscreteFilter* raw = nullptr;
    ASSERT_EQ(state->AddFilter(1, u"Open", com::Variant(u"1"), &raw), com::S_OK);
    auto open = com::Ptr<ICvDiscreteFilter>::Adopt(raw);
    ASSERT_EQ(state->AddFilter(2, u"Shut-off", com::Variant(0), &raw), com::S_OK);
    // Takes over the returned reference and drops it at once. The entry itself stays in the
    // property, as the list of numbers below shows.
    com::Ptr<ICvDiscreteFilter>::Adopt(raw);
    // Text that is no integer and a name with a quotation mark are refused with different codes.
    // Neither attempt uses up number 3.
    EXPECT_EQ(state->AddFilter(3, u"Odd", com::Variant(u"abc"), &raw), MessageResult(1247));
    EXPECT_EQ(state->AddFilter(3, u"a\"b", com::Variant(2), &raw), MessageResult(1321));
    // The engine refuses a second entry of one value: no object names an entry it has not.
    EXPECT_EQ(state->AddFilter(3, u"Again", com::Variant(0), &raw), MessageResult(1225));

    ICvDiscreteFilters* list = nullptr;
    ASSERT_EQ(state->GetFilters(&list), com::S_OK);
    const auto numbers = Items(list, [](ICvDiscreteFilter& f) {
        std::int32_t n = 0;
        f.GetNumber(&n);
        return n;
    });
    // Three failed calls asked for number 3, and none of them left an entry behind.
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2}));

    com::Variant value;
    ASSERT_EQ(open->GetEffect(1060, &value), com::S_OK);
    // Effect 1060 is the entry's value. It comes back as an integer although it was given as text,
    // and setting it converts in the same way.
    EXPECT_EQ(value, com::Variant(1));
    ASSERT_EQ(open->SetEffect(1060, com::Variant(u"5")), com::S_OK);
    open->GetEffect(1060, &value);
    EXPECT_EQ(value, com::Variant(5));
    // A text that cannot be converted gives 1224 here, not the 1247 that AddFilter returns for the
    // same mistake.
    EXPECT_EQ(open->SetEffect(1060, com::Variant(u"five")), MessageResult(1224));
    std::u16string name;
    open->GetName(&name);
    EXPECT_EQ(name, u"Open");
    EXPECT_EQ(open->PutName(u"a\"b"), MessageResult(1321));
    // A hyphen is allowed in an entry's name, whereas type names refuse it.
    ASSERT_EQ(open->PutName(u"Fully-open"), com::S_OK);
}

TEST_F(Filters, BoundedEntriesCheckEachBound) {
    // Value type 3 holds text, so the bounds are strings and the rule on quotation marks applies
    // to them.
    auto flow = Create<ICvBoundedProperty>(u"Flow", F_BOUNDED, 3);
    ICvBoundedFilter* raw = nullptr;
    EXPECT_EQ(flow->AddFilter(1, u"Low", com::Variant(u"a\""), com::Variant(u"b"), &raw),
              MessageResult(1245));
    // Each bound has its own code, 1245 for the first and 1246 for the second, so a host can tell
    // which one to correct.
    EXPECT_EQ(flow->AddFilter(1, u"Low", com::Variant(u"a"), com::Variant(u"\"b"), &raw),
              MessageResult(1246));
    // Starts at -1 so that the 0 below must come from the call. Neither refused entry may have
    // been added.
    std::int32_t count = -1;
    flow->GetFilterCount(&count);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(flow->AddFilter(1, u"Low", com::Variant(u"a"), com::Variant(u"m"), &raw), com::S_OK);
    auto low = com::Ptr<ICvBoundedFilter>::Adopt(raw);
    // Changing a bound later is checked as well, but with the general code 1247.
    EXPECT_EQ(low->SetEffect(1061, com::Variant(u"x\"")), MessageResult(1247));
    com::Variant bound;
    ASSERT_EQ(low->GetEffect(1062, &bound), com::S_OK);
    EXPECT_EQ(bound, com::Variant(u"m"));
}

TEST_F(Filters, EntryEffectsAndSubSymbolEffects) {
    auto state = Create<ICvDiscreteProperty>(u"State", F_DISCRETE, 1);
    ICvDiscreteFilter* raw = nullptr;
    ASSERT_EQ(state->AddFilter(1, u"Open", com::Variant(1), &raw), com::S_OK);
    auto open = com::Ptr<ICvDiscreteFilter>::Adopt(raw);
    ASSERT_EQ(open->SetEffect(1000, com::Variant(4)), com::S_OK);
    // The refusal comes as an exception with a text. The old state must remain, so effect 1001 is
    // still reported as not set below.
    EXPECT_EQ(open->SetEffect(1001, com::Variant(6)), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Invalid value");
    // This effect is accepted, yet it does not appear in the list of effects at the end of the
    // test.
    ASSERT_EQ(open->SetEffect(1165, com::Variant(0)), com::S_OK);
    com::Variant value;
    ASSERT_EQ(open->GetEffect(1000, &value), com::S_OK);
    EXPECT_EQ(value, com::Variant(4));
    std::int16_t set = 0;
    open->IsEffectSet(1001, &set);
    EXPECT_EQ(set, 0);
    ASSERT_EQ(open->SetSubSymbolEffect(u"Core", 1006, com::Variant(3)), com::S_OK);
    open->IsSubSymbolEffectSet(u"Core", 1006, &set);
    EXPECT_EQ(set, -1);
    // The call succeeds but must not remove the effect set for Core, which the next check
    // confirms.
    EXPECT_EQ(open->RemoveSubSymbolEffect(u"", 1006), com::S_OK);
    open->IsSubSymbolEffectSet(u"Core", 1006, &set);
    EXPECT_EQ(set, -1);

    ICvFilterEffects* effects = nullptr;
    ASSERT_EQ(open->GetFilterEffects(&effects), com::S_OK);
    auto seen = Items(effects, [](ICvFilterEffect& e) {
        std::int32_t code = 0;
        std::u16string sub;
        e.GetEffectType(&code);
        e.GetSubSymbolName(&sub);
        return std::make_pair(code, A(sub));
    });
    // Sorted by code and then by name, so the comparison does not depend on the order in which the
    // effects are listed.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::int32_t, std::string>>{{1000, ""}, {1006, "Core"}}));
}

TEST_F(Filters, AChildWithoutItsOwnGroupChangesItsParentsUntilItHasOne) {
    auto child = NewGraphicTypeObject(u"Valve");
    std::int16_t own = 0;
    child->GetIsGraphicGroup(&own);
    EXPECT_EQ(own, 0);
    // Valve has no group yet, so the effect lands in Node's group and is read back from there as
    // 5.
    ASSERT_EQ(child->SetEffect(1000, com::Variant(5)), com::S_OK);
    com::Variant value;
    ASSERT_EQ(type->GetEffect(1000, &value), com::S_OK);
    EXPECT_EQ(value, com::Variant(5));
    ASSERT_EQ(child->PutIsGraphicGroup(-1), com::S_OK);
    // Asking a second time for a group that exists must succeed and change nothing.
    ASSERT_EQ(child->PutIsGraphicGroup(-1), com::S_OK);
    child->GetIsGraphicGroup(&own);
    EXPECT_EQ(own, -1);
    ASSERT_EQ(child->SetEffect(1000, com::Variant(9)), com::S_OK);
    type->GetEffect(1000, &value);
    // Once Valve has its own group, the 9 stays there and Node keeps its 5.
    EXPECT_EQ(value, com::Variant(5));
    // Giving up the group puts Valve back to sharing its parent's.
    ASSERT_EQ(child->PutIsGraphicGroup(0), com::S_OK);
    child->GetIsGraphicGroup(&own);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(NewGraphicTypeObject(u"Gone")->SetEffect(1000, com::Variant(1)), MessageResult(1229));
    EXPECT_EQ(type->SetEffect(1031, com::Variant(2046)), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Effect not implemented");
}

TEST_F(Filters, RenamingATypeRenamesItsGroup) {
    ASSERT_EQ(type->SetEffect(1000, com::Variant(7)), com::S_OK);
    ASSERT_EQ(type->PutName(u"Junction"), com::S_OK);
    com::Variant value;
    // The type now looks for a group called Junction. Finding the 7 there shows that the old group
    // was renamed, not replaced by a new one.
    ASSERT_EQ(type->GetEffect(1000, &value), com::S_OK);
    EXPECT_EQ(value, com::Variant(7));
    EXPECT_EQ(FGetObjectByName(F_GROUP_TYPE, F(u"Node")), nullptr);
}

TEST_F(Filters, SubSymbolEffectsOfAGroupMatchTheNameIgnoringCase) {
    ASSERT_EQ(type->SetSubSymbolEffect(u"Core", 1000, com::Variant(3)), com::S_OK);
    com::Variant value;
    ASSERT_EQ(type->GetSubSymbolEffect(u"CORE", 1000, &value), com::S_OK);
    EXPECT_EQ(value, com::Variant(3));
    // An effect that was never set is an error when read. IsSubSymbolEffectSet is the call that
    // asks without failing.
    EXPECT_EQ(type->GetSubSymbolEffect(u"Core", 1001, &value), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastError(), "Effect not set");
    ASSERT_EQ(type->RemoveSubSymbolEffect(u"", 1000), com::S_OK);
    std::int16_t set = 0;
    type->IsSubSymbolEffectSet(u"core", 1000, &set);
    EXPECT_EQ(set, -1);
    ASSERT_EQ(type->RemoveSubSymbolEffect(u"Core", 1000), com::S_OK);
    type->IsSubSymbolEffectSet(u"core", 1000, &set);
    EXPECT_EQ(set, 0);
}

TEST_F(Filters, EffectListOfALinkTypeLeavesOutNodeOnlyEffects) {
    auto links = NewGraphicTypeObject(u"Pipe");
    ASSERT_EQ(links->SetEffect(1000, com::Variant(2)), com::S_OK);
    // Effect 1009 can be set on a link type without an error; it is the list that leaves it out.
    ASSERT_EQ(links->SetEffect(1009, com::Variant(3)), com::S_OK);
    ICvGraphicTypeEffects* raw = nullptr;
    ASSERT_EQ(links->GetGraphicTypeEffects(&raw), com::S_OK);
    const auto codes = Items(raw, [](ICvGraphicTypeEffect& e) {
        std::int32_t code = 0;
        e.GetEffectType(&code);
        return code;
    });
    EXPECT_NE(std::find(codes.begin(), codes.end(), 1000), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), 1009), codes.end());
}

} // namespace
} // namespace vesk::cvo

#include "filter_models.h"

namespace vesk::cvo {
namespace {

TEST_F(Filters, PatternModelsOfAnEntryKeepTheirOrderWhenOneGoes) {
    auto pipes = NewGraphicTypeObject(u"Pipe");
    ICvProperty* raw = nullptr;
    ASSERT_EQ(pipes->CreateProperty(u"State", F_DISCRETE, 1, 0, &raw), com::S_OK);
    auto state = com::Ptr<ICvProperty>::Adopt(raw).As<ICvDiscreteProperty>();
    ICvDiscreteFilter* filter = nullptr;
    ASSERT_EQ(state->AddFilter(1, u"Open", com::Variant(1), &filter), com::S_OK);
    // The entry belongs to the property, so the reference handed out is not needed. The test
    // reaches the entry by its number from here on.
    filter->Release();
    FObjectList* properties = FGetGroupProperties(FGetObjectByName(F_GROUP_TYPE, F(u"Pipe")));
    // State is the only property of the group, so it is the first in the list. Its handle is read
    // before the list is deleted; the property itself stays.
    void* engineState = properties->first->value;
    FDeleteList(properties);
    const FilterEntry entry{engineState, 1, true};
    // Engine handles in the order of creation, so models[1] is b.
    std::vector<void*> models;
    for (const char16_t* name : {u"a", u"b", u"c"})
        models.push_back(FCreatePatternModel(FSymbol, F(u"NULL"), FObjectName, F(name), 0));
    // Removing a model that exists but is not attached counts as success, while adding an unknown
    // name returns 1222.
    EXPECT_EQ(RemoveFilterPatternModel(entry, u"a"), 0);
    for (const char16_t* name : {u"a", u"b", u"c"})
        ASSERT_EQ(AddFilterPatternModel(entry, name), 0);
    EXPECT_EQ(AddFilterPatternModel(entry, u"zzz"), 1222);
    // The order is taken from the engine instead of being assumed. What must hold is that removing
    // b leaves the other two in the same order.
    const std::vector<void*> before = FilterPatternModels(entry);
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(RemoveFilterPatternModel(entry, u"b"), 0);
    std::vector<void*> expected = before;
    std::erase(expected, models[1]);
    EXPECT_EQ(FilterPatternModels(entry), expected);
    RemoveFilterPatternModels(entry);
    EXPECT_TRUE(FilterPatternModels(entry).empty());
}

} // namespace
} // namespace vesk::cvo

namespace vesk::cvo {
namespace {

TEST_F(Filters, AStaleEntryOrAPropertyGoneElsewhereChangesNothing) {
    ICvProperty* raw = nullptr;
    ASSERT_EQ(type->CreateProperty(u"State", F_DISCRETE, 1, 0, &raw), com::S_OK);
    auto state = com::Ptr<ICvProperty>::Adopt(raw).As<ICvDiscreteProperty>();
    std::vector<com::Ptr<ICvDiscreteFilter>> filters;
    // Three entries may share the name F, but their values must differ, so each takes its own
    // number as its value.
    for (int i = 1; i <= 3; ++i) {
        ICvDiscreteFilter* f = nullptr;
        ASSERT_EQ(state->AddFilter(i, u"F", com::Variant(i), &f), com::S_OK);
        filters.push_back(com::Ptr<ICvDiscreteFilter>::Adopt(f));
    }
    ASSERT_EQ(state->DeleteFilter(1), com::S_OK);
    // The deleted entry's object names none, never the entry that took its number; the others
    // follow their entries.
    com::Variant value;
    EXPECT_EQ(filters[0]->GetEffect(1060, &value), MessageResult(1235));
    EXPECT_EQ(filters[0]->SetEffect(1000, com::Variant(2)), MessageResult(1235));
    std::u16string name = u"x";
    filters[0]->GetName(&name);
    EXPECT_EQ(name, u"");
    // After entry 1 is deleted, the others move down. The object made for entry 2 now reports
    // number 1 and still has value 2; the one for entry 3 reports number 2 and value 3.
    for (int i : {1, 2}) {
        std::int32_t number = 0;
        filters[i]->GetNumber(&number);
        EXPECT_EQ(number, i);
        ASSERT_EQ(filters[i]->GetEffect(1060, &value), com::S_OK);
        EXPECT_EQ(value.IntegerValue(), i + 1);
    }

    // A second object for the same property deletes it. The first object and its filter objects
    // must notice, although nothing was called on them.
    ASSERT_EQ(type->GetProperty(u"State", &raw), com::S_OK);
    auto other = com::Ptr<ICvProperty>::Adopt(raw);
    ASSERT_EQ(other->Delete(), com::S_OK);
    EXPECT_EQ(state->SetEffect(1009, com::Variant(1)), MessageResult(1235));
    EXPECT_EQ(filters[1]->SetEffect(1000, com::Variant(2)), MessageResult(1235));
    // The name getter reports a missing property by clearing the string, not by leaving the old
    // content in place.
    state->GetName(&name);
    EXPECT_EQ(name, u"");
}

} // namespace
} // namespace vesk::cvo
