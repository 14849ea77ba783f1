// A property's labels moved onto the flags of a flag model and back onto the objects.
#include <gtest/gtest.h>

#include "../graph/flag_support.h"
#include "attributes/properties/label_attributes.h"
#include "display/render/graphic_object.h"
#include "graph/graphic_status.h"

namespace vesk::testing {
namespace {

class LabelRebuildTest : public FlagTest {
  protected:
    void SetUp() override {
        FlagTest::SetUp();
        other_ = Space(2.0);
        model_ = Model(3, 4);
        node_ = Node(u"n", 10, 20);
        FCreateFlag(model_, 2056, node_, 0);
        flag_ = FGetObjectFlag(node_, model_);
        ASSERT_NE(flag_, nullptr);
        property_ = RecCreateVARAPP(Group(T_NOEUD));
        RecSetInt(property_, A_VARAPP_TEXTE, F_PROPERTY_VALUE);
        text_ = RecCreateTEXTEVAR(Common(node_), property_);
        RecSetString(text_, A_TEXTEVAR_VALEUR, u"42");
        CreateValueLabelGraphics(text_);
    }
    // The labels of the object's graphics, by space: default first.
    std::vector<Record*> LabelsOf(void* object) {
        std::vector<Record*> out;
        for (Record* space : {GetDefaultSpace(), other_})
            ForEachMember(R_OBJGRAPH_TEXTEGRAPH, GraphicIn(object, space),
                          [&](Record* l) { out.push_back(l); });
        return out;
    }
    static int Status(Record* label) { return RecGetInt(label, A_TEXTEGRAPH_STATUT); }

    Record* other_ = nullptr;
    Record* model_ = nullptr;
    void* node_ = nullptr;
    void* flag_ = nullptr;
    Record* property_ = nullptr;
    Record* text_ = nullptr;
};

TEST_F(LabelRebuildTest, LabelsGoToTheFlagsAndComeBack) {
    ASSERT_EQ(LabelsOf(node_).size(), 2u);
    Record* shown = LabelsOf(node_)[1];
    RecSetInt(shown, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
    RecSetInt(GraphicIn(node_, other_), A_OBJGRAPH_STATUT, kGraphicDisplayed);

    RebuildObjectLabels(property_, model_);
    EXPECT_EQ(RecGetOwner(R_CLASSE_VARAPP_REF, property_), model_);
    // The label on screen in the other space waits to be erased; the template is gone.
    EXPECT_EQ(LabelsOf(node_), std::vector<Record*>{shown});
    EXPECT_EQ(Status(shown), kLabelDelete);
    EXPECT_EQ(RecGetInt(GraphicIn(node_, other_), A_OBJGRAPH_STATUT), kGraphicModified);
    const std::vector<Record*> onFlag = LabelsOf(flag_);
    ASSERT_EQ(onFlag.size(), 2u);
    for (Record* l : onFlag) {
        EXPECT_EQ(std::u16string(RecGetString(l, A_TEXTEGRAPH_VALTEXTE)), u"42");
        EXPECT_EQ(RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, l), text_);
    }

    RebuildObjectLabels(property_, model_);
    EXPECT_EQ(LabelsOf(flag_), onFlag) << "the same model changes nothing";

    RebuildObjectLabels(property_, nullptr);
    EXPECT_EQ(RecGetOwner(R_CLASSE_VARAPP_REF, property_), nullptr);
    EXPECT_TRUE(LabelsOf(flag_).empty()) << "labels never drawn go at once";
    // One new label per graphic; the one already retired is not kept a second time.
    const std::vector<Record*> back = LabelsOf(node_);
    ASSERT_EQ(back.size(), 2u);
    for (Record* l : back)
        EXPECT_EQ(Status(l), kLabelNew);
}

TEST_F(LabelRebuildTest, ATextWithoutADefaultLabelGetsItsLabelsAfresh) {
    for (Record* l : LabelsOf(node_))
        RecDeleteRecord(l);
    RebuildObjectLabels(property_, model_);
    EXPECT_TRUE(LabelsOf(node_).empty());
    EXPECT_EQ(LabelsOf(flag_).size(), 2u);
}

} // namespace
} // namespace vesk::testing
