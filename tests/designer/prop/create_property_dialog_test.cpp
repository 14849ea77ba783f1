#include "designer/dialogs/property/create_property_dialog.h"
#include "tree_fixture.h"

#include "cvo/enums.h"

namespace vesk::designer::tree::testing {
namespace {

using dialogs::CreatePropertyDialog;
using dialogs::PropertyKind;

class CreatePropertyTest : public SessionTest {
  protected:
    void SetUp() override {
        Open();
        node_ = GraphicType(u"Pump", cvo::cvGraphicNode, true);
        link_ = GraphicType(u"Main", cvo::cvGraphicLink, true);
        subLink_ = GraphicType(u"Branch", cvo::cvGraphicSubLink, true);
    }
    std::unique_ptr<CreatePropertyDialog> Dialog(cvo::ICvGraphicType* type) {
        auto d = std::make_unique<CreatePropertyDialog>(CreatePropertyDialog::Services{
            .message = [this](std::u16string_view text) { messages_.emplace_back(text); },
            .showProperty =
                [this](cvo::ICvGraphicType*, std::u16string_view name) {
                    if (failShow_) throw dialogs::DialogError{u"Tree refused"};
                    shown_.emplace_back(name);
                },
            .application = &app_,
        });
        d->SetGraType(com::Ptr<cvo::ICvGraphicType>(type));
        d->Load();
        return d;
    }
    std::vector<std::u16string> Items(const forms::ComboBox& list) {
        std::vector<std::u16string> items;
        for (int i = 0; i < list.ListCount(); ++i)
            items.push_back(list.List(i));
        return items;
    }
    std::int32_t Effect(cvo::ICvProperty* p, std::int32_t effect) {
        com::Variant v, i;
        Check(p->GetEffect(effect, &v));
        Check(com::ChangeType(v, com::VarType::I4, i));
        return static_cast<std::int32_t>(i.IntegerValue());
    }

    com::Ptr<cvo::ICvGraphicType> node_, link_, subLink_;
    panel::OpenApplication app_;
    std::vector<std::u16string> messages_;
    std::vector<std::u16string> shown_;
    bool failShow_ = false;
};

TEST_F(CreatePropertyTest, LoadOffersTextualWithStringSelected) {
    auto d = Dialog(node_.Get());
    EXPECT_EQ(d->title, u"Create Property");
    EXPECT_EQ(d->kind.Selected(), static_cast<int>(PropertyKind::Textual));
    EXPECT_EQ(d->PropertyType(), cvo::cvTextualPropertyType);
    EXPECT_EQ(Items(d->valueType), (std::vector<std::u16string>{u"String", u"Integer", u"Double"}));
    EXPECT_EQ(d->valueType.Text(), u"String");
    EXPECT_EQ(d->listLabel, u"Value Type");
    EXPECT_FALSE(d->ok.Enabled());
    d->name.UserTypeText(u" ");
    EXPECT_TRUE(d->ok.Enabled()); // spaces count as text
}

// The direct kind lists the driven effects (fewer for links and sub-links), "Symbol Name"
// preselected; going back restores the value types.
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
        EXPECT_EQ(d->listLabel, u"Direct Effect");
        EXPECT_EQ(d->PropertyType(), cvo::cvDirectPropertyType);
        d->kind.UserClick(static_cast<int>(PropertyKind::Bounded));
        EXPECT_EQ(d->valueType.Text(), u"String");
        EXPECT_EQ(d->listLabel, u"Value Type");
        EXPECT_EQ(d->PropertyType(), cvo::cvBoundedPropertyType);
    }
}

TEST_F(CreatePropertyTest, CreatesEachKind) {
    const struct {
        PropertyKind kind;
        const char16_t* name;
        const char16_t* choice;
        std::int32_t type;
        std::int32_t valueType;
        std::int32_t labelMode; // -1: left as created
    } cases[] = {
        {PropertyKind::Textual, u"Caption", u"String", 2063, 3, -1},
        {PropertyKind::Discrete, u"State", u"Integer", 2060, 1, 0},
        {PropertyKind::Bounded, u"Load", u"Double", 2061, 2, 0},
        {PropertyKind::Direct, u"Colour", u"Line Width", 2064, 2, -1},
    };
    com::Ptr<cvo::ICvProperty> textual;
    for (const auto& c : cases) {
        auto d = Dialog(node_.Get());
        d->kind.UserClick(static_cast<int>(c.kind));
        d->valueType.SetText(c.choice);
        d->name.UserTypeText(std::u16string(u"  ") + c.name + u" ");
        app_.SetModified(false);
        d->ok.UserClick();
        ASSERT_TRUE(d->Closed()) << Utf8(c.name);
        EXPECT_TRUE(app_.Modified());
        EXPECT_EQ(shown_.back(), c.name);
        com::Ptr<cvo::ICvProperty> p;
        Check(node_->GetProperty(c.name, p.Put()));
        EXPECT_EQ(TypeOf(p.Get()), c.type);
        EXPECT_EQ(Effect(p.Get(), cvo::cvPropertyValueType), c.valueType) << Utf8(c.name);
        if (c.labelMode >= 0)
            EXPECT_EQ(Effect(p.Get(), cvo::cvPropertyLabelDisplayMode), c.labelMode);
        if (c.type == 2063) textual = p;
        if (c.type == 2064) {
            std::int32_t effect = 0;
            Check(p.As<cvo::ICvDirectProperty>()->GetGraphicEffect(&effect));
            EXPECT_EQ(effect, 1002);
        }
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CreatePropertyTest, RefusalsKeepTheDialogOpen) {
    auto d = Dialog(node_.Get());
    d->name.UserTypeText(u"   ");
    d->ok.UserClick();
    EXPECT_EQ(d->name.Text(), u"");
    EXPECT_FALSE(d->ok.Enabled());
    EXPECT_EQ(messages_, (std::vector<std::u16string>{u"The property must have a name"}));
    EXPECT_FALSE(d->Closed());

    d->name.UserTypeText(u"State");
    d->ok.UserClick();
    ASSERT_TRUE(d->Closed());
    for (const char16_t* again : {u"State", u"STATE", u"Bad#Name"}) {
        messages_.clear();
        app_.SetModified(false);
        d = Dialog(node_.Get());
        d->name.UserTypeText(again);
        d->ok.UserClick();
        EXPECT_FALSE(d->Closed()) << Utf8(again);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_FALSE(app_.Modified());
    }
}

// A failure after the property was made takes it away again: a second OK can succeed.
TEST_F(CreatePropertyTest, FailureAfterCreationRemovesTheProperty) {
    auto d = Dialog(node_.Get());
    d->kind.UserClick(static_cast<int>(PropertyKind::Discrete));
    d->name.UserTypeText(u"State");
    failShow_ = true;
    d->ok.UserClick();
    EXPECT_FALSE(d->Closed());
    EXPECT_EQ(messages_, (std::vector<std::u16string>{u"Tree refused"}));
    EXPECT_FALSE(app_.Modified());
    com::Ptr<cvo::ICvProperty> p;
    node_->GetProperty(u"State", p.Put());
    EXPECT_FALSE(p);
    failShow_ = false;
    d->ok.UserClick();
    EXPECT_TRUE(d->Closed());
}

} // namespace
} // namespace vesk::designer::tree::testing
