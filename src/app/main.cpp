#include <QApplication>

#include "app/application.h"
#include "app/form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    horodisk::SetUpApplication();
    horodisk::Form1 form;
    form.show();
    return app.exec();
}
