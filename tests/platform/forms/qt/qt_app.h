// One application on Qt's offscreen platform for the whole run.
#pragma once

#include <QApplication>
#include <cstdlib>

namespace vesk::forms::testing {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_platform_forms_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace vesk::forms::testing
