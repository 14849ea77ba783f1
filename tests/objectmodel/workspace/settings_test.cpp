/*
 * Checks the members that change settings or act on an open session: effects by number, interactor
 * modes, tiling, sent events and unselecting. SettingsTest registers recording commands under the
 * class names the workspace runs, so CommandRuns tells which command ran and with what parameters.
 * It also supplies a model with two graphic types, Pump as a node and Pipe as a link, and a
 * settable interactor mode. Command runs and settings outlive a test, so the constructor clears
 * both.
 */
#include "objectmodel/schema/model.h"
#include "platform/win/scripted_ui.h"
#include "session/class_registry.h"
#include "session/command.h"
#include "workspace/workspace_settings.h"
#include "workspace/workspace_support.h"
#include "workspace_fixture.h"

namespace vesk::objectmodel::testing {
namespace {

using Runs = std::vector<std::string>;

// Commands the workspace runs, recorded as "Class#parameters".
Runs& CommandRuns() {
    // The registry makes the command objects, so the tests cannot reach them; this single list is
    // shared by both sides.
    static Runs runs;
    return runs;
}

// The name is a template argument, which gives each command class a type of its own and requires
// the arrays below to have static storage.
template <const char16_t* Name> class Recorded : public Command {
  public:
    bool Initialize(std::u16string_view parameters) override {
        // Copied into an owned string because Execute runs later, when the view may no longer be
        // valid.
        parameters_ = parameters;
        return true;
    }
    void Execute() override { CommandRuns().push_back(Utf8(Name) + "#" + Utf8(parameters_)); }

  private:
    std::u16string parameters_;
};

constexpr char16_t kSetInteractor[] = u"CVGCommandSetInteractor";
constexpr char16_t kDragAndDrop[] = u"CVGCommandSetDragAndDropMode";
constexpr char16_t kZoomIn[] = u"CVGCommandSetZoomInMode";
constexpr char16_t kDigitMode[] = u"CVGCommandSetDigitMode";
constexpr char16_t kDigitNode[] = u"CVGCommandDigitNode";
constexpr char16_t kDigitLink[] = u"CVGCommandDigitLink";
constexpr char16_t kUnselect[] = u"CVGCommandUnselectAll";

class SettingsTest : public WorkspaceTest {
  protected:
    SettingsTest() {
        CommandRuns().clear();
        Settings() = {};
        layers_.interactorMode = [this] { return mode_; };
        layers_.model = [this] { return &model_; };
        Install();
        // The layer hands out the address of model_, so types added after Install are still found.
        model_.AddGraphicType(u"Pump", nullptr, u"", u"", u"CVGNode");
        model_.AddGraphicType(u"Pipe", nullptr, u"", u"", u"CVGLink");
        SessionLayers session;
        session.registerClasses = [](ClassRegistry& r) {
            RegisterCommandClass<Recorded<kSetInteractor>>(r, kSetInteractor);
            RegisterCommandClass<Recorded<kZoomIn>>(r, kZoomIn);
            RegisterCommandClass<Recorded<kDragAndDrop>>(r, kDragAndDrop);
            RegisterCommandClass<Recorded<kDigitMode>>(r, kDigitMode);
            RegisterCommandClass<Recorded<kDigitNode>>(r, kDigitNode);
            RegisterCommandClass<Recorded<kDigitLink>>(r, kDigitLink);
            RegisterCommandClass<Recorded<kUnselect>>(r, kUnselect);
        };
        Session::GetInstance().SetLayers(session);
    }
    ~SettingsTest() override { Settings() = {}; }

    schema::Model model_;
    int mode_ = 0;
};

TEST_F(SettingsTest, SessionBoundMembersFailWithoutASession) {
    std::int32_t i = 0;
    double d = 0;
    com::Variant v;
    const std::function<com::HResult()> calls[] = {
        [&] { return workspace_->SetEffect(2000, com::Variant(0.1)); },
        [&] { return workspace_->GetEffect(2000, &v); },
        [&] { return workspace_->GetInteractorMode(&i); },
        [&] { return workspace_->SetInteractorMode(1, nullptr, 0); },
        [&] { return workspace_->UnselectAll(); },
        [&] { return workspace_->TileViews(0); },
        [&] { return workspace_->GetScreenSize(&i, &i); },
        [&] { return workspace_->GetPrintableArea(&d, &d); },
        [&] { return workspace_->SendDocumentEvent(u"OnX", nullptr); },
    };
    // The session check comes before the argument checks: the null document fails with 1237 here,
    // whereas a null view or graphic gets a number of its own once a session is open.
    for (const auto& call : calls)
        EXPECT_EQ(Check(call()).hr, Number(1237));
    // These need no session.
    cvo::VariantBool set = 0;
    EXPECT_EQ(workspace_->IsEffectSet(2004, &set), com::S_OK);
    EXPECT_EQ(set, -1);
    EXPECT_EQ(workspace_->SendEvent(u"OnX", 0, u"Pump", u"P1"), com::S_OK);
}

TEST_F(SettingsTest, OwnEffectsAreConvertedAndChecked) {
    Open();
    // readBack is what GetEffect gives after the call, and a refused value leaves the old one: 0
    // for effect 2000 fails with 1225 and 0.1 from the row above remains. A value out of range
    // gives 1225, a text that is no number 1224, and a numeric text such as 2085 is converted.
    const struct {
        std::int32_t code;
        com::Variant value;
        com::HResult hr;
        std::string readBack;
    } cases[] = {
        {2000, com::Variant(u"0.1"), com::S_OK, "0.1"},
        {2000, com::Variant(std::int32_t{0}), Number(1225), "0.1"},
        {2001, com::Variant(-1.0), Number(1225), "0.02"},
        {2001, com::Variant(u"wide"), Number(1224), "0.02"},
        {2002, com::Variant(std::int32_t{2086}), Number(1225), "2084"},
        {2003, com::Variant(u"2085"), com::S_OK, "2085"},
        {1242, com::Variant(0.25), com::S_OK, "0.25"},
        {2007, com::Variant(std::int32_t{2}), com::S_OK, "2"},
        {2004, com::Variant(std::int32_t{12}), com::S_OK, "12"},
        {1078, com::Variant(u"#12"), com::S_OK, "#12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Check(workspace_->SetEffect(c.code, c.value)).hr, c.hr) << c.code;
        com::Variant out;
        ASSERT_EQ(workspace_->GetEffect(c.code, &out), com::S_OK);
        EXPECT_EQ(Describe(out), c.readBack) << c.code;
    }
    EXPECT_EQ(Settings().zoomRate, 0.25);
    // Effect 1078 was set and read back as #12, but the session keeps the folder path without the
    // leading #.
    EXPECT_EQ(Session::GetInstance().GetFolderPath(), u"12");
}

TEST_F(SettingsTest, OtherEffectsGoThroughTheCommonConversion) {
    std::vector<std::pair<int, std::int32_t>> asked;
    layers_.setEffect = [&](int kind, std::int32_t effect, const com::Variant&) {
        asked.emplace_back(kind, effect);
        return com::S_OK;
    };
    Install();
    Open();
    EXPECT_EQ(workspace_->SetEffect(1021, com::Variant(u"x")), com::S_OK);
    EXPECT_EQ(workspace_->SetHighlightingEffect(1001, com::Variant(std::int32_t{3})), com::S_OK);
    // The first number tells the two calls apart: SetEffect passes 1 and SetHighlightingEffect
    // passes 0.
    EXPECT_EQ(asked, (std::vector<std::pair<int, std::int32_t>>{{1, 1021}, {0, 1001}}));
}

TEST_F(SettingsTest, InteractorModesRunTheirCommands) {
    Open();
    const auto node = cvo::NewGraphicTypeObject(u"Pump");
    const auto link = cvo::NewGraphicTypeObject(u"Pipe");
    // In mode 5 the type decides: none runs SetDigitMode, a node runs DigitNode and a link needs
    // the third argument. For a link, 2 runs DigitLink, 0 fails with 1229 and 7 does nothing but
    // still succeeds, as does mode 12.
    const struct {
        std::int32_t mode;
        cvo::ICvGraphicType* type;
        std::int32_t digit;
        com::HResult hr;
        Runs runs;
    } cases[] = {
        {0, nullptr, 0, com::S_OK, {"CVGCommandSetInteractor#cvModeSelect"}},
        {6, nullptr, 0, com::S_OK, {"CVGCommandSetDragAndDropMode#"}},
        {1, nullptr, 0, com::S_OK, {"CVGCommandSetZoomInMode#"}},
        {5, nullptr, 0, com::S_OK, {"CVGCommandSetDigitMode#"}},
        {5, node.Get(), 0, com::S_OK, {"CVGCommandDigitNode#Pump"}},
        {5, link.Get(), 2, com::S_OK, {"CVGCommandDigitLink#Pipe"}},
        {5, link.Get(), 0, Number(1229), {}},
        {5, link.Get(), 7, com::S_OK, {}},
        {12, nullptr, 0, com::S_OK, {}},
    };
    for (const auto& c : cases) {
        CommandRuns().clear();
        EXPECT_EQ(Check(workspace_->SetInteractorMode(c.mode, c.type, c.digit)).hr, c.hr) << c.mode;
        EXPECT_EQ(CommandRuns(), c.runs) << c.mode;
    }
}

TEST_F(SettingsTest, TheInteractorModeIsTheHostsNumbering) {
    Open();
    // Indexed by internal mode, giving the host's number: internal 1 reads as 6. Internal modes 9
    // to 12 all read as 5, so the mapping cannot be reversed.
    const int hostOf[] = {0, 6, 4, 3, 9, 1, 2, 7, 8, 5, 5, 5, 5};
    for (int internal = 0; internal < 13; ++internal) {
        mode_ = internal;
        std::int32_t mode = -1;
        workspace_->GetInteractorMode(&mode);
        EXPECT_EQ(mode, hostOf[internal]) << internal;
    }
}

TEST_F(SettingsTest, TileAreaCornersAreTruncated) {
    std::vector<int> set;
    int tiled = -1;
    layers_.documents.setTileArea = [&](int l, int t, int r, int b) { set = {l, t, r, b}; };
    layers_.documents.tileArea = [] { return std::array<int, 4>{5, 6, 100, 50}; };
    layers_.documents.tile = [&](int mode) { tiled = mode; };
    Install();
    Open();
    const auto a = AsInterface<cvo::ICvPoint>(NewPoint(10.7, 20.2));
    const auto b = AsInterface<cvo::ICvPoint>(NewPoint(-3.9, 40.99));
    ASSERT_TRUE(a);
    EXPECT_EQ(workspace_->SetTileArea(a.Get(), b.Get()), com::S_OK);
    // Truncation goes towards zero: 10.7 becomes 10 and -3.9 becomes -3, where rounding down would
    // give -4.
    EXPECT_EQ(set, (std::vector<int>{10, 20, -3, 40}));
    com::Ptr<cvo::ICvPoint> ul;
    com::Ptr<cvo::ICvPoint> lr;
    workspace_->GetTileArea(ul.Put(), lr.Put());
    double x = 0;
    double y = 0;
    lr->GetX(&x);
    lr->GetY(&y);
    // The layer's area is left, top, width and height, so the lower right corner is 5 + 100 = 105
    // and 6 + 50 = 56.
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 56);
    EXPECT_EQ(workspace_->TileViews(7), com::S_OK);
    // Mode 7 returns S_OK without reaching the layer, so tiled keeps its start value.
    EXPECT_EQ(tiled, -1);
    workspace_->TileViews(2);
    EXPECT_EQ(tiled, 2);
}

TEST_F(SettingsTest, SentEventsReachTheBehaviourOfTheirType) {
    std::vector<std::string> fired;
    struct Fired : Command {
        std::vector<std::string>* out;
        void ExecuteEvent(int meta, std::u16string_view type, std::u16string_view object,
                          std::u16string_view event) override {
            out->push_back(Utf8(event) + "/" + std::to_string(meta) + "/" + Utf8(type) + "/" +
                           Utf8(object));
        }
    };
    Open();
    auto command = std::make_shared<Fired>();
    command->out = &fired;
    EventTable& events = Session::GetInstance().Events();
    // A binding matches on event, meta number and type together. Documents are sent with meta 1,
    // views with 3 and graphics with 0.
    events.BindCommand(u"OnCheck", 1, u"Plant", command);
    events.BindCommand(u"OnCheck", 3, u"Plant", command);
    events.BindCommand(u"OnCheck", 0, u"Pump", command);

    const auto doc = NamedDocument(u"north", Named(u"Plant"));
    // A view has no type of its own here: its type is found through its document, from V1 to north
    // to Plant.
    const auto view = AsInterface<cvo::ICvView>(Named(u"V1", Named(u"north", Named(u"Plant"))));
    const auto graphic = AsInterface<cvo::ICvGraphic>(Named(u"P1", Named(u"Pump")));
    const auto untyped = NamedDocument(u"lost");
    EXPECT_EQ(workspace_->SendDocumentEvent(u"OnCheck", doc.Get()), com::S_OK);
    EXPECT_EQ(workspace_->SendViewEvent(u"OnCheck", view.Get()), com::S_OK);
    EXPECT_EQ(workspace_->SendGraphicEvent(u"OnCheck", graphic.Get()), com::S_OK);
    // SendEvent takes type and object as texts, so P2 needs no object behind it.
    EXPECT_EQ(workspace_->SendEvent(u"OnCheck", 0, u"Pump", u"P2"), com::S_OK);
    EXPECT_EQ(fired, (std::vector<std::string>{"OnCheck/1/Plant/north", "OnCheck/3/Plant/V1",
                                               "OnCheck/0/Pump/P1", "OnCheck/0/Pump/P2"}));
    EXPECT_EQ(Check(workspace_->SendDocumentEvent(u"OnCheck", untyped.Get())).hr, Number(1228));
    EXPECT_EQ(Check(workspace_->SendGraphicEvent(u"OnCheck", nullptr)).hr, Number(1229));
    EXPECT_EQ(Check(workspace_->SendViewEvent(u"OnCheck", nullptr)).hr, Number(1238));
}

TEST_F(SettingsTest, UnselectAllRunsItsCommand) {
    Open();
    EXPECT_EQ(workspace_->UnselectAll(), com::S_OK);
    EXPECT_EQ(CommandRuns(), (Runs{"CVGCommandUnselectAll#"}));
}

} // namespace
} // namespace vesk::objectmodel::testing
