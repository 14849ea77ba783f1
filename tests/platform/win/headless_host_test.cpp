/*
 * Checks two services of the headless host: saving a window's frame as a PNG file and answering
 * metric queries from settings a test can change. The frame test paints one pixel straight into
 * the framebuffer, saves it and reads the file back with cairo.
 */
#include "win_fixture.h"

#include <cairo.h>
#include <filesystem>

#include "platform/win/framebuffer.h"

namespace vesk::win::testing {
namespace {

using HeadlessHostTest = WinTest;

TEST_F(HeadlessHostTest, SavesAWindowFrameAsPng) {
    Hwnd a = Make(8, 4);
    Framebuffer* fb = GetWindowFramebuffer(a);
    ASSERT_NE(fb, nullptr);
    fb->Row(1)[2] = 0x00FF0000u;
    const auto file = std::filesystem::path(::testing::TempDir()) / "vesk_frame.png";
    ASSERT_TRUE(host.SavePng(a, file));

    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 8);
    EXPECT_EQ(cairo_image_surface_get_height(s), 4);
    cairo_surface_flush(s);
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
    // Cairo gives the stride in bytes. Divided by 4 it counts 32-bit pixels, so 1 * stride + 2 is
    // the pixel in row 1, column 2 set above.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    EXPECT_EQ(data[1 * stride + 2] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(data[0] & 0xFFFFFF, 0xFFFFFFu) << "new windows start white";
    cairo_surface_destroy(s);
    std::filesystem::remove(file);

    EXPECT_FALSE(host.SavePng(0xBADu, file));
    // A framebuffer without a size has no picture to save.
    Framebuffer empty;
    EXPECT_FALSE(SaveFramebufferPng(empty, file));
}

TEST_F(HeadlessHostTest, MetricsAreConfigurable) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    ScreenMetrics m;
    m.widthPx = 1024;
    m.heightPx = 768;
    SetScreenMetrics(m);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
    EXPECT_EQ(GetSystemMetrics(9999), 0);
}

} // namespace
} // namespace vesk::win::testing
