// Windows are drawn smooth: slanted lines and round shapes have edge pixels between their colour
// and the paper, and a display of changes shows the very picture a whole drawing gives, however
// many times the same graphics were drawn before.
#include <algorithm>
#include <functional>
#include <map>

#include "display_support.h"
#include "platform/win/framebuffer.h"

namespace vesk::testing {
namespace {

constexpr std::uint32_t kPaper = 0xFFFFFF;

class SmoothDisplay : public DisplayTest {
  protected:
    std::vector<std::uint32_t> Shown() const {
        const win::Framebuffer* fb =
            win::GetWindowFramebuffer(FGetWindowHandle(FGetWindowAssociatedWithSpace(space_)));
        std::vector<std::uint32_t> pixels;
        for (std::uint32_t p : fb->pixels)
            pixels.push_back(p & 0xFFFFFF);
        return pixels;
    }
    // Pixels neither paper nor the colour most used after it: the smooth edges.
    static int Blends(const std::vector<std::uint32_t>& pixels) {
        std::map<std::uint32_t, int> counts;
        for (std::uint32_t p : pixels)
            if (p != kPaper) ++counts[p];
        int most = 0;
        for (const auto& [colour, n] : counts)
            most = std::max(most, n);
        int total = 0;
        for (const auto& [colour, n] : counts)
            total += n;
        return total - most;
    }
};

TEST_F(SmoothDisplay, ChangesShowWhatAWholeDrawingShows) {
    void* a = FCreateNode(20.0, 20.0, FLineWidth, 2.0, 0);
    void* b = FCreateNode(80.0, 60.0, 0);
    void* c = FCreateNode(30.0, 80.0, 0);
    void* ab = FCreateLink(FOriginNode, a, FExtremityNode, b, FLineWidth, 2.0, 0);
    FCreateLink(FOriginNode, b, FExtremityNode, c, 0);
    FDisplayNet(nullptr, space_, FDisplayMode, F_REDRAW, 0);
    EXPECT_GT(Blends(Shown()), 20) << "no smooth edges on the slanted links";

    const struct {
        const char* what;
        std::function<void()> change;
    } kChanges[] = {
        {"link selected", [&] { FSelectObject(ab, space_); }},
        {"selection dropped", [&] { FUnselectAll(space_); }},
        {"node moved", [&] { FMoveNode(b, 70.0, 40.0, 2059, FMoveMode, F_ABSOLUTE, 0); }},
        {"link recoloured", [&] { FSetObjectAttribute(ab, FLineColor, 1); }},
        {"node deleted", [&] { FDeleteNode(c); }},
    };
    for (const auto& step : kChanges) {
        step.change();
        FDisplayNet(nullptr, space_, 0);
        const std::vector<std::uint32_t> changed = Shown();
        FDisplayNet(nullptr, space_, FDisplayMode, F_REDRAW, 0);
        EXPECT_TRUE(changed == Shown()) << step.what;
    }
}

} // namespace
} // namespace vesk::testing
