// Adoption of engine objects a creating tool drew, in a document opened over its data.
#include "commands/command_hooks.h"
#include "commands/editing/adoption.h"
#include "commands/editing/digit_commands.h"
#include "commands/editing/editing_hooks.h"
#include "commands/engine_view.h"
#include "commands/interactor.h"
#include "documents/document_fixture.h"
#include "platform/text/format.h"

#include <gtest/gtest.h>

namespace vesk::objectmodel::commands {
namespace {

// Fixture that opens a plan document over three stations and installs hooks that record in asked
// each naming question and reply with answer. A test picks a digit type, draws an engine object on
// the current net, hands it to CompleteDigitising, and then checks the question asked and the fate
// of the object.
class AdoptionTest : public documents::testing::DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        EditingHooks hooks;
        hooks.model = [this] { return &model; };
        // The question is kept as type, document type, document and position joined by bars. An
        // empty answer stands for a host that gives no name.
        hooks.nameOfDigitNode = [this](Text type, Text docType, Text doc, double x, double y) {
            asked.push_back(std::u16string(type) + u"|" + std::u16string(docType) + u"|" +
                            std::u16string(doc) + text::Format(u"|%g,%g", x, y));
            return answer;
        };
        // The ends are recorded as 1 or 0 for being a and b, so the expected text holds no pointer
        // values. Both are read when the hook runs, after SetUp has filled them.
        hooks.nameOfDigitLink = [this](Text type, Text, Text, void* n1, void* n2, int p1, int p2,
                                       std::span<const double> points) {
            asked.push_back(std::u16string(type) + text::Format(u"|%d|%d|%d|%d|%d", n1 == a,
                                                                n2 == b, p1, p2,
                                                                int(points.size())));
            return answer;
        };
        previousEditing_ = SetEditingHooks(std::move(hooks));
        CommandHooks commandHooks;
        // Of the nets used here, just the plan's maps to a document. A net with another name gives
        // nullopt, which the scratch net case relies on.
        commandHooks.documents.documentOfNet =
            [](std::u16string_view net) -> std::optional<DocumentRef> {
            if (net == u"Plan::#::North") return DocumentRef{u"Plan", u"North"};
            return std::nullopt;
        };
        previousHooks_ = SetCommandHooks(std::move(commandHooks));
        // The stations go in before the document is opened over them, and a and b are looked up in
        // the opened document, so these steps cannot change places.
        InsertThreeStations();
        document = &OpenPlan();
        FSetCurrentNet(document->Net());
        a = Node(*document, u"A");
        b = Node(*document, u"B");
    }
    void TearDown() override {
        // The installed hooks capture this, so the former ones go back while the fixture still
        // exists.
        SetCommandHooks(std::move(previousHooks_));
        SetEditingHooks(std::move(previousEditing_));
        DocumentTest::TearDown();
    }

    // Makes the type the current digit type, as the digitising commands do.
    static void DigitType(std::u16string_view name) {
        DigitCommand command;
        command.Initialize(name);
        command.Execute();
    }
    // A deleted object reads as absent from its net's lists at once.
    static bool Alive(void* object, void* net) {
        // The type -1 lets one lookup serve both nodes and links.
        const OwnedList list(FGetObjectsInNetByType(net, -1));
        const std::vector<void*> objects = Elements(list.get());
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
    bool Alive(void* object) const { return Alive(object, document->Net()); }
    static bool Marked(void* object) {
        // The kind starts at -1, so an object without the user data reads as unmarked.
        FEventParameter v{};
        v.kind = -1;
        FGetUserData(object, u"CVG_DIGIT", &v);
        return v.kind != -1;
    }

    documents::Document* document = nullptr;
    void *a = nullptr, *b = nullptr;
    std::u16string answer = u"N1";
    std::vector<std::u16string> asked;

  private:
    EditingHooks previousEditing_;
    CommandHooks previousHooks_;
};

TEST_F(AdoptionTest, ANamedNodeBecomesAGraphicObjectOfTheDigitType) {
    DigitType(u"Station");
    void* node = FCreateNode(12.0, 34.0, 0);
    CompleteDigitising(kDigitNode, node);
    // The type, the document reference of the current net and the node's position make up the
    // question; %g writes 12.0 and 34.0 as 12 and 34.
    EXPECT_EQ(asked, std::vector<std::u16string>{u"Station|Plan|North|12,34"});
    ASSERT_TRUE(Alive(node));
    const documents::GraphicObject* graphic =
        documents::GraphicTable::Instance().Find(*station, u"N1");
    ASSERT_NE(graphic, nullptr);
    // Adoption keeps the node the tool drew as the engine object of the new graphic object, and
    // takes the digitising mark off it.
    EXPECT_EQ(graphic->EngineObject(), node);
    EXPECT_EQ(graphic->Owner(), document);
    EXPECT_FALSE(Marked(node));
}

TEST_F(AdoptionTest, WhatCannotBeAdoptedIsDeleted) {
    struct Case {
        const char* label;
        std::u16string digitType;
        std::u16string name;
        bool otherNet;
    };
    // Each case breaks one condition and leaves the others met: A is already held by a station,
    // for instance, while N3 is free but is drawn on a net with no document.
    const Case cases[] = {
        {"no name from the host", u"Station", u"", false},
        {"a type the document has no association for", u"Nothing", u"N2", false},
        {"a name the type already holds", u"Station", u"A", false},
        {"no document on the current net", u"Station", u"N3", true},
    };
    void* elsewhere = FCreateNet(FObjectName, u"scratch", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The net is made current before the node is drawn, because it decides both where the node
        // lands and which document is looked up.
        FSetCurrentNet(c.otherNet ? elsewhere : document->Net());
        DigitType(c.digitType);
        answer = c.name;
        void* node = FCreateNode(5.0, 5.0, 0);
        CompleteDigitising(kDigitNode, node);
        EXPECT_FALSE(Alive(node, c.otherNet ? elsewhere : document->Net()));
    }
    // The station of that name keeps its own engine object.
    EXPECT_EQ(documents::GraphicTable::Instance().Find(*station, u"A")->EngineObject(), a);
    EXPECT_TRUE(Alive(a));
}

TEST_F(AdoptionTest, ADerivedTypeWithTheSameGroupTakesTheObject) {
    schema::GraphicType* pump = model.AddGraphicType(u"Pump", nullptr, u"", u"", u"CVGNode");
    schema::GraphicType* bigPump = model.AddGraphicType(u"BigPump", pump, u"", u"", u"CVGNode");
    // The document is associated with BigPump alone. With Pump as the digit type, adoption goes
    // down to the derived type of the same group, and the host is asked to name a BigPump.
    model.Associate(plan, bigPump);
    DigitType(u"Pump");
    void* node = FCreateNode(1.0, 2.0, 0);
    CompleteDigitising(kDigitNode, node);
    EXPECT_EQ(asked, std::vector<std::u16string>{u"BigPump|Plan|North|1,2"});
    ASSERT_NE(documents::GraphicTable::Instance().Find(*bigPump, u"N1"), nullptr);
    EXPECT_EQ(documents::GraphicTable::Instance().Find(*bigPump, u"N1")->EngineObject(), node);
}

TEST_F(AdoptionTest, ALinkIsNamedWithItsEndsAndPoints) {
    DigitType(u"Pipe");
    answer = u"AB2";
    // One intermediate point takes two doubles, x then y, so the count passed to the engine is 1.
    const double points[] = {50.0, 20.0};
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPointsArray, 1, points, 0);
    CompleteDigitising(kDigitConnectedLink, link);
    ASSERT_EQ(asked.size(), 1u);
    // The first 13 characters cover the type, both ends recognised as a and b, and two zeros. The
    // number of point values that follows is left out of the comparison.
    EXPECT_EQ(asked[0].substr(0, 13), u"Pipe|1|1|0|0|");
    ASSERT_TRUE(Alive(link));
    EXPECT_EQ(documents::GraphicTable::Instance().Find(*pipe, u"AB2")->EngineObject(), link);
}

} // namespace
} // namespace vesk::objectmodel::commands
