#include "app/qt_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/drawing_surface.h"
#include "app/help_viewer.h"
#include "engine/engine.h"
#include "qt/file_window.h"
#include "qt/picture_export.h"
#include "qt/printer.h"
#include "qt/qt_colors.h"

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
    // The box belongs to the window the user works in (the file window for its own
    // messages), so that closing it hands the keyboard straight back there.
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : window_;
    QMessageBox box(criticalIcon ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QStringLiteral("Horodisk"), ToQString(text), QMessageBox::Ok, owner);
    box.exec();
}

void QtHost::Beep() {
    QApplication::beep();
}

void QtHost::SetPointer(Pointer p) {
    surface_.setPointer(p);
}

std::unique_ptr<Printer> QtHost::OpenDefaultPrinter() {
    return openPrinter_ ? openPrinter_() : OpenQtDefaultPrinter();
}

void QtHost::SetPrinterOpener(std::function<std::unique_ptr<Printer>()> open) {
    openPrinter_ = std::move(open);
}

void QtHost::ChoosePictureFile() {
    if (!engine_) return;
    // The filter chosen gives the extension of a name typed without one.
    const struct {
        QString filter, suffix;
    } kinds[] = {{QStringLiteral("SVG picture (*.svg)"), QStringLiteral("svg")},
                 {QStringLiteral("PDF document (*.pdf)"), QStringLiteral("pdf")},
                 {QStringLiteral("PNG picture, 300 dpi (*.png)"), QStringLiteral("png")}};
    QFileDialog dialog(window_, QStringLiteral("Export Picture"));
    dialog.setObjectName(QStringLiteral("ExportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const auto& k : kinds) filters << k.filter;
    dialog.setNameFilters(filters);
    // The dialog's own question before replacing a file sees the whole name.
    dialog.setDefaultSuffix(kinds[0].suffix);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& f) {
        for (const auto& k : kinds)
            if (k.filter == f) dialog.setDefaultSuffix(k.suffix);
    });
    // The log beside the picture: Qt's own dialog, which takes a check box of ours.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* withLog =
        new QCheckBox(QStringLiteral("Put the construction &log beside the picture"), &dialog);
    withLog->setObjectName(QStringLiteral("ExportWithLog"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(withLog, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    if (QFileInfo(path).suffix().isEmpty()) {
        for (const auto& k : kinds)
            if (k.filter == dialog.selectedNameFilter()) path += '.' + k.suffix;
    }
    // The dialog is modal: its answer is the export at once.
    engine_->ExportPicture(path.toStdString(), withLog->isChecked());
}

std::unique_ptr<PictureFile> QtHost::CreatePictureFile(const std::string& path,
                                                       PictureFormat format, SizeMm size) {
    return CreateQtPictureFile(QString::fromStdString(path), format, size);
}

void QtHost::ShowHelpContents() {
    horodisk::ShowHelpContents();
}

void QtHost::ShowFileWindow(FileMode) {
    if (!engine_) return;
    if (!fileWindow_) {
        // A window of its own that belongs to the main window: the window system keeps
        // it in front of the main window, also while a message box is shown.
        fileWindow_ = new FormOpenSave(
            *engine_,
            [this] {
                if (reflect_) reflect_();
            },
            window_);
        // A (non-modal) dialog is what window systems keep above its owner; on X11 only
        // such windows are marked as belonging to it, and a window manager gives the
        // keyboard back to it when a message box over it closes.
        fileWindow_->setWindowFlags((fileWindow_->windowFlags() & ~Qt::WindowType_Mask) |
                                    Qt::Dialog);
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

void QtHost::RequestFrame() {
    if (!clock_.isValid()) clock_.start();
    QTimer::singleShot(16, window_, [this] {
        if (!engine_) return;
        engine_->Form_Frame(static_cast<double>(clock_.nsecsElapsed()) / 1e6);
        if (reflect_) reflect_();
    });
}

void QtHost::AskSaveChanges() {
    if (!engine_) return;
    QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : window_;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Horodisk"),
                    QStringLiteral("Save changes to the sketch?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    box.setObjectName(QStringLiteral("SaveChangesBox"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    const int chosen = box.exec();
    engine_->SaveChanges_Answer(chosen == QMessageBox::Yes  ? SaveAnswer::Yes
                                : chosen == QMessageBox::No ? SaveAnswer::No
                                                            : SaveAnswer::Cancel);
    if (reflect_) reflect_();
}

FormOpenSave* QtHost::fileWindow() const {
    return fileWindow_.data();
}

}  // namespace horodisk
