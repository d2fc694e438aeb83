#pragma once
// One QApplication for a GoogleTest binary of widget tests (they run under the test display).

#include <QApplication>

namespace tavrin::test {

inline QApplication& QtTestApp() {
    static int argc = 1;
    static char name[] = "tavrin-widget-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace tavrin::test
