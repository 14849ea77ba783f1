// The input is a whole enhanced metafile for the desktop host's picture of it (what goes on
// the system clipboard as PNG). Any input draws or is refused; a picture never exceeds the
// size cap.
#include "emf_picture.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>

// Fontconfig keeps its caches until exit, as Qt never ends it; that is no leak of ours.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_emf_picture";
    static char* argv[] = {name, nullptr};
    // Fonts need an application; no display is needed.
    static QGuiApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    vesk::fuzz::Scratch();
    const QImage picture = vesk::win::qt::RenderEmf(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (picture.width() > vesk::win::qt::kMaxPictureSide ||
        picture.height() > vesk::win::qt::kMaxPictureSide)
        vesk::fuzz::Fail("a picture beyond the size cap");
    return 0;
}
