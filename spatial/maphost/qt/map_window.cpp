#include "spatial/maphost/qt/map_window.h"

#include "spatial/maphost/qt/folder_dialog.h"

#include "feature_window.h"
#include "host_actions.h"
#include "platform/forms/event_guard.h"
#include "platform/text/utf.h"
#include "platform/win/qt_host.h"
#include "platform/win/ui_services.h"
#include "spatial/maphost/qt/map_painter.h"
#include "view_pane.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace vesk::maphost::qt {
namespace {

QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The toolbar a command sits on: sessions and documents, modes and views, editing, layouts.
int GroupOf(const spatial::CommandRow& row) {
    using spatial::Own;
    if (row.commandText.starts_with(u"Algo")) return 3;
    switch (row.own) {
    case Own::OpenSession:
    case Own::CloseSession:
    case Own::SaveWorkspace:
    case Own::DocFromSelection:
    case Own::DocFromTrace:
    case Own::DocDelete:
    case Own::ReloadDocument:
    case Own::ExportShapeFile:
        return 0;
    case Own::HostTool:
    case Own::SelectInMap:
    case Own::Tile:
        return 1;
    default:
        break;
    }
    const std::u16string_view text = row.commandText;
    for (const std::u16string_view s : {u"CVGCommandSaveSession", u"CVGCommandSaveDocument",
                                        u"CVGCommandPrint", u"CVGCommandCopy"})
        if (text == s) return 0;
    if (row.checkedAsks || text.find(u"Fit") != text.npos || text.find(u"Select") != text.npos ||
        text == u"CVGCommandRepaint" || text == u"CVGCommandOpenFormDocument" ||
        text == u"CVGCommandNewView")
        return 1;
    return 2;
}

// The trace tool's picture: two junctions joined by a pipe, the path from the first marked.
QIcon TracePicture() {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x60, 0xC0), 2));
    painter.drawLine(QPointF(3, 13), QPointF(13, 3));
    painter.setBrush(QColor(0xC0, 0x20, 0x20));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(3.5, 12.5), 3, 3);
    painter.setBrush(QColor(0x20, 0x60, 0xC0));
    painter.drawEllipse(QPointF(12.5, 3.5), 2.5, 2.5);
    return QIcon(picture);
}

PixelPoint At(const QMouseEvent* e) {
    return {e->position().x(), e->position().y()};
}

} // namespace

// Named, not anonymous: the window's parts hold one, and in a batched unit an anonymous type
// there would be a warning.
namespace canvas {

// The map: painted from the application, the mouse handed to its current tool.
class MapCanvas final : public QWidget {
  public:
    explicit MapCanvas(Application& app) : app_(app) {
        setMinimumSize(320, 240);
        setMouseTracking(false);
    }
    // The features are drawn once into a picture kept until the map or the view changes; a new
    // selection only draws its marks over it.
    void Invalidate() {
        baseValid_ = false;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!baseValid_ || base_.size() != size()) {
            base_ = QImage(size(), QImage::Format_RGB32);
            QPainter painter(&base_);
            PaintMap(painter, app_);
            baseValid_ = true;
        }
        QPainter painter(this);
        painter.drawImage(0, 0, base_);
        PaintSelection(painter, app_);
        if (band_) {
            painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(QPointF(from_.x, from_.y), QPointF(to_.x, to_.y)));
        }
    }
    void resizeEvent(QResizeEvent*) override {
        const bool first = app_.View().Width() != width() && !sized_;
        app_.View().Resize(width(), height());
        baseValid_ = false;
        if (first) {
            app_.View().ZoomTo(app_.Drawing().Bounds());
            sized_ = true;
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        from_ = to_ = At(e);
        forms::AnswerEvent(u"The press on the map", [this] { app_.Press(from_); });
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!app_.Dragging()) return;
        to_ = At(e);
        band_ = app_.CurrentTool() == Tool::Select || app_.CurrentTool() == Tool::ZoomIn;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        band_ = false;
        const PixelPoint at = At(e);
        forms::AnswerEvent(u"The release on the map", [this, at] { app_.Release(at); });
        update();
    }

  private:
    Application& app_;
    QImage base_;
    bool baseValid_ = false;
    bool band_ = false, sized_ = false;
    PixelPoint from_, to_;
};

// While a walk runs, its progress drawn between elements: the user's input to the map's window
// reaches only its Cancel button, and Escape there cancels. Nothing else is clicked into the
// walk's middle; a box one of its steps shows (a feature it could not read) is answered as ever.
class WalkInput final : public QObject {
  public:
    WalkInput(Application& app, QWidget& window, QWidget& cancel)
        : app_(app), window_(window), cancel_(cancel) {}

  protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (auto* w = qobject_cast<QWidget*>(target); w != nullptr && w->window() != &window_)
            return false;
        if (auto* w = qobject_cast<QWindow*>(target); w != nullptr && w != window_.windowHandle())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) app_.CancelWalk();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // The window hands the mouse on to the widget under it, where it is sorted out.
            return target->isWidgetType() && target != &cancel_;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return false;
        }
    }

  private:
    Application& app_;
    QWidget& window_;
    QWidget& cancel_;
};

} // namespace canvas

using canvas::MapCanvas;
using canvas::WalkInput;

struct MapWindow::Parts {
    Parts(Application& a, win::QtHost& h) : app(a), host(h) {}
    Application& app;
    win::QtHost& host;
    MapCanvas* canvas = nullptr;
    ViewPane* pane = nullptr;
    QToolBar* toolbars[4] = {};
    std::vector<QAction*> actions;
    HostActions* own = nullptr;
    QLabel* status = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* cancel = nullptr;
    std::unique_ptr<WalkInput> walkInput;
    QElapsedTimer drawn;
    QAction* trace = nullptr;
    FeatureWindow* attributes = nullptr;
    QTimer refresh;
    std::size_t hovered = 0;
    forms::FailureNotice previousNotice;
};

MapWindow::MapWindow(Application& app, win::QtHost& host)
    : parts_(std::make_unique<Parts>(app, host)) {
    Parts& p = *parts_;
    // Whatever fails while a click, a key or a command is answered is said in a box.
    p.previousNotice = forms::SetFailureNotice([](std::u16string_view message) {
        win::MessageBox(0, message, u"Map", win::MB_OK | win::MB_ICONEXCLAMATION);
    });
    spatial::SetShapefileFolderDialog(&AskShapefileFolder);
    // A connection text is never shown: it may hold a password.
    setWindowTitle(QStringLiteral("Map - ") + (app.File().native().starts_with("PG:")
                                                   ? QStringLiteral("PostGIS database")
                                                   : Q(app.File().filename().u16string())));
    const char* titles[] = {"Schematic session and documents", "Schematic modes and views",
                            "Schematic editing", "Schematic layouts"};
    for (int g = 0; g < 4; ++g) {
        if (g == 2) addToolBarBreak();
        p.toolbars[g] = addToolBar(QString::fromUtf8(titles[g]));
        p.toolbars[g]->setIconSize(QSize(16, 16));
    }
    for (std::size_t i = 0; i < app.Toolbar().size(); ++i) {
        ToolbarButton& button = app.Toolbar()[i];
        QPixmap picture;
        const auto png = spatial::BitmapPng(button.bitmap);
        picture.loadFromData(png.data(), static_cast<uint>(png.size()), "PNG");
        QAction* action =
            p.toolbars[GroupOf(*button.row)]->addAction(QIcon(picture), Q(button.row->nameLiteral));
        action->setObjectName(Q(button.row->className));
        action->setCheckable(button.row->checkedAsks);
        QObject::connect(action, &QAction::triggered, this, [&app, i] {
            forms::AnswerEvent(u"The command \"" + app.Toolbar()[i].tooltip + u"\"",
                               [&app, i] { app.Click(i); });
        });
        QObject::connect(action, &QAction::hovered, this,
                         [&app, &p, i] { p.status->setText(Q(app.Toolbar()[i].message)); });
        p.actions.push_back(action);
    }
    p.own = new HostActions(*p.toolbars[0], app);

    // The host's own trace tool: a click on a junction or pipe traces the network from it.
    p.trace = p.toolbars[1]->addAction(TracePicture(), QStringLiteral("Trace From A Feature"));
    p.trace->setObjectName(QStringLiteral("HostTrace"));
    p.trace->setCheckable(true);
    p.trace->setToolTip(QStringLiteral("Trace the network from the feature clicked on the map"));
    QObject::connect(p.trace, &QAction::triggered, this, [&app] { app.SetTool(Tool::Trace); });
    app.showIdentify = [this](const std::vector<ListedFeature>& features) {
        auto* window = new FeatureWindow(this, QStringLiteral("Identify"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Show(features);
    };
    app.showAttributes = [this, &p](const std::vector<ListedFeature>& features) {
        if (p.attributes == nullptr)
            p.attributes = new FeatureWindow(this, QStringLiteral("Attributes"));
        p.attributes->Show(features);
    };

    auto* split = new QSplitter(this);
    p.canvas = new MapCanvas(app);
    split->addWidget(p.canvas);
    p.pane = new ViewPane(host, split);
    p.pane->setMinimumWidth(360);
    split->addWidget(p.pane);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // The user drags the handle to give the schematic views more room.
    split->setObjectName(QStringLiteral("mapAndViews"));
    split->setHandleWidth(6);
    split->setChildrenCollapsible(false);
    setCentralWidget(split);
    app.openViewWindow = [&p](std::u16string_view title, std::u16string_view name) {
        return p.pane->Open(title, name);
    };
    app.closeViewWindow = [&p](std::u16string_view name) { return p.pane->Close(name); };

    p.status = new QLabel(this);
    p.progress = new QProgressBar(this);
    p.progress->setMaximumWidth(200);
    p.progress->setObjectName(QStringLiteral("progress"));
    p.progress->hide();
    p.cancel = new QPushButton(QStringLiteral("Cancel"), this);
    p.cancel->setObjectName(QStringLiteral("cancelWalk"));
    p.cancel->setFocusPolicy(Qt::NoFocus);
    p.cancel->hide();
    QObject::connect(p.cancel, &QPushButton::clicked, this, [&app] { app.CancelWalk(); });
    statusBar()->addWidget(p.status, 1);
    statusBar()->addPermanentWidget(p.progress);
    statusBar()->addPermanentWidget(p.cancel);
    p.walkInput = std::make_unique<WalkInput>(app, *this, *p.cancel);

    const auto showToolbar = [&app, &p] {
        for (std::size_t i = 0; i < p.actions.size(); ++i) {
            const ToolbarButton& b = app.Toolbar()[i];
            p.actions[i]->setEnabled(b.enabled);
            p.actions[i]->setChecked(b.checked);
            p.actions[i]->setToolTip(Q(b.tooltip));
            p.actions[i]->setStatusTip(Q(b.message));
        }
        p.own->Show();
        p.trace->setChecked(app.CurrentTool() == Tool::Trace);
    };
    // Workspace events only mark the toolbar stale; it is asked again once they are over.
    p.refresh.setSingleShot(true);
    QObject::connect(&p.refresh, &QTimer::timeout, this, [&app, &p] {
        // Not in the middle of a walk: once it is over.
        if (app.Busy()) return p.refresh.start(100);
        app.RefreshToolbar();
    });
    app.onToolbarChanged = showToolbar;
    app.onToolbarStale = [&p] {
        if (!p.refresh.isActive()) p.refresh.start(0);
    };
    app.onMapChanged = [&p] { p.canvas->Invalidate(); };
    app.onSelectionChanged = [&p] { p.canvas->update(); };
    // The components' selection on the map is drawn and counted once their call is over.
    app.onSelectionStale = [&app, this] {
        QTimer::singleShot(0, this, [&app] { app.SettleSelection(); });
    };
    app.onStatusChanged = [&app, &p] {
        p.status->setText(Q(app.Status()));
        const gis::ProgressIndicator& progress = app.Progress();
        if (progress.visible != p.progress->isVisible()) {
            // The user's input goes to the Cancel button only while the bar shows.
            if (progress.visible)
                qApp->installEventFilter(p.walkInput.get());
            else
                qApp->removeEventFilter(p.walkInput.get());
            p.drawn.invalidate();
        }
        p.progress->setVisible(progress.visible);
        p.cancel->setVisible(app.Cancellable());
        p.progress->setRange(progress.min, progress.max);
        p.progress->setValue(progress.position);
        p.progress->setFormat(QString::fromStdString(progress.message) + QStringLiteral(" %p%"));
    };
    // As a walk shows, steps or hides its progress and between its elements: the bar drawn and
    // the user's input read, a few times a second. Once the bar hides, the window is drawn but
    // takes no input until the call is over.
    app.onProgressPump = [&app, &p] {
        const bool shown = app.Progress().visible;
        if (shown && p.drawn.isValid() && p.drawn.elapsed() < 50) return;
        p.drawn.restart();
        QApplication::processEvents(
            shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents, 20);
    };
    // F1 shows the help topic of the command last pointed at.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    QObject::connect(help, &QShortcut::activated, this, [&app, &p] {
        forms::AnswerEvent(u"The help", [&app, &p] { app.Help(p.hovered); });
    });
    app.RefreshToolbar();
    showToolbar();
    app.onStatusChanged();
    resize(1200, 760);
    split->setSizes({660, 540});
}

MapWindow::~MapWindow() {
    spatial::SetShapefileFolderDialog(nullptr);
    forms::SetFailureNotice(std::move(parts_->previousNotice));
    Application& app = parts_->app;
    app.onToolbarChanged = app.onToolbarStale = app.onMapChanged = app.onSelectionChanged =
        app.onStatusChanged = app.onSelectionStale = app.onProgressPump = nullptr;
    qApp->removeEventFilter(parts_->walkInput.get());
    app.openViewWindow = nullptr;
    app.closeViewWindow = nullptr;
    app.showIdentify = app.showAttributes = nullptr;
}

void MapWindow::closeEvent(QCloseEvent* event) {
    // The session ends with the map while the window still shows: the object model asks there
    // whether the changed documents and the session are saved. Then the program ends.
    parts_->app.Close();
    event->accept();
    parts_->host.Quit();
}

QWidget* MapWindow::Canvas() const {
    return parts_->canvas;
}

} // namespace vesk::maphost::qt
