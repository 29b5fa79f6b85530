#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/recording_printer.h"

namespace horodisk {
class Engine;
}

namespace horodisk::test {

// Records what the engine asks of the window system.
class FakeHost : public Host {
  public:
    void MessageBox(std::string_view text, bool critical) override {
        messages.emplace_back(text);
        lastCritical = critical;
    }
    void Beep() override { ++beeps; }
    void SetPointer(Pointer p) override { pointers.push_back(p); }
    std::unique_ptr<Printer> OpenDefaultPrinter() override;
    // Answers at once, as the desktop's modal dialog does: OK with pictureAnswer
    // (Engine::ExportPicture), or cancel when it is empty.
    void ChoosePictureFile() override;
    std::unique_ptr<PictureFile> CreatePictureFile(const std::string& path, PictureFormat format,
                                                   SizeMm size) override;
    void ShowHelpContents() override { ++helpShown; }
    void ShowFileWindow(FileMode mode) override {
        ++fileWindowShown;
        fileWindowMode = mode;
    }
    void Exit() override { ++exits; }
    void RequestFrame() override { ++framesAsked; }
    // Answers at once with saveAnswer, as the desktop's modal box does, when both engine and
    // saveAnswer are set; otherwise the question stays open, as the page's does. The user
    // answers No unless a test says otherwise: New and Open go on as they always did.
    void AskSaveChanges() override;
    void CopyLink(std::string_view fragment) override { links.emplace_back(fragment); }

    std::vector<std::string> messages;
    bool lastCritical = false;
    int beeps = 0;
    int framesAsked = 0;
    std::vector<Pointer> pointers;
    int helpShown = 0;
    int fileWindowShown = 0;
    FileMode fileWindowMode = FileMode::Open;
    int exits = 0;
    int saveAsked = 0;
    std::optional<SaveAnswer> saveAnswer = SaveAnswer::No;
    std::vector<std::string> links;  // File > Copy Link's texts, in turn
    // OpenDefaultPrinter hands out this printer once (null: no printer).
    std::unique_ptr<Printer> nextPrinter;
    // The engine the picture dialog answers (null: the dialog stays open, as the page's
    // does until its OK), the answer (empty: cancelled), and how often it was shown.
    Engine* engine = nullptr;
    std::string pictureAnswer;
    int pictureAsked = 0;
    // CreatePictureFile records into this job; null: the file cannot be begun.
    PictureJob* nextPicture = nullptr;
};

}  // namespace horodisk::test
