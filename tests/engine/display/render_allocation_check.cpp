// The item walk allocates nothing: this binary counts every operator new while a graphic with
// entries, subsymbols and subsymbol entries is drawn on a device that keeps nothing.
#include <cstdlib>
#include <new>

#include "render_support.h"
#include "vesk/codes.h"

namespace {
bool g_counting = false;
int g_allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vesk::testing {
namespace {

TEST_F(RenderTest, TheItemWalkAllocatesNothing) {
    Record* pump = Symbol(u"pump");
    Attribute(pump, kItemLineColor, 6);
    Line(pump, 0, 0, 1, 0);
    Attribute(symbol_, kItemTextHeight, 0, 2.0);
    Line(symbol_, 0, 0, 0, 1);
    for (int i = 0; i < 4; ++i)
        Sub(symbol_, u"p", pump, i, 0);
    Entry(graphic_, FLineColor, 3);
    Entry(graphic_, FRotation, 0, 30.0);
    SubEntry(graphic_, nullptr, u"p", FLineColor, 4);
    SubEntry(graphic_, u"body", u"p", FRotation, 0);
    CountingDevice quiet;
    InstallDrawingDevice(&quiet);
    Draw(graphic_); // a first drawing moves entry states on
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 100; ++i)
        Draw(graphic_);
    g_counting = false;
    InstallDrawingDevice(&device_);
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(quiet.drawn, 101 * 5);
}

} // namespace
} // namespace vesk::testing
