/*
 * Runs the window system without a screen, on a clock that moves only when told to, and saves
 * window contents as PNG files. Construction clears windows and clipboard, then installs the
 * host's clock, sink and metrics; destruction clears again and puts back what was there. Hosts
 * that overlap must therefore end in reverse order.
 */
#include "platform/win/headless_host.h"

#include <cairo.h>

#include "platform/file/safe_save.h"
#include "platform/win/clipboard.h"
#include "state.h"

namespace vesk::win {

HeadlessHost::HeadlessHost(const ScreenMetrics& metrics) : previousMetrics_(GetScreenMetrics()) {
    detail::ResetWindowSystem();
    ResetClipboard();
    SetClipboardOpenFailure(false);
    previousClock_ = SetClock(&clock_);
    previousSink_ = SetHostSink(this);
    SetScreenMetrics(metrics);
}

HeadlessHost::~HeadlessHost() {
    // Cleared while this host's clock and sink are still installed, so nothing of its windows
    // reaches the restored ones.
    detail::ResetWindowSystem();
    ResetClipboard();
    SetClipboardOpenFailure(false);
    SetClock(previousClock_);
    SetHostSink(previousSink_);
    SetScreenMetrics(previousMetrics_);
}

bool HeadlessHost::SavePng(Hwnd hwnd, const std::filesystem::path& file) const {
    // Peeking leaves a loan in place; rows wider than the client are fine because the writer goes
    // by stride.
    const Framebuffer* fb = PeekWindowFramebuffer(hwnd);
    return fb && SaveFramebufferPng(*fb, file);
}

bool SaveFramebufferPng(const Framebuffer& fb, const std::filesystem::path& file) {
    // Also turns away a framebuffer whose pixels are still deferred, which has a size but no
    // memory to read.
    if (fb.width <= 0 || fb.height <= 0 ||
        fb.pixels.size() < static_cast<std::size_t>(fb.stride / 4) * fb.height)
        return false;
    if (fb.stride < cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, fb.width) ||
        fb.stride % 4 != 0)
        return false;
    // cairo only reads the pixels; the cast does not lead to a write.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(fb.pixels.data()));
    // RGB24 ignores the top byte, so the picture comes out opaque whatever alpha was drawn. A
    // failed creation shows up in the status of the write below.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24,
                                                                   fb.width, fb.height, fb.stride);
    // Written aside like every other file, so a failed write keeps the picture that was there.
    file::SafeSave save(file);
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* bytes, unsigned int length) {
            return static_cast<file::SafeSave*>(closure)->Write(
                       {reinterpret_cast<const char*>(bytes), length})
                       ? CAIRO_STATUS_SUCCESS
                       : CAIRO_STATUS_WRITE_ERROR;
        },
        &save);
    cairo_surface_destroy(surface);
    // Commit runs only after a complete PNG; a refused write has become a cairo error by then.
    return status == CAIRO_STATUS_SUCCESS && save.Commit();
}

} // namespace vesk::win
