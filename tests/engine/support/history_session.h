#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "sketch/construction_file.h"
#include "support/construction_session.h"
#include "support/files.h"

namespace horodisk::test {

// What a save writes apart from the log: the 402 records and the construction, with the
// section's log count and lines left out (Undo and Redo only add log lines).
inline std::string WithoutLog(const std::string& file) {
    const std::string header = "\"" + std::string(kConstructionSectionName) + "\",";
    const std::size_t at = file.find(header);
    if (at == std::string::npos) return file;
    const std::size_t headerEnd = file.find("\r\n", at);
    const std::size_t lastComma = file.rfind(',', headerEnd);
    const long lines = std::stol(file.substr(lastComma + 1, headerEnd - lastComma - 1));
    std::size_t end = file.size();
    for (long k = 0; k < lines; ++k) end = file.rfind("\r\n", end - 3) + 2;
    return file.substr(0, lastComma + 1) + "0" + file.substr(headerEnd, end - headerEnd);
}

// A Session that also saves through File > Save's own path and runs Edit > Undo and Redo.
class HistorySession : public Session {
  public:
    HistorySession()
        : file_(std::filesystem::temp_directory_path() /
                ("history_" + std::to_string(::getpid()) + "_" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".hdk")) {}
    ~HistorySession() { std::filesystem::remove(file_); }

    std::string Saved() {
        EXPECT_TRUE(engine.SaveSketch(file_.string()));
        return ReadAll(file_);
    }
    std::string SavedWithoutLog() { return WithoutLog(Saved()); }
    // What the command wrote to the log.
    std::string Command(const char* name) {
        const std::size_t from = engine.log().Text().size();
        engine.MenuCommand(name);
        return engine.log().Text().substr(from);
    }
    std::string Undo() { return Command("MenuUndo"); }
    std::string Redo() { return Command("MenuRedo"); }

    // Delete Point on p (with the objects on it), then optionally the panel's own Undo.
    void DeletePoint(Slot p, bool thenPanelUndo = false) {
        engine.MenuCommand("MenuDeletePoint");
        ClickOn(p);
        if (thenPanelUndo) engine.DialogBut_Click(0);
    }
    // Delete Line or Circle: a click selects, a second click deletes.
    void DeleteObject(Slot o, bool thenPanelUndo = false) {
        engine.MenuCommand("MenuDeleteObject");
        ClickOnObject(o);
        engine.Form_Click();
        if (thenPanelUndo) engine.DialogBut_Click(0);
    }

  private:
    std::filesystem::path file_;
};

}  // namespace horodisk::test
