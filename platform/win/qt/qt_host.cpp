/*
 * Keeps a map from window handles to Qt widgets and carries events both ways. Calls from the
 * window layer create, update and drop widgets, while a one-shot timer, Qt's about-to-block signal
 * and the widgets' callbacks run the message pump. Constructing the host swaps in its own services
 * and saves the old ones for the destructor to restore. A global pointer lets the exit handler
 * reach a host that is still alive when the process ends.
 */
#include "platform/win/qt_host.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "clipboard_mirror.h"
#include "cursors.h"
#include "platform/win/clock.h"
#include "platform/win/message_queue.h"
#include "platform/win/styles.h"
#include "platform/win/timer.h"
#include "platform/win/ui_services.h"
#include "platform/win/window.h"
#include "platform/win/window_class.h"
#include "qt_ui.h"
#include "window_widget.h"

namespace vesk::win {

struct QtHost::Impl {
    QtHost* self = nullptr;
    // A QPointer turns null when Qt deletes the widget, for instance along with its parent, so an
    // entry can outlast its widget and has to be tested before use.
    std::map<Hwnd, QPointer<qt::WindowWidget>> widgets;
    QTimer wake;
    QMetaObject::Connection idle;
    qt::QtUiServices ui;
    UiServices* previousUi = nullptr;
    HostSink* previousSink = nullptr;
    Clock* previousClock = nullptr;
    ScreenMetrics previousMetrics;
    std::function<void()> displayLost;
    // Visible child windows whose parent has no widget yet. They are kept as handles, and
    // WindowChanged checks that each still exists before trying it again.
    std::vector<Hwnd> orphans;
    bool waitCursor = false;
    bool running = false;
    // A depth rather than a flag: when a nested pump returns, the outer one still counts as
    // running.
    int pumping = 0;

    // Sets the one-shot timer for the next due time: due at 1500 with the clock at 1200 waits 300
    // ms, and an overdue timer waits 0. The cap of 1u << 30 keeps the wait within an int; waking
    // too early does no harm, since the pump arms the timer again.
    void ArmWake() {
        const std::optional<std::uint64_t> due = NextTimerDueMs();
        if (!due) {
            wake.stop();
            return;
        }
        const std::uint64_t now = NowMs();
        wake.start(
            static_cast<int>(*due > now ? std::min<std::uint64_t>(*due - now, 1u << 30) : 0));
    }

    void Pump() {
        ++pumping;
        win::Pump();
        --pumping;
        // Armed after the dispatch, because the handlers just run may have changed which timer is
        // due next.
        ArmWake();
    }

    qt::WindowWidget* Widget(Hwnd hwnd) const {
        const auto it = widgets.find(hwnd);
        return it != widgets.end() ? it->second.data() : nullptr;
    }

    // A top-level window's widget stands alone; a child's sits in its parent's widget.
    qt::WindowWidget* Make(Hwnd hwnd) {
        QWidget* parent = nullptr;
        if ((GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD) != 0) {
            parent = Widget(GetParent(hwnd));
            if (parent == nullptr) {
                orphans.push_back(hwnd); // shown with its parent
                return nullptr;
            }
        }
        auto* w = new qt::WindowWidget(hwnd, parent, [this] { Pump(); });
        widgets[hwnd] = w;
        return w;
    }

    // Does nothing outside Run. A widget inside a parent, or one whose Window() is 0, does not
    // keep the loop going.
    void QuitWhenNoWindowLeft() {
        if (!running) return;
        for (const auto& [hwnd, w] : widgets)
            if (w && w->parentWidget() == nullptr && w->Window() != 0) return;
        QCoreApplication::quit();
    }
};

namespace {

// Only one host at a time; exit() reaches it when Qt loses the display.
std::atomic<QtHost::Impl*> g_host{nullptr};

// The display went away: Qt ends the process with exit(1). Gestures end as when the pointer is
// taken from them, then the program closes what it holds.
void OnExit() {
    // The exchange lets the work be done once at most, and it yields null when the destructor has
    // already cleared the pointer.
    QtHost::Impl* host = g_host.exchange(nullptr);
    if (host == nullptr) return;
    // The order matters: capture is released while the widgets are still attached, and the
    // program's handler runs last, when they are detached.
    ReleaseCapture();
    for (auto& [hwnd, w] : host->widgets)
        if (w) w->Detach();
    if (host->displayLost) host->displayLost();
}

ScreenMetrics MetricsOfPrimaryScreen() {
    ScreenMetrics m;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m.widthPx = screen->geometry().width();
        m.heightPx = screen->geometry().height();
        const QSizeF mm = screen->physicalSize();
        // Some screens report no physical size; the millimetre defaults of ScreenMetrics then
        // stand.
        if (mm.width() > 0 && mm.height() > 0) {
            m.widthMm = static_cast<int>(mm.width());
            m.heightMm = static_cast<int>(mm.height());
        }
    }
    return m;
}

} // namespace

QtHost::QtHost() : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.self = this;
    d.previousMetrics = GetScreenMetrics();
    SetScreenMetrics(MetricsOfPrimaryScreen());
    SetDoubleClickTime(static_cast<std::uint32_t>(QApplication::doubleClickInterval()));
    d.previousClock = SetClock(nullptr);
    d.previousSink = SetHostSink(this);
    d.previousUi = SetUiServices(&d.ui);
    d.ui.SetOwnerLookup([this](Hwnd hwnd) { return WidgetOf(hwnd); });
    d.wake.setSingleShot(true);
    QObject::connect(&d.wake, &QTimer::timeout, [&d] { d.Pump(); });
    // Whatever the program posted between two events is dispatched before Qt sleeps.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        d.idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&d] {
            // Qt also sends this signal from event loops nested in a pump, such as a modal
            // dialog's. The depth test keeps it from starting another pump there.
            if (d.pumping == 0 && HasPendingWork()) d.Pump();
        });
    // Run ends by the host's own count of widgets, so Qt's rule for the last closed window is
    // switched off.
    QApplication::setQuitOnLastWindowClosed(false);
    // The static registers the exit handler once per process, however many hosts are made one
    // after another.
    static const bool registered = std::atexit(&OnExit) == 0;
    (void)registered;
    g_host = impl_.get();
}

QtHost::~QtHost() {
    Impl& d = *impl_;
    g_host = nullptr;
    // The dispatcher can outlive the host and its lambda refers to Impl, so the connection must be
    // cut before Impl is destroyed.
    QObject::disconnect(d.idle);
    d.wake.stop();
    for (auto& [hwnd, w] : d.widgets)
        if (w) {
            w->Detach();
            // Only widgets without a parent are deleted here, since Qt's parents own their
            // children. A child deleted with its parent has a null QPointer by the time the loop
            // reaches it.
            if (w->parentWidget() == nullptr) delete w.data();
        }
    d.widgets.clear();
    if (d.waitCursor) QGuiApplication::restoreOverrideCursor();
    SetUiServices(d.previousUi);
    SetHostSink(d.previousSink);
    SetClock(d.previousClock);
    SetScreenMetrics(d.previousMetrics);
    SetDoubleClickTime(0);
}

void QtHost::Pump() {
    impl_->Pump();
}

int QtHost::Run() {
    impl_->running = true;
    impl_->Pump();
    impl_->QuitWhenNoWindowLeft();
    const int code = QApplication::exec();
    impl_->running = false;
    return code;
}

void QtHost::Quit() {
    QCoreApplication::quit();
}

QWidget* QtHost::WidgetOf(Hwnd hwnd) const {
    return impl_->Widget(hwnd);
}

namespace {
LResult HostWindowProc(Hwnd hwnd, std::uint32_t msg, WParam w, LParam l) {
    return DefWindowProc(hwnd, msg, w, l);
}
} // namespace

Hwnd QtHost::CreateHostWindow(QWidget* parent, int width, int height) {
    static constexpr char16_t kClass[] = u"VeskQtHostWindow";
    WndClass cls;
    if (!GetClassInfo(kClass, &cls)) {
        cls.proc = &HostWindowProc;
        cls.style = CS_DBLCLKS;
        cls.name = kClass;
        RegisterClass(cls);
    }
    Impl& d = *impl_;
    // The window layer gets a popup without an owner, even when the widget sits in `parent`; only
    // Qt knows of that nesting. Sizes below 1 are raised to 1.
    const Hwnd hwnd =
        CreateWindowEx(0, kClass, u"", WS_POPUP, 0, 0, std::max(width, 1), std::max(height, 1), 0);
    if (hwnd == 0) return 0;
    auto* w = new qt::WindowWidget(hwnd, parent, [&d] { d.Pump(); });
    // Entered before ShowWindow, so that a WindowChanged raised by the showing finds this widget
    // instead of making a second one without the parent.
    d.widgets[hwnd] = w;
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

void QtHost::SetDisplayLostHandler(std::function<void()> handler) {
    impl_->displayLost = std::move(handler);
}

void QtHost::Present(Hwnd hwnd, const Rect& client) {
    // Only marks the area; Qt paints it later, when control is back in its loop.
    if (qt::WindowWidget* w = impl_->Widget(hwnd))
        w->update(client.left, client.top, client.Width(), client.Height());
}

// The window layer does not know where: the whole widget is shown again (Qt merges the
// requests of one round of its loop into one paint).
void QtHost::DrawnOutsidePaint(Hwnd hwnd) {
    if (qt::WindowWidget* w = impl_->Widget(hwnd)) w->update();
}

void QtHost::CursorChanged(int cursorId) {
    Impl& d = *impl_;
    // The wait cursor covers the whole program; the others belong to the window under the pointer.
    const bool wait = cursorId == IDC_WAIT;
    // Qt stacks override cursors. Comparing with the last state pairs each push with one pop, even
    // when the same cursor is announced repeatedly.
    if (wait != d.waitCursor) {
        if (wait)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
        d.waitCursor = wait;
    }
    if (wait) return;
    const Qt::CursorShape shape = qt::CursorShapeOf(cursorId);
    for (auto& [hwnd, w] : d.widgets)
        if (w && w->underMouse()) w->setCursor(shape);
}

// The widget is made at the first change that finds the window visible; a hidden window without
// one is left alone.
void QtHost::WindowChanged(Hwnd hwnd) {
    Impl& d = *impl_;
    qt::WindowWidget* w = d.Widget(hwnd);
    if (w == nullptr) {
        if (!IsWindowVisible(hwnd)) return;
        w = d.Make(hwnd);
        if (w == nullptr) return;
    }
    w->Follow();
    // Children shown before their parent had a widget come along now.
    std::vector<Hwnd> waiting;
    // Swapped out first, because the calls below can add to the list through Make. A child whose
    // parent still has no widget goes back there and waits for the next change.
    std::swap(waiting, d.orphans);
    for (Hwnd child : waiting)
        if (IsWindow(child)) WindowChanged(child);
}

void QtHost::WindowDestroyed(Hwnd hwnd) {
    Impl& d = *impl_;
    const auto it = d.widgets.find(hwnd);
    if (it == d.widgets.end()) return;
    if (qt::WindowWidget* w = it->second.data()) {
        w->Detach();
        w->hide();
        // It may be the widget whose event is being handled.
        w->deleteLater();
    }
    // Erased before the count, so the window just destroyed cannot keep the loop running.
    d.widgets.erase(it);
    d.QuitWhenNoWindowLeft();
}

void QtHost::ClipboardChanged() {
    qt::MirrorClipboard();
}

} // namespace vesk::win
