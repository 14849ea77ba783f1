// The association and attachment dialogs: their lists, their checks and what they bind.
#include "designer/dialogs/model/association_dialogs.h"
#include "designer/tree/checks/filter_checks.h"
#include "dialog_fixture.h"

#include <gtest/gtest.h>

namespace vesk::designer::dialogs::testing {
namespace {

using Log = std::vector<std::string>;
using Names = std::vector<std::u16string>;

// Each test starts from a freshly built model, whose type and attribute names appear in the
// expected lists. The tests fill a dialog's fields, press OK and then look at four places: the
// message boxes, whether the dialog is still open, the tree's log and the model itself.
class AssociationTest : public DialogTest {
  protected:
    void SetUp() override {
        Open();
        BuildFullModel();
    }
    // The result code is dropped, and PropertyOf uses the pointer at once, so both helpers expect
    // names that exist in the model.
    com::Ptr<cvo::ICvGraphicType> Graphic(std::u16string_view name) {
        com::Ptr<cvo::ICvGraphicType> type;
        workspace_->GetGraphicType(name, type.Put());
        return type;
    }
    com::Ptr<cvo::ICvProperty> PropertyOf(std::u16string_view type, std::u16string_view name) {
        com::Ptr<cvo::ICvProperty> property;
        Graphic(type)->GetProperty(name, property.Put());
        return property;
    }
    // The dialog gets its two checks, for discrete and for bounded filters, from outside. Building
    // it here gives each test the same checks that the tree module uses.
    AddFilterDialog FilterDialog() {
        return AddFilterDialog(tree::CheckDiscreteFilter, tree::CheckBoundedFilter);
    }
};

// The type's own attributes come first, here Size and the new Kind, then those inherited. Kind is
// also an attribute further up, but it is listed once, at the place of the nearest type.
TEST_F(AssociationTest, AttributeChoicesAreTheTypesThenItsAncestorsOnce) {
    Attribute(Graphic(u"Valve").Get(), u"Kind", 1);
    EXPECT_EQ(AttributeChoices(Graphic(u"Valve").Get()),
              (Names{u"Size", u"Kind", u"Name", u"Label", u"Where", u"Owner"}));
}

TEST_F(AssociationTest, AssociatePropertyListsUnboundPropertiesAndChecksAttributeFirst) {
    AssociatePropertyDialog dialog(&tree_);
    dialog.SetGraphicType(Graphic(u"Valve"));
    Show(dialog);
    EXPECT_EQ(dialog.Title(), u"Associate Property");
    EXPECT_EQ(Entries(dialog.property), (Names{u"Caption", u"Load"}));
    EXPECT_EQ(dialog.property.Text(), u"");
    EXPECT_EQ(dialog.attribute.Text(), u"");

    struct Case {
        int property; // -1: none chosen
        int attribute;
        const char* box;
    };
    // With both fields empty the message is about the attribute, so that check comes first. The
    // property is asked for once an attribute is chosen.
    const Case cases[] = {
        {-1, -1, "The Attribute must have a name"},
        {0, -1, "The Attribute must have a name"},
        {-1, 0, "The Property must have a name"},
    };
    // A refused OK leaves the dialog open, so one dialog goes through all the cases. The boxes are
    // cleared each time to keep the messages apart.
    for (const Case& c : cases) {
        ui_.ClearCalls();
        dialog.property.SetListIndex(c.property);
        dialog.attribute.SetListIndex(c.attribute);
        dialog.Ok();
        EXPECT_EQ(Boxes(), (Log{c.box}));
        EXPECT_TRUE(dialog.IsOpen());
    }
    ui_.ClearCalls();
    dialog.property.UserSelect(1);
    dialog.attribute.UserSelect(0);
    dialog.Ok();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(dialog.IsOpen());
    // The order matters: the tree is refreshed before the new node is selected, because the node
    // for the binding doesn't exist in the tree until then.
    EXPECT_EQ(tree_.log, (Log{"refresh", "edit property Valve Load - (Size)"}));
    EXPECT_TRUE(host_.modified);
    com::Ptr<cvo::ICvAttribute> bound;
    // Read back from the graphic type, to show that the binding reached the model and not just the
    // tree.
    Check(Graphic(u"Valve")->AssociatedPropertyAttribute(u"Load", bound.Put()));
    ASSERT_TRUE(bound);
    EXPECT_EQ(NameOf(bound.Get()), u"Size");
}

TEST_F(AssociationTest, AssociateUserData) {
    struct Case {
        const char16_t* name;
        const char16_t* attribute;
        Log boxes;
        bool open;
    };
    // The checks run from missing to wrong. An empty attribute is reported before a blank name, as
    // the first two cases show with the same blank name. After that come an attribute the type
    // doesn't have and a name that isn't an identifier because of its hyphen.
    const Case cases[] = {
        {u"   ", u"", {"The Attribute must have a name"}, true},
        {u"   ", u"Name", {"The UserData must have a name"}, true},
        {u"Code", u"Nowhere", {"Attribute not found"}, true},
        {u"Bad-Name", u"Name", {"Invalid identifier"}, true},
        {u" Code ", u"Kind", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name) + "/" + Utf8(c.attribute));
        ui_.ClearCalls();
        tree_.log.clear();
        AssociateUserDataDialog dialog(&tree_);
        dialog.SetGraphicType(Graphic(u"Station"));
        Show(dialog);
        EXPECT_EQ(Entries(dialog.attribute),
                  (Names{u"Name", u"Kind", u"Label", u"Where", u"Owner"}));
        dialog.name.SetText(c.name);
        // The attribute is typed and not picked from the list, which is how a name such as Nowhere
        // can get into the field.
        dialog.attribute.UserType(c.attribute);
        dialog.Ok();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(dialog.IsOpen(), c.open);
        // The trimmed name is put back into the field on refusal as well as on success, so three
        // blanks turn into an empty field.
        EXPECT_EQ(dialog.name.Text(), Trimmed(c.name));
        if (!c.open) {
            EXPECT_EQ(tree_.log, (Log{"refresh", "edit userdata Station Code - (Kind)"}));
        }
    }
}

TEST_F(AssociationTest, CreateAssociationOffersGroupsNotYetAssociated) {
    // A new graphic group with no tie to the document type, so it has to turn up at the end of the
    // offered list.
    GraphicType(u"Other", 2006, true);
    com::Ptr<cvo::ICvDocumentType> district;
    workspace_->GetDocumentType(u"District", district.Put());
    CreateAssociationDialog dialog(&tree_);
    dialog.SetDocumentType(district);
    Show(dialog);
    // Main has no group and Station is associated already; Valve has its father's group.
    EXPECT_EQ(Entries(dialog.graphicType), (Names{u"Valve", u"Frame", u"Other"}));
    EXPECT_EQ(dialog.graphicType.Text(), u"Valve");
    // The first entry, Valve, is preselected. Choosing entry 2 shows that OK takes the current
    // choice and not the default.
    dialog.graphicType.UserSelect(2);
    dialog.Ok();
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(tree_.log, (Log{"refresh", "edit association Other District"}));
    com::Ptr<cvo::ICvAssociations> made;
    Check(builder_->GetAssociations(district.Get(), Graphic(u"Other").Get(), made.Put()));
    EXPECT_EQ(Items(made.Get()).size(), 1u);
}

TEST_F(AssociationTest, AddFilterChecksTrimmedFieldsAndNumbersAboveTheLast) {
    const auto state = PropertyOf(u"Station", u"State");
    const auto discrete = state.As<cvo::ICvDiscreteProperty>();
    com::Ptr<cvo::ICvDiscreteFilter> f;
    // Check throws Failure when a call is refused. Catching it here puts the description into the
    // test's output.
    try {
        Check(discrete->AddFilter(1, u"Open", com::Variant(u"1"), f.Put()));
        Check(discrete->AddFilter(2, u"Ajar", com::Variant(u"2"), f.Put()));
        Check(discrete->AddFilter(3, u"Shut", com::Variant(u"3"), f.Put()));
        // Leaves Open with value 1 and Shut with value 3. The value 2 is free again, which the
        // last case below relies on.
        Check(state.As<cvo::ICvFilteredProperty>()->DeleteFilter(2));
    } catch (const Failure& e) {
        FAIL() << Utf8(e.description);
    }

    struct Case {
        const char16_t* name;
        const char16_t* value;
        Log boxes;
    };
    // Name and value are both trimmed before they are compared, so " 2 " counts as 2. The three
    // refusals share one message, and each is given a valid partner field so that a single rule is
    // tested at a time.
    const Case cases[] = {
        {u"   ", u"5", {"Invalid Value"}},   // blank: no filter without a name
        {u"Open", u"5", {"Invalid Value"}},  // a name the property has
        {u"Again", u"3", {"Invalid Value"}}, // a value the property has
        {u" Half ", u" 2 ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.name));
        ui_.ClearCalls();
        auto dialog = FilterDialog();
        dialog.SetElements(AddFilterDialog::kDiscrete);
        dialog.SetContainer(&host_);
        dialog.SetPropertyAdd(state);
        dialog.Load();
        EXPECT_EQ(dialog.Title(), u"Add a discrete filter");
        // A discrete filter has one value, so the second field is hidden. A bounded filter shows
        // it and takes the two limits.
        EXPECT_FALSE(dialog.value2.Visible());
        dialog.name.SetText(c.name);
        dialog.value1.SetText(c.value);
        dialog.Ok();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(dialog.IsOpen(), !c.boxes.empty());
    }
    com::Ptr<cvo::ICvDiscreteFilters> filters;
    Check(discrete->GetFilters(filters.Put()));
    std::vector<std::pair<std::int32_t, std::u16string>> numbers;
    for (const auto& filter : Items(filters.Get())) {
        std::int32_t number = 0;
        filter->GetNumber(&number);
        numbers.emplace_back(number, NameOf(filter.Get()));
    }
    // After a deletion the filters are numbered afresh; the new one comes after the last.
    EXPECT_EQ(numbers, (std::vector<std::pair<std::int32_t, std::u16string>>{
                           {1, u"Open"}, {2, u"Shut"}, {3, u"Half"}}));
    EXPECT_TRUE(host_.modified);
}

TEST_F(AssociationTest, AddBoundedFilterAndClosingByThePage) {
    const auto load = PropertyOf(u"Station", u"Load");
    auto dialog = FilterDialog();
    dialog.SetElements(AddFilterDialog::kBounded);
    dialog.SetContainer(&host_);
    dialog.SetPropertyAdd(load);
    dialog.Load();
    EXPECT_EQ(dialog.Title(), u"Add a bounded filter");
    EXPECT_EQ(dialog.Help(), 1339);
    EXPECT_EQ(dialog.Fields()[1].label, u"LowerValue");
    EXPECT_EQ(dialog.Fields()[2].label, u"UpperValue");
    EXPECT_TRUE(dialog.value2.Visible());
    dialog.name.SetText(u"Low");
    dialog.value1.SetText(u"0");
    dialog.value2.SetText(u"10");
    dialog.Ok();
    EXPECT_FALSE(dialog.IsOpen());
    std::int32_t count = 0;
    Check(load.As<cvo::ICvFilteredProperty>()->GetFilterCount(&count));
    EXPECT_EQ(count, 1);
    // The page going away closes the dialog.
    dialog.SetPropertyAdd(load);
    dialog.Load();
    dialog.SetPropertyAdd(nullptr);
    EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(AssociationTest, AddModelOffersWhatIsNotAttached) {
    com::Ptr<cvo::ICvFlagModel> flag;
    Check(builder_->CreateFlagModel(u"Beacon", flag.Put()));
    AddModelDialog dialog;
    // The value of fwhat chooses the kind of model: 3 offers flag models for a graphic type, 2
    // offers pattern models for a discrete filter. The matching target has to be set before Load,
    // which fills the list.
    dialog.fwhat = 3;
    dialog.graType = Graphic(u"Station");
    dialog.workSpace = workspace_;
    dialog.Load();
    EXPECT_EQ(dialog.Title(), u"Add Flag");
    EXPECT_EQ(Entries(dialog.model), (Names{u"Alarm", u"Beacon"}));
    EXPECT_EQ(dialog.model.Text(), u"Alarm");
    dialog.Ok();
    EXPECT_FALSE(dialog.IsOpen());
    // A second Load on the same dialog has to build the list anew: Alarm was attached by the first
    // OK, so Beacon alone is left.
    dialog.graType = Graphic(u"Station");
    dialog.workSpace = workspace_;
    dialog.Load();
    EXPECT_EQ(Entries(dialog.model), (Names{u"Beacon"}));

    // Pattern models of a discrete filter; with every one attached the list is empty and OK
    // changes nothing.
    const auto discrete = PropertyOf(u"Station", u"State").As<cvo::ICvDiscreteProperty>();
    com::Ptr<cvo::ICvDiscreteFilter> filter;
    Check(discrete->AddFilter(1, u"Open", com::Variant(u"1"), filter.Put()));
    AddModelDialog patterns;
    patterns.fwhat = 2;
    patterns.discreteProp = filter;
    // The list shrinks from 2 to 1 to 0 as OK attaches the preselected model. In the third round
    // OK has nothing to attach and still closes, without a message.
    for (int round = 0; round < 3; ++round) {
        patterns.workSpace = workspace_;
        patterns.Load();
        EXPECT_EQ(patterns.Title(), u"Add Pattern Model");
        EXPECT_EQ(static_cast<int>(patterns.model.ListCount()), 2 - round);
        patterns.Ok();
        EXPECT_FALSE(patterns.IsOpen());
    }
    com::Ptr<cvo::ICvPatternModels> attached;
    Check(filter->GetPatternModels(attached.Put()));
    // Two models after three rounds: the last OK added nothing and repeated nothing.
    EXPECT_EQ(Items(attached.Get()).size(), 2u);
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
} // namespace vesk::designer::dialogs::testing
