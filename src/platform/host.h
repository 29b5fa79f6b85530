#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/surface.h"

namespace horodisk {

enum class Pointer { Default, Cross, Hourglass };

// What the file window's OK does: load the selected sketch or save under the typed name.
enum class FileMode { Open, Save };

// The answer to "Save changes to the sketch?".
enum class SaveAnswer { Yes, No, Cancel };

// What the engine asks of the window system. The engine reports to the window
// through this, never the reverse.
class Host {
  public:
    virtual ~Host() = default;
    // A modal message box with an OK button, titled with the program's name.
    virtual void MessageBox(std::string_view text, bool criticalIcon) = 0;
    virtual void Beep() = 0;
    virtual void SetPointer(Pointer p) = 0;
    // The default printer, ready for a new document, or null when there is none.
    virtual std::unique_ptr<Printer> OpenDefaultPrinter() = 0;
    // Asks for the name of a picture to write in the standard file dialog. Its OK hands the
    // full path to Engine::ExportPicture, at once or later; a cancelled dialog does nothing.
    virtual void ChoosePictureFile() = 0;
    // A picture of the given size (mm) to be written to path, or null when it cannot be begun.
    virtual std::unique_ptr<PictureFile> CreatePictureFile(const std::string& path,
                                                           PictureFormat format, SizeMm size) = 0;
    // Shows the help document at its contents page, in a window of its own.
    virtual void ShowHelpContents() = 0;
    // Shows the file window (creating it, or bringing it to the front) for mode; its OK
    // calls Engine::ButOk_Click.
    virtual void ShowFileWindow(FileMode mode) = 0;
    // The program ends at once.
    virtual void Exit() = 0;
    // An animation runs: call Engine::Form_Frame with the clock's milliseconds at the next
    // frame (the desktop's timer, the page's requestAnimationFrame), once per request.
    virtual void RequestFrame() {}
    // Asks "Save changes to the sketch?" with Yes, No and Cancel; the answer goes to
    // Engine::SaveChanges_Answer, at once (a modal box) or later (the page's dialog).
    virtual void AskSaveChanges() = 0;
    // File > Copy Link: the text of a link to the sketch (a URL's fragment, without the
    // '#'), for the clipboard. Only the page has links; other windows never show the item.
    virtual void CopyLink(std::string_view /*fragment*/) {}
};

}  // namespace horodisk
