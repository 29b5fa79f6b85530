#pragma once
#include <string>
#include <vector>

#include "platform/host.h"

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
};

}  // namespace horodisk::test
