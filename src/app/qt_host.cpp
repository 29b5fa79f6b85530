#include "app/qt_host.h"

#include <QApplication>
#include <QMessageBox>

#include "app/drawing_surface.h"
#include "app/help_viewer.h"
#include "qt/qt_colors.h"
#include "qt/file_window.h"
#include "qt/printer.h"

namespace horodisk {

QtHost::QtHost(QWidget* window, DrawingSurface& surface) : window_(window), surface_(surface) {}

QtHost::~QtHost() {
    // The file window works on the engine, which goes with the main window.
    delete fileWindow_.data();
}

void QtHost::Attach(Engine& engine, std::function<void()> reflect) {
    engine_ = &engine;
    reflect_ = std::move(reflect);
}

void QtHost::MessageBox(std::string_view text, bool criticalIcon) {
    QMessageBox box(criticalIcon ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QStringLiteral("Horodisk"), ToQString(text), QMessageBox::Ok, window_);
    box.exec();
}

void QtHost::Beep() {
    QApplication::beep();
}

void QtHost::SetPointer(Pointer p) {
    surface_.setPointer(p);
}

std::unique_ptr<Printer> QtHost::OpenDefaultPrinter() {
    return OpenQtDefaultPrinter();
}

void QtHost::ShowHelpContents() {
    horodisk::ShowHelpContents();
}

void QtHost::ShowFileWindow() {
    if (!engine_) return;
    if (!fileWindow_) {
        // A window of its own that belongs to the main window, as a tool window does: the
        // window system keeps it in front of the main window, also after a message box.
        fileWindow_ = new FormOpenSave(
            *engine_,
            [this] {
                if (reflect_) reflect_();
            },
            window_);
        fileWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    fileWindow_->SetUpForMode();
    fileWindow_->show();
    fileWindow_->raise();
    fileWindow_->activateWindow();
}

void QtHost::Exit() {
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

FormOpenSave* QtHost::fileWindow() const {
    return fileWindow_.data();
}

}  // namespace horodisk
