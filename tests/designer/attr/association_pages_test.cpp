/*
 * Drives the two association pages through the panel: a test shows a page, picks an attribute in
 * the list, then compares the model, the grid cell and the label sent to the host for refresh.
 * Each test starts from a Station type whose property State and user data Id are both associated
 * with Kind.
 */
#include <gmock/gmock.h>

#include "attr_fixture.h"
#include "designer/pages/models/association_pages.h"

namespace vesk::designer::pages::models {
namespace {

using panel::Editor;
using testing::A;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tree::Check;

class Associations : public testing::PageSession {
  protected:
    void SetUp() override {
        Open();
        station = GraphicType(u"Station", 2006, true);
        for (const char16_t* name : {u"Kind", u"Code", u"Zone"})
            Attribute(station.Get(), name, 0);
        state = Property(station.Get(), u"State", 2060, 1);
        Check(station->AssociateProperty(state.Get(), u"Kind"));
        UserData(station.Get(), u"Id", u"Kind");
        // A separate object that carries just the name Id. The page is given this one, so it has
        // to find the association on the station by name.
        data = com::Create<cvo::ICvUserData>(u"CVO.CvUserData");
        Check(data->PutName(u"Id"));
    }
    panel::ControlManager& m() { return host.manager; }
    // The manager is given a plain pointer, so the caller has to keep the returned page alive
    // while it uses the panel.
    template <typename Page> std::unique_ptr<Page> Show(const panel::PageArgs& args) {
        auto page = std::make_unique<Page>();
        m().SetInfo(page.get());
        page->Init(host, args);
        return page;
    }
    std::u16string PropertyAttribute() {
        com::Ptr<cvo::ICvAttribute> a;
        Check(station->AssociatedPropertyAttribute(u"State", a.Put()));
        std::u16string name;
        // A null attribute means no association, which the tests would see as an empty name.
        if (a) a->GetName(&name);
        return name;
    }
    std::u16string DataAttribute() {
        com::Ptr<cvo::ICvAttribute> a;
        Check(station->AssociatedUserDataAttribute(u"Id", a.Put()));
        std::u16string name;
        if (a) a->GetName(&name);
        return name;
    }

    com::Ptr<cvo::ICvGraphicType> station;
    com::Ptr<cvo::ICvProperty> state;
    com::Ptr<cvo::ICvUserData> data;
};

TEST_F(Associations, ThePropertyMovesToAnotherAttributeAndTheTreeFollows) {
    auto page = Show<AssociatedPropertyPage>({state, station});
    EXPECT_THAT(Captions(m()),
                ElementsAre(u"Definition", u"Name", u"Attribute", u"Attribute Name"));
    EXPECT_EQ(Cell(m(), u"Name"), u"State");
    EXPECT_EQ(Cell(m(), u"Attribute Name"), u"Kind");
    EXPECT_EQ(page->SetEdtControl(Row(m(), u"Name")), Editor::None);
    ASSERT_EQ(page->SetEdtControl(Row(m(), u"Attribute Name")), Editor::CmbList);
    std::vector<std::u16string> offered;
    for (int i = 0; i < m().cmbList.ListCount(); ++i)
        offered.push_back(m().cmbList.List(i));
    EXPECT_THAT(offered, ElementsAre(u"Kind", u"Code", u"Zone"));

    Commit(m(), u"Attribute Name", u"Code");
    EXPECT_EQ(PropertyAttribute(), u"Code");
    EXPECT_EQ(Cell(m(), u"Attribute Name"), u"Code");
    // One move asks for one refresh, and its label carries the new attribute in brackets.
    EXPECT_THAT(host.refreshes, ElementsAre(u"State - (Code)"));
}

TEST_F(Associations, AFailedMoveKeepsTheOldAssociation) {
    auto page = Show<AssociatedPropertyPage>({state, station});
    const int row = Row(m(), u"Attribute Name");
    // The click fills the list with Kind, Code and Zone before Zone is deleted, so the list still
    // offers an entry the model no longer has.
    m().grid.UserClick(row, 1);
    // The attribute goes while the list is open.
    com::Ptr<cvo::ICvAttribute> zone;
    Check(station->GetAttribute(u"Zone", zone.Put()));
    Check(zone->Delete());
    // Empties the record of message boxes, so that the check below sees those of the pick alone.
    Messages();
    // Index 2 is Zone, the entry just deleted.
    m().cmbList.UserSelect(2);
    EXPECT_THAT(Messages(), ElementsAre(u"Attribute not found"));
    EXPECT_EQ(PropertyAttribute(), u"Kind");
    EXPECT_EQ(Cell(m(), u"Attribute Name"), u"Kind");
    EXPECT_THAT(host.refreshes, IsEmpty());
}

TEST_F(Associations, TheUserDataPageWorksOnTheNameAlone) {
    // The arguments come in the other order here: the type first, then the user data.
    auto page = Show<AssociatedUserDataPage>({station, data});
    EXPECT_EQ(Cell(m(), u"Name"), u"Id");
    EXPECT_EQ(Cell(m(), u"Attribute Name"), u"Kind");
    Commit(m(), u"Attribute Name", u"Zone");
    EXPECT_EQ(DataAttribute(), u"Zone");
    EXPECT_THAT(host.refreshes, ElementsAre(u"Id - (Zone)"));
    // The same attribute again: made anew, the same label.
    Commit(m(), u"Attribute Name", u"Kind");
    // The cell already holds Kind, so Commit presses Enter after the pick to commit the unchanged
    // value. The association has to survive that.
    Commit(m(), u"Attribute Name", u"Kind");
    EXPECT_EQ(DataAttribute(), u"Kind");
}

TEST_F(Associations, WithoutAnObjectThePageHasNoTab) {
    auto page = Show<AssociatedPropertyPage>({nullptr, station});
    EXPECT_EQ(m().tabStrip.Count(), 0);
}

} // namespace
} // namespace vesk::designer::pages::models
