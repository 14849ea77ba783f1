/*
 * Drives the dialog that creates a property on a graphic type and checks the outcome in the model,
 * the tree's log, the host's modified flag and the message boxes. The fixture makes a node, a link
 * and a sub-link and opens a fresh dialog on one of them; the tests then pick a kind, a value type
 * or effect and a name, and call Ok. A successful Ok closes the dialog, while a refused one leaves
 * it open with one message.
 */
#include "designer/dialogs/property/create_property_dialog.h"
#include "dialog_fixture.h"

#include "cvo/enums.h"

namespace vesk::designer::dialogs::testing {
namespace {

using tree::Check;
using tree::TypeOf;

class CreatePropertyTest : public DialogTest {
  protected:
    void SetUp() override {
        Open();
        node_ = GraphicType(u"Pump", cvo::cvGraphicNode, true);
        link_ = GraphicType(u"Main", cvo::cvGraphicLink, true);
        subLink_ = GraphicType(u"Branch", cvo::cvGraphicSubLink, true);
    }
    // The caller owns the dialog, which comes back already shown; it holds a plain pointer to
    // tree_, so it must not outlive the fixture.
    std::unique_ptr<CreatePropertyDialog> Dialog(cvo::ICvGraphicType* type) {
        auto d = std::make_unique<CreatePropertyDialog>(&tree_);
        d->SetGraType(com::Ptr<cvo::ICvGraphicType>(type));
        Show(*d);
        return d;
    }
    // The value is converted to I4 before it is read, so callers can compare plain numbers
    // whatever type the variant held.
    std::int32_t Effect(cvo::ICvProperty* p, std::int32_t effect) {
        com::Variant v, i;
        Check(p->GetEffect(effect, &v));
        Check(com::ChangeType(v, com::VarType::I4, i));
        return static_cast<std::int32_t>(i.IntegerValue());
    }
    // Absence is an ordinary answer here, so the call's result is not checked and the pointer
    // alone decides. TakeErrorInfo removes the error details a failed lookup can leave, before a
    // later call reports them.
    bool HasProperty(cvo::ICvGraphicType* type, std::u16string_view name) {
        com::Ptr<cvo::ICvProperty> p;
        type->GetProperty(name, p.Put());
        com::TakeErrorInfo();
        return static_cast<bool>(p);
    }

    com::Ptr<cvo::ICvGraphicType> node_, link_, subLink_;
};

TEST_F(CreatePropertyTest, LoadOffersTextualWithStringSelected) {
    auto d = Dialog(node_.Get());
    EXPECT_EQ(d->Title(), u"Create Property");
    EXPECT_EQ(d->Help(), 1311);
    EXPECT_EQ(d->kind.Selected(), static_cast<int>(PropertyKind::Textual));
    EXPECT_EQ(d->KindCaption(PropertyKind::Bounded), u"Bounded");
    EXPECT_EQ(d->PropertyType(), cvo::cvTextualPropertyType);
    EXPECT_EQ(Entries(d->valueType),
              (std::vector<std::u16string>{u"String", u"Integer", u"Double"}));
    EXPECT_EQ(d->valueType.Text(), u"String");
    EXPECT_EQ(d->ListLabel(), u"Value Type");
    EXPECT_FALSE(d->ok.Enabled());
    d->name.UserTypeText(u" ");
    EXPECT_TRUE(d->ok.Enabled()); // spaces count as text
}

// The direct kind lists the driven effects (fewer for links and sub-links), "Symbol Name"
// preselected; going back to any other kind restores the three value types, "String" selected.
TEST_F(CreatePropertyTest, DirectKindListsEffectsByClass) {
    const struct {
        cvo::ICvGraphicType* type;
        int count;
    } cases[] = {{node_.Get(), 25}, {link_.Get(), 13}, {subLink_.Get(), 13}};
    for (const auto& c : cases) {
        auto d = Dialog(c.type);
        d->kind.UserClick(static_cast<int>(PropertyKind::Direct));
        EXPECT_EQ(d->valueType.ListCount(), c.count);
        EXPECT_EQ(d->valueType.Text(), u"Symbol Name");
        EXPECT_EQ(d->ListLabel(), u"Direct Effect");
        EXPECT_EQ(d->PropertyType(), cvo::cvDirectPropertyType);
        d->kind.UserClick(static_cast<int>(PropertyKind::Bounded));
        EXPECT_EQ(Entries(d->valueType),
                  (std::vector<std::u16string>{u"String", u"Integer", u"Double"}));
        EXPECT_EQ(d->valueType.Text(), u"String");
        EXPECT_EQ(d->ListLabel(), u"Value Type");
        EXPECT_EQ(d->PropertyType(), cvo::cvBoundedPropertyType);
        // Going from one non-direct kind to another keeps "String" selected as well.
        d->kind.UserClick(static_cast<int>(PropertyKind::Discrete));
        EXPECT_EQ(d->valueType.Text(), u"String");
    }
}

TEST_F(CreatePropertyTest, CreatesEachKind) {
    const struct {
        PropertyKind kind;
        const char16_t* name;
        const char16_t* choice;
        std::int32_t type;
        // Integer is 1, Double 2 and String 3. For a direct property the chosen effect decides it:
        // Line Width gives 2, Symbol Name 3 and Fill Color 1.
        std::int32_t valueType;
        std::int32_t labelMode; // -1: left as created
        std::int32_t effect;    // direct only
    } cases[] = {
        {PropertyKind::Textual, u"Caption", u"String", 2063, 3, -1, 0},
        {PropertyKind::Discrete, u"State", u"Integer", 2060, 1, 0, 0},
        {PropertyKind::Bounded, u"Load", u"Double", 2061, 2, 0, 0},
        {PropertyKind::Bounded, u"Zone", u"String", 2061, 3, 0, 0},
        {PropertyKind::Direct, u"Width", u"Line Width", 2064, 2, -1, 1002},
        {PropertyKind::Direct, u"Icon", u"Symbol Name", 2064, 3, -1, 1021},
        {PropertyKind::Direct, u"Colour", u"Fill Color", 2064, 1, -1, 1006},
    };
    for (const auto& c : cases) {
        auto d = Dialog(node_.Get());
        // The kind comes before the choice, because switching between direct and the other kinds
        // refills the list and selects its default, which would lose a choice made earlier.
        d->kind.UserClick(static_cast<int>(c.kind));
        d->valueType.SetText(c.choice);
        // Typed with blanks around it, yet logged and looked up below as plain "Caption" and so
        // on: Ok trims the name.
        d->name.UserTypeText(std::u16string(u"  ") + c.name + u" ");
        // Cleared just before Ok, so the flag and the log show what Ok did and nothing from
        // earlier cases.
        host_.modified = false;
        tree_.log.clear();
        d->Ok();
        ASSERT_FALSE(d->IsOpen()) << Utf8(c.name);
        EXPECT_TRUE(host_.modified);
        EXPECT_EQ(tree_.log,
                  (std::vector<std::string>{"refresh", "edit property Pump " + Utf8(c.name)}));
        com::Ptr<cvo::ICvProperty> p;
        Check(node_->GetProperty(c.name, p.Put()));
        EXPECT_EQ(TypeOf(p.Get()), c.type);
        EXPECT_EQ(Effect(p.Get(), cvo::cvPropertyValueType), c.valueType) << Utf8(c.name);
        if (c.labelMode >= 0) {
            EXPECT_EQ(Effect(p.Get(), cvo::cvPropertyLabelDisplayMode), c.labelMode);
        }
        if (c.effect != 0) {
            std::int32_t effect = 0;
            // The graphic effect is read through the direct property's own interface, so the other
            // kinds, marked 0, skip this.
            Check(p.As<cvo::ICvDirectProperty>()->GetGraphicEffect(&effect));
            EXPECT_EQ(effect, c.effect);
        }
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(CreatePropertyTest, RefusalsKeepTheDialogOpen) {
    auto d = Dialog(node_.Get());
    // Blanks enable the OK button but trim to nothing, so Ok refuses, empties the box and disables
    // the button again.
    d->name.UserTypeText(u"   ");
    d->Ok();
    EXPECT_EQ(d->name.Text(), u"");
    EXPECT_FALSE(d->ok.Enabled());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"The property must have a name"}));
    EXPECT_TRUE(d->IsOpen());

    d->name.UserTypeText(u"State");
    d->Ok();
    ASSERT_FALSE(d->IsOpen());
    // State exists by now, so the first two are duplicates, STATE because case does not count;
    // Bad#Name is new but refused as a name.
    for (const char16_t* again : {u"State", u"STATE", u"Bad#Name"}) {
        const std::size_t before = Boxes().size();
        host_.modified = false;
        d = Dialog(node_.Get());
        d->name.UserTypeText(again);
        d->Ok();
        EXPECT_TRUE(d->IsOpen()) << Utf8(again);
        EXPECT_EQ(Boxes().size(), before + 1);
        EXPECT_FALSE(host_.modified);
    }
}

// A tree that cannot show the new property.
class FailingTree final : public TreeAccess {
  public:
    // Succeeds, so the failure comes from EditProperty, which Ok calls after the refresh, when the
    // property already exists.
    void RefreshTree() override {}
    ProposedParent CurrentParent() override { return {}; }
    void SetCaption(std::u16string_view) override {}
    void EditDocumentType(std::u16string_view) override {}
    void EditGraphicType(std::u16string_view) override {}
    void EditGraphicTypeFromAssociation(std::u16string_view, std::u16string_view) override {}
    void EditProperty(cvo::ICvGraphicType*, std::u16string_view) override {
        throw Failure{com::E_FAIL, u"Node not found"};
    }
    void EditUserData(cvo::ICvGraphicType*, std::u16string_view) override {}
    void EditFlagModel(std::u16string_view) override {}
    void EditPatternModel(std::u16string_view) override {}
    void EditAttribute(cvo::ICvElementType*, std::u16string_view) override {}
    void EditBehavior(std::u16string_view, std::int32_t) override {}
};

// A failure after the property was made takes it away again, so a second OK can succeed.
TEST_F(CreatePropertyTest, FailureAfterCreationRemovesTheProperty) {
    // Declared before the dialog, which holds a pointer to it, so that it is destroyed after the
    // dialog.
    FailingTree failing;
    CreatePropertyDialog d(&failing);
    d.SetGraType(node_);
    Show(d);
    d.kind.UserClick(static_cast<int>(PropertyKind::Discrete));
    d.name.UserTypeText(u"State");
    d.Ok();
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Node not found"}));
    EXPECT_FALSE(host_.modified);
    EXPECT_FALSE(HasProperty(node_.Get(), u"State"));

    // With the working tree the same name is accepted; a leftover State would have been refused as
    // a duplicate.
    auto again = Dialog(node_.Get());
    again->name.UserTypeText(u"State");
    again->Ok();
    EXPECT_FALSE(again->IsOpen());
    EXPECT_TRUE(HasProperty(node_.Get(), u"State"));
}

} // namespace
} // namespace vesk::designer::dialogs::testing
