/*
 * Exercises ContainerManagement against a fake document, first its rules on which type may hold
 * which, then fitting, moving, selecting and container lookup. The fixture tests add items with
 * Doc::Add, tie them to a container with In, and then call the manager or raise an event on the
 * workspace's sink. Outcomes are read from result codes, from the error info and from the
 * document's log, where the order of the lines matters as much as their text. Tests that loop over
 * cases empty the document and its log before each one.
 */
#include "container_fakes.h"
#include "containers/container_management.h"
#include "cvo/enums.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesk::tools {
namespace {

using testing::Doc;
using testing::Item;
using testing::Log;
using testing::Show;
using testing::Type;
using testing::Utf8;
using testing::Workspace;

// Until something is declared, anything counts as a container of anything. The first declaration
// turns this round, and from then on just the declared pairs hold, whatever their case.
TEST(ContainerDeclarationsTest, TypesAndWhatTheyMayHold) {
    auto manager = com::Make<ContainerManagement>();
    EXPECT_TRUE(manager->IsAContainerType(u"Anything"));
    EXPECT_TRUE(manager->CanContainGraphicType(u"Anything", u"Else"));
    manager->InitContainerTypeGraphicType(u"Room", u"Pump");
    // Declared twice on purpose: a repeat must change nothing.
    manager->InitContainerTypeGraphicType(u"Room", u"Pump");
    EXPECT_TRUE(manager->IsAContainerType(u"ROOM"));
    EXPECT_FALSE(manager->IsAContainerType(u"Pump"));
    EXPECT_TRUE(manager->CanContainGraphicType(u"room", u"PUMP"));
    EXPECT_FALSE(manager->CanContainGraphicType(u"Room", u"Valve"));
    // An empty content type lets the room hold any type, so Valve, refused a moment ago, is now
    // accepted.
    manager->InitContainerTypeGraphicType(u"Room", u"");
    EXPECT_TRUE(manager->CanContainGraphicType(u"Room", u"Valve"));
    // Three outcomes for a margin: missing text gives the default 0.5, text that is no number
    // gives 0, and a number is taken as it is.
    EXPECT_EQ(ContainerManagement::MarginOfText(u""), 0.5);
    EXPECT_EQ(ContainerManagement::MarginOfText(u"abc"), 0);
    EXPECT_EQ(ContainerManagement::MarginOfText(u"1.25"), 1.25);
}

class ContainersTest : public ::testing::Test {
  protected:
    // Runs after the members below are initialised, so the workspace and its types exist when the
    // manager connects.
    ContainersTest() { manager_->Initialize(workspace_); }
    // Has to stay the first member: the types and the workspace below are built from *doc_, and
    // the workspace keeps a plain reference to it.
    com::Ptr<Doc> doc_ = com::Make<Doc>();
    Type* rooms_ = doc_->AddType(u"Room", cvo::cvGraphicNode);
    Type* zones_ = doc_->AddType(u"Zone", cvo::cvGraphicDrawing);
    Type* pumps_ = doc_->AddType(u"Pump", cvo::cvGraphicNode);
    Type* pipes_ = doc_->AddType(u"Pipe", cvo::cvGraphicLink);
    com::Ptr<Workspace> workspace_ = com::Make<Workspace>(*doc_);
    com::Ptr<ContainerManagement> manager_ = com::Make<ContainerManagement>();
};

TEST_F(ContainersTest, FitsAroundTheContentsWithTheMargin) {
    // The pumps cover 20 by 10. The default margin 0.5 times scaling 2 adds 1, giving 21 by 11.
    // The zone, a drawing, gets these sizes; the room, a node, gets them divided by 2, so 10.5 and
    // 5.5. Margin "x" counts as 0 and leaves 10 and 5. With -99 nothing is touched, not even a
    // redraw. The centre is (10, 5) throughout.
    doc_->symbolScaling = 2;
    const struct {
        Type* type;
        std::u16string margin;
        Log log;
    } cases[] = {
        {rooms_, u"", {"redraw 0", "C effect 1193 10.5", "C effect 1194 5.5", "move C to 10 5"}},
        {zones_, u"", {"redraw 0", "C effect 1193 21", "C effect 1194 11", "move C to 10 5"}},
        {rooms_, u"x", {"redraw 0", "C effect 1193 10", "C effect 1194 5", "move C to 10 5"}},
        {rooms_, u"-99", {}},
    };
    for (const auto& c : cases) {
        doc_->items.clear();
        doc_->byName.clear();
        doc_->log.clear();
        Item& container = doc_->Add(c.type, u"C", 0, 0, 1, 1);
        // An empty margin leaves CM unset, so the default is reached through a failed read.
        if (!c.margin.empty()) container.userData[u"CM"] = c.margin;
        doc_->Add(pumps_, u"P1", 0, 0, 5, 10).In(container);
        doc_->Add(pumps_, u"P2", 15, 2, 20, 8).In(container);
        // A link related to it is never measured.
        doc_->Add(pipes_, u"L", -100, -100, 100, 100).In(container);
        EXPECT_EQ(manager_->InitPositionOneContainer(&container), com::S_OK);
        EXPECT_EQ(doc_->log, c.log) << Utf8(c.margin);
    }
}

TEST_F(ContainersTest, EmptyContainersStayAndAScalingOf0EndsTheFitWithItsFailure) {
    // No item names this container, so there is nothing to measure and no line is logged.
    Item& empty = doc_->Add(rooms_, u"E", 0, 0, 1, 1);
    EXPECT_EQ(manager_->InitPositionOneContainer(&empty), com::S_OK);
    EXPECT_TRUE(doc_->log.empty());
    // What was set before the failing division stays.
    const struct {
        Type* type;
        std::int32_t effect;
        Log log;
    } cases[] = {
        {rooms_, cvo::cvGraphicTypeScaling, {"redraw 0"}},
        {rooms_, cvo::cvGraphicTypeYScaling, {"redraw 0", "C effect 1193 5.5"}},
        {zones_, cvo::cvGraphicTypeXScaling, {"redraw 0"}},
        {zones_, cvo::cvGraphicTypeYScaling, {"redraw 0", "C effect 1193 5.5"}},
    };
    for (const auto& c : cases) {
        doc_->items.clear();
        doc_->byName.clear();
        doc_->log.clear();
        // A zero left on a type by one case would make the next one fail at the wrong step.
        rooms_->effects.clear();
        zones_->effects.clear();
        Item& container = doc_->Add(c.type, u"C", 0, 0, 1, 1);
        doc_->Add(pumps_, u"P1", 0, 0, 5, 10).In(container);
        c.type->effects[c.effect] = com::Variant(0.0);
        EXPECT_EQ(manager_->InitPositionOneContainer(&container), kDivisionByZero);
        const auto info = com::TakeErrorInfo();
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(Utf8(info->description), "Division by zero");
        // Compared before the whole-document fit below, which writes to the same log.
        EXPECT_EQ(doc_->log, c.log) << Utf8(c.type->name) << " " << c.effect;
        // A document's fit reaches its caller the same way.
        EXPECT_EQ(manager_->InitPositionContainers(doc_.Get()), kDivisionByZero);
        // Drops the info left by the second failure so that it cannot pass for the next case's.
        com::TakeErrorInfo();
    }
}

TEST_F(ContainersTest, EnclosingContainersRefitOnceEvenInACycle) {
    Item& outer = doc_->Add(rooms_, u"Outer", 0, 0, 1, 1);
    Item& inner = doc_->Add(rooms_, u"Inner", 0, 0, 4, 4);
    inner.In(outer);
    doc_->Add(pumps_, u"P", 0, 0, 2, 2).In(inner);
    outer.In(inner); // each holds the other
    EXPECT_EQ(manager_->InitPositionOneContainer(&inner), com::S_OK);
    // Two moves mean one fit for Inner and one for Outer; following the cycle further would add
    // more.
    int moves = 0;
    for (const auto& line : doc_->log)
        moves += line.starts_with("move") ? 1 : 0;
    EXPECT_EQ(moves, 2);
    // Moving contents follows the chain once too.
    doc_->log.clear();
    EXPECT_EQ(manager_->MoveObjectsInContainer(&outer, 1, 2), com::S_OK);
    // Inner goes first as the content of Outer, then come the contents of Inner in the order they
    // were added. Outer is moved as one of those, but its own contents are not visited again.
    EXPECT_EQ(doc_->log, (Log{"move Inner by 1 2", "move Outer by 1 2", "move P by 1 2"}));
}

TEST_F(ContainersTest, DraggingMovesOnlyWhatWasNotDraggedAndRefits) {
    manager_->InitContainerTypeGraphicType(u"Room", u"");
    Item& room = doc_->Add(rooms_, u"R", 0, 0, 10, 10);
    Item& p1 = doc_->Add(pumps_, u"P1", 0, 0, 2, 2);
    Item& p2 = doc_->Add(pumps_, u"P2", 5, 5, 6, 6);
    p1.In(room);
    p2.In(room);
    // The room and P1 count as dragged by the user. P2 is left out, so it is the one the manager
    // has to move.
    auto moved = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
    moved->Add(static_cast<cvo::ICvGraphic*>(&room));
    moved->Add(static_cast<cvo::ICvGraphic*>(&p1));
    ASSERT_TRUE(workspace_->sink);
    // The order is fixed: view, dragged graphics, x offset, y offset.
    const com::Variant args[] = {
        com::Variant::Dispatch(com::Ptr<com::IUnknown>(static_cast<cvo::ICvView*>(doc_.Get()))),
        com::Variant::Dispatch(moved), com::Variant(3.0), com::Variant(4.0)};
    workspace_->sink->Invoke(51, args, nullptr);
    EXPECT_EQ(doc_->log[0], "move P2 by 3 4");
    EXPECT_EQ(doc_->log.back(), "redraw 1");
    // The fake boxes do not follow moves, so the contents still cover (0, 0) to (6, 6), with the
    // centre at (3, 3). The count of 1 shows that the room is refitted once, though two of its
    // contents are involved.
    EXPECT_EQ(std::count(doc_->log.begin(), doc_->log.end(), "move R to 3 3"), 1);

    doc_->log.clear();
    // The container's name comes first, then its type. The old selection must be dropped before
    // the container and its contents are selected.
    manager_->SelectInside(u"R", u"Room");
    EXPECT_EQ(doc_->log, (Log{"unselect all", "select R", "select P1", "select P2"}));
}

TEST_F(ContainersTest, ContainerOfAGraphicNeedsAWorkspace) {
    Item& room = doc_->Add(rooms_, u"R", 0, 0, 10, 10);
    Item& pump = doc_->Add(pumps_, u"P", 0, 0, 1, 1);
    pump.In(room);
    com::Ptr<cvo::ICvGraphic> found;
    EXPECT_EQ(manager_->GetContainer(&pump, &found), com::S_OK);
    // The item has several interface bases, so the cast selects the pointer to compare with.
    EXPECT_EQ(found.Get(), static_cast<cvo::ICvGraphic*>(&room));
    bool in = false;
    manager_->IsInContainer(&pump, &room, &in);
    EXPECT_TRUE(in);
    auto bare = com::Make<ContainerManagement>();
    // The pump names a container, and finding it takes a workspace. The room names none, so the
    // same bare manager succeeds below with a null result.
    EXPECT_EQ(bare->GetContainer(&pump, &found), com::MakeHResult(0x80040201));
    EXPECT_EQ(com::TakeErrorInfo()->description, u"Workspace is not initialized");
    EXPECT_EQ(bare->GetContainer(&room, &found), com::S_OK);
    EXPECT_FALSE(found);
}

} // namespace
} // namespace vesk::tools
