#include "app/application.h"

#include <QApplication>
#include <QFontDatabase>
#include <thread>

#include "app/app_icon.h"
#include "app/form1.h"

namespace horodisk {

namespace {

// Qt's list of the system's fonts takes longer to read than anything else before the first
// frame, and the main window's first steps (its menus) need no font: read it on another
// core meanwhile. A widget that asks for a font before it is done waits on Qt's font lock.
class FontListPreload {
  public:
    FontListPreload() : thread_([] { QFontDatabase::families(); }) {}
    ~FontListPreload() { Finish(); }
    FontListPreload(const FontListPreload&) = delete;
    FontListPreload& operator=(const FontListPreload&) = delete;

    void Finish() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::thread thread_;
};

void SetUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Horodisk"));
    QApplication::setWindowIcon(AppIcon());
    // Lets desktops match the window to its installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.horodisk.Horodisk"));
}

}  // namespace

int RunProgram(int argc, char* argv[], const std::function<void(Form1&)>& beforeShow) {
    QApplication app(argc, argv);
    FontListPreload fonts;
    SetUpApplication();
    Form1 form;
    // The window has loaded its fonts, so this returns at once.
    fonts.Finish();
    if (beforeShow) beforeShow(form);
    form.show();
    return app.exec();
}

}  // namespace horodisk
