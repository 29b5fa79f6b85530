#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sketch/construction.h"
#include "sketch/tables.h"

namespace horodisk {

// The bytes a save writes: the 402 records and the construction section with the given log
// lines. A construction that no longer fits its tables is written as the plain drawing.
std::string SketchBytes(const SketchTables& tables, const Construction& construction,
                        const std::vector<std::string>& log);

// Whether the sketch differs from what was last saved, opened or cleared, decided on the
// bytes a save would write without the log, so that a step and its undo count as no change.
// The comparison runs only after Touch: mouse moves and repaints cost nothing.
class SessionState {
  public:
    // The sketch as it is now is the one on disk (path) or a new one (empty path). Its
    // bytes are taken only when a step may change it (Touch), so loading pays nothing.
    void Settle(std::string path);
    // An entry point that may change the sketch is about to run on it.
    void Touch(const SketchTables& tables, const Construction& construction);
    bool Changed(const SketchTables& tables, const Construction& construction) const;

    // Where the sketch was last saved or opened; empty since New.
    const std::string& path() const { return path_; }
    // The file's own name, without its folder.
    std::string FileName() const;
    const std::string& settled(const SketchTables& tables, const Construction& construction) const;

    // Puts back a kept session's baseline (settled bytes) and path as they were.
    void Adopt(std::string settledBytes, std::string path);

  private:
    void TakeSettled(const SketchTables& tables, const Construction& construction) const;

    mutable std::string settled_;
    std::string path_;
    // Settle ran and its bytes are still to be taken: the sketch is as it was settled.
    mutable bool settling_ = false;
    mutable bool due_ = true;
    mutable bool changed_ = false;
};

// A session as the page keeps it between loads: where the sketch lives, the bytes of its
// last save or open (without the log), everything a save would write now, the bits the
// save's digits round away (one step from the sketch read back to the sketch in memory, as
// WriteHistoryText gives it), and the undo history (empty when it does not travel). Without
// those bits no step of the history would find the bytes it changed.
struct SessionText {
    std::string path;
    std::string settled;
    std::string current;
    std::string exact;
    std::string history;
};

// The costly parts of the kept session's text as they were last written, with what they were
// written from: the page takes the session at idle time after every call but a pointer move,
// and most calls change nothing (a tool chosen, a first pick). The sketch and log are
// compared by content, so that no entry point has to say what it changed.
class KeptSessionParts {
  public:
    // Whether sketch() and exact() were written from these tables, construction and log text.
    bool SketchIs(const SketchTables& tables, const Construction& construction,
                  const std::string& log) const {
        return sketchKept_ && log == log_ && tables == tables_ && construction == construction_;
    }
    void KeepSketch(const SketchTables& tables, const Construction& construction,
                    const std::string& log, std::string current, std::optional<std::string> exact);
    // Whether history() was written from the history at this count of its changes (the
    // engine counts them: a copy of the history to compare with costs more than its text).
    bool HistoryIs(std::uint64_t version) const {
        return historyKept_ && version == historyVersion_;
    }
    void KeepHistory(std::uint64_t version, std::string text);

    const std::string& current() const { return current_; }
    // The step from the sketch read back to the one in memory; none when it does not read back.
    const std::optional<std::string>& exact() const { return exact_; }
    const std::string& history() const { return historyText_; }

  private:
    bool sketchKept_ = false;
    SketchTables tables_;
    Construction construction_;
    std::string log_;
    std::string current_;
    std::optional<std::string> exact_;
    bool historyKept_ = false;
    std::uint64_t historyVersion_ = 0;
    std::string historyText_;
};

// A history longer than this stays behind: the page writes its session after every step,
// and a lesson's history is a few kilobytes, while hours of dragging a full sketch are
// megabytes.
inline constexpr std::size_t kMaxKeptHistoryBytes = std::size_t{4} << 20;

// The session's text: a header line, the five lengths, then the five texts as they are.
std::string WriteSessionText(const SessionText& s);
// Only what WriteSessionText writes passes; nullopt for anything else.
std::optional<SessionText> ReadSessionText(std::string_view text);

}  // namespace horodisk
