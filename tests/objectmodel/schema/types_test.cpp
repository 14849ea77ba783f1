/*
 * Checks the model of document and graphic types in memory: what a type takes from its parent,
 * which names and attribute lines are refused, and what follows from a rename or a deletion. Types
 * are created through the model and refer to each other, to attributes and to associations by
 * pointer, while behaviours name their type by text, so each change has to keep both sorts of
 * reference right. Further tests cover placeholder substitution, constant names, the checks on
 * effect values and the listings of types and archived documents.
 */
#include "objectmodel/schema/model.h"
#include "objectmodel/schema/model_file.h"
#include "objectmodel/schema/names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace vesk::schema {
namespace {

TEST(SchemaTypes, QueryDefinitionAndInheritance) {
    Model model;
    // The query argument is split when the type is added: Src is the source, T the query, a and b
    // the parameters.
    ObjectType* base =
        model.AddDocumentType(u"Base", nullptr, u"ID,SUB", u"Src::T#a,b", u"CVGSchema");
    ObjectType* derived = model.AddDocumentType(u"Derived", base, u"", u"", u"CVGSchema");
    ASSERT_TRUE(base && derived);
    EXPECT_EQ(base->DataSourceName(), u"Src");
    EXPECT_EQ(base->QueryText(), u"T");
    EXPECT_EQ(base->Parameters(), (std::vector<std::u16string>{u"a", u"b"}));
    // The own list and the effective one are separate calls: the first stays empty while the
    // second climbs to Base.
    EXPECT_TRUE(derived->OwnKeyFields().empty());
    EXPECT_EQ(derived->KeyFields(), (std::vector<std::u16string>{u"ID", u"SUB"}));
    EXPECT_EQ(derived->QueryKey(), u"Src::T#a,b");
    // Only the query text is replaced on Derived. Source and parameters still come from Base, and
    // Base itself must not change.
    derived->SetQueryText(u"Nodes");
    EXPECT_EQ(derived->QueryKey(), u"Src::Nodes#a,b");
    EXPECT_EQ(base->QueryText(), u"T");

    ObjectType* plain = model.AddDocumentType(u"Plain", nullptr, u"", u"Nodes", u"CVGSchema");
    // Without a :: the whole argument is the query and the source is empty.
    EXPECT_EQ(plain->DataSourceName(), u"");
    EXPECT_EQ(plain->QueryText(), u"Nodes");
}

TEST(SchemaTypes, DuplicateNamesAreRefusedForBothKinds) {
    Model model;
    std::u16string trace;
    ASSERT_TRUE(model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink"));
    EXPECT_FALSE(model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink", &trace));
    EXPECT_EQ(trace, u"Graphic type Pipe already exist");
    ASSERT_TRUE(model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema"));
    EXPECT_FALSE(model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema", &trace));
    // The refused call must not have left a second entry behind.
    EXPECT_EQ(model.DocumentTypes().size(), 1u);
}

TEST(SchemaTypes, AttributeLines) {
    Model model;
    ObjectType* type = model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema");
    std::u16string trace;
    EXPECT_TRUE(type->AddAttribute(u"CVGAttributeConstant#A#1"));
    EXPECT_FALSE(type->AddAttribute(u"CVGAttributeConstant#A#2"));
    // The second line for A was refused, so the first value stands.
    EXPECT_EQ(static_cast<const TextAttribute*>(type->FindAttribute(u"A", false))->Text(), u"1");
    EXPECT_FALSE(type->AddAttribute(u"CVGAttributeConstant#B", &trace));
    EXPECT_EQ(trace, u"CVGObjectType::AddAttribute at least 3 parameters are required");
    // Three pieces are not enough on their own: these two lines have them and are refused because
    // of the class in front.
    EXPECT_FALSE(type->AddAttribute(u"CVGAttributeByFunction#C#x"));
    EXPECT_FALSE(type->AddAttribute(u"NoSuchClass#C#x"));
    // An escaped "#" cannot smuggle a separator into a name.
    EXPECT_FALSE(type->AddAttribute(u"CVGAttributeConstant#C\\#D#x"));
    // For a constant, everything after the second # is the value, so the value A#B is not cut.
    EXPECT_TRUE(type->AddAttribute(u"CVGAttributeConstant#K#A#B"));
    EXPECT_EQ(static_cast<const TextAttribute*>(type->FindAttribute(u"K", false))->Text(), u"A#B");
    // A field line may have an empty piece before its field names. It does not become part of the
    // text, which is ID,SUB and not #ID,SUB.
    EXPECT_TRUE(type->AddAttribute(u"CVGAttributeField#F##ID,SUB"));
    EXPECT_EQ(static_cast<const TextAttribute*>(type->FindAttribute(u"F", false))->Text(),
              u"ID,SUB");
    // A formatted attribute cannot use itself: S is not on the type yet when its own line is read,
    // so it counts as undefined.
    EXPECT_FALSE(type->AddAttribute(u"CVGAttributeFormatted#S#%s#S", &trace));
    EXPECT_EQ(trace, u"Attribute S is not define");
    // A point list needs its key fields too, after the query, the two coordinates and the
    // sequence; this line ends after the coordinates.
    EXPECT_FALSE(type->AddAttribute(u"CVGAttributeListPoints#P#q#x#y", &trace));
}

TEST(SchemaTypes, RemovingAnAttributeCascadesAndFallsBackToTheParent) {
    Model model;
    GraphicType* node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
    GraphicType* valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
    GraphicType* other = model.AddGraphicType(u"Other", node, u"", u"", u"CVGNode");
    ASSERT_TRUE(node->AddAttribute(u"CVGAttributeConstant#Label#node"));
    // This Label hides the one on Node for as long as it exists. Caption and the user data Tag are
    // tied to it.
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#Label#valve"));
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeFormatted#Caption#<%s>#Label"));
    ASSERT_TRUE(valve->AddUserData(u"Tag", valve->FindAttribute(u"Label", false)));
    ASSERT_TRUE(other->AddAttribute(u"CVGAttributeConstant#Zone#z"));
    ASSERT_TRUE(other->AddAttribute(u"CVGAttributeFormatted#Text#%s#Zone"));

    // The hidden parent's attribute takes over in users and bindings.
    ASSERT_TRUE(model.RemoveAttribute(*valve, u"Label"));
    const auto* caption =
        static_cast<const FormattedAttribute*>(valve->FindAttribute(u"Caption", false));
    ASSERT_TRUE(caption);
    // The pointers are compared, so Caption has to refer to Node's own attribute object and not
    // just to one of the same name.
    EXPECT_EQ(caption->Referred().front(), node->FindAttribute(u"Label", false));
    EXPECT_EQ(valve->UserData().front().attribute, node->FindAttribute(u"Label", false));

    // Without one, users go too.
    ASSERT_TRUE(model.RemoveAttribute(*other, u"Zone"));
    EXPECT_FALSE(other->FindAttribute(u"Text", false));
}

TEST(SchemaTypes, DeletingATypeReparentsAndDropsItsAssociations) {
    Model model;
    ObjectType* net = model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema");
    GraphicType* node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
    GraphicType* mid = model.AddGraphicType(u"Mid", node, u"", u"", u"CVGNode");
    GraphicType* leaf = model.AddGraphicType(u"Leaf", mid, u"", u"", u"CVGNode");
    ASSERT_TRUE(model.Associate(net, mid));
    ASSERT_TRUE(model.Associate(net, leaf));
    // The same pair cannot be associated twice.
    EXPECT_FALSE(model.Associate(net, leaf));
    // Both bindings name Mid, but meta type 0 stands for graphic types and 1 for document types,
    // so only the first belongs to the type deleted below.
    model.Behaviors().Add({u"OnClick", 0, u"Mid", u"Cmd", u""});
    model.Behaviors().Add({u"OnLoadDocument", 1, u"Mid", u"Cmd", u""});
    // The pointer mid must not be used after this call.
    model.DeleteType(*mid);
    EXPECT_EQ(leaf->Parent(), node);
    // Null for both arguments sets no filter. Of the two associations only the one between Net and
    // Leaf is left.
    EXPECT_EQ(model.CollectAssociations(nullptr, nullptr).size(), 1u);
    ASSERT_EQ(model.Behaviors().size(), 1u);
    // The binding for a document type called Mid stays, even though the model has no such document
    // type.
    EXPECT_EQ(model.Behaviors().front().metaType, 1);
}

// Gives names and not pointers, so the expected lists below can be written out directly and their
// order compared.
std::vector<std::u16string> SubTypeNames(const Model& model, const ObjectType& type) {
    std::vector<std::u16string> names;
    for (const ObjectType* t : model.SubTypes(type))
        names.push_back(t->Name());
    return names;
}

// The sub-type lists are an index: each change of the tree is checked against the parent
// links themselves, in creation order.
TEST(SchemaTypes, SubTypeListsFollowEveryChangeOfTheTree) {
    using Names = std::vector<std::u16string>;
    Model model;
    GraphicType* node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
    GraphicType* a = model.AddGraphicType(u"A", node, u"", u"", u"CVGNode");
    GraphicType* mid = model.AddGraphicType(u"Mid", node, u"", u"", u"CVGNode");
    model.AddGraphicType(u"Leaf1", mid, u"", u"", u"CVGNode");
    // Z is created between the two leaves of Mid on purpose: when the leaves move up later, one
    // has to land before Z and the other after it.
    GraphicType* z = model.AddGraphicType(u"Z", node, u"", u"", u"CVGNode");
    model.AddGraphicType(u"Leaf2", mid, u"", u"", u"CVGNode");
    ObjectType* net = model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema");
    ObjectType* water = model.AddDocumentType(u"Water", net, u"", u"", u"CVGSchema");
    // A document type of a graphic type's name stays in its own tree; a refused duplicate is
    // not listed.
    model.AddDocumentType(u"Mid", net, u"", u"", u"CVGSchema");
    // Names are unique over all graphic types and not just below one parent: A exists under Node
    // and is refused under Mid.
    EXPECT_EQ(model.AddGraphicType(u"A", mid, u"", u"", u"CVGNode"), nullptr);

    EXPECT_EQ(SubTypeNames(model, *node), (Names{u"A", u"Mid", u"Z"}));
    EXPECT_EQ(SubTypeNames(model, *mid), (Names{u"Leaf1", u"Leaf2"}));
    EXPECT_EQ(SubTypeNames(model, *net), (Names{u"Water", u"Mid"}));
    EXPECT_EQ(SubTypeNames(model, *a), Names{});

    // Renamed: listed under its new name, its own sub-types still found.
    ASSERT_TRUE(model.RenameType(*mid, u"Middle"));
    EXPECT_EQ(SubTypeNames(model, *node), (Names{u"A", u"Middle", u"Z"}));
    EXPECT_EQ(SubTypeNames(model, *model.FindGraphicType(u"Middle")), (Names{u"Leaf1", u"Leaf2"}));

    // Deleted with sub-types: they move up and take their place among the parent's in creation
    // order; a deleted leaf leaves its parent's list.
    model.DeleteType(*mid);
    // Putting the orphans at the end of the list would give A, Z, Leaf1, Leaf2, which is not the
    // order of creation.
    EXPECT_EQ(SubTypeNames(model, *node), (Names{u"A", u"Leaf1", u"Z", u"Leaf2"}));
    model.DeleteType(*z);
    EXPECT_EQ(SubTypeNames(model, *node), (Names{u"A", u"Leaf1", u"Leaf2"}));
    // A top type deleted leaves its sub-types at the top, listed under no one.
    model.DeleteType(*node);
    // Node had no parent to hand its sub-types to, so A becomes a top type.
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(SubTypeNames(model, *a), Names{});
    model.DeleteType(*water);
    EXPECT_EQ(SubTypeNames(model, *net), (Names{u"Mid"}));

    // A type that moved up takes new sub-types.
    model.AddGraphicType(u"Under", a, u"", u"", u"CVGNode");
    EXPECT_EQ(SubTypeNames(model, *a), (Names{u"Under"}));

    // Reloaded over a model with another tree: the lists are the file's.
    Model back;
    GraphicType* old = back.AddGraphicType(u"A", nullptr, u"", u"", u"CVGNode");
    back.AddGraphicType(u"Old", old, u"", u"", u"CVGNode");
    std::vector<ModelFileMessage> messages;
    ASSERT_TRUE(ReadModelText(WriteModelText(model), back, messages));
    // The types are looked up by name again, because reading has replaced the tree that old
    // belonged to.
    EXPECT_EQ(SubTypeNames(back, *back.FindGraphicType(u"A")), (Names{u"Under"}));
    EXPECT_EQ(SubTypeNames(back, *back.FindDocumentType(u"Net")), (Names{u"Mid"}));
    EXPECT_EQ(SubTypeNames(back, *back.FindGraphicType(u"Under")), Names{});
}

TEST(SchemaTypes, GraphicClasses) {
    // A node on a link is a node to the engine (2006) and a sub-link is a link (2004), though each
    // has a graphic class number of its own. In this table a class is primary exactly where the
    // two numbers are the same.
    const struct {
        std::u16string_view instanceClass;
        int graphicClass, engineType;
        bool primary;
    } cases[] = {
        {u"CVGNodeOnLink", 1998, 2006, false}, {u"CVGNode", 2006, 2006, true},
        {u"CVGSubLink", 1999, 2004, false},    {u"CVGLink", 2004, 2004, true},
        {u"CVGDrawing", 2008, 2008, true},     {u"CVGGraphicObject", 2006, 2006, true},
    };
    Model model;
    for (const auto& c : cases) {
        // The class name serves as the type name as well, which gives each row its own name and
        // avoids a refusal as a duplicate.
        GraphicType* type = model.AddGraphicType(std::u16string(c.instanceClass), nullptr, u"", u"",
                                                 std::u16string(c.instanceClass));
        EXPECT_EQ(type->GraphicClass(), c.graphicClass);
        EXPECT_EQ(type->EngineObjectType(), c.engineType);
        EXPECT_EQ(type->IsPrimaryGraphicClass(), c.primary);
    }
}

TEST(SchemaTypes, RenameKeepsBehavioursOfItsKind) {
    Model model;
    ObjectType* net = model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema");
    // A graphic type may have the name of a document type, since names are unique only within
    // their kind.
    model.AddGraphicType(u"Net", nullptr, u"", u"", u"CVGNode");
    model.AddDocumentType(u"Other", nullptr, u"", u"", u"CVGSchema");
    model.Behaviors().Add({u"OnLoadDocument", 1, u"Net", u"Cmd", u""});
    model.Behaviors().Add({u"OnClick", 0, u"Net", u"Cmd", u""});
    // Both renames are refused, the first because the name is taken, the second because a dash is
    // not allowed in a name.
    EXPECT_FALSE(model.RenameType(*net, u"Other"));
    EXPECT_FALSE(model.RenameType(*net, u"A-B"));
    ASSERT_TRUE(model.RenameType(*net, u"Water"));
    // A rename keeps the object, so pointers held elsewhere stay valid and only the lookup by name
    // changes.
    EXPECT_EQ(model.FindDocumentType(u"Water"), net);
    EXPECT_FALSE(model.FindDocumentType(u"Net"));
    EXPECT_EQ(model.Behaviors()[0].typeName, u"Water");
    // This binding has meta type 0 and belongs to the graphic type Net, which was not renamed.
    EXPECT_EQ(model.Behaviors()[1].typeName, u"Net");
}

// A binding is found by its key through an index by type name: after renames, rekeys and
// removals it answers what a walk over the list answers, and the list keeps its order.
TEST(SchemaTypes, BehavioursAreFoundByKeyAfterEveryChange) {
    Model model;
    GraphicType* pump = model.AddGraphicType(u"Pump", nullptr, u"", u"", u"CVGNode");
    ObjectType* net = model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema");
    ASSERT_TRUE(pump && net);
    BehaviorList& list = model.Behaviors();
    list.Add({u"OnClick", 0, u"Pump", u"Cmd", u""});
    list.Add({u"OnClick", 1, u"Pump", u"Doc", u""}); // a document meta type: stays with the name
    list.Add({u"OnDrag", 2, u"Pump", u"Legend", u""});
    list.Add({u"OnClick", 0, u"", u"Default", u""});
    list.Add({u"OnLoadDocument", 1, u"Net", u"Load", u""});
    // The reference answer: a plain walk that returns the first match. It gives the address of the
    // element in the list, so the index must find that very element and not an equal copy.
    const auto walked = [&](std::u16string_view event, int meta,
                            std::u16string_view type) -> const Behavior* {
        for (const Behavior& b : list)
            if (b.event == event && b.metaType == meta && b.typeName == type) return &b;
        return nullptr;
    };
    // The steps build on each other, each starting from the list the one before has left. Renaming
    // back to Pump returns to a name the index had already given up, so an entry left behind under
    // an older name would give a wrong answer.
    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"as added", [] {}},
        {"renamed", [&] { ASSERT_TRUE(model.RenameType(*pump, u"Motor")); }},
        {"renamed again", [&] { ASSERT_TRUE(model.RenameType(*pump, u"Drive")); }},
        {"renamed back", [&] { ASSERT_TRUE(model.RenameType(*pump, u"Pump")); }},
        {"rekeyed", [&] { list.Rekey(*list.Find(u"OnDrag", 2, u"Pump"), u"OnDrop", 4, u"Net"); }},
        {"command set", [&] { list.SetCommand(*list.Find(u"OnClick", 0, u""), u"Other", u"p"); }},
        {"document type renamed", [&] { ASSERT_TRUE(model.RenameType(*net, u"Water")); }},
        {"erased", [&] { list.EraseIf([](const Behavior& b) { return b.event == u"OnDrop"; }); }},
        {"type deleted after a rename",
         [&] {
             // After the rename the deletion has to find the bindings under Motor, and those filed
             // under Pump must stay.
             ASSERT_TRUE(model.RenameType(*pump, u"Motor"));
             model.DeleteType(*pump);
         }},
    };
    for (const auto& s : steps) {
        s.change();
        // Each step tries 4 events, 4 meta types and 6 names, 96 keys in all. Most of them do not
        // exist, and for those both sides must return null.
        for (std::u16string_view event : {u"OnClick", u"OnDrag", u"OnDrop", u"OnLoadDocument"})
            for (int meta : {0, 1, 2, 4})
                for (std::u16string_view type :
                     {u"", u"Pump", u"Motor", u"Drive", u"Net", u"Water"})
                    EXPECT_EQ(list.Find(event, meta, type), walked(event, meta, type))
                        << s.step << ": " << meta;
    }
    std::vector<std::u16string> left;
    for (const Behavior& b : list)
        left.push_back(b.commandClass + u"/" + b.typeName);
    // Cmd went with its deleted type, and Legend was rekeyed to OnDrop and then erased. Doc has a
    // document meta type, so it kept the name Pump through the renames of the graphic type.
    EXPECT_EQ(left, (std::vector<std::u16string>{u"Doc/Pump", u"Other/", u"Load/Water"}));
}

TEST(SchemaFormat, SubstitutesOnlyPlaceholdersAndNeverRereadsValues) {
    // Values fill the %s marks from left to right. Surplus values are ignored and marks without a
    // value stay as they are, as do %d, %n and a lone %. With %s%s and the values %s and b the
    // result is %sb, because an inserted %s is not filled again.
    const struct {
        std::u16string_view format;
        std::vector<std::u16string> values;
        std::u16string_view expected;
    } cases[] = {
        {u"%s / %s", {u"x", u"y"}, u"x / y"}, {u"%s / %s", {u"x", u"y", u"z"}, u"x / y"},
        {u"%s-%s-%s", {u"a"}, u"a-%s-%s"},    {u"%d %n %x %s", {u"%s%n"}, u"%d %n %x %s%n"},
        {u"%s%s", {u"%s", u"b"}, u"%sb"},     {u"100%", {}, u"100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteValues(c.format, c.values), c.expected);
}

TEST(SchemaNames, ConstantNamesBothWays) {
    EXPECT_EQ(MetaTypeName(3), u"cvMetaTypeView");
    // A number without a meta type gives the text NULL and not an empty one.
    EXPECT_EQ(MetaTypeName(9), u"NULL");
    EXPECT_EQ(GraphicTypeEffectName(42), u"cvSelect");
    EXPECT_EQ(InteractorModeName(12), u"cvDigitConnectedLink");
    EXPECT_EQ(InteractorModeName(13), u"cvModeSelect");
    EXPECT_EQ(MarginModeName(2085), u"cvAbsoluteMargin");
    EXPECT_EQ(MarginModeName(7), u"cvRelativeMargin");
    EXPECT_EQ(DataSourceKindName(3), u"cvADOConnectionWithoutParameters");
    EXPECT_EQ(ExecutionModeName(2), u"cvDebug");
    EXPECT_EQ(ExecutionModeName(0), u"cvNormal");
    // Letter case does not matter in the names. An unknown margin name is not an error but gives
    // 2084, the relative margin.
    EXPECT_EQ(MarginModeFromName(u"CVABSOLUTEMARGIN"), 2085);
    EXPECT_EQ(MarginModeFromName(u"x"), 2084);
    // These six numbers must survive the way to a name and back, because the model file stores
    // meta types by name.
    for (int m = 0; m <= 5; ++m)
        EXPECT_EQ(MetaTypeFromName(MetaTypeName(m)), m);
    EXPECT_EQ(MetaTypeFromName(u""), kMetaTypeUndefined);
    // Unlike the margin modes, an unknown meta type has no fallback: it gives no value, while the
    // empty name means undefined.
    EXPECT_FALSE(MetaTypeFromName(u"cvMetaTypeNothing"));
    // The name is accepted without its cv prefix and in small letters.
    EXPECT_EQ(ExecutionModeFromName(u"creation"), 1);
    EXPECT_EQ(ExecutionModeFromName(u"cvDebug"), 2);

    // Several of these marks have a meaning in definitions and model files: # separates pieces, :
    // is part of the source mark and // starts a comment. A single slash or a blank does no harm,
    // as the two lines below show.
    for (std::u16string_view bad : {u"A-B", u"A:B", u"A#B", u"A//B", u"A\"B"})
        EXPECT_FALSE(IsValidModelName(bad)) << std::string(bad.begin(), bad.end());
    EXPECT_TRUE(IsValidModelName(u"A/B"));
    EXPECT_TRUE(IsValidModelName(u"A B"));
}

TEST(SchemaNames, EffectValueChecks) {
    // The LL suffix and the written-out u16string fix the kind of each value, and the kind
    // matters: a text for the numeric code 1002 is incompatible, while a number out of range is
    // invalid. The sign of a code counts too, so -1227 accepts -50 and 1227 refuses -1.5. NaN
    // needs care in any range check, since each comparison with it is false and a test like value
    // < 0 would let it pass.
    const struct {
        int code;
        EffectValue value;
        std::u16string_view message;
    } cases[] = {
        {1015, 21LL, kInvalidValue},
        {1015, 23LL, u""},
        {1002, -0.5, kInvalidValue},
        {1002, 0.5, u""},
        {1002, std::u16string(u"wide"), kTypeAndValueIncompatible},
        {1019, 1LL, kInvalidValue},
        {1019, 2040LL, u""},
        {1021, std::u16string(u"a\"b"), kInvalidValue},
        {1021, std::u16string(u"pump"), u""},
        {1126, std::u16string(u"ab"), kInvalidValue},
        {1126, std::u16string(), u""},
        {1007, 2LL, kInvalidValue},
        {1007, 3LL, u""},
        {1234, 0LL, kInvalidValue},
        {1093, 1.5, kInvalidValue},
        {-1227, -50.0, u""},
        {1227, -1.5, kInvalidValue},
        {1000, -1LL, kInvalidValue},
        {1000, 0xFFFFLL, u""},
        {1002, std::numeric_limits<double>::quiet_NaN(), kInvalidValue},
        {9999, 1LL, kEffectNotImplemented},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckEffectValue(c.code, c.value), c.message) << c.code;
}

} // namespace
} // namespace vesk::schema

namespace vesk::schema {
namespace {

TEST(SchemaTypes, Listings) {
    Model model;
    ObjectType* net = model.AddDocumentType(u"Net", nullptr, u"", u"", u"CVGSchema");
    ObjectType* plan = model.AddDocumentType(u"Plan", nullptr, u"", u"", u"CVGSchema");
    GraphicType* node = model.AddGraphicType(u"Node", nullptr, u"", u"", u"CVGNode");
    GraphicType* valve = model.AddGraphicType(u"Valve", nullptr, u"", u"", u"CVGNodeOnLink");
    GraphicType* pipe = model.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
    // Node is associated with both documents and each document with two types, so a listing that
    // did not remove repeats would name Net and Plan twice.
    model.Associate(net, node);
    model.Associate(plan, node);
    model.Associate(net, pipe);
    model.Associate(plan, valve);
    using Names = std::vector<std::u16string>;
    // Valve is a node on a link and is listed under CVGNode, so the filter goes by the basic kind
    // and not by the exact class name.
    EXPECT_EQ(model.CollectGraphicTypeNames(u"CVGNode"), (Names{u"Node", u"Valve"}));
    EXPECT_EQ(model.CollectGraphicTypeNames(u"CVGLink"), (Names{u"Pipe"}));
    EXPECT_EQ(model.CollectGraphicTypeNames(u"CVGDrawing"), Names{});
    EXPECT_EQ(model.CollectAssociatedDocumentTypeNames(), (Names{u"Net", u"Plan"}));

    const auto folder = std::filesystem::temp_directory_path() / "vesk_schema_listing";
    std::filesystem::create_directories(folder);
    // The extension counts in either case, but the name must begin with Net and an underscore, so
    // Network_C.RES is left out. Net_.RES has nothing after the underscore and must not add an
    // empty name.
    for (const char* file : {"Net_B.res", "Net_A.RES", "Net_Net.RES", "Network_C.RES", "Net_.RES"})
        std::ofstream(folder / file) << "x";
    // The names are in sorted order, although B was created before A and a directory gives its
    // entries in no set order.
    EXPECT_EQ(CollectArchivedDocumentNames(folder, u"Net"), (Names{u"A", u"B", u"Net"}));
    // Even a folder that does not exist gives the type's own name. In the listing above this name
    // must appear once only, despite the file Net_Net.RES.
    EXPECT_EQ(CollectArchivedDocumentNames(folder / "none", u"Net"), Names{u"Net"});
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace vesk::schema
