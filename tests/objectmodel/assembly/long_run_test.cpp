// Long runs of what a host does, in an order drawn from fixed seeds: views opened and closed,
// nodes moved, rotated and mirrored, points far outside the view picked. Whatever came before,
// a far point picks nothing, and removed nodes are looked up as in a fresh session.
#include "cvo/errors.h"
#include "cvo/views.h"
#include "object_layers_fixture.h"
#include "objects/views/engine_reads.h"
#include "platform/text/utf.h"

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

namespace fs = std::filesystem;

class LongRunTest : public ObjectLayersTest {
  protected:
    void* EngineNode(std::u16string_view name) {
        FSetCurrentNet(document_->Net());
        return FGetObjectByName(F_NODE_TYPE, std::u16string(name).c_str());
    }
    com::Ptr<cvo::ICvView> FirstView() {
        const auto views =
            Got<cvo::ICvViews>([&](cvo::ICvViews** out) { documentObject_->GetViews(out); });
        if (!views) return nullptr;
        return Got<cvo::ICvView>([&](cvo::ICvView** out) { views->GetItem(1, out); });
    }
    // One step of the run; each keeps the document open with its first view.
    void Step(std::mt19937& random) {
        static const char16_t* const kStations[] = {u"S1", u"S2", u"S4"};
        void* node = EngineNode(kStations[random() % 3]);
        std::uniform_real_distribution<double> place(0.0, 1000.0);
        switch (random() % 5) {
        case 0: { // a view opened, then closed by its window
            ASSERT_EQ(documentObject_->NewView(), com::S_OK);
            const std::vector<std::u16string> views = ViewsOfDocument(*document_);
            ASSERT_GE(views.size(), 2u);
            ViewWindow* window = FindViewWindow(views.back());
            ASSERT_NE(window, nullptr);
            FHostClose(window->GetHwnd());
            Pump();
            break;
        }
        case 1:
            FSetObjectAttribute(node, FRotation, place(random) * 0.36, 0);
            break;
        case 2:
            FSetObjectAttribute(node, FSymmetry, static_cast<int>(random() % 2), 0);
            break;
        case 3:
            FMoveNode(node, place(random), place(random), 2059, FMoveMode, F_ABSOLUTE, 0);
            break;
        default:
            ExpectNothingFarAway(random);
            break;
        }
    }
    // A point at least 10^5 away from everything the run places picks nothing.
    void ExpectNothingFarAway(std::mt19937& random) {
        const com::Ptr<cvo::ICvView> view = FirstView();
        ASSERT_TRUE(view);
        const double far = std::pow(10.0, 5.0 + static_cast<double>(random() % 10));
        const double x = (random() % 2 ? far : -far) + static_cast<double>(random() % 1000);
        const double y =
            random() % 3 == 0 ? static_cast<double>(random() % 1000) : (random() % 2 ? far : -far);
        cvo::ICvGraphic* picked = nullptr;
        ASSERT_EQ(view->GetGraphicAtPoint(views::MakePoint(x, y).Get(), &picked), com::S_OK);
        EXPECT_EQ(picked, nullptr) << x << "," << y;
        if (picked != nullptr) picked->Release();
    }
    // GetNode's answer for the name: "null" or the error number.
    std::string LookUp(std::u16string_view name) {
        cvo::ICvNode* raw = nullptr;
        const com::HResult hr = documentObject_->GetNode(name, &raw);
        if (raw != nullptr) raw->Release();
        if (com::Failed(hr)) return std::to_string(hr - cvo::MessageResult(0));
        return raw == nullptr ? "null" : "node";
    }

    // Removes S4 (no link) and S1 (an end of the pipe), then looks all three stations up.
    std::vector<std::string> RemoveAndLookUp() {
        for (const char16_t* name : {u"S4", u"S1"}) {
            const auto node =
                Got<cvo::ICvNode>([&](cvo::ICvNode** out) { documentObject_->GetNode(name, out); });
            if (!node) return {"no node"};
            EXPECT_EQ(node.As<cvo::ICvGraphic>()->Remove(-1), com::S_OK);
        }
        return {LookUp(u"S4"), LookUp(u"S1"), LookUp(u"S2")};
    }
    void Restart() {
        workspace_->CloseSession();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
};

// After any run, a far point picks nothing and removed nodes look up as in a fresh session.
TEST_F(LongRunTest, FarPointsPickNothingAndLookupsDoNotDependOnTheRun) {
    OpenNorth();
    const std::vector<std::string> fresh = RemoveAndLookUp();
    Restart();
    for (const unsigned seed : {1u, 7u, 2026u}) {
        SCOPED_TRACE(seed);
        OpenNorth();
        std::mt19937 random(seed);
        for (int step = 0; step < 120 && !HasFatalFailure(); ++step)
            Step(random);
        EXPECT_EQ(RemoveAndLookUp(), fresh);
        Restart();
    }
}

} // namespace
} // namespace vesk::objectmodel
