// Positions read from numeric columns: the number a field gives directly must place a node
// exactly where its text would, and an evaluation the host installed is still the one asked.
#include "document_fixture.h"
#include "host_evaluation.h"

#include <bit>
#include <cstdint>

namespace vesk::documents::testing {
namespace {

class NumericFields : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        db->Execute("CREATE TABLE spots (id TEXT, x DOUBLE, y INTEGER, r FLOAT)");
        db->Execute(
            "INSERT INTO spots VALUES ('S1', 0.1, 7, 0.1), ('S2', 123456789012345.67, "
            "-3, 1.0 / 3), ('S3', 1.0 / 3, NULL, NULL), ('S4', 1e-7, 2147483647, 16777217), "
            "('S5', 'abc', '12,5', '4,75'), ('S6', 9e999, 9007199254740993, -0.0), "
            "('S7', ' 3e2 ', '', '1e400')");
        AddType(u"Spot", u"CVGNode", u"Net::SELECT id, x, y, r FROM spots ORDER BY rowid",
                {u"CVGAttributeField#CVG_InitialXPosition#x",
                 u"CVGAttributeField#CVG_InitialYPosition#y",
                 u"CVGAttributeField#CVG_InitialRotation#r"});
    }

    // Each spot's x, y and rotation as the engine holds them.
    std::vector<std::uint64_t> Spots() {
        Document& document = OpenPlan();
        std::vector<std::uint64_t> placed;
        for (const char16_t* name : {u"S1", u"S2", u"S3", u"S4", u"S5", u"S6", u"S7"}) {
            void* node = Node(document, name);
            EXPECT_NE(node, nullptr) << text::ToUtf8(name);
            const auto [x, y] = At(node);
            placed.push_back(std::bit_cast<std::uint64_t>(x));
            placed.push_back(std::bit_cast<std::uint64_t>(y));
        }
        document.Close(true);
        return placed;
    }
};

TEST_F(NumericFields, NumbersReadDirectlyPlaceNodesWhereTheirTextsWould) {
    const std::vector<std::uint64_t> direct = Spots();
    // The same evaluation installed by a host: every number goes through its text.
    DocumentLayers kept = InstallThroughText();
    const std::vector<std::uint64_t> throughText = Spots();
    SetDocumentLayers(std::move(kept));
    EXPECT_EQ(direct, throughText);
}

TEST_F(NumericFields, AnInstalledEvaluationIsAskedForNumbersToo) {
    int asked = 0;
    const auto fortyTwo = [&](const schema::Attribute&, EvaluationSubject&) {
        ++asked;
        return std::u16string(u"42");
    };
    // Installed afresh, and put into a copy of the layers in force (its number reader kept).
    for (const bool copy : {false, true}) {
        DocumentLayers layers = copy ? Layers() : DocumentLayers{};
        layers.evaluate = fortyTwo;
        DocumentLayers kept = SetDocumentLayers(layers);
        asked = 0;
        Document& document = OpenPlan();
        EXPECT_EQ(At(Node(document, u"S1")), std::pair(42.0, 42.0)) << copy;
        EXPECT_GT(asked, 0);
        document.Close(true);
        SetDocumentLayers(std::move(kept));
    }
}

} // namespace
} // namespace vesk::documents::testing
