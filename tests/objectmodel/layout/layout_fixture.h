// An open engine on a headless host with one document net shown in a drawn
// view, the command context naming both, and hooks that record what the
// commands ask of the documents.
#pragma once

#include "commands/layout/command_hooks.h"
#include "commands/layout/engine_items.h"
#include "platform/win/headless_host.h"
#include "session/context_store.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace vesk::objectmodel::commands::testing {

// Both hook lookups give the document back under this key, even when the caller asked by the
// view's name. Tests compare the recorded modified keys with this constant or the view's, which
// tells apart what a command reported.
inline constexpr char16_t kNetName[] = u"Plan::#::North";
inline constexpr char16_t kViewName[] = u"Plan::#::North::1";

class LayoutFixture : public ::testing::Test {
  protected:
    // The host has to stand before the engine opens, and the net and the space before they can be
    // associated. A derived fixture that overrides this calls it first, since its nodes need the
    // open engine and the current net.
    void SetUp() override {
        host_ = std::make_unique<win::HeadlessHost>();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        net_ = FCreateNet(FObjectName, kNetName, 0);
        FSetCurrentNet(net_);
        const int window = FCreateWindow(0, FVeskWindow, 0, 0, 400, 400, 0);
        space_ = FCreateSpace(-200.0, 200.0, -200.0, 200.0, FWindowNumber, window, FObjectName,
                              kViewName, 0);
        ASSERT_NE(space_, nullptr);
        FAssociateNetWithSpace(net_, space_);
        ContextStore::GetInstance().SetValue(u"CVG_ViewName", kViewName);
        ContextStore::GetInstance().SetValue(u"CVG_NetName", kNetName);
        // The hooks capture this fixture or write to its members, so they must not stay installed
        // after it is gone. The set they replace is kept in previousHooks_ for TearDown.
        LayoutHooks hooks;
        hooks.isSessionOpen = [this] { return sessionOpen_; };
        hooks.findDocument = [](std::u16string_view key) -> std::optional<LayoutDocument> {
            if (key != kNetName && key != kViewName) return std::nullopt;
            return LayoutDocument{kNetName, u"North", u"Plan"};
        };
        hooks.findDocumentByTypeAndName =
            [](std::u16string_view type,
               std::u16string_view name) -> std::optional<LayoutDocument> {
            if (type != u"Plan" || name != u"North") return std::nullopt;
            return LayoutDocument{kNetName, u"North", u"Plan"};
        };
        hooks.markModified = [this](std::u16string_view key) { modified_.emplace_back(key); };
        // Counts nesting: on adds one and off takes one away, so a command that gives back what it
        // took ends at 0.
        hooks.waitCursor = [this](bool on) { waitDepth_ += on ? 1 : -1; };
        previousHooks_ = SetLayoutHooks(std::move(hooks));
    }
    // Undoes SetUp roughly in reverse: the hooks go back first, and the host goes last because the
    // engine was opened on it.
    void TearDown() override {
        EXPECT_EQ(waitDepth_, 0) << "the wait cursor must be given back";
        SetLayoutHooks(std::move(previousHooks_));
        ContextStore::Release();
        FCloseVesk();
        host_.reset();
    }

    void* Node(double x, double y) { return FCreateNode(x, y, 0); }
    static void* Link(void* a, void* b) {
        return FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    }
    void Draw() { FDisplayNet(nullptr, space_, 0); }
    void Select(std::initializer_list<void*> objects) {
        for (void* o : objects)
            FSelectObject(o, space_);
    }
    static Point Pos(void* node) { return NodePosition(node); }
    static std::vector<Point> LinkPoints(void* space, void* link) {
        std::vector<Point> out;
        const int n = FGetNumberOfLinkPoints(link);
        // Link points are numbered from 1 to n inclusive, unlike the vector they are copied into.
        // A straight link has none and gives an empty vector.
        for (int i = 1; i <= n; ++i) {
            double p[2] = {0, 0};
            FGetLinkPointXY(space, link, i, p);
            out.push_back({p[0], p[1]});
        }
        return out;
    }
    // Working values a layout command may leave behind by mistake.
    static bool HasWorkingValues(void* object) {
        // The command's own check leaves kReverse out, because building a tree leaves that item on
        // purpose for the next layout. After a complete layout it must be gone too, so it is added
        // here.
        return commands::HasWorkingValues(object) || HasItem(object, kReverse);
    }

    std::unique_ptr<win::HeadlessHost> host_;
    void* net_ = nullptr;
    void* space_ = nullptr;
    bool sessionOpen_ = true;
    int waitDepth_ = 0;
    std::vector<std::u16string> modified_;
    LayoutHooks previousHooks_;
};

// Copies p once, so an argument that queries the engine is evaluated a single time. The do-while
// form makes the macro one statement, usable as the body of a loop without braces.
#define EXPECT_AT(p, ex, ey)                                                                       \
    do {                                                                                           \
        const auto _p = (p);                                                                       \
        EXPECT_NEAR(_p.x, (ex), 1e-9);                                                             \
        EXPECT_NEAR(_p.y, (ey), 1e-9);                                                             \
    } while (0)

} // namespace vesk::objectmodel::commands::testing
