#include "view_pane.h"

#include "platform/win/qt_host.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVBoxLayout>

namespace vesk::maphost::qt {
namespace {

QString PaneQ(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A tab's page: the view's window, sized by Qt's layout (the window layer follows).
class ViewPage final : public QWidget {
  public:
    ViewPage(win::QtHost& host, QWidget* parent, std::u16string_view viewName)
        : QWidget(parent), name_(PaneQ(viewName)) {
        hwnd_ = host.CreateHostWindow(this, std::max(parent->width(), 1),
                                      std::max(parent->height(), 1));
        if (QWidget* surface = host.WidgetOf(hwnd_)) {
            auto* layout = new QVBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(surface);
        }
    }
    ~ViewPage() override {
        if (win::IsWindow(hwnd_)) win::DestroyWindow(hwnd_);
    }
    win::Hwnd Window() const { return hwnd_; }
    const QString& Name() const { return name_; }

  private:
    win::Hwnd hwnd_ = 0;
    QString name_;
};

} // namespace

ViewPane::ViewPane(win::QtHost& host, QWidget* parent) : QTabWidget(parent), host_(host) {
    setObjectName(QStringLiteral("schematicViews"));
    setDocumentMode(true);
}

ViewPane::~ViewPane() {
    while (count() > 0) {
        QWidget* page = widget(0);
        removeTab(0);
        delete page;
    }
}

win::Hwnd ViewPane::Open(std::u16string_view title, std::u16string_view viewName) {
    auto* page = new ViewPage(host_, this, viewName);
    if (page->Window() == 0) {
        delete page;
        return 0;
    }
    // The tab bears the document's name as the user gave it ("type::name" gives "name"); the
    // whole title is its tooltip.
    const QString whole = PaneQ(title);
    const qsizetype split = whole.lastIndexOf(QStringLiteral("::"));
    const int tab = addTab(page, split >= 0 ? whole.mid(split + 2) : whole);
    setTabToolTip(tab, whole);
    setCurrentIndex(tab);
    // Laid out before the object model reads the window's size for its view.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return page->Window();
}

bool ViewPane::Close(std::u16string_view viewName) {
    const QString name = PaneQ(viewName);
    for (int i = 0; i < count(); ++i) {
        auto* page = static_cast<ViewPage*>(widget(i));
        if (page->Name().compare(name, Qt::CaseInsensitive) != 0) continue;
        removeTab(i);
        // The object model may still be inside the window's code: gone once its call is over.
        page->hide();
        page->deleteLater();
        return true;
    }
    return false;
}

} // namespace vesk::maphost::qt
