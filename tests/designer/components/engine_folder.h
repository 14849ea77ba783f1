// An open engine on the headless host in a fresh folder, which is also its symbol folder, with
// a symbol file BOX (a square of side 10) and an engine window of 100 x 100 pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

#include "platform/win/framebuffer.h"
#include "platform/win/headless_host.h"
#include "temp_dir.h"
#include "vesk/vesk.h"

namespace vesk::testing {

inline constexpr const char* kBoxSymbol =
    "BEGMF 'BOX'; MFVERSION 1;\nBEGPIC 'BOX'; BEGPICBODY;\nLINE 0,0 10,0 10,10 0,10 0,0;\n"
    "ENDPIC; ENDMF;\n";

// Pixels of an engine window that are not its background (the colour of pixel 0, 0).
inline int DrawnPixels(int window) {
    win::Framebuffer* fb = win::GetWindowFramebuffer(FGetWindowHandle(window));
    if (fb == nullptr || fb->pixels.empty()) return 0;
    const std::uint32_t background = fb->Row(0)[0];
    int drawn = 0;
    for (int y = 0; y < fb->height; ++y)
        for (int x = 0; x < fb->width; ++x)
            drawn += fb->Row(y)[x] != background;
    return drawn;
}

class EngineFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        root_ = MakeTempDir("vesk_components");
        std::filesystem::current_path(root_);
        host_ = std::make_unique<win::HeadlessHost>();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        std::ofstream(root_ / "BOX.CGM") << kBoxSymbol;
        window_ = FCreateWindow(0, FTitle, u"preview", FVeskWindow, 0, 0, 100, 100, 0);
    }
    void TearDown() override {
        FCloseVesk();
        host_.reset();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }
    int DrawnPixels() const { return testing::DrawnPixels(window_); }
    std::string ReadFile(const std::filesystem::path& file) const {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path previous_;
    std::filesystem::path root_;
    std::unique_ptr<win::HeadlessHost> host_;
    int window_ = 0;
};

} // namespace vesk::testing
