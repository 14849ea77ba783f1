// The copies: a property onto another group by the target's kind, a graphic type with what it
// defines, a document type, a behaviour; and failed copies that leave nothing behind.
#include "designer/dialogs/model/copy_dialogs.h"
#include "designer/dialogs/model/copy_procedures.h"
#include "dialog_fixture.h"
#include "failing_property.h"

#include <gtest/gtest.h>

namespace vesk::designer::dialogs::testing {
namespace {

using Log = std::vector<std::string>;
using Names = std::vector<std::u16string>;

// Builds the full model for each test and adds helpers that read effects back from a copy. A
// typical test dresses up a source object, copies it through the dialog and compares the new
// object with what the target should carry. The refusal tests check instead that model, tree log
// and modified flag are untouched.
class CopyTest : public DialogTest {
  protected:
    void SetUp() override {
        Open();
        BuildFullModel();
    }
    // Tests also use this to show that a type is absent, so a failed lookup is allowed. Its error
    // information is taken and dropped here, so that it can't be picked up by a later call.
    com::Ptr<cvo::ICvGraphicType> Graphic(std::u16string_view name) {
        com::Ptr<cvo::ICvGraphicType> type;
        workspace_->GetGraphicType(name, type.Put());
        com::TakeErrorInfo();
        return type;
    }
    // Gives a null pointer when the type or the property is missing, which is how the tests check
    // that a refused copy left nothing on the target.
    com::Ptr<cvo::ICvProperty> PropertyOf(std::u16string_view type, std::u16string_view name) {
        com::Ptr<cvo::ICvProperty> property;
        if (auto t = Graphic(type)) t->GetProperty(name, property.Put());
        com::TakeErrorInfo();
        return property;
    }
    // Works for properties, filters and graphic types alike. The flag starts at 0, so a call that
    // fails counts as not set.
    static bool IsSet(auto* object, std::int32_t effect) {
        std::int16_t set = 0;
        object->IsEffectSet(effect, &set);
        com::TakeErrorInfo();
        return set != 0;
    }
    // Brings the stored value to a 32-bit integer whatever type the variant has, so the
    // comparisons don't depend on how an effect is kept. Failures aren't reported here and show up
    // as an unexpected number.
    static std::int32_t Int(auto* object, std::int32_t effect) {
        com::Variant value;
        object->GetEffect(effect, &value);
        com::Variant i4;
        com::ChangeType(value, com::VarType::I4, i4);
        return static_cast<std::int32_t>(i4.IntegerValue());
    }

    // The Station's State: three filters with fill, frame and symbol effects, a pattern model
    // and a sub-symbol effect on the first; label placement, text colour and text precision on
    // the property; the Alarm flag model.
    com::Ptr<cvo::ICvDiscreteProperty> DressState() {
        const auto state = PropertyOf(u"Station", u"State").As<cvo::ICvDiscreteProperty>();
        com::Ptr<cvo::ICvPatternModel> arrow;
        Check(workspace_->GetPatternModel(u"Arrow", arrow.Put()));
        for (std::int32_t n = 1; n <= 3; ++n) {
            com::Ptr<cvo::ICvDiscreteFilter> filter;
            // The filters are F1, F2 and F3 with the values 10, 20 and 30, so a copy with swapped
            // or repeated filters can be recognised by number and value together.
            Check(state->AddFilter(n, u"F" + std::u16string(1, char16_t(u'0' + n)),
                                   com::Variant(std::int32_t{n * 10}), filter.Put()));
            Check(filter->SetEffect(1006, com::Variant(std::int32_t{255})));
            Check(filter->SetEffect(1187, com::Variant(std::int32_t{128})));
            Check(filter->SetEffect(1018, com::Variant(90.0)));
            // Only the first filter gets these two, one of which goes to links and the other to
            // nodes. The copy test reads them from the first filter of the copy.
            if (n == 1) {
                Check(filter->AddPatternModel(arrow.Get()));
                Check(filter->SetSubSymbolEffect(u"Needle", 1000, com::Variant(std::int32_t{5})));
            }
        }
        Check(state->SetEffect(1054, com::Variant(std::int32_t{3})));
        Check(state->SetEffect(1009, com::Variant(std::int32_t{65280})));
        com::Ptr<cvo::ICvFlagModel> alarm;
        Check(workspace_->GetFlagModel(u"Alarm", alarm.Put()));
        Check(state->PutRefDisplayFlagModel(alarm.Get()));
        return state;
    }
    // The target is set as text and not chosen from the list, so a test can also pass an empty
    // name. The dialog is gone on return; callers judge by the boxes, the log and the model.
    void Copy(cvo::ICvProperty* property, std::u16string_view onto) {
        CopyPropertyDialog dialog(&tree_);
        dialog.SetPropertyToCopy(com::Ptr<cvo::ICvProperty>(property));
        Show(dialog);
        dialog.target.SetText(std::u16string(onto));
        dialog.Ok();
    }
};

TEST_F(CopyTest, LinkEffectsAndTargetKinds) {
    // The numbers don't form a range: 1006 and 1021 apply to links, but 1013, 1018 and 1020
    // between them do not. A new effect has to be classified by itself and not by its neighbours.
    for (std::int32_t e : {1000, 1006, 1021, 1174, 1233})
        EXPECT_TRUE(IsLinkEffect(e)) << e;
    for (std::int32_t e : {1186, 1187, 1018, 1020, 1013, 1024, 1126})
        EXPECT_FALSE(IsLinkEffect(e)) << e;
    // Links and nodes each have more than one class number here, and class 0, a type without a
    // class, puts no limit on what is copied.
    EXPECT_EQ(TargetKindOfClass(2004), TargetKind::Link);
    EXPECT_EQ(TargetKindOfClass(1999), TargetKind::Link);
    EXPECT_EQ(TargetKindOfClass(2006), TargetKind::Node);
    EXPECT_EQ(TargetKindOfClass(1998), TargetKind::Node);
    EXPECT_EQ(TargetKindOfClass(2008), TargetKind::Drawing);
    EXPECT_EQ(TargetKindOfClass(0), TargetKind::Any);
}

TEST_F(CopyTest, APropertyCopyCarriesWhatTheTargetClassCanShow) {
    GraphicType(u"Pipe", 2004, true);
    GraphicType(u"Hub", 2006, true);
    const auto state = DressState();
    CopyPropertyDialog dialog(&tree_);
    dialog.SetPropertyToCopy(state);
    Show(dialog);
    EXPECT_EQ(dialog.Title(), u"Copy a property");
    EXPECT_EQ(dialog.Fields()[0].label, u"GraphicType Name");
    // Station is offered although it already has this property. The clash is found on OK, as the
    // test of refused copies shows.
    EXPECT_EQ(Entries(dialog.target), (Names{u"Station", u"Frame", u"Pipe", u"Hub"}));

    struct Case {
        const char16_t* onto;
        bool labelPlacement, frame, symbol, patterns, subSymbols, flag;
    };
    // Hub and Frame take the frame, symbol and sub-symbol effects. Pipe is a link group and takes
    // the label placement and the pattern models instead. The flag model goes to all three. What
    // the target can't show is left out without a message and doesn't stop the copy.
    const Case cases[] = {
        {u"Hub", false, true, true, false, true, true},
        {u"Pipe", true, false, false, true, false, true},
        {u"Frame", false, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.onto));
        tree_.log.clear();
        // The cases share the tree and the host, so both are reset before each copy. Otherwise the
        // log would hold earlier entries and the modified flag would prove nothing.
        host_.modified = false;
        Copy(state.Get(), c.onto);
        ASSERT_TRUE(Boxes().empty()) << Boxes().front();
        EXPECT_EQ(tree_.log, (Log{"refresh", "edit property " + Utf8(c.onto) + " State"}));
        EXPECT_TRUE(host_.modified);
        const auto copy = PropertyOf(c.onto, u"State").As<cvo::ICvDiscreteProperty>();
        ASSERT_TRUE(copy);
        // The value is compared too, so an effect that is present but has lost its 3 fails the
        // case.
        EXPECT_EQ(IsSet(copy.Get(), 1054) && Int(copy.Get(), 1054) == 3, c.labelPlacement);
        EXPECT_EQ(Int(copy.Get(), 1009), 65280);
        // DressState doesn't set this effect. The copy must not gain one that the source lacks.
        EXPECT_FALSE(IsSet(copy.Get(), 1013));
        com::Ptr<cvo::ICvFlagModel> flag;
        copy->GetDisplayFlagModel(flag.Put());
        EXPECT_EQ(static_cast<bool>(flag), c.flag);
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        Check(copy->GetFilters(filters.Put()));
        const auto all = Items(filters.Get());
        ASSERT_EQ(all.size(), 3u);
        for (std::size_t i = 0; i < all.size(); ++i) {
            std::int32_t number = 0;
            all[i]->GetNumber(&number);
            EXPECT_EQ(number, static_cast<std::int32_t>(i + 1));
            // Effect 1060 of a filter reads back its value, here 10, 20 and 30. Filters must
            // arrive in order, with numbers that run from 1.
            EXPECT_EQ(Int(all[i].Get(), 1060), static_cast<std::int32_t>(i + 1) * 10);
            EXPECT_EQ(Int(all[i].Get(), 1006), 255);
            EXPECT_EQ(IsSet(all[i].Get(), 1187), c.frame);
            EXPECT_EQ(IsSet(all[i].Get(), 1018), c.symbol);
        }
        com::Ptr<cvo::ICvPatternModels> patterns;
        Check(all[0]->GetPatternModels(patterns.Put()));
        EXPECT_EQ(!Items(patterns.Get()).empty(), c.patterns);
        std::int16_t sub = 0;
        // The variable stays 0 if the call fails, so a target without the sub-symbol counts as not
        // having the effect.
        all[0]->IsSubSymbolEffectSet(u"Needle", 1000, &sub);
        com::TakeErrorInfo();
        EXPECT_EQ(sub != 0, c.subSymbols);
    }
}

TEST_F(CopyTest, RefusedPropertyCopiesChangeNothing) {
    GraphicType(u"Pipe", 2004, true);
    GraphicType(u"Hub", 2006, true);
    com::Ptr<cvo::ICvProperty> framed;
    // This property is created for effect 1187 itself, the one used as the frame effect in
    // DressState, and not merely given it as an extra.
    Check(Graphic(u"Station")->CreateProperty(u"Framed", 2064, 1, 1187, framed.Put()));
    struct Case {
        const char16_t* property;
        const char16_t* onto;
        const char* box;
    };
    // Extra effects that a link can't show are dropped, but a property whose own effect is 1187
    // would have nothing left to display on Pipe, so the whole copy is refused. The other two
    // cases are a missing target and a target that already has a property of that name.
    const Case cases[] = {
        {u"Framed", u"", "The GraphicType must have a name"},
        {u"Framed", u"Pipe", "This effect does not exist for a link"},
        {u"State", u"Station", "Property already exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.property) + " onto " + Utf8(c.onto));
        ui_.ClearCalls();
        tree_.log.clear();
        Copy(PropertyOf(u"Station", c.property).Get(), c.onto);
        EXPECT_EQ(Boxes(), (Log{c.box}));
        EXPECT_TRUE(tree_.log.empty());
        EXPECT_FALSE(host_.modified);
    }
    // The refusal has to come before the property is created on the target, or has to take it away
    // again.
    EXPECT_FALSE(PropertyOf(u"Pipe", u"Framed"));
    // A node group can show a frame.
    ui_.ClearCalls();
    Copy(framed.Get(), u"Hub");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(PropertyOf(u"Hub", u"Framed"));
}

TEST_F(CopyTest, ACopyFailingHalfWayLeavesNoPartialProperty) {
    GraphicType(u"Hub", 2006, true);
    const auto state = DressState();
    // Fail the value type read, an effect read, and the filter list: each after the property
    // was created on the target, except the first.
    for (int failAt : {1, 3, 8, 10}) {
        SCOPED_TRACE(failAt);
        ui_.ClearCalls();
        tree_.log.clear();
        host_.modified = false;
        // Wraps the real State property, so that the reads before the chosen one succeed and the
        // copy is well under way when it fails.
        auto failing = com::Make<FailingProperty>(state, failAt);
        CopyPropertyDialog dialog(&tree_);
        dialog.SetPropertyToCopy(com::Ptr<cvo::ICvProperty>(failing));
        Show(dialog);
        dialog.target.SetText(u"Hub");
        dialog.Ok();
        EXPECT_EQ(Boxes(), (Log{"Invalid value"}));
        EXPECT_TRUE(dialog.IsOpen());
        // The property is removed again from Hub. The dialog stays open, and neither the tree nor
        // the modified flag shows a trace of the attempt.
        EXPECT_FALSE(PropertyOf(u"Hub", u"State"));
        EXPECT_FALSE(host_.modified);
        EXPECT_TRUE(tree_.log.empty());
        // Proves that the planned failure was reached. With fewer calls the refusal would have had
        // some other cause.
        EXPECT_GE(failing->calls, failAt);
    }
}

TEST_F(CopyTest, AGraphicTypeCopyTakesWhatTheTypeDefines) {
    const auto station = Graphic(u"Station");
    // A formatted attribute before the attributes it formats; a query attribute.
    const auto yard = GraphicType(u"Yard", 2006, true);
    // Title is created first but formats First and Second. A copy that filled each attribute as
    // soon as it was made would look for two that the new type doesn't have yet.
    auto format = Attribute(yard.Get(), u"Title", 2);
    auto first = Attribute(yard.Get(), u"First", 1);
    auto second = Attribute(yard.Get(), u"Second", 1);
    Check(format.As<cvo::ICvAttributeFormatted>()->PutFormat(u"%s-%s"));
    auto attributes = com::Create<cvo::ICvAttributes>(u"CVO.CvAttributes");
    Check(attributes->Add(first.Get()));
    Check(attributes->Add(second.Get()));
    Check(format.As<cvo::ICvAttributeFormatted>()->PutAttributes(attributes.Get()));
    {
        CopyGraphicTypeDialog copy(&tree_);
        copy.SetGraphicTypeToCopy(yard);
        Show(copy);
        copy.name.SetText(u"Yard2");
        copy.Ok();
        ASSERT_TRUE(Boxes().empty()) << Boxes().front();
        com::Ptr<cvo::ICvAttribute> title;
        Check(Graphic(u"Yard2")->GetAttribute(u"Title", title.Put()));
        std::u16string text;
        title.As<cvo::ICvAttributeFormatted>()->GetFormat(&text);
        EXPECT_EQ(text, u"%s-%s");
        com::Ptr<cvo::ICvAttributes> formatted;
        title.As<cvo::ICvAttributeFormatted>()->GetAttributes(formatted.Put());
        // The list of formatted attributes must keep its order, since each %s in the format takes
        // the next one: First-Second and not Second-First.
        Names names;
        for (const auto& a : Items(formatted.Get()))
            names.push_back(NameOf(a.Get()));
        EXPECT_EQ(names, (Names{u"First", u"Second"}));
        // The log is compared as a whole after the next copy, so the entries of this one are
        // cleared away.
        tree_.log.clear();
        host_.modified = false;
    }
    com::Ptr<cvo::ICvAttribute> owner;
    Check(station->GetAttribute(u"Owner", owner.Put()));
    Check(owner.As<cvo::ICvAttributeQuery>()->PutFieldName(u"OWNER"));
    Check(owner.As<cvo::ICvAttributeQuery>()->PutQueryString(u"select OWNER from T where ID=?"));
    Check(station->PutQueryString(u"select * from STATIONS"));
    // From here on the station gets something of each kind that a type can carry: a query
    // attribute, its own query, an effect and a flag model. Each is looked up on the copy further
    // down.
    Check(station->SetEffect(1000, com::Variant(std::int32_t{255})));
    com::Ptr<cvo::ICvFlagModel> alarm;
    Check(workspace_->GetFlagModel(u"Alarm", alarm.Put()));
    Check(station->AddFlagModel(alarm.Get(), 2075));

    CopyGraphicTypeDialog dialog(&tree_);
    dialog.SetGraphicTypeToCopy(station);
    Show(dialog);
    EXPECT_EQ(dialog.Title(), u"Copy a graphic type");
    // Yard2 stands in the list, so the type copied above is already a group like its source. The
    // empty last entry is for a copy without a parent.
    EXPECT_EQ(Entries(dialog.parent), (Names{u"Station", u"Yard", u"Yard2", u""}));
    // The blanks are trimmed before the name is used, so the copy is found as Depot.
    dialog.name.SetText(u" Depot ");
    dialog.parent.SetText(u"");
    dialog.Ok();
    ASSERT_TRUE(Boxes().empty()) << Boxes().front();
    EXPECT_EQ(tree_.log, (Log{"refresh", "edit graphic Depot"}));
    EXPECT_TRUE(host_.modified);
    const auto depot = Graphic(u"Depot");
    ASSERT_TRUE(depot);
    com::Ptr<cvo::ICvGraphicType> father;
    depot->GetFather(father.Put());
    EXPECT_FALSE(father);
    // Station is a graphic group, and so is its copy, even without a father to inherit that from.
    std::int16_t group = 0;
    depot->GetIsGraphicGroup(&group);
    EXPECT_NE(group, 0);
    // Attributes with their settings, the formatted one filled after all exist.
    com::Ptr<cvo::ICvAttributes> copied;
    Check(depot->GetAttributes(copied.Put()));
    Names names;
    for (const auto& a : Items(copied.Get()))
        names.push_back(NameOf(a.Get()));
    EXPECT_EQ(names, (Names{u"Name", u"Kind", u"Label", u"Where", u"Owner"}));
    std::u16string text;
    com::Ptr<cvo::ICvAttribute> query;
    Check(depot->GetAttribute(u"Owner", query.Put()));
    query.As<cvo::ICvAttributeQuery>()->GetQueryString(&text);
    EXPECT_EQ(text, u"select OWNER from T where ID=?");
    depot->GetQueryString(&text);
    EXPECT_EQ(text, u"select * from STATIONS");
    // A group: effects, properties with their bindings, user data, models.
    EXPECT_EQ(Int(depot.Get(), 1000), 255);
    EXPECT_TRUE(PropertyOf(u"Depot", u"State"));
    com::Ptr<cvo::ICvAttribute> bound;
    // The binding is found again by name on the new type: State follows Kind there as it does on
    // the source.
    Check(depot->AssociatedPropertyAttribute(u"State", bound.Put()));
    ASSERT_TRUE(bound);
    EXPECT_EQ(NameOf(bound.Get()), u"Kind");
    com::Ptr<cvo::ICvUserDatas> datas;
    Check(depot->GetAssociatedUserDatas(u"Name", datas.Put()));
    EXPECT_EQ(Items(datas.Get()).size(), 1u);
    com::Ptr<cvo::ICvFlagModel> flag;
    Check(depot->GetFlagModel(u"Alarm", flag.Put()));
    EXPECT_TRUE(flag);
    // Not the associations with document types.
    com::Ptr<cvo::ICvDocumentTypes> documents;
    // Copying a document type takes its graphic types along, but a graphic type doesn't bring its
    // document types. The new group stays out of them until someone associates it.
    Check(depot->GetDocumentTypes(documents.Put()));
    EXPECT_TRUE(Items(documents.Get()).empty());
}

TEST_F(CopyTest, AGraphicTypeCopyNamesAndParents) {
    struct Case {
        const char16_t* source;
        const char16_t* typed;
        const char16_t* parent;
        const char* box; // "" when copied
        const char16_t* father;
    };
    // The first three are refused for a reserved name, a blank one and one already in use, each
    // with its own message. The last also shows that the source can be chosen as the parent of its
    // own copy.
    const Case cases[] = {
        {u"Main", u"fdefaultlinkgroup", u"", "The type name is reserved", u""},
        {u"Main", u"  ", u"", "The GraphicType must have a name", u""},
        {u"Main", u"Station", u"", "Graphic type already exist", u""},
        {u"Main", u"Branch", u"Main", "", u"Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.typed));
        ui_.ClearCalls();
        CopyGraphicTypeDialog dialog(&tree_);
        dialog.SetGraphicTypeToCopy(Graphic(c.source));
        Show(dialog);
        dialog.name.SetText(c.typed);
        dialog.parent.SetText(c.parent);
        dialog.Ok();
        // Checked before the cases part ways, because the field shows the trimmed name after a
        // refusal too.
        EXPECT_EQ(dialog.name.Text(), Trimmed(c.typed));
        if (*c.box != '\0') {
            EXPECT_EQ(Boxes(), (Log{c.box}));
            EXPECT_TRUE(dialog.IsOpen());
            // The remaining checks need a type that was created, so a refused case ends here.
            continue;
        }
        EXPECT_TRUE(Boxes().empty());
        const auto made = Graphic(Trimmed(c.typed));
        ASSERT_TRUE(made);
        com::Ptr<cvo::ICvGraphicType> father;
        made->GetFather(father.Put());
        // A null father is compared as an empty name, which lets the table use "" for no parent.
        EXPECT_EQ(father ? NameOf(father.Get()) : u"", c.father);
        // Not a group: its attributes only.
        std::int16_t group = 0;
        made->GetIsGraphicGroup(&group);
        EXPECT_EQ(group, 0);
        com::Ptr<cvo::ICvAttribute> diameter;
        Check(made->GetAttribute(u"Diameter", diameter.Put()));
        EXPECT_TRUE(diameter);
    }
}

TEST_F(CopyTest, DocumentTypeCopy) {
    com::Ptr<cvo::ICvDocumentType> network;
    Check(workspace_->GetDocumentType(u"Network", network.Put()));
    // The source gets a parameter to go with the marker in its query. The end of the test shows
    // that the copy takes the query text but not the parameter.
    auto parameters = com::Create<cvo::ICvParameters>(u"CVO.CvParameters");
    auto parameter = com::Create<cvo::ICvParameter>(u"CVO.CvParameter");
    Check(parameter->PutName(u"ID"));
    Check(parameters->Add(parameter.Get()));
    Check(network->PutParameters(parameters.Get()));
    Check(network->PutQueryString(u"select * from NET where ID=?"));

    CopyDocumentTypeDialog dialog(&tree_);
    dialog.SetDocumentTypeToCopy(network);
    Show(dialog);
    EXPECT_EQ(dialog.Title(), u"Copy a document type");
    EXPECT_EQ(Entries(dialog.parent), (Names{u"Network", u"District", u""}));
    // The blank name is refused and the dialog stays open, so the same dialog is used for the
    // valid name below.
    dialog.name.SetText(u"  ");
    dialog.Ok();
    EXPECT_EQ(Boxes(), (Log{"The document type must have a name"}));
    dialog.name.SetText(u"Grid");
    dialog.parent.SetText(u"");
    dialog.Ok();
    EXPECT_FALSE(dialog.IsOpen());
    // The log isn't cleared after the refusal, so these two entries also show that the refused
    // attempt didn't touch the tree.
    EXPECT_EQ(tree_.log, (Log{"refresh", "edit document Grid"}));
    com::Ptr<cvo::ICvDocumentType> grid;
    Check(workspace_->GetDocumentType(u"Grid", grid.Put()));
    ASSERT_TRUE(grid);
    com::Ptr<cvo::ICvDocumentType> father;
    grid->GetFather(father.Put());
    EXPECT_FALSE(father);
    com::Ptr<cvo::ICvGraphicTypes> types;
    Check(grid->GetGraphicTypes(types.Put()));
    // The source's association is made again for the copy, which leaves Grid with one graphic
    // type.
    ASSERT_EQ(Items(types.Get()).size(), 1u);
    std::u16string query;
    grid->GetQueryString(&query);
    EXPECT_EQ(query, u"select * from NET where ID=?");
    com::Ptr<cvo::ICvParameters> copied;
    Check(grid->GetParameters(copied.Put()));
    // Empty although the copied query still contains its marker: the parameter list isn't taken
    // over.
    EXPECT_TRUE(Items(copied.Get()).empty());
}

TEST_F(CopyTest, BehaviourCopy) {
    com::Ptr<cvo::ICvBehaviors> all;
    Check(builder_->GetBehaviorsOf(0, u"Station", all.Put()));
    // The call at(0) throws if the model has no behaviour for Station, so a changed model fails
    // here and not later with a null source.
    const auto source = Items(all.Get()).at(0);
    // The command is attached to the source before the copies are made, so that there is a command
    // with a parameter to carry over.
    com::Ptr<cvo::ICvCommand> command;
    Check(workspace_->CreateCommand(command.Put()));
    Check(command->PutName(u"CVGCommandFitAll"));
    Check(command->PutParameter(u"2"));
    Check(source->PutCommand(command.Get()));

    struct Case {
        const char16_t* event;
        const char* box;
        const char* selected;
    };
    // A blank event is invalid, and LeftClick is already taken for this type. The third is
    // accepted once trimmed, and the new node is named after the event and the type.
    const Case cases[] = {
        {u"  ", "Invalid Value", ""},
        {u"LeftClick", "Behavior already exist", ""},
        {u" RightClick ", "", "edit behavior RightClick-Station 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.event));
        ui_.ClearCalls();
        tree_.log.clear();
        CopyBehaviorDialog dialog(&tree_);
        dialog.SetBehaviorToCopy(source);
        Show(dialog);
        // All four events are offered, including the one in use. The list doesn't filter, so OK
        // has to make the check.
        EXPECT_EQ(Entries(dialog.eventName),
                  (Names{u"LeftClick", u"RightClick", u"LeftDblClick", u"RightDblClick"}));
        dialog.eventName.SetText(c.event);
        dialog.Ok();
        EXPECT_EQ(dialog.eventName.Text(), Trimmed(c.event));
        if (*c.box != '\0') {
            EXPECT_EQ(Boxes(), (Log{c.box}));
            EXPECT_TRUE(dialog.IsOpen());
            continue;
        }
        EXPECT_EQ(tree_.log, (Log{"refresh", c.selected}));
    }
    // Fetched again after the copies, then searched by event name, because the test makes no
    // assumption about where a new behaviour stands in the collection.
    Check(builder_->GetBehaviorsOf(0, u"Station", all.Put()));
    com::Ptr<cvo::ICvBehavior> copy;
    for (const auto& b : Items(all.Get())) {
        std::u16string event;
        b->GetEventName(&event);
        if (event == u"RightClick") copy = b;
    }
    ASSERT_TRUE(copy);
    com::Ptr<cvo::ICvCommand> copied;
    Check(copy->GetCommand(copied.Put()));
    ASSERT_TRUE(copied);
    com::Ptr<cvo::ICvCommand> original;
    Check(source->GetCommand(original.Put()));
    std::u16string text;
    std::u16string expected;
    copied->GetName(&text);
    EXPECT_EQ(text, u"CVGCommandFitAll");
    copied->GetParameter(&text);
    // Compared with what the source returns and not with the literal "2", so the test asks for an
    // equal parameter and not for a particular stored form.
    original->GetParameter(&expected);
    EXPECT_EQ(text, expected);
}

} // namespace
} // namespace vesk::designer::dialogs::testing
