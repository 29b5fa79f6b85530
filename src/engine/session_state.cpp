/*
 * Tells whether a sketch has unsaved changes by comparing the bytes a save would write, and packs
 * a session into one length-prefixed text and back. Settle records only a path and a flag; the
 * baseline bytes are taken at the next Touch or settled call. Touch must therefore run before the
 * sketch is altered, or the altered state becomes the baseline. Changed keeps its answer until
 * Touch, Settle or Adopt resets it.
 */
#include "engine/session_state.h"

#include <charconv>
#include <filesystem>

#include "sketch/construction.h"
#include "sketch/construction_file.h"
#include "sketch/plain_construction.h"
#include "sketch/sketch_file.h"
#include "sketch/tables.h"

namespace horodisk {

namespace {

constexpr std::string_view kSessionHeader = "\"HORODISK-SESSION\",1\r\n";
// Room for the records and the largest section a save writes; a path as long as any system's.
constexpr std::size_t kMaxSketchBytes = kMaxSectionBytes + (std::size_t{1} << 20);
constexpr std::size_t kMaxPathBytes = 4096;

// A decimal count without sign or leading zeros, at most `limit`.
std::optional<std::size_t> ReadCount(std::string_view& text, char end, std::size_t limit) {
    const std::size_t stop = text.find(end);
    // An empty field is refused, and eight digits at most keep the value below 100,000,000, so it
    // cannot overflow.
    if (stop == std::string_view::npos || stop == 0 || stop > 8) return std::nullopt;
    const std::string_view digits = text.substr(0, stop);
    if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
    std::size_t value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The ptr test refuses a field that is a number only at its start: "12x" stops at the x.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || value > limit)
        return std::nullopt;
    // The text moves on only after success and past the terminator, so the next call starts at the
    // next field.
    text.remove_prefix(stop + 1);
    return value;
}

}  // namespace

std::string SketchBytes(const SketchTables& tables, const Construction& construction,
                        const std::vector<std::string>& log) {
    const bool fits = construction.Validate(tables) == ConstructionFault::None;
    return WriteSketchText(tables) +
           WriteConstructionSection(fits ? construction : PlainConstruction(tables), log);
}

void SessionState::Settle(std::string path) {
    path_ = std::move(path);
    // Until the bytes are taken, settled_ still holds the previous baseline, so it must be read
    // through settled().
    settling_ = true;
    due_ = false;
    changed_ = false;
}

void SessionState::TakeSettled(const SketchTables& tables, const Construction& construction) const {
    if (!settling_) return;
    settled_ = SketchBytes(tables, construction, {});
    settling_ = false;
}

void SessionState::Touch(const SketchTables& tables, const Construction& construction) {
    // Only the first Touch after Settle takes a baseline; later ones leave it alone, so edits add
    // up against the same bytes.
    TakeSettled(tables, construction);
    due_ = true;
}

const std::string& SessionState::settled(const SketchTables& tables,
                                         const Construction& construction) const {
    TakeSettled(tables, construction);
    return settled_;
}

bool SessionState::Changed(const SketchTables& tables, const Construction& construction) const {
    // No Touch has come since Settle, and settled_ is out of date, so a comparison here would be
    // against the wrong sketch.
    if (settling_) return false;
    if (due_) {
        changed_ = SketchBytes(tables, construction, {}) != settled_;
        due_ = false;
    }
    return changed_;
}

std::string SessionState::FileName() const {
    return std::filesystem::path(path_).filename().string();
}

void SessionState::Adopt(std::string settledBytes, std::string path) {
    settled_ = std::move(settledBytes);
    path_ = std::move(path);
    // A pending Settle would otherwise overwrite the adopted bytes at the next Touch. The sketch
    // may already differ from them, so the next Changed has to compare.
    settling_ = false;
    due_ = true;
}

void KeptSessionParts::KeepSketch(const SketchTables& tables, const Construction& construction,
                                  const std::string& log, std::string current,
                                  std::optional<std::string> exact) {
    tables_ = tables;
    construction_ = construction;
    log_ = log;
    current_ = std::move(current);
    exact_ = std::move(exact);
    sketchKept_ = true;
}

void KeptSessionParts::KeepHistory(std::uint64_t version, std::string text) {
    historyVersion_ = version;
    historyText_ = std::move(text);
    historyKept_ = true;
}

std::string WriteSessionText(const SessionText& s) {
    std::string text(kSessionHeader);
    text += std::to_string(s.path.size()) + ',' + std::to_string(s.settled.size()) + ',' +
            std::to_string(s.current.size()) + ',' + std::to_string(s.exact.size()) + ',' +
            std::to_string(s.history.size()) + "\r\n";
    text += s.path;
    text += s.settled;
    text += s.current;
    text += s.exact;
    text += s.history;
    return text;
}

std::optional<SessionText> ReadSessionText(std::string_view text) {
    if (!text.starts_with(kSessionHeader)) return std::nullopt;
    text.remove_prefix(kSessionHeader.size());
    const auto path = ReadCount(text, ',', kMaxPathBytes);
    if (!path) return std::nullopt;
    const auto settled = ReadCount(text, ',', kMaxSketchBytes);
    if (!settled) return std::nullopt;
    const auto current = ReadCount(text, ',', kMaxSketchBytes);
    if (!current) return std::nullopt;
    const auto exact = ReadCount(text, ',', kMaxSketchBytes);
    if (!exact) return std::nullopt;
    // ReadCount takes a one-character terminator, so the line feed after the last count is checked
    // separately.
    const auto history = ReadCount(text, '\r', kMaxKeptHistoryBytes);
    if (!history || !text.starts_with('\n')) return std::nullopt;
    text.remove_prefix(1);
    // An exact total refuses both cut-off text and trailing bytes, and keeps each substr below in
    // range.
    if (text.size() != *path + *settled + *current + *exact + *history) return std::nullopt;
    SessionText s;
    std::size_t at = 0;
    for (auto [part, size] : {std::pair{&s.path, *path},
                              {&s.settled, *settled},
                              {&s.current, *current},
                              {&s.exact, *exact},
                              {&s.history, *history}}) {
        *part = std::string(text.substr(at, size));
        at += size;
    }
    return s;
}

}  // namespace horodisk
