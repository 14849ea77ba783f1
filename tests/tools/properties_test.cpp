/*
 * Checks the commands that switch a property's status and label display, and the popup menu that
 * offers them. The menu text carries the type and property names together with the name of a
 * procedure, and the last test calls such procedures by name in the same way. Results are read
 * from the effects stored on fake properties and from the redraw, legend and command lines in
 * world_.log. The fixture's type is a node, where a shared port makes labels compete for a place;
 * one test turns it into a link, where placement and position decide instead.
 */
#include "cvo/enums.h"
#include "print_fakes.h"
#include "properties/property_management.h"

#include <gtest/gtest.h>

namespace vesk::tools {
namespace {

using testing::Log;
using testing::World;

// Items are joined by && and the parts of an item by #: caption, command, procedure, type,
// property. A name containing either delimiter would change how the text is split, so the result
// is then empty.
TEST(PopupTextTest, ItemsForStatusAndLabel) {
    const std::u16string both =
        u"Property Enabled#CVGCommandExecuteProcedure#CvToolsComp.CvPropertyManagement::"
        u"ToggleStatus#GT#P&&Display Label#CVGCommandExecuteProcedure#"
        u"CvToolsComp.CvPropertyManagement::ToggleDisplayMode#GT#P";
    EXPECT_EQ(
        PropertyManagement::PopupText(u"Property Enabled", u"Display Label", u"GT", u"P", true),
        both);
    // Skipping the two characters of && leaves the second item alone, which is the whole menu when
    // the status item is left out.
    EXPECT_EQ(
        PropertyManagement::PopupText(u"Property Enabled", u"Display Label", u"GT", u"P", false),
        both.substr(both.find(u"&&") + 2));
    // Names that would add items or commands of their own get no menu.
    const struct {
        std::u16string_view enabled, display, type, property;
        bool withStatus;
    } refused[] = {
        {u"E", u"D", u"GT", u"P&&Evil#CVGCommandDeleteSelection", true},
        {u"E", u"D", u"G#T", u"P", false},
        {u"E&&x", u"D", u"GT", u"P", true},
        {u"E", u"D#", u"GT", u"P", false},
    };
    for (const auto& r : refused)
        EXPECT_EQ(
            PropertyManagement::PopupText(r.enabled, r.display, r.type, r.property, r.withStatus),
            u"");
    // A caption the menu does not show needs no check.
    EXPECT_NE(PropertyManagement::PopupText(u"E&&x", u"D", u"GT", u"P", false), u"");
}

// The type has one property of each kind because the kind decides both whether the status can be
// toggled and which display mode a shown label gets.
class PropertiesTest : public ::testing::Test {
  protected:
    PropertiesTest() {
        type_->graphicClass = cvo::cvGraphicNode;
        manager_->Initialize(world_.workspace);
    }
    // Indexing adds an empty entry when the effect is missing, so use contains() to ask whether an
    // effect is set.
    static std::int32_t Mode(testing::FakeProperty& p) {
        return static_cast<std::int32_t>(p.effects[cvo::cvPropertyLabelDisplayMode].IntegerValue());
    }

    World world_;
    // The order of these members matters: the type is made from world_, and the properties are
    // added to type_ by their initializers.
    com::Ptr<testing::FakeType> type_ = world_.AddType(u"Station");
    com::Ptr<testing::FakeProperty> discrete_ = type_->Add(u"Kind", cvo::cvDiscretePropertyType);
    com::Ptr<testing::FakeProperty> textual_ = type_->Add(u"Name", cvo::cvTextualPropertyType);
    com::Ptr<testing::FakeProperty> direct_ = type_->Add(u"Size", cvo::cvDirectPropertyType);
    com::Ptr<PropertyManagement> manager_ = com::Make<PropertyManagement>();
};

TEST_F(PropertiesTest, StatusTogglesFromAnyValueAndAnUnsetOneIsTheCallersFailure) {
    bool answer = true;
    // An unset status is an error and not a hidden "off": the query fails and resets answer, which
    // started as true.
    EXPECT_TRUE(com::Failed(manager_->ToggleStatus_IsChecked(u"Station", u"Kind", &answer)));
    EXPECT_FALSE(answer);
    EXPECT_TRUE(com::Failed(manager_->ToggleStatus(u"Station", u"Kind")));
    // The failed toggle must not create the effect as a side effect.
    EXPECT_FALSE(discrete_->effects.contains(cvo::cvPropertyStatus));
    EXPECT_TRUE(world_.log.empty());
    com::TakeErrorInfo();
    discrete_->effects[cvo::cvPropertyStatus] = com::Variant(std::int32_t{1});
    EXPECT_EQ(manager_->ToggleStatus_IsChecked(u"Station", u"Kind", &answer), com::S_OK);
    EXPECT_TRUE(answer);
    EXPECT_EQ(manager_->ToggleStatus(u"Station", u"Kind"), com::S_OK);
    EXPECT_EQ(discrete_->effects[cvo::cvPropertyStatus].IntegerValue(), 0);
    EXPECT_EQ(world_.log, (Log{"redraw view 0", "refresh legend 1"}));
    // A value other than 0 or 1 is not treated as on: toggling 7 gives 1, whereas toggling 1 gives
    // 0.
    discrete_->effects[cvo::cvPropertyStatus] = com::Variant(std::int32_t{7});
    manager_->ToggleStatus(u"Station", u"Kind");
    EXPECT_EQ(discrete_->effects[cvo::cvPropertyStatus].IntegerValue(), 1);
    // A textual property has no status to toggle, and a property that does not exist is answered
    // with false as well.
    manager_->ToggleStatus_IsEnabled(u"Station", u"Name", &answer);
    EXPECT_FALSE(answer);
    manager_->ToggleStatus_IsEnabled(u"Station", u"Missing", &answer);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(manager_->ToggleDisplayMode_IsEnabled());
    // Without an active view the property still changes.
    world_.workspace->noView = true;
    world_.log.clear();
    // The status goes from 1 to 0 as usual, but with no view neither the redraw nor the legend
    // refresh takes place.
    manager_->ToggleStatus(u"Station", u"Kind");
    EXPECT_TRUE(world_.log.empty());
    EXPECT_EQ(discrete_->effects[cvo::cvPropertyStatus].IntegerValue(), 0);
}

TEST_F(PropertiesTest, ShowingALabelHidesThoseAtItsPort) {
    // Kind and Name share port 2, while Size gets no port and so competes with neither.
    for (auto* p : {discrete_.Get(), textual_.Get()})
        p->effects[cvo::cvPropertyLabelPort] = com::Variant(std::int32_t{2});
    textual_->effects[cvo::cvPropertyLabelDisplayMode] = com::Variant(std::int32_t{2037});
    direct_->effects[cvo::cvPropertyLabelDisplayMode] = com::Variant(std::int32_t{2037});

    // Kind has no display mode yet, so this call shows its label and clears Name's; the next call
    // finds it shown and sets it back to 0.
    EXPECT_EQ(manager_->ToggleDisplayMode(u"Station", u"Kind"), com::S_OK);
    EXPECT_EQ(Mode(*discrete_), cvo::cvDisplayFilterName);
    EXPECT_EQ(Mode(*textual_), 0);   // same port
    EXPECT_EQ(Mode(*direct_), 2037); // no port set: kept
    EXPECT_EQ(world_.log, Log{"redraw view 0"});
    manager_->ToggleDisplayMode(u"Station", u"Kind");
    EXPECT_EQ(Mode(*discrete_), 0);
    // The third argument makes a discrete property show its value in place of the filter name.
    manager_->ToggleDisplayMode(u"Station", u"Kind", true);
    EXPECT_EQ(Mode(*discrete_), cvo::cvDisplayPropertyValue);
    direct_->effects.erase(cvo::cvPropertyLabelDisplayMode);
    // A direct property shows its value even without that argument.
    manager_->ToggleDisplayMode(u"Station", u"Size");
    EXPECT_EQ(Mode(*direct_), cvo::cvDisplayPropertyValue);
}

// A label is hidden only if both labels have the same placement. Absolute positions are compared
// when both have one: 5 and 5 hide, 5 and 6 do not. With 5 on one side only they are passed over,
// and the equal relative positions 3 and 3 still hide.
TEST_F(PropertiesTest, LinkLabelsShareAPlaceByPlacementThenPosition) {
    type_->graphicClass = cvo::cvGraphicLink;
    const auto set = [](testing::FakeProperty& p, std::int32_t effect, std::int32_t v) {
        p.effects[effect] = com::Variant(v);
    };
    // Q is Name, whose label is already shown, and P is Kind, which is about to be shown. A 0
    // means that the effect is not set at all.
    const struct {
        int placementQ, placementP, absoluteQ, absoluteP, relativeQ, relativeP;
        bool hidden;
    } cases[] = {
        {1, 1, 0, 0, 0, 0, true},  {1, 2, 0, 0, 0, 0, false}, {1, 1, 5, 5, 0, 0, true},
        {1, 1, 5, 6, 0, 0, false}, {1, 1, 0, 0, 3, 4, false}, {1, 1, 5, 0, 3, 3, true},
        {1, 1, 5, 0, 0, 0, true},  {0, 1, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        // Effects left from the previous case would otherwise count as set in this one.
        for (auto* p : {discrete_.Get(), textual_.Get()})
            p->effects.clear();
        const auto apply = [&](testing::FakeProperty& p, int placement, int absolute,
                               int relative) {
            if (placement != 0) set(p, cvo::cvPropertyLabelPlacement, placement);
            if (absolute != 0) set(p, cvo::cvPropertyLabelAbsolutePosition, absolute);
            if (relative != 0) set(p, cvo::cvPropertyLabelRelativePosition, relative);
        };
        apply(*textual_, c.placementQ, c.absoluteQ, c.relativeQ);
        apply(*discrete_, c.placementP, c.absoluteP, c.relativeP);
        set(*textual_, cvo::cvPropertyLabelDisplayMode, 2037);
        // After the clearing Kind has no display mode, so this toggle always shows it, and showing
        // is what hides a competing label.
        manager_->ToggleDisplayMode(u"Station", u"Kind");
        EXPECT_EQ(Mode(*textual_) == 0, c.hidden) << c.placementQ << c.placementP << c.absoluteQ
                                                  << c.absoluteP << c.relativeQ << c.relativeP;
    }
}

TEST_F(PropertiesTest, PopupOnTheChosenClickOnly) {
    // Connects a sink to the workspace; Switch becomes the caption of the status item, and 1 is
    // the kind of click that opens the menu.
    manager_->StartPopupMenuOnClickOnProperty(u"", u"Switch", 1);
    ASSERT_EQ(world_.workspace->sinks.size(), 1u);
    // Plays the host's event by invoking the sink directly: the click kind goes first and the
    // clicked property third.
    const auto click = [&](std::int32_t kind, testing::FakeProperty& p) {
        const com::Variant args[] = {
            com::Variant(kind), com::Variant::Null(),
            com::Variant::Dispatch(com::Ptr<com::IUnknown>(static_cast<cvo::ICvProperty*>(&p)))};
        world_.workspace->sinks[0]->Invoke(5, args, nullptr);
    };
    click(0, *discrete_);
    EXPECT_TRUE(world_.log.empty());
    // Name is textual, so its menu has the display item alone.
    click(1, *textual_);
    EXPECT_EQ(world_.log, (Log{"command CVGCommandPopupMenu",
                               "parameter Display Label#CVGCommandExecuteProcedure#"
                               "CvToolsComp.CvPropertyManagement::ToggleDisplayMode#Station#Name",
                               "execute"}));
    world_.log.clear();
    click(1, *discrete_);
    // A discrete property gets the status item first; 16 is the length of "parameter Switch".
    EXPECT_EQ(world_.log[1].substr(0, 16), "parameter Switch");
    manager_->StopPopupMenuOnClickOnProperty();
    world_.log.clear();
    click(1, *discrete_);
    EXPECT_TRUE(world_.log.empty());
    // A name holding a delimiter gets no menu at all.
    type_->Add(u"Evil&&X", cvo::cvDiscretePropertyType);
    // Refusing the name is not an error for the caller: the result is S_OK and no command is
    // executed.
    EXPECT_EQ(manager_->ExecutePopupMenu(u"Station", u"Evil&&X"), com::S_OK);
    EXPECT_TRUE(world_.log.empty());
}

// Menu texts refer to these procedures by name, so renaming one breaks the menus without any
// compile error.
TEST_F(PropertiesTest, ProceduresByName) {
    const com::Variant args[] = {com::Variant(u"Station"), com::Variant(u"Kind")};
    com::Variant result;
    ASSERT_EQ(com::CallByName(manager_.Get(), u"ToggleStatus_IsEnabled", args, &result), com::S_OK);
    // Automation represents true as -1, so the check asks for non-zero and not for 1.
    EXPECT_NE(result.IntegerValue(), 0);
    // Two arguments are enough by name too: the optional third defaults to the filter name for a
    // discrete property.
    ASSERT_EQ(com::CallByName(manager_.Get(), u"ToggleDisplayMode", args, &result), com::S_OK);
    EXPECT_EQ(Mode(*discrete_), cvo::cvDisplayFilterName);
    ASSERT_EQ(com::CallByName(manager_.Get(), u"CommandNameDisplay", {}, &result), com::S_OK);
    EXPECT_EQ(result.Text(), u"Display Label");
}

} // namespace
} // namespace vesk::tools
