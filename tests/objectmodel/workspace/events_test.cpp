/*
 * Calls the notification functions and checks which events reach the connected hosts, with which
 * arguments, and how several answers become one. A call goes through the current workspace to the
 * hosts joined with Advise, in the order they connected, and a question brings their answers back
 * the same way. The fixture connects one recording sink and clears it after initialization, so
 * tests can compare complete event lists. Tests with several hosts depend on that connection
 * order, both for which answer wins and for who still hears an event when hosts fail or leave.
 */
#include "workspace/notify.h"
#include "workspace_fixture.h"

#include <stdexcept>

namespace vesk::objectmodel::testing {
namespace {

using Args = std::vector<std::string>;
namespace n = notify;

// A name answer in brackets, so an empty one still shows.
std::string Bracketed(std::u16string_view name) {
    std::string text(1, '[');
    text.append(Utf8(name)).append(1, ']');
    return text;
}

class EventsTest : public WorkspaceTest {
  protected:
    EventsTest() {
        layers_.objects = NamingObjects();
        // Only the group pumps of Plant resolves to a graphic type. Any other group, such as
        // valves, has none, which the failing lookups below rely on.
        layers_.documents.legendGroupType = [](Text docType,
                                               Text group) -> std::optional<std::u16string> {
            if (docType == u"Plant" && group == u"pumps") return u"Pump";
            return std::nullopt;
        };
        Install();
        workspace_->Initialize(u"");
        // Drops whatever initialization raised, so that each test counts events from an empty
        // list.
        sink_->Clear();
    }
    const n::ViewName view_{u"V1", u"Plant", u"north"};
};

// Every notification: what raises it, the arguments hosts receive and, for
// questions, the answer when no host answers.
TEST_F(EventsTest, EachNotificationRaisesItsEventWithItsArguments) {
    // The two integers play engine objects: the naming layer shows such a pointer by the value
    // behind it, so &a arrives at the host as engine:7 and &b as engine:8.
    int a = 7;
    int b = 8;
    void* moved[] = {&a, nullptr, &b};
    const double points[] = {1, 2, 3.5, 4};
    // Each trigger returns the answer as text so that one loop can check both sorts of event.
    // Questions convert theirs, so TRUE reads as 1 and a null handle as 0; notifications return an
    // empty text.
    const struct {
        const char* event;
        std::function<std::string()> trigger;
        Args args;
        std::string answer; // "" for a notification
    } cases[] = {
        {"OnKeyDownOnView",
         [&] {
             n::OnKeyDownOnView(u"Key1/0/65", view_);
             return "";
         },
         {"view:V1", "Key1/0/65"},
         ""},
        {"OnClickOnView",
         [&] {
             // Click names are matched without regard to case and sent as numbers: LeftClick is 0,
             // RightClick 1, LeftDblClick 2 and RightDblClick 3. The two coordinates travel
             // together as one object.
             n::OnClickOnView(u"rightdblclick", view_, 1.5, 2);
             return "";
         },
         {"3", "view:V1", "object"},
         ""},
        {"OnClickOnGraphic",
         [&] {
             n::OnClickOnGraphic(u"LeftClick", u"Pump", u"P1", view_, 0, 0);
             return "";
         },
         {"0", "graphic:Pump/P1", "view:V1", "object"},
         ""},
        {"OnClickOnFlag",
         [&] {
             n::OnClickOnFlag(u"RightClick", &a, &b, view_, 0, 0);
             return "";
         },
         {"1", "flag", "view:V1", "object"},
         ""},
        {"OnClickOnGraphicType",
         [&] {
             // One function serves three events, chosen by how many texts are filled. The group
             // alone raises OnClickOnGraphicType, a property as well raises OnClickOnProperty, and
             // a filter value on top raises OnClickOnPropertyFilter.
             n::OnClickOnLegendEntry(u"LeftClick", view_, u"pumps", u"", u"");
             return "";
         },
         {"0", "legend:V1", "type:Pump"},
         ""},
        {"OnClickOnProperty",
         [&] {
             n::OnClickOnLegendEntry(u"LeftDblClick", view_, u"pumps", u"state", u"");
             return "";
         },
         {"2", "legend:V1", "prop:Pump/state"},
         ""},
        {"OnClickOnPropertyFilter",
         [&] {
             n::OnClickOnLegendEntry(u"LeftClick", view_, u"pumps", u"flow", u"12");
             return "";
         },
         {"0", "legend:V1", "filter:Pump/flow/12"},
         ""},
        {"OnTrace",
         [&] {
             n::OnTrace(1, u"careful");
             return "";
         },
         {"1", "careful"},
         ""},
        {"OnStatusChange",
         [&] {
             n::OnStatusChange(u"Ready...");
             return "";
         },
         {"Ready..."},
         ""},
        {"OnRefreshToolbar",
         [&] {
             n::OnRefreshToolbar();
             return "";
         },
         {},
         ""},
        {"OnOpenDocument",
         [&] {
             // Mind the argument order: this function takes the document's name before its type,
             // as do the close and save notifications, while IsRemoveEnabledOnDocument and
             // BeforeOpenDocument take the type first. Both are plain texts, so a swap would
             // compile.
             n::OnOpenDocument(u"north", u"Plant");
             return "";
         },
         {"doc:Plant/north"},
         ""},
        {"OnCloseDocument",
         [&] {
             n::OnCloseDocument(u"north", u"Plant", true);
             return "";
         },
         {"doc:Plant/north", "TRUE"},
         ""},
        {"OnAskForSelectInCorvane",
         [&] {
             n::OnAskForSelectInCorvane();
             return "";
         },
         {},
         ""},
        {"OnAskForSelectFromCorvane",
         [&] {
             n::OnAskForSelectFromCorvane();
             return "";
         },
         {},
         ""},
        {"OnSaveDocument",
         [&] {
             n::OnSaveDocument(u"north", u"Plant");
             return "";
         },
         {"doc:Plant/north"},
         ""},
        {"IsSessionSaveByCorvane",
         [&] { return std::to_string(n::IsSessionSaveByCorvane()); },
         {},
         "1"},
        {"IsDocumentSaveByCorvane",
         [&] { return std::to_string(n::IsDocumentSaveByCorvane(u"north", u"Plant")); },
         {"doc:Plant/north"},
         "1"},
        {"GetViewHandle",
         [&] { return std::to_string(n::GetViewHandle(u"title", u"V1")); },
         {"title", "V1"},
         "0"},
        {"IsViewDestroyedByCorvane",
         [&] { return std::to_string(n::IsViewDestroyedByCorvane(view_, false)); },
         {"view:V1", "FALSE"},
         "1"},
        {"IsPrintMadeByCorvane",
         [&] { return std::to_string(n::IsPrintMadeByCorvane(view_)); },
         {"view:V1"},
         "1"},
        {"IsDocumentOpenedByCorvane",
         [&] { return std::to_string(n::IsDocumentOpenedByCorvane()); },
         {},
         "1"},
        {"IsDigitMadeByCorvane",
         [&] { return std::to_string(n::IsDigitMadeByCorvane()); },
         {},
         "1"},
        {"IsGraphicRemoved",
         [&] { return std::to_string(n::IsGraphicRemoved(&a, u"Plant", u"north")); },
         {"engine:7", "doc:Plant/north"},
         "0"},
        {"IsRemoveEnabledOnDocument",
         [&] { return std::to_string(n::IsRemoveEnabledOnDocument(u"Plant", u"north")); },
         {"doc:Plant/north"},
         "0"},
        {"IsDigitEnabled", [&] { return std::to_string(n::IsDigitEnabled()); }, {}, "0"},
        {"IsDigitTypeEnabled",
         [&] { return std::to_string(n::IsDigitTypeEnabled(u"Pump")); },
         {"type:Pump"},
         "0"},
        {"NameOfDigitNode",
         [&] { return Bracketed(n::NameOfDigitNode(u"Pump", u"Plant", u"north", 1, 2)); },
         {"type:Pump", "doc:Plant/north", "object"},
         "[]"},
        {"NameOfDigitLink",
         [&] {
             // A missing end of the link is passed on as null and the question is still asked,
             // whereas OnConnectionChange raises nothing for a null object. The numbers 1 and 2
             // stay separate arguments here, unlike the position in NameOfDigitNode, and the
             // points arrive as one object.
             return Bracketed(
                 n::NameOfDigitLink(u"Pipe", u"Plant", u"north", &a, nullptr, 1, 2, points));
         },
         {"type:Pipe", "doc:Plant/north", "engine:7", "null", "1", "2", "object"},
         "[]"},
        {"OnSelectionChange",
         [&] {
             n::OnSelectionChange(view_);
             return "";
         },
         {"view:V1"},
         ""},
        {"OnMoveObjects",
         [&] {
             // The array of engine pointers reaches the host as a single collection object,
             // followed by the two offsets as plain numbers.
             n::OnMoveObjects(view_, moved, 1.5, -2);
             return "";
         },
         {"view:V1", "object", "1.5", "-2"},
         ""},
        {"OnDropObjects",
         [&] {
             n::OnDropObjects(view_, moved, 10, 20, 1, 2);
             return "";
         },
         {"view:V1", "object", "10", "20", "1", "2"},
         ""},
        {"OnConnectionChange",
         [&] {
             n::OnConnectionChange(view_, &b);
             return "";
         },
         {"view:V1", "engine:8"},
         ""},
        {"OnOpenSession",
         [&] {
             n::OnOpenSession();
             return "";
         },
         {},
         ""},
        {"OnCloseSession",
         [&] {
             n::OnCloseSession();
             return "";
         },
         {},
         ""},
        {"OnOpenView",
         [&] {
             n::OnOpenView(view_);
             return "";
         },
         {"view:V1"},
         ""},
        {"OnCloseView",
         [&] {
             n::OnCloseView(view_, true);
             return "";
         },
         {"view:V1", "TRUE"},
         ""},
        {"OnInitSession",
         [&] {
             n::OnInitSession();
             return "";
         },
         {},
         ""},
        {"NameOfDigitDrawing",
         [&] { return Bracketed(n::NameOfDigitDrawing(u"Area", u"Plant", u"north", 0, 0)); },
         {"type:Area", "doc:Plant/north", "object"},
         "[]"},
        {"BeforeInitSession",
         [&] {
             n::BeforeInitSession();
             return "";
         },
         {},
         ""},
        {"GetParentViewHandle",
         [&] { return std::to_string(n::GetParentViewHandle(u"title", u"V1")); },
         {"title", "V1"},
         "0"},
        {"BeforeOpenDocument",
         [&] {
             // Unlike OnOpenDocument, this event carries the type and name as two plain texts and
             // not a document object.
             n::BeforeOpenDocument(u"Plant", u"north");
             return "";
         },
         {"Plant", "north"},
         ""},
    };
    // Ties the table to the declared events: adding an event without adding a case here makes the
    // counts differ.
    EXPECT_EQ(std::size(cases), std::size(cvo::kWorkspaceEvents));
    for (const auto& c : cases) {
        sink_->Clear();
        const std::string answer = c.trigger();
        // Exactly one event may come from each trigger. The check has to be an ASSERT, because the
        // next line reads the first record and there would be none if nothing was raised.
        ASSERT_EQ(sink_->Names(), (Args{c.event})) << c.event;
        EXPECT_EQ(sink_->All()[0].args, c.args) << c.event;
        EXPECT_EQ(answer, c.answer) << c.event;
    }
}

TEST_F(EventsTest, TheMovedObjectsHoldOnlyThoseWithAGraphic) {
    int a = 1;
    void* moved[] = {&a, nullptr};
    com::Ptr<cvo::ICvGraphics> graphics;
    sink_->onEvent = [&](const std::string&) {};
    // A host that keeps the second argument of the event. It does not look at which event it gets,
    // so it fits only events whose second argument is an object, and out has to be set before it
    // is connected.
    struct Grab final : com::Object<Grab, cvo::ICvWorkspaceEvents> {
        com::Ptr<cvo::ICvGraphics>* out;
        com::HResult Invoke(std::int32_t, std::span<const com::Variant> args,
                            com::Variant*) override {
            void* p = nullptr;
            // QueryInterface counts a reference, which Adopt takes over. That keeps the collection
            // alive after the event has returned and its arguments are gone.
            args[1].Object()->QueryInterface(cvo::ICvGraphics::kIid, &p);
            *out = com::Ptr<cvo::ICvGraphics>::Adopt(static_cast<cvo::ICvGraphics*>(p));
            return com::S_OK;
        }
    };
    auto grab = com::Make<Grab>();
    grab->out = &graphics;
    std::uint32_t cookie = 0;
    workspace_->Advise(grab, &cookie);
    n::OnMoveObjects(view_, moved, 0, 0);
    ASSERT_TRUE(graphics);
    std::int32_t count = 0;
    graphics->Count(&count);
    // Two pointers went in and one was null, so one graphic is left: the null entry is skipped
    // instead of being listed as an empty item.
    EXPECT_EQ(count, 1);
}

// Names the notifications drop: no click, a missing object or legend group,
// a filter on a property that has none.
TEST_F(EventsTest, LookupsThatFailRaiseNothing) {
    // Several of these differ in one point from a call that does raise an event above: MiddleClick
    // for LeftClick, the graphic missing for P1, the group valves for pumps, or the property text
    // for flow, which accepts a filter.
    const std::function<void()> triggers[] = {
        [&] { n::OnClickOnGraphic(u"MiddleClick", u"Pump", u"P1", view_, 0, 0); },
        [&] { n::OnClickOnGraphic(u"LeftClick", u"Pump", u"missing", view_, 0, 0); },
        [&] { n::OnClickOnFlag(u"MiddleDblClick", nullptr, nullptr, view_, 0, 0); },
        [&] { n::OnClickOnLegendEntry(u"LeftClick", view_, u"", u"", u""); },
        [&] { n::OnClickOnLegendEntry(u"LeftClick", view_, u"valves", u"", u""); },
        [&] { n::OnClickOnLegendEntry(u"MiddleClick", view_, u"pumps", u"", u""); },
        [&] { n::OnClickOnLegendEntry(u"LeftClick", view_, u"pumps", u"text", u"3"); },
        [&] { n::OnConnectionChange(view_, nullptr); },
    };
    for (const auto& trigger : triggers)
        trigger();
    // One check after all triggers is enough, since any event that slipped through would show here
    // by name.
    EXPECT_EQ(sink_->Names(), Args{});
}

// On the view itself a middle click is sent as a key event, with the click's name as the key text
// and without the position. On a graphic, a flag or a legend entry it is dropped, as the test
// before shows.
TEST_F(EventsTest, AMiddleClickOnTheViewIsAKey) {
    n::OnClickOnView(u"MiddleClick", view_, 3, 4);
    EXPECT_EQ(sink_->Names(), (Args{"OnKeyDownOnView"}));
    EXPECT_EQ(sink_->All()[0].args, (Args{"view:V1", "MiddleClick"}));
}

// The last host whose answer departs from the default decides; for names
// the last host answering with a text.
TEST_F(EventsTest, AnswersFollowTheAnswerRule) {
    auto second = com::Make<RecordingSink>();
    std::uint32_t cookie = 0;
    // Connected after the fixture's sink, so in each case below its answer comes second.
    workspace_->Advise(second, &cookie);
    // The print question defaults to TRUE, so a single FALSE wins from either place. A handle
    // defaults to 0, so 42 survives a later 0, while the text 77 is converted and replaces 42. For
    // names an empty text counts as an answer and replaces A, but the number 5 is no text and
    // leaves A standing.
    const struct {
        const char* event;
        com::Variant first, second;
        std::function<std::string()> ask;
        std::string result;
    } cases[] = {
        {"IsPrintMadeByCorvane", com::Variant::Boolean(false), com::Variant::Boolean(true),
         [&] { return std::to_string(n::IsPrintMadeByCorvane(view_)); }, "0"},
        {"IsPrintMadeByCorvane", com::Variant::Boolean(true), com::Variant::Boolean(false),
         [&] { return std::to_string(n::IsPrintMadeByCorvane(view_)); }, "0"},
        {"IsGraphicRemoved", com::Variant(std::int32_t{1}), com::Variant::Boolean(false),
         [&] { return std::to_string(n::IsGraphicRemoved(nullptr, u"", u"")); }, "1"},
        {"NameOfDigitNode", com::Variant(u"A"), com::Variant(u""),
         [&] { return Bracketed(n::NameOfDigitNode(u"", u"", u"", 0, 0)); }, "[]"},
        {"NameOfDigitNode", com::Variant(u"A"), com::Variant(std::int32_t{5}),
         [&] { return Bracketed(n::NameOfDigitNode(u"", u"", u"", 0, 0)); }, "[A]"},
        {"GetViewHandle", com::Variant(std::int32_t{42}), com::Variant(std::int32_t{0}),
         [&] { return std::to_string(n::GetViewHandle(u"", u"")); }, "42"},
        {"GetParentViewHandle", com::Variant(std::int32_t{42}), com::Variant(u"77"),
         [&] { return std::to_string(n::GetParentViewHandle(u"", u"")); }, "77"},
    };
    for (const auto& c : cases) {
        // Assigns the whole map, so that no answer from an earlier case is left behind.
        sink_->answers = {{c.event, c.first}};
        second->answers = {{c.event, c.second}};
        EXPECT_EQ(c.ask(), c.result)
            << c.event << " " << Describe(c.first) << " then " << Describe(c.second);
    }
}

// A host that fails on every event except OnTrace. The exception is needed because the failure is
// itself reported through OnTrace, which reaches this host too.
struct Thrower final : com::Object<Thrower, cvo::ICvWorkspaceEvents> {
    com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant>,
                        com::Variant*) override {
        if (dispId == static_cast<std::int32_t>(cvo::WorkspaceEvent::OnTrace)) return com::S_OK;
        throw std::runtime_error("host failed");
    }
};

// A host that throws neither stops the hosts after it nor reaches the
// caller; the saving and destroying questions count it as TRUE.
TEST_F(EventsTest, AThrowingHostIsContained) {
    auto thrower = com::Make<Thrower>();
    auto last = com::Make<RecordingSink>();
    std::uint32_t c1 = 0;
    std::uint32_t c2 = 0;
    // Takes the fixture's sink off and connects it again at the end, which gives the order
    // thrower, last, sink. Both recording hosts then come after the failing one and show that
    // delivery goes on; cookie_ is renewed to match the new connection.
    workspace_->Unadvise(cookie_);
    workspace_->Advise(thrower, &c1);
    workspace_->Advise(last, &c2);
    workspace_->Advise(sink_, &cookie_);

    n::OnSelectionChange(view_);
    EXPECT_EQ(last->Events(), (Args{"OnSelectionChange"}));
    // The failure is traced for the hosts.
    EXPECT_EQ(sink_->ArgsOf("OnTrace"), (Args{"1", "OnSelectionChange : host failed"}));

    // By the answer rule this FALSE would win, since it departs from the default TRUE and comes
    // after the failing host. Getting TRUE shows that a failure outweighs a later answer, so a
    // host that breaks cannot switch off saving.
    last->answers["IsSessionSaveByCorvane"] = com::Variant::Boolean(false);
    EXPECT_TRUE(n::IsSessionSaveByCorvane());
    last->answers["IsViewDestroyedByCorvane"] = com::Variant::Boolean(false);
    EXPECT_TRUE(n::IsViewDestroyedByCorvane(view_, false));
    // Removes the two questions just asked, so that the last check sees only the closing events.
    last->Clear();
    n::OnCloseSession();
    n::OnCloseView(view_, false);
    EXPECT_EQ(last->Events(), (Args{"OnCloseSession", "OnCloseView"}));
}

// A host that disconnects itself or the next host while an event is
// delivered: the disconnected one is skipped, one connected during the
// event hears from the next event on.
TEST_F(EventsTest, HostsMayConnectAndDisconnectDuringAnEvent) {
    auto second = com::Make<RecordingSink>();
    auto late = com::Make<RecordingSink>();
    std::uint32_t secondCookie = 0;
    std::uint32_t lateCookie = 0;
    workspace_->Advise(second, &secondCookie);
    // Runs while the first event is being delivered. A cookie of 0 means that late is not
    // connected yet, which guards against connecting it twice.
    sink_->onEvent = [&](const std::string&) {
        workspace_->Unadvise(cookie_);
        workspace_->Unadvise(secondCookie);
        if (lateCookie == 0) workspace_->Advise(late, &lateCookie);
    };
    // Only the fixture's sink hears this one: second is disconnected before its turn, and late
    // joins too late for it.
    n::OnRefreshToolbar();
    EXPECT_EQ(second->Names(), Args{});
    EXPECT_EQ(late->Names(), Args{});
    // By now late is the only host left, so it gets this event while the first sink keeps the
    // single record from before.
    n::OnRefreshToolbar();
    EXPECT_EQ(late->Names(), (Args{"OnRefreshToolbar"}));
    EXPECT_EQ(sink_->Names(), (Args{"OnRefreshToolbar"}));
}

TEST_F(EventsTest, TheTraceLevelFiltersTraces) {
    const struct {
        // A trace passes when its level is not above the workspace's level: with 1, levels 0 and 1
        // pass and 2 is held back. With -1 nothing passes, not even level 0.
        std::int32_t level;
        Args passed;
    } cases[] = {{2, {"0", "1", "2"}}, {1, {"0", "1"}}, {0, {"0"}}, {-1, {}}};
    for (const auto& c : cases) {
        sink_->Clear();
        workspace_->SetTraceLevel(c.level);
        for (int level = 0; level <= 2; ++level)
            n::OnTrace(level, u"line");
        Args passed;
        for (const Seen& s : sink_->All())
            passed.push_back(s.args[0]);
        EXPECT_EQ(passed, c.passed) << c.level;
    }
}

// Events raised in a host's handler are delivered at once, nested.
TEST_F(EventsTest, HandlersMayRaiseFurtherEvents) {
    sink_->onEvent = [&](const std::string& event) {
        // The handler also runs for the nested OnStatusChange. Testing the name keeps it from
        // setting the status again and again without end.
        if (event == "OnOpenView") workspace_->SetStatus(u"nested");
    };
    n::OnOpenView(view_);
    // The outer event comes first because the sink records it before running the handler that
    // raises the inner one.
    EXPECT_EQ(sink_->Names(), (Args{"OnOpenView", "OnStatusChange"}));
}

TEST_F(EventsTest, WithoutACurrentWorkspaceQuestionsAnswerTheirDefaults) {
    // After this there is no current workspace to carry events. Notifications then do nothing and
    // questions return the same answers as when no host replies: FALSE for removing, TRUE for
    // saving and destroying, 0 for a handle and an empty name.
    workspace_->Terminate();
    EXPECT_FALSE(n::IsGraphicRemoved(nullptr, u"", u""));
    EXPECT_TRUE(n::IsDocumentSaveByCorvane(u"", u""));
    EXPECT_TRUE(n::IsViewDestroyedByCorvane(view_, true));
    EXPECT_EQ(n::GetViewHandle(u"", u""), 0);
    EXPECT_EQ(n::NameOfDigitNode(u"", u"", u"", 0, 0), u"");
    n::OnOpenView(view_);
    n::OnTrace(0, u"nobody");
    // Covers Terminate as well as the calls after it: the sink hears nothing from either.
    EXPECT_EQ(sink_->Names(), Args{});
}

// The workspace's own members lead to the same events as the notification functions, and the
// status text reaches the host unchanged as the only argument.
TEST_F(EventsTest, RefreshToolbarsAndSetStatusRaiseTheirEvents) {
    workspace_->RefreshToolbars();
    workspace_->SetStatus(u"Busy");
    EXPECT_EQ(sink_->Names(), (Args{"OnRefreshToolbar", "OnStatusChange"}));
    EXPECT_EQ(sink_->All()[1].args, (Args{"Busy"}));
}

} // namespace
} // namespace vesk::objectmodel::testing
