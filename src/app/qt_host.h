#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <functional>

#include "platform/host.h"

class QWidget;

namespace horodisk {

class DrawingSurface;
class Engine;
class FormOpenSave;

// What the engine asks of the window system, answered with Qt.
class QtHost : public Host {
  public:
    // window parents the message boxes; surface shows the pointer shapes.
    QtHost(QWidget* window, DrawingSurface& surface);
    ~QtHost() override;

    // The engine and the window's mirroring, for the file window and the picture dialog.
    void Attach(Engine& engine, std::function<void()> reflect);

    void MessageBox(std::string_view text, bool criticalIcon) override;
    void Beep() override;
    void SetPointer(Pointer p) override;
    std::unique_ptr<Printer> OpenDefaultPrinter() override;
    // A question with the log's column as its default answer.
    void ChoosePictureFile() override;
    std::unique_ptr<PictureFile> CreatePictureFile(const std::string& path, PictureFormat format,
                                                   SizeMm size) override;
    void ShowHelpContents() override;
    void ShowFileWindow(FileMode mode) override;
    void Exit() override;
    // The next frame about 16 ms from now, on the window's thread.
    void RequestFrame() override;
    // A modal box (SaveChangesBox) whose answer goes to the engine at once.
    void AskSaveChanges() override;

    // The file window while it is open.
    FormOpenSave* fileWindow() const;

    // Where File > Print sends its pages instead of the system's default printer (tests
    // print to PDF files); an empty function restores the default printer.
    void SetPrinterOpener(std::function<std::unique_ptr<Printer>()> open);

  private:
    QWidget* window_;
    DrawingSurface& surface_;
    Engine* engine_ = nullptr;
    std::function<void()> reflect_;
    QElapsedTimer clock_;
    QPointer<FormOpenSave> fileWindow_;
    std::function<std::unique_ptr<Printer>()> openPrinter_;
};

}  // namespace horodisk
