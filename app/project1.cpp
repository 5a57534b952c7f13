#include "close_on_termination.h"
#include "form_accessible.h"
#include "qt_translations.h"
#include "unit1.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Where QSettings keeps the program's one setting, the AMX Mod X folder:
    // ~/.config/vipmenu-maker/vipmenu-maker.conf, or the registry's
    // HKEY_CURRENT_USER\Software\vipmenu-maker\vipmenu-maker.
    QCoreApplication::setOrganizationName(QStringLiteral("vipmenu-maker"));
    QCoreApplication::setApplicationName(QStringLiteral("vipmenu-maker"));
    // Ties the window to the installed desktop entry, and so to its icon
    // and name, on desktops that match them by this name (Wayland's app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("vipmenu-maker"));
    // Qt's own texts (the save dialog, standard buttons) in the system's
    // language.
    const auto qtTranslations = installQtTranslations();
    // Before the window exists: with a screen reader running, Qt makes the
    // window's accessible object while the window is still being built.
    installFormAccessibility();
    TForm1 form;
    form.show();
    // "vipmenu-maker vip.sma", as "Open with" and a file dropped on the
    // program start it; from the running loop, so that an error box has its
    // window.
    QTimer::singleShot(0, &form, [&form] { form.openCommandLineFile(QCoreApplication::arguments()); });
    // Only now, with the window shown, so that a caught SIGTERM tells from
    // outside that the program is up.
    const CloseOnTermination closeOnTermination;
    return application.exec();
}
