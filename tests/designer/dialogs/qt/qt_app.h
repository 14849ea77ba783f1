// The one Qt application of the test program, on the offscreen platform.
#pragma once

#include <QApplication>
#include <cstdlib>

namespace vesk::designer::dialogs::testing {

inline QApplication& QtApp() {
    static int argc = 1;
    static char name[] = "test_designer_dialogs_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace vesk::designer::dialogs::testing
