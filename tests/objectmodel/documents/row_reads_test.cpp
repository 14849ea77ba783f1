// A load reads an attribute that names one field straight from the row while the built-in
// evaluation is in force: what it makes must be what the evaluation would make, context values
// of a field's name still win, and an evaluation a host installed is still asked for every value.
#include "document_fixture.h"
#include "host_evaluation.h"

#include <algorithm>
#include <bit>
#include <map>

namespace vesk::documents::testing {
namespace {

std::u16string NameOf(void* object) {
    FEventParameter name{};
    name.kind = -1;
    FGetObjectAttribute(object, FObjectName, &name);
    return name.kind == 3 && name.text != nullptr ? name.text : u"(none)";
}

std::u16string Bits(std::optional<double> value) {
    if (!value) return u"none";
    return text::FromUtf8(std::to_string(std::bit_cast<std::uint64_t>(*value)));
}

class RowReads : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Typed columns holding every kind a field can: integers, reals, nulls, texts that look
        // like numbers, texts beyond ASCII and texts longer than a short buffer.
        db->Execute("CREATE TABLE spots (id TEXT, x DOUBLE, y INTEGER, label)");
        db->Execute("CREATE TABLE wires (id TEXT, origin TEXT, extremity TEXT, label)");
        Fill();
        spot = AddType(u"Spot", u"CVGNode", u"Net::SELECT id, x, y, label FROM spots ORDER BY id",
                       {u"CVGAttributeField#CVG_InitialXPosition#x",
                        u"CVGAttributeField#CVG_InitialYPosition#y",
                        u"CVGAttributeField#Label#label"});
        spot->AddUserData(u"Label", spot->FindAttribute(u"Label", false));
        wire = AddType(
            u"Wire", u"CVGLink", u"Net::SELECT id, origin, extremity, label FROM wires ORDER BY id",
            {u"CVGAttributeField#CVG_OriginNode#origin",
             u"CVGAttributeField#CVG_ExtremityNode#extremity", u"CVGAttributeField#Label#label"});
        wire->AddUserData(u"Label", wire->FindAttribute(u"Label", false));
    }

    void Fill() {
        db->Execute("DELETE FROM spots");
        db->Execute("DELETE FROM wires");
        db->Execute("INSERT INTO spots VALUES ('S1', 0.1, 7, 'plain'), ('S2', 1.0 / 3, -3, 42), "
                    "('S3', NULL, NULL, NULL), ('S4', '12,5', '3e2', 2.5), "
                    "('\xc3\xa9t\xc3\xa9', 1e15, 2147483647, '\xe2\x82\xac 5'), "
                    "('S6', -0.0, 0, '" +
                    std::string(90, 'w') + "'), ('S7', 9e999, 1, ''), ('S8', 1, 2, '" +
                    std::string(63, 'u') + "'), ('" + std::string(64, 'K') + "', 3, 4, '" +
                    std::string(64, 't') + "')");
        db->Execute("INSERT INTO wires VALUES ('W1', 'S1', 'S2', 'first'), "
                    "('W2', '\xc3\xa9t\xc3\xa9', 'nowhere', 12), ('W3', NULL, 'S4', NULL), "
                    "('W4', 'S6', '', '" +
                    std::string(70, 'v') + "'), ('W5', 'S8', '" + std::string(64, 'K') + "', '" +
                    std::string(63, 's') + "')");
    }

    // What the open document holds, object by object: names, user data, positions, ends.
    std::vector<std::u16string> Held(Document& document) {
        std::vector<std::u16string> held;
        FSetCurrentNet(document.Net());
        for (void* node : TakeList(FGetObjectsInNetByType(document.Net(), F_NODE_TYPE))) {
            const std::u16string name = NameOf(node);
            std::u16string line = u"node " + name;
            for (const char16_t* key : {u"Label", u"CVG_XPOS", u"CVG_YPOS"})
                line += u"|" + ValueText(UserData(node, key));
            const auto [x, y] = At(node);
            line += u"|" + Bits(x) + u"|" + Bits(y);
            if (GraphicObject* object = document.FindObject(u"Spot", name)) {
                line += u"|" + object->GetUserData(u"Label");
                line += u"|" + *object->AttributeValue(u"Label");
                line +=
                    u"|" +
                    Bits(object->NumberValue(spot->FindAttribute(u"CVG_InitialXPosition", false)));
            }
            held.push_back(line);
        }
        for (void* link : TakeList(FGetObjectsInNetByType(document.Net(), F_LINK_TYPE))) {
            void *origin = nullptr, *extremity = nullptr;
            FGetNodesConnectedToLink(link, &origin, &extremity);
            held.push_back(u"link " + NameOf(link) + u"|" + ValueText(UserData(link, u"Label")) +
                           u"|" + (origin ? NameOf(origin) : u"-") + u"|" +
                           (extremity ? NameOf(extremity) : u"-"));
        }
        std::sort(held.begin(), held.end());
        return held;
    }

    // The document opened, changed rows refreshed into it, each step's objects.
    std::vector<std::u16string> OpenAndRefresh() {
        Document& document = OpenPlan();
        std::vector<std::u16string> steps = Held(document);
        db->Execute("UPDATE spots SET x = x + 1, label = 'moved' WHERE id IN ('S1', 'S4')");
        db->Execute("UPDATE wires SET extremity = 'S7', label = 'x\xc3\xa9' WHERE id = 'W1'");
        EXPECT_TRUE(document.Refresh(false));
        std::vector<std::u16string> refreshed = Held(document);
        steps.push_back(u"--");
        steps.insert(steps.end(), refreshed.begin(), refreshed.end());
        // Each object read again from its own row.
        GraphicObject* s2 = document.FindObject(u"Spot", u"S2");
        EXPECT_TRUE(s2 != nullptr && document.ReloadFromData(*s2, false));
        steps.push_back(u"-- " + s2->GetUserData(u"Label"));
        document.Close(true);
        Fill();
        return steps;
    }

    // A constant attribute of the spots, given to them as the user datum of its name.
    const schema::Attribute* AddConstantDatum(const std::u16string& name,
                                              const std::u16string& value) {
        spot->AddAttribute(u"CVGAttributeConstant#" + name + u"#" + value);
        const schema::Attribute* attribute = spot->FindAttribute(name, false);
        spot->AddUserData(name, attribute);
        return attribute;
    }

    // Installs an evaluation counted as the built-in one; the layers it replaced.
    static DocumentLayers InstallAsBuiltIn(Evaluation text, NumberEvaluation number) {
        CountAsBuiltIn(text, number);
        DocumentLayers layers = Layers();
        layers.evaluate = text;
        layers.evaluateNumber = number;
        return SetDocumentLayers(layers);
    }

    schema::GraphicType *spot = nullptr, *wire = nullptr;
};

TEST_F(RowReads, ALoadMakesWhatTheEvaluationWouldMake) {
    const std::vector<std::u16string> direct = OpenAndRefresh();
    DocumentLayers kept = InstallThroughText();
    EXPECT_FALSE(PlainFieldsDirect());
    const std::vector<std::u16string> evaluated = OpenAndRefresh();
    SetDocumentLayers(std::move(kept));
    EXPECT_TRUE(PlainFieldsDirect());
    EXPECT_EQ(direct, evaluated);
    EXPECT_GT(direct.size(), 20u);
}

// An evaluation counted as the built-in one that, like a procedure run by an attribute, sets
// context values while the spots load: from the row after S2 on, "x" and "label" read as those.
const schema::Attribute* g_trigger = nullptr;

std::u16string SettingContext(const schema::Attribute& attribute, EvaluationSubject& subject) {
    if (&attribute == g_trigger && subject.Name() == u"S2") {
        objectmodel::ContextStore::GetInstance().SetValue(u"LABEL", u"from the context");
        objectmodel::ContextStore::GetInstance().SetValue(u"X", u"250");
    }
    return ThroughText(attribute, subject);
}
std::optional<double> SettingContextNumber(const schema::Attribute& attribute,
                                           EvaluationSubject& subject) {
    return NumberWhileInForce(SettingContext, attribute, subject);
}

TEST_F(RowReads, AContextValueNamedLikeAFieldWinsDuringALoadAndBeforeAReload) {
    g_trigger = AddConstantDatum(u"Trigger", u"t");
    DocumentLayers kept = InstallAsBuiltIn(SettingContext, SettingContextNumber);
    ASSERT_TRUE(PlainFieldsDirect());
    Document& document = OpenPlan();
    const auto label = [&](const char16_t* type, const char16_t* name) {
        return document.FindObject(type, name)->GetUserData(u"Label");
    };
    EXPECT_EQ(label(u"Spot", u"S1"), u"plain");
    EXPECT_EQ(label(u"Spot", u"S2"), u"42");
    for (const char16_t* name : {u"S3", u"S4", u"S6"})
        EXPECT_EQ(label(u"Spot", name), u"from the context") << text::ToUtf8(name);
    EXPECT_EQ(label(u"Wire", u"W1"), u"from the context");
    EXPECT_EQ(At(Node(document, u"S1")).first, 0.1);
    for (const char16_t* name : {u"S3", u"S7"})
        EXPECT_EQ(At(Node(document, name)).first, 250.0) << text::ToUtf8(name);

    // Set before an object is read again from its row.
    objectmodel::ContextStore::GetInstance().Clear();
    ASSERT_TRUE(document.ReloadFromData(*document.FindObject(u"Spot", u"S4"), false));
    EXPECT_EQ(label(u"Spot", u"S4"), u"2.5");
    objectmodel::ContextStore::GetInstance().SetValue(u"label", u"set before");
    ASSERT_TRUE(document.ReloadFromData(*document.FindObject(u"Spot", u"S4"), false));
    EXPECT_EQ(label(u"Spot", u"S4"), u"set before");
    SetDocumentLayers(std::move(kept));
}

TEST_F(RowReads, AnInstalledEvaluationIsAskedForEveryValue) {
    std::map<const schema::Attribute*, std::u16string> names;
    for (schema::GraphicType* type : {spot, wire})
        for (const char16_t* name : {u"CVG_InitialXPosition", u"CVG_InitialYPosition", u"Label",
                                     u"CVG_OriginNode", u"CVG_ExtremityNode"})
            if (const schema::Attribute* attribute = type->FindAttribute(name, false))
                names[attribute] = name;
    std::vector<std::u16string> asked;
    DocumentLayers layers = Layers();
    layers.evaluate = [&](const schema::Attribute& attribute, EvaluationSubject& subject) {
        asked.push_back(subject.Name() + u"." + names[&attribute]);
        return names[&attribute] == u"Label" ? u"host " + subject.Name()
                                             : ThroughText(attribute, subject);
    };
    DocumentLayers kept = SetDocumentLayers(layers);
    EXPECT_FALSE(PlainFieldsDirect());
    Document& document = OpenPlan();
    EXPECT_EQ(document.FindObject(u"Spot", u"S2")->GetUserData(u"Label"), u"host S2");
    EXPECT_EQ(document.FindObject(u"Wire", u"W4")->GetUserData(u"Label"), u"host W4");
    EXPECT_EQ(At(Node(document, u"S1")), std::pair(0.1, 7.0));
    // Each value once per object: the positions and label of a spot, the ends and label of a
    // wire.
    for (const std::u16string_view what :
         {u"S1.CVG_InitialXPosition", u"S1.CVG_InitialYPosition", u"S1.Label",
          u"S7.CVG_InitialXPosition", u"S7.Label", u"W2.CVG_OriginNode", u"W2.CVG_ExtremityNode",
          u"W2.Label"})
        EXPECT_EQ(std::count(asked.begin(), asked.end(), what), 1) << text::ToUtf8(what);
    SetDocumentLayers(std::move(kept));
}

// An evaluation counted as the built-in one whose "Probe" reads the object's "Copy4" datum as
// the engine holds it, as user code run by an attribute may.
const schema::Attribute* g_probe = nullptr;

std::u16string Probing(const schema::Attribute& attribute, EvaluationSubject& subject) {
    if (&attribute == g_probe)
        return subject.Object() != nullptr ? subject.Object()->GetUserData(u"Copy4") : u"";
    return ThroughText(attribute, subject);
}
std::optional<double> ProbingNumber(const schema::Attribute& attribute,
                                    EvaluationSubject& subject) {
    return NumberWhileInForce(Probing, attribute, subject);
}

TEST_F(RowReads, AnEvaluatedDatumFindsTheDataGivenBeforeItOnTheObject) {
    // More data than the engine is given in one call, then one that user code computes.
    for (const char16_t* copy : {u"Copy1", u"Copy2", u"Copy3", u"Copy4"})
        spot->AddUserData(copy, spot->FindAttribute(u"Label", false));
    g_probe = AddConstantDatum(u"Probe", u"p");
    DocumentLayers kept = InstallAsBuiltIn(Probing, ProbingNumber);
    ASSERT_TRUE(PlainFieldsDirect());
    Document& document = OpenPlan();
    // A short label, one longer than a short buffer, one just under it.
    for (const char16_t* name : {u"S1", u"S6", u"S8"}) {
        GraphicObject* object = document.FindObject(u"Spot", name);
        ASSERT_NE(object, nullptr);
        const std::u16string label = object->GetUserData(u"Label");
        EXPECT_GT(label.size(), 4u);
        for (const char16_t* key : {u"Copy1", u"Copy4", u"Probe"})
            EXPECT_EQ(object->GetUserData(key), label) << text::ToUtf8(key);
        // In the order they were given, which the engine lists from the newest.
        const FChar* keys[16] = {};
        FEventParameter values[16] = {};
        const int count = FGetAllUserData(object->EngineObject(), 16, keys, values);
        std::vector<std::u16string> order(keys, keys + std::clamp(count, 0, 16));
        EXPECT_EQ(order,
                  (std::vector<std::u16string>{u"CVG_GRO", u"Probe", u"Copy4", u"Copy3", u"Copy2",
                                               u"Copy1", u"Label", u"CVG_YPOS", u"CVG_XPOS"}));
    }
    SetDocumentLayers(std::move(kept));
}

} // namespace
} // namespace vesk::documents::testing
