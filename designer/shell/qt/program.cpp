#include <QApplication>
#include <QBitmap>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "cvo/library.h"
#include "designer/shell/command_line.h"
#include "designer/shell/main_window.h"
#include "library/tool_classes.h"
#include "platform/forms/qt_convert.h"
#include "platform/forms/qt_dialogs.h"
#include "platform/text/utf.h"
#include "platform/win/qt_host.h"

// Outside any namespace, as the resource compiler names its function.
static void InitToolbarPictures() {
    Q_INIT_RESOURCE(toolbar_pictures);
}

namespace vesk::designer::shell::qt {

std::map<std::u16string, QIcon> ToolbarPictures() {
    std::map<std::u16string, QIcon> pictures;
    for (const ButtonEntry& b : ButtonTable()) {
        if (b.image.empty() || pictures.contains(std::u16string(b.image))) continue;
        QPixmap picture(QStringLiteral(":/designer/toolbar/") + forms::qt::Q(b.image) +
                        QStringLiteral(".png"));
        if (picture.isNull()) continue;
        picture.setMask(picture.createMaskFromColor(QColor(192, 192, 192)));
        pictures.emplace(b.image, QIcon(picture));
    }
    return pictures;
}

int RunDesigner(int argc, char** argv, std::function<void(MainWindow&)> shown) {
    std::string why;
    if (!win::DisplayAvailable(&why)) {
        std::fprintf(stderr, "cvdesigner: %s; the designer needs a desktop\n", why.c_str());
        return 2;
    }
    InitToolbarPictures();
    QApplication app(argc, argv);
    win::QtHost host;
    forms::QtDialogPresenter dialogs;
    if (com::Failed(cvo::Start()) || com::Failed(tools::RegisterToolClasses())) {
        std::fprintf(stderr, "cvdesigner: the object model or the tool components did not start\n");
        return 1;
    }
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(text::FromUtf8(argv[i]));
    UserSettings settings;
    MainWindow window(host, settings);
    if (!window.Logic().Load(CommandLineText(arguments))) return 1;
    window.show();
    if (shown) QTimer::singleShot(0, &window, [&window, &shown] { shown(window); });
    return QApplication::exec();
}

} // namespace vesk::designer::shell::qt
