#include <QApplication>

#include "app/app_icon.h"
#include "app/form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Horodisk"));
    QApplication::setWindowIcon(horodisk::AppIcon());
    // Lets desktops match the window to its installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.horodisk.Horodisk"));
    horodisk::Form1 form;
    form.show();
    return app.exec();
}
