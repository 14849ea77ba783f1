// The sample net in a real window on the desktop, with the built-in tools, until the window is
// closed. Keys: S select and move, N create nodes, L draw links between stations (a double
// click or L again drops one being drawn), P pan, Z and O zoom in and out, + and - or the wheel
// zoom, Home the whole net, Ctrl+Q closes.
//
//   vesk_live [parameter file] [--print-positions] [--screenshot-on-signal FILE]
//
// --print-positions prints each station's pixel in the window, the world window shown, the
// number of stations and lines and where the legend lies on the screen, once the window is shown
// and again on SIGUSR2;
// --screenshot-on-signal writes what the display shows of the window as a PNG on SIGUSR1.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "legend_window.h"
#include "live.h"
#include "platform/text/utf.h"
#include "platform/win/qt_host.h"
#include "platform/win/window.h"
#include "sample_steps.h"

namespace {

std::atomic<bool> g_shoot{false};
std::atomic<bool> g_print{false};
vesk::win::QtHost* g_host = nullptr;
void* g_space = nullptr;
bool g_redisplayDue = false;

// Once the tool that changed something has returned, not inside its event.
void RedisplaySoon() {
    if (std::exchange(g_redisplayDue, true)) return;
    QTimer::singleShot(0, [] {
        g_redisplayDue = false;
        if (g_space == nullptr) return;
        FDisplayNet(nullptr, g_space, 0);
        // New stations and lines count in the legend.
        live::RefreshLegend(g_space);
    });
}

void PrintPositions(void* space) {
    for (const char16_t* name : {u"North", u"East", u"South", u"West", u"Depot"}) {
        void* node = FGetObjectByName(F_NODE_TYPE, name);
        FEventParameter x{}, y{};
        FGetObjectAttribute(node, 1168, &x);
        FGetObjectAttribute(node, 1169, &y);
        int px = 0, py = 0;
        FConvertPointToPixel(space, x.real, y.real, &px, &py);
        std::printf("station %s at pixel %d %d\n", vesk::text::ToUtf8(name).c_str(), px, py);
    }
    double view[4] = {};
    for (int i = 0; i < 4; ++i) {
        FEventParameter v{};
        FGetSpaceAttribute(space, 1200 + i, &v);
        view[i] = v.real;
    }
    std::printf("view %.9g %.9g %.9g %.9g\n", view[1], view[0], view[3], view[2]);
    const auto count = [](int type) {
        FObjectList* list = FGetObjectsInNetByType(FGetCurrentNet(), type);
        const int n = list != nullptr ? list->count : 0;
        FDeleteList(list);
        return n;
    };
    std::printf("net %d stations %d lines\n", count(F_NODE_TYPE), count(F_LINK_TYPE));
    // Where the legend's window lies on the screen, to look at its rows.
    void* legend = sample::LegendSpaceOf(space);
    vesk::win::Rect r{};
    if (legend != nullptr &&
        vesk::win::GetWindowRect(FGetWindowHandle(FGetWindowAssociatedWithSpace(legend)), &r))
        std::printf("legend at %d %d size %d %d\n", r.left, r.top, r.right - r.left,
                    r.bottom - r.top);
    std::fflush(stdout);
}

// What the display server holds of the window, not the program's own picture of it.
void Shoot(QWidget* widget, const std::string& file) {
    QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    const QPixmap shot = screen != nullptr ? screen->grabWindow(widget->winId()) : QPixmap();
    const bool saved = !shot.isNull() && shot.save(QString::fromStdString(file), "PNG");
    std::printf("screenshot %s: %s\n", file.c_str(), saved ? "written" : "failed");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::string parameters = sample::SampleDir() + "/vesk.par";
    std::string screenshot;
    bool positions = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--print-positions") == 0)
            positions = true;
        else if (std::strcmp(argv[i], "--screenshot-on-signal") == 0 && i + 1 < argc)
            screenshot = argv[++i];
        else
            parameters = argv[i];
    }
    std::string why;
    if (!vesk::win::DisplayAvailable(&why)) {
        std::fprintf(stderr, "vesk_live: %s; the live window needs a desktop\n", why.c_str());
        return 2;
    }
    QApplication app(argc, argv);
    vesk::win::QtHost host;
    g_host = &host;
    if (FOpenVesk(vesk::text::FromUtf8(parameters).c_str()) == 0) {
        std::fprintf(stderr, "vesk_live: the engine did not open with %s\n", parameters.c_str());
        return 1;
    }
    int window = 0;
    void* space = live::BuildNet() ? live::ShowNet(&window) : nullptr;
    if (space == nullptr) {
        std::fprintf(stderr, "vesk_live: the net could not be shown: error %d\n", FErrorCode);
        FCloseVesk();
        return 1;
    }
    const std::uint32_t hwnd = FGetWindowHandle(window);
    g_space = space;
    live::HandleViewInput(
        space, hwnd,
        [] {
            g_space = nullptr;
            g_host->Quit();
        },
        &RedisplaySoon);
    host.SetDisplayLostHandler([] {
        std::fprintf(stderr, "vesk_live: the display went away; engine closed\n");
        FCloseVesk();
    });
    host.Pump();
    if (positions) PrintPositions(space);
    QTimer watch;
    if (!screenshot.empty()) std::signal(SIGUSR1, [](int) { g_shoot = true; });
    if (positions) std::signal(SIGUSR2, [](int) { g_print = true; });
    if (!screenshot.empty() || positions) {
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (g_shoot.exchange(false)) Shoot(host.WidgetOf(hwnd), screenshot);
            if (g_print.exchange(false) && g_space != nullptr) PrintPositions(g_space);
        });
        watch.start(50);
    }
    std::printf("the sample net is shown in a window; close it to end\n");
    std::fflush(stdout);
    const int code = host.Run();
    FCloseVesk();
    std::printf("window closed; engine closed\n");
    return code;
}
