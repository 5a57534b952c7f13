// The floor for start-up: the least a Qt Widgets program does to show a
// window of the same size. Started with the argument "text", it also shows
// one line of text, so that the share of loading fonts, which any window
// with text pays, can be told apart.
#include "probe_report.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(609, 360);
    if (argc > 1 && std::strcmp(argv[1], "text") == 0)
        new QLabel(QStringLiteral("Создание Випменю"), &window);
    ProbeReport report(&window, [] {});
    window.show();
    return application.exec();
}
