#pragma once
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/recording_printer.h"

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
    std::string ChoosePictureFile() override {
        ++pictureAsked;
        return pictureAnswer;
    }
    std::unique_ptr<PictureFile> CreatePictureFile(const std::string& path, PictureFormat format,
                                                   SizeMm size) override;
    void ShowHelpContents() override { ++helpShown; }
    void ShowFileWindow() override { ++fileWindowShown; }
    void Exit() override { exited = true; }

    std::vector<std::string> messages;
    bool lastCritical = false;
    int beeps = 0;
    std::vector<Pointer> pointers;
    int helpShown = 0;
    int fileWindowShown = 0;
    bool exited = false;
    // OpenDefaultPrinter hands out this printer once (null: no printer).
    std::unique_ptr<Printer> nextPrinter;
    // The file dialog's answer (empty: cancelled), and how often it was shown.
    std::string pictureAnswer;
    int pictureAsked = 0;
    // CreatePictureFile records into this job; null: the file cannot be begun.
    PictureJob* nextPicture = nullptr;
};

}  // namespace horodisk::test
