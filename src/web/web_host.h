#pragma once
#include <string>

#include "platform/host.h"

namespace horodisk {

// The engine's Host in the browser: each request goes to the page's callbacks, Module.host
// (supplied by web/page/main.js). A callback the page does not supply does nothing, except that a
// missing print or deliverPicture makes printing or exporting fail as a printer or a file
// would. All calls return at once: a message box or a dialog the page shows is answered later.
class WebHost final : public Host {
  public:
    void MessageBox(std::string_view text, bool criticalIcon) override;
    void Beep() override;
    void SetPointer(Pointer p) override;
    // An A4 page as SVG, handed to host.print at EndDoc.
    std::unique_ptr<Printer> OpenDefaultPrinter() override;
    // The page shows its export dialog (host.showExportDialog); its OK calls
    // WebApp::exportPicture later.
    void ChoosePictureFile() override;
    // SVG and PNG are written as SVG and handed to host.deliverPicture (the page rasterises
    // PNG); PDF is refused, which the engine reports as "File Error".
    std::unique_ptr<PictureFile> CreatePictureFile(const std::string& path, PictureFormat format,
                                                   SizeMm size) override;
    void ShowHelpContents() override;
    // host.showFileWindow(fileMode): 0 to open, -1 to save.
    void ShowFileWindow(FileMode mode) override;
    void Exit() override;
    // host.requestFrame: the page's requestAnimationFrame, which calls WebApp::frame.
    void RequestFrame() override;
    // host.askSaveChanges(): the page's question, answered later by
    // WebApp::saveChangesAnswer.
    void AskSaveChanges() override;
    // host.copyLink(fragment): the page makes the URL and puts it on the clipboard.
    void CopyLink(std::string_view fragment) override;

    bool exited() const { return exited_; }

  private:
    bool exited_ = false;
};

}  // namespace horodisk
