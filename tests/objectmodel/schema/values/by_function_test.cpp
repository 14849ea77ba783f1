/*
 * Tests attributes assembled from three functions: one reads the value, one writes it and one
 * describes it. In a definition the starting text comes first, then the three functions separated
 * by "@", each with its argument after "#". The tests evaluate such attributes on an in-memory
 * RowObject, check which definitions are refused, and follow user set names from the model's
 * definitions into the shared set table and through a rename.
 */
#include "fake_objects.h"
#include "objectmodel/schema/attribute_values.h"
#include "objectmodel/schema/model.h"
#include "objectmodel/schema/model_file.h"
#include "objectmodel/schema/user_sets.h"
#include "session/context_store.h"
#include "session/trace_recorder.h"

#include <gtest/gtest.h>

namespace vesk::schema::testing {
namespace {

class ByFunction : public ::testing::Test {
  protected:
    void SetUp() override {
        // Code works on two fields, Memo on its kept text, and Calc on a user set procedure that
        // takes Code as argument.
        for (const char16_t* line : {
                 u"CVGAttributeByFunction#Code#start#CVGAttributeFunctionGetField#code,sub@"
                 u"CVGAttributeFunctionSetField#code,sub@CVGAttributeFunctionIdentity#the code",
                 u"CVGAttributeByFunction#Memo#first#CVGAttributeFunctionLastValue#@"
                 u"CVGAttributeFunctionIdentity#fixed@CVGAttributeFunctionLastValue#",
                 u"CVGAttributeByFunction#Calc#x#CVGAttributeFunctionExecuteFunction#Calc::Echo#"
                 u"Code@CVGAttributeFunctionIdentity#@CVGAttributeFunctionIdentity#",
             })
            ASSERT_TRUE(type->AddAttribute(line)) << text::ToUtf8(line);
        object.fields = {{u"code", u"A"}, {u"sub", u"7"}};
    }
    void TearDown() override {
        // The set table and the context store outlive a test, so what one test registers must be
        // removed before the next.
        UserSetTable::AttributeSets().Clear();
        objectmodel::ContextStore::Release();
    }
    Attribute& Find(std::u16string_view name) { return *type->FindAttribute(name, false); }

    Model model;
    // Declaration order matters: type is created from model, and object refers to type.
    GraphicType* type = model.AddGraphicType(u"Meter", nullptr, u"", u"", u"CVGNode");
    RowObject object{*type, u"M1"};
    objectmodel::testing::TraceRecorder traces;
};

TEST_F(ByFunction, ReaderWriterAndDescriber) {
    // The two fields A and 7 are joined with a dash.
    EXPECT_EQ(AttributeValue(Find(u"Code"), object), u"A-7");
    EXPECT_EQ(DescribeAttribute(Find(u"Code"), object), u"the code");
    // The field writer answers whether the fields took the value.
    EXPECT_TRUE(SetAttributeValue(Find(u"Code"), object, u"B-8"));
    EXPECT_EQ(AttributeValue(Find(u"Code"), object), u"B-8");
    // Three parts cannot be spread over two fields, so the write is refused.
    EXPECT_FALSE(SetAttributeValue(Find(u"Code"), object, u"only-three-parts"));

    // Other writers accept a value they answer with; the last value is the text kept.
    EXPECT_EQ(AttributeValue(Find(u"Memo"), object), u"first");
    // The writer answers "fixed" whatever it is given. "other" differs from that, so it is refused
    // and the kept text remains "first".
    EXPECT_FALSE(SetAttributeValue(Find(u"Memo"), object, u"other"));
    EXPECT_EQ(AttributeValue(Find(u"Memo"), object), u"first");
    // The comparison ignores case, and the text kept is the one passed in, not the writer's
    // "fixed".
    EXPECT_TRUE(SetAttributeValue(Find(u"Memo"), object, u"FIXED"));
    EXPECT_EQ(DescribeAttribute(Find(u"Memo"), object), u"FIXED");

    // The definition was accepted in SetUp before this set existed; the set has to be there when
    // Calc is read.
    UserSetTable::AttributeSets().Register(u"Calc", MakeSet());
    // Echo returns the value of Code, which also shows that the refused three-part write left the
    // fields alone.
    EXPECT_EQ(AttributeValue(Find(u"Calc"), object), u"B-8");
}

TEST_F(ByFunction, DefinitionsAreCheckedAndWrittenWhole) {
    struct Case {
        const char16_t* definition;
        const char16_t* trace;
    };
    // Initialize takes the definition without kind and name. Too few parts are reported with the
    // part concerned, while an unknown function name is refused with an empty trace.
    const Case refused[] = {
        {u"text", u"CVGAttributeByFunction::Initialize (part1) at least 2 parameters are required"},
        {u"text#CVGAttributeFunctionIdentity#a@b",
         u"CVGAttributeByFunction::Initialize (part2) at least 3 parameters are required"},
        {u"text#CVGAttributeFunctionIdentity#a@Unknown#b@CVGAttributeFunctionIdentity#c", u""},
    };
    for (const Case& c : refused) {
        ByFunctionAttribute attribute;
        std::u16string trace;
        EXPECT_FALSE(attribute.Initialize(c.definition, *type, &trace))
            << text::ToUtf8(c.definition);
        EXPECT_EQ(trace, c.trace);
    }
    ByFunctionAttribute partial;
    // Passing no trace text is allowed. The functions are taken in order, so the reader before the
    // unknown name stays set although the whole is refused.
    partial.Initialize(u"t#CVGAttributeFunctionIdentity#a@Unknown#b@CVGAttributeFunctionIdentity#c",
                       *type, nullptr);
    EXPECT_TRUE(partial.Reader());
    EXPECT_FALSE(partial.Writer());

    // The text comes back exactly as given, including the "#" before an empty argument.
    EXPECT_EQ(Find(u"Memo").Definition(u"Memo", *type),
              u"CVGAttributeByFunction#Memo#first#CVGAttributeFunctionLastValue#@"
              u"CVGAttributeFunctionIdentity#fixed@CVGAttributeFunctionLastValue#");
    EXPECT_EQ(Attribute::CreateOfKind(static_cast<int>(AttributeKind::ByFunctions)), nullptr);
}

TEST_F(ByFunction, ModelSetNamesAreEnteredAndRenamed) {
    ASSERT_TRUE(type->AddAttribute(u"CVGAttributeExecuteFunction#Level#Pumps::Level#Code#Memo"));
    ASSERT_TRUE(type->AddAttribute(u"CVGAttributeExecuteFunction#Free#Level"));
    RegisterModelUserSets(model);
    // "Level" without a set prefix enters no name, and neither does Calc::Echo inside the
    // fixture's three-function attribute.
    EXPECT_EQ(UserSetTable::AttributeSets().Names(), (std::vector<std::u16string>{u"Pumps"}));
    // The old name is matched without regard to case. The rename must reach both the table and the
    // definitions, or Level would refer to a set no longer listed.
    RenameUserAttributeSet(model, u"PUMPS", u"Stations");
    EXPECT_EQ(UserSetTable::AttributeSets().Names(), (std::vector<std::u16string>{u"Stations"}));
    EXPECT_EQ(Find(u"Level").Definition(u"Level", *type),
              u"CVGAttributeExecuteFunction#Level#Stations::Level#Code#Memo");
}

} // namespace
} // namespace vesk::schema::testing
