#include "spatial/maphost/qt/map_window.h"

#include "spatial/maphost/qt/folder_dialog.h"

#include "platform/forms/event_guard.h"
#include "platform/text/utf.h"
#include "platform/win/qt_host.h"
#include "platform/win/ui_services.h"
#include "spatial/maphost/qt/map_painter.h"
#include "view_pane.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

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

} // namespace canvas

using canvas::MapCanvas;

struct MapWindow::Parts {
    explicit Parts(Application& a) : app(a) {}
    Application& app;
    MapCanvas* canvas = nullptr;
    ViewPane* pane = nullptr;
    QToolBar* toolbars[4] = {};
    std::vector<QAction*> actions;
    QLabel* status = nullptr;
    QProgressBar* progress = nullptr;
    QTimer refresh;
    std::size_t hovered = 0;
    forms::FailureNotice previousNotice;
};

MapWindow::MapWindow(Application& app, win::QtHost& host) : parts_(std::make_unique<Parts>(app)) {
    Parts& p = *parts_;
    // Whatever fails while a click, a key or a command is answered is said in a box.
    p.previousNotice = forms::SetFailureNotice([](std::u16string_view message) {
        win::MessageBox(0, message, u"Map", win::MB_OK | win::MB_ICONEXCLAMATION);
    });
    spatial::SetShapefileFolderDialog(&AskShapefileFolder);
    setWindowTitle(QStringLiteral("Map - ") + Q(app.File().filename().u16string()));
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

    auto* split = new QSplitter(this);
    p.canvas = new MapCanvas(app);
    split->addWidget(p.canvas);
    p.pane = new ViewPane(host, split);
    p.pane->setMinimumWidth(360);
    split->addWidget(p.pane);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    setCentralWidget(split);
    app.openViewWindow = [&p](std::u16string_view title, std::u16string_view name) {
        return p.pane->Open(title, name);
    };
    app.closeViewWindow = [&p](std::u16string_view name) { return p.pane->Close(name); };

    p.status = new QLabel(this);
    p.progress = new QProgressBar(this);
    p.progress->setMaximumWidth(200);
    p.progress->hide();
    statusBar()->addWidget(p.status, 1);
    statusBar()->addPermanentWidget(p.progress);

    const auto showToolbar = [&app, &p] {
        for (std::size_t i = 0; i < p.actions.size(); ++i) {
            const ToolbarButton& b = app.Toolbar()[i];
            p.actions[i]->setEnabled(b.enabled);
            p.actions[i]->setChecked(b.checked);
            p.actions[i]->setToolTip(Q(b.tooltip));
            p.actions[i]->setStatusTip(Q(b.message));
        }
    };
    // Workspace events only mark the toolbar stale; it is asked again once they are over.
    p.refresh.setSingleShot(true);
    QObject::connect(&p.refresh, &QTimer::timeout, this, [&app] { app.RefreshToolbar(); });
    app.onToolbarChanged = showToolbar;
    app.onToolbarStale = [&p] {
        if (!p.refresh.isActive()) p.refresh.start(0);
    };
    app.onMapChanged = [&p] { p.canvas->Invalidate(); };
    app.onSelectionChanged = [&p] { p.canvas->update(); };
    app.onStatusChanged = [&app, &p] {
        p.status->setText(Q(app.Status()));
        const gis::ProgressIndicator& progress = app.Progress();
        p.progress->setVisible(progress.visible);
        p.progress->setRange(progress.min, progress.max);
        p.progress->setValue(progress.position);
        p.progress->setFormat(QString::fromStdString(progress.message));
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
}

MapWindow::~MapWindow() {
    spatial::SetShapefileFolderDialog(nullptr);
    forms::SetFailureNotice(std::move(parts_->previousNotice));
    Application& app = parts_->app;
    app.onToolbarChanged = app.onToolbarStale = app.onMapChanged = app.onSelectionChanged =
        app.onStatusChanged = nullptr;
    app.openViewWindow = nullptr;
    app.closeViewWindow = nullptr;
}

QWidget* MapWindow::Canvas() const {
    return parts_->canvas;
}

} // namespace vesk::maphost::qt
