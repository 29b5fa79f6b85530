#include "app/application.h"

#include <QApplication>

#include "app/app_icon.h"

namespace horodisk {

void SetUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Horodisk"));
    QApplication::setWindowIcon(AppIcon());
    // Lets desktops match the window to its installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.horodisk.Horodisk"));
}

}  // namespace horodisk
