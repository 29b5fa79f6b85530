#pragma once
#include <cstdint>
#include <string>

#include "platform/host.h"

namespace horodisk {

// The engine's Host in the browser: each request goes to the page's callbacks, Module.host
// (supplied by web/page/main.js). A callback the page does not supply does nothing, except that a
// missing print or deliverPicture makes printing or exporting fail as a printer or a file
// would. All calls are synchronous; a message box returns at once.
class WebHost final : public Host {
  public:
    void MessageBox(std::string_view text, bool criticalIcon) override;
    void Beep() override;
    void SetPointer(Pointer p) override;
    // An A4 page as SVG, handed to host.print at EndDoc.
    std::unique_ptr<Printer> OpenDefaultPrinter() override;
    // The name the page's export dialog gave (SetPictureName); without one, the page is
    // asked to show its export dialog (host.showExportDialog) and the command is cancelled:
    // the dialog's OK runs it again with the name.
    std::string ChoosePictureFile() override;
    // SVG and PNG are written as SVG and handed to host.deliverPicture (the page rasterises
    // PNG); PDF is refused, which the engine reports as "File Error".
    std::unique_ptr<PictureFile> CreatePictureFile(const std::string& path, PictureFormat format,
                                                   SizeMm size) override;
    void ShowHelpContents() override;
    void ShowFileWindow() override;
    void Exit() override;

    // The engine's FileMode, passed to host.showFileWindow.
    void SetFileMode(const std::int16_t* fileMode) { fileMode_ = fileMode; }
    void SetPictureName(std::string path) { pictureName_ = std::move(path); }
    bool exited() const { return exited_; }

  private:
    const std::int16_t* fileMode_ = nullptr;
    std::string pictureName_;
    bool exited_ = false;
};

}  // namespace horodisk
