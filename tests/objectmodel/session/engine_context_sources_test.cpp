/*
 * Runs EngineContextSources against an opened engine instead of a fake. The fixture starts the
 * engine in a temporary folder under a headless host and installs the sources. The tests then
 * create nets, spaces and nodes, set keys in the context store and check both the texts it returns
 * and the engine's current net.
 */
#include "platform/win/headless_host.h"
#include "session/context_store.h"
#include "session/engine_context_sources.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;

// A graphic object of the object layer, as far as the context needs one.
struct Graphic {
    std::u16string name, typeName;
};

class EngineContextSourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The current folder belongs to the whole process, so it is remembered here and put back
        // in TearDown.
        previousFolder_ = fs::current_path();
        folder_ = vesk::testing::MakeTempDir("engine_context");
        fs::current_path(folder_);
        host_ = std::make_unique<win::HeadlessHost>();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        previous_ = SetContextSources(&sources_);
    }
    // The order matters: the sources and the store let go before the engine closes, the host goes
    // after the engine that was opened under it, and the temporary folder is left before it is
    // deleted.
    void TearDown() override {
        SetContextSources(previous_);
        ContextStore::Release();
        FCloseVesk();
        host_.reset();
        fs::current_path(previousFolder_);
        fs::remove_all(folder_);
    }

    EngineContextSources sources_{[](void* graphic) {
                                      // The cast holds only because the tests store nothing but
                                      // Graphic pointers as this user data.
                                      const auto* g = static_cast<const Graphic*>(graphic);
                                      return std::optional<ContextItem>({g->name, g->typeName});
                                  },
                                  [] {
                                      // A fixed answer, independent of the nets a test creates.
                                      // CVG_OpenedNetNames is therefore "Net::#::A" even when a
                                      // second net exists.
                                      return std::vector<ContextItem>{{u"Net", u"A"}};
                                  }};
    ContextSources* previous_ = nullptr;
    fs::path folder_, previousFolder_;
    std::unique_ptr<win::HeadlessHost> host_;
};

TEST_F(EngineContextSourcesTest, TheNetNameMakesTheNamedNetCurrent) {
    void* a = FCreateNet(FObjectName, u"Net::#::A", 0);
    void* b = FCreateNet(FObjectName, u"Net::#::B", 0);
    ContextStore& store = ContextStore::GetInstance();
    store.SetValue(u"CVG_NETNAME", u"Net::#::A");
    EXPECT_EQ(FGetCurrentNet(), a);
    store.Save();
    store.SetValue(u"CVG_NetName", u"Net::#::B");
    EXPECT_EQ(FGetCurrentNet(), b);
    store.SetValue(u"CVG_NetName", u"no such net");
    EXPECT_EQ(FGetCurrentNet(), b);
    // The store now holds "no such net" while b is current. Restoring brings back the saved name
    // and with it net a.
    store.Restore();
    EXPECT_EQ(FGetCurrentNet(), a);
    EXPECT_EQ(store.GetValue(u"CVG_OpenedNetNames"), u"Net::#::A");
}

TEST_F(EngineContextSourcesTest, SelectedObjectsOfTheObjectLayerOnly) {
    void* net = FCreateNet(FObjectName, u"Net::#::A", 0);
    FSetCurrentNet(net);
    void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, FObjectName, u"Net::#::A", 0);
    ASSERT_NE(space, nullptr);
    FAssociateNetWithSpace(net, space);
    // The nodes are given the addresses of these locals, so they must live until the last read of
    // the selection.
    Graphic g1{u"n1", u"T1"}, g2{u"n2", u"T2"};
    void* n1 = FCreateNode(10.0, 10.0, 0);
    void* n2 = FCreateNode(20.0, 20.0, 0);
    void* outside = FCreateNode(30.0, 30.0, 0);
    FSetUserData(n1, u"CVG_GRO", 6, static_cast<void*>(&g1));
    FSetUserData(n2, u"CVG_GRO", 6, static_cast<void*>(&g2));
    // All three nodes are selected, so the third is absent from the texts below because it carries
    // no user data.
    for (void* node : {n1, n2, outside})
        FSelectObject(node, space);

    ContextStore& store = ContextStore::GetInstance();
    store.SetValue(u"CVG_ViewName", u"Net::#::A");
    EXPECT_EQ(store.GetValue(u"CVG_SelectedObjectsInCurrentView"), u"n1::#::T1::&::n2::#::T2");
    EXPECT_EQ(store.GetValue(u"CVG_SelectedObjectsInAllViews"), u"n1::#::T1::&::n2::#::T2");
    store.SetValue(u"CVG_X", u"90");
    store.SetValue(u"CVG_Y", u"90");
    // A known view with nothing at (90, 90) gives "-1", as the nodes lie at 10, 20 and 30. An
    // unknown view gives an empty text instead.
    EXPECT_EQ(store.GetValue(u"CVG_LinkPort"), u"-1");

    store.SetValue(u"CVG_ViewName", u"no such view");
    EXPECT_EQ(store.GetValue(u"CVG_SelectedObjectsInCurrentView"), u"");
    EXPECT_EQ(store.GetValue(u"CVG_LinkPort"), u"");
}

} // namespace
} // namespace vesk::objectmodel
