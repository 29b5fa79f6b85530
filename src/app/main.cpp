#include <QApplication>

#include "app/app_icon.h"
#include "app/form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Horodisk"));
    QApplication::setWindowIcon(horodisk::AppIcon());
    horodisk::Form1 form;
    form.show();
    return app.exec();
}
